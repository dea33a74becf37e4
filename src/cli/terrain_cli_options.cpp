/*
 * Turns parsed command-line arguments into TerrainCliOptions and uses them to give the batch
 * commands a terrain model. parseTerrainCliOptions starts from the settings readCliTerrainSettings
 * loads from the settings folders, checks the options against each other, and lets each given
 * option override its saved value. buildCliTerrainModel then takes one of two paths. It either
 * takes the named TIN surface of a LandXML file, or it gathers breaklines from a DXF file and from
 * point-code lines (optionally along an alignment) and triangulates the points. openCliPointFile
 * loads the points beforehand by driving the program's own open command with scripted dialog
 * answers. Every failure returns an exit status through cliFail, and log lines go to standard
 * error.
 */
#include "cli/terrain_cli_options.h"

#include <cstdio>
#include <string_view>
#include <utility>

#include "alignment/alignment.h"
#include "cli/alignment_args.h"
#include "cli/cli_commands.h"
#include "cli/cli_platform.h"
#include "cli/cli_program.h"
#include "landxml/landxml_document.h"
#include "landxml/landxml_points_reader.h"
#include "landxml/landxml_surface_reader.h"
#include "platform/number_text.h"
#include "shell/program.h"
#include "shell/settings_folders.h"
#include "terrain/terrain_log.h"
#include "terrain/terrain_sources.h"

namespace merilon::cli {

// The settings file is looked up through a SettingsFolders over the program folder and the default
// user folder; forReading chooses the path it is read from.
TerrainSettings readCliTerrainSettings(const CliEnvironment& env) {
  TerrainSettings settings;
  const SettingsFolders folders(env.programFolder, SettingsFolders::defaultUserFolder());
  readTerrainSettings(folders.forReading(kTerrainSettingsFile), settings);
  return settings;
}

int parseTerrainCliOptions(const CliArgs& args, const CliEnvironment& env, TerrainCliOptions& out) {
  // The saved settings are read from disk first, so every option parsed below starts from what was
  // last saved.
  return parseTerrainCliOptions(args, readCliTerrainSettings(env), out);
}

int parseTerrainCliOptions(const CliArgs& args, const TerrainSettings& saved,
                           TerrainCliOptions& out) {
  // Saved values are copied in before any option is looked at, so an option that is given
  // overrides its value and one that is left out keeps it.
  out.maxEdge = saved.maxBorderEdge;
  out.codeLines = saved.codeLines;
  out.codeLineSettings.alongCodes = saved.lineCodes;
  out.codeLineSettings.gap = saved.lineGap;
  // The saved layer list is joined into the comma-separated form that --breakline-layers takes:
  // layers A and B give "A,B", and an empty list leaves the string empty.
  for (const std::string& layer : saved.breaklineLayers) {
    out.breaklineLayers += (out.breaklineLayers.empty() ? "" : ",") + layer;
  }
  out.contours.interval = saved.contourInterval;
  out.contours.indexEvery = saved.indexEvery;
  // max-edge must be at least 0 and line-gap strictly above 0; the later dereferences of
  // parseDouble for these two options rely on this check having passed.
  if (const int status =
          checkNumberOptions(args, {{.name = "max-edge", .least = 0},
                                    {.name = "line-gap", .least = 0, .leastExcluded = true}});
      status != kExitOk) {
    return status;
  }
  if (auto text = args.option("max-edge")) out.maxEdge = *parseDouble(*text);
  // The saved settings may switch code lines on; a batch run must be able to leave them out.
  if (args.has("no-code-lines")) {
    // Giving both flags is refused rather than letting one of them silently win.
    if (args.has("code-lines")) {
      return cliFail(kExitUsage, "opcje --code-lines i --no-code-lines wykluczają się");
    }
    out.codeLines = false;
  }
  // An option that qualifies another means nothing without it: a silent default would build
  // another model than the one asked for.
  const std::pair<const char*, bool> qualifying[] = {
      {"breakline-layers", args.option("breaklines").has_value()},
      {"line-codes", out.codeLines || args.has("code-lines")},
      {"line-gap", out.codeLines || args.has("code-lines")},
  };
  for (const auto& [name, given] : qualifying) {
    if (args.option(name) && !given) {
      // The option named as required follows the entry: breaklines for breakline-layers, and
      // code-lines for line-codes and line-gap.
      return cliFail(kExitUsage, std::string("opcja --") + name + " wymaga opcji --" +
                                     (std::string_view(name) == "breakline-layers" ? "breaklines"
                                                                                   : "code-lines"));
    }
  }
  // --surface names a surface of the --landxml file only; without it the word means nothing here.
  if (auto file = args.option("landxml")) {
    const auto surface = args.option("surface");
    if (!surface) return cliFail(kExitUsage, "opcja --landxml wymaga opcji --surface NAZWA");
    for (const char* building : {"breaklines", "code-lines", "max-edge"}) {
      // option() finds options given with a value and has() finds flags, so checking both catches
      // either form. Saved code lines alone do not trigger this refusal; only the explicit options
      // do.
      if (args.option(building) || args.has(building)) {
        return cliFail(kExitUsage, std::string("opcja --") + building +
                                       " nie dotyczy powierzchni z pliku LandXML (--landxml): "
                                       "model terenu jest tą powierzchnią");
      }
    }
    out.landxmlFile = *file;
    out.surfaceName = *surface;
  } else if (args.option("surface")) {
    return cliFail(kExitUsage, "opcja --surface wymaga opcji --landxml");
  }
  if (auto text = args.option("breaklines")) out.breaklineFile = *text;
  if (auto text = args.option("breakline-layers")) out.breaklineLayers = *text;
  // Code lines end up on when they were saved on or --code-lines is given; --no-code-lines
  // together with --code-lines was refused above.
  out.codeLines = out.codeLines || args.has("code-lines");
  if (auto text = args.option("line-codes")) out.codeLineSettings.alongCodes = *text;
  // The dereference relies on the line-gap check above, which allows only a number above 0.
  if (auto text = args.option("line-gap")) out.codeLineSettings.gap = *parseDouble(*text);
  if (auto text = args.option("alignment")) out.alignmentFile = *text;
  // Unlike the string fields, the alignment name stays an empty optional when it is not given.
  out.alignmentName = args.option("alignment-name");
  return kExitOk;
}

// A DXF file is used only when one is named: it is checked for reading first, and its layer string
// is parsed into a list. The code-line settings are always passed on, and collectTerrainSources
// does the actual gathering.
int collectTerrainBreaklines(const TerrainCliOptions& options, const PointStore& points,
                             std::vector<TerrainLine>& lines) {
  TerrainSourceSettings settings;
  if (!options.breaklineFile.empty()) {
    if (const int status = checkInputFile(options.breaklineFile); status != kExitOk) {
      return status;
    }
    settings.breaklineFile = options.breaklineFile;
    settings.breaklineLayers = parseLayerList(options.breaklineLayers);
  }
  settings.codeLines = options.codeLines;
  settings.codeLineSettings = options.codeLineSettings;
  CliPlatform platform;
  Alignment alignment;
  // The alignment is read only when code lines are on and a file is named. Otherwise the alignment
  // file is neither checked nor read, and a null alignment is passed.
  const bool along = options.codeLines && !options.alignmentFile.empty();
  if (along) {
    if (const int status = readAlignmentArgument(options.alignmentFile, options.alignmentName,
                                                 platform, alignment);
        status != kExitOk) {
      return status;
    }
  }
  CollectedTerrainLines sources;
  std::string error;
  const TerrainSourcesStatus status = collectTerrainSources(
      points, along ? &alignment : nullptr, settings, TerrainSourceHooks{}, sources, error);
  // The collected log is printed before the status is tested, so a failed collection still shows
  // what was done up to the error.
  for (const std::string& line : sources.log) std::fprintf(stderr, "%s\n", line.c_str());
  if (status != TerrainSourcesStatus::Ok) return cliFail(kExitInput, error);
  // `lines` is replaced only on success; on failure it is left as it was.
  lines = std::move(sources.breaklines);
  return kExitOk;
}

namespace {

// Reads the whole file, parses it in place (the bytes are moved into the document) and looks the
// named TIN surface up among those the file lists.
int takeLandXmlSurface(const TerrainCliOptions& options, TerrainModel& model) {
  if (const int status = checkInputFile(options.landxmlFile); status != kExitOk) return status;
  std::string bytes, error;
  LandXmlDocument doc;
  // The parse runs only when the read succeeded, and both failures share one message prefixed with
  // the file name.
  if (!LandXmlDocument::readBytes(options.landxmlFile, bytes, error) ||
      !doc.parseInPlace(std::move(bytes), error)) {
    return cliFail(kExitInput, options.landxmlFile + ": " + error);
  }
  const std::vector<LandXmlSurfaceEntry> surfaces = listLandXmlSurfaces(doc);
  const int index = findLandXmlSurface(surfaces, options.surfaceName);
  if (index < 0) {
    std::string names;
    // The names are quoted and joined, so surfaces Teren and Projekt give ` (są: "Teren",
    // "Projekt")`; a file with none gives " (nie ma w nim żadnej)".
    for (const auto& s : surfaces) names += (names.empty() ? "" : ", ") + ("\"" + s.name + "\"");
    return cliFail(
        kExitInput,
        "plik " + options.landxmlFile + " nie zawiera powierzchni TIN o nazwie \"" +
            options.surfaceName + "\"" +
            (names.empty() ? std::string(" (nie ma w nim żadnej)") : " (są: " + names + ")"));
  }
  // The file's points only resolve the surface's references to them.
  const std::vector<LandXmlPoint> points = readLandXmlPoints(doc, nullptr);
  // index is non-negative here, so the cast to size_t is valid; the build's log lines are written
  // straight to standard error by the lambda.
  const TerrainBuildStatus status = buildLandXmlSurfaceModel(
      doc, surfaces[static_cast<std::size_t>(index)], points, model, nullptr,
      [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }, error);
  if (status != TerrainBuildStatus::Built) return cliFail(kExitInput, error);
  return kExitOk;
}

}  // namespace

int buildCliTerrainModel(const PointStore& points, const TerrainCliOptions& options,
                         TerrainModel& model) {
  // A named LandXML file takes precedence: the points are not triangulated and no breaklines are
  // collected.
  if (!options.landxmlFile.empty()) return takeLandXmlSurface(options, model);
  std::vector<TerrainLine> lines;
  if (const int status = collectTerrainBreaklines(options, points, lines); status != kExitOk) {
    return status;
  }
  TerrainBuildReport report;
  const TerrainBuildStatus status =
      model.build(points, lines, TerrainOptions{options.maxEdge}, nullptr, report);
  // On the built path the log lines are printed only after a successful build, unlike the LandXML
  // path, which prints them as it goes.
  if (status != TerrainBuildStatus::Built) return cliFail(kExitInput, terrainBuildMessage(status));
  for (const std::string& line : terrainBuildLogLines(report)) {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
  return kExitOk;
}

// The file name is queued in openAnswers for the open dialog, and every message box is answered:
// Ok where only OK is offered, No otherwise. Any message with an error icon marks the file as
// unreadable.
int openCliPointFile(const std::string& file, CliPlatform& platform, Program& program) {
  bool unreadable = false;
  platform.answer = [&](const MessageRequest& r) {
    if (r.icon == MessageIcon::Error) unreadable = true;
    return r.buttons == MessageButtons::Ok ? DialogResult::Ok : DialogResult::No;
  };
  platform.openAnswers.push_back(file);
  program.main.Button3Click();
  if (unreadable) {
    // On failure the program's log is copied to standard error.
    printLog(program.main, 0, stderr);
    return kExitInput;
  }
  return kExitOk;
}

}  // namespace merilon::cli
