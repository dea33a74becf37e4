// What the fuzz targets of the total stations' files do alike: any bytes through the reader of
// one format and the reduction of its observations, then through the whole conversion into text
// records, whose points must be finite and whose records four fields, three of them numbers.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "instrument/instrument_text_records.h"
#include "instrument/polar_reduction.h"
#include "platform/number_text.h"

namespace merilon::fuzzing {

// `readFile(bytes, reduction, hooks)` is the format's reader; true when the file was read.
template <class Read>
int fuzzInstrumentFile(const std::uint8_t* data, std::size_t size, Read readFile) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  InstrumentHooks hooks;
  std::size_t logLines = 0;
  hooks.log = [&logLines](const std::string&) { ++logLines; };
  hooks.progressEvery = 64;
  PolarReduction reduction(hooks.log);
  if (readFile(bytes, reduction, hooks)) reduction.finish();
  for (const InstrumentPoint& p : reduction.points()) {
    if (!std::isfinite(p.east) || !std::isfinite(p.north)) __builtin_trap();
  }
  // Stops now and then, as "Przerwij" answered Yes would.
  hooks.progress = [size](std::uintmax_t read) { return size > 0 && read * 7 / size == 5; };
  std::vector<std::string> records;
  convertInstrumentText(bytes, records, hooks);
  // Every record is four fields, of which the first three are numbers.
  for (const std::string& r : records) {
    std::size_t commas = 0;
    for (char c : r) commas += c == ',';
    if (commas != 3) __builtin_trap();
    std::size_t start = 0;
    for (int field = 0; field < 3; ++field) {
      const std::size_t end = r.find(',', start);
      if (!parseDouble(std::string_view(r).substr(start, end - start))) __builtin_trap();
      start = end + 1;
    }
  }
  return 0;
}

}  // namespace merilon::fuzzing
