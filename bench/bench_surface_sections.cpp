// Sections and the longitudinal profile from a terrain model of a million points, once it is
// built: a road corridor 2 km by 500 m surveyed at a point a square metre (national-grid
// coordinates), an alignment of 1.5 km along it (a straight, then an arc), 150 sections of
// 100 m width every 10 m, and the profile along the whole axis.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "alignment/surface_profile.h"
#include "alignment/surface_sections.h"
#include "bench_support.h"
#include "points/point_store.h"
#include "terrain/terrain_model.h"

namespace {

using namespace merilon;

constexpr int kPoints = 1000000;
constexpr double kX0 = 5600000, kY0 = 7450000, kLength = 2000, kWidth = 500;

struct Corridor {
  bench::QuietPlatform platform;
  PointStore store{platform};
  Alignment alignment;
  TerrainModel model;

  Corridor() {
    store.initialise();
    store.expectPoints(kPoints);
    std::mt19937_64 rng(23);
    std::uniform_real_distribution<double> ux(0, kLength), uy(0, kWidth);
    for (int i = 1; i <= kPoints; ++i) {
      const double x = ux(rng), y = uy(rng);
      store.reservePoint();
      // Rolling ground with a ditch-like fold, so that no stretch is flat.
      const double z = 150 + 4 * std::sin(x / 90) + 3 * std::cos(y / 40) + 0.3 * std::sin(x * y);
      store.setPoint(i, kX0 + x, kY0 + y, z, PointName::fromText(""), 1);
    }
    TerrainBuildReport report;
    model.build(store, {}, {}, nullptr, report);
    // East along y = 150 for 700 m, then an arc of radius 2000 m to the left for 800 m.
    const double xs = kX0 + 100, ys = kY0 + 150, r = 2000, theta = 800 / r;
    alignment.initialise(platform);
    alignment.setRecords(platform, {{0, xs, ys, M_PI / 2, 0, 0},
                                    {700, xs + 700, ys, M_PI / 2, -r, 0},
                                    {1500, xs + 700 + r * std::sin(theta),
                                     ys + r * (1 - std::cos(theta)), M_PI / 2 - theta, 0, 0}});
  }
};

Corridor& corridor() {
  static Corridor c;
  return c;
}

void BM_SurfaceSections150(benchmark::State& state) {
  Corridor& c = corridor();
  SurfaceSectionParams p;
  p.startChainage = 0;
  p.endChainage = 1490;
  p.step = 10;
  std::vector<std::string> text;
  SurfaceSectionsResult result;
  for (auto _ : state) {
    generateSurfaceSections(c.model, c.alignment, p, text, result);
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["sections"] = result.written;
  state.counters["lines"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SurfaceSections150)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SurfaceProfile1500m(benchmark::State& state) {
  Corridor& c = corridor();
  std::vector<ProfilePoint> points;
  for (auto _ : state) {
    surfaceProfile(c.model, c.alignment, 0, 1500, points);
    benchmark::DoNotOptimize(points.data());
  }
  state.counters["points"] = static_cast<double>(points.size());
}
BENCHMARK(BM_SurfaceProfile1500m)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
