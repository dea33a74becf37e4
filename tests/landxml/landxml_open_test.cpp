// "Otwórz LandXML…" driven as a user would, and merilon-cli landxml2txt and --landxml.
#include <gtest/gtest.h>

#include <string>

#include "alignment/alignment_choice_dialog.h"
#include "cli/cli_run.h"
#include "drawing/terrain_command.h"
#include "support/test_program.h"

namespace merilon {
namespace {

using testing::runCliIn;
using testing::TempFolder;
using testing::writeBytes;

std::string surface(const std::string& name, double top) {
  // Builds a two-triangle TIN over the 10 by 10 square where only P 3's height depends on top, and
  // P 4 has no coordinates of its own but takes them from CgPoint D by pntRef.
  return "<Surface name=\"" + name +
         "\"><Definition surfType=\"TIN\"><Pnts><P id=\"1\">0 0 100</P><P id=\"2\">0 10 100</P>"
         "<P id=\"3\">10 10 " +
         std::to_string(top) +
         "</P><P id=\"4\" pntRef=\"D\"/></Pnts>"
         "<Faces><F>1 2 3</F><F>1 3 4</F></Faces></Definition></Surface>";
}

// Four points (one of them 2D) and one or two surfaces of the same square.
std::string landXml(bool twoSurfaces) {
  // Uses CRLF line ends and a non-ASCII code on E, and leaves B with two coordinates only, so the
  // preview must show a 2D point.
  return "<?xml version=\"1.0\"?>\r\n<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\">"
         "\r\n<CgPoints><CgPoint name=\"A\" code=\"KR\">0 0 100</CgPoint>"
         "<CgPoint name=\"B\">0 10</CgPoint><CgPoint name=\"D\">10 0 104</CgPoint>"
         "<CgPoint name=\"E\" code=\"ŻWIR\">10 10 90</CgPoint></CgPoints>\r\n"
         "<Surfaces>" +
         surface("istn", 108) + (twoSurfaces ? surface("proj", 120) : "") +
         "</Surfaces></LandXML>\r\n";
}

TEST(LandXmlOpen, PointsToThePreviewAndTheChosenSurfaceAsTheModel) {
  struct Case {
    bool twoSurfaces;
    DialogResult answer;  // to the question about one surface
    int listRow;          // chosen from the list of several; -1: "Rezygnuj"
    bool stop;            // "Przerwij" pressed while the model is built
    // Worked values: top 108 gives 102 + 0.25 · 4 = 103 for istn, and top 120 gives 102 + 0.25 ·
    // 16 = 106 for proj.
    double centreHeight;  // of the model at (2.5, 5); 0: no model
  } cases[] = {
      // (2.5, 5) lies in triangle 1-3-4: z = 102 + 0.25 (top - 104).
      {false, DialogResult::Yes, 0, false, 103}, {false, DialogResult::No, 0, false, 0},
      {true, DialogResult::Yes, 1, false, 106},  {true, DialogResult::Yes, -1, false, 0},
      {false, DialogResult::Yes, 0, true, 0},
  };
  for (const Case& c : cases) {
    testing::TestProgram t;
    const auto file = t.folder / "pomiar.xml";
    writeBytes(file, landXml(c.twoSurfaces));
    t.platform.openAnswers.push_back(file);
    // With one surface, a yes/no question is asked instead of the list dialog. The answers queue
    // is read in order, so this answer must come before the abort confirmation pushed below.
    if (!c.twoSurfaces) t.platform.answers.push_back(c.answer);
    // Runs only when the file has two surfaces; both are listed with 4 points and 2 triangles,
    // because P 4 counts as a point.
    t.platform.onModal = [&](Form& form) {
      auto& list = dynamic_cast<TFormWyborTrasy&>(form);
      EXPECT_EQ(list.ListBox1.items, (std::vector<std::string>{"istn  (punktów 4, trójkątów 2)",
                                                               "proj  (punktów 4, trójkątów 2)"}));
      if (c.listRow < 0) return list.Button2Click();
      list.ListBox1.itemIndex = c.listRow;
      list.Button1Click();
    };
    if (c.stop) {
      t.platform.onPendingEvents = [&](int) {
        // Asks to abort once the progress bar passes 30 while the model is being built; the Yes
        // queued next confirms it, so no model is left.
        if (t.main().ProgressBar1.position > 30) t.main().abortRequested = true;
      };
      t.platform.answers.push_back(DialogResult::Yes);  // "Przerwać wczytywanie…?"
    }
    t.main().MenuClick(MenuCommand::OpenLandXml);
    // All four CgPoints reach the preview in every case, even when no model is built or its build
    // is aborted.
    EXPECT_EQ(t.main().PreviewMemo.lineCount(), 4u);
    EXPECT_EQ(std::string(t.main().PreviewMemo.line(1)), "10.0000,0.0000,-99999999.0000,B");
    EXPECT_EQ(t.main().PositionSymbolCombo.text, "4");
    Program& p = *t.program;
    const auto height = p.terrain.heightAt(2.5, 5);
    ASSERT_EQ(height.has_value(), c.centreHeight != 0);
    // Cases without a model stop here, since the steps below need a surface.
    if (!height) continue;
    EXPECT_NEAR(*height, c.centreHeight, 1e-9);
    // The file's own points imported, one of them then moved: the surface stays as it is.
    t.platform.answers.push_back(DialogResult::No);  // "Zapisać punkty?"
    t.main().Button2Click();
    ASSERT_EQ(t.points().pointCount(), 4);
    t.points().pointZ[3] = 50;
    updateTerrainPoint(p, 3, {});
    EXPECT_TRUE(terrainCurrent(p));
    EXPECT_NEAR(*p.terrain.heightAt(2.5, 5), c.centreHeight, 1e-9);
    // Building the model again takes the points (A, D moved down to 50, E).
    EXPECT_EQ(buildTerrainModel(p), TerrainBuildOutcome::Built);
    EXPECT_FALSE(p.terrain.fromSurface());
    // D is at x 0, y 10 and B has no height, so A, D and E give the plane z = 100 + 4x − 5y, which
    // is 85 at (2.5, 5).
    EXPECT_NEAR(*p.terrain.heightAt(2.5, 5), 85, 1e-9);
  }
}

TEST(CliLandXml, PointsAsRecordsAndTheSurfaceAsTheModelOfTerrainCommands) {
  TempFolder dir;
  writeBytes(dir / "pomiar.xml", landXml(true));
  // The three points fit z = 1 + 0.1x + 0.2y, so the height without --landxml is 1 + 0.25 + 1 =
  // 2.25 at (2.5, 5).
  writeBytes(dir / "p.meri", testing::crlf({"@MERI_PUNKT_1.0,", ",", "0,0,1,\"1\",0,1",
                                            "10,0,2,\"2\",0,2", "0,10,3,\"3\",0,3"}));
  const testing::CliRun text = runCliIn(dir, "landxml2txt pomiar.xml -o punkty.txt");
  ASSERT_EQ(text.status, 0) << text.err;
  testing::expectGolden(dir / "punkty.txt", "landxml_points.txt");
  struct Case {
    const char* args;
    int status;
    const char* out;  // standard output, or the start of standard error for a refusal
  } cases[] = {
      {"height p.meri 2.5 5 --landxml pomiar.xml --surface proj", 0, "2.5\t5\t106.000\n"},
      {"height p.meri 2.5 5 --landxml pomiar.xml --surface istn", 0, "2.5\t5\t103.000\n"},
      {"height p.meri 2.5 5", 0, "2.5\t5\t2.250\n"},
      {"height p.meri 7.5 5 --landxml pomiar.xml --surface inna", 2,
       "merilon-cli: plik pomiar.xml nie zawiera powierzchni TIN o nazwie \"inna\" (są: \"istn\", "
       "\"proj\")"},
      {"height p.meri 7.5 5 --landxml pomiar.xml", 1,
       "merilon-cli: opcja --landxml wymaga opcji --surface NAZWA"},
      {"height p.meri 7.5 5 --surface istn", 1,
       "merilon-cli: opcja --surface wymaga opcji --landxml"},
      {"height p.meri 7.5 5 --landxml pomiar.xml --surface istn --max-edge 5", 1,
       "merilon-cli: opcja --max-edge nie dotyczy powierzchni z pliku LandXML"},
      {"height p.meri 7.5 5 --landxml pomiar.xml --surface istn --code-lines", 1,
       "merilon-cli: opcja --code-lines nie dotyczy"},
  };
  for (const Case& c : cases) {
    const testing::CliRun r = runCliIn(dir, c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
    if (c.status == 0) {
      EXPECT_EQ(r.out, c.out) << c.args;
    } else {
      // rfind at position 0 matches only when the message starts with the expected text, so
      // refusals can carry more text after it.
      EXPECT_EQ(r.err.rfind(c.out, 0), 0u) << c.args << "\n" << r.err;
    }
  }
}

}  // namespace
}  // namespace merilon
