// Breaklines read from DXF drawings: the heights of each kind of line, layers switched off,
// frozen or not asked for, blocks, the drawing's code page; drawings written by another library
// against that library's own reading; every drawing of the corpus read without harm.
#include "terrain/dxf_breaklines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "platform/number_text.h"
#include "support/test_program.h"

namespace merilon {
namespace {

// A drawing from "code value code value ..." (values without blanks), one item a line.
std::string dxf(const std::string& pairs) {
  // Each blank-separated word becomes its own line, so group codes and values alternate one per
  // line as DXF text needs. For that reason no value may contain a blank.
  std::istringstream in(pairs);
  std::string text;
  for (std::string word; in >> word;) text += word + "\n";
  return text;
}

std::string entities(const std::string& body) {
  // Wraps the body in an ENTITIES section followed by EOF.
  return "0 SECTION 2 ENTITIES " + body + " 0 ENDSEC 0 EOF";
}

// A layer table: KR plain, WYL switched off by its negative colour, and ZAMR frozen by flag 1.
const std::string kLayers =
    "0 SECTION 2 TABLES 0 TABLE 2 LAYER 0 LAYER 2 KR 70 0 62 1 0 LAYER 2 WYL 70 0 62 -3 "
    "0 LAYER 2 ZAMR 70 1 62 5 0 ENDTAB 0 ENDSEC ";

struct Read {
  std::vector<TerrainLine> lines;
  std::vector<std::string> log;
};

// Collects the log through the hook and expects every read to finish, whatever it skips.
Read read(const std::string& bytes, const DxfLayerFilter& filter = {}) {
  Read r;
  DxfPairReader reader;
  reader.openBytes(bytes);
  DxfBreaklineHooks hooks;
  hooks.log = [&r](const std::string& line) { r.log.push_back(line); };
  EXPECT_EQ(readDxfBreaklines(reader, filter, hooks, r.lines), DxfBreaklineResult::Finished);
  return r;
}

// "LAYER x,y,z x,y,z ..." with six decimals, the first vertex again after those of a closed line.
std::string describe(const TerrainLine& line) {
  std::string text = line.code;
  auto vertex = [&text](const TerrainLineVertex& v) {
    const double c[] = {v.x, v.y, v.z};
    for (int k = 0; k < 3; ++k) {
      std::string f = formatFixed(c[k], 6);
      // A mirrored or turned coordinate can come out as negative zero; printing it as zero keeps
      // the expected text independent of that sign.
      if (f == "-0.000000") f = "0.000000";
      text += (k == 0 ? " " : ",") + f;
    }
  };
  for (const auto& v : line.vertices) vertex(v);
  // A closed line lists its first vertex again, as the closed 3D POLYLINE case expects.
  if (line.closed && !line.vertices.empty()) vertex(line.vertices.front());
  return text;
}

std::string describe(const std::vector<TerrainLine>& lines) {
  std::string text;
  for (const auto& l : lines) text += describe(l) + "\n";
  return text;
}

// In the block case, B's base (1, 0, 0) is taken off, the rest turned 90 degrees and moved to
// (100, 200, 10), so (1, 0, 1) becomes (100, 200, 11) and (2, 0, 2) becomes (100, 201, 12). In the
// hidden case only the last LINE remains: wyl matches the switched-off WYL whatever its case, ZAMR
// is frozen, the third has group 60 set, and the POLYLINE is a mesh (flag 16). A 2D polyline
// vertex at height 0 takes the elevation, while one at 97 keeps its own.
TEST(DxfBreaklines, HeightsOfEveryKindOfLineAndTheLayersTaken) {
  const struct {
    const char* what;
    std::string drawing;
    DxfLayerFilter filter;
    std::string lines;
  } cases[] = {
      {"LINE and 3DLINE with both heights",
       entities("0 LINE 8 KR 10 1 20 2 30 3.5 11 4 21 5 31 6.25 0 3DLINE 8 KR 10 0 20 0 30 1 11 1 "
                "21 0 31 2"),
       {},
       "KR 1.000000,2.000000,3.500000 4.000000,5.000000,6.250000\n"
       "KR 0.000000,0.000000,1.000000 1.000000,0.000000,2.000000\n"},
      {"3D POLYLINE: its vertices' heights; closed",
       entities("0 POLYLINE 8 SK 66 1 70 9 10 0 20 0 30 0 0 VERTEX 8 SK 10 1 20 1 30 101 70 32 "
                "0 VERTEX 8 SK 10 2 20 1 30 102 70 32 0 VERTEX 8 SK 10 2 20 3 30 0 70 32 0 SEQEND"),
       {},
       "SK 1.000000,1.000000,101.000000 2.000000,1.000000,102.000000 2.000000,3.000000,0.000000 "
       "1.000000,1.000000,101.000000\n"},
      {"2D POLYLINE at its elevation; a vertex's own other height stays; bulges are chords",
       entities("0 POLYLINE 8 ROW 66 1 70 0 10 0 20 0 30 98.5 0 VERTEX 8 ROW 10 1 20 1 42 0.5 "
                "0 VERTEX 8 ROW 10 2 20 1 30 97 0 VERTEX 8 ROW 10 3 20 1 30 0 0 SEQEND"),
       {},
       "ROW 1.000000,1.000000,98.500000 2.000000,1.000000,97.000000 "
       "3.000000,1.000000,98.500000\n"},
      {"LWPOLYLINE at its elevation, and seen from below",
       entities("0 LWPOLYLINE 8 SK 90 2 70 0 38 101.25 10 1 20 2 42 1 10 3 20 4 "
                "0 LWPOLYLINE 8 SK 90 2 38 -7 10 1 20 2 10 3 20 4 210 0 220 0 230 -1"),
       {},
       "SK 1.000000,2.000000,101.250000 3.000000,4.000000,101.250000\n"
       "SK -1.000000,2.000000,7.000000 -3.000000,4.000000,7.000000\n"},
      {"layers switched off or frozen, invisible entities, meshes",
       kLayers + entities("0 LINE 8 wyl 10 0 20 0 30 1 11 1 21 1 31 1 0 LINE 8 ZAMR 10 0 20 0 30 "
                          "1 11 1 21 1 31 1 0 LINE 8 KR 60 1 10 0 20 0 30 1 11 1 21 1 31 1 "
                          "0 POLYLINE 8 KR 70 16 0 VERTEX 10 0 20 0 30 1 0 VERTEX 10 1 20 0 30 2 "
                          "0 SEQEND 0 LINE 8 KR 10 0 20 0 30 1 11 1 21 1 31 1"),
       {},
       "KR 0.000000,0.000000,1.000000 1.000000,1.000000,1.000000\n"},
      {"layers asked for, in any case; a line in 2D is a line too",
       entities("0 LINE 8 KR 10 0 20 0 11 1 21 1 0 LINE 8 SK 10 0 20 0 30 1 11 1 21 1 31 1 "
                "0 LINE 10 0 20 0 30 1 11 1 21 1 31 1"),
       {"kr", "0"},
       "KR 0.000000,0.000000,0.000000 1.000000,1.000000,0.000000\n"
       "0 0.000000,0.000000,1.000000 1.000000,1.000000,1.000000\n"},
      {"a block raised and turned; layer 0 in it is the reference's",
       "0 SECTION 2 BLOCKS 0 BLOCK 2 B 10 1 20 0 30 0 0 LINE 8 0 10 1 20 0 30 1 11 2 21 0 "
       "31 2 0 ENDBLK 0 ENDSEC " +
           entities("0 INSERT 8 KR 2 B 10 100 20 200 30 10 50 90"),
       {},
       "KR 100.000000,200.000000,11.000000 100.000000,201.000000,12.000000\n"},
      {"a layer name in the drawing's code page",
       "0 SECTION 2 HEADER 9 $ACADVER 1 AC1009 9 $DWGCODEPAGE 3 ANSI_1250 0 ENDSEC " +
           entities("0 LINE 8 SKARPA_\xA3 10 0 20 0 30 1 11 1 21 1 31 1"),
       {"skarpa_Ł"},
       "SKARPA_Ł 0.000000,0.000000,1.000000 1.000000,1.000000,1.000000\n"},
      {"a number that does not read leaves its line out",
       entities("0 LINE 8 KR 10 0 20 0 30 x 11 1 21 1 31 1 0 LINE 8 KR 10 0 20 0 30 2 11 1 21 "
                "1 31 1"),
       {},
       "KR 0.000000,0.000000,2.000000 1.000000,1.000000,1.000000\n"},
  };
  // In the LWPOLYLINE seen from below, extrusion (0, 0, -1) mirrors X and turns elevation -7 into
  // height 7: (1, 2) becomes (-1, 2, 7).
  for (const auto& c : cases) {
    const Read r = read(dxf(c.drawing), c.filter);
    EXPECT_EQ(describe(r.lines), c.lines) << c.what;
  }
  // A line on the switched-off layer is not kept but is counted in the log.
  const Read hidden = read(dxf(kLayers + entities("0 LINE 8 WYL 10 0 20 0 11 1 21 1")));
  EXPECT_EQ(hidden.log, (std::vector<std::string>{
                            "Pominięto linie niewidoczne (warstwy wyłączone lub zamrożone): 1"}));
}

// breaklineLayers lists layers by name and only those with a line holding a height. BUD's only
// line is flat, so BUD is left out. KR has one line with a height and one flat. A's line counts as
// having a height, though only its start has one.
TEST(DxfBreaklines, LayersToTickHoldALineWithAHeight) {
  const Read r =
      read(dxf(entities("0 LINE 8 KR 10 0 20 0 11 1 21 1 0 LINE 8 KR 10 0 20 0 30 1 11 1 21 1 31 1 "
                        "0 LINE 8 BUD 10 0 20 0 11 1 21 1 0 LINE 8 A 10 0 20 0 30 1 11 1 21 1")));
  const auto layers = breaklineLayers(r.lines);
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[0].name, "A");
  EXPECT_EQ(layers[0].lines, 1);
  EXPECT_EQ(layers[0].flatLines, 0);
  EXPECT_EQ(layers[1].name, "KR");
  EXPECT_EQ(layers[1].lines, 1);
  EXPECT_EQ(layers[1].flatLines, 1);
}

// The expected text files hold the other library's reading in this describe format, so six
// decimals, unsigned zero and the repeated first vertex must match them exactly.
TEST(DxfBreaklines, DrawingsOfAnotherLibraryAsItReadsThem) {
  for (const char* name : {"breaklines_R12", "breaklines_R2000"}) {
    const auto folder = std::filesystem::path(MERILON_TEST_DATA) / "dxf";
    const Read r = read(testing::readBytes(folder / (std::string(name) + ".dxf")));
    EXPECT_EQ(describe(r.lines), testing::readBytes(folder / (std::string(name) + ".txt"))) << name;
  }
}

// Skipped when the shared corpus is absent. With it, every file must finish under a 200,000 vertex
// cap, give lines of at least two finite vertices and stay within the cap in total.
TEST(DxfBreaklines, EveryDrawingOfTheCorpusReadsWithinItsLimits) {
  const auto corpus =
      std::filesystem::path(MERILON_SOURCE_DIR) / ".." / "shared" / "corpus" / "dxf";
  if (!std::filesystem::exists(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    DxfPairReader reader;
    std::string error;
    ASSERT_TRUE(reader.open(entry.path(), error)) << error;
    std::vector<TerrainLine> lines;
    DxfBreaklineHooks hooks;
    hooks.mostVertices = 200'000;
    EXPECT_EQ(readDxfBreaklines(reader, {}, hooks, lines), DxfBreaklineResult::Finished);
    long long vertices = 0;
    for (const TerrainLine& l : lines) {
      EXPECT_GE(l.vertices.size(), 2u) << entry.path();
      vertices += static_cast<long long>(l.vertices.size());
      for (const auto& v : l.vertices) {
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << entry.path();
      }
    }
    EXPECT_LE(vertices, hooks.mostVertices) << entry.path();
  }
  // Guards against a corpus that is found but mostly missing, where few files would pass
  // unnoticed.
  EXPECT_GT(files, 90);
}

}  // namespace
}  // namespace merilon
