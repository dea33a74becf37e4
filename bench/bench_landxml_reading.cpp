// Reading back a LandXML file of a million survey points and the model of their terrain (about
// two million triangles): the document parsed, the points read, the surface made the model. The
// file is written with the program's LandXML writer from a model of random points at
// national-grid coordinates.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "landxml/landxml_document.h"
#include "landxml/landxml_points_reader.h"
#include "landxml/landxml_surface_reader.h"
#include "landxml/landxml_writer.h"
#include "points/point_store.h"
#include "terrain/terrain_model.h"

namespace {

constexpr int kPoints = 1000000;
constexpr double kX0 = 5600000, kY0 = 7450000, kSide = 10000;

// The file, made once: the points and the model of their terrain.
const std::filesystem::path& landXmlFile() {
  static const std::filesystem::path file = [] {
    merilon::bench::QuietPlatform platform;
    merilon::PointStore store(platform);
    store.initialise();
    store.expectPoints(kPoints);
    std::mt19937_64 rng(23);
    std::uniform_real_distribution<double> u(0, kSide), h(100, 200);
    for (int i = 1; i <= kPoints; ++i) {
      store.reservePoint();
      // Millimetres, as a survey gives them: the file's text is then exactly the model's value.
      const double x = std::round((kX0 + u(rng)) * 1000) / 1000;
      const double y = std::round((kY0 + u(rng)) * 1000) / 1000;
      store.setPoint(i, x, y, std::round(h(rng) * 1000) / 1000,
                     merilon::PointName::fromText(std::to_string(i)), 1);
    }
    merilon::TerrainModel model;
    merilon::TerrainBuildReport report;
    model.build(store, {}, merilon::TerrainOptions{}, nullptr, report);
    // Written by the program's own writer, so that the bench reads what the program writes.
    merilon::LandXmlContent content;
    merilon::landXmlTimeStamp(content.date, content.time);
    content.points = &store;
    content.surface = &model;
    content.surfaceName = "teren";
    const auto path = std::filesystem::temp_directory_path() / "merilon_bench_landxml.xml";
    std::string error;
    if (merilon::saveLandXml(path, content, {}, error) != merilon::LandXmlSaveStatus::Saved) {
      std::fprintf(stderr, "cannot write %s: %s\n", path.string().c_str(), error.c_str());
      std::exit(1);
    }
    return path;
  }();
  return file;
}

void BM_LandXmlReadMillionPointsAndModel(benchmark::State& state) {
  const auto& file = landXmlFile();
  std::size_t triangles = 0;
  // What the program keeps, the records of its preview and the model, is freed after the
  // timing; what it frees after reading, the document and the points, within it.
  std::vector<std::string> records;
  merilon::TerrainModel model;
  for (auto _ : state) {
    std::string bytes, error;
    merilon::LandXmlDocument doc;
    if (!merilon::LandXmlDocument::readBytes(file, bytes, error) ||
        !doc.parseInPlace(std::move(bytes), error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    const auto points = merilon::readLandXmlPoints(doc, nullptr);
    records = merilon::landXmlPointRecords(points);
    const auto surfaces = merilon::listLandXmlSurfaces(doc);
    if (surfaces.empty() ||
        merilon::buildLandXmlSurfaceModel(doc, surfaces.front(), points, model, nullptr, nullptr,
                                          error) != merilon::TerrainBuildStatus::Built) {
      state.SkipWithError("no model");
      return;
    }
    state.PauseTiming();
    triangles = model.mesh().triangles.size();
    state.ResumeTiming();
  }
  state.counters["records"] = static_cast<double>(records.size());
  state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_LandXmlReadMillionPointsAndModel)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
