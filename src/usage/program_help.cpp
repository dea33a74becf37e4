/*
 * Gives both programs' version from the MERILON_VERSION build macro and finds a command's help by
 * its exact name.
 */
#include "usage/program_help.h"

namespace merilon::usage {

std::string_view programVersion() { return MERILON_VERSION; }

const CommandHelp* findCommand(const ProgramHelp& program, std::string_view name) {
  for (const CommandHelp& c : program.commands) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

}  // namespace merilon::usage
