// merilon-cli's terrain options, run as a separate process: breaklines of a drawing and of the
// point codes make the model's heights linear along them, where the points alone would not.
#include <gtest/gtest.h>

#include <string>

#include "cli/cli_run.h"
#include "support/test_program.h"
#include "terrain/terrain_settings.h"

namespace merilon {
namespace {

using testing::crlf;
using testing::runCliIn;
using testing::TempFolder;
using testing::writeBytes;

// Two kerb points at heights 10 and 20 across a narrow rhombus whose other corners lie at 0:
// alone, the points are triangled along the short diagonal, which makes the height 0 half-way
// between the kerb points and 5 a quarter of the way; the kerb as a breakline gives 15 and 12.5.
struct TerrainOptionsCli : ::testing::Test {
  TempFolder dir;
  void SetUp() override {
    writeBytes(dir / "krawedz.meri",
               crlf({"@MERI_PUNKT_1.0,", ",", "3,0,10,\"KR\",0,1", "2,5,0,\"T\",0,2",
                     "3,10,20,\"KR\",0,3", "4,5,0,\"T\",0,4"}));
    writeBytes(dir / "numery.meri",
               crlf({"@MERI_PUNKT_1.0,", ",", "3,10,20,\"KR1\",0,1", "2,5,0,\"T\",0,2",
                     "3,0,10,\"KR1\",0,3", "4,5,0,\"T\",0,4"}));
    // A straight axis northwards along X = 0 from chainage 0 at Y = -10: the kerb lies 3 m to
    // the right, at chainages 10.00 and 20.00.
    writeBytes(dir / "os.TRS", crlf({"TRASA", "\"OS\",\"prosta\",x,0,2",
                                     "1,0.0000,0.0000,-10.0000,0.0000000000,0,0",
                                     "2,40.0000,0.0000,30.0000,0.0000000000,0,0"}));
    std::string drawing;
    for (const char* p : {"0",  "SECTION", "2",  "ENTITIES", "0",  "LINE",   "8",  "KR",
                          "10", "3",       "20", "0",        "30", "10",     "11", "3",
                          "21", "10",      "31", "20",       "0",  "ENDSEC", "0",  "EOF"}) {
      drawing += std::string(p) + "\r\n";
    }
    writeBytes(dir / "linie.dxf", drawing);
  }
};

TEST_F(TerrainOptionsCli, HeightsBetweenBreaklineVertices) {
  const struct {
    const char* args;
    const char* heights;  // at (3, 5) and (3, 2.5)
  } cases[] = {
      {"height krawedz.meri", "0.000 5.000"},
      {"height krawedz.meri --breaklines linie.dxf", "15.000 12.500"},
      {"height krawedz.meri --breaklines linie.dxf --breakline-layers kr", "15.000 12.500"},
      {"height krawedz.meri --breaklines linie.dxf --breakline-layers SK", "0.000 5.000"},
      {"height numery.meri --code-lines", "15.000 12.500"},
      {"height krawedz.meri --code-lines", "0.000 5.000"},
      {"height krawedz.meri --code-lines --alignment os.TRS", "15.000 12.500"},
      {"height krawedz.meri --code-lines --alignment os.TRS --line-codes ' SK, KR '",
       "15.000 12.500"},
      {"height krawedz.meri --code-lines --alignment os.TRS --line-codes kr", "0.000 5.000"},
      {"height krawedz.meri --code-lines --alignment os.TRS --line-gap 10", "15.000 12.500"},
      {"height krawedz.meri --code-lines --alignment os.TRS --line-gap 9.99", "0.000 5.000"},
  };
  for (const auto& c : cases) {
    const testing::CliRun r = runCliIn(dir, std::string(c.args) + " 3 5 3 2.5");
    ASSERT_EQ(r.status, 0) << c.args << ": " << r.err;
    const std::string heights = c.heights;
    const std::size_t blank = heights.find(' ');
    EXPECT_EQ(r.out,
              "3\t5\t" + heights.substr(0, blank) + "\n3\t2.5\t" + heights.substr(blank + 1) + "\n")
        << c.args;
  }
  const testing::CliRun logged = runCliIn(dir,
                                          "height krawedz.meri 3 5 --breaklines linie.dxf "
                                          "--code-lines --alignment os.TRS");
  EXPECT_EQ(logged.err.rfind("Linie nieciągłości z pliku linie.dxf: 1 (warstwy: KR)\n"
                             "Linie z kodów punktów: 1 (z numerowanych symboli 0, wzdłuż trasy "
                             "1)\nModel terenu: punkty 4, trójkąty 2, linie nieciągłości 2\n",
                             0),
            0u)
      << logged.err;
}

TEST_F(TerrainOptionsCli, OptionsThatCannotBeUsed) {
  const struct {
    const char* args;
    int status;
    const char* err;
  } cases[] = {
      {"--breakline-layers KR", 1,
       "merilon-cli: opcja --breakline-layers wymaga opcji --breaklines"},
      {"--line-codes KR", 1, "merilon-cli: opcja --line-codes wymaga opcji --code-lines"},
      {"--code-lines --line-gap 0", 1, "merilon-cli: opcja --line-gap"},
      {"--breaklines brak.dxf", 2, "merilon-cli: nie można odczytać pliku brak.dxf"},
      {"--code-lines --alignment brak.TRS", 2, "merilon-cli: nie można odczytać pliku brak.TRS"},
      {"--code-lines --no-code-lines", 1,
       "merilon-cli: opcje --code-lines i --no-code-lines wykluczają się"},
  };
  for (const auto& c : cases) {
    const testing::CliRun r = runCliIn(dir, std::string("height krawedz.meri 3 5 ") + c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << c.args << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.args;
  }
}

// What "Model terenu" saved (MERI_TEREN.knf in the program folder) is the default of every
// option; an option given overrides it.
TEST_F(TerrainOptionsCli, SavedModelSettingsUnderTheOptions) {
  const std::string along = "height krawedz.meri --alignment os.TRS";
  const struct {
    std::vector<std::string> saved;  // empty: no file
    std::string args;
    const char* heights;  // at (3, 5) and (3, 2.5)
  } cases[] = {
      {{}, "height numery.meri", "0.000 5.000"},
      {{"LINIEKODOW,1"}, "height numery.meri", "15.000 12.500"},
      {{"LINIEKODOW,1"}, along, "15.000 12.500"},
      {{"LINIEKODOW,1"}, along + " --no-code-lines", "0.000 5.000"},
      {{"LINIEKODOW,1", "KODYLINII,SK"}, along, "0.000 5.000"},
      {{"LINIEKODOW,1", "KODYLINII,SK"}, along + " --line-codes KR", "15.000 12.500"},
      {{"LINIEKODOW,1", "PRZERWA,9.99"}, along, "0.000 5.000"},
      {{"LINIEKODOW,1", "PRZERWA,9.99"}, along + " --line-gap 10", "15.000 12.500"},
      // Every border edge is longer than 5.09 m: no triangle is left.
      {{"MAXBOK,5.09"}, "height krawedz.meri", "- -"},
      {{"MAXBOK,5.09"}, "height krawedz.meri --max-edge 0", "0.000 5.000"},
      {{"WARSTWA,SK"}, "height krawedz.meri --breaklines linie.dxf", "0.000 5.000"},
      {{"WARSTWA,SK"},
       "height krawedz.meri --breaklines linie.dxf --breakline-layers KR",
       "15.000 12.500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    std::filesystem::remove(dir / kTerrainSettingsFile);
    if (!c.saved.empty()) writeBytes(dir / kTerrainSettingsFile, crlf(c.saved));
    const testing::CliRun r = runCliIn(dir, c.args + " 3 5 3 2.5");
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string heights = c.heights;
    const std::size_t blank = heights.find(' ');
    EXPECT_EQ(r.out, "3\t5\t" + heights.substr(0, blank) + "\n3\t2.5\t" +
                         heights.substr(blank + 1) + "\n");
  }
  // The contours: the saved interval and index step, or those the options give.
  const struct {
    std::vector<std::string> saved;
    const char* options;
    const char* same;  // the options that give the same drawing without the file
  } contours[] = {
      {{"CIECIE,5", "GLOWNA,2"}, "", "--interval 5 --index-every 2"},
      {{"CIECIE,5", "GLOWNA,2"}, "--interval 2.5", "--interval 2.5 --index-every 2"},
  };
  for (const auto& c : contours) {
    SCOPED_TRACE(c.options);
    std::filesystem::remove(dir / kTerrainSettingsFile);
    ASSERT_EQ(
        runCliIn(dir, std::string("contours krawedz.meri -o bez.dxf --force ") + c.same).status, 0);
    writeBytes(dir / kTerrainSettingsFile, crlf(c.saved));
    ASSERT_EQ(
        runCliIn(dir, std::string("contours krawedz.meri -o z.dxf --force ") + c.options).status,
        0);
    EXPECT_EQ(testing::readBytes(dir / "z.dxf"), testing::readBytes(dir / "bez.dxf"));
  }
}

}  // namespace
}  // namespace merilon
