// The profile's picture on a recording canvas: the terrain line at the exaggerated slope, the
// chainage marks, the main points with their kind, the reference height; and the pages paper
// needs at a scale.
#include "alignment/profile_picture.h"

#include <gtest/gtest.h>

#include <cmath>

#include "alignment/alignment.h"
#include "alignment/profile_sheet.h"
#include "support/recording_canvas.h"
#include "support/scripted_platform.h"

namespace merilon {
namespace {

using testing::CanvasOp;
using testing::RecordingCanvas;

// A plane rising 2 % along the axis, a point every 7 m.
std::vector<ProfilePoint> rising(double from, double to) {
  std::vector<ProfilePoint> points;
  // A point every 7 m from `from` while below `to`, each 2 % higher per metre from the start;
  // rising(0, 230) gives 0, 7, …, 224, which is 33 points.
  for (double c = from; c < to; c += 7) points.push_back({c, 100 + 0.02 * (c - from), false});
  // The end point is always added, even when it falls short of a 7 m step, and it is marked as a
  // main point; rising(0, 230) thus holds 34 points.
  points.push_back({to, 100 + 0.02 * (to - from), true});
  points.front().mainPoint = true;
  return points;
}

// The terrain line is the only one drawn two pixels wide (at 96 per inch).
std::vector<CanvasOp> terrainLine(const RecordingCanvas& c) {
  std::vector<CanvasOp> lines;
  for (const CanvasOp& op : c.of(CanvasOp::Line)) {
    // The wanted pen width scales 2 px at 96 ppi to the canvas's ppi, so the filter also finds the
    // line on the 254 ppi paper cases.
    if (op.penWidth == 2 * c.ppi / 96) lines.push_back(op);
  }
  return lines;
}

TEST(ProfilePicture, APlaneIsAStraightLineAtTheExaggeratedSlope) {
  struct Case {
    double exaggeration;
    double scale;  // 0: fitted to the screen
    int ppi;
  };
  // The 2970 × 2100 canvas at 254 ppi (10 px per mm) is a 297 × 210 mm landscape sheet; the screen
  // cases use a 1400 × 700 canvas.
  const Case cases[] = {{1, 0, 96}, {10, 0, 96}, {20, 0, 96}, {10, 1000, 254}, {5, 2000, 254}};
  for (const Case& k : cases) {
    RecordingCanvas c(k.scale > 0 ? 2970 : 1400, k.scale > 0 ? 2100 : 700);
    c.ppi = k.ppi;
    const auto points = rising(0, 230);
    ProfilePictureOptions options;
    options.exaggeration = k.exaggeration;
    options.scaleDenominator = k.scale;
    const ProfileGeometry g =
        drawProfilePicture(c, points, {}, {20, 20, c.width() - 40, c.height() - 40, 0}, options);
    ASSERT_GT(g.pixelsPerMetreX, 0);
    // The vertical scale is the horizontal one times the exaggeration, whatever the scale or ppi.
    EXPECT_DOUBLE_EQ(g.pixelsPerMetreY, g.pixelsPerMetreX * k.exaggeration);
    if (k.scale > 0) {
      // At 254 ppi and 1:1000 this is 254 / 25.4 / 1000 × 1000 = 10 px per metre; at 1:2000 it is
      // 5.
      EXPECT_NEAR(g.pixelsPerMetreX, k.ppi / 25.4 / k.scale * 1000, 1e-9);
    }
    const auto lines = terrainLine(c);
    // One segment joins each pair of neighbouring points, so rising(0, 230) yields 33 segments.
    ASSERT_EQ(lines.size(), points.size() - 1) << k.exaggeration << " 1:" << k.scale;
    // Every vertex on the line of slope 2 % times the exaggeration, to the pixel's rounding.
    for (const CanvasOp& op : lines) {
      for (auto [x, y] : {std::pair{op.x1, op.y1}, std::pair{op.x2, op.y2}}) {
        // Inverts the horizontal mapping to get the chainage a vertex's x stands for.
        const double chainage = g.chainageAtLeft + (x - g.plotLeft) / g.pixelsPerMetreX;
        // A pixel of x rounding moves the ideal y by 0.02 × exaggeration px, since y rises that
        // much per horizontal pixel; this is added to half a pixel of y rounding.
        EXPECT_NEAR(y, g.y(100 + 0.02 * chainage), 0.5 + 0.02 * k.exaggeration)
            << k.exaggeration << " at " << chainage;
      }
    }
    const CanvasOp& first = lines.front();
    // The line must start at the first point, chainage 0, height 100.
    EXPECT_NEAR(first.x1, g.x(0), 0.5);
    EXPECT_NEAR(first.y1, g.y(100), 0.5);
  }
}

TEST(ProfilePicture, ChainageMarksAtEveryHectometreNumberedAsOnThePlan) {
  struct Mark {
    int chainage;
    std::string text;
    int fontSize;  // a kilometre's number is the larger
    bool operator==(const Mark&) const = default;
  };
  const struct {
    double from, to;
    std::vector<Mark> marks;
  } cases[] = {
      {950, 1320, {{1000, "1", 10}, {1100, "1", 8}, {1200, "2", 8}, {1300, "3", 8}}},
      {1234.56, 1500, {{1300, "3", 8}, {1400, "4", 8}, {1500, "5", 8}}},
      {1900, 2100, {{1900, "9", 8}, {2000, "2", 10}, {2100, "1", 8}}},
      {10, 99.99, {}},
  };
  for (const auto& k : cases) {
    RecordingCanvas c(1600, 700);
    const ProfileGeometry g =
        drawProfilePicture(c, rising(k.from, k.to), {}, {10, 10, 1580, 680, 0}, {});
    std::vector<Mark> found;
    for (const CanvasOp& op : c.of(CanvasOp::Text)) {
      // The marks: level whole numbers under the plot.
      if (op.escapement != 0 || op.y1 < g.plotBottom ||
          op.text.find_first_not_of("0123456789") != std::string::npos) {
        continue;
      }
      // Takes the text's width as one font size per character and uses its centre as the mark's
      // position.
      const double middle = op.x1 + static_cast<double>(op.text.size()) * op.fontSize / 2;
      const double chainage = g.chainageAtLeft + (middle - g.plotLeft) / g.pixelsPerMetreX;
      // Rounds to the nearest hectometre; the next check requires the mark to sit within one pixel
      // of it.
      const int hectometre = static_cast<int>(std::lround(chainage / 100) * 100);
      EXPECT_NEAR(chainage, hectometre, 1 / g.pixelsPerMetreX) << op.text;
      found.push_back({hectometre, op.text, op.fontSize});
    }
    EXPECT_EQ(found, k.marks) << k.from;
  }
}

TEST(ProfilePicture, MainPointsCarryTheirKindAndTheReferenceHeightIsWritten) {
  testing::ScriptedPlatform platform;
  Alignment a;
  ASSERT_TRUE(a.initialise(platform));
  // Straight, clothoid A=80 into an arc of R=200, straight, arc of R=300 to the end.
  ASSERT_TRUE(a.setRecords(platform, {{0, 0, 0, 0, 0, 0},
                                      {100, 0, 100, 0, 0, 80},
                                      {132, 2, 132, 0.08, 200, 0},
                                      {180, 10, 180, 0.32, 0, 0},
                                      {220, 20, 215, 0.32, 300, 0},
                                      {260, 60, 240, 0.5, 0, 0}}));
  // Only main points between chainage 50 and 260 are asked for, so the start at 0 has no label; an
  // arc's radius follows its chainage.
  const auto mains = profileMainPoints(a, 50, 260);
  std::vector<std::string> labels;
  for (const ProfileMainPoint& m : mains) labels.push_back(m.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"PKP=100.00", "KKP=132.00  R=200", "KL=180.00  R=200",
                                              "PL=220.00  R=300", "KL=260.00  R=300"}));
  RecordingCanvas c(1400, 700);
  const ProfileGeometry g =
      drawProfilePicture(c, rising(50, 260), mains, {10, 10, 1380, 680, 0}, {});
  for (const ProfileMainPoint& m : mains) {
    const CanvasOp* text = c.findText(m.label);
    ASSERT_NE(text, nullptr) << m.label;
    EXPECT_EQ(text->escapement, 900);
    // Upwards, centred on the main point's chainage.
    EXPECT_NEAR(text->x1 + 8 * 96 / 72.0 / 2, g.x(m.chainage), 1) << m.label;
  }
  // The lowest height of rising(50, 260) is 100, so the reference is 99.
  EXPECT_EQ(g.referenceHeight, 99);
  EXPECT_NE(c.findText("Poziom porównawczy"), nullptr);
  EXPECT_NE(c.findText("99.00"), nullptr);
}

TEST(ProfilePicture, ReferenceHeightIsAWholeMetreAtLeastAMetreBelowTheLowest) {
  // Each result is the whole metre at or below lowest − 1: 100.50 → 99, 99.99 → 98, −0.50 → −2, 0
  // → −1.
  const std::pair<double, double> cases[] = {{100.00, 99},  {100.50, 99}, {99.99, 98},
                                             {101.00, 100}, {-0.50, -2},  {0, -1}};
  for (const auto& [lowest, reference] : cases) {
    EXPECT_EQ(profileReferenceHeight(lowest), reference) << lowest;
  }
}

TEST(ProfileSheet, PagesAtTheScaleCountedInWholeCentimetres) {
  struct Case {
    double from, to;
    int scale, pages;
  };
  // At 1:1000 a page holds 240 m. A length of 240.004 m rounds to 240.00 in whole centimetres and
  // fits one page, while 240.01 needs two; at 1:500 a page holds 120 m. A zero length still takes
  // one page. At 1:1, 240 m fills exactly 1000 pages, and one centimetre more is reported as
  // kMostProfilePages + 1, as is 1e9 m.
  const Case cases[] = {
      {0, 240, 1000, 1},
      {0, 240.004, 1000, 1},
      {0, 240.01, 1000, 2},
      {100, 580, 1000, 2},
      {100, 580.01, 1000, 3},
      {0, 120, 500, 1},
      {0, 120.01, 500, 2},
      {5, 5, 1000, 1},
      {0, 240, 1, 1000},
      {0, 240.01, 1, kMostProfilePages + 1},
      {0, 1e9, 1000, kMostProfilePages + 1},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(profilePageCount(k.from, k.to, k.scale), k.pages) << k.to << " 1:" << k.scale;
  }
}

TEST(ProfileSheet, EachPageShowsTheNextStretchOfTheAxis) {
  const auto points = rising(0, 500);
  for (int page = 1; page <= 3; ++page) {
    RecordingCanvas c(2970, 2100);
    c.ppi = 254;
    ProfileSheetPage p;
    p.pageNumber = page;
    p.pageCount = 3;
    p.points = &points;
    const ProfileGeometry g = drawProfileSheetPage(c, p);
    // Without a scale set, each page starts 240 m after the last: 0, 240, 480 for rising(0, 500).
    EXPECT_DOUBLE_EQ(g.chainageAtLeft, 240.0 * (page - 1)) << page;
    // The plot is 2400 px wide at 254 ppi, which is 240 mm, or 240 m at 1:1000.
    EXPECT_NEAR(g.plotRight - g.plotLeft, 2400, 1);
    EXPECT_NE(c.findText("Strona " + std::to_string(page) + " z 3"), nullptr);
    // Nothing of the line leaves the plot.
    for (const CanvasOp& op : terrainLine(c)) {
      // Allows one pixel of rounding past either edge of the plot.
      EXPECT_GE(std::min(op.x1, op.x2), g.plotLeft - 1);
      EXPECT_LE(std::max(op.x1, op.x2), g.plotRight + 1);
    }
  }
}

}  // namespace
}  // namespace merilon
