// Speed of reading a total station's file: a million GSI-16 lines of polar observations turned
// into the preview's records, from a station with coordinates and from a local station (every
// line then waits for the end of the file before it is reduced).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "instrument/instrument_text_records.h"
#include "platform/number_text.h"

namespace {

using namespace merilon;

constexpr int kLines = 1000000;

void appendWord(std::string& text, const char* head, long long value) {
  text += head;
  text += value < 0 ? '-' : '+';
  std::string digits = formatInt(value < 0 ? -value : value);
  text.append(16 - digits.size(), '0');
  text += digits;
  text += ' ';
}

// GSI-16 sightings (point number, horizontal and zenith angle in gon, slope distance in mm,
// reflector height), after an optional station line.
std::string gsi16(bool withStation) {
  std::mt19937_64 rng(2026);
  std::uniform_int_distribution<long long> horizontal(0, 39999999), zenith(9000000, 11000000);
  std::uniform_int_distribution<long long> distance(1000, 500000);
  std::string text;
  text.reserve(static_cast<std::size_t>(kLines) * 130);
  int first = 1;
  if (withStation) {
    appendWord(text, "*110001", 9999);
    appendWord(text, "84..10", 5600000000);
    appendWord(text, "85..10", 7450000000);
    appendWord(text, "86..10", 120000);
    appendWord(text, "88..10", 1550);
    text += "\r\n";
    first = 2;
  }
  for (int k = first; k <= kLines; ++k) {
    const std::string block = formatInt(k % 10000);
    text += "*11";
    text.append(4 - block.size(), '0');
    text += block;
    text += '+';
    const std::string number = formatInt(k);
    text.append(16 - number.size(), '0');
    text += number;
    text += ' ';
    appendWord(text, "21.322", horizontal(rng));
    appendWord(text, "22.322", zenith(rng));
    appendWord(text, "31..00", distance(rng));
    appendWord(text, "87..10", 1300);
    text += "\r\n";
  }
  return text;
}

void convert(benchmark::State& state, bool withStation) {
  const std::string text = gsi16(withStation);
  std::size_t count = 0;
  for (auto _ : state) {
    std::vector<std::string> records;
    InstrumentHooks hooks;
    convertInstrumentText(text, records, hooks);
    count = records.size();
    benchmark::DoNotOptimize(records.data());
  }
  state.counters["records"] = static_cast<double>(count);
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

void BM_Gsi16FromStationToRecords(benchmark::State& state) { convert(state, true); }
BENCHMARK(BM_Gsi16FromStationToRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Gsi16FromLocalStationToRecords(benchmark::State& state) { convert(state, false); }
BENCHMARK(BM_Gsi16FromLocalStationToRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
