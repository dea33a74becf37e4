// merilon-cli grid, contours and export-dxf --contours, run as separate processes.
#include <gtest/gtest.h>

#include <string>

#include "cli/cli_run.h"
#include "support/test_program.h"

namespace merilon {
namespace {

using testing::crlf;
using testing::readBytes;
using testing::runCliIn;
using testing::TempFolder;
using testing::writeBytes;

// A 20 × 20 m square on national-grid coordinates, sloping 0.1 m per metre to the north-east
// over a centre 1 m up: heights 100.0 .. 104.0.
void survey(const TempFolder& dir) {
  // Four corners of a 20 m square rising 0.1 m per metre along both X and Y, so the south-west
  // corner is at 100 and the north-east at 104, plus a centre point at 103, which is 1 m above the
  // 102 that plane would give there.
  writeBytes(dir / "teren.meri",
             crlf({"@MERI_PUNKT_1.0,", ",", "7501600,5784980,100,\"1\",0,1",
                   "7501620,5784980,102,\"2\",0,2", "7501620,5785000,104,\"3\",0,3",
                   "7501600,5785000,102,\"4\",0,4", "7501610,5784990,103,\"5\",0,5"}));
}

TEST(CliTerrainOutput, GridAndContoursWriteTheirFiles) {
  TempFolder dir;
  survey(dir);
  // Cells of 5 m over a window wider than the model by half a cell east: a column of NODATA.
  testing::CliRun grid = runCliIn(
      dir, "grid teren.meri -o siatka --cell 5 --window 7501600,5784980,7501622.5,5785000");
  ASSERT_EQ(grid.status, 0) << grid.err;
  // The counts follow from the window: 22.5 m / 5 m = 4.5, taken up to 5 columns, and 20 m / 5 m =
  // 4 rows.
  EXPECT_EQ(grid.out, "Siatka wysokości: kolumny 5, wiersze 4, oczko 5 m\n");
  testing::expectGolden(dir / "siatka.asc", "terrain_grid.asc");
  testing::CliRun contours =
      runCliIn(dir, "contours teren.meri -o warstwice.dxf --interval 0.5 --index-every 4");
  ASSERT_EQ(contours.status, 0) << contours.err;
  // rfind with position 0 only matches at the start, so this checks the log begins with the
  // counts; a square with its centre point makes one triangle per edge, four in all.
  EXPECT_EQ(contours.err.rfind("Model terenu: punkty 5, trójkąty 4,", 0), 0u) << contours.err;
  testing::expectGolden(dir / "warstwice.dxf", "terrain_contours.dxf");
  // The same contours in the 3D export, after the points.
  testing::CliRun exported =
      runCliIn(dir,
               "export-dxf teren.meri -o eksport.dxf --points --contours --interval 0.5 "
               "--index-every 4");
  ASSERT_EQ(exported.status, 0) << exported.err;
  // The export with points is compared against the contours-only drawing written just before, so
  // the contours command must succeed first.
  const std::string all = readBytes(dir / "eksport.dxf"), alone = readBytes(dir / "warstwice.dxf");
  // Keeps the text from the first POLYLINE up to the ENDSEC that closes ENTITIES, leaving out the
  // POINT entities that come earlier in the export.
  const auto entities = [](const std::string& s) {
    return s.substr(s.find("POLYLINE"), s.find("ENDSEC", s.find("ENTITIES")) - s.find("POLYLINE"));
  };
  EXPECT_NE(all.find("POINT\r\n"), std::string::npos);
  EXPECT_EQ(entities(all), entities(alone));
}

// The kerb KR1 measured in three points (and a lone point) as a 3D polyline on LINIE.
TEST(CliTerrainOutput, ExportDrawsTheLinesOfPointCodes) {
  TempFolder dir;
  writeBytes(dir / "kody.meri",
             crlf({"@MERI_PUNKT_1.0,", ",", "100,200,5.5,\"KR1\",0,1", "110,201,5.75,\"KR1\",0,2",
                   "120,203.5,6,\"KR1\",0,3", "105,210,7,\"P7\",0,4"}));
  const testing::CliRun r = runCliIn(dir, "export-dxf kody.meri -o linie.dxf --code-lines");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string drawing = readBytes(dir / "linie.dxf");
  // In the DXF format, group 66 value 1 means vertices follow, and flag 70 value 8 makes the
  // polyline 3D; the vertices below carry flag 32, a 3D polyline vertex.
  EXPECT_NE(drawing.find("POLYLINE\r\n  8\r\nLINIE\r\n  6\r\nCONTINUOUS\r\n  62\r\n256\r\n 66\r\n"
                         "     1\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 30\r\n0.000\r\n 70\r\n     8\r\n"),
            std::string::npos);
  for (const char* vertex :
       {" 10\r\n100.00\r\n 20\r\n200.00\r\n 30\r\n5.500\r\n 70\r\n    32\r\n",
        " 10\r\n110.00\r\n 20\r\n201.00\r\n 30\r\n5.750\r\n 70\r\n    32\r\n",
        " 10\r\n120.00\r\n 20\r\n203.50\r\n 30\r\n6.000\r\n 70\r\n    32\r\n"}) {
    EXPECT_NE(drawing.find(vertex), std::string::npos) << vertex;
  }
  // P7 is the only point with its code, so it makes no line and its X of 105 must not be written.
  EXPECT_EQ(drawing.find("105.00"), std::string::npos);
  // Only the code lines were asked for, so no WARSTIN name followed by a linetype group 6 may
  // appear.
  EXPECT_EQ(drawing.find("WARSTIN\r\n  6"), std::string::npos);
}

TEST(CliTerrainOutput, ParametersRefused) {
  TempFolder dir;
  survey(dir);
  struct Case {
    const char* args;
    int status;
    const char* err;
  };
  // Status 1 is an option value refused while parsing; status 2 is a failure found afterwards,
  // such as an unreadable file, an inverted window or a grid too large. For example, a 0.001 m
  // cell over a 1e6 m square needs 1e9 × 1e9 cells, far above the 50000000 limit.
  const Case cases[] = {
      {"grid teren.meri -o g --cell 0", 1, "merilon-cli: opcja --cell"},
      {"grid teren.meri -o g --cell -1", 1, "merilon-cli: opcja --cell"},
      {"grid teren.meri -o g --cell nan", 1, "merilon-cli: opcja --cell"},
      {"grid teren.meri -o g --window 1,2,3", 1, "merilon-cli: opcja --window"},
      {"grid teren.meri -o g --window 1,2,3,x", 1, "merilon-cli: opcja --window"},
      {"grid teren.meri -o g --window 5,0,0,5", 2, "merilon-cli: Błędne okno siatki"},
      {"grid teren.meri -o g --cell 0.001 --window 0,0,1e6,1e6", 2,
       "merilon-cli: Siatka wysokości miałaby ponad 50000000 oczek"},
      {"grid teren.meri", 1, "merilon-cli: użycie: merilon-cli grid"},
      {"contours teren.meri -o w --interval 0", 1, "merilon-cli: opcja --interval"},
      {"contours teren.meri -o w --interval 0.0009", 1, "merilon-cli: opcja --interval"},
      {"contours teren.meri -o w --index-every 0", 1, "merilon-cli: opcja --index-every"},
      {"contours teren.meri -o w --index-every 2.5", 1, "merilon-cli: opcja --index-every"},
      {"export-dxf teren.meri -o e --contours --interval -1", 1, "merilon-cli: opcja --interval"},
      {"contours brak.meri -o w", 2, "merilon-cli: nie można odczytać pliku brak.meri"},
  };
  for (const Case& c : cases) {
    const testing::CliRun r = runCliIn(dir, c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    // Unlike the other tests, the message may appear anywhere in the error output, not only at its
    // start.
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << ": " << r.err;
  }
  // No file left behind by any of them.
  for (const char* f : {"g.asc", "w.dxf", "e.dxf"}) EXPECT_FALSE(std::filesystem::exists(dir / f));
}

}  // namespace
}  // namespace merilon
