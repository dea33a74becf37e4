// merilon-cli sections --from-surface and profile: cross-sections and the longitudinal profile
// taken from the terrain model of a point file along an alignment.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "alignment/surface_profile.h"
#include "alignment/surface_sections.h"
#include "cli/alignment_args.h"
#include "cli/cli_args.h"
#include "cli/cli_commands.h"
#include "cli/cli_platform.h"
#include "cli/cli_program.h"
#include "cli/input_kind.h"
#include "cli/profile_pdf.h"
#include "cli/render_pdf.h"
#include "cli/terrain_cli_options.h"
#include "platform/number_text.h"
#include "platform/text_file.h"
#include "shell/program.h"

namespace merilon::cli {
namespace {

// What both commands do first: the point file, the alignment and the terrain model. kExitOk or
// the status of what failed (its message given).
struct SurfaceInputs {
  // The platform that the alignment is read through and the program is started on.
  CliPlatform platform;
  // Null until readSurfaceInputs starts the program.
  std::unique_ptr<Program> program;
  Alignment alignment;
  TerrainModel model;
};

// Steps in order: the terrain options, the point file check, the alignment read before the program
// starts, the program start, the point file open, and the model built from the opened points.
// Returns at the first status that is not kExitOk.
int readSurfaceInputs(const CliArgs& args, const CliEnvironment& env, SurfaceInputs& in) {
  TerrainCliOptions options;
  if (const int status = parseTerrainCliOptions(args, env, options); status != kExitOk)
    return status;
  // Callers have already checked for exactly two positionals; the second one names the alignment.
  const std::string& pointsFile = args.positional[0];
  if (const int status = checkInputFile(pointsFile); status != kExitOk) return status;
  if (const int status = checkInputKind(pointsFile, InputKind::PointFile); status != kExitOk) {
    return status;
  }
  if (const int status = readAlignmentArgument(args.positional[1], args.option("alignment-name"),
                                               in.platform, in.alignment);
      status != kExitOk) {
    return status;
  }
  in.program = startCliProgram(in.platform, env);
  if (!in.program) return cliFail(kExitInput, "brak pamięci");
  if (const int status = openCliPointFile(pointsFile, in.platform, *in.program);
      status != kExitOk) {
    return status;
  }
  return buildCliTerrainModel(in.program->points, options, in.model);
}

// --from and --to, the alignment's ends when not given.
void chainageRange(const CliArgs& args, const Alignment& alignment, double& from, double& to) {
  const ChainageSpan span = chainageSpan(alignment);
  // Both options were checked as numbers by the caller, so dereferencing is safe. from > to is not
  // rejected here.
  from = args.option("from") ? *parseDouble(*args.option("from")) : span.low;
  to = args.option("to") ? *parseDouble(*args.option("to")) : span.high;
}

}  // namespace

// Unlike runProfile, this takes already parsed arguments. It writes the cross-sections generated
// from the terrain model to a .TER file as CP1250 lines.
int runSurfaceSections(const CliArgs& args, const CliEnvironment& env) {
  if (args.positional.size() != 2 || !args.option("o")) return usageError("sections");
  if (const int status =
          checkNumberOptions(args, {{.name = "from"},
                                    {.name = "to"},
                                    {.name = "left"},
                                    {.name = "right"},
                                    {.name = "accuracy", .least = 0},
                                    {.name = "step", .least = 0, .leastExcluded = true}});
      status != kExitOk) {
    return status;
  }
  SurfaceSectionParams params;
  if (auto text = args.option("step")) params.step = *parseDouble(*text);
  // Widths are taken as absolute values, so "-10" and "10" give the same width.
  if (auto text = args.option("left")) params.leftWidth = std::fabs(*parseDouble(*text));
  if (auto text = args.option("right")) params.rightWidth = std::fabs(*parseDouble(*text));
  if (auto text = args.option("accuracy")) params.accuracy = *parseDouble(*text);
  params.mainPoints = args.has("main-points");
  if (auto text = args.option("at")) {
    std::string bad;
    // --at is a semicolon-separated list of chainages; on failure `bad` holds the item that is not
    // a number.
    if (!parseChainageList(*text, params.extraChainages, bad)) {
      return badOptionValue("at", *text,
                            "pikietaże rozdzielone średnikami; " + bad + " nie jest liczbą");
    }
  }
  std::string out;
  // The output name is checked before any input is read, so a clash with an existing file fails
  // early.
  if (const int status = checkOutputName(*args.option("o"), ".TER", args.has("force"), out);
      status != kExitOk) {
    return status;
  }
  SurfaceInputs in;
  if (const int status = readSurfaceInputs(args, env, in); status != kExitOk) return status;
  chainageRange(args, in.alignment, params.startChainage, params.endChainage);

  std::vector<std::string> workText;
  SurfaceSectionsResult result;
  CrossSectionReport report;
  // The report's log lines go to stdout.
  report.log = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
  const SurfaceSectionsStatus status =
      generateSurfaceSections(in.model, in.alignment, params, workText, result, report);
  // Any status other than Done becomes a message built from the status and the parameters.
  if (status != SurfaceSectionsStatus::Done) {
    return cliFail(kExitInput, surfaceSectionsStatusMessage(status, params));
  }
  // A run that reports Done but wrote no section still fails, and no file is written.
  if (result.written == 0) return cliFail(kExitInput, "nie wygenerowano żadnej poprzeczki");
  std::string error;
  if (!writeCp1250Lines(out, workText, error)) {
    return cliFail(kExitInput, "nie można zapisać pliku " + out + ": " + error);
  }
  return kExitOk;
}

// Samples the terrain model along the alignment over the chainage range. The result is written as
// a .txt table, or as a PDF drawing when the output ends in .pdf.
int runProfile(const std::vector<std::string>& words, const CliEnvironment& env) {
  CliArgs args;
  if (const int status = parseCommandArgs("profile", words, args); status != kExitOk) {
    return status;
  }
  if (args.positional.size() != 2 || !args.option("o")) return usageError("profile");
  if (const int status = checkNumberOptions(args, {{.name = "from"}, {.name = "to"}});
      status != kExitOk) {
    return status;
  }
  const std::string given = *args.option("o");
  const bool pdf = endsWithPdf(given);
  // The PDF-only options are refused for text output before their values are checked.
  if (!pdf && (args.option("scale") || args.option("vertical-exaggeration"))) {
    return cliFail(kExitUsage, "--scale i --vertical-exaggeration rysują tylko do pliku .pdf");
  }
  if (const int status = checkNumberOptions(
          args, {{.name = "scale", .least = 1, .most = kLargestProfileScale, .whole = true},
                 {.name = "vertical-exaggeration",
                  .least = 1,
                  .most = kLargestProfileExaggeration,
                  .whole = true}});
      status != kExitOk) {
    return status;
  }
  std::string out = given;
  // A PDF name is used exactly as given, while text output gets its name through checkOutputName
  // with ".txt".
  if (const int status = pdf ? checkOutputFile(given, args.has("force"))
                             : checkOutputName(given, ".txt", args.has("force"), out);
      status != kExitOk) {
    return status;
  }
  SurfaceInputs in;
  if (const int status = readSurfaceInputs(args, env, in); status != kExitOk) return status;
  double from = 0, to = 0;
  chainageRange(args, in.alignment, from, to);
  std::vector<ProfilePoint> points;
  const SurfaceProfileStatus status = surfaceProfile(in.model, in.alignment, from, to, points);
  if (status != SurfaceProfileStatus::Done) {
    return cliFail(kExitInput, surfaceProfileStatusMessage(status, from, to));
  }
  if (pdf) {
    ProfilePdf drawing;
    // --scale was checked as a whole number, so the cast drops nothing. The defaults 1000 and 10
    // match those of ProfilePdf.
    drawing.scale = static_cast<int>(*parseDouble(args.option("scale").value_or("1000")));
    drawing.exaggeration = *parseDouble(args.option("vertical-exaggeration").value_or("10"));
    drawing.from = from;
    drawing.to = to;
    drawing.heading =
        "Profil podłużny terenu: " + std::filesystem::path(args.positional[1]).filename().string();
    // The alignment's main points within the range are computed here for the drawing.
    return writeProfilePdf(out, points, profileMainPoints(in.alignment, from, to), drawing);
  }
  std::string error;
  if (!writeSurfaceProfile(out, points, error)) {
    return cliFail(kExitInput, "nie można zapisać pliku " + out + ": " + error);
  }
  // The summary goes to stderr, as in writeProfilePdf.
  std::fprintf(stderr, "Profil podłużny terenu: punkty %zu, pikietaże %s - %s\n", points.size(),
               formatFixed(from, 2).c_str(), formatFixed(to, 2).c_str());
  return kExitOk;
}

}  // namespace merilon::cli
