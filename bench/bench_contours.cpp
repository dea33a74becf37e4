// Contours and the grid of heights of a 1,000,000-vertex terrain: a jittered 1000 × 1000 grid of
// 1 m, triangulated square by square, smooth relief of some nine metres with 3 cm of noise.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "terrain/contours.h"
#include "terrain/height_grid.h"

namespace {

using namespace merilon;

// Builds the mesh once, on first call, in a function-local static, so all three benchmarks share
// one model and none of them times its construction; vertices are stored row by row, vertex (i, j)
// at index j * n + i.
TerrainMesh& terrain() {
  static TerrainMesh m = [] {
    constexpr int n = 1000;
    TerrainMesh mesh;
    std::mt19937 random(42);
    std::uniform_real_distribution<double> jitter(-0.2, 0.2);
    std::normal_distribution<double> noise(0, 0.03);
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        // The jitter of at most 0.2 m is under half the 1 m spacing, so each vertex stays closer
        // to its own grid place than to any neighbour's.
        const double x = 500000 + i + jitter(random), y = 300000 + j + jitter(random);
        const double u = x - 500000, v = y - 300000;
        mesh.x.push_back(x);
        mesh.y.push_back(y);
        // The two waves add up to at most 4.5 m either side of 100 m, which gives the relief of
        // some nine metres.
        mesh.z.push_back(100 + 3 * std::sin(u / 97) * std::cos(v / 131) +
                         1.5 * std::sin((u + v) / 53) + noise(random));
      }
    }
    for (int j = 0; j + 1 < n; ++j) {
      for (int i = 0; i + 1 < n; ++i) {
        // Corners of the square at (i, j) counter-clockwise: for i = j = 0, a = 0, b = 1, c = 1001
        // and d = 1000; the 999 × 999 squares give 1,996,002 triangles.
        const auto a = static_cast<std::uint32_t>(j * n + i), b = a + 1, c = a + n + 1, d = a + n;
        mesh.triangles.push_back({a, b, c});
        mesh.triangles.push_back({a, c, d});
      }
    }
    return mesh;
  }();
  return m;
}

void BM_Contours(benchmark::State& state) {
  const TerrainMesh& m = terrain();
  ContourSet set;
  for (auto _ : state) {
    if (computeContours(m, {0.25, 5}, set) != ContourStatus::Done) state.SkipWithError("refused");
    benchmark::DoNotOptimize(set.lines.data());
  }
  // The set is reused across iterations, so these counts are those of the last run.
  state.counters["lines"] = static_cast<double>(set.lines.size());
  state.counters["points"] = static_cast<double>(set.x.size());
  state.counters["labels"] = static_cast<double>(set.labels.size());
}
BENCHMARK(BM_Contours)->Unit(benchmark::kMillisecond)->Iterations(3);

// 1000 × 1000 cells over the model's extent.
void BM_HeightGrid(benchmark::State& state) {
  const TerrainMesh& m = terrain();
  const WorldBox extent = meshExtent(m);
  // The extent spans about 999.4 m of jittered x, so the cell comes out near 0.9994 m.
  const double cell = (extent.maxX - extent.minX) / 1000;
  HeightGrid grid;
  for (auto _ : state) {
    makeHeightGrid(m, extent, cell, grid);
    benchmark::DoNotOptimize(grid.heights.data());
  }
  state.counters["cells"] = static_cast<double>(grid.heights.size());
}
BENCHMARK(BM_HeightGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HeightGridText(benchmark::State& state) {
  const TerrainMesh& m = terrain();
  const WorldBox extent = meshExtent(m);
  HeightGrid grid;
  // The grid is made once, before the loop, so that only the text formatting is timed.
  makeHeightGrid(m, extent, (extent.maxX - extent.minX) / 1000, grid);
  for (auto _ : state) {
    std::string text = heightGridText(grid);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_HeightGridText)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
