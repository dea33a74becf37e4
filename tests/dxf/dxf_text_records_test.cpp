// DXF to text records: the entity handlers on drawings written for each case, the command as a
// user runs it (dialog, question, log, abort, record structure), and every drawing of the
// corpus, cross-checked against GDAL's reading of its points and texts.
#include "dxf/dxf_text_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <tuple>

#include "dxf/dxf_read_command.h"
#include "platform/number_text.h"
#include "platform/text_file.h"
#include "support/test_program.h"

namespace merilon {
namespace {

using Lines = std::vector<std::string>;

// A drawing from "code value" pairs separated by "|": "0 POINT|8 0|10 1".
std::string dxf(const std::string& pairs) {
  // Only the first blank splits a pair, so values may hold blanks. For example, "0 POINT|8 0"
  // becomes "0\r\nPOINT\r\n8\r\n0\r\n". A piece without a blank gives an empty value line.
  std::string out;
  std::size_t start = 0;
  // The <= lets the piece after the last '|' be written even when it is empty.
  while (start <= pairs.size()) {
    std::size_t end = pairs.find('|', start);
    if (end == std::string::npos) end = pairs.size();
    const std::string pair = pairs.substr(start, end - start);
    const std::size_t blank = pair.find(' ');
    out += pair.substr(0, blank) + "\r\n" +
           (blank == std::string::npos ? "" : pair.substr(blank + 1)) + "\r\n";
    start = end + 1;
  }
  return out;
}

// Tests put kEntities before their entities and kEnd after them, closing the section and the file.
const std::string kEntities = "0 SECTION|2 ENTITIES|";
const std::string kEnd = "|0 ENDSEC|0 EOF";

struct Converted {
  Lines records;
  Lines log;
};

// Wraps one conversion of bytes, with an optional coordinate mapping and block-entity limit,
// collecting records and log lines separately.
Converted convert(const std::string& bytes, const CoordinateMapping& mapping = {},
                  long long mostBlockEntities = 8'000'000) {
  Converted c;
  DxfPairReader reader;
  reader.openBytes(bytes);
  DxfTextHooks hooks;
  hooks.mostBlockEntities = mostBlockEntities;
  hooks.log = [&c](const std::string& l) { c.log.push_back(l); };
  convertDxfPairsToText(reader, mapping, c.records, hooks);
  return c;
}

// A block of a name and base point holding the given pairs.
std::string block(const std::string& name, const std::string& base, const std::string& pairs) {
  // Every block is on layer 0 with flags 0. The base point pairs are spliced in as given, and the
  // pairs are followed by ENDBLK.
  return "0 BLOCK|8 0|2 " + name + "|70 0|" + base + "|3 " + name + "|" + pairs + "0 ENDBLK|8 0|";
}

TEST(DxfTextRecords, Blocks) {
  // A point and a spot height, 1 right and 2 up of the base point (10, 10, 0).
  const std::string h = block("H", "10 10|20 10|30 0",
                              "0 POINT|8 0|10 11|20 10|30 5|0 TEXT|8 0|10 10|20 12|30 0|40 1|1 "
                              "100.50|");
  const std::string tables =
      "0 SECTION|2 TABLES|0 TABLE|2 LAYER|0 LAYER|2 OFF|62 -7|0 ENDTAB|0 ENDSEC|";
  struct Case {
    const char* what;
    std::string blocks;
    std::string entities;
    Lines records;
    Lines log;
    long long limit = 8'000'000;
    std::string tables = {};
  };
  // Each block Bk holds a point at height k and inserts the next block. B17 holds only its point.
  std::string chain;  // B0 inserts B1 ... B17, each with a point at the height of its number
  for (int k = 0; k < 18; ++k) {
    const std::string n = std::to_string(k), inner = std::to_string(k + 1);
    chain += block("B" + n, "10 0|20 0|30 0",
                   "0 POINT|10 0|20 0|30 " + n + "|" +
                       (k < 17 ? "0 INSERT|2 B" + inner + "|10 0|20 0|" : std::string()));
  }
  Lines chainRecords;
  // Only heights 0 to 15 come back, so the sixteenth level of nesting is the last one expanded.
  for (int k = 0; k < 16; ++k) chainRecords.push_back("0.00,0.00," + std::to_string(k) + ".00");
  const Case cases[] = {
      {"the base point goes to the insertion point",
       h,
       "0 INSERT|8 0|2 H|10 100|20 200|30 0",
       {"101.00,200.00,5.00", "100.00,202.00,100.50"},
       {}},
      {"rotated and scaled, the height with the Z scale and the insertion's Z",
       h,
       "0 INSERT|8 0|2 h|10 100|20 200|30 1|41 2|42 2|43 3|50 90",
       {"100.00,202.00,16.00", "96.00,200.00,100.50"},
       {}},
      {"nested references turn with the outer one",
       h + block("N", "10 0|20 0|30 0", "0 INSERT|8 0|2 H|10 5|20 0|30 0|50 90|"),
       "0 INSERT|8 0|2 N|10 100|20 200|50 90",
       {"99.00,205.00,5.00", "100.00,203.00,100.50"},
       {}},
      {"MINSERT: rows and columns, spacing turned but not scaled",
       block("P", "10 0|20 0|30 0", "0 POINT|10 1|20 0|30 0|"),
       "0 INSERT|2 P|10 0|20 0|41 2|42 2|70 2|71 2|44 10|45 20|50 90",
       {"0.00,2.00,0.00", "0.00,12.00,0.00", "-20.00,2.00,0.00", "-20.00,12.00,0.00"},
       {}},
      {"an extrusion of (0, 0, -1) mirrors X and Z",
       h,
       "0 INSERT|2 H|10 100|20 200|30 0|210 0|220 0|230 -1",
       {"-101.00,200.00,-5.00", "-100.00,202.00,100.50"},
       {}},
      {"a polyline in object coordinates inside a block is named once",
       block("O", "10 0|20 0|30 0",
             "0 LWPOLYLINE|90 1|210 0|220 0|230 -1|10 1|20 1|0 POLYLINE|66 1|210 0|220 0|230 "
             "-1|0 VERTEX|10 1|20 1|0 SEQEND|0 POINT|10 1|20 1|"),
       "0 INSERT|2 O|10 0|20 0|70 2|44 1",
       {"1.00,1.00,0.00", "2.00,1.00,0.00"},
       {"LWPOLYLINE zapisana z OCS nie potrafię zdekodować",
        "POLYLINE zapisana z OCS nie potrafię zdekodować"}},
      {"a block inserting itself is expanded once",
       block("S", "10 0|20 0|30 0", "0 POINT|10 1|20 1|30 1|0 INSERT|2 S|10 10|20 0|"),
       "0 INSERT|2 S|10 0|20 0",
       {"1.00,1.00,1.00"},
       {"Blok S wstawia sam siebie: tego wstawienia nie rozwinięto"}},
      {"a block inserting itself through another",
       block("A", "10 0|20 0|30 0", "0 INSERT|2 B|10 0|20 0|") +
           block("B", "10 0|20 0|30 0", "0 POINT|10 2|20 2|30 2|0 INSERT|2 A|10 0|20 0|"),
       "0 INSERT|2 A|10 0|20 0",
       {"2.00,2.00,2.00"},
       {"Blok A wstawia sam siebie: tego wstawienia nie rozwinięto"}},
      {"layer 0 inside a block is the reference's layer",
       block("T", "10 0|20 0|30 0", "0 TEXT|8 0|10 1|20 1|1 12.50|0 TEXT|8 X|10 2|20 2|1 7.25|"),
       "0 POINT|8 PUNKTY|10 1|20 1|30 12.5|0 INSERT|8 RZEDNE|2 T|10 0|20 0",
       {"1.00,1.00,12.50", "2.00,2.00,7.25"},
       {"Pominięto opisy punktów z warstw NR_PKTOW, SYMB-PKT, SYMBOLE, PIKPOPRZ i RZEDNE: 1"}},
      {"a hidden reference hides its attributes; hidden layers inside blocks",
       block("Q", "10 0|20 0|30 0", "0 POINT|8 OFF|10 1|20 1|0 POINT|8 0|10 3|20 3|"),
       "0 INSERT|8 OFF|2 Q|10 0|20 0|66 1|0 ATTRIB|8 V|10 1|20 1|1 5.5|0 SEQEND|0 INSERT|8 V|2 "
       "Q|10 0|20 0",
       {"3.00,3.00,0.00"},
       {"Pominięto obiekty niewidoczne (warstwy wyłączone lub zamrożone): 3"},
       8'000'000,
       tables},
      {"attributes are texts where they stand; invisible ones and stray ones give nothing",
       h,
       "0 INSERT|8 0|2 H|10 100|20 200|50 45|41 3|66 1|0 ATTRIB|8 0|10 50|20 60|30 0|1 "
       "Rz=123,45|2 RZ|0 ATTRIB|8 0|10 51|20 61|1 9.99|2 X|70 1|0 ATTRIB|10 52|20 62|1 P12|0 "
       "SEQEND|0 ATTRIB|10 0|20 0|1 3.0",
       {"102.12,202.12,5.00", "98.59,201.41,100.50", "50.00,60.00,123.45"},
       {"Pominięto obiekty niewidoczne (warstwy wyłączone lub zamrożone): 1",
        "Teksty bez rzędnej: 1"}},
      {"attributes of a reference inside a block lie in that block",
       block("E", "10 0|20 0|30 0", "0 ATTDEF|10 0|20 0|1 0.00|2 RZ|") +
           block("W", "10 0|20 0|30 0",
                 "0 INSERT|2 E|10 0|20 0|66 1|0 ATTRIB|10 3|20 0|1 44.5|0 SEQEND|"),
       "0 INSERT|2 W|10 100|20 200|50 90",
       {"100.00,203.00,44.50"},
       {}},
      {"nesting deeper than 16 blocks is cut off",
       chain,
       "0 INSERT|2 B0|10 0|20 0",
       chainRecords,
       {"Bloków zagnieżdżonych głębiej niż 16 poziomów nie rozwinięto"}},
      {"the expansion stops after its count of entities",
       block("P", "10 0|20 0|30 0", "0 POINT|10 1|20 0|30 0|"),
       "0 INSERT|2 P|10 0|20 0|70 3|71 2|44 1|45 1",
       {"1.00,0.00,0.00", "2.00,0.00,0.00", "3.00,0.00,0.00", "1.00,1.00,0.00", "2.00,1.00,0.00"},
       {"Rozwijanie bloków przerwano po 5 obiektach"},
       5},
      {"exactly its count of entities is expanded whole",
       block("P", "10 0|20 0|30 0", "0 POINT|10 1|20 0|30 0|"),
       "0 INSERT|2 P|10 0|20 0|70 5|44 1",
       {"1.00,0.00,0.00", "2.00,0.00,0.00", "3.00,0.00,0.00", "4.00,0.00,0.00", "5.00,0.00,0.00"},
       {},
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The optional tables come first, so layer states are known before blocks and entities are
    // read.
    const Converted got = convert(dxf(c.tables + "0 SECTION|2 BLOCKS|" + c.blocks + "0 ENDSEC|" +
                                      kEntities + c.entities + kEnd),
                                  {}, c.limit);
    EXPECT_EQ(got.records, c.records);
    EXPECT_EQ(got.log, c.log);
  }
}

// A reference that is not shown hides all it places: the entities of its block on layer 0 and
// on shown layers, nested references, its attributes.
TEST(DxfTextRecords, HiddenReferencesHideTheirWholeBlock) {
  // OFF and layer 0 are off by a negative colour, FRZ is frozen by flag 1, and V is shown. In P,
  // the points at (1, 1) and (2, 2) and the text at (3, 3) are on layer 0, V and layer 0. N places
  // P at (10, 0) on layer 0. M places P on OFF, with an attribute, beside its own layer-0 point at
  // (0, 9).
  const std::string drawing =
      std::string(
          "0 SECTION|2 TABLES|0 TABLE|2 LAYER|0 LAYER|2 OFF|70 0|62 -7|0 LAYER|2 FRZ|70 1|62 7|0 "
          "LAYER|2 V|70 0|62 7|0 LAYER|2 0|70 0|62 -7|0 ENDTAB|0 ENDSEC|") +
      "0 SECTION|2 BLOCKS|" +
      block("P", "10 0|20 0|30 0",
            "0 POINT|8 0|10 1|20 1|0 POINT|8 V|10 2|20 2|0 TEXT|8 0|10 3|20 3|1 5.5|") +
      block("N", "10 0|20 0|30 0", "0 INSERT|8 0|2 P|10 10|20 0|") +
      block("M", "10 0|20 0|30 0",
            "0 INSERT|8 OFF|2 P|10 20|20 0|66 1|0 ATTRIB|8 0|10 0|20 0|1 7.5|0 SEQEND|0 "
            "POINT|8 0|10 0|20 9|") +
      "0 ENDSEC|" + kEntities;
  const std::string attribute = "|66 1|0 ATTRIB|8 V|10 0|20 0|1 6.5|0 SEQEND";
  struct Case {
    const char* what;
    std::string entities;
    Lines records;
  };
  const Case cases[] = {
      {"on a layer switched off", "0 INSERT|8 OFF|2 P|10 0|20 0" + attribute, {}},
      {"on a frozen layer", "0 INSERT|8 FRZ|2 P|10 0|20 0" + attribute, {}},
      {"invisible", "0 INSERT|8 V|60 1|2 P|10 0|20 0" + attribute, {}},
      {"nested through layer 0", "0 INSERT|8 off|2 N|10 0|20 0" + attribute, {}},
      {"without a layer, on layer 0 switched off",
       "0 POINT|10 5|20 5|0 INSERT|2 P|10 0|20 0" + attribute,
       {}},
      {"hidden inside a shown block", "0 INSERT|8 V|2 M|10 0|20 0", {"0.00,9.00,0.00"}},
      {"shown: layer 0 is the reference's",
       "0 INSERT|8 V|2 N|10 0|20 0" + attribute,
       {"11.00,1.00,0.00", "12.00,2.00,0.00", "13.00,3.00,5.50", "0.00,0.00,6.50"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Converted got = convert(dxf(drawing + c.entities + kEnd));
    EXPECT_EQ(got.records, c.records);
    const bool hidden = std::any_of(got.log.begin(), got.log.end(), [](const std::string& l) {
      return l.starts_with("Pominięto obiekty niewidoczne");
    });
    // Only the fully shown case has four records. Every other case must log hidden objects.
    EXPECT_EQ(hidden, c.records.size() != 4);
  }
}

// Base maps of height blocks written by another library, with the records that library's own
// expansion of the blocks gives (tests/data/dxf/make_height_blocks.py wrote both).
TEST(DxfTextRecords, HeightBlocksAsAnotherLibraryExpandsThem) {
  const auto folder = std::filesystem::path(MERILON_SOURCE_DIR) / "tests" / "data" / "dxf";
  for (const char* release : {"R12", "R2000", "R2013", "R2018"}) {
    SCOPED_TRACE(release);
    const std::string name = std::string("height_blocks_") + release;
    DxfPairReader reader;
    std::string error;
    ASSERT_TRUE(reader.open(folder / (name + ".dxf"), error));
    Lines records;
    convertDxfPairsToText(reader, CoordinateMapping{}, records, DxfTextHooks{});
    // Both sides are sorted, so only the set of records must agree with the other library, not
    // their order.
    std::sort(records.begin(), records.end());
    Lines expected;
    std::ifstream in(folder / (name + ".txt"));
    for (std::string line; std::getline(in, line);) expected.push_back(line);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(records, expected);
  }
}

TEST(DxfTextRecords, EntityHandlers) {
  struct Case {
    const char* what;
    std::string pairs;
    Lines records;
    Lines log;
  };
  const Case cases[] = {
      {"a spot height text with a comma",
       "0 TEXT|8 0|10 10|20 20|30 0|40 1|1 Rz=123,45",
       {"10.00,20.00,123.45"},
       {}},
      {"a 3D line",
       "0 LINE|8 0|10 1|20 2|30 3|11 4|21 5|31 6",
       {"1.00,2.00,3.00,1", "4.00,5.00,6.00,0"},
       {}},
      {"a flat line takes its end from group 11",
       "0 3DLINE|8 0|10 1|20 2|11 4|21 5|31 9",
       {"1.00,2.00,0.00,1", "4.00,5.00,0.00,0"},
       {}},
      {"two polylines",
       "0 POLYLINE|8 0|66 1|70 0|0 VERTEX|8 0|10 1|20 1|30 1|0 VERTEX|8 0|10 2|20 2|0 VERTEX|10 "
       "3|20 3|30 3|0 SEQEND|0 POLYLINE|66 1|0 VERTEX|10 7|20 7|0 SEQEND",
       {"1.00,1.00,1.00,1", "2.00,2.00,0.00,0", "3.00,3.00,3.00,0", "7.00,7.00,0.00,1"},
       {}},
      {"a 2D polyline lies at its header's elevation unless a vertex has its own height",
       "0 POLYLINE|66 1|70 1|10 0|20 0|30 152.25|0 VERTEX|10 1|20 1|0 VERTEX|10 2|20 2|30 0|0 "
       "VERTEX|10 3|20 3|30 7|0 SEQEND",
       {"1.00,1.00,152.25,1", "2.00,2.00,152.25,0", "3.00,3.00,7.00,0"},
       {}},
      {"a 3D polyline keeps the heights of its vertices",
       "0 POLYLINE|66 1|70 8|10 0|20 0|30 152.25|0 VERTEX|10 1|20 1|30 0|0 VERTEX|10 2|20 2|0 "
       "SEQEND",
       {"1.00,1.00,0.00,1", "2.00,2.00,0.00,0"},
       {}},
      {"a polyline in object coordinates",
       "0 POLYLINE|66 1|210 0|220 0|230 -1|0 VERTEX|10 1|20 1|0 SEQEND|0 POINT|10 5|20 6|30 7",
       {"5.00,6.00,7.00"},
       {"POLYLINE zapisana z OCS nie potrafię zdekodować"}},
      {"an extrusion along +Z is world coordinates",
       "0 POLYLINE|66 1|70 0|210 0|220 0|230 1|0 VERTEX|10 1|20 1|0 SEQEND",
       {"1.00,1.00,0.00,1"},
       {}},
      {"layers named TEXT and POINT start nothing",
       "0 POINT|8 TEXT|10 1|20 2|30 3|0 LINE|8 POINT|10 0|20 0|11 1|21 1",
       {"1.00,2.00,3.00", "0.00,0.00,0.00,1", "1.00,1.00,0.00,0"},
       {}},
      {"a text reading 10.0, an X reading 30",
       "0 TEXT|8 0|10 30|20 40|1 10.0|0 POINT|10 30|20 30|30 30",
       {"30.00,40.00,10.00", "30.00,30.00,30.00"},
       {}},
      {"groups in any order",
       "0 POINT|30 3|20 2|8 0|10 1|0 TEXT|1 -5.5|20 8|10 7",
       {"1.00,2.00,3.00", "7.00,8.00,-5.50"},
       {}},
      {"a text in object coordinates lands in the world's",
       "0 TEXT|10 5|20 6|30 0|210 0|220 0|230 -1|1 7,0",
       {"-5.00,6.00,7.00"},
       {}},
      {"lightweight polylines",
       "0 LWPOLYLINE|8 0|90 2|38 12.5|10 1|20 2|10 3|20 4|0 LWPOLYLINE|90 1|10 5|20 6",
       {"1.00,2.00,12.50,1", "3.00,4.00,12.50,0", "5.00,6.00,0.00,1"},
       {}},
      {"empty and blank texts give nothing",
       "0 TEXT|10 1|20 1|1 |0 TEXT|10 1|20 1|1    ",
       {},
       {"Teksty bez rzędnej: 2"}},
      {"an unreadable number spoils only its entity",
       "0 POINT|10 1,5|20 2|0 TEXT|10 1|20 2|1 KOMIN|0 POINT|10 4|20 5",
       {"4.00,5.00,0.00"},
       {"Nieczytelna liczba w wierszu 8 pliku DXF: 1,5", "Teksty bez rzędnej: 1"}},
      {"texts that are no spot heights are only counted",
       "0 TEXT|10 0|20 0|1 +12.5 m|0 TEXT|10 0|20 0|1 1 2|0 TEXT|10 0|20 0|1 P12",
       {"0.00,0.00,12.50"},
       {"Teksty bez rzędnej: 2"}},
      {"kinds that give no records are counted in one line",
       "0 HATCH|8 0|0 SPLINE|0 HATCH|0 INSERT|2 B|0 ATTRIB|1 5.5|0 SEQEND|0 DIMENSION|0 VERTEX",
       {},
       {"Pominięte obiekty: HATCH 2, SPLINE 1, DIMENSION 1", "Wstawienia bloków bez definicji: 1"}},
      {"an entity whose arithmetic overflows is left out, naming its line",
       "0 TEXT|10 1|20 2|30 3|210 1e308|220 1e308|230 1e308|1 7.0|0 POINT|10 4|20 5",
       {"4.00,5.00,0.00"},
       {"Pominięto obiekt DXF z wiersza 5: jego obliczone współrzędne wychodzą poza zakres "
        "liczb"}},
  };
  for (const Case& c : cases) {
    // The skipped kinds are reported in one line, in the order first met. An INSERT of an
    // undefined block is counted on its own line.
    SCOPED_TRACE(c.what);
    const Converted got = convert(dxf(kEntities + c.pairs + kEnd));
    EXPECT_EQ(got.records, c.records);
    EXPECT_EQ(got.log, c.log);
  }
}

// A text is a spot height only as one decimal number, with a height prefix or a unit at most.
TEST(DxfTextRecords, SpotHeightTexts) {
  // A height needs digits on both sides of one separator. "12", "12." and ".5" fail. A prefix such
  // as "Rz=" or "h:" and a lowercase "m" are accepted; "12.5 M" and "12.5mm" are not.
  const std::pair<const char*, const char*> cases[] = {
      {"Rz=123,45", "123.45"}, {"rz. 123,45", "123.45"}, {"123.4m", "123.40"},
      {"-0,50", "-0.50"},      {"P12", nullptr},         {"Łąka 12", nullptr},
      {"%%c0.60", nullptr},    {"12 13", nullptr},       {"1e5", nullptr},
      {"", nullptr},           {"H = 7.5", "7.50"},      {"h:12,0 m", "12.00"},
      {"Rz.245,30", "245.30"}, {"Rzędna: 1,5", "1.50"},  {"  +0.25  ", "0.25"},
      {"12", nullptr},         {"12.", nullptr},         {".5", nullptr},
      {"Rz 123,45", nullptr},  {"=12.5", nullptr},       {"Rz==1.5", nullptr},
      {"12.5mm", nullptr},     {"12,5,3", nullptr},      {"- 12.5", nullptr},
      {"12.5 M", nullptr},     {"1.5m2", nullptr},       {"Rz\\U+0119dna: 1,5", "1.50"},
  };
  for (const auto& [text, height] : cases) {
    SCOPED_TRACE(text);
    const Converted got =
        convert(dxf(kEntities + "0 TEXT|10 1|20 2|1 " + std::string(text) + kEnd));
    if (height) {
      EXPECT_EQ(got.records, Lines{std::string("1.00,2.00,") + height});
      EXPECT_TRUE(got.log.empty());
    } else {
      EXPECT_TRUE(got.records.empty());
      EXPECT_EQ(got.log, Lines{"Teksty bez rzędnej: 1"});
    }
  }
}

// Objects on layers switched off or frozen, and the labels of the program's own export, give no
// record; the log counts both.
TEST(DxfTextRecords, HiddenLayersAndExportLabels) {
  const std::string tables =
      "0 SECTION|2 TABLES|0 TABLE|2 LAYER|70 3|0 LAYER|2 AA|70 0|62 -7|0 LAYER|2 BB|70 1|62 "
      "7|0 LAYER|2 cc|70 0|62 7|0 ENDTAB|0 ENDSEC|";
  // Layer names match whatever the case. The six hidden objects are the text on aa, both entities
  // on BB, both polylines on AA, and the point made invisible by group 60. CC is shown and gives a
  // record.
  const Converted got = convert(
      dxf(tables + kEntities +
          "0 TEXT|8 aa|10 1|20 1|1 1.5|0 POINT|8 BB|10 2|20 2|0 LINE|8 BB|10 0|20 0|11 1|21 1|0 "
          "POLYLINE|8 AA|66 1|0 VERTEX|8 AA|10 1|20 1|0 SEQEND|0 LWPOLYLINE|8 AA|10 1|20 1|0 "
          "POINT|8 CC|10 3|20 3|30 1|0 POINT|8 0|60 1|10 4|20 4|0 TEXT|8 NR_PKTOW|10 5|20 5|1 "
          "12|0 TEXT|8 symbole|10 5|20 5|1 1.5|0 TEXT|8 SYMB-PKT|10 5|20 5|1 P1|0 TEXT|8 "
          "PIKPOPRZ|10 5|20 5|1 0.50|0 POINT|8 PUNKTY|10 6|20 6|30 2.5|0 TEXT|8 RZEDNE|10 6|20 "
          "6|1 2.50|0 TEXT|8 RZEDNE|10 7|20 7|1 2.50" +
          kEnd));
  // The RZEDNE text at (6, 6) sits on the PUNKTY point and is counted among the five labels. The
  // one at (7, 7) has no point under it and gives a record.
  EXPECT_EQ(got.records, (Lines{"3.00,3.00,1.00", "6.00,6.00,2.50", "7.00,7.00,2.50"}));
  EXPECT_EQ(got.log,
            (Lines{"Pominięto obiekty niewidoczne (warstwy wyłączone lub zamrożone): 6",
                   "Pominięto opisy punktów z warstw NR_PKTOW, SYMB-PKT, SYMBOLE, PIKPOPRZ i "
                   "RZEDNE: 5"}));
}

// An MTEXT is a spot height as a TEXT is, once its formatting codes are removed.
TEST(DxfTextRecords, MTextSpotHeights) {
  const std::pair<const char*, const char*> cases[] = {
      {"1 {\\fArial;Rz=123,45}", "123.45"},
      {"1 \\A1;{\\H0.7x;\\C1;245,30}\\P", "245.30"},
      {"3 {\\H2.5;12|3 3|1 .5 m}", "123.50"},
      {"1 \\U+0052z=1,5\\L", "1.50"},
      {"1 \\W0.8;\\T1.1;\\Q15;\\pxqc;-0,5\\l", "-0.50"},
      {"1 %%c0.60", nullptr},
      {"1 %%d12.5", nullptr},
      {"1 12\\P13", nullptr},
      {"1 12\\P.5", nullptr},
      {"1 \\S1^2;", nullptr},
      {"1 P\\~12.5", nullptr},
      {"1 \\H2.5", nullptr},
      {"1 {}", nullptr},
  };
  for (const auto& [content, height] : cases) {
    SCOPED_TRACE(content);
    const Converted got =
        convert(dxf(kEntities + "0 MTEXT|8 0|10 1|20 2|30 9|210 0|220 0|230 -1|" + content + kEnd));
    if (height) {
      EXPECT_EQ(got.records, Lines{std::string("1.00,2.00,") + height});
    } else {
      EXPECT_TRUE(got.records.empty());
      EXPECT_EQ(got.log, Lines{"Teksty bez rzędnej: 1"});
    }
  }
}

// Texts reach the log in the letters the drawing means: UTF-8 from release 2007 on, the code
// page of its header before, "\U+XXXX" in either.
TEST(DxfTextRecords, TextEncodings) {
  // The value is put where a number is due, so the unreadable-number log line shows the text as
  // decoded. Release AC1021 and later read UTF-8; bytes that are not valid UTF-8 there, and
  // earlier releases, use the header's code page.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"9 $ACADVER|1 AC1032", "\xC5\x81\xC4\x85ka", "Łąka"},
      {"9 $ACADVER|1 AC1021", "Caf\xC3\xA9", "Café"},
      {"9 $ACADVER|1 AC1020", "Caf\xC3\xA9", "CafĂ©"},
      {"9 $ACADVER|1 AC1021", "\xA3\xB9ka", "Łąka"},
      {"9 $ACADVER|1 AC1032", "\\U+0141\\U+0105ka \\U+D800 \\U+12", "Łąka \\U+D800 \\U+12"},
      {"", "\xA3\xB9ka", "Łąka"},
      {"9 $ACADVER|1 AC1018|9 $DWGCODEPAGE|3 ANSI_1250", "\xA3\xB9ka", "Łąka"},
      {"9 $ACADVER|1 AC1015|9 $DWGCODEPAGE|3 ansi_1252", "5 \xA3 \x8C", "5 £ Œ"},
      {"9 $DWGCODEPAGE|3 DOS850|9 $ACADVER|1 AC1009", "Caf\x82", "Café"},
      {"9 $DWGCODEPAGE|3 DOS852", "\x9D\xA5ka", "Łąka"},
      {"9 $DWGCODEPAGE|3 ANSI_9999", "\xA3\xB9ka", "Łąka"},
  };
  for (const auto& [header, value, shown] : cases) {
    SCOPED_TRACE(header);
    const Converted got = convert(dxf(std::string("0 SECTION|2 HEADER|") + header + "|0 ENDSEC|" +
                                      kEntities + "0 POINT|10 " + value + "|20 1" + kEnd));
    ASSERT_EQ(got.log.size(), 1u);
    // Keeps only what follows "DXF: " in the log line, which is the decoded value.
    EXPECT_EQ(got.log[0].substr(got.log[0].find("DXF: ") + 5), shown);
  }
}

TEST(DxfTextRecords, SectionsAndTheEndOfTheFile) {
  // Only ENTITIES is read: not the header, not the blocks, nothing after ENDSEC.
  EXPECT_EQ(convert(dxf("0 SECTION|2 HEADER|9 $X|0 POINT|0 ENDSEC|0 SECTION|2 BLOCKS|0 BLOCK|0 "
                        "POINT|10 9|20 9|0 ENDBLK|0 ENDSEC|" +
                        kEntities +
                        "0 POINT|10 1|20 1|0 ENDSEC|0 SECTION|2 OBJECTS|0 POINT|10 "
                        "8|20 8|0 ENDSEC|0 EOF"))
                .records,
            Lines{"1.00,1.00,0.00"});
  // No ENTITIES at all; an entity cut off by the end; a polyline without SEQEND at the end.
  EXPECT_TRUE(convert(dxf("0 POINT|10 1|20 1|0 EOF")).records.empty());
  // The second point is cut off by the end of the bytes without a following group 0, so only the
  // first is written.
  EXPECT_EQ(convert(dxf(kEntities + "0 POINT|10 1|20 1|0 POINT|10 2|20 2")).records,
            Lines{"1.00,1.00,0.00"});
  // A polyline's vertices give nothing until SEQEND closes it.
  EXPECT_TRUE(convert(dxf(kEntities + "0 POLYLINE|66 1|0 VERTEX|10 1|20 1|0 VERTEX|10 2|20 2"))
                  .records.empty());
  // A broken group code ends the conversion with a log line; what came before stays.
  const Converted broken = convert(dxf(kEntities + "0 POINT|10 1|20 1|0 POINT|1O 2|20 2"));
  EXPECT_EQ(broken.records, Lines{"1.00,1.00,0.00"});
  // Counting the generated lines from 1, the code "1O" with a letter O is the thirteenth.
  EXPECT_EQ(broken.log,
            Lines{"Błędny kod grupy w wierszu 13 pliku DXF; dalsza część pliku pominięta"});
  // The DXFWE mapping: x' = (x − 100)·2 + 5000, y' = (y − 200)·2 + 6000, z' = z·0.5.
  CoordinateMapping m;
  m.scale = 2;
  m.drawingOriginX = 100;
  m.drawingOriginY = 200;
  m.surveyOriginX = 5000;
  m.surveyOriginY = 6000;
  m.heightFactor = 0.5;
  // The point (101, 201.5, 3) maps to (1·2 + 5000, 1.5·2 + 6000, 1.5). The text at the drawing
  // origin lands on the survey origin with 7.0·0.5 = 3.5.
  EXPECT_EQ(
      convert(dxf(kEntities + "0 POINT|10 101|20 201.5|30 3|0 TEXT|10 100|20 200|1 7.0" + kEnd), m)
          .records,
      (Lines{"5002.00,6003.00,1.50", "5000.00,6000.00,3.50"}));
  // A figure the mapping takes beyond the numbers leaves out its whole entity, and only it.
  const Converted overflow = convert(dxf(kEntities +
                                         "0 POLYLINE|66 1|0 VERTEX|10 101|20 201|0 VERTEX|10 "
                                         "1e308|20 201|0 SEQEND|0 LINE|10 101|20 201|11 102|21 "
                                         "-1e308|0 POINT|10 101|20 201.5|30 3" +
                                         kEnd),
                                     m);
  EXPECT_EQ(overflow.records, Lines{"5002.00,6003.00,1.50"});
  EXPECT_EQ(overflow.log,
            (Lines{"Pominięto obiekt DXF z wiersza 5: jego obliczone współrzędne wychodzą poza "
                   "zakres liczb",
                   "Pominięto obiekt DXF z wiersza 23: jego obliczone współrzędne wychodzą poza "
                   "zakres liczb"}));
}

// --- The command
// ----------------------------------------------------------------------------------

class DxfReadFlow : public ::testing::Test {
 protected:
  std::filesystem::path drawing(const std::string& name, const std::string& bytes) {
    const auto file = t.folder / name;
    testing::writeBytes(file, bytes);
    return file;
  }
  testing::TestProgram t;
};

TEST_F(DxfReadFlow, RecordsLogAndRecordStructure) {
  TFORM_Main& main = t.main();
  // Earlier state is set up first so the checks below show the read replacing it: text file,
  // separator and Z column.
  main.currentTextFile = "A.TXT";
  main.SeparatorCombo.text = "; (Średnik)";
  main.PositionZCombo.text = "7";
  const auto file =
      drawing("rys.dxf", dxf(kEntities + "0 TEXT|8 TEXT|10 1|20 2|1 5,25|0 SPLINE|8 0" + kEnd));
  t.platform.openAnswers = {file};
  main.MenuClick(MenuCommand::OpenDxf);
  EXPECT_EQ(t.platform.openRequests.back().title, "Otwórz plik DXF");
  EXPECT_EQ(t.platform.openRequests.back().filter, "Pliki DXF |*.dxf");
  EXPECT_EQ(main.PreviewMemo.lines(), Lines{"1.00,2.00,5.25"});
  const Lines& log = main.LogMemo.lines();
  ASSERT_EQ(log.size(), 5u);
  const std::regex time("\\d\\d:\\d\\d:\\d\\d");
  EXPECT_TRUE(std::regex_match(log[0], std::regex("Otwarcie pliku DXF \\d\\d:\\d\\d:\\d\\d")));
  EXPECT_TRUE(std::regex_match(log[1], std::regex("Rozpoczęcie wczytywania danych z pliku DXF "
                                                  "\\d\\d:\\d\\d:\\d\\d")));
  EXPECT_EQ(log[2], "Pominięte obiekty: SPLINE 1");
  // The last eight characters are the hh:mm:ss time, so they are cut off before comparing.
  EXPECT_EQ(log[3].substr(0, log[3].size() - 8),
            "Zakończono wczytywanie danych z pliku: " + file.string() + "   ");
  EXPECT_EQ(log[4], "Liczba wybranych punktów z pliku: 1");
  // After a read, the record structure is comma-separated with X, Y, Z and symbol in columns 1 to
  // 4.
  EXPECT_EQ(main.SeparatorCombo.text, ",(przecinek)");
  EXPECT_EQ(main.PositionXCombo.text + main.PositionYCombo.text + main.PositionZCombo.text +
                main.PositionSymbolCombo.text,
            "1234");
  EXPECT_TRUE(main.currentTextFile.empty());
  EXPECT_EQ(main.currentDxfFile, file.string());
  EXPECT_EQ(t.program->recent.recentCount(), 1);
  EXPECT_TRUE(main.Button14.enabled);
  EXPECT_FALSE(t.platform.busy);
  EXPECT_EQ(main.ProgressBar1.position, 0);

  // The records are points for "Wczytaj do Punktów".
  t.platform.answers = {DialogResult::No};
  // The queued No answers the question this loads with; the single record becomes point 1 with
  // height 5.25.
  main.Button2Click();
  ASSERT_EQ(t.points().pointCount(), 1);
  EXPECT_EQ(t.points().pointZ[1], 5.25);
}

TEST_F(DxfReadFlow, TransformationQuestionBinaryFilesAndAbort) {
  TFORM_Main& main = t.main();
  // A merilon.knf with a DXFWE line makes the command ask before reading.
  testing::writeBytes(t.folder / "merilon.knf", "DXFWE,1,0,0,10,0,1\r\n");
  const auto file = drawing("a.dxf", dxf(kEntities + "0 POINT|10 1|20 2" + kEnd));
  t.platform.openAnswers = {file};
  t.platform.answers = {DialogResult::No};
  main.Button14Click();
  ASSERT_EQ(t.platform.messages.size(), 1u);
  EXPECT_EQ(t.platform.messages[0].title, "Transformacja współrzędnych");
  EXPECT_EQ(t.platform.messages[0].text,
            "Współrzędne punktów poddane zostaną transformacji zgodnie z zapisem w pliku "
            "\"merilon.knf\". Czy mimo to wczytywać?");
  // Answering No leaves both memos empty.
  EXPECT_TRUE(main.LogMemo.lines().empty());
  EXPECT_EQ(main.PreviewMemo.lineCount(), 0u);
  t.platform.openAnswers = {file};
  t.platform.answers = {DialogResult::Yes};
  main.Button14Click();
  // With Yes, the point (1, 2) comes back as (11, 2) through the transformation in the file.
  EXPECT_EQ(main.PreviewMemo.lines(), Lines{"11.00,2.00,0.00"});
  std::filesystem::remove(t.folder / "merilon.knf");

  // A binary drawing is named as such and changes nothing.
  t.platform.openAnswers = {drawing("b.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0", 25))};
  main.Button14Click();
  EXPECT_EQ(t.platform.messages.back().text,
            "Plik: " + (t.folder / "b.dxf").string() +
                " nie jest plikiem DXF w postaci tekstowej (zapisano go binarnie).");
  // The binary file leaves the previous records as they were.
  EXPECT_EQ(main.PreviewMemo.lines(), Lines{"11.00,2.00,0.00"});

  // "Przerwij" during a large drawing: No goes on, Yes stops with the records made so far and
  // leaves the record structure alone.
  std::string big = kEntities;
  for (int k = 0; k < 40000; ++k) big += "0 POINT|8 0|10 " + std::to_string(k) + "|20 1|30 2|";
  const auto bigFile = drawing("big.dxf", dxf(big + "0 ENDSEC|0 EOF"));
  for (DialogResult answer : {DialogResult::No, DialogResult::Yes}) {
    main.SeparatorCombo.text = "t (tabulator)";
    t.platform.openAnswers = {bigFile};
    t.platform.answers = {answer};
    int calls = 0;
    // On the fifth pending-events call, "Przerwij" is pressed in the middle of reading. The queued
    // answer replies to the question.
    t.platform.onPendingEvents = [&](int) {
      if (++calls == 5) main.Button18Click();
    };
    main.Button14Click();
    t.platform.onPendingEvents = nullptr;
    EXPECT_EQ(t.platform.messages.back().title, "Zatrzymano proces przewarzania pliku DXF");
    EXPECT_EQ(t.platform.messages.back().text, "Przerwać generowanie pliku tekstowego z DXF?");
    if (answer == DialogResult::No) {
      // No: reading goes on to all 40000 records, and the record structure is switched to commas.
      EXPECT_EQ(main.PreviewMemo.lineCount(), 40000u);
      EXPECT_EQ(main.SeparatorCombo.text, ",(przecinek)");
    } else {
      // Yes: the records made so far stay, and the tab separator set before the read is kept.
      EXPECT_GT(main.PreviewMemo.lineCount(), 0u);
      EXPECT_LT(main.PreviewMemo.lineCount(), 40000u);
      EXPECT_EQ(main.SeparatorCombo.text, "t (tabulator)");
    }
    // The abort flag is cleared either way, and the command's button is enabled again.
    EXPECT_FALSE(main.abortRequested);
    EXPECT_TRUE(main.Button14.enabled);
  }
  // The bar's maximum is a quarter of the file's size in bytes.
  EXPECT_EQ(main.ProgressBar1.maximum, static_cast<int>(std::filesystem::file_size(bigFile) / 4));
}

// A block G of 30000 references to a block P of one point, inserted once: its expansion reads
// 60000 entities after the file's bytes are all read.
std::string manyReferences() {
  std::string g;
  // G holds 30000 references to P; with P's point under each, expanding G reads 60000 entities.
  for (int k = 0; k < 30000; ++k) g += "0 INSERT|2 P|10 " + std::to_string(k) + "|20 0|";
  return "0 SECTION|2 BLOCKS|" + block("P", "10 0|20 0|30 0", "0 POINT|10 0|20 0|30 1|") +
         block("G", "10 0|20 0|30 0", g) + "0 ENDSEC|" + kEntities + "0 INSERT|2 G|10 0|20 0" +
         kEnd;
}

TEST_F(DxfReadFlow, LongBlockExpansionMovesTheBarAndAnswersTheAbort) {
  TFORM_Main& main = t.main();
  const auto file = drawing("bloki.dxf", dxf(manyReferences()));
  for (DialogResult answer : {DialogResult::No, DialogResult::Yes}) {
    SCOPED_TRACE(answer == DialogResult::No ? "No" : "Yes");
    t.platform.openAnswers = {file};
    t.platform.answers = {answer};
    // The bar shows the expansion's 60000 entities in steps; "Przerwij" during the first is
    // answered by the question at once.
    std::vector<int> steps;
    t.platform.onPendingEvents = [&](int) {
      // Only the expansion's progress is recorded, once the bar's maximum is 60000 and its
      // position has left 0.
      if (main.ProgressBar1.maximum != 60000 || main.ProgressBar1.position == 0) return;
      steps.push_back(main.ProgressBar1.position);
      if (steps.size() == 1) main.Button18Click();
    };
    main.Button14Click();
    t.platform.onPendingEvents = nullptr;
    ASSERT_FALSE(t.platform.messages.empty());
    EXPECT_EQ(t.platform.messages.back().title, "Zatrzymano proces przewarzania pliku DXF");
    if (answer == DialogResult::No) {
      // The bar moves every 16384 entities, giving three steps below 60000. The queued No lets all
      // 30000 points through.
      EXPECT_EQ(steps, (std::vector<int>{16384, 32768, 49152}));
      EXPECT_EQ(main.PreviewMemo.lineCount(), 30000u);
    } else {
      EXPECT_EQ(steps, std::vector<int>{16384});
      // Yes stops at the first step. Half the 16384 entities read by then are references, and 8191
      // points have been written.
      EXPECT_EQ(main.PreviewMemo.lineCount(), 8191u);
    }
    EXPECT_FALSE(main.abortRequested);
    EXPECT_TRUE(main.Button14.enabled);
  }
}

// --- Drawings written by other programs ---------------------------------------------------------

std::string runCommand(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // Unlike run(), the exit status is not checked; an unreadable file simply gives no matched
    // points.
    pclose(p);
  }
  return out;
}

TEST(DxfCorpus, EveryDrawingConvertsAndPointsMatchGdal) {
  const auto corpus =
      std::filesystem::path(MERILON_SOURCE_DIR) / ".." / "shared" / "corpus" / "dxf";
  // The corpus lives outside the source tree, so its absence skips the test instead of failing it.
  if (!std::filesystem::exists(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  const bool haveGdal = std::system("ogrinfo --version >/dev/null 2>&1") == 0;
  int files = 0, compared = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    SCOPED_TRACE(entry.path().string());
    DxfPairReader reader;
    std::string error;
    ASSERT_TRUE(reader.open(entry.path(), error));
    Lines records, log;
    DxfTextHooks hooks;
    hooks.log = [&log](const std::string& l) { log.push_back(l); };
    // Every file is converted, binary ones and those read without GDAL included, so each must at
    // least convert without failing an assertion.
    convertDxfPairsToText(reader, CoordinateMapping{}, records, hooks);
    if (!haveGdal || reader.isBinary()) continue;
    // GDAL's point features with its blocks expanded (points, texts, and more of its own): each
    // of our point and text records must be among them, at 0.01.
    const std::string listing = runCommand("DXF_INLINE_BLOCKS=TRUE ogrinfo -ro -q -al '" +
                                           entry.path().string() + "' 2>/dev/null");
    std::set<std::string> gdalPoints;
    // Captures X and Y of each POINT, with or without a Z, from GDAL's listing.
    static const std::regex point("POINT Z? ?\\(([-0-9.e+]+) ([-0-9.e+]+)");
    for (auto it = std::sregex_iterator(listing.begin(), listing.end(), point);
         it != std::sregex_iterator(); ++it) {
      // Both sides are rounded to two decimals, so a point matches at 0.01.
      gdalPoints.insert(formatFixed(std::stod((*it)[1]), 2) + "," +
                        formatFixed(std::stod((*it)[2]), 2));
    }
    if (gdalPoints.empty()) continue;
    for (const std::string& r : records) {
      // Two commas mark a point or text record (x, y, z); polyline vertices carry a fourth field
      // and are skipped.
      if (std::count(r.begin(), r.end(), ',') != 2) continue;  // lines and polylines
      const std::string xy = r.substr(0, r.rfind(','));
      EXPECT_TRUE(gdalPoints.count(xy)) << xy;
      ++compared;
    }
  }
  // The counts go into gtest's XML output.
  RecordProperty("files", files);
  RecordProperty("compared", compared);
  EXPECT_GT(files, 50);
  if (haveGdal) {
    EXPECT_GT(compared, 20);
  }
}

}  // namespace
}  // namespace merilon
