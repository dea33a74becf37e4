// The terrain options of merilon-cli's terrain commands (height and the others that build a
// terrain model): what they are, how they are read, and the model they build.
#pragma once

#include <string>

#include "cli/cli_args.h"
#include "cli/cli_platform.h"
#include "terrain/terrain_model.h"

namespace merilon {
class PointStore;
class Program;
}

namespace merilon::cli {

struct TerrainCliOptions {
  // --max-edge M: border triangles with a border edge longer than M metres are taken away; 0:
  // the convex hull.
  double maxEdge = 0;
};

// Reads the terrain options of parsed arguments: kExitOk, or kExitUsage with the message.
int parseTerrainCliOptions(const CliArgs& args, TerrainCliOptions& out);

// The breaklines the options ask for, of the points given (none yet without such options):
// kExitOk, or kExitInput with the message.
int collectTerrainBreaklines(const TerrainCliOptions& options, const PointStore& points,
                             std::vector<TerrainLine>& lines);

// Builds the model of the points with the options, its log lines on standard error: kExitOk, or
// kExitInput with the message when no model came out.
int buildCliTerrainModel(const PointStore& points, const TerrainCliOptions& options,
                         TerrainModel& model);

// Opens the point file as "Otwórz Punkty" does: kExitOk, or kExitInput with the log on standard
// error when it cannot be read.
int openCliPointFile(const std::string& file, CliPlatform& platform, Program& program);

}  // namespace merilon::cli
