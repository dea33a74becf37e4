// The breaklines gathered for the model from the user's choices: a drawing's layers (by default
// those holding a line with a height), the point codes, and what the log says of them.
#include "terrain/terrain_sources.h"

#include <gtest/gtest.h>

#include "points/point_store.h"
#include "support/scripted_platform.h"
#include "support/test_program.h"

namespace merilon {
namespace {

std::string drawing() {
  std::string text;
  const char* pairs[] = {"0", "SECTION", "2", "ENTITIES",
                         // KR: one line with heights, one in 2D; BUD: 2D only; SK: with heights.
                         "0", "LINE", "8", "KR", "10", "0", "20", "0", "30", "1", "11", "10", "21",
                         "0", "31", "2", "0", "LINE", "8", "KR", "10", "0", "20", "5", "11", "10",
                         "21", "5", "0", "LINE", "8", "BUD", "10", "0", "20", "9", "11", "10", "21",
                         "9", "0", "LINE", "8", "SK", "10", "0", "20", "7", "30", "3", "11", "10",
                         "21", "7", "31", "4", "0", "ENDSEC", "0", "EOF"};
  for (const char* p : pairs) text += std::string(p) + "\r\n";
  return text;
}

TEST(TerrainSources, TheDrawingsLayersAndThePointCodes) {
  testing::TempFolder folder;
  testing::writeBytes(folder / "linie.dxf", drawing());
  testing::ScriptedPlatform platform;
  PointStore points{platform};
  ASSERT_TRUE(points.initialise());
  for (const auto& [x, name] : {std::pair{1.0, "KR1"}, {2.0, "KR1"}, {3.0, "SK"}}) {
    ASSERT_TRUE(points.reservePoint());
    points.setPoint(points.pointCount(), x, 1, 100 + x, PointName::fromText(name), 0);
  }
  const std::string file = (folder / "linie.dxf").string();
  const struct {
    const char* what;
    std::string layers;
    bool codeLines;
    std::vector<std::string> codes;  // of the lines, in order
    std::vector<std::string> log;
    int flat;  // 2D lines among them, which the model's log counts
  } cases[] = {
      {"every layer with a height, its 2D lines counted",
       "",
       false,
       {"KR", "KR", "SK"},
       {"Linie nieciągłości z pliku " + file + ": 3 (warstwy: KR, SK)"},
       1},
      {"the layers asked for, one of them without heights, one not there",
       " sk, BUD ,BRAK",
       true,
       {"BUD", "SK", "KR1"},
       {"Warstwa BRAK nie ma linii z wysokościami w pliku " + file,
        "Warstwa BUD nie ma linii z wysokościami w pliku " + file,
        "Linie nieciągłości z pliku " + file + ": 2 (warstwy: SK)",
        "Linie z kodów punktów: 1 (z numerowanych symboli 1, wzdłuż trasy 0)"},
       1},
  };
  for (const auto& c : cases) {
    TerrainSourceSettings settings;
    settings.breaklineFile = file;
    settings.breaklineLayers = parseLayerList(c.layers);
    settings.codeLines = c.codeLines;
    TerrainSources sources;
    std::string error;
    ASSERT_EQ(collectTerrainSources(points, nullptr, settings, {}, sources, error),
              TerrainSourcesStatus::Ok)
        << error;
    std::vector<std::string> codes;
    for (const auto& l : sources.breaklines) codes.push_back(l.code);
    EXPECT_EQ(codes, c.codes) << c.what;
    EXPECT_EQ(sources.log, c.log) << c.what;
    EXPECT_EQ(sources.flatDrawingLines, c.flat) << c.what;
  }

  std::vector<DxfBreaklineLayer> layers;
  std::string error;
  ASSERT_EQ(readBreaklineLayers(file, {}, layers, error), TerrainSourcesStatus::Ok);
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[0].name + " " + std::to_string(layers[0].lines) + " " +
                std::to_string(layers[0].flatLines) + ", " + layers[1].name,
            "KR 1 1, SK");

  // A file that is no text DXF, or none at all, is a message.
  testing::writeBytes(folder / "bin.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22));
  for (const char* name : {"bin.dxf", "brak.dxf"}) {
    TerrainSourceSettings settings;
    settings.breaklineFile = folder / name;
    TerrainSources sources;
    std::string error;
    EXPECT_EQ(collectTerrainSources(points, nullptr, settings, {}, sources, error),
              TerrainSourcesStatus::CannotRead)
        << name;
    EXPECT_NE(error.find((folder / name).string()), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace merilon
