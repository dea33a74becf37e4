#include "alignment/alignment_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "alignment/alignment_geometry.h"
#include "drawing/draw_target.h"
#include "points/record_parser.h"
#include "support/recording_canvas.h"
#include "support/scripted_platform.h"

namespace merilon {
namespace {

using testing::CanvasOp;

struct AlignmentPicture {
  explicit AlignmentPicture(const std::vector<AlignmentRecord>& records, double scale = 3) {
    EXPECT_TRUE(alignment.initialise(platform));
    EXPECT_TRUE(alignment.setRecords(platform, records));
    view.viewWidth = 4000;
    view.viewHeight = 4000;
    view.scaleX = view.scaleY = scale;
    view.originX = alignment.minX - 300;
    view.originY = alignment.minY - 300;
    target.canvas = &canvas;
    target.setClipToView();
  }
  testing::ScriptedPlatform platform;
  Alignment alignment;
  ViewTransform view;
  DrawTarget target{view};
  testing::RecordingCanvas canvas{4000, 4000};
};

TEST(AlignmentDrawingTest, ChainageMarksStartAtTheNextHundredWithKilometreSymbols) {
  AlignmentPicture a({{1234.56, 0, 0, 0, 0, 0}, {2100, 0, 865.44, 0, 0, 0}});
  AlignmentDrawingParams p;  // TRAPAR all 0: mark size 0.2, 1:1000
  drawAlignment(a.target, a.alignment, p);
  std::vector<std::string> numbers;
  for (const CanvasOp& t : a.canvas.of(CanvasOp::Text)) {
    if (t.text.size() == 1) numbers.push_back(t.text);
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"3", "4", "5", "6", "7", "8", "9", "2", "1"}));
  // Mark number: 2 m high (6 pixels at 3 px/m); the kilometre's 1.2 times that.
  EXPECT_EQ(a.canvas.findText("3")->fontSize, 6 * 72 / 96);
  EXPECT_EQ(a.canvas.findText("2")->fontSize, 7 * 72 / 96);
  EXPECT_EQ(a.canvas.findText("2")->pen, (Rgb{0, 0, 0})) << "colour 5 is drawn black";
  // The first and last main points show their chainage.
  EXPECT_NE(a.canvas.findText("1234.56"), nullptr);
  EXPECT_NE(a.canvas.findText("2100.00"), nullptr);
  // The axis: one width-2 red line for the straight.
  const auto lines = a.canvas.of(CanvasOp::Line);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].penWidth, 2);
  EXPECT_EQ(lines[0].pen, (Rgb{255, 0, 0}));
  EXPECT_EQ(lines[0].y1 - lines[0].y2, 2596);
}

TEST(AlignmentDrawingTest, CurveStepFollowsTheZoomAndThePrinter) {
  EXPECT_NEAR(curveStep(500, 1, false), 44.7, 0.05);
  EXPECT_NEAR(curveStep(-500, 1, false), 44.7, 0.05);
  EXPECT_NEAR(curveStep(500, 1, true), 2 * 500 * std::acos(1 - 0.05 / 500), 1e-9);
  EXPECT_NEAR(curveStep(0.2, 10, false), 2 * 0.2 * std::acos(1 - 0.05 / 0.2), 1e-12);
  // A radius below the tolerance, such as the 0.0001 that only carries a clothoid's sign, steps
  // by one pixel instead of a third of a millimetre.
  EXPECT_DOUBLE_EQ(curveStep(0.2, 1, false), 1);
  EXPECT_DOUBLE_EQ(curveStep(0.0001, 5, false), 0.2);
  EXPECT_DOUBLE_EQ(curveStep(0.0001, 5, true), 0.05);
  EXPECT_NEAR(curveStep(0, 1, false), 20000, 1);  // a straight: the radius 99999999
}

// The example road: straights, arcs of 400 and 300 turning both ways, and the clothoids between
// them, one leaving a straight with the radius 0 and one with the radius -0.0001.
struct ExampleRoad {
  ExampleRoad() {
    EXPECT_TRUE(alignment.initialise(platform));
    std::vector<std::string> lines;
    std::string error;
    EXPECT_EQ(readAlignmentFile(
                  std::filesystem::path(MERILON_SOURCE_DIR) / "examples" / "droga_trasa.TRS",
                  parser, alignment, platform, lines, error),
              AlignmentReadStatus::Ok);
    target.canvas = &canvas;
  }
  // A view of `scale` pixels per metre turned by `angle`, centred on the axis at `chainage`.
  void look(double scale, double chainage, double angle = 0) {
    double x = 0, y = 0, az = 0;
    pointAtChainage(alignment, chainage, x, y, az);
    view.viewWidth = canvas.width();
    view.viewHeight = canvas.height();
    view.scaleX = view.scaleY = scale;
    view.setAngle(angle);
    view.originX = x;
    view.originY = y;
    const WorldPoint o = view.screenToWorld(-view.viewWidth / 2.0, -view.viewHeight / 2.0);
    view.originX = o.x;
    view.originY = o.y;
    target.setClipToView();
    canvas.ops.clear();
  }
  // The pixel of a world point, y downwards, unrounded.
  std::pair<double, double> pixel(double x, double y) const {
    const ViewPoint p = view.worldToScreen(x, y);
    return {p.u, view.viewHeight - p.v};
  }
  testing::ScriptedPlatform platform;
  RecordParser parser;
  Alignment alignment;
  ViewTransform view;
  DrawTarget target{view};
  testing::RecordingCanvas canvas{2000, 1500};
};

double distanceToSegment(double px, double py, const CanvasOp& s) {
  const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
  const double len2 = dx * dx + dy * dy;
  const double t =
      len2 > 0 ? std::clamp(((px - s.x1) * dx + (py - s.y1) * dy) / len2, 0.0, 1.0) : 0;
  return std::hypot(px - (s.x1 + t * dx), py - (s.y1 + t * dy));
}

TEST(AlignmentDrawingTest, AxisFollowsTheTrueGeometryOfEveryElement) {
  // The drawn axis may leave the true one by the half pixel of a chord's sag plus the rounding
  // of its ends to whole pixels (half a pixel's diagonal).
  const double bound = 0.5 + std::sqrt(0.5);
  const struct {
    double scale, chainage;
    const char* where;
  } views[] = {
      {1, 750, "the whole road"},
      {20, 278, "the clothoid leaving the straight (radius 0)"},
      {200, 300, "its end at the arc of 400"},
      {20, 634, "the clothoid from the arc to the straight"},
      {50, 890, "the clothoid leaving the straight with the radius -0.0001"},
      {20, 1050, "the arc of -300"},
      {500, 1207, "the last clothoid"},
  };
  ExampleRoad road;
  Alignment& a = road.alignment;
  const double first = a.chainage[1], last = a.chainage[static_cast<std::size_t>(a.count)];
  for (const auto& v : views) {
    SCOPED_TRACE(v.where);
    road.look(v.scale, v.chainage);
    drawAlignment(road.target, a, AlignmentDrawingParams{});
    // The axis: the red lines of width 2 drawn before the first chainage tick.
    std::vector<CanvasOp> axis;
    for (const CanvasOp& o : road.canvas.ops) {
      if (o.kind != CanvasOp::Line) continue;
      if (o.penWidth != 2) break;
      axis.push_back(o);
    }
    ASSERT_FALSE(axis.empty());
    int checked = 0;
    double worst = 0, worstAt = 0;
    for (double c = first; c <= last; c += std::min(0.25, 2 / v.scale)) {
      double x = 0, y = 0, az = 0;
      pointAtChainage(a, c, x, y, az);
      const auto [px, py] = road.pixel(x, y);
      if (px < 2 || py < 2 || px > road.canvas.width() - 2 || py > road.canvas.height() - 2)
        continue;
      double nearest = 1e9;
      for (const CanvasOp& s : axis) nearest = std::min(nearest, distanceToSegment(px, py, s));
      if (nearest > worst) {
        worst = nearest;
        worstAt = c;
      }
      ++checked;
    }
    EXPECT_GT(checked, 100);
    EXPECT_LE(worst, bound) << "at chainage " << worstAt << ", " << worst / v.scale << " m off";
  }
}

TEST(AlignmentDrawingTest, ChainageNumbersAndMainPointLabelsTurnWithTheView) {
  ExampleRoad road;
  road.canvas.resize(9000, 9000);
  Alignment& a = road.alignment;
  AlignmentDrawingParams p;
  p.scaleDenominator = 5000;
  p.trapar = {0, 1.0, 0, 0};  // marks of 1 cm: a tick 50 m long at 1 : 5000
  const auto normalised = [](double tenths, double period) {
    double d = std::fmod(tenths, period);
    if (d > period / 2) d -= period;
    if (d <= -period / 2) d += period;
    return d;
  };
  const auto screenAngle = [&](double dx, double dy) {  // of a world direction, in tenths
    const auto [u0, v0] = road.pixel(0, 0);
    const auto [u1, v1] = road.pixel(dx, dy);
    return std::atan2(v0 - v1, u1 - u0) * 1800 / std::numbers::pi;
  };
  for (const double angle : {0.0, 0.5, 1.3, -2.1, 3.0}) {
    SCOPED_TRACE(angle);
    road.look(3, 750, angle);
    drawAlignment(road.target, a, p);
    int mark = 0, labels = 0;
    const CanvasOp* leader = nullptr;
    for (const CanvasOp& o : road.canvas.ops) {
      if (o.kind == CanvasOp::Line && o.penWidth == 2) leader = &o;
      if (o.kind != CanvasOp::Text) continue;
      const bool isMark = o.text.find_first_not_of("0123456789") == std::string::npos;
      if (isMark) {
        // The k-th number is the mark at 100 k: it runs along the tick, away from the axis,
        // from a point on the tick's line.
        double x = 0, y = 0, az = 0;
        pointAtChainage(a, 100.0 * mark++, x, y, az);
        EXPECT_NEAR(normalised(o.escapement - screenAngle(std::cos(az), -std::sin(az)), 3600), 0, 1)
            << o.text;
        const auto [ax, ay] = road.pixel(x, y);
        const auto [nx, ny] = road.pixel(x + std::cos(az), y - std::sin(az));
        const double ux = (nx - ax) / 3, uy = (ny - ay) / 3;  // a metre along the normal
        const double across = (o.x1 - ax) * uy - (o.y1 - ay) * ux;
        const double along = (o.x1 - ax) * ux + (o.y1 - ay) * uy;
        EXPECT_LE(std::fabs(across), 1.0) << o.text << " off its tick";
        EXPECT_GT(along, 0) << o.text;
      } else {
        // A main point's label lies along its leader, the last width-2 line before it.
        ASSERT_NE(leader, nullptr);
        const double leaderAngle =
            std::atan2(leader->y1 - leader->y2, leader->x2 - leader->x1) * 1800 / std::numbers::pi;
        EXPECT_NEAR(normalised(o.escapement - leaderAngle, 1800), 0, 3) << o.text;
        ++labels;
      }
    }
    EXPECT_EQ(mark, 16);         // 0 to 1500
    EXPECT_GE(labels, a.count);  // at least one for each main point
  }
}

TEST(AlignmentDrawingTest, MainPointsGetTheirLabels) {
  AlignmentPicture a({{0, 0, 0, 0, 0, 0},
                      {100, 0, 100, 0, 0, 100},
                      {200, 2, 200, 0.1, 500, 0},
                      {300, 20, 300, 0.3, 0.01, 0},
                      {400, 50, 400, 0.3, 0, 0}});
  drawAlignment(a.target, a.alignment, AlignmentDrawingParams{});
  for (const char* text : {"0.00", "PKP=100.00", "KKP=200.00", "R=500", "400.00"}) {
    EXPECT_NE(a.canvas.findText(text), nullptr) << text;
  }
  EXPECT_EQ(a.canvas.findText("300.00"), nullptr) << "a radius of 0.01 carries no labels";
  EXPECT_EQ(a.canvas.findText("PL=300.00"), nullptr);
}

TEST(AlignmentDrawingTest, CrossSectionLinesTakeTheirColoursFromTheLayerValue) {
  AlignmentPicture a({{0, 0, 0, 0, 0, 0}, {100, 0, 100, 0, 0, 0}}, 10);
  const std::vector<std::string> ter = {"\"&IBMVORDPOW\",\"\"",
                                        "Teren,0,20.00,20.00,0",
                                        "20.00,12",
                                        "-8.00",
                                        "99.80",
                                        "0.00",
                                        "\"\"",
                                        "-3.00",
                                        "100.05",
                                        "-0.50",
                                        "\"\"",
                                        "5.00",
                                        "99.50",
                                        "0.30",
                                        "\"\"",
                                        "9.00",
                                        "99.00",
                                        "0.00",
                                        "\"\""};
  RecordParser parser;
  int updates = 0;
  drawCrossSections(a.target, a.alignment, parser, ter, AlignmentDrawingParams{},
                    [&] { ++updates; });
  const auto lines = a.canvas.of(CanvasOp::Line);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].pen, (Rgb{255, 255, 0}));    // after a point with layer 0
  EXPECT_EQ(lines[1].pen, (Rgb{128, 128, 128}));  // negative
  EXPECT_EQ(lines[2].pen, (Rgb{0, 128, 0}));      // positive
  EXPECT_EQ(lines[0].penWidth, 4);
  EXPECT_EQ(lines[0].x2 - lines[0].x1, 50);  // 5 m to the right at 10 px/m
  EXPECT_EQ(a.canvas.of(CanvasOp::Rectangle).size(), 4u);
  EXPECT_NE(a.canvas.findText("20.00"), nullptr);
  // A text cut short or announcing too much draws what is there and stops.
  for (std::size_t n = 0; n < ter.size(); ++n) {
    std::vector<std::string> cut(ter.begin(), ter.begin() + static_cast<long>(n));
    drawCrossSections(a.target, a.alignment, parser, cut, AlignmentDrawingParams{}, nullptr);
  }
}

}  // namespace
}  // namespace merilon
