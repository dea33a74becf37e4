// The whole merilon-cli sections --from-surface process on a million points: opening the point
// file, building the terrain model, 151 sections of 100 m width every 10 m along 1.5 km
// (a straight, then an arc) and writing the .TER file.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>

#include "bench_process.h"
#include "platform/number_text.h"

namespace {

using merilon::bench::cliBenchFolder;
using merilon::bench::reportRun;
using merilon::bench::Run;
using merilon::bench::runCli;
using merilon::bench::writeBenchFile;

// A million points with heights over the survey's 10 km square, one at a random place in each
// cell of 10 m, as a point file (the import benchmark's file holds fewer: the import merges its
// repeated records).
std::filesystem::path pointFile() {
  const auto points = cliBenchFolder() / "million_cells.meri";
  if (std::filesystem::exists(points)) return points;
  std::mt19937_64 rng(2027);
  std::uniform_int_distribution<int> centimetres(0, 999);
  std::uniform_real_distribution<double> height(100, 200);
  std::string text = "@MERI_PUNKT_1.0,\r\n,\r\n";
  for (int k = 0; k < 1000000; ++k) {
    const double x = 5600000 + 10.0 * (k % 1000) + 0.01 * centimetres(rng);
    const double y = 7450000 + 10.0 * (k / 1000) + 0.01 * centimetres(rng);
    text += merilon::formatFixed(x, 2) + "," + merilon::formatFixed(y, 2) + "," +
            merilon::formatFixed(height(rng), 3) + ",\"P" + merilon::formatInt(k + 1) + "\",0," +
            merilon::formatInt(k + 1) + "\r\n";
  }
  writeBenchFile(points, text);
  return points;
}

// North for 1000 m through the middle of the survey's 10 km square, then a right arc of radius
// 1000 m for 500 m.
std::filesystem::path alignmentFile() {
  const auto path = cliBenchFolder() / "surface1500.TRS";
  const double x = 5605000, y = 7454000, r = 1000, theta = 500 / r;
  using merilon::formatFixed;
  const std::string text =
      "TRASA\r\n\"Bench\",\"Prosta i luk\",x,0,3\r\n"
      "1,0.000," +
      formatFixed(x, 3) + "," + formatFixed(y, 3) + ",0.0000000000,0,0\r\n" + "2,1000.000," +
      formatFixed(x, 3) + "," + formatFixed(y + 1000, 3) + ",0.0000000000," + formatFixed(r, 0) +
      ",0\r\n" + "3,1500.000," + formatFixed(x + r - r * std::cos(theta), 3) + "," +
      formatFixed(y + 1000 + r * std::sin(theta), 3) + "," + formatFixed(theta, 10) + ",0,0\r\n";
  writeBenchFile(path, text);
  return path;
}

void BM_CliSurfaceSectionsMillionPoints(benchmark::State& state) {
  const auto points = pointFile();
  const auto alignment = alignmentFile();
  const auto out = cliBenchFolder() / "million_cells.TER";
  Run run;
  for (auto _ : state) {
    run = runCli(cliBenchFolder(), {"sections", points.string(), alignment.string(), "-o",
                                    out.string(), "--from-surface", "--force"});
    if (!reportRun(state, run)) return;
  }
  state.counters["output_kB"] = static_cast<double>(std::filesystem::file_size(out)) / 1e3;
}
BENCHMARK(BM_CliSurfaceSectionsMillionPoints)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
