// The help as a terminal shows it: `merilon-cli --help`, `merilon-cli COMMAND --help` and
// `merilon --help`, wrapped to 80 columns.
#pragma once

#include <string>

#include "usage/program_help.h"

namespace merilon::usage {

// The program's synopsis, description and options, and one line per command.
std::string programHelpText(const ProgramHelp& program);

// One command: synopsis, what it does, every option, an example.
std::string commandHelpText(const ProgramHelp& program, const CommandHelp& command);

// "NAME VERSION".
std::string versionText(const ProgramHelp& program);

}  // namespace merilon::usage
