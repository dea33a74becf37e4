/*
 * Shared steps of the batch commands: a program started with the environment's program folder,
 * input and output names checked by their file kind before any command opens them, and the main
 * window's message log printed. The checks return an exit status and print their message through
 * cliFail, so a caller stops on any status other than kExitOk. checkOutputName ends in
 * checkOutputFile, so the renamed output is the one that gets checked.
 */
#include "cli/cli_program.h"

#include <cstdio>

#include "platform/file_kind.h"
#include "points/numeric_helpers.h"

namespace merilon::cli {

std::unique_ptr<Program> startCliProgram(CliPlatform& platform, const CliEnvironment& env) {
  ProgramOptions options;
  options.programFolder = env.programFolder;
  auto program = std::make_unique<Program>(platform, options);
  // A failed start gives null, and the callers report that as a lack of memory.
  if (!program->start()) return nullptr;
  return program;
}

int checkOutputFile(const std::string& out, bool force) {
  // Looked up, never opened: a FIFO would hold the command, a device or a folder would be
  // replaced by a regular file.
  std::string error;
  const FileKind kind = fileKindOf(out, error);
  // A missing output passes, since the command creates it.
  if (kind == FileKind::Missing) return kExitOk;
  if (kind != FileKind::Regular) {
    return cliFail(kExitInput, "nie można zapisać pliku " + out + ": " + irregularFileReason(out));
  }
  if (!force) return cliFail(kExitExists, "plik " + out + " istnieje (--force zapisuje mimo to)");
  return kExitOk;
}

int checkOutputName(const std::string& given, std::string_view extension, bool force,
                    std::string& out) {
  // A folder is refused as it is named, before its name would become that of a file beside it.
  if (std::string error; fileKindOf(given, error) == FileKind::Folder) {
    return cliFail(kExitInput,
                   "nie można zapisać pliku " + given + ": " + irregularFileReason(given));
  }
  out = stripExtension(given) + std::string(extension);
  if (out != given) {
    // cliFail with kExitOk only prints the notice; its status is dropped and the check goes on.
    cliFail(kExitOk, "zapis do pliku " + out + " (nie " + given + "): polecenie zapisuje pliki " +
                         std::string(extension));
  }
  return checkOutputFile(out, force);
}

int checkInputFile(const std::string& name) {
  std::string error;
  const FileKind kind = fileKindOf(name, error);
  if (kind == FileKind::Unreachable) {
    return cliFail(kExitInput, "nie można odczytać pliku " + name + ": " + error);
  }
  if (kind != FileKind::Missing && kind != FileKind::Regular) {
    return cliFail(kExitInput, "plik " + name + " " + irregularFileReason(name));
  }
  // A missing file passes the kind test above, so this existence check is the step that refuses
  // it.
  if (!fileExists(name)) return cliFail(kExitInput, "nie można odczytać pliku " + name);
  return kExitOk;
}

void printLog(const TFORM_Main& main, std::size_t first, std::FILE* stream) {
  const Memo& log = main.LogMemo;
  // A first index at or past the end prints nothing, so a caller can print only the lines added
  // after a known count.
  for (std::size_t k = first; k < log.lineCount(); ++k) {
    const std::string_view line = log.line(k);
    // %.* prints exactly the view's bytes, because a string_view need not end in a null.
    std::fprintf(stream, "%.*s\n", static_cast<int>(line.size()), line.data());
  }
}

}  // namespace merilon::cli
