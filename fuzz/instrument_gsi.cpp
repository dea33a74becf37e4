// Fuzz target: any bytes as a total station's GSI file, through its reader and the reduction of
// the observations, and through the whole conversion into text records.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "instrument/gsi_reader.h"
#include "instrument/instrument_text_records.h"
#include "instrument/polar_reduction.h"
#include "platform/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  merilon::InstrumentHooks hooks;
  std::size_t logLines = 0;
  hooks.log = [&logLines](const std::string&) { ++logLines; };
  hooks.progressEvery = 64;
  merilon::PolarReduction reduction(hooks.log);
  if (merilon::readGsi(bytes, reduction, hooks)) reduction.finish();
  for (const merilon::InstrumentPoint& p : reduction.points()) {
    if (!std::isfinite(p.east) || !std::isfinite(p.north)) __builtin_trap();
  }
  // Stops now and then, as "Przerwij" answered Yes would.
  hooks.progress = [size](std::uintmax_t read) { return size > 0 && read * 7 / size == 5; };
  std::vector<std::string> records;
  merilon::convertInstrumentText(bytes, records, hooks);
  // Every record is four fields, of which the first three are numbers.
  for (const std::string& r : records) {
    std::size_t commas = 0;
    for (char c : r) commas += c == ',';
    if (commas != 3) __builtin_trap();
    std::size_t start = 0;
    for (int field = 0; field < 3; ++field) {
      const std::size_t end = r.find(',', start);
      if (!merilon::parseDouble(std::string_view(r).substr(start, end - start))) __builtin_trap();
      start = end + 1;
    }
  }
  return 0;
}
