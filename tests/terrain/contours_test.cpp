// Contours of hand-made meshes: a plane, a cone, a survey on whole-decimetre heights, a triangle
// of absurd size, and parameters no computation should take on.
#include "terrain/contours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>

#include "terrain/test_meshes.h"

namespace merilon {
namespace {

using testing::gridMesh;

// Heights as a survey holds them: to the millimetre, so a level meets them exactly.
double mm(double z) { return std::round(z * 1000) / 1000; }

using Segment = std::pair<std::pair<double, double>, std::pair<double, double>>;

Segment segment(double ax, double ay, double bx, double by) {
  std::pair<double, double> a{ax, ay}, b{bx, by};
  return a < b ? Segment{a, b} : Segment{b, a};
}

// Every segment of every polyline of `level`, the closing one included.
std::multiset<Segment> drawnSegments(const ContourSet& set, double level) {
  std::multiset<Segment> out;
  for (const ContourPolyline& p : set.lines) {
    if (p.level != level) continue;
    const std::size_t n = p.closed ? p.count : p.count - 1;
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t a = p.first + k, b = p.first + (k + 1) % p.count;
      out.insert(segment(set.x[a], set.y[a], set.x[b], set.y[b]));
    }
  }
  return out;
}

// Triangle by triangle, without joining: the piece of each level in each triangle (a vertex at
// the level counts as above it), the same piece from two triangles once.
std::set<Segment> referenceSegments(const TerrainMesh& m, double level) {
  std::set<Segment> out;
  for (const auto& t : m.triangles) {
    std::vector<std::pair<double, double>> cut;
    for (int e = 0; e < 3; ++e) {
      std::uint32_t lo = t[e], hi = t[(e + 1) % 3];
      if ((m.z[lo] < level) == (m.z[hi] < level)) continue;
      if (m.z[hi] < level) std::swap(lo, hi);
      const double f = (level - m.z[lo]) / (m.z[hi] - m.z[lo]);
      cut.push_back(m.z[hi] == level ? std::pair{m.x[hi], m.y[hi]}
                                     : std::pair{m.x[lo] + f * (m.x[hi] - m.x[lo]),
                                                 m.y[lo] + f * (m.y[hi] - m.y[lo])});
    }
    if (cut.size() == 2 && cut[0] != cut[1]) {
      out.insert(segment(cut[0].first, cut[0].second, cut[1].first, cut[1].second));
    }
  }
  return out;
}

TEST(Contours, PlaneGivesStraightParallelLinesAtTheLevels) {
  struct Case {
    double a, b, c, interval;
    int indexEvery;
    int lines;  // levels strictly between the lowest and the highest corner
    int index;
  };
  // 10 × 10 m, corners at c and c + 10a + 10b.
  const Case cases[] = {
      {0.1, 0.2, 100, 0.5, 5, 5, 1},        // 100.5 .. 102.5, index 102.5 (k = 205)
      {0.1, 0.1, 0, 0.1, 5, 19, 3},         // vertices and diagonals lying at the levels
      {0.1, 0.1, 0, 0.1, 3, 19, 6},         // index 0.3, 0.6, …: 0.6 is no binary multiple of 0.3
      {-0.05, 0.3, 12.34, 0.25, 4, 14, 4},  // 12.00 .. 15.25, index 12, 13, 14, 15
      {0.7, 0, -3, 1, 2, 7, 4},  // -2 .. 4; the border x = 10 lies at 4 with lower ground beside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << " " << c.b << " " << c.interval);
    const TerrainMesh m =
        gridMesh(10, 10, 0, 0, 1, [&](double x, double y) { return mm(c.a * x + c.b * y + c.c); });
    ContourSet set;
    ASSERT_EQ(computeContours(m, {c.interval, c.indexEvery}, set), ContourStatus::Done);
    ASSERT_EQ(set.lines.size(), static_cast<std::size_t>(c.lines));
    int index = 0;
    std::set<double> levels;
    for (const ContourPolyline& p : set.lines) {
      EXPECT_FALSE(p.closed);
      levels.insert(p.level);
      const long long k = std::llround(p.level / c.interval);
      EXPECT_EQ(p.level, contourLevel(k, c.interval));
      EXPECT_EQ(p.index, k % c.indexEvery == 0) << p.level;
      index += p.index;
      // Every point on the plane's level line (straight, and the lines parallel and spaced as
      // the levels are); both ends on the border.
      for (std::size_t q = p.first; q < p.first + p.count; ++q) {
        EXPECT_NEAR(c.a * set.x[q] + c.b * set.y[q] + c.c, p.level, 1e-9);
      }
      for (std::size_t q : {p.first, p.first + p.count - 1}) {
        EXPECT_TRUE(set.x[q] == 0 || set.x[q] == 10 || set.y[q] == 0 || set.y[q] == 10);
      }
    }
    EXPECT_EQ(levels.size(), set.lines.size()) << "one line per level";
    EXPECT_EQ(index, c.index);
  }
}

TEST(Contours, ConeGivesClosedRingsOfTheRightRadiusLabelledWhenIndex) {
  // z = 50 − r / 2 over 160 × 160 m at 1 m: the level L is the ring r = 100 − 2L.
  const TerrainMesh m =
      gridMesh(160, 160, -80, -80, 1, [](double x, double y) { return 50 - std::hypot(x, y) / 2; });
  ContourSet set;
  ContourOptions options{1, 5};
  options.labelSpacing = 60;
  ASSERT_EQ(computeContours(m, options, set), ContourStatus::Done);
  std::map<double, int> rings;
  for (const ContourPolyline& p : set.lines) {
    const double r = 100 - 2 * p.level;
    if (r > 78) continue;  // cut by the border
    ++rings[p.level];
    EXPECT_TRUE(p.closed) << p.level;
    for (std::size_t q = p.first; q < p.first + p.count; ++q) {
      // Linear in triangles of 1 m, the ring falls inside the circle by about 1/(4r).
      EXPECT_NEAR(std::hypot(set.x[q], set.y[q]), r, 0.5 / (r - 1.5)) << p.level;
    }
  }
  // Levels 11 .. 49 (r = 78 .. 2) once each; the apex at 50 makes no ring.
  ASSERT_EQ(rings.size(), 39u);
  EXPECT_EQ(rings.begin()->first, 11);
  EXPECT_EQ(rings.rbegin()->first, 49);
  for (const auto& [level, count] : rings) EXPECT_EQ(count, 1) << level;
  // Labels on the index rings only: one per 60 m of ring, at least one when 20 m long.
  std::map<double, int> labels;
  for (const ContourLabel& l : set.labels) {
    ++labels[l.level];
    EXPECT_EQ(std::fmod(l.level, 5), 0) << l.level;
    EXPECT_EQ(l.text, std::to_string(static_cast<int>(l.level)) + ".00");
    EXPECT_NEAR(std::hypot(l.x, l.y), 100 - 2 * l.level, 0.1);
    EXPECT_GT(l.angle, -90);
    EXPECT_LE(l.angle, 90);
  }
  // r = 10 (45): 62.8 m, one label; r = 20 (40): 125.6 m, two; r = 2 (49) is no index level.
  EXPECT_EQ(labels[45], 1);
  EXPECT_EQ(labels[40], 2);
  EXPECT_EQ(labels[15], 7);  // r = 70: 439.8 m
}

TEST(Contours, WholeDecimetreSurveyHasNoGapNoDoubleSegmentAndClosedRings) {
  struct Case {
    const char* name;
    std::function<double(double, double)> height;
  };
  std::mt19937 random(7);
  std::uniform_int_distribution<int> decimetres(0, 6);
  std::vector<double> noise(31 * 31);
  for (double& n : noise) n = decimetres(random) / 10.0;
  const Case cases[] = {
      // A hill rounded to decimetres: terraces of flat triangles, rings through vertices.
      {"hill",
       [](double x, double y) { return std::round(10 * (3 - (x * x + y * y) / 150)) / 10; }},
      // Heights at random whole decimetres: ridges, saddles and edges lying at the levels.
      {"random",
       [&](double x, double y) {
         return noise[static_cast<std::size_t>((y + 15) * 31 + (x + 15))];
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TerrainMesh m = gridMesh(30, 30, -15, -15, 1, c.height);
    ContourSet set;
    ASSERT_EQ(computeContours(m, {0.1, 5}, set), ContourStatus::Done);
    std::set<double> levels;
    for (const ContourPolyline& p : set.lines) levels.insert(p.level);
    ASSERT_GE(levels.size(), 5u);
    for (double level : levels) {
      SCOPED_TRACE(level);
      const auto drawn = drawnSegments(set, level);
      const auto reference = referenceSegments(m, level);
      // Nothing missing, nothing twice.
      EXPECT_EQ(std::set<Segment>(drawn.begin(), drawn.end()), reference);
      EXPECT_EQ(drawn.size(), reference.size());
    }
    if (std::string(c.name) == "hill") {
      // Every end of a segment inside the border is met by two segments: the rings that stay
      // inside are closed.
      auto onBorder = [](double x, double y) { return std::fabs(x) == 15 || std::fabs(y) == 15; };
      for (double level : levels) {
        std::map<std::pair<double, double>, int> ends;
        for (const Segment& s : drawnSegments(set, level)) {
          ++ends[s.first];
          ++ends[s.second];
        }
        for (const auto& [p, count] : ends) {
          if (!onBorder(p.first, p.second)) {
            EXPECT_EQ(count, 2) << level;
          }
        }
      }
      int rings = 0;
      for (const ContourPolyline& p : set.lines) {
        bool inside = true;
        for (std::size_t q = p.first; q < p.first + p.count; ++q) {
          inside = inside && !onBorder(set.x[q], set.y[q]);
        }
        if (inside) {
          EXPECT_TRUE(p.closed) << p.level;
        }
        rings += inside;
      }
      EXPECT_GE(rings, 10);
    }
  }
}

TEST(Contours, ParametersNoComputationTakesOn) {
  const TerrainMesh m = gridMesh(4, 4, 0, 0, 1, [](double x, double) { return x; });
  const TerrainMesh tall = gridMesh(2, 2, 0, 0, 1, [](double x, double) { return x * 1e12; });
  // Every triangle spans 0 .. 999: fewer than a million levels, but 200 triangles cross each.
  const TerrainMesh spiky = gridMesh(
      10, 10, 0, 0, 1, [](double x, double y) { return static_cast<int>(x + y) % 2 ? 999 : 0; });
  struct Case {
    const TerrainMesh* mesh;
    ContourOptions options;
    ContourStatus status;
  };
  const Case cases[] = {
      {&m, {0, 5}, ContourStatus::BadInterval},
      {&m, {-0.5, 5}, ContourStatus::BadInterval},
      {&m, {NAN, 5}, ContourStatus::BadInterval},
      {&m, {INFINITY, 5}, ContourStatus::BadInterval},
      {&m, {0.00099, 5}, ContourStatus::BadInterval},
      {&m, {0.5, 0}, ContourStatus::BadInterval},
      {&m, {0.001, 1}, ContourStatus::Done},  // 3999 levels
      {&tall, {0.001, 5}, ContourStatus::TooManyLevels},
      {&tall, {1e7, 5}, ContourStatus::Done},
      {&spiky, {0.001, 5}, ContourStatus::TooManyLevels},
      {&spiky, {1, 5}, ContourStatus::Done},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.interval);
    ContourSet set;
    EXPECT_EQ(computeContours(*c.mesh, c.options, set), c.status);
    if (c.status != ContourStatus::Done) {
      EXPECT_TRUE(set.lines.empty());
      EXPECT_FALSE(contourStatusMessage(c.status, c.options).empty());
    }
  }
  ContourSet set;
  EXPECT_EQ(computeContours(TerrainMesh{}, {}, set), ContourStatus::EmptyMesh);
}

TEST(Contours, LinesOfAbsurdLengthGetNoFloodOfLabels) {
  // One triangle of 1e9 m: every level is a line thousands of kilometres long, labelled at most
  // 10,000 times, and a million labels in all.
  struct Case {
    double top;
    std::size_t labels;
  };
  for (const Case c : {Case{99, 98 * 10000}, Case{200, 1000000}}) {
    SCOPED_TRACE(c.top);
    TerrainMesh m;
    m.x = {0, 1e9, 0};
    m.y = {0, 0, 1e9};
    m.z = {0, 0, c.top};
    m.triangles = {{0, 1, 2}};
    ContourSet set;
    ASSERT_EQ(computeContours(m, {1, 1}, set), ContourStatus::Done);
    EXPECT_EQ(set.lines.size(), static_cast<std::size_t>(c.top) - 1);
    EXPECT_EQ(set.labels.size(), c.labels);
  }
}

}  // namespace
}  // namespace merilon
