// The terrain layers of the drawing window on the Qt canvas of an offscreen 1920 x 1080
// surface: the contours of a 1,000,000-point model at the whole extent, and its triangles zoomed
// in to about 2,000 of the points. The model, its contours and its buckets are made before the
// timing (once per model revision, as in the window).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cmath>
#include <memory>
#include <random>

#include "bench_support.h"
#include "qt_canvas.h"
#include "shell/program.h"

namespace {

using namespace merilon;

struct TerrainScene {
  bench::QuietPlatform platform;
  std::unique_ptr<Program> program;
  qt::QtCanvas canvas{1920, 1080, 1};

  // Rolling ground over 10 x 6 km, 40 m between the lowest and highest points: at 0.5 m some
  // eighty levels, each winding across the whole survey.
  explicit TerrainScene(int layer) {
    ProgramOptions options;
    options.programFolder = std::filesystem::temp_directory_path() / "merilon-bench-terrain";
    options.userSettingsFolder = options.programFolder / "user";
    std::filesystem::create_directories(options.programFolder);
    program = std::make_unique<Program>(platform, options);
    program->start();
    PointStore& store = program->points;
    std::mt19937 random(1);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 1; i <= 1000000; ++i) {
      const double x = 10000 * u(random), y = 6000 * u(random);
      store.reservePoint();
      store.setPoint(
          i, 500000 + x, 5600000 + y,
          110 + 12 * std::sin(x / 700) * std::cos(y / 500) + 8 * std::sin((x + y) / 1300),
          PointName::fromText("T"), 1);
    }
    TGRAFIKA& w = program->GRAFIKA;
    w.setSurface(&canvas);
    w.FormActivate();
    w.layerClick(layer);
    w.CaloscClick();
  }
  TGRAFIKA& window() { return program->GRAFIKA; }
};

void BM_RedrawContoursOfMillionAtWholeExtent(benchmark::State& state) {
  static TerrainScene scene(32);
  for (auto _ : state) scene.window().redraw();
  state.counters["contour_lines"] =
      static_cast<double>(scene.window().terrainPicture.contours().lines.size());
  state.counters["contour_vertices"] =
      static_cast<double>(scene.window().terrainPicture.contours().x.size());
}
BENCHMARK(BM_RedrawContoursOfMillionAtWholeExtent)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_RedrawTrianglesZoomedToTwoThousandOfAMillion(benchmark::State& state) {
  static TerrainScene scene(31);
  static bool zoomed = false;
  if (!zoomed) {
    // The fitted view shows the whole 10 x 6 km; a 22.4-fold zoom leaves 1/500 of it.
    scene.window().view.zoomAboutCentre(1 / 22.36);
    zoomed = true;
  }
  for (auto _ : state) scene.window().redraw();
}
BENCHMARK(BM_RedrawTrianglesZoomedToTwoThousandOfAMillion)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
