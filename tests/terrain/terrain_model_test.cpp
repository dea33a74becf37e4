#include "terrain/terrain_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "points/no_value.h"
#include "points/point_store.h"
#include "support/scripted_platform.h"
#include "support/test_program.h"
#include "terrain/terrain_log.h"

namespace merilon {
namespace {

struct TerrainFixture : ::testing::Test {
  testing::ScriptedPlatform platform;
  PointStore store{platform};
  TerrainModel model;
  TerrainBuildReport report;
  void SetUp() override { ASSERT_TRUE(store.initialise()); }
  void add(double x, double y, double z) {
    ASSERT_TRUE(store.reservePoint());
    store.setPoint(store.pointCount(), x, y, z, PointName::fromText(""), 1);
  }
  TerrainBuildStatus build(const std::vector<TerrainLine>& lines = {}, double maxEdge = 0) {
    return model.build(store, lines, TerrainOptions{maxEdge}, nullptr, report);
  }
  void randomPoints(int n, double x0, double y0, double size, unsigned seed,
                    const std::function<double(double, double)>& z) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0, size);
    for (const auto& [cx, cy] : {std::pair{0.0, 0.0}, {size, 0.0}, {size, size}, {0.0, size}}) {
      add(x0 + cx, y0 + cy, z(x0 + cx, y0 + cy));
    }
    for (int i = 0; i < n; ++i) {
      const double x = x0 + u(rng), y = y0 + u(rng);
      add(x, y, z(x, y));
    }
  }
};

// The triangles of a mesh as sorted coordinate triples: two models are equal when these are.
std::set<std::array<double, 9>> triangleSet(const TerrainMesh& mesh) {
  std::set<std::array<double, 9>> set;
  for (const auto& t : mesh.triangles) {
    std::array<std::array<double, 3>, 3> v{};
    for (int i = 0; i < 3; ++i) v[i] = {mesh.x[t[i]], mesh.y[t[i]], mesh.z[t[i]]};
    std::sort(v.begin(), v.end());
    set.insert({v[0][0], v[0][1], v[0][2], v[1][0], v[1][1], v[1][2], v[2][0], v[2][1], v[2][2]});
  }
  return set;
}

TEST_F(TerrainFixture, PlaneIsExactEverywhereInsideAndNothingOutside) {
  struct Case {
    double x0, y0;
  };
  for (const Case c : {Case{0, 0}, Case{5500000, 7500000}}) {
    SCOPED_TRACE(c.x0);
    store.clearPoints();
    auto plane = [&](double x, double y) { return 0.013 * x - 0.007 * y + 88.5 - 0.013 * c.x0 + 0.007 * c.y0; };
    randomPoints(400, c.x0, c.y0, 100, 7, plane);
    ASSERT_EQ(build(), TerrainBuildStatus::Built);
    EXPECT_EQ(report.vertexCount, 404);
    EXPECT_EQ(report.triangleCount, static_cast<int>(model.mesh().triangles.size()));
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> u(0, 100);
    for (int i = 0; i < 3000; ++i) {
      const double x = c.x0 + u(rng), y = c.y0 + u(rng);
      const auto h = model.heightAt(x, y);
      ASSERT_TRUE(h.has_value());
      EXPECT_NEAR(*h, plane(x, y), 1e-9);
    }
    // Exactly on the hull and just beyond it.
    EXPECT_NEAR(model.heightAt(c.x0 + 50, c.y0).value(), plane(c.x0 + 50, c.y0), 1e-9);
    EXPECT_FALSE(model.heightAt(c.x0 + 50, c.y0 - 0.001).has_value());
    EXPECT_FALSE(model.heightAt(c.x0 + 100.001, c.y0 + 50).has_value());
    EXPECT_FALSE(model.heightAt(NAN, c.y0 + 50).has_value());
  }
}

TEST_F(TerrainFixture, DegenerateSetsGiveTooFewPointsAndAnEmptyModel) {
  struct Case {
    const char* name;
    std::vector<std::array<double, 3>> points;
  };
  const std::vector<Case> cases = {
      {"none", {}},
      {"one", {{1, 1, 1}}},
      {"two", {{1, 1, 1}, {2, 2, 2}}},
      {"on a line", {{0, 0, 1}, {1, 1, 2}, {2, 2, 3}, {5, 5, 4}}},
      {"one place", {{3, 3, 1}, {3, 3, 2}, {3.0004, 3.0004, 3}}},
      {"no heights", {{0, 0, NO_VALUE_F}, {1, 0, NO_VALUE_F}, {0, 1, NO_VALUE_F}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.clearPoints();
    for (const auto& p : c.points) add(p[0], p[1], p[2]);
    EXPECT_EQ(build(), TerrainBuildStatus::TooFewPoints);
    EXPECT_TRUE(model.empty());
    EXPECT_FALSE(model.heightAt(1, 1).has_value());
  }
  EXPECT_EQ(terrainBuildMessage(TerrainBuildStatus::TooFewPoints),
            "Za mało punktów z wysokością do budowy modelu terenu (potrzebne są co najmniej trzy "
            "punkty nie leżące na jednej prostej)");
}

TEST_F(TerrainFixture, AbortThroughProgressLeavesTheModelEmpty) {
  randomPoints(200000, 0, 0, 1000, 3, [](double x, double) { return x; });
  const std::uint64_t before = model.revision();
  int calls = 0;
  const auto status = model.build(
      store, {}, {}, [&](int) { return ++calls < 5; }, report);
  EXPECT_EQ(status, TerrainBuildStatus::Aborted);
  EXPECT_TRUE(model.empty());
  EXPECT_FALSE(model.heightAt(500, 500).has_value());
  EXPECT_GT(model.revision(), before);
}

// After each single-point change the updated model equals one built afresh from the store, and
// so after the change and its undo: a move, a height taken away, an append and its undo, a point
// put on another's millimetre (the lower index keeps it) and the kept one of such a pair moved
// away (the other takes its place).
TEST_F(TerrainFixture, SinglePointUpdatesEqualAFreshBuild) {
  struct Step {
    int index;
    double x, y, z;  // NAN x: take the point away (an append undone)
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"move and back", {{17, 40, 40, 5}, {17, -1, -1, -1}}},
      {"height gone and back", {{30, -1, -1, NO_VALUE_F}, {30, -1, -1, -1}}},
      {"append and undo", {{0, 55.5, 44.25, 7}, {0, NAN, 0, 0}}},
      {"onto another, the lower index", {{9, -2, 20, 3}, {20, -1, -1, -1}, {9, -1, -1, -1}}},
      {"kept one leaves its pair", {{40, -2, 41, 3}, {41, -2, 40, 3}, {40, 12, 12, 1},
                                    {40, -1, -1, -1}, {41, -1, -1, -1}}},
      {"hull corner moved out and back", {{1, -30, -30, 0}, {1, -1, -1, -1}}},
  };
  for (const double maxEdge : {0.0, 14.0}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " max edge " + std::to_string(maxEdge));
      store.clearPoints();
      randomPoints(120, 0, 0, 100, 21, [](double x, double y) { return x * 0.1 + y * y * 0.01; });
      ASSERT_EQ(build({}, maxEdge), TerrainBuildStatus::Built);
      std::vector<std::array<double, 3>> original(static_cast<std::size_t>(store.pointCount()) + 1);
      for (int i = 1; i <= store.pointCount(); ++i) {
        original[i] = {store.pointX[i], store.pointY[i], store.pointZ[i]};
      }
      for (Step s : c.steps) {
        if (s.index == 0) {
          s.index = store.pointCount() + 1;
          ASSERT_TRUE(store.reservePoint());
        }
        if (std::isnan(s.x)) {
          store.releaseLastPoint();
        } else {
          // -1: the point's own original value; -2 in x: the x, y of the point numbered y.
          const auto& o = original[std::min<std::size_t>(s.index, original.size() - 1)];
          if (s.x == -2) {
            const auto& other = original[static_cast<std::size_t>(s.y)];
            s.x = other[0] + 0.0003;
            s.y = other[1];
          } else if (s.x == -1) {
            s.x = o[0];
            s.y = o[1];
          }
          if (s.z == -1) s.z = o[2];
          store.setPoint(s.index, s.x, s.y, s.z, PointName::fromText(""), 1);
        }
        model.updatePoint(store, s.index);
        TerrainModel fresh;
        TerrainBuildReport freshReport;
        ASSERT_EQ(fresh.build(store, {}, TerrainOptions{maxEdge}, nullptr, freshReport),
                  TerrainBuildStatus::Built);
        ASSERT_EQ(triangleSet(model.mesh()), triangleSet(fresh.mesh())) << "step " << s.index;
      }
    }
  }
}

// Heights equal linear interpolation on an independent Delaunay triangulation (qhull through
// scipy) of the same points, given coordinates relative to the data's corner.
TEST_F(TerrainFixture, HeightsEqualAnIndependentTriangulation) {
  if (std::system("/usr/bin/python3 -c 'import scipy.spatial' >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "python3-scipy is missing";
  }
  const double x0 = 5500000, y0 = 7500000;
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> dz(90, 110);
  randomPoints(2000, x0, y0, 500, 9, [&](double, double) { return dz(rng); });
  ASSERT_EQ(build(), TerrainBuildStatus::Built);
  testing::TempFolder folder;
  {
    std::ofstream pts(folder / "points.txt");
    pts.precision(17);
    for (int i = 1; i <= store.pointCount(); ++i) {
      pts << store.pointX[i] - x0 << ' ' << store.pointY[i] - y0 << ' ' << store.pointZ[i] << '\n';
    }
    std::ofstream at(folder / "at.txt");
    at.precision(17);
    std::uniform_real_distribution<double> u(0, 500);
    for (int i = 0; i < 2000; ++i) at << u(rng) << ' ' << u(rng) << '\n';
  }
  const std::string script =
      "import numpy as np, sys\n"
      "from scipy.spatial import Delaunay\n"
      "from scipy.interpolate import LinearNDInterpolator\n"
      "p = np.loadtxt(sys.argv[1]); q = np.loadtxt(sys.argv[2])\n"
      "f = LinearNDInterpolator(Delaunay(p[:, :2]), p[:, 2])\n"
      "for (x, y), z in zip(q, f(q)): print('%.17g %.17g %.17g' % (x, y, z))\n";
  {
    std::ofstream py(folder / "interp.py");
    py << script;
  }
  const std::string command = "/usr/bin/python3 " + (folder / "interp.py").string() + " " +
                              (folder / "points.txt").string() + " " +
                              (folder / "at.txt").string() + " > " + (folder / "out.txt").string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(folder / "out.txt");
  int compared = 0;
  double x, y, z;
  while (in >> x >> y >> z) {
    const auto h = model.heightAt(x0 + x, y0 + y);
    ASSERT_EQ(h.has_value(), !std::isnan(z)) << x << ' ' << y;
    if (!h) continue;
    EXPECT_NEAR(*h, z, 1e-6) << x << ' ' << y;
    ++compared;
  }
  EXPECT_EQ(compared, 2000);
}

}  // namespace
}  // namespace merilon
