/*
 * Reads the PDF print options of render and prints the drawing window into a PDF file.
 * readPdfRender decides on PDF output from the name alone, and it accepts --scale and --corner
 * only together and only for a .pdf. printPdf lends a file printer to the platform for one print
 * command and then takes it back.
 */
#include "cli/render_pdf.h"

#include <algorithm>
#include <cctype>

#include "cli/cli_commands.h"
#include "cli/cli_platform.h"
#include "drawing/drawing_window.h"
#include "platform/number_text.h"

#ifdef MERILON_HAVE_QT_CANVAS
#include "pdf_file_printer.h"
#endif

namespace merilon::cli {
namespace {

// The lower bound of the print scale in "Parametry rysowania".
constexpr double kSmallestScale = 50;
// The upper bound accepted for --scale.
constexpr double kLargestScale = 100000000;

// Splits at the first comma, so "500,1200" gives x 500 and y 1200. On failure x and y are left
// unchanged.
bool parseCorner(const std::string& text, double& x, double& y) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  const auto a = parseDouble(std::string_view(text).substr(0, comma));
  const auto b = parseDouble(std::string_view(text).substr(comma + 1));
  if (!a || !b) return false;
  x = *a;
  y = *b;
  return true;
}

}  // namespace

bool endsWithPdf(const std::string& name) {
  // A name shorter than four characters cannot end in ".pdf"; "Plan.PDF" passes because the tail
  // is compared in lower case.
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return tail == ".pdf";
}

int readPdfRender(const CliArgs& args, const std::string& out, PdfRender& render) {
  render.pdf = endsWithPdf(out);
  const auto scale = args.option("scale");
  const auto corner = args.option("corner");
  // With neither option the result is the plain whole-view print, and the pdf flag still reflects
  // the name.
  if (!scale && !corner) return kExitOk;
  if (!render.pdf) return cliFail(kExitUsage, "--scale i --corner drukują tylko do pliku .pdf");
  if (!scale || !corner) return cliFail(kExitUsage, "--scale i --corner podaje się razem");
  if (const int status = checkNumberOptions(
          args, {{.name = "scale", .least = kSmallestScale, .most = kLargestScale}});
      status != kExitOk) {
    return status;
  }
  if (!parseCorner(*corner, render.cornerX, render.cornerY)) {
    return badOptionValue("corner", *corner, "X,Y w metrach");
  }
  // --scale was already checked as a number in range, so *n holds a value.
  const auto n = parseDouble(*scale);
  render.atScale = true;
  render.scale = *n;
  return kExitOk;
}

#ifdef MERILON_HAVE_QT_CANVAS
int printPdf(TGRAFIKA& drawing, CliPlatform& platform, const std::string& out,
             const PdfRender& render) {
  qt::PdfFilePrinter printer(out);
  // The printer lives on this stack frame and is reachable only through platform.printerDevice, so
  // the pointer is cleared before returning.
  platform.printerDevice = &printer;
  if (render.atScale) {
    // The print scale is set before ToolButton27Click, and then the page is placed at the corner.
    // Without --scale, ToolButton30Click prints the whole view.
    drawing.params.printScale = render.scale;
    drawing.ToolButton27Click();
    drawing.printAtCorner(render.cornerX, render.cornerY);
  } else {
    drawing.ToolButton30Click();
  }
  platform.printerDevice = nullptr;
  // The printer's error text is added only when it is non-empty.
  if (!printer.written()) {
    return cliFail(kExitInput, "nie można zapisać pliku " + out +
                                   (printer.error().empty() ? "" : ": " + printer.error()));
  }
  return kExitOk;
}
#else
int printPdf(TGRAFIKA&, CliPlatform&, const std::string& out, const PdfRender&) {
  return cliFail(kExitUsage, "ta wersja merilon-cli nie drukuje do pliku " + out);
}
#endif

}  // namespace merilon::cli
