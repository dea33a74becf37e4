// merilon-cli height: heights of the terrain model at given positions.
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_args.h"
#include "cli/cli_commands.h"
#include "cli/cli_platform.h"
#include "cli/cli_program.h"
#include "cli/input_kind.h"
#include "cli/terrain_cli_options.h"
#include "platform/number_text.h"
#include "shell/program.h"

namespace merilon::cli {

// Everything that needs no file is checked first: the arguments, the terrain options and the
// coordinates. Then the input file is checked, the program is started, the points are opened and
// the model is built. Each position gets one tab-separated line.
int runHeight(const std::vector<std::string>& words, const CliEnvironment& env) {
  CliArgs args;
  if (const int status = parseCommandArgs("height", words, args); status != kExitOk) return status;
  // The first positional is the point file and the rest are X Y pairs, so the count must be odd
  // and at least 3; "pts.txt 10 20 30 40" has 5.
  if (args.positional.size() < 3 || args.positional.size() % 2 == 0) return usageError("height");
  TerrainCliOptions options;
  if (const int status = parseTerrainCliOptions(args, env, options); status != kExitOk)
    return status;
  std::vector<std::pair<double, double>> positions;
  // k starts at 1 to skip the file name and steps over each X Y pair; an odd count has no unpaired
  // word left.
  for (std::size_t k = 1; k + 1 < args.positional.size(); k += 2) {
    const auto x = parseDouble(args.positional[k]);
    const auto y = parseDouble(args.positional[k + 1]);
    if (!x || !y) {
      return cliFail(kExitUsage, "niepoprawne współrzędne " + args.positional[k] + " " +
                                     args.positional[k + 1] + " (dwie liczby X Y)");
    }
    positions.emplace_back(*x, *y);
  }
  const std::string& file = args.positional.front();
  if (const int status = checkInputFile(file); status != kExitOk) return status;
  if (const int status = checkInputKind(file, InputKind::PointFile); status != kExitOk) {
    return status;
  }

  CliPlatform platform;
  auto program = startCliProgram(platform, env);
  if (!program) return cliFail(kExitInput, "brak pamięci");
  if (const int status = openCliPointFile(file, platform, *program); status != kExitOk) {
    return status;
  }
  TerrainModel model;
  if (const int status = buildCliTerrainModel(program->points, options, model); status != kExitOk) {
    return status;
  }
  std::string out;
  for (std::size_t k = 0; k < positions.size(); ++k) {
    // The coordinates are echoed as typed, not reformatted; position k came from positionals 2k+1
    // and 2k+2.
    out += args.positional[2 * k + 1] + '\t' + args.positional[2 * k + 2] + '\t';
    const auto z = model.heightAt(positions[k].first, positions[k].second);
    // A position the model does not cover prints "-"; heights are printed with three decimals.
    out += z ? formatFixed(*z, 3) : std::string("-");
    out += '\n';
  }
  // Everything is written in one go after all heights are computed.
  std::fwrite(out.data(), 1, out.size(), stdout);
  return kExitOk;
}

}  // namespace merilon::cli
