// Fuzz target: any bytes as a total station's GSI file, through its reader and the reduction of
// the observations, and through the whole conversion into text records.
#include <cstddef>
#include <cstdint>

#include "instrument/gsi_reader.h"
#include "instrument_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return merilon::fuzzing::fuzzInstrumentFile(data, size, merilon::readGsi);
}
