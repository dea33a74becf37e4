// The help of a program as its manual page (roff, man macros, UTF-8 text).
#pragma once

#include <string>

#include "usage/program_help.h"

namespace merilon::usage {

std::string manPage(const ProgramHelp& program);

}  // namespace merilon::usage
