#include "cli/terrain_cli_options.h"

#include <cstdio>

#include "cli/cli_commands.h"
#include "cli/cli_program.h"
#include "platform/number_text.h"
#include "shell/program.h"
#include "terrain/terrain_log.h"

namespace merilon::cli {

int parseTerrainCliOptions(const CliArgs& args, TerrainCliOptions& out) {
  if (const int status = checkNumberOptions(args, {{.name = "max-edge", .least = 0}});
      status != kExitOk) {
    return status;
  }
  if (auto text = args.option("max-edge")) out.maxEdge = *parseDouble(*text);
  return kExitOk;
}

int collectTerrainBreaklines(const TerrainCliOptions&, const PointStore&,
                             std::vector<TerrainLine>&) {
  return kExitOk;
}

int buildCliTerrainModel(const PointStore& points, const TerrainCliOptions& options,
                         TerrainModel& model) {
  std::vector<TerrainLine> lines;
  if (const int status = collectTerrainBreaklines(options, points, lines); status != kExitOk) {
    return status;
  }
  TerrainBuildReport report;
  const TerrainBuildStatus status =
      model.build(points, lines, TerrainOptions{options.maxEdge}, nullptr, report);
  if (status != TerrainBuildStatus::Built) return cliFail(kExitInput, terrainBuildMessage(status));
  for (const std::string& line : terrainBuildLogLines(report)) {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
  return kExitOk;
}

int openCliPointFile(const std::string& file, CliPlatform& platform, Program& program) {
  bool unreadable = false;
  platform.answer = [&](const MessageRequest& r) {
    if (r.icon == MessageIcon::Error) unreadable = true;
    return r.buttons == MessageButtons::Ok ? DialogResult::Ok : DialogResult::No;
  };
  platform.openAnswers.push_back(file);
  program.main.Button3Click();
  if (unreadable) {
    printLog(program.main, 0, stderr);
    return kExitInput;
  }
  return kExitOk;
}

}  // namespace merilon::cli
