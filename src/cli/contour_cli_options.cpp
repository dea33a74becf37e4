/*
 * Range-checks the contour options first and only then copies each given value into the caller's
 * settings. Options that were not given leave those settings as they were.
 */
#include "cli/contour_cli_options.h"

#include "cli/cli_commands.h"
#include "platform/number_text.h"

namespace merilon::cli {

int parseContourCliOptions(const CliArgs& args, ContourOptions& options, double& labelHeight) {
  if (const int status = checkNumberOptions(
          args, {{.name = "interval", .least = 0.001},
                 {.name = "index-every", .least = 1, .most = 1000000, .whole = true},
                 {.name = "label-height", .least = 0, .leastExcluded = true}});
      status != kExitOk) {
    return status;
  }
  if (auto t = args.option("interval")) options.interval = *parseDouble(*t);
  // index-every is checked as a whole number from 1 to 1000000, so the cast to int keeps its
  // value.
  if (auto t = args.option("index-every")) options.indexEvery = static_cast<int>(*parseDouble(*t));
  if (auto t = args.option("label-height")) labelHeight = *parseDouble(*t);
  return kExitOk;
}

}  // namespace merilon::cli
