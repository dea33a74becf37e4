// Writing a million points and their terrain model as one LandXML document: the points as
// <CgPoints>, the model's vertices and triangles as a TIN <Surface>, through the safe writer
// to a file in the temporary folder. The model is built once beforehand.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "bench_support.h"
#include "landxml/landxml_writer.h"
#include "points/point_store.h"
#include "terrain/terrain_model.h"

namespace {

constexpr int kPoints = 1000000;
constexpr double kX0 = 5600000, kY0 = 7450000, kSide = 10000;

struct Data {
  merilon::bench::QuietPlatform platform;
  merilon::PointStore store{platform};
  merilon::TerrainModel model;

  Data() {
    store.initialise();
    store.expectPoints(kPoints);
    std::mt19937_64 rng(17);
    std::uniform_real_distribution<double> u(0, kSide), h(100, 200);
    for (int i = 1; i <= kPoints; ++i) {
      store.reservePoint();
      store.setPoint(i, kX0 + u(rng), kY0 + u(rng), h(rng),
                     merilon::PointName::fromText(i % 3 ? "KR" : ""), 1);
    }
    merilon::TerrainBuildReport report;
    model.build(store, {}, {}, nullptr, report);
  }
};

Data& data() {
  static Data d;
  return d;
}

void BM_WriteMillionPointsAndModel(benchmark::State& state) {
  Data& d = data();
  const auto file = std::filesystem::temp_directory_path() / "bench_landxml.xml";
  merilon::LandXmlContent content;
  content.date = "2026-12-13";
  content.time = "12:00:00";
  content.points = &d.store;
  content.surface = &d.model;
  content.surfaceName = "Teren";
  std::string error;
  for (auto _ : state) {
    if (merilon::saveLandXml(file, content, nullptr, error) != merilon::LandXmlSaveStatus::Saved) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
  state.counters["triangles"] = static_cast<double>(d.model.mesh().triangles.size());
  std::filesystem::remove(file);
}
BENCHMARK(BM_WriteMillionPointsAndModel)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
