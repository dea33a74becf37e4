/*
 * Checks the LandXML writer two ways. First, a small survey is saved and compared byte for byte
 * with a stored golden file; it holds points, a terrain model, an alignment, its surface profile
 * and two cross sections. Second, alignments are turned into LandXML text with landXmlText, parsed
 * back through LandXmlFile::loadText and storeLandXmlAlignment, and compared with the originals by
 * compareAxes. Alignments come from example, test-data and corpus files read through
 * loadAlignment, and from random chains of straights, arcs and clothoids. Every round trip must
 * agree within a micrometre.
 */
#include "landxml/landxml_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "alignment/alignment_geometry.h"
#include "alignment/landxml_alignment.h"
#include "points/no_value.h"
#include "points/point_store.h"
#include "points/record_parser.h"
#include "support/scripted_platform.h"
#include "support/test_program.h"
#include "terrain/terrain_model.h"

namespace merilon {
namespace {

using testing::TempFolder;

// Roots for the test data and the source tree; every file path in the tests below is built from
// one of them with operator/.
const std::filesystem::path kData = MERILON_TEST_DATA;
const std::filesystem::path kSource = MERILON_SOURCE_DIR;

// A small survey along the straight and the arc of prosta_luk.TRS: names that need escaping,
// a point without a height, a breakline, two sections and the profile.
TEST(LandXmlWriter, SmallDocumentMatchesItsGoldenFile) {
  testing::ScriptedPlatform platform;
  PointStore points(platform);
  ASSERT_TRUE(points.initialise());
  // The names cover XML escaping (ampersand, angle brackets, both quote marks), a tab, a control
  // byte, Polish letters and an empty name. The fifth point has no height (NO_VALUE_F).
  const struct {
    double x, y, z;
    const char* name;
  } survey[] = {{-10, -20, 100.5, "A&B<1>"},     {210, -20, 101.25, "Słup \"7\""},
                {210, 220, 102, "P'3\t\x01"},    {-10, 220, 99.75, ""},
                {100, 100, NO_VALUE_F, "BEZ Z"}, {60, 40, 100.12345, "KR1"}};
  for (const auto& p : survey) {
    ASSERT_TRUE(points.reservePoint());
    // reservePoint adds one slot, so pointCount() is then the index of the new point; points are
    // numbered from 1.
    points.setPoint(points.pointCount(), p.x, p.y, p.z, PointName::fromText(p.name), 1);
  }
  TerrainModel model;
  TerrainBuildReport report;
  // The first line's name needs escaping. The two lines differ in their last field (false and
  // true), so both kinds reach the file.
  const std::vector<TerrainLine> lines = {
      {"KR&1", {{0, 0, 100.2}, {150, 150, 101.5}}, false},
      {"ROW", {{20, 180, 100}, {40, 180, 100.1}, {30, 200, 100.2}}, true}};
  // Without a built model the golden comparison would not cover the surface at all, so the test
  // stops here.
  ASSERT_EQ(model.build(points, lines, {}, nullptr, report), TerrainBuildStatus::Built);
  Alignment alignment;
  RecordParser parser;
  std::vector<std::string> text;
  std::string error;
  ASSERT_EQ(readAlignmentFile(kData / "alignment" / "prosta_luk.TRS", parser, alignment, platform,
                              text, error),
            AlignmentReadStatus::Ok);
  std::vector<ProfilePoint> profile;
  ASSERT_EQ(surfaceProfile(model, alignment, 0, 357.0796327, profile), SurfaceProfileStatus::Done);
  CrossSectionText sections;
  // The third field of each section equals its number of points (2 and 3), and the two sections
  // sit at different chainages.
  sections.sections = {{20, 0, 2, {{-8, 99.8, 0}, {0, 100.05, 0}}},
                       {50.5, 0, 3, {{-5, 100.1, 0}, {0, 100.2, 0}, {7.25, 100.3125, 0}}}};
  // The date and time are fixed so that the written file can match the golden file on every run;
  // the terrain and alignment names again need escaping.
  LandXmlContent content{"2026-12-13",    "14:05:09", "1.0",         &points,  &model,
                         "Teren <próba>", &alignment, "Trasa \"A\"", &profile, &sections};
  TempFolder folder;
  const auto out = folder / "small.xml";
  ASSERT_EQ(saveLandXml(out, content, nullptr, error), LandXmlSaveStatus::Saved) << error;
  testing::expectGolden(out, "landxml_small.xml");
}

// --- Alignments written and read back --------------------------------------------------------

bool loadAlignment(const std::filesystem::path& file, int index, Alignment& alignment,
                   Platform& platform) {
  // readAsLandXml chooses the reader from the file itself, so the .TRS and .xml cases share this
  // helper. index selects which alignment of a LandXML file is stored; the record reader does not
  // use it.
  std::string error;
  if (readAsLandXml(file)) {
    LandXmlFile xml;
    return xml.load(file, error) &&
           storeLandXmlAlignment(xml, static_cast<std::size_t>(index), file, alignment, platform,
                                 error) == AlignmentReadStatus::Ok;
  }
  RecordParser parser;
  std::vector<std::string> lines;
  return readAlignmentFile(file, parser, alignment, platform, lines, error) ==
         AlignmentReadStatus::Ok;
}

// The largest distance between the two axes at every half metre and at every main point of
// `original`, and whether every main point opening an element comes back with its chainage and
// position.
void compareAxes(Alignment& original, Alignment& back, double& worstStation,
                 double& worstMainPoint) {
  // Both worst distances start at zero, so an empty range leaves them at zero.
  worstStation = worstMainPoint = 0;
  const double first = original.chainage[static_cast<std::size_t>(original.first)];
  // chainage[count] is the end of the last element, since elements i run from chainage[i] to
  // chainage[i + 1].
  const double last = original.chainage[static_cast<std::size_t>(original.count)];
  // Half-metre steps from first; the last sample can fall up to half a metre short of last.
  for (double c = first; c <= last; c += 0.5) {
    double x1, y1, a1, x2, y2, a2;
    pointAtChainage(original, c, x1, y1, a1);
    pointAtChainage(back, c, x2, y2, a2);
    worstStation = std::max(worstStation, std::hypot(x1 - x2, y1 - y2));
  }
  // The reader may split an element in two (a clothoid running on past its straight end), so
  // the main points are matched by chainage.
  for (int i = original.first; i < original.count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // Elements of zero length share their start with the next element and are skipped; the negated
    // test also skips a NaN difference.
    if (!(original.chainage[k + 1] - original.chainage[k] > 1e-9)) continue;
    // If no point of back lies within 1e-6 of this chainage, nearest stays HUGE_VAL and
    // worstMainPoint then fails the caller's check.
    double nearest = HUGE_VAL;
    // j runs to back.count inclusive, so the end point of back can be matched as well.
    for (int j = back.first; j <= back.count; ++j) {
      const auto b = static_cast<std::size_t>(j);
      if (std::fabs(original.chainage[k] - back.chainage[b]) > 1e-6) continue;
      nearest = std::min(nearest, std::hypot(original.x[k] - back.x[b], original.y[k] - back.y[b]));
    }
    worstMainPoint = std::max(worstMainPoint, nearest);
  }
}

double roundTrip(Alignment& original, testing::ScriptedPlatform& platform, double& worstMainPoint) {
  LandXmlContent content;
  // Only the alignment and its name are filled in here.
  content.alignment = &original;
  content.alignmentName = "A";
  LandXmlFile file;
  std::string error;
  // The text is parsed straight from memory. EXPECT rather than ASSERT is used because a fatal
  // assertion cannot be used in a function that returns a value.
  EXPECT_TRUE(file.loadText(landXmlText(content), error)) << error;
  Alignment back;
  EXPECT_TRUE(back.initialise(platform));
  // On a failed store the error is reported and HUGE_VAL is returned, which fails the caller's
  // 1e-6 check.
  if (storeLandXmlAlignment(file, 0, "A.xml", back, platform, error) != AlignmentReadStatus::Ok) {
    ADD_FAILURE() << error;
    return HUGE_VAL;
  }
  double worstStation;
  compareAxes(original, back, worstStation, worstMainPoint);
  return worstStation;
}

TEST(LandXmlAlignmentRoundTrip, ExampleAndCorpusAlignmentsComeBackWithinAMicrometre) {
  const std::filesystem::path corpus = kSource / ".." / "shared" / "corpus" / "alignments";
  const struct {
    std::filesystem::path file;
    int index;
  } cases[] = {
      {kSource / "examples" / "droga_trasa.TRS", 0},
      {kSource / "examples" / "trasa_przyklad.TRS", 0},
      {kData / "alignment" / "prosta_luk.TRS", 0},
      {kData / "alignment" / "prosta_luk.xml", 0},
      {corpus / "landxml" / "UT-Alignment-Aplitop-1.xml", 0},
      {corpus / "landxml" / "Alignment-Aplitop-2.XML", 0},
      {corpus / "landxml" / "PR_Twin_Branch_section_alignment.xml", 0},
  };
  testing::ScriptedPlatform platform;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string());
    if (!std::filesystem::exists(c.file)) continue;  // the corpus may be absent
    Alignment original;
    ASSERT_TRUE(original.initialise(platform));
    ASSERT_TRUE(loadAlignment(c.file, c.index, original, platform));
    double worstMainPoint = 0;
    EXPECT_LE(roundTrip(original, platform, worstMainPoint), 1e-6);
    EXPECT_LE(worstMainPoint, 1e-6);
  }
}

// Random axes of straights, arcs and clothoids in and out of them, turning either way.
TEST(LandXmlAlignmentRoundTrip, RandomAxesComeBackWithinAMicrometre) {
  testing::ScriptedPlatform platform;
  // A fixed seed draws the same 40 axes on every run, so a failing run number can be reproduced.
  std::mt19937_64 rng(23);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int run = 0; run < 40; ++run) {
    std::vector<AlignmentRecord> records;
    // Start chainage up to 1000 and coordinates in the millions, so precision is tested at the
    // size of projected survey coordinates.
    double c = 1000 * unit(rng), x = 7.5e6 + 1000 * unit(rng), y = 5.7e6 + 1000 * unit(rng);
    double a = 2 * std::numbers::pi * unit(rng);
    Alignment al;
    ASSERT_TRUE(al.initialise(platform));
    // Each element is loaded with its start record and a temporary end record, and the end record
    // is then dropped. pointAtChainage then moves c, x, y and a to the element's end, so the next
    // element starts exactly there. For example, a 100 m straight from c = 500 leaves c = 600,
    // with x, y and a taken at chainage 600.
    const auto append = [&](double length, double radius, double A) {
      records.push_back({c, x, y, a, radius, A});
      records.push_back({c + length, 0, 0, 0, 0, 0});
      ASSERT_TRUE(al.setRecords(platform, records));
      records.pop_back();
      c += length;
      pointAtChainage(al, c, x, y, a);
    };
    for (int bend = 0; bend < 4; ++bend) {
      append(20 + 200 * unit(rng), 0, 0);
      // The sign of R sets the turning direction; its size runs from 60 to 960.
      const double R = (unit(rng) < 0.5 ? -1 : 1) * (60 + 900 * unit(rng));
      const double L = 20 + 100 * unit(rng);
      const bool spirals = unit(rng) < 0.7;
      // The spiral in keeps the sign of R, and its A is sqrt(|R|·L); for example, R = 400 and L =
      // 100 give A = 200. The spiral out uses the same size with a negative A.
      if (spirals) append(L, R < 0 ? -0.0001 : 0.0001, std::sqrt(std::fabs(R) * L));
      append(10 + 150 * unit(rng), R, 0);
      if (spirals) append(L, R, -std::sqrt(std::fabs(R) * L));
    }
    // The closing record ends the axis at the last element's end point, with zero radius and zero
    // A.
    records.push_back({c, x, y, a, 0, 0});
    ASSERT_TRUE(al.setRecords(platform, records));
    double worstMainPoint = 0;
    EXPECT_LE(roundTrip(al, platform, worstMainPoint), 1e-6) << "run " << run;
    EXPECT_LE(worstMainPoint, 1e-6) << "run " << run;
  }
}

}  // namespace
}  // namespace merilon
