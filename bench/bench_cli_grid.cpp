// The whole merilon-cli grid process on a million survey points: opening the point file, building
// the terrain model, sampling 1000 × 1000 cells of 10 m and writing the .asc file. The program
// itself stays small, so the child's peak is its own.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_process.h"
#include "bench_records.h"

namespace {

using merilon::bench::Run;
using merilon::bench::runCli;

std::filesystem::path folder() {
  auto dir = std::filesystem::temp_directory_path() / "merilon-bench-cli";
  std::filesystem::create_directories(dir);
  return dir;
}

// The point file of the import benchmark (million5.meri), made when it is missing.
std::filesystem::path pointFile() {
  const auto points = folder() / "million5.meri";
  if (!std::filesystem::exists(points)) {
    const auto records = folder() / "million5.txt";
    if (!std::filesystem::exists(records)) merilon::bench::writeSurveyRecordFile(records, 1000000);
    runCli(folder(), {"import", records.string(), "-o", points.string(), "--force", "--symbol", "4",
                      "--type", "5"});
  }
  return points;
}

void BM_CliGridMillionPoints(benchmark::State& state) {
  const auto points = pointFile();
  const auto out = folder() / "million5.asc";
  Run run;
  for (auto _ : state) {
    // The points lie in a square of 10 km.
    run =
        runCli(folder(), {"grid", points.string(), "-o", out.string(), "--cell", "10", "--force"});
    if (!run.ok) {
      state.SkipWithError("merilon-cli failed");
      return;
    }
    state.SetIterationTime(run.seconds);
    state.counters["peak_rss_MB"] = run.peakMegabytes;
    state.counters["cpu_s"] = run.cpuSeconds;
  }
  state.counters["output_MB"] = static_cast<double>(std::filesystem::file_size(out)) / 1e6;
}
BENCHMARK(BM_CliGridMillionPoints)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
