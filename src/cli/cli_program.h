// What every merilon-cli command does around its work: start a program on the batch platform,
// refuse an existing output without --force, and print the message log.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "cli/cli_commands.h"
#include "cli/cli_platform.h"
#include "shell/program.h"

namespace merilon::cli {

// A started program with its settings in the environment's program folder; null when the
// stores could not be allocated.
std::unique_ptr<Program> startCliProgram(CliPlatform& platform, const CliEnvironment& env);

// kExitOk, or kExitExists (with its message) when `out` exists and `force` is false; kExitInput
// when `out` is no regular file (a folder, a FIFO, a device, a socket, a loop of links).
int checkOutputFile(const std::string& out, bool force);

// The output file of a command that writes files of one kind: `given` (the -o option) with its
// extension made `extension` into `out`, a change of name said on standard error; then the
// checks of checkOutputFile. A folder given as the output is refused as it is.
int checkOutputName(const std::string& given, std::string_view extension, bool force,
                    std::string& out);

// kExitOk, or kExitInput (with its message) when `name` cannot be read or is no regular file
// (a device or a pipe would never end or never start).
int checkInputFile(const std::string& name);

// The lines of the main window's message log from `first` on, one per line, on `stream`: a
// command whose standard output is data sends them to standard error.
void printLog(const TFORM_Main& main, std::size_t first = 0, std::FILE* stream = stdout);

}  // namespace merilon::cli
