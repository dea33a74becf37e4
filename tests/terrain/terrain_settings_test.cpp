// MERI_TEREN.knf: what "Model terenu" was last given, written and read back.
#include "terrain/terrain_settings.h"

#include <gtest/gtest.h>

#include "support/test_program.h"

namespace merilon {
namespace {

TEST(TerrainSettingsFileTest, RoundTripAndValuesOutOfRange) {
  testing::TempFolder folder;
  const auto file = folder.path() / kTerrainSettingsFile;
  TerrainSettings s;
  // A layer name holding a comma and a non-ASCII letter must come back whole from the
  // comma-separated file.
  s.breaklineLayers = {"KRAWEZNIKI", "Skarpa, góra"};
  s.codeLines = true;
  s.lineCodes = "KR, ROW";
  s.lineGap = 12.5;
  s.maxBorderEdge = 80;
  s.contourInterval = 0.25;
  s.indexEvery = 4;
  s.gridCell = 0.5;
  std::string error;
  ASSERT_TRUE(writeTerrainSettings(file, s, error)) << error;
  TerrainSettings back;
  readTerrainSettings(file, back);
  EXPECT_EQ(back, s);
  // A value out of range keeps the one read before it.
  const struct {
    const char* line;
    double interval;
    int every;
  } cases[] = {
      {"CIECIE,0.01", 0.01, 4},  {"CIECIE,0.0099", 0.25, 4}, {"CIECIE,1000", 1000, 4},
      {"GLOWNA,100", 0.25, 100}, {"GLOWNA,101", 0.25, 4},    {"GLOWNA,0", 0.25, 4},
      {"GLOWNA,x", 0.25, 4},
  };
  // Each case writes the full settings again and appends one line after the saved CIECIE and
  // GLOWNA, so an accepted value replaces 0.25 or 4 and a refused one leaves them. These cases
  // accept intervals 0.01 and 1000 and an index step of 100, and refuse 0.0099, 101, 0 and a
  // non-number.
  for (const auto& c : cases) {
    ASSERT_TRUE(writeTerrainSettings(file, s, error));
    testing::writeBytes(file, testing::readBytes(file) + c.line + "\r\n");
    TerrainSettings r;
    readTerrainSettings(file, r);
    EXPECT_EQ(r.contourInterval, c.interval) << c.line;
    EXPECT_EQ(r.indexEvery, c.every) << c.line;
  }
}

}  // namespace
}  // namespace merilon
