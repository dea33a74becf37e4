// merilon-cli's test of an input's first line (point file or .TER) on any start of a file: it
// ends, and the headers it looks for are found in front of anything.
#include <string>

#include "cli/input_kind.h"
#include "fuzz_program.h"

using namespace merilon;
using namespace merilon::cli;
using namespace merilon::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string head(reinterpret_cast<const char*>(data), size);
  startsAsKind(head, InputKind::PointFile);
  startsAsKind(head, InputKind::SectionFile);
  if (!startsAsKind("@MERI_PUNKT_1.0," + head, InputKind::PointFile)) {
    propertyFailed("a point file's header is not taken");
  }
  if (!startsAsKind("\"&IBMVORDPOW\",\"\"\r\n" + head, InputKind::SectionFile)) {
    propertyFailed("a .TER file's header is not taken");
  }
  return 0;
}
