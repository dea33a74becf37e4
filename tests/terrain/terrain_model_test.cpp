#include "terrain/terrain_model.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
    auto plane = [&](double x, double y) {
      return 0.013 * x - 0.007 * y + 88.5 - 0.013 * c.x0 + 0.007 * c.y0;
    };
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
  // A whole build asks often (every few milliseconds of work), in order, up to 100.
  std::vector<int> asked;
  ASSERT_EQ(model.build(
                store, {}, {}, [&](int p) { return asked.push_back(p), true; }, report),
            TerrainBuildStatus::Built);
  EXPECT_GE(asked.size(), 15u);
  EXPECT_TRUE(std::is_sorted(asked.begin(), asked.end()));
  EXPECT_EQ(asked.back(), 100);
}

TerrainLine line3d(std::vector<TerrainLineVertex> v, const char* code = "L") {
  TerrainLine l;
  l.code = code;
  l.vertices = std::move(v);
  return l;
}

double cross(double ax, double ay, double bx, double by, double px, double py) {
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Breaklines over a bumpy surface: no triangle edge crosses one (checked against every edge),
// heights along the line given first are linear between its vertices, the crossing line meets it
// at a vertex with that line's height there, and a 2D line is left out and counted.
TEST_F(TerrainFixture, BreaklinesAreKeptAsEdgesWithLinearHeights) {
  randomPoints(600, 0, 0, 100, 4, [](double x, double y) { return std::sin(x) + std::cos(y); });
  const std::vector<TerrainLine> lines = {
      line3d({{5.5, 10.25, 20}, {60.125, 70.5, 30}, {95.5, 20.75, 10}}, "KR1"),
      line3d({{10.5, 80.5, 5}, {90.25, 15.5, 15}}, "KR2"),
      line3d({{20, 20, 0}, {30, 30, 0}}, "2D"),
  };
  ASSERT_EQ(build(lines), TerrainBuildStatus::Built);
  EXPECT_EQ(report.breaklineCount, 2);
  EXPECT_EQ(report.flatBreaklineCount, 1);
  ASSERT_EQ(model.breaklines().size(), 2u);
  EXPECT_EQ(model.breaklines()[1].code, "KR2");

  const TerrainMesh& mesh = model.mesh();
  int crossings = 0;
  for (const TerrainLine& line : {lines[0], lines[1]}) {
    for (std::size_t s = 0; s + 1 < line.vertices.size(); ++s) {
      const auto& a = line.vertices[s];
      const auto& b = line.vertices[s + 1];
      const double len = std::hypot(b.x - a.x, b.y - a.y);
      for (const auto& t : mesh.triangles) {
        for (int e = 0; e < 3; ++e) {
          const std::uint32_t p = t[e], q = t[(e + 1) % 3];
          // Signed distances of each segment's ends from the other's line; a vertex on the
          // line (within a micrometre) is no crossing.
          const double dp = cross(a.x, a.y, b.x, b.y, mesh.x[p], mesh.y[p]) / len;
          const double dq = cross(a.x, a.y, b.x, b.y, mesh.x[q], mesh.y[q]) / len;
          const double lpq = std::hypot(mesh.x[q] - mesh.x[p], mesh.y[q] - mesh.y[p]);
          const double da = cross(mesh.x[p], mesh.y[p], mesh.x[q], mesh.y[q], a.x, a.y) / lpq;
          const double db = cross(mesh.x[p], mesh.y[p], mesh.x[q], mesh.y[q], b.x, b.y) / lpq;
          if (((dp > 1e-6 && dq < -1e-6) || (dp < -1e-6 && dq > 1e-6)) &&
              ((da > 1e-6 && db < -1e-6) || (da < -1e-6 && db > 1e-6))) {
            ++crossings;
          }
        }
      }
    }
  }
  EXPECT_EQ(crossings, 0);

  const TerrainLine& first = lines[0];
  for (std::size_t s = 0; s + 1 < first.vertices.size(); ++s) {
    const auto& a = first.vertices[s];
    const auto& b = first.vertices[s + 1];
    for (int k = 0; k <= 50; ++k) {
      const double t = k / 50.0;
      const auto h = model.heightAt(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
      ASSERT_TRUE(h.has_value());
      EXPECT_NEAR(*h, a.z + t * (b.z - a.z), 1e-9) << s << ' ' << t;
    }
  }
  // The crossing of KR2 with the first segment of KR1, and KR1's height there.
  const auto& a = first.vertices[0];
  const auto& b = first.vertices[1];
  const auto& c = lines[1].vertices[0];
  const auto& d = lines[1].vertices[1];
  const double t = cross(c.x, c.y, d.x, d.y, a.x, a.y) /
                   (cross(c.x, c.y, d.x, d.y, a.x, a.y) - cross(c.x, c.y, d.x, d.y, b.x, b.y));
  const double ix = a.x + t * (b.x - a.x), iy = a.y + t * (b.y - a.y);
  bool met = false;
  for (std::size_t v = 0; v < mesh.vertexCount(); ++v) {
    if (std::hypot(mesh.x[v] - ix, mesh.y[v] - iy) < 1e-9) {
      met = true;
      EXPECT_NEAR(mesh.z[v], a.z + t * (b.z - a.z), 1e-9);
    }
  }
  EXPECT_TRUE(met);
  EXPECT_EQ(report.vertexCount, 604 + 5 + 1);
  const auto log = terrainBuildLogLines(report);
  EXPECT_NE(std::find(log.begin(), log.end(), "Pominięte linie bez wysokości (2D): 1"), log.end());
}

// A breakline vertex at the millimetre of a point is one vertex with the point's height.
TEST_F(TerrainFixture, BreaklineVertexAtAPointTakesThePointsHeight) {
  randomPoints(50, 0, 0, 100, 8, [](double, double) { return 1.0; });
  add(40, 40, 7);
  ASSERT_EQ(build({line3d({{10, 10, 2}, {40.0004, 40, 3}})}), TerrainBuildStatus::Built);
  EXPECT_EQ(report.vertexCount, 56);  // 55 points and the line's other end
  EXPECT_EQ(model.heightAt(40.0004, 40).value(), 7);
  EXPECT_NEAR(model.heightAt(25.0002, 25).value(), 4.5, 1e-9);
}

// Points at one millimetre: the first is kept, the others counted and named in the log; a
// millimetre apart they are two vertices.
TEST_F(TerrainFixture, PointsAtOneMillimetreAreCountedAndNamed) {
  randomPoints(40, 0, 0, 100, 2, [](double, double) { return 1.0; });
  add(50, 50, 1);            // 45
  add(50.0004, 50.0004, 2);  // 46: the same millimetre
  add(50.0006, 50, 3);       // 47: the next millimetre in X
  add(50, 50, 4);            // 48
  add(10.0002, 20.0001, 5);  // 49
  add(10.0001, 20.0004, 6);  // 50
  ASSERT_EQ(build(), TerrainBuildStatus::Built);
  EXPECT_EQ(report.vertexCount, 47);
  EXPECT_EQ(report.duplicateCount, 3);
  EXPECT_EQ(report.duplicateExamples, (std::vector<int>{46, 48, 50}));
  EXPECT_EQ(model.heightAt(50, 50).value(), 1);
  EXPECT_EQ(model.heightAt(50.0006, 50).value(), 3);
  EXPECT_EQ(terrainBuildLogLines(report)[2],
            "Pominięte punkty o tych samych współrzędnych: 3 (46, 48, 50)");
  EXPECT_EQ(terrainBuildLogLines(report)[0], "Model terenu: punkty 47, trójkąty " +
                                                 std::to_string(report.triangleCount) +
                                                 ", linie nieciągłości 0");
}

// A C-shaped survey: with a maximum edge the triangles across the open side go, from the outside
// in; without one the convex hull stays.
TEST_F(TerrainFixture, MaximumBorderEdgeTakesAwayTheConcavePart) {
  for (int i = 0; i <= 20; ++i) {
    for (int j = 0; j <= 20; ++j) {
      const double x = i * 5, y = j * 5;
      if (x > 30 && y > 30 && y < 70) continue;
      add(x + 0.01 * j, y + 0.013 * i, 100 + x * 0.01);
    }
  }
  struct Case {
    double maxEdge;
    bool notch;
  };
  for (const Case c : {Case{0, true}, Case{10, false}, Case{45, true}}) {
    SCOPED_TRACE(c.maxEdge);
    ASSERT_EQ(build({}, c.maxEdge), TerrainBuildStatus::Built);
    EXPECT_EQ(model.heightAt(60, 50).has_value(), c.notch);
    EXPECT_EQ(model.heightAt(33, 50).has_value(), c.notch);
    EXPECT_TRUE(model.heightAt(10, 50).has_value());
    EXPECT_TRUE(model.heightAt(60, 20).has_value());
    EXPECT_EQ(report.triangleCount, static_cast<int>(model.mesh().triangles.size()));
  }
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
      {"height only, also of the point on the breakline", {{17, -1, -1, 50}, {125, -1, -1, 9}}},
      {"height gone and back", {{30, -1, -1, NO_VALUE_F}, {30, -1, -1, -1}}},
      {"append and undo", {{0, 55.5, 44.25, 7}, {0, NAN, 0, 0}}},
      {"onto another, the lower index", {{9, -2, 20, 3}, {20, -1, -1, -1}, {9, -1, -1, -1}}},
      {"kept one leaves its pair",
       {{40, -2, 41, 3}, {41, -2, 40, 3}, {40, 12, 12, 1}, {40, -1, -1, -1}, {41, -1, -1, -1}}},
      {"hull corner moved out and back", {{1, -30, -30, 0}, {1, -1, -1, -1}}},
      {"point on the breakline moved and back", {{125, 20, 70, 1}, {125, -1, -1, -1}}},
      {"breakline end's point gone and back", {{126, -1, -1, NO_VALUE_F}, {126, -1, -1, -1}}},
  };
  const std::vector<TerrainLine> withLine = {line3d({{10, 10, 1}, {90, 90, 9}})};
  for (const auto& lines : {std::vector<TerrainLine>{}, withLine}) {
    for (const double maxEdge : {0.0, 14.0}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " max edge " + std::to_string(maxEdge) + " lines " +
                     std::to_string(lines.size()));
        store.clearPoints();
        randomPoints(120, 0, 0, 100, 21, [](double x, double y) { return x * 0.1 + y * y * 0.01; });
        add(50, 50, 3);  // 125: on the breakline
        add(10, 10, 4);  // 126: at the breakline's end
        ASSERT_EQ(build(lines, maxEdge), TerrainBuildStatus::Built);
        std::vector<std::array<double, 3>> original(static_cast<std::size_t>(store.pointCount()) +
                                                    1);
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
          ASSERT_EQ(fresh.build(store, lines, TerrainOptions{maxEdge}, nullptr, freshReport),
                    TerrainBuildStatus::Built);
          ASSERT_EQ(triangleSet(model.mesh()), triangleSet(fresh.mesh())) << "step " << s.index;
        }
      }
    }
  }
}

// Memory running out during a build (the process may take only a little more than it holds
// before: the arrays or the triangulation do not fit) leaves an empty model and says so. Run in a
// child process under an address-space limit.
// The build under a memory limit, run alone in a fresh process by the test below: memory that
// earlier tests freed but the process kept would let it fit. Exits with kOutOfMemoryAsExpected
// when the build reports no memory and leaves the model empty.
constexpr int kOutOfMemoryAsExpected = 42;

TEST_F(TerrainFixture, DISABLED_BuildUnderAMemoryLimit) {
  const char* spare = std::getenv("MERILON_SPARE_MEGABYTES");
  if (!spare) GTEST_SKIP() << "run by OutOfMemoryLeavesAnEmptyModel";
  randomPoints(200000, 0, 0, 1000, 6, [](double x, double) { return x; });
  malloc_trim(0);
  long pages = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  const rlim_t limit =
      static_cast<rlim_t>(pages * sysconf(_SC_PAGESIZE) + std::atol(spare) * 1024 * 1024);
  const rlimit r{limit, limit};
  setrlimit(RLIMIT_AS, &r);
  TerrainBuildStatus status = TerrainBuildStatus::Built;
  try {
    status = build();
  } catch (...) {
    _exit(2);
  }
  _exit(status == TerrainBuildStatus::OutOfMemory && model.empty() && !model.heightAt(500, 500) &&
                report.triangleCount == 0
            ? kOutOfMemoryAsExpected
            : 1);
}

TEST_F(TerrainFixture, OutOfMemoryLeavesAnEmptyModel) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizer's shadow memory does not fit under the memory limit";
#endif
  for (const char* spareMegabytes : {"4", "16"}) {
    SCOPED_TRACE(spareMegabytes);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int quiet = ::open("/dev/null", O_WRONLY);
      ::dup2(quiet, 1);
      ::setenv("MERILON_SPARE_MEGABYTES", spareMegabytes, 1);
      ::execl("/proc/self/exe", "merilon_tests",
              "--gtest_filter=TerrainFixture.DISABLED_BuildUnderAMemoryLimit",
              "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
      _exit(127);
    }
    int raw = 0;
    ASSERT_EQ(waitpid(child, &raw, 0), child);
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == kOutOfMemoryAsExpected) << raw;
  }
  EXPECT_EQ(terrainBuildMessage(TerrainBuildStatus::OutOfMemory),
            "Brak pamięci do budowy modelu terenu");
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
