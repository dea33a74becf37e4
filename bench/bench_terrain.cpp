// The terrain model against the bare triangulation library on the same data, in one run:
// a million random points at national-grid coordinates, then with 100,000 breakline segments;
// the model's memory beyond the point store; one point edit on the million-point model; heights
// asked along rows as a grid asks them.
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <time.h>

#include <functional>
#include <random>
#include <vector>

#include "bench_support.h"
#include "points/point_store.h"
#include "terrain/terrain_model.h"

namespace {

using merilon::PointStore;
using merilon::TerrainLine;
using merilon::TerrainModel;
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using BareCdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, CGAL::Default,
                                                           CGAL::Exact_predicates_tag>;

constexpr int kPoints = 1000000;
constexpr double kX0 = 5600000, kY0 = 7450000, kSide = 10000;

struct Data {
  merilon::bench::QuietPlatform platform;
  PointStore store{platform};
  std::vector<Kernel::Point_2> points;
  // 20,000 lines of five segments: 100,000 segments, some crossing.
  std::vector<TerrainLine> lines;

  Data() {
    store.initialise();
    store.expectPoints(kPoints);
    std::mt19937_64 rng(17);
    std::uniform_real_distribution<double> u(0, kSide), h(100, 200), turn(-1, 1);
    points.reserve(kPoints);
    for (int i = 1; i <= kPoints; ++i) {
      const double x = kX0 + u(rng), y = kY0 + u(rng);
      store.reservePoint();
      store.setPoint(i, x, y, h(rng), merilon::PointName::fromText(""), 1);
      points.emplace_back(x, y);
    }
    for (int l = 0; l < 20000; ++l) {
      TerrainLine line;
      double x = kX0 + 50 + u(rng) * 0.99, y = kY0 + 50 + u(rng) * 0.99, a = turn(rng) * 3.2;
      for (int k = 0; k <= 5; ++k) {
        line.vertices.push_back({x, y, h(rng)});
        a += turn(rng) * 0.5;
        x += 8 * std::cos(a);
        y += 8 * std::sin(a);
      }
      lines.push_back(std::move(line));
    }
  }
};

Data& data() {
  static Data d;
  return d;
}

// The processor time of the work: the machine is shared, and the wall clock would measure the
// neighbours too.
double secondsOf(const std::function<void()>& work) {
  timespec start{}, end{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
  work();
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
  return static_cast<double>(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) * 1e-9;
}

// Bytes the allocator has handed out, mapped chunks included.
double allocatedBytes() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

// The bare library's range insert (spatial sort and insertion) and the model's build from the
// point store, each timed in the same iteration; counters in seconds and their ratio.
void BM_TerrainBuildMillionPoints(benchmark::State& state) {
  Data& d = data();
  double bare = 0, model = 0;
  for (auto _ : state) {
    bare = secondsOf([&] {
      BareCdt cdt;
      cdt.insert(d.points.begin(), d.points.end());
      benchmark::DoNotOptimize(cdt.number_of_faces());
    });
    model = secondsOf([&] {
      TerrainModel m;
      merilon::TerrainBuildReport report;
      m.build(d.store, {}, {}, nullptr, report);
      benchmark::DoNotOptimize(report.triangleCount);
    });
  }
  state.counters["bare_s"] = bare;
  state.counters["model_s"] = model;
  state.counters["ratio"] = model / bare;
}
BENCHMARK(BM_TerrainBuildMillionPoints)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same with the 100,000 breakline segments: the bare library's bulk constrained insert
// (the points and the line vertices sorted and inserted together, then each segment as a
// constraint between its end vertices).
void BM_TerrainBuildWithBreaklines(benchmark::State& state) {
  Data& d = data();
  double bare = 0, model = 0;
  for (auto _ : state) {
    bare = secondsOf([&] {
      std::vector<Kernel::Point_2> all = d.points;
      std::vector<std::pair<std::size_t, std::size_t>> segments;
      for (const TerrainLine& line : d.lines) {
        for (std::size_t k = 0; k < line.vertices.size(); ++k) {
          all.emplace_back(line.vertices[k].x, line.vertices[k].y);
          if (k > 0) segments.emplace_back(all.size() - 2, all.size() - 1);
        }
      }
      BareCdt cdt;
      cdt.insert_constraints(all.begin(), all.end(), segments.begin(), segments.end());
      benchmark::DoNotOptimize(cdt.number_of_faces());
    });
    model = secondsOf([&] {
      TerrainModel m;
      merilon::TerrainBuildReport report;
      m.build(d.store, d.lines, {}, nullptr, report);
      benchmark::DoNotOptimize(report.triangleCount);
    });
  }
  state.counters["bare_s"] = bare;
  state.counters["model_s"] = model;
  state.counters["ratio"] = model / bare;
}
BENCHMARK(BM_TerrainBuildWithBreaklines)->Unit(benchmark::kMillisecond)->Iterations(1);

TerrainModel& millionModel() {
  static TerrainModel model = [] {
    TerrainModel m;
    merilon::TerrainBuildReport report;
    m.build(data().store, {}, {}, nullptr, report);
    return m;
  }();
  return model;
}

// The memory the model holds beyond the point store, measured by the allocator's count of bytes
// in use before and after a build (and after its mesh snapshot), divided by the points.
void BM_TerrainMemoryPerPoint(benchmark::State& state) {
  Data& d = data();
  double model = 0, withMesh = 0;
  for (auto _ : state) {
    malloc_trim(0);
    const double before = allocatedBytes();
    {
      TerrainModel m;
      merilon::TerrainBuildReport report;
      m.build(d.store, {}, {}, nullptr, report);
      model = (allocatedBytes() - before) / kPoints;
      benchmark::DoNotOptimize(m.mesh().triangles.size());
      withMesh = (allocatedBytes() - before) / kPoints;
    }
  }
  state.counters["bytes_per_point"] = model;
  state.counters["with_mesh_bytes_per_point"] = withMesh;
}
BENCHMARK(BM_TerrainMemoryPerPoint)->Unit(benchmark::kMillisecond)->Iterations(1);

// One point moved a few metres and its vertex updated in the million-point model, back and
// forth over many points.
void BM_TerrainPointEdit(benchmark::State& state) {
  Data& d = data();
  TerrainModel& model = millionModel();
  std::mt19937_64 rng(3);
  std::uniform_int_distribution<int> pick(1, kPoints);
  std::uniform_real_distribution<double> shift(-5, 5);
  for (auto _ : state) {
    const int i = pick(rng);
    const auto k = static_cast<std::size_t>(i);
    d.store.setPoint(i, d.store.pointX[k] + shift(rng), d.store.pointY[k] + shift(rng),
                     d.store.pointZ[k] + 1, merilon::PointName::fromText(""), 1);
    model.updatePoint(d.store, i);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TerrainPointEdit)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// Heights at a million positions along rows (1000 x 1000 over the model), as a grid asks.
void BM_TerrainHeightsAlongRows(benchmark::State& state) {
  TerrainModel& model = millionModel();
  for (auto _ : state) {
    double sum = 0;
    for (int r = 0; r < 1000; ++r) {
      for (int c = 0; c < 1000; ++c) {
        if (auto z = model.heightAt(kX0 + 5 + c * 9.99, kY0 + 5 + r * 9.99)) sum += *z;
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_TerrainHeightsAlongRows)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
