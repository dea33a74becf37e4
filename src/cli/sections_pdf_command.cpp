// merilon-cli sections-pdf: every cross-section of a .TER file on A4 pages, several a page with
// chainage, scale and scale bar, drawn by the same page as the viewer's printout, as vector
// drawings on the PDF printer's pages.
#include <cstdio>
#include <filesystem>

#include "alignment/cross_section_text.h"
#include "alignment/section_sheet.h"
#include "cli/cli_args.h"
#include "cli/cli_commands.h"
#include "cli/cli_program.h"
#include "cli/drawing_output.h"
#include "cli/input_kind.h"
#include "platform/number_text.h"
#include "platform/text_file.h"
#include "points/record_parser.h"

namespace merilon::cli {
namespace {

// The upper bound accepted for --vertical-exaggeration.
constexpr double kLargestExaggeration = 1000;

}  // namespace

// Reads the .TER text as CP1250 lines, parses it into cross-sections and prints them on A4 pages.
// A parse problem that comes after at least one section is reported, and the sections read before
// it are still printed.
int runSectionsPdf(const std::vector<std::string>& words, const CliEnvironment& env) {
  (void)env;
  CliArgs args;
  std::string error;
  if (const int status = parseCommandArgs("sections-pdf", words, args); status != kExitOk)
    return status;
  if (args.positional.size() != 1 || !args.option("o")) {
    return usageError("sections-pdf");
  }
  if (const int status = checkNumberOptions(
          args, {{.name = "vertical-exaggeration", .least = 1, .most = kLargestExaggeration}});
      status != kExitOk) {
    return status;
  }
  // The value was range-checked above, so value() is safe here; without the option the
  // exaggeration is 1.
  const double exaggeration =
      parseDouble(args.option("vertical-exaggeration").value_or("1")).value();
  const std::string input = args.positional[0];
  if (const int status = checkInputFile(input); status != kExitOk) return status;
  if (const int status = checkInputKind(input, InputKind::SectionFile); status != kExitOk)
    return status;
  const std::string out = *args.option("o");
  if (const int status = checkOutputFile(out, args.has("force")); status != kExitOk) return status;
  std::vector<std::string> lines;
  if (!readCp1250Lines(input, lines, error)) {
    return cliFail(kExitInput, "nie można odczytać pliku " + input + ": " + error);
  }
  RecordParser parser;
  const CrossSectionText text = readCrossSectionText(lines, parser);
  // Built only when the parser reports a problem line, e.g. "a.TER, wiersz 12: " followed by the
  // problem.
  const std::string where =
      text.problemLine > 0 ? input + ", wiersz " + formatInt(text.problemLine) + ": " + text.problem
                           : std::string();
  // No sections at all is a failure, with the problem appended in brackets when there is one.
  if (text.sections.empty()) {
    return cliFail(kExitInput, "plik " + input + " nie zawiera przekrojów poprzecznych terenu" +
                                   (where.empty() ? "" : " (" + where + ")"));
  }
  if (!where.empty()) {
    // Prints the problem as a note; the returned status is dropped and the run goes on.
    cliFail(kExitOk, where + "; drukowane są przekroje wczytane do tego miejsca (" +
                         formatInt(static_cast<long long>(text.sections.size())) + ")");
  }
#ifndef MERILON_HAVE_QT_CANVAS
  (void)exaggeration;
  return failWithoutDrawing();
#else
  const auto app = startDrawingApplication();

  const int pages = sectionSheetPageCount(text.sections.size());
  SectionSheetPage page;
  page.heading = "Przekroje poprzeczne terenu: " + std::filesystem::path(input).filename().string();
  page.pageCount = pages;
  page.exaggeration = exaggeration;
  const int status = printPdfPages(
      out, "Przekroje poprzeczne terenu", PageOrientation::Portrait, pages,
      [&](Canvas& canvas, int k) {
        page.pageNumber = k;
        page.sections.clear();
        // Page k, counting from 1, takes the sections from (k-1)*kSectionsPerPage on, at most
        // kSectionsPerPage of them, and stops at the end of the list. With 4 a page, page 2 would
        // hold sections 4 to 7. The pointers refer to text.sections, which outlives the printing.
        for (std::size_t s = static_cast<std::size_t>(k - 1) * kSectionsPerPage;
             s < text.sections.size() && page.sections.size() < kSectionsPerPage; ++s) {
          page.sections.push_back(&text.sections[s]);
        }
        drawSectionSheetPage(canvas, page);
      });
  if (status != kExitOk) return status;
  // The summary goes to stdout once the PDF has been written.
  std::printf("Zapisano przekroje: %zu, strony: %d, plik %s\n", text.sections.size(), pages,
              out.c_str());
  return kExitOk;
#endif
}

}  // namespace merilon::cli
