// Whether an input file starts as a file of the kind the command expects: a point file with its
// header (or as a point file of the older version without one), a cross-section file with the
// header line of the .TER format. Reading any text as points or sections gives made-up results.
#pragma once

#include <string>
#include <string_view>

#include "cli/cli_commands.h"

namespace merilon::cli {

enum class InputKind { PointFile, SectionFile };

// The first bytes of the file, as many as startsAsKind looks at (none when it cannot be read).
std::string fileHead(const std::string& name);

// True when `head`, the start of a file, starts as a file of `kind` does.
bool startsAsKind(std::string_view head, InputKind kind);

// What the refusal says: the file's name and the kind it is not.
std::string wrongKindMessage(const std::string& name, InputKind kind);

// kExitOk, or kExitInput with its message when the file does not start as `kind` does.
inline int checkInputKind(const std::string& name, InputKind kind) {
  if (startsAsKind(fileHead(name), kind)) return kExitOk;
  return cliFail(kExitInput, wrongKindMessage(name, kind));
}

}  // namespace merilon::cli
