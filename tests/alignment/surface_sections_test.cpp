// Sections and the longitudinal profile from the terrain model, checked on planes (where the
// surface is known everywhere) against crossings computed here from the mesh's triangles.
#include "alignment/surface_sections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "alignment/alignment.h"
#include "alignment/alignment_geometry.h"
#include "alignment/surface_profile.h"
#include "points/point_store.h"
#include "points/record_parser.h"
#include "support/scripted_platform.h"
#include "support/test_program.h"
#include "terrain/code_lines.h"
#include "terrain/terrain_model.h"

namespace merilon {
namespace {

double plane(double x, double y) { return 0.031 * x - 0.017 * y + 101.25; }

// The straight north from (0, 0), an arc of radius 100 to the right and a straight east: the
// records of tests/data/alignment/prosta_luk.TRS.
struct SurfaceFixture : ::testing::Test {
  testing::ScriptedPlatform platform;
  PointStore store{platform};
  Alignment alignment;
  TerrainModel model;

  void SetUp() override {
    ASSERT_TRUE(store.initialise());
    ASSERT_TRUE(alignment.initialise(platform));
    ASSERT_TRUE(alignment.setRecords(platform, {{0, 0, 0, 0, 0, 0},
                                                {100, 0, 100, 0, 100, 0},
                                                {257.0796327, 100, 200, 1.5707963268, 0, 0},
                                                {357.0796327, 200, 200, 1.5707963268, 0, 0}}));
  }
  // Random points on the plane over the box, its corners among them.
  void buildPlane(double x0, double y0, double x1, double y1,
                  const std::vector<TerrainLine>& lines = {}) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> ux(x0, x1), uy(y0, y1);
    std::vector<std::pair<double, double>> at{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 3000; ++i) at.emplace_back(ux(rng), uy(rng));
    for (const auto& [x, y] : at) {
      ASSERT_TRUE(store.reservePoint());
      store.setPoint(store.pointCount(), x, y, plane(x, y), PointName::fromText(""), 1);
    }
    TerrainBuildReport report;
    ASSERT_EQ(model.build(store, lines, {}, nullptr, report), TerrainBuildStatus::Built);
  }
  void sectionLine(double chainage, double left, double right, double& lx, double& ly, double& rx,
                   double& ry) {
    double x, y, a;
    pointAtChainage(alignment, chainage, x, y, a);
    offsetPoint(x, y, a, -left, lx, ly);
    offsetPoint(x, y, a, right, rx, ry);
  }
};

// Where the segment crosses the mesh's triangle edges, as offsets along it from -left:
// computed edge by edge, independently of the model's walk.
std::vector<double> edgeCrossings(const TerrainMesh& mesh, double lx, double ly, double rx,
                                  double ry, double left) {
  std::vector<double> offsets;
  const double dx = rx - lx, dy = ry - ly, width = std::hypot(dx, dy);
  std::set<std::pair<std::uint32_t, std::uint32_t>> edges;
  for (const auto& t : mesh.triangles) {
    for (int i = 0; i < 3; ++i) edges.insert(std::minmax(t[i], t[(i + 1) % 3]));
  }
  {
    for (const auto& [a, b] : edges) {
      const double ex = mesh.x[b] - mesh.x[a], ey = mesh.y[b] - mesh.y[a];
      const double ax = mesh.x[a] - lx, ay = mesh.y[a] - ly;
      const double d = dx * ey - dy * ex;
      if (d == 0) continue;
      const double s = (ax * ey - ay * ex) / d, u = (ax * dy - ay * dx) / d;
      if (s > 0 && s < 1 && u >= 0 && u <= 1) offsets.push_back(-left + s * width);
    }
  }
  std::sort(offsets.begin(), offsets.end());
  return offsets;
}

TEST_F(SurfaceFixture, PlaneSectionsStandOnEdgeCrossingsWithThePlanesHeights) {
  buildPlane(-80, -80, 300, 300);
  const BreaklineNames names(model);
  struct Case {
    double chainage, accuracy;
    std::size_t pointsAfterThinning;  // 0: every crossing stays
  };
  // On the straight, on the arc, and at a main point; with no thinning every crossing stays,
  // with 1 cm a plane keeps only its ends and the axis.
  for (const Case c : {Case{35, 0, 0}, Case{180.5, 0, 0}, Case{100, 0, 0}, Case{35, 0.01, 3},
                       Case{180.5, 0.01, 3}}) {
    SCOPED_TRACE(c.chainage);
    SurfaceSectionParams p;
    p.leftWidth = 30;
    p.rightWidth = 20;
    p.accuracy = c.accuracy;
    std::vector<TerPoint> points;
    ASSERT_TRUE(surfaceSection(model, alignment, c.chainage, p, names, points));
    double lx, ly, rx, ry;
    sectionLine(c.chainage, 30, 20, lx, ly, rx, ry);
    for (const TerPoint& q : points) {
      const double f = (q.offset + 30) / 50;
      const double x = lx + f * (rx - lx), y = ly + f * (ry - ly);
      EXPECT_NEAR(std::round(q.height * 100) / 100, plane(x, y), 0.005 + 1e-9) << q.offset;
      EXPECT_EQ(q.layer, 0);
      EXPECT_EQ(q.name, "");
    }
    ASSERT_GE(points.size(), 3u);
    EXPECT_EQ(points.front().offset, -30);
    EXPECT_EQ(points.back().offset, 20);
    if (c.pointsAfterThinning != 0) {
      EXPECT_EQ(points.size(), c.pointsAfterThinning);
      EXPECT_EQ(points[1].offset, 0);
      continue;
    }
    // Every point but the ends and the axis is a crossing, and every crossing is a point.
    std::vector<double> inner;
    for (std::size_t k = 1; k + 1 < points.size(); ++k) {
      if (points[k].offset != 0) inner.push_back(points[k].offset);
    }
    const std::vector<double> expected = edgeCrossings(model.mesh(), lx, ly, rx, ry, 30);
    ASSERT_EQ(inner.size(), expected.size());
    for (std::size_t k = 0; k < inner.size(); ++k) EXPECT_NEAR(inner[k], expected[k], 1e-6);
  }
}

TEST_F(SurfaceFixture, BreaklineCrossingsStayAndCarryTheirCode) {
  // A kerb 5 m right of the first straight, on the plane.
  TerrainLine kerb{"KR", {{5, -60, plane(5, -60)}, {5, 95, plane(5, 95)}}, false};
  buildPlane(-80, -80, 300, 300, {kerb});
  SurfaceSectionParams p;
  p.startChainage = 0;
  p.endChainage = 90;
  p.step = 30;
  p.accuracy = 0.01;  // a plane: without the breakline only the ends and the axis would stay
  std::vector<std::string> text;
  SurfaceSectionsResult result;
  ASSERT_EQ(generateSurfaceSections(model, alignment, p, text, result),
            SurfaceSectionsStatus::Done);
  EXPECT_EQ(result.written, 4);
  // Sections of four points: "-50.00", "0.00", "5.00" named KR, "50.00" last.
  for (int s = 0; s < 4; ++s) {
    const std::size_t head = 2 + static_cast<std::size_t>(s) * 17;
    ASSERT_LT(head + 16, text.size());
    EXPECT_EQ(text[head], std::to_string(30 * s) + ".00,12");
    EXPECT_EQ(text[head + 9], "5.00");
    EXPECT_EQ(text[head + 12], "\"KR\"");
    EXPECT_EQ(text[head + 4] + text[head + 8] + text[head + 16], "\"\"\"\"\"\"");
  }
}

TEST_F(SurfaceFixture, ChainagesInOrderEachCentimetreOnceAndSectionsOutsideSkipped) {
  buildPlane(-80, -80, 80, 65);  // the first straight up to chainage 65 only
  SurfaceSectionParams p;
  p.startChainage = 40;
  p.endChainage = 105;
  p.step = 30;
  p.mainPoints = true;
  std::string bad;
  ASSERT_TRUE(parseChainageList("100.005; 100.004;55.5,55.499 ;400", p.extraChainages, bad));
  std::vector<double> outside;
  // 100.005 shows as 100.01 in the file, so it is a chainage of its own; 100.004 is 100.00.
  EXPECT_EQ(surfaceSectionChainages(alignment, p, &outside),
            (std::vector<double>{40, 55.5, 70, 100, 100.01, 105}));
  EXPECT_EQ(outside, std::vector<double>{400});

  std::vector<std::string> text, log;
  SurfaceSectionsResult result;
  CrossSectionReport report;
  report.log = [&](const std::string& line) { log.push_back(line); };
  ASSERT_EQ(generateSurfaceSections(model, alignment, p, text, result, report),
            SurfaceSectionsStatus::Done);
  EXPECT_EQ(result.written, 2);
  EXPECT_EQ(result.skipped, 4);
  EXPECT_EQ(text[1], "PUSTA DO WPISANIA");  // fewer than three sections, as the point method
  EXPECT_EQ(log, (std::vector<std::string>{
                     "Pominięte pikietaże spoza zakresu: 400.00",
                     "Poprzeczki poza modelem terenu (pominięte): 4 (70.00, 100.00, 100.01, "
                     "105.00)"}));
}

TEST_F(SurfaceFixture, StepRangeAndWidthRefusedWithAMessage) {
  buildPlane(-80, -80, 300, 300);
  struct Case {
    double step, start, end, left;
    SurfaceSectionsStatus status;
    const char* message;
  };
  const Case cases[] = {
      {0, 0, 100, 10, SurfaceSectionsStatus::BadStep,
       "Krok poprzeczek musi być dodatni (podano 0)"},
      {-5, 0, 100, 10, SurfaceSectionsStatus::BadStep,
       "Krok poprzeczek musi być dodatni (podano -5)"},
      {10, 50, 50.004, 10, SurfaceSectionsStatus::EmptyRange,
       "Pusty zakres pikietaży: 50.00 - 50.00"},
      {10, 60, 50, 10, SurfaceSectionsStatus::EmptyRange, "Pusty zakres pikietaży: 60.00 - 50.00"},
      {10, 50, 50.005, 0, SurfaceSectionsStatus::BadWidth,
       "Szerokość poprzeczki musi być dodatnia"},
  };
  for (const Case& c : cases) {
    SurfaceSectionParams p;
    p.step = c.step;
    p.startChainage = c.start;
    p.endChainage = c.end;
    p.leftWidth = p.rightWidth = c.left;
    std::vector<std::string> text;
    SurfaceSectionsResult result;
    EXPECT_EQ(generateSurfaceSections(model, alignment, p, text, result), c.status) << c.message;
    EXPECT_EQ(surfaceSectionsStatusMessage(c.status, p), c.message);
    EXPECT_TRUE(text.empty());
  }
}

TEST_F(SurfaceFixture, ProfileFollowsThePlaneOnStraightsAndCurves) {
  buildPlane(-80, -80, 300, 300);
  struct Case {
    double from, to, tolerance;
  };
  // The straight is exact; on the arc the chords lie within a millimetre of the axis.
  for (const Case c : {Case{0, 100, 1e-9}, Case{100, 257.0796327, 1e-4}, Case{-20, 380, 1e-4}}) {
    SCOPED_TRACE(c.from);
    std::vector<ProfilePoint> points;
    ASSERT_EQ(surfaceProfile(model, alignment, c.from, c.to, points), SurfaceProfileStatus::Done);
    ASSERT_GT(points.size(), 20u);
    EXPECT_EQ(points.front().chainage, c.from);
    EXPECT_EQ(points.back().chainage, c.to);
    for (std::size_t k = 0; k < points.size(); ++k) {
      if (k > 0) {
        EXPECT_GT(chainageCentimetres(points[k].chainage),
                  chainageCentimetres(points[k - 1].chainage));
      }
      double x, y, a;
      pointAtChainage(alignment, points[k].chainage, x, y, a);
      EXPECT_NEAR(points[k].height, plane(x, y), c.tolerance) << points[k].chainage;
    }
  }
  std::vector<ProfilePoint> points;
  EXPECT_EQ(surfaceProfile(model, alignment, 50, 50.004, points), SurfaceProfileStatus::EmptyRange);
  EXPECT_EQ(surfaceProfile(model, alignment, 2000, 2100, points), SurfaceProfileStatus::NoPoints);
}

// The example survey measured along section lines every 10 m, with its kerbs, slope edges and
// ditch bottoms as breaklines: at the survey's own chainages the model's sections give the
// measured heights at the measured offsets, as the point method wrote them, within 2 cm.
TEST(SurfaceExample, SectionsAgreeWithThePointMethodWithinTwoCentimetres) {
  const std::filesystem::path examples = std::filesystem::path(MERILON_SOURCE_DIR) / "examples";
  testing::TestProgram tp;
  Alignment& alignment = tp.program->alignment;
  std::vector<std::string> lines;
  std::string error;
  ASSERT_EQ(readAlignmentFile(examples / "droga_trasa.TRS", tp.program->parser, alignment,
                              tp.platform, lines, error),
            AlignmentReadStatus::Ok);
  PointStore& store = tp.points();
  std::istringstream survey(testing::readBytes(examples / "droga_pomiar.txt"));
  std::string line;
  std::getline(survey, line);  // the header
  while (std::getline(survey, line)) {
    std::istringstream fields(line);
    std::string f[5];
    for (auto& field : f) std::getline(fields, field, ',');
    if (!f[4].empty() && f[4].back() == '\r') f[4].pop_back();
    ASSERT_TRUE(store.reservePoint());
    // To the centimetre, as the import keeps them.
    auto cm = [](const std::string& v) { return std::round(std::stod(v) * 100) / 100; };
    store.setPoint(store.pointCount(), cm(f[1]), cm(f[2]), cm(f[3]), PointName::fromText(f[4]), 0);
  }
  ASSERT_EQ(store.pointCount(), 3000);

  std::vector<std::string> measured;
  generateCrossSections(store, alignment, CrossSectionParams{}, measured);
  ASSERT_GT(measured.size(), 3u) << (measured.empty() ? "" : measured.back());
  CodeLinesReport codeReport;
  CodeLineSettings everyCode;
  everyCode.alongCodes = "KR,SK,ROW,NA,NB,HA,HB,T";
  const std::vector<TerrainLine> breaklines = codeLines(store, &alignment, everyCode, codeReport);
  TerrainModel model;
  TerrainBuildReport report;
  ASSERT_EQ(model.build(store, breaklines, {}, nullptr, report), TerrainBuildStatus::Built);
  SurfaceSectionParams p;
  p.startChainage = 10;
  p.endChainage = 1500;
  std::vector<std::string> fromModel;
  SurfaceSectionsResult result;
  ASSERT_EQ(generateSurfaceSections(model, alignment, p, fromModel, result),
            SurfaceSectionsStatus::Done);
  EXPECT_EQ(result.written, 150);

  // Section chainage -> (offset, height) of each text.
  auto sections = [](const std::vector<std::string>& text) {
    std::map<std::string, std::vector<std::pair<double, double>>> out;
    for (std::size_t l = 2; l < text.size();) {
      const std::size_t comma = text[l].find(',');
      const int points = std::stoi(text[l].substr(comma + 1)) / 3;
      auto& section = out[text[l].substr(0, comma)];
      for (int k = 0; k < points; ++k) {
        section.emplace_back(std::stod(text[l + 1 + 4 * k]), std::stod(text[l + 2 + 4 * k]));
      }
      l += 1 + 4 * static_cast<std::size_t>(points);
    }
    return out;
  };
  const auto model10 = sections(fromModel);
  int compared = 0;
  for (const auto& [chainage, points] : sections(measured)) {
    // The model ends on the staked points themselves, up to 0.35 m either side of the first
    // and the last section line: those two lie partly outside it.
    if (chainage == "10.00" || chainage == "1500.00") continue;
    const auto found = model10.find(chainage);
    ASSERT_NE(found, model10.end()) << chainage;
    const auto& section = found->second;
    for (const auto& [offset, height] : points) {
      // Linear between the model section's points around the offset; at a kerb's face two
      // points share the offset, and the nearer height is the kerb's top or foot measured.
      // The outermost staked points are the model's border: where the border runs askew to
      // the section, its end falls a few centimetres short of them.
      double nearest = std::fabs(offset - section.front().first) < 0.1  ? section.front().second
                       : std::fabs(offset - section.back().first) < 0.1 ? section.back().second
                                                                        : 1e9;
      for (std::size_t k = 1; k < section.size(); ++k) {
        const auto& [o0, z0] = section[k - 1];
        const auto& [o1, z1] = section[k];
        if (offset < o0 - 0.005 || offset > o1 + 0.005) continue;
        const double z =
            o1 > o0 ? z0 + (std::clamp(offset, o0, o1) - o0) / (o1 - o0) * (z1 - z0) : z0;
        if (std::fabs(z - height) < std::fabs(nearest - height)) nearest = z;
      }
      // In whole centimetres, as the files hold heights.
      EXPECT_LE(std::abs(std::llround(nearest * 100) - std::llround(height * 100)), 2)
          << chainage << " " << offset << " " << nearest;
      ++compared;
    }
  }
  EXPECT_EQ(compared, 2960);
}

}  // namespace
}  // namespace merilon
