// merilon-cli export-landxml read back by Python's standard XML parser: well-formed, in the
// LandXML 1.2 namespace, elements in the schema's order, and every coordinate north first.
#include <gtest/gtest.h>

#include <cmath>

#include "alignment/alignment_geometry.h"
#include "alignment/cross_section_text.h"
#include "alignment/surface_profile.h"
#include "cli/cli_run.h"
#include "platform/number_text.h"
#include "platform/text_file.h"
#include "points/no_value.h"
#include "points/point_store.h"
#include "points/record_parser.h"
#include "support/scripted_platform.h"
#include "terrain/terrain_model.h"

namespace merilon {
namespace {

using testing::TempFolder;

// Folders set by the build: the test data, and the source tree with its examples and scripts.
const std::filesystem::path kData = MERILON_TEST_DATA;
const std::filesystem::path kSource = MERILON_SOURCE_DIR;

// Runs a shell command and returns everything it wrote to standard output, read in 4096-byte
// pieces. A nonzero exit appends "EXIT FAILED" so it shows in the compared text, and a failed
// popen gives an empty string.
std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    if (pclose(p) != 0) out += "EXIT FAILED\n";
  }
  return out;
}

TEST(ExportLandXmlCli, PythonReadsTheDocumentNorthFirstInSchemaOrder) {
  // The test is skipped, not failed, where python3 at this path cannot import ElementTree.
  if (std::system("/usr/bin/python3 -c 'import xml.etree.ElementTree' >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no python3";
  }
  testing::ScriptedPlatform platform;
  const auto trs = kSource / "examples" / "droga_trasa.TRS";
  const auto ter = kData / "alignment" / "sekcje_cli.TER";
  Alignment alignment;
  RecordParser parser;
  std::vector<std::string> lines;
  std::string error;
  // The alignment must be initialised before the file is read into it.
  ASSERT_TRUE(alignment.initialise(platform));
  ASSERT_EQ(readAlignmentFile(trs, parser, alignment, platform, lines, error),
            AlignmentReadStatus::Ok);
  // Points on both sides of the road, to the millimetre, each with a code; one without height.
  PointStore points(platform);
  ASSERT_TRUE(points.initialise());
  std::string meri = "@MERI_PUNKT_1.0,\r\n,\r\n";
  // Chainages 0 to 1500 in steps of 50, with five offsets each, give 31 × 5 = 155 points.
  for (double c = 0; c <= 1500; c += 50) {
    for (double offset : {-25.0, -8.0, 0.0, 9.0, 30.0}) {
      double ax, ay, az, x, y;
      pointAtChainage(alignment, c, ax, ay, az);
      offsetPoint(ax, ay, az, offset, x, y);
      // Rounding through text to three decimals makes the store hold exactly the values the .meri
      // file states.
      x = *parseDouble(formatFixed(x, 3));
      y = *parseDouble(formatFixed(y, 3));
      const int n = points.pointCount() + 1;
      // Point 7, at chainage 50 and offset −8, has no height. The rest get 100 + c/100 +
      // offset/10; for example, chainage 50 at offset −25 gives 100.5 − 2.5 = 98.000.
      const double z =
          n == 7 ? NO_VALUE_F : *parseDouble(formatFixed(100 + c / 100 + offset / 10, 3));
      const std::string name = "KR" + formatInt(n);
      ASSERT_TRUE(points.reservePoint());
      points.setPoint(n, x, y, z, PointName::fromText(name), 0);
      // Each line is x, y, z, the quoted name, 0 and the number, matching the point just stored.
      meri += formatGeneral(x) + "," + formatGeneral(y) + "," + formatGeneral(z) + ",\"" + name +
              "\",0," + formatInt(n) + "\r\n";
    }
  }
  TempFolder folder;
  testing::writeBytes(folder / "droga.meri", meri);
  // The alignment and sections paths are single-quoted for the shell.
  const auto result = testing::runCliIn(
      folder, "export-landxml droga.meri -o droga.xml --surface --profile --alignment '" +
                  trs.string() + "' --sections '" + ter.string() + "'");
  ASSERT_EQ(result.status, 0) << result.err;

  // What the document should say, from the program's own values.
  std::string expected = "units meter squareMeter cubicMeter radians\n";
  for (int i = 1; i <= points.pointCount(); ++i) {
    const auto k = static_cast<std::size_t>(i);
    // Y is written before X with four decimals, and a point without height gets no third value.
    expected += "pt " + formatInt(i) + " " + points.pointName[k].text() + " " +
                formatFixed(points.pointY[k], 4) + " " + formatFixed(points.pointX[k], 4);
    if (points.pointZ[k] != NO_VALUE_F) expected += " " + formatFixed(points.pointZ[k], 4);
    expected += "\n";
  }
  TerrainModel model;
  TerrainBuildReport report;
  // The mesh is built here from the same points with empty other inputs, giving the vertices and
  // the triangle count to expect.
  ASSERT_EQ(model.build(points, {}, {}, nullptr, report), TerrainBuildStatus::Built);
  const TerrainMesh& mesh = model.mesh();
  for (std::size_t i = 0; i < mesh.vertexCount(); ++i) {
    expected += "P " + formatInt(static_cast<long long>(i + 1)) + " " + formatFixed(mesh.y[i], 4) +
                " " + formatFixed(mesh.x[i], 4) + " " + formatFixed(mesh.z[i], 4) + "\n";
  }
  expected +=
      "faces " + formatInt(static_cast<long long>(mesh.triangles.size())) + " clockwise 0\n";
  // The alignment's name and its chainage range, 0 to 1505.1667.
  expected += "alignment droga_trasa 0 1505.1667\n";
  // Every main point opens an element, northing first (a clothoid running on past its straight
  // end adds a short straight of its own, so these are looked for in order among the rest).
  std::vector<std::string> mainPoints;
  // Builds one expected element line per main point, from first up to count; these lines are kept
  // apart from the expected text.
  for (int i = alignment.first; i < alignment.count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // A nonzero clothoid parameter makes a Spiral; otherwise a radius above 0.0002 in size makes a
    // Curve; otherwise a Line.
    const char* kind = alignment.clothoidParameter[k] != 0       ? "Spiral"
                       : std::fabs(alignment.radius[k]) > 0.0002 ? "Curve"
                                                                 : "Line";
    mainPoints.push_back(std::string("element ") + kind + " " + formatFixed(alignment.y[k], 6) +
                         " " + formatFixed(alignment.x[k], 6));
  }
  std::vector<std::string> terLines;
  ASSERT_TRUE(readCp1250Lines(ter, terLines, error));
  // One line per cross section of the .TER file, giving its chainage and number of points.
  for (const TerSection& s : readCrossSectionText(terLines, parser).sections) {
    expected += "section " + formatGeneral(s.chainage) + " " +
                formatInt(static_cast<long long>(s.points.size())) + "\n";
  }
  std::vector<ProfilePoint> profile;
  // The profile is taken along the whole range against the same model, and only its point count is
  // compared.
  ASSERT_EQ(surfaceProfile(model, alignment, 0, 1505.1667, profile), SurfaceProfileStatus::Done);
  expected += "profile " + formatInt(static_cast<long long>(profile.size())) + "\n";

  const std::string got =
      run("/usr/bin/python3 '" + (kSource / "tests" / "scripts" / "check_landxml.py").string() +
          "' '" + (folder / "droga.xml").string() + "'");
  std::string rest;
  std::size_t found = 0;
  // Element lines are left out of the text comparison and matched in order against mainPoints, so
  // extra element lines between them, such as the short straights, are passed over.
  for (const std::string& line : splitLines(got)) {
    if (!line.starts_with("element ")) {
      rest += line + "\n";
    } else if (found < mainPoints.size() && line == mainPoints[found]) {
      ++found;
    }
  }
  EXPECT_EQ(rest, expected);
  // Every main point must have been met, in order.
  EXPECT_EQ(found, mainPoints.size());
}

// Without --alignment, each of these options makes the CLI exit with status 1, print a one-line
// message on stderr and write no file.
TEST(ExportLandXmlCli, OptionsThatNeedAnAlignmentAreRefusedWithoutOne) {
  TempFolder folder;
  testing::writeBytes(folder / "p.meri", "@MERI_PUNKT_1.0,\r\n,\r\n1,2,3,\"A\",0,1\r\n");
  const struct {
    std::string arguments, message;
  } cases[] = {
      {"--sections x.TER", "merilon-cli: opcja --sections wymaga opcji --alignment\n"},
      {"--profile", "merilon-cli: opcja --profile wymaga opcji --alignment\n"},
  };
  for (const auto& c : cases) {
    const auto r = testing::runCliIn(folder, "export-landxml p.meri -o p.xml " + c.arguments);
    EXPECT_EQ(r.status, 1) << c.arguments;
    EXPECT_EQ(r.err, c.message);
    EXPECT_FALSE(std::filesystem::exists(folder / "p.xml"));
  }
}

}  // namespace
}  // namespace merilon
