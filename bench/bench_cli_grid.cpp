// The whole merilon-cli grid process on a million survey points: opening the point file, building
// the terrain model, sampling 1000 × 1000 cells of 10 m and writing the .asc file. The program
// itself stays small, so the child's peak is its own.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_process.h"

namespace {

using merilon::bench::cliBenchFolder;
using merilon::bench::reportRun;
using merilon::bench::Run;
using merilon::bench::runCli;

void BM_CliGridMillionPoints(benchmark::State& state) {
  const auto points = merilon::bench::millionPointFile();
  const auto out = cliBenchFolder() / "million5.asc";
  Run run;
  for (auto _ : state) {
    // The points lie in a square of 10 km.
    run = runCli(cliBenchFolder(),
                 {"grid", points.string(), "-o", out.string(), "--cell", "10", "--force"});
    if (!reportRun(state, run)) return;
  }
  state.counters["output_MB"] = static_cast<double>(std::filesystem::file_size(out)) / 1e6;
}
BENCHMARK(BM_CliGridMillionPoints)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
