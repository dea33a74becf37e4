// Reading back a LandXML file of a million survey points and the model of their terrain (about
// two million triangles): the document parsed, the points read, the surface made the model. The
// file is written by the benchmark itself from a model of random points at national-grid
// coordinates, as another design system would write it.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "landxml/landxml_document.h"
#include "landxml/landxml_points_reader.h"
#include "landxml/landxml_surface_reader.h"
#include "points/point_store.h"
#include "terrain/terrain_model.h"

namespace {

constexpr int kPoints = 1000000;
constexpr double kX0 = 5600000, kY0 = 7450000, kSide = 10000;

void append(std::string& out, double v) {
  char buf[32];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3).ptr);
}

// The file, made once: CgPoints, and the model's Pnts and Faces.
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
    const merilon::TerrainMesh& mesh = model.mesh();
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LandXML "
        "xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" version=\"1.2\">\n<CgPoints>\n";
    text.reserve(200u * kPoints);
    for (int i = 1; i <= kPoints; ++i) {
      text += "<CgPoint name=\"" + std::to_string(i) + "\" code=\"1\">";
      append(text, store.pointY[i]);
      text += ' ';
      append(text, store.pointX[i]);
      text += ' ';
      append(text, store.pointZ[i]);
      text += "</CgPoint>\n";
    }
    text += "</CgPoints>\n<Surfaces><Surface name=\"teren\"><Definition surfType=\"TIN\"><Pnts>\n";
    for (std::size_t i = 0; i < mesh.vertexCount(); ++i) {
      text += "<P id=\"" + std::to_string(i + 1) + "\">";
      append(text, mesh.y[i]);
      text += ' ';
      append(text, mesh.x[i]);
      text += ' ';
      append(text, mesh.z[i]);
      text += "</P>\n";
    }
    text += "</Pnts><Faces>\n";
    for (const auto& t : mesh.triangles) {
      text += "<F>" + std::to_string(t[0] + 1) + ' ' + std::to_string(t[1] + 1) + ' ' +
              std::to_string(t[2] + 1) + "</F>\n";
    }
    text += "</Faces></Definition></Surface></Surfaces>\n</LandXML>\n";
    const auto path = std::filesystem::temp_directory_path() / "merilon_bench_landxml.xml";
    std::ofstream(path, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    return path;
  }();
  return file;
}

void BM_LandXmlReadMillionPointsAndModel(benchmark::State& state) {
  const auto& file = landXmlFile();
  std::size_t triangles = 0, records = 0;
  for (auto _ : state) {
    std::string bytes, error;
    merilon::LandXmlDocument doc;
    if (!merilon::LandXmlDocument::readBytes(file, bytes, error) ||
        !doc.parseInPlace(std::move(bytes), error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    const auto points = merilon::readLandXmlPoints(doc, nullptr);
    records = merilon::landXmlPointRecords(points).size();
    const auto surfaces = merilon::listLandXmlSurfaces(doc);
    merilon::TerrainModel model;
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
  state.counters["records"] = static_cast<double>(records);
  state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_LandXmlReadMillionPointsAndModel)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
