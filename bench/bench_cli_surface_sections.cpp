// The whole merilon-cli sections --from-surface process on a million survey points: opening the
// point file, building the terrain model, 151 sections of 100 m width every 10 m along 1.5 km
// (a straight, then an arc) and writing the .TER file.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_process.h"
#include "bench_records.h"
#include "platform/number_text.h"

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

// North for 1000 m through the middle of the survey's 10 km square, then a right arc of radius
// 1000 m for 500 m.
std::filesystem::path alignmentFile() {
  const auto path = folder() / "surface1500.TRS";
  const double x = 5605000, y = 7454000, r = 1000, theta = 500 / r;
  using merilon::formatFixed;
  const std::string text =
      "TRASA\r\n\"Bench\",\"Prosta i luk\",x,0,3\r\n"
      "1,0.000," + formatFixed(x, 3) + "," + formatFixed(y, 3) + ",0.0000000000,0,0\r\n" +
      "2,1000.000," + formatFixed(x, 3) + "," + formatFixed(y + 1000, 3) + ",0.0000000000," +
      formatFixed(r, 0) + ",0\r\n" + "3,1500.000," + formatFixed(x + r - r * std::cos(theta), 3) +
      "," + formatFixed(y + 1000 + r * std::sin(theta), 3) + "," + formatFixed(theta, 10) +
      ",0,0\r\n";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  return path;
}

void BM_CliSurfaceSectionsMillionPoints(benchmark::State& state) {
  const auto points = pointFile();
  const auto alignment = alignmentFile();
  const auto out = folder() / "million5.TER";
  Run run;
  for (auto _ : state) {
    run = runCli(folder(), {"sections", points.string(), alignment.string(), "-o", out.string(),
                            "--from-surface", "--force"});
    if (!run.ok) {
      state.SkipWithError("merilon-cli failed");
      return;
    }
    state.SetIterationTime(run.seconds);
    state.counters["peak_rss_MB"] = run.peakMegabytes;
    state.counters["cpu_s"] = run.cpuSeconds;
  }
  state.counters["output_kB"] = static_cast<double>(std::filesystem::file_size(out)) / 1e3;
}
BENCHMARK(BM_CliSurfaceSectionsMillionPoints)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
