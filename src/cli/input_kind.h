// Whether an input file starts as a file of the kind the command expects: a point file with its
// header (or as a point file of the older version without one), a cross-section file with the
// header line of the .TER format. Reading any text as points or sections gives made-up results.
#pragma once

#include <string>

namespace merilon::cli {

enum class InputKind { PointFile, SectionFile };

// kExitOk, or kExitInput with a message naming the file and the kind when the file's first lines
// are not those of `kind`. Reads only the start of the file.
int checkInputKind(const std::string& name, InputKind kind);

}  // namespace merilon::cli
