// The terrain boxes of "Dane rysunku DXF 3D" and the contour drawing: the bytes written, and the
// heights two independent readers take back from them.
#include "dxf/dxf_terrain_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "dxf/dxf_export.h"
#include "platform/number_text.h"
#include "platform/text_file.h"
#include "support/test_program.h"
#include "terrain/test_meshes.h"

namespace merilon {
namespace {

using testing::readBytes;

// A small hill: a four-sided pyramid of 20 × 20 m with its top at 10.0 m, contoured at 0.5 m,
// every second an index contour with labels.
ContourSet hill() {
  // Each height falls 0.4 per metre of the larger of the X and Y distances from (110, 210), so the
  // hill is square. For example, at the corner (100, 200) both distances are 10, which gives 10 −
  // 4 = 6.0 m.
  const TerrainMesh m = testing::gridMesh(4, 4, 100, 200, 5, [](double x, double y) {
    return 10 - 0.4 * std::max(std::fabs(x - 110), std::fabs(y - 210));
  });
  ContourOptions options{0.5, 2};
  options.labelSpacing = 30;
  options.minLabelledLength = 10;
  ContourSet set;
  // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
  // returning void and this one returns the set.
  EXPECT_EQ(computeContours(m, options, set), ContourStatus::Done);
  return set;
}

// One open three-vertex line and one closed one, each with its own heights. That lets the readers'
// heights be told apart from the contours' single levels.
std::vector<TerrainLine> codeLines() {
  TerrainLine kerb{"KR1", {{100, 200, 5.5}, {110.25, 201, 5.75}, {120, 203.5, 6}}, false};
  TerrainLine pond{"ROW", {{105, 205, 1}, {106, 205, 1.2}, {106, 206, 1.1}}, true};
  return {kerb, pond};
}

// Members are built in declaration order, so the test program exists before hill() and codeLines()
// run.
class DxfTerrainExport : public ::testing::Test {
 protected:
  void SetUp() override {
    // Puts a single point named SZCZYT on the hill's top, at the top's coordinates and height.
    ASSERT_TRUE(t.points().reservePoint());
    t.points().setPoint(1, 110, 210, 10, PointName::fromText("SZCZYT"), 0);
  }
  // "Generuj DXF3D" with only the terrain boxes ticked.
  void exportTerrain(const std::filesystem::path& file, bool contours, bool lines) {
    // The form is opened first and only then are its boxes set and the save answer queued.
    // Button1Click then writes to the queued file.
    t.main().Button7Click();
    t.program->FormDXF.CheckBox7.checked = contours;
    t.program->FormDXF.CheckBox8.checked = lines;
    t.platform.saveAnswers = {file};
    t.program->FormDXF.Button1Click();
  }
  testing::TestProgram t;
  ContourSet contours = hill();
  std::vector<TerrainLine> lines = codeLines();
};

// The callback records which boxes it was asked for. The asked list afterwards shows which exports
// reached the model at all.
TEST_F(DxfTerrainExport, BoxesWriteContoursAndCodeLines) {
  EXPECT_EQ(t.program->FormDXF.CheckBox7.caption, "Warstwice");
  EXPECT_EQ(t.program->FormDXF.CheckBox8.caption, "Linie z kodów");
  std::vector<std::pair<bool, bool>> asked;
  t.program->FormDXF.terrainContent = [&](bool c, bool l, DxfTerrainContent& content) {
    asked.emplace_back(c, l);
    content.contours = &contours;
    content.codeLines = &lines;
    return true;
  };
  const auto out = t.folder / "dxf_contours.dxf";
  exportTerrain(out, true, true);
  testing::expectGolden(out, "dxf_contours.dxf");
  // Only the ticked box draws; with neither ticked the model is not asked for.
  exportTerrain(t.folder / "lines.dxf", false, true);
  const std::string onlyLines = readBytes(t.folder / "lines.dxf");
  // A layer name followed by group code 6 has the shape of a LAYER table entry. Its absence shows
  // that no index-contour layer was defined when only the code-line box was ticked.
  EXPECT_EQ(onlyLines.find("WARSTGL\r\n  6"), std::string::npos);
  EXPECT_NE(onlyLines.find("LINIE\r\n  6"), std::string::npos);
  exportTerrain(t.folder / "none.dxf", false, false);
  // Only two requests were made: the export with both boxes unticked never called the callback.
  EXPECT_EQ(asked, (std::vector<std::pair<bool, bool>>{{true, true}, {false, true}}));
  // A model that cannot be had stops the export.
  t.program->FormDXF.terrainContent = [](bool, bool, DxfTerrainContent&) { return false; };
  // When the callback returns false, no file is written and no message is shown.
  exportTerrain(t.folder / "stopped.dxf", true, false);
  EXPECT_FALSE(std::filesystem::exists(t.folder / "stopped.dxf"));
  EXPECT_TRUE(t.platform.messages.empty());
  // No terrain part at all: said, and the rest written.
  t.program->FormDXF.terrainContent = nullptr;
  exportTerrain(t.folder / "without.dxf", true, true);
  EXPECT_EQ(t.platform.shownTexts(),
            std::vector<std::string>{"Generowanie rysunku DXF: Brak modelu terenu: warstwice i "
                                     "linie z kodów nie zostaną zapisane"});
  EXPECT_EQ(readBytes(t.folder / "without.dxf"), readBytes(t.folder / "none.dxf"));
}

TEST_F(DxfTerrainExport, ContourDrawingAlone) {
  std::string error;
  const auto out = t.folder / "contours_only.dxf";
  ASSERT_TRUE(writeContourDrawing(out, t.program->settings, t.program->options.programFolder,
                                  contours, 1.0, error))
      << error;
  testing::expectGolden(out, "contours_only.dxf");
}

std::string run(const std::string& command) {
  std::string out;
  // Reads the command's whole output. A non-zero exit status appends a marker line, so a failing
  // script makes the comparison fail instead of passing on partial output. If popen fails, the
  // result is empty.
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    if (pclose(p) != 0) out += "\nEXIT FAILED";
  }
  return out;
}

// Every polyline as "LAYER closed z z z …" (each vertex's height, three decimals) in file order.
std::vector<std::string> ourPolylines(const ContourSet& set,
                                      const std::vector<TerrainLine>& lines) {
  // Builds what each reader should print, in the writer's order: contours first, then code lines.
  // For example, a closed index contour of four vertices at 8.0 gives "WARSTGL 1 8.000 8.000 8.000
  // 8.000".
  std::vector<std::string> out;
  for (const ContourPolyline& p : set.lines) {
    // Index contours go to WARSTGL and the others to WARSTIN. Every vertex of a contour takes the
    // contour's level.
    std::string s = std::string(p.index ? "WARSTGL " : "WARSTIN ") + (p.closed ? "1" : "0");
    for (std::size_t k = 0; k < p.count; ++k) s += " " + formatFixed(p.level, 3);
    out.push_back(s);
  }
  for (const TerrainLine& l : lines) {
    // Every code line lands on LINIE whatever its code, with each vertex's own height.
    std::string s = std::string("LINIE ") + (l.closed ? "1" : "0");
    for (const auto& v : l.vertices) s += " " + formatFixed(v.z, 3);
    out.push_back(s);
  }
  return out;
}

TEST_F(DxfTerrainExport, IndependentReadersTakeBackTheHeights) {
  // The test runs with either tool alone and is skipped only when both are missing.
  const bool haveEzdxf = std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0;
  const bool haveGdal = std::system("ogrinfo --version >/dev/null 2>&1") == 0;
  if (!haveEzdxf && !haveGdal) GTEST_SKIP() << "neither python3-ezdxf nor ogrinfo";
  t.program->FormDXF.terrainContent = [&](bool, bool, DxfTerrainContent& content) {
    content.contours = &contours;
    content.codeLines = &lines;
    return true;
  };
  const auto out = t.folder / "teren.dxf";
  exportTerrain(out, true, true);
  const auto expected = ourPolylines(contours, lines);
  // More than eight polylines makes sure the hill produced a real set of contours before the
  // readers are compared.
  ASSERT_GT(expected.size(), 8u);
  if (haveEzdxf) {
    const std::string script = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
a = doc.audit()
print("audit", len(a.errors), len(a.fixes))
for e in doc.modelspace():
    if e.dxftype() == "POLYLINE":
        two = not e.is_3d_polyline
        zs = [e.dxf.elevation.z if two else v.dxf.location.z for v in e.vertices]
        if two:
            assert all(abs(v.dxf.location.z - e.dxf.elevation.z) < 1e-9 for v in e.vertices)
        print(e.dxf.layer, int(e.is_closed), " ".join("%.3f" % z for z in zs))
    elif e.dxftype() == "TEXT":
        print("TEXT", e.dxf.layer, e.dxf.text, "%.3f" % e.dxf.align_point.z)
)PY";
    testing::writeBytes(t.folder / "read.py", script);
    const auto got =
        splitLines(run("/usr/bin/python3 " + (t.folder / "read.py").string() + " " + out.string()));
    ASSERT_FALSE(got.empty());
    // The first printed line is the audit's counts of errors and fixes; both must be zero.
    EXPECT_EQ(got[0], "audit 0 0");
    std::vector<std::string> polylines, texts;
    for (std::size_t k = 1; k < got.size(); ++k) {
      (got[k].rfind("TEXT", 0) == 0 ? texts : polylines).push_back(got[k]);
    }
    EXPECT_EQ(polylines, expected);
    ASSERT_EQ(texts.size(), contours.labels.size());
    for (std::size_t k = 0; k < texts.size(); ++k) {
      const ContourLabel& l = contours.labels[k];
      // Each label is a TEXT on WARSTGL whose alignment point lies at its contour's level. Texts
      // are matched to labels in file order.
      EXPECT_EQ(texts[k], "TEXT WARSTGL " + l.text + " " + formatFixed(l.level, 3));
    }
  }
  if (haveGdal) {
    // Each contour feature's every vertex at its level.
    const std::string got = run("ogrinfo -ro -q -al " + out.string() + " 2>&1");
    EXPECT_EQ(got.find("ERROR"), std::string::npos) << got;
    std::istringstream in(got);
    std::string line, layer;
    std::size_t features = 0;
    for (std::string l; std::getline(in, l);) {
      // ogrinfo prints the Layer field before the geometry, so the most recent layer seen belongs
      // to the next LINESTRING.
      if (l.find("Layer (String) = ") != std::string::npos) layer = l.substr(l.find("= ") + 2);
      const auto at = l.find("LINESTRING Z (");
      if (at == std::string::npos || (layer != "WARSTIN" && layer != "WARSTGL")) continue;
      // Contour features are matched to contours by order. at() throws if GDAL reports more
      // contour features than were written.
      const ContourPolyline& p = contours.lines.at(features++);
      // 14 is the length of "LINESTRING Z (", so parsing starts at the first coordinate.
      std::istringstream coords(l.substr(at + 14));
      double x, y, z;
      char comma;
      std::size_t n = 0;
      while (coords >> x >> y >> z) {
        EXPECT_EQ(formatFixed(z, 3), formatFixed(p.level, 3));
        ++n;
        // Consumes the comma between vertices. After the last vertex it consumes the closing
        // parenthesis, and the next read fails.
        coords >> comma;
      }
      // GDAL repeats the first vertex of a closed ring, hence one extra vertex for closed
      // contours.
      EXPECT_EQ(n, p.count + (p.closed ? 1 : 0));
    }
    EXPECT_EQ(features, contours.lines.size()) << got;
  }
}

}  // namespace
}  // namespace merilon
