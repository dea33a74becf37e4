// merilon-cli height, run as a separate process.
#include <gtest/gtest.h>

#include <string>

#include "cli/cli_run.h"
#include "support/test_program.h"

namespace merilon {
namespace {

using testing::crlf;
using testing::runCliIn;
using testing::TempFolder;
using testing::writeBytes;

// A square with its centre raised and one point far east, whose long border triangles the
// maximum edge takes away: a vertex, a position inside, one in the east part, two outside.
TEST(CliHeight, HeightsAtPositionsWithAndWithoutMaximumEdge) {
  TempFolder dir;
  // Seven points, but the model reports six: the one with height -99999999 is not used.
  writeBytes(dir / "teren.meri",
             crlf({"@MERI_PUNKT_1.0,", ",", "7501600,5784980,100,\"1\",0,1",
                   "7501700,5784980,110,\"2\",0,2", "7501700,5785080,120,\"3\",0,3",
                   "7501600,5785080,105,\"4\",0,4", "7501650,5785030,112.5,\"5\",0,5",
                   "7501900,5785030,100,\"6\",0,6", "7501610,5785000,-99999999,\"7\",0,7"}));
  // Five X Y pairs: point 5 itself, a position inside, one between the square and point 6, one
  // west of the square and one far away.
  const std::string at = " 7501650 5785030 7501625 5785005.5 7501800 5785030 7501500 5785000 -5 3";
  testing::CliRun plain = runCliIn(dir, "height teren.meri" + at);
  ASSERT_EQ(plain.status, 0) << plain.err;
  // rfind with position 0 is a prefix test; the build time that follows varies, so only the start
  // is compared. The square with its centre makes four triangles, and point 6 with points 2 and 3
  // makes the fifth.
  EXPECT_EQ(plain.err.rfind("Model terenu: punkty 6, trójkąty 5, linie nieciągłości 0\n"
                            "Czas budowy modelu terenu: ",
                            0),
            0u)
      << plain.err;
  testing::CliRun cut = runCliIn(dir, "height teren.meri --max-edge 150" + at);
  ASSERT_EQ(cut.status, 0) << cut.err;
  // The edge from point 2 to point 6 runs 200 east and 50 north, about 206 m, which is over 150.
  // So that triangle goes and four remain.
  EXPECT_EQ(cut.err.rfind("Model terenu: punkty 6, trójkąty 4,", 0), 0u) << cut.err;
  writeBytes(dir / "out.txt", plain.out + cut.out);
  testing::expectGolden(dir / "out.txt", "terrain_height.txt");
}

// Wrong arguments end with status 1, and an unreadable file or too few points with height end with
// status 2. No case writes to standard output.
TEST(CliHeight, StatusesForWrongUseAndTooFewPoints) {
  TempFolder dir;
  writeBytes(dir / "dwa.meri",
             crlf({"@MERI_PUNKT_1.0,", ",", "0,0,1,\"1\",0,1", "10,0,2,\"2\",0,2"}));
  struct Case {
    const char* args;
    int status;
    const char* err;
  };
  const Case cases[] = {
      {"height dwa.meri 1", 1, "merilon-cli: użycie: merilon-cli height PUNKTY.meri X Y"},
      {"height dwa.meri 1 2 3", 1, "merilon-cli: użycie: merilon-cli height PUNKTY.meri X Y"},
      {"height dwa.meri 1 x", 1, "merilon-cli: niepoprawne współrzędne 1 x (dwie liczby X Y)"},
      {"height dwa.meri 1 2 --max-edge -0.5", 1, "merilon-cli: opcja --max-edge"},
      {"height brak.meri 1 2", 2, "merilon-cli: nie można odczytać pliku brak.meri"},
      {"height dwa.meri 1 2", 2,
       "merilon-cli: Za mało punktów z wysokością do budowy modelu terenu"},
  };
  for (const Case& c : cases) {
    const testing::CliRun r = runCliIn(dir, c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << c.args << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.args;
  }
}

}  // namespace
}  // namespace merilon
