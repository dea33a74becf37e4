// Wall time and peak resident memory of whole merilon-cli processes on a million five-field
// survey records: the import to a point file, and the opening of that point file. The program
// itself stays small, so the child's peak is its own.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_process.h"

namespace {

using merilon::bench::cliBenchFolder;
using merilon::bench::reportRun;
using merilon::bench::runCli;

void BM_CliImportMillionRecords(benchmark::State& state) {
  const auto input = merilon::bench::millionRecordFile();
  for (auto _ : state) {
    reportRun(state, merilon::bench::importMillionRecords(cliBenchFolder() / "million5.meri"));
  }
  state.counters["input_MB"] = static_cast<double>(std::filesystem::file_size(input)) / 1e6;
}
BENCHMARK(BM_CliImportMillionRecords)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

void BM_CliOpenMillionPoints(benchmark::State& state) {
  const auto points = merilon::bench::millionPointFile();
  for (auto _ : state) reportRun(state, runCli(cliBenchFolder(), {"points", points.string()}));
}
BENCHMARK(BM_CliOpenMillionPoints)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
