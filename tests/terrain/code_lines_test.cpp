// Lines joined from point codes: numbered symbols in point-number order, codes along an
// alignment per side in chainage order with the gap compared in whole centimetres, and the
// example road's kerbs, slope edges and ditch bottoms.
#include "terrain/code_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "alignment/alignment.h"
#include "alignment/alignment_geometry.h"
#include "points/no_value.h"
#include "points/numeric_helpers.h"
#include "points/point_store.h"
#include "points/record_parser.h"
#include "support/scripted_platform.h"
#include "support/test_program.h"

namespace merilon {
namespace {

// Only letters followed by nothing but digits make a numbered symbol, and its letters are the
// code. No digits, letters after the digits, a leading digit, a blank or digits alone give an
// empty code. Listed codes are trimmed and empty items are dropped.
TEST(CodeLines, NumberedSymbolsAndListedCodes) {
  const struct {
    const char* symbol;
    const char* code;
  } symbols[] = {{"KR1", "KR"}, {"ROW12", "ROW"}, {"KR", ""}, {"KR1A", ""},
                 {"1KR", ""},   {"", ""},         {"12", ""}, {"KR 1", ""}};
  for (const auto& s : symbols) EXPECT_EQ(numberedLineCode(s.symbol), s.code) << s.symbol;
  EXPECT_EQ(parseLineCodes(" KR , SK,,ROW ,"), (std::vector<std::string>{"KR", "SK", "ROW"}));
  EXPECT_TRUE(parseLineCodes(" , ").empty());
}

// One surveyed point: its position, its height and the symbol stored as its name.
struct Shot {
  double x, y, z;
  const char* symbol;
};

// A straight axis northwards from (0, 0), chainage 0 to 200: the offset is X, the chainage Y.
struct CodeLinesFixture : ::testing::Test {
  testing::ScriptedPlatform platform;
  PointStore store{platform};
  Alignment alignment;
  void SetUp() override {
    ASSERT_TRUE(store.initialise());
    ASSERT_TRUE(alignment.initialise(platform));
    ASSERT_TRUE(alignment.setRecords(platform, {{0, 0, 0, 0, 0, 0}, {200, 0, 200, 0, 0, 0}}));
  }
  std::vector<TerrainLine> lines(const std::vector<Shot>& shots, const CodeLineSettings& settings,
                                 CodeLinesReport& report) {
    // The store is emptied first, so each case's shots are its only points. The point just
    // reserved is numbered with the new count, so shots get numbers 1, 2, ... in listed order, the
    // order numbered lines follow.
    store.clearPoints();
    for (const Shot& s : shots) {
      EXPECT_TRUE(store.reservePoint());
      store.setPoint(store.pointCount(), s.x, s.y, s.z, PointName::fromText(s.symbol), 0);
    }
    return codeLines(store, &alignment, settings, report);
  }
};

// Each line as "CODE: x,y x,y ..." (the heights are the chainages times ten).
std::string describe(const std::vector<TerrainLine>& lines) {
  std::ostringstream out;
  for (const TerrainLine& l : lines) {
    out << l.code << ":";
    for (const auto& v : l.vertices) {
      out << " " << v.x << "," << v.y;
      // Every case gives its shots a height of ten times Y, so this checks that each vertex keeps
      // its own point's height.
      EXPECT_DOUBLE_EQ(v.z, v.y * 10);
    }
    out << "\n";
  }
  return out.str();
}

// In the first case points 1, 2 and 4 carry KR1 and come out in that order, though their chainages
// are 30, 10 and 20. In the second the lowercase kr point is not joined, SK comes before KR as
// listed, and negative offsets are the left side. The ditch case keeps the points near offset
// -10.5 apart from those near -7, even where their chainages interleave.
TEST_F(CodeLinesFixture, JoinsByNumberAndAlongTheAxis) {
  const struct {
    const char* what;
    std::vector<Shot> shots;
    std::string codes;
    double gap;
    std::string lines;
    CodeLinesReport report;
  } cases[] = {
      {"numbered symbols in point-number order, not in chainage order",
       {{5, 30, 300, "KR1"},
        {5, 10, 100, "KR1"},
        {9, 20, 200, "KR2"},
        {6, 20, 200, "KR1"},
        {9, 30, 300, "KR2"},
        {1, 1, 10, "KR1A"},
        {2, 2, 20, "1KR"}},
       "",
       50,
       "KR1: 5,30 5,10 6,20\nKR2: 9,20 9,30\n",
       {2, 0, 0, 0, 0, 0}},
      {"along the axis in chainage order, left before right, listed codes only",
       {{3, 30, 300, "KR"},
        {-3, 20, 200, "KR"},
        {3, 10, 100, "KR"},
        {-3, 40, 400, "KR"},
        {3, 20, 200, "kr"},
        {7, 10, 100, "SK"},
        {7, 20, 200, "SK"}},
       " SK , KR",
       50,
       "SK: 7,10 7,20\nKR: -3,20 -3,40\nKR: 3,10 3,30\n",
       {0, 3, 0, 0, 0, 0}},
      {"exactly 50.00 apart joins",
       {{3, 10, 100, "KR"}, {3, 60, 600, "KR"}, {3, 70, 700, "KR"}},
       "KR",
       50,
       "KR: 3,10 3,60 3,70\n",
       {0, 1, 0, 0, 0, 0}},
      {"50.01 apart breaks",
       {{3, 9.99, 99.9, "KR"}, {3, 10, 100, "KR"}, {3, 60.01, 600.1, "KR"}, {3, 70, 700, "KR"}},
       "KR",
       50,
       "KR: 3,9.99 3,10\nKR: 3,60.01 3,70\n",
       {0, 2, 0, 0, 0, 0}},
      {"a ditch's two edges coded alike: two lines, no zigzag",
       {{-10.5, 10, 100, "SK"},
        {-7, 10.3, 103, "SK"},
        {-7.1, 20, 200, "SK"},
        {-10.4, 19.8, 198, "SK"},
        {-10.5, 30, 300, "SK"}},
       "SK",
       50,
       "SK: -10.5,10 -10.4,19.8 -10.5,30\nSK: -7,10.3 -7.1,20\n",
       {0, 2, 0, 0, 0, 0}},
      {"left out: no height, beyond the ends, on the axis, alone",
       {{3, 10, 100, "KR"},
        {3, 20, NO_VALUE_F, "KR"},
        {3, -0.5, -5, "KR"},
        {3, 200.5, 2005, "KR"},
        {0.004, 30, 300, "KR"},
        {-0.006, 40, 400, "KR"},
        {3, 40, 400, "KR"},
        {4, 10, 100, "KR7"},
        {5, 10, 100, "KR8"},
        {5, 11, NO_VALUE_F, "KR8"}},
       "KR",
       50,
       "KR: 3,10 3,40\n",
       {0, 1, 2, 2, 1, 2}},
  };
  for (const auto& c : cases) {
    CodeLinesReport report;
    CodeLineSettings settings;
    settings.alongCodes = c.codes;
    // The gap is the longest chainage step still joined: 10 to 60 (50.00) joins, and 10 to 60.01
    // (50.01) splits the line in two.
    settings.gap = c.gap;
    EXPECT_EQ(describe(lines(c.shots, settings, report)), c.lines) << c.what;
    EXPECT_EQ(report.numberedLines, c.report.numberedLines) << c.what;
    EXPECT_EQ(report.alongLines, c.report.alongLines) << c.what;
    EXPECT_EQ(report.withoutHeight, c.report.withoutHeight) << c.what;
    EXPECT_EQ(report.offAlignment, c.report.offAlignment) << c.what;
    EXPECT_EQ(report.onAxis, c.report.onAxis) << c.what;
    EXPECT_EQ(report.alone, c.report.alone) << c.what;
  }
  // One KR point with a height and one without, under default settings. The log reports no lines,
  // one point skipped for lacking a height and one left without a second point of its line.
  CodeLinesReport report;
  lines({{3, 10, 100, "KR"}, {3, 20, NO_VALUE_F, "KR"}}, {}, report);
  EXPECT_EQ(codeLinesLog(report),
            (std::vector<std::string>{
                "Linie z kodów punktów: 0 (z numerowanych symboli 0, wzdłuż trasy 0)",
                "Pominięte punkty linii z kodów bez wysokości: 1",
                "Pominięte punkty linii z kodów bez drugiego punktu linii: 1"}));
  // Without an alignment only the numbered symbols make lines.
  EXPECT_TRUE(codeLines(store, nullptr, {}, report).empty());
}

// Loads the example survey. After a header line, each row holds four numbers and a symbol. The
// first number is not used; X and Y are rounded to centimetres and the height to millimetres.
TEST(CodeLinesExample, TheRoadsKerbsSlopeEdgesAndDitchBottoms) {
  const auto examples = std::filesystem::path(MERILON_SOURCE_DIR) / "examples";
  testing::ScriptedPlatform platform;
  PointStore store{platform};
  ASSERT_TRUE(store.initialise());
  std::istringstream survey(testing::readBytes(examples / "droga_pomiar.txt"));
  std::string line;
  std::getline(survey, line);
  while (std::getline(survey, line)) {
    double v[4];
    std::istringstream fields(line);
    std::string f;
    for (double& d : v) {
      std::getline(fields, f, ',');
      d = std::stod(f);
    }
    std::getline(fields, f, ',');
    // Strips a carriage return, so rows of a file with Windows line ends give the same symbol.
    if (!f.empty() && f.back() == '\r') f.pop_back();
    ASSERT_TRUE(store.reservePoint());
    store.setPoint(store.pointCount(), round2(v[1]), round2(v[2]), round3(v[3]),
                   PointName::fromText(f), 0);
  }
  ASSERT_EQ(store.pointCount(), 3000);
  RecordParser parser;
  Alignment alignment;
  std::vector<std::string> text;
  std::string error;
  ASSERT_EQ(
      readAlignmentFile(examples / "droga_trasa.TRS", parser, alignment, platform, text, error),
      AlignmentReadStatus::Ok);
  CodeLinesReport report;
  // Default settings; the result shows they join KR, SK and ROW along the alignment.
  const auto lines = codeLines(store, &alignment, {}, report);
  // Where the survey puts each code across the road; each line keeps to one of them.
  std::map<std::string, std::vector<double>> found;
  for (const TerrainLine& l : lines) {
    ASSERT_EQ(l.vertices.size(), 150u) << l.code;
    // previous starts at -1, so the first vertex passes the chainage check and sets the offset the
    // rest must stay within 0.31 of.
    double chainage = 0, offset = NO_VALUE_F, fx = 0, fy = 0, first = 0, previous = -1;
    for (const auto& v : l.vertices) {
      ASSERT_TRUE(projectOnAlignment(alignment, v.x, v.y, chainage, offset, fx, fy));
      if (previous < 0) first = offset;
      EXPECT_NEAR(offset, first, 0.31) << l.code;
      EXPECT_GT(chainage, previous) << l.code;
      previous = chainage;
    }
    // The first offset rounded to half a metre: -3.4 gives round(-6.8) / 2 = -3.5.
    found[l.code].push_back(std::round(first * 2) / 2);
  }
  EXPECT_EQ(found, (std::map<std::string, std::vector<double>>{
                       {"KR", {-3.5, 3.5}}, {"SK", {-10.5, -7, 6}}, {"ROW", {-8.5, 8}}}));
  // Two KR, three SK and two ROW lines, and nothing numbered or skipped.
  EXPECT_EQ(report.alongLines, 7);
  EXPECT_EQ(report.numberedLines + report.withoutHeight + report.offAlignment + report.onAxis +
                report.alone,
            0);
}

}  // namespace
}  // namespace merilon
