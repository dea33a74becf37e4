// A surface's own triangles made the model: triangles that tile a convex region are taken as
// they stand, and every other arrangement (a concave outline, holes, separate patches, triangles
// covering a place twice, a vertex inside no triangle) must come out as the insertion of its
// vertices gives it, never as a triangulation that covers a place twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "terrain/terrain_model.h"
#include "terrain/test_meshes.h"

namespace merilon {
namespace {

using Face = std::array<std::uint32_t, 3>;

TerrainSurface surfaceOf(const TerrainMesh& m) {
  return TerrainSurface{m.x, m.y, m.z, m.triangles, {}};
}

double area(const TerrainMesh& m, const Face& t) {
  return ((m.x[t[1]] - m.x[t[0]]) * (m.y[t[2]] - m.y[t[0]]) -
          (m.y[t[1]] - m.y[t[0]]) * (m.x[t[2]] - m.x[t[0]])) /
         2;
}

// Heights with a kink on every grid line, so that a wrong diagonal shows.
double bumpy(double x, double y) { return 100 + std::fmod(x * 7 + y * 13, 5.0) + x * y / 50; }

TEST(SurfaceModel, TheGivenTrianglesAreTheModelWhateverTheirArrangement) {
  const TerrainMesh grid = testing::gridMesh(4, 3, 0, 0, 10, bumpy);  // 20 vertices, 24 faces
  auto without = [&](std::initializer_list<std::size_t> dropped) {
    TerrainMesh m = grid;
    for (auto k = dropped.end(); k != dropped.begin();) {
      --k;
      m.triangles.erase(m.triangles.begin() + static_cast<std::ptrdiff_t>(*k));
    }
    return m;
  };
  auto clockwise = grid;
  for (Face& t : clockwise.triangles) std::swap(t[1], t[2]);
  auto shuffled = grid;
  std::shuffle(shuffled.triangles.begin(), shuffled.triangles.end(), std::mt19937(5));
  auto notch = grid;  // a vertex of the right border pushed in: its border turns right there
  notch.x[9] = 35;
  auto farPoint = grid;  // a vertex in no triangle, outside them
  farPoint.x.push_back(500);
  farPoint.y.push_back(500);
  farPoint.z.push_back(1);
  // Two squares apart, and two triangles meeting at one corner.
  TerrainMesh apart = testing::gridMesh(1, 1, 0, 0, 10, bumpy);
  TerrainMesh second = testing::gridMesh(1, 1, 30, 0, 10, bumpy);
  for (std::size_t v = 0; v < second.x.size(); ++v) {
    apart.x.push_back(second.x[v]);
    apart.y.push_back(second.y[v]);
    apart.z.push_back(second.z[v]);
  }
  for (const Face& t : second.triangles) apart.triangles.push_back({t[0] + 4, t[1] + 4, t[2] + 4});
  TerrainMesh bowTie;  // meeting at vertex 1 alone
  bowTie.x = {0, 10, 0, 20, 20};
  bowTie.y = {0, 0, 10, -5, 5};
  bowTie.z = {1, 2, 3, 4, 5};
  bowTie.triangles = {{0, 1, 2}, {1, 3, 4}};

  struct Case {
    const char* what;
    TerrainMesh mesh;
    std::size_t triangles;
  };
  const Case cases[] = {
      {"a grid, convex with straight borders", grid, 24},
      {"the grid given clockwise", clockwise, 24},
      {"the grid in random order", shuffled, 24},
      {"a corner cut off: concave", without({0}), 23},
      {"a notch in the right border", notch, 24},
      {"an inner square left out: a hole", without({10, 11}), 22},
      {"a vertex in no triangle", farPoint, 24},
      {"two squares apart", apart, 4},
      {"two triangles meeting at a corner", bowTie, 2},
  };
  std::mt19937_64 rng(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TerrainModel model;
    TerrainSurfaceReport report;
    ASSERT_EQ(model.buildFromSurface(surfaceOf(c.mesh), nullptr, report),
              TerrainBuildStatus::Built);
    EXPECT_TRUE(model.holdsTogether());
    EXPECT_TRUE(report.refusedFaces.empty());
    ASSERT_EQ(model.mesh().triangles.size(), c.triangles);
    EXPECT_EQ(report.triangleCount, static_cast<int>(c.triangles));
    // Every place has the height of the given triangle over it, and none is outside them.
    std::uniform_real_distribution<double> ux(-5, 45), uy(-8, 35);
    for (int k = 0; k < 2000; ++k) {
      const double x = ux(rng), y = uy(rng);
      const auto want = testing::heightOnMesh(c.mesh, x, y);
      const auto got = model.heightAt(x, y);
      ASSERT_EQ(want.has_value(), got.has_value()) << x << " " << y;
      if (want) {
        EXPECT_NEAR(*got, *want, 1e-9) << x << " " << y;
      }
    }
  }
}

TEST(SurfaceModel, TrianglesCoveringAPlaceTwiceAreNeverKeptBoth) {
  // A centre and six points round it at 10 m, each triangle turning 120° or 150° round the
  // centre: the fan goes twice round, and its outline twice round the hexagon.
  TerrainMesh fan;
  fan.x = {0};
  fan.y = {0};
  fan.z = {50};
  for (double degrees : {0, 120, 240, 30, 150, 270}) {
    fan.x.push_back(10 * std::cos(degrees * std::numbers::pi / 180));
    fan.y.push_back(10 * std::sin(degrees * std::numbers::pi / 180));
    fan.z.push_back(degrees / 10);
  }
  for (std::uint32_t k = 1; k <= 6; ++k) fan.triangles.push_back({0, k, k % 6 + 1});
  // A square given as both its triangulations.
  TerrainMesh twice = testing::gridMesh(1, 1, 0, 0, 10, bumpy);  // 0 1 3 2 round the square
  twice.triangles = {{0, 1, 3}, {0, 3, 2}, {0, 1, 2}, {1, 3, 2}};
  // A long edge with a vertex in its middle on the other side: 0 (0,0), 1 (0,20), 2 (10,10),
  // 3 (-10,10), 4 (0,10).
  TerrainMesh tee;
  tee.x = {0, 0, 10, -10, 0};
  tee.y = {0, 20, 10, 10, 10};
  tee.z = {1, 2, 3, 4, 5};
  tee.triangles = {{0, 2, 1}, {0, 4, 3}, {4, 1, 3}};
  // The square again, with one of its triangles repeated and one without area added.
  TerrainMesh repeated = testing::gridMesh(1, 1, 0, 0, 10, bumpy);
  repeated.triangles.push_back(repeated.triangles[0]);
  TerrainMesh flat = testing::gridMesh(2, 1, 0, 0, 10, bumpy);
  flat.triangles.push_back({0, 1, 2});  // three vertices on the bottom row

  // The hull of the fan's six points, by the shoelace: 0°, 30°, 120°, 150°, 240°, 270°.
  double hull = 0;
  const int order[] = {1, 4, 2, 5, 3, 6};
  for (int k = 0; k < 6; ++k) {
    const int a = order[k], b = order[(k + 1) % 6];
    hull += (fan.x[a] * fan.y[b] - fan.x[b] * fan.y[a]) / 2;
  }

  struct Case {
    const char* what;
    TerrainMesh mesh;
    double coveredArea;  // of the places the given triangles cover
    std::size_t refused;
  };
  const Case cases[] = {
      {"a fan going twice round its centre", fan, hull, 1},
      {"a square given as both its triangulations", twice, 100, 2},
      {"a vertex in the middle of an edge", tee, 200, 1},
      {"a triangle repeated", repeated, 100, 1},
      {"a triangle without area", flat, 200, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TerrainModel model;
    TerrainSurfaceReport report;
    ASSERT_EQ(model.buildFromSurface(surfaceOf(c.mesh), nullptr, report),
              TerrainBuildStatus::Built);
    EXPECT_TRUE(model.holdsTogether());
    EXPECT_GE(report.refusedFaces.size(), c.refused);
    // The kept triangles cover each place once: their areas add up to no more than the places
    // the given ones cover.
    const TerrainMesh& kept = model.mesh();
    double sum = 0;
    for (const Face& t : kept.triangles) {
      EXPECT_GT(area(kept, t), 0);
      sum += area(kept, t);
    }
    EXPECT_LE(sum, c.coveredArea + 1e-6);
  }
}

TEST(SurfaceModel, AModelWrittenAsItsTrianglesComesBackTheSame) {
  // A jittered grid of 2501 vertices given as a surface, its vertices numbered backwards, with
  // a breakline along some of its edges.
  TerrainMesh grid = testing::gridMesh(60, 40, 5600000, 7450000, 2.5, [](double x, double y) {
    return bumpy(x - 5600000, y - 7450000);
  });
  std::mt19937_64 rng(9);
  std::uniform_real_distribution<double> jitter(-0.4, 0.4);
  for (std::size_t v = 0; v < grid.x.size(); ++v) {
    const bool border = grid.x[v] == 5600000 || grid.x[v] == 5600150 || grid.y[v] == 7450000 ||
                        grid.y[v] == 7450100;
    if (!border) {
      grid.x[v] += jitter(rng);
      grid.y[v] += jitter(rng);
    }
  }
  TerrainSurface surface = surfaceOf(grid);
  // The vertices reversed: the faces name them by their new numbers.
  const auto n = static_cast<std::uint32_t>(grid.x.size());
  std::reverse(surface.x.begin(), surface.x.end());
  std::reverse(surface.y.begin(), surface.y.end());
  std::reverse(surface.z.begin(), surface.z.end());
  for (Face& t : surface.faces) {
    for (std::uint32_t& v : t) v = n - 1 - v;
  }
  // Along the eleventh row of vertices: the grid's own edges.
  TerrainLine line{"KR", {}};
  for (std::size_t v = 10 * 61; v <= 10 * 61 + 60; ++v) {
    line.vertices.push_back({grid.x[v], grid.y[v], grid.z[v]});
  }
  surface.breaklines.push_back(line);
  TerrainModel model;
  TerrainSurfaceReport report;
  ASSERT_EQ(model.buildFromSurface(surface, nullptr, report), TerrainBuildStatus::Built);
  EXPECT_TRUE(model.holdsTogether());
  EXPECT_TRUE(report.refusedFaces.empty());
  EXPECT_TRUE(report.refusedBreaklines.empty());
  EXPECT_EQ(report.vertexCount, static_cast<int>(n));
  ASSERT_EQ(model.mesh().triangles.size(), grid.triangles.size());
  ASSERT_EQ(model.breaklines().size(), 1u);
  std::uniform_real_distribution<double> ux(5599990, 5600160), uy(7449990, 7450110);
  for (int k = 0; k < 3000; ++k) {
    const double x = ux(rng), y = uy(rng);
    const auto want = testing::heightOnMesh(grid, x, y);
    const auto got = model.heightAt(x, y);
    ASSERT_EQ(want.has_value(), got.has_value()) << x << " " << y;
    if (want) {
      EXPECT_NEAR(*got, *want, 1e-6) << x << " " << y;
    }
  }
  // A section across the breakline meets it once.
  std::vector<TerrainCrossing> crossings;
  model.crossingsAlong(5600051.3, 7450001, 5600051.3, 7450040, crossings);
  EXPECT_EQ(std::count_if(crossings.begin(), crossings.end(),
                          [](const TerrainCrossing& c) { return c.onBreakline; }),
            1);
}

}  // namespace
}  // namespace merilon
