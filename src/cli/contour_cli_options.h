// The contour options of merilon-cli (contours, export-dxf --contours): --interval, --index-every
// and the label height.
#pragma once

#include "cli/cli_args.h"
#include "terrain/contours.h"

namespace merilon::cli {

// Reads the options into `options` and `labelHeight`, which keep their values for options not
// given: kExitOk, or kExitUsage with the message.
int parseContourCliOptions(const CliArgs& args, ContourOptions& options, double& labelHeight);

}  // namespace merilon::cli
