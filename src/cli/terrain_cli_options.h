// The terrain options of merilon-cli's terrain commands (height and the others that build a
// terrain model): what they are, how they are read, and the model they build.
#pragma once

#include <optional>
#include <string>

#include "cli/cli_args.h"
#include "cli/cli_commands.h"
#include "cli/cli_platform.h"
#include "terrain/code_lines.h"
#include "terrain/contours.h"
#include "terrain/terrain_model.h"
#include "terrain/terrain_settings.h"

namespace merilon {
class PointStore;
class Program;
}  // namespace merilon

namespace merilon::cli {

struct TerrainCliOptions {
  // --max-edge M: border triangles with a border edge longer than M metres are taken away; 0:
  // the convex hull.
  double maxEdge = 0;
  // --breaklines FILE.dxf: the lines with heights of the drawing as breaklines; --breakline-layers
  // A,B: of those layers only (default: every layer that holds a line with a height).
  std::string breaklineFile;
  std::string breaklineLayers;
  // --code-lines: the lines of the point codes as breaklines; --line-codes and --line-gap as the
  // dialog's "Kody linii wzdłuż trasy" and "Przerwa linii [m]"; --alignment (with
  // --alignment-name for LandXML) the road the codes run along.
  bool codeLines = false;
  CodeLineSettings codeLineSettings;
  std::string alignmentFile;
  std::optional<std::string> alignmentName;
  // --landxml FILE.xml --surface NAME: that TIN surface of the file is the model itself, instead
  // of one built from the points.
  std::string landxmlFile;
  std::string surfaceName;
  // The contours' interval and index step before --interval and --index-every.
  ContourOptions contours;
};

// What "Model terenu" last saved (MERI_TEREN.knf, found as the program finds it), so that the
// batch commands build and draw the model the drawing window shows.
TerrainSettings readCliTerrainSettings(const CliEnvironment& env);

// Reads the terrain options of parsed arguments over the saved settings: the border edge, the
// lines from point codes with their codes and gap, the layers of --breaklines and the contours
// are those of `saved` unless an option says otherwise. kExitOk, or kExitUsage with the message.
int parseTerrainCliOptions(const CliArgs& args, const TerrainSettings& saved,
                           TerrainCliOptions& out);
// The same over the settings the program folder holds.
int parseTerrainCliOptions(const CliArgs& args, const CliEnvironment& env, TerrainCliOptions& out);

// The breaklines the options ask for, of the points given, their log lines on standard error:
// kExitOk, or kExitInput with the message when a file cannot be read.
int collectTerrainBreaklines(const TerrainCliOptions& options, const PointStore& points,
                             std::vector<TerrainLine>& lines);

// Builds the model of the points with the options (or takes the LandXML surface they name), its
// log lines on standard error: kExitOk, or kExitInput with the message when no model came out.
int buildCliTerrainModel(const PointStore& points, const TerrainCliOptions& options,
                         TerrainModel& model);

// Opens the point file as "Otwórz Punkty" does: kExitOk, or kExitInput with the log on standard
// error when it cannot be read.
int openCliPointFile(const std::string& file, CliPlatform& platform, Program& program);

}  // namespace merilon::cli
