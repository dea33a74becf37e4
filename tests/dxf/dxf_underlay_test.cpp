// The DXF underlay: the reader on drawings written for each case, the element table's growth,
// the "Podczytaj dxf" and "Odłącz DXF" commands as a user runs them (dialog, retry, progress,
// abort, log), and every drawing of the corpus, compared with a reader that compares raw lines
// where that reader pairs codes and values correctly.
#include "dxf/dxf_underlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dxf/dxf_underlay_reader.h"
#include "dxf/underlay_command.h"
#include "platform/number_text.h"
#include "support/test_program.h"

namespace merilon {
namespace {

using Lines = std::vector<std::string>;

// A drawing from "code value" pairs separated by "|": "0 POINT|8 0|10 1".
std::string dxf(const std::string& pairs) {
  // Each "code value" pair becomes two CRLF-terminated lines, code then value: "0 POINT|8 0" gives
  // "0\r\nPOINT\r\n8\r\n0\r\n". A pair with no blank keeps the whole pair as its code and writes
  // an empty value line.
  std::string out;
  std::size_t start = 0;
  // The loop also runs when start equals the length, so the piece after the last "|" is always
  // written. An empty input or a trailing "|" therefore yields one pair with an empty code and an
  // empty value. The loop stops once start passes the length.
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

const std::string kEntities = "0 SECTION|2 ENTITIES|";
const std::string kEnd = "|0 ENDSEC|0 EOF";

// Magnitudes below 5e-5 round to zero at four places, so they are passed as an exact 0 and print
// the same whatever their sign.
std::string f4(double v) { return formatFixed(std::fabs(v) < 5e-5 ? 0 : v, 4); }

// Each element as one line of text: "line 1,2 3,4", "arc 0,0 r5 0..6.2832", "text 1,2 0 2.5 ABC".
Lines describe(const DxfUnderlay& u) {
  // Elements are numbered from 1 to elementCount, and the element arrays are indexed by that
  // number, so slot 0 is never read here.
  Lines out;
  for (int e = 1; e <= u.elementCount; ++e) {
    const auto i = static_cast<std::size_t>(e);
    // A1 and A2 hold the first point of every kind. For lines, A3 and A4 are the end point; for
    // texts, the rotation and then the height; for arcs, the start and end angles in radians.
    const std::string a = f4(u.elementA1[i]) + "," + f4(u.elementA2[i]);
    switch (u.elementKind[i]) {
      case kUnderlayPoint:
        out.push_back("point " + a);
        break;
      case kUnderlayLine:
        out.push_back("line " + a + " " + f4(u.elementA3[i]) + "," + f4(u.elementA4[i]));
        break;
      case kUnderlayText:
        out.push_back("text " + a + " " + f4(u.elementA3[i]) + " " + f4(u.elementA4[i]) + " " +
                      u.text(e));
        break;
      // Every kind other than point, line and text is printed as an arc, with its radius looked up
      // by element number.
      default:
        out.push_back("arc " + a + " r" + f4(u.radius(e)) + " " + f4(u.elementA3[i]) + ".." +
                      f4(u.elementA4[i]));
        break;
    }
  }
  return out;
}

// One load's outcome: the elements as describe writes them, every log line in order, and the
// reader's result.
struct Loaded {
  Lines elements;
  Lines log;
  UnderlayReadResult result;
};

Loaded load(const std::string& bytes, DxfUnderlay& u) {
  Loaded l;
  DxfPairReader reader;
  reader.openBytes(bytes);
  UnderlayReadHooks hooks;
  hooks.log = [&l](const std::string& line) { l.log.push_back(line); };
  // Restarting first numbers this load's elements from 1 even when the same underlay is loaded
  // again; the text table is not reset, as the table test shows.
  u.restartElements();
  // The reader takes its pairs from the bytes and passes its log lines through the hook, which
  // appends them to l.log.
  l.result = readUnderlay(reader, u, hooks);
  l.elements = describe(u);
  return l;
}

// A fresh underlay for each call, so cases never see each other's elements.
Loaded load(const std::string& bytes) {
  DxfUnderlay u;
  return load(bytes, u);
}

// Each case wraps its pairs in an ENTITIES section and an EOF, then compares every element and
// every log line.
TEST(DxfUnderlayReader, Entities) {
  struct Case {
    const char* what;
    std::string pairs;
    Lines elements;
    Lines log;
  };
  const Case cases[] = {
      {"points and lines, heights not kept",
       "0 POINT|8 0|10 1|20 2|30 3|0 LINE|8 0|10 1|20 2|30 3|11 4|21 5|31 6|0 3DLINE|10 7|20 "
       "8|11 9|21 10",
       {"point 1.0000,2.0000", "line 1.0000,2.0000 4.0000,5.0000",
        "line 7.0000,8.0000 9.0000,10.0000"},
       {}},
      {"a circle is a whole turn, an arc keeps its degrees as radians",
       "0 CIRCLE|10 1|20 2|40 5|0 ARC|10 0|20 0|40 2|50 350|51 10",
       {"arc 1.0000,2.0000 r5.0000 0.0000..6.2832", "arc 0.0000,0.0000 r2.0000 6.1087..0.1745"},
       {}},
      {"Polish letters from their codes, height, rotation",
       "0 TEXT|10 1|20 2|40 2.5|50 90|1 %%179%%243d%%159|0 TEXT|10 0|20 0|40 1|1 "
       "%%165%%202%%198%%140%%209%%163%%143%%175%%211 %%185%%234%%230%%156%%241%%191 %%123 %%",
       {"text 1.0000,2.0000 1.5708 2.5000 łódź",
        "text 0.0000,0.0000 0.0000 1.0000 ĄĘĆŚŃŁŹŻÓ "
        "ąęćśńż %%123 %%"},
       {}},
      {"a text without height, texts with escapes and their own code page",
       "0 TEXT|10 1|20 2|1 Dz%%191a|0 TEXT|10 1|20 2|40 1|1 \\U+0141\\U+00F3d\\U+017A|0 TEXT|10 "
       "0|20 0|40 1|1 \xb3\xf3\x64\x9f",
       {"text 1.0000,2.0000 0.0000 0.0000 Dzża", "text 1.0000,2.0000 0.0000 1.0000 Łódź",
        "text 0.0000,0.0000 0.0000 1.0000 łódź"},
       {}},
      {"the baseline's second point turns centred and aligned texts, not left ones",
       "0 TEXT|10 0|20 0|40 1|50 30|1 A|72 1|11 0|21 -2|0 TEXT|10 0|20 0|40 1|50 30|1 B|72 0|11 "
       "0|21 -2|0 TEXT|10 0|20 0|40 1|1 C|72 1|11 5|21 5|73 2",
       {"text 0.0000,0.0000 4.7124 1.0000 A", "text 0.0000,0.0000 0.5236 1.0000 B",
        "text 0.0000,0.0000 0.0000 1.0000 C"},
       {}},
      {"a polyline: short segments dropped, the vertex still starts the next",
       "0 POLYLINE|8 0|66 1|70 0|0 VERTEX|10 0|20 0|0 VERTEX|10 0.005|20 0|0 VERTEX|10 3|20 "
       "0|0 SEQEND|0 POINT|10 9|20 9",
       {"line 0.0050,0.0000 3.0000,0.0000", "point 9.0000,9.0000"},
       {}},
      {"closed polylines get their closing segment",
       "0 POLYLINE|66 1|70 1|0 VERTEX|10 0|20 0|0 VERTEX|10 4|20 0|0 VERTEX|10 4|20 3|0 "
       "SEQEND|0 LWPOLYLINE|90 3|70 1|10 10|20 0|10 14|20 0|10 14|20 3",
       {"line 0.0000,0.0000 4.0000,0.0000", "line 4.0000,0.0000 4.0000,3.0000",
        "line 4.0000,3.0000 0.0000,0.0000", "line 10.0000,0.0000 14.0000,0.0000",
        "line 14.0000,0.0000 14.0000,3.0000", "line 14.0000,3.0000 10.0000,0.0000"},
       {}},
      {"bulges are arcs through both vertices, either way round",
       "0 POLYLINE|66 1|0 VERTEX|10 0|20 0|42 1|0 VERTEX|10 2|20 0|42 -1|0 VERTEX|10 4|20 0|0 "
       "SEQEND|0 LWPOLYLINE|90 2|70 1|10 0|20 10|42 1|10 2|20 10|42 1",
       {"arc 1.0000,0.0000 r1.0000 3.1416..0.0000", "arc 3.0000,0.0000 r1.0000 0.0000..3.1416",
        "arc 1.0000,10.0000 r1.0000 3.1416..0.0000", "arc 1.0000,10.0000 r1.0000 0.0000..3.1416"},
       {}},
      {"entities in a plane seen from below are mirrored",
       "0 ARC|10 5|20 0|40 1|50 0|51 90|210 0|220 0|230 -1|0 LWPOLYLINE|90 2|210 0|220 0|230 "
       "-1|10 1|20 1|10 2|20 1",
       {"arc -5.0000,0.0000 r1.0000 1.5708..3.1416", "line -1.0000,1.0000 -2.0000,1.0000"},
       {}},
      {"names and codes only where the format puts them",
       "0 LINE|8 POINT|10 0|20 0|11 10|21 10|0 TEXT|8 LINE|10 10|20 20|40 10|1 CIRCLE|0 "
       "POINT|8 TEXT|10 11|20 10",
       {"line 0.0000,0.0000 10.0000,10.0000", "text 10.0000,20.0000 0.0000 10.0000 CIRCLE",
        "point 11.0000,10.0000"},
       {}},
      {"an unreadable number leaves out only its entity",
       "0 LINE|10 1,5|20 2|11 3|21 4|0 CIRCLE|10 0|20 0|40 x|0 POINT|10 4|20 5",
       {"point 4.0000,5.0000"},
       {"Nieczytelna liczba w wierszu 8 pliku DXF: 1,5",
        "Nieczytelna liczba w wierszu 22 pliku DXF: x"}},
      {"kinds left out, counted once each; attributes go with their insert",
       "0 SPLINE|10 0|20 0|0 INSERT|2 B|66 1|0 ATTRIB|1 X|0 SEQEND|0 SPLINE|0 ELLIPSE|0 "
       "POLYLINE|70 64|0 VERTEX|10 1|20 1|0 SEQEND|0 CIRCLE|10 0|20 0|40 1|210 1|220 0|230 0",
       {},
       {"Pominięto obiekty DXF typu SPLINE: 2", "Pominięto obiekty DXF typu ELLIPSE: 1",
        "Pominięto obiekty DXF typu POLYLINE (siatka): 1",
        "Pominięto obiekty DXF typu CIRCLE (OCS): 1", "Wstawienia bloków bez definicji: 1"}},
      {"kinds with letters of the code page or longer than the log shows, counted once each",
       "0 \xAF\xD3\xA3W|0 \xAF\xD3\xA3W|0 " + std::string(40, 'K') + "1|0 " + std::string(40, 'K') +
           "2|0 " + std::string(40, 'K'),
       {},
       {"Pominięto obiekty DXF typu ŻÓŁW: 2",
        "Pominięto obiekty DXF typu " + std::string(40, 'K') + ": 3"}},
      {"DXF angles are directions: sweeps of many turns are one turn at most",
       "0 ARC|10 0|20 0|40 1|50 0|51 1000000000|0 ARC|10 0|20 0|40 1|50 -1000000000|51 0|0 ARC|10 "
       "0|20 0|40 1|50 0|51 720|0 ARC|10 0|20 0|40 1|50 30|51 30|0 ARC|10 0|20 0|40 1|50 370|51 "
       "-350",
       {"arc 0.0000,0.0000 r1.0000 0.0000..4.8869", "arc 0.0000,0.0000 r1.0000 1.3963..0.0000",
        "arc 0.0000,0.0000 r1.0000 0.0000..6.2832", "arc 0.0000,0.0000 r1.0000 0.5236..0.5236",
        "arc 0.0000,0.0000 r1.0000 0.1745..6.4577"},
       {}},
      {"an entity whose arithmetic overflows is left out, naming its line",
       "0 TEXT|10 1|20 2|40 1|210 1e308|220 1e308|230 1e308|1 A|0 ARC|10 0|20 0|40 1|210 "
       "1e308|220 1e308|230 1e308|0 LWPOLYLINE|90 2|210 1e308|220 1e308|230 1e308|10 0|20 0|10 "
       "1|20 0|0 POLYLINE|66 1|0 VERTEX|10 0|20 0|42 1e300|0 VERTEX|10 1|20 0|0 SEQEND|0 LINE|10 "
       "0|20 0|11 1|21 1",
       {"line 0.0000,0.0000 1.0000,1.0000"},
       {"Pominięto obiekt DXF z wiersza 5: jego obliczone współrzędne wychodzą poza zakres liczb",
        "Pominięto obiekt DXF z wiersza 21: jego obliczone współrzędne wychodzą poza zakres liczb",
        "Pominięto obiekt DXF z wiersza 35: jego obliczone współrzędne wychodzą poza zakres liczb",
        "Pominięto obiekt DXF z wiersza 53: jego obliczone współrzędne wychodzą poza zakres "
        "liczb"}},
  };
  // SCOPED_TRACE names the failing case, since all cases share one loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Loaded got = load(dxf(kEntities + c.pairs + kEnd));
    EXPECT_EQ(got.elements, c.elements);
    EXPECT_EQ(got.log, c.log);
  }
}

TEST(DxfUnderlayReader, Blocks) {
  // Every block is written on layer 0 with base point (10, 10), so its entities are placed
  // relative to that point.
  auto block = [](const std::string& name, const std::string& pairs) {
    return "0 BLOCK|8 0|2 " + name + "|70 0|10 10|20 10|30 0|" + pairs + "0 ENDBLK|";
  };
  // A line, a quarter arc, a text and a point around the base point (10, 10).
  const std::string g = block("G",
                              "0 LINE|8 0|10 10|20 10|11 12|21 10|0 ARC|10 10|20 10|40 1|50 0|51 "
                              "90|0 TEXT|10 10|20 12|40 1|50 0|1 A|0 POINT|8 0|10 11|20 11|");
  // Both layers have a negative colour, which marks a layer switched off. Entities on OFF stay
  // hidden, while a block's layer-0 entities follow the reference's layer.
  const std::string layers =
      "0 SECTION|2 TABLES|0 TABLE|2 LAYER|0 LAYER|2 0|62 -7|0 LAYER|2 OFF|62 -7|0 ENDTAB|0 "
      "ENDSEC|";
  struct Case {
    const char* what;
    std::string blocks, entities;
    Lines elements;
    Lines log;
  };
  // Worked placement for the first case: the line (10,10)–(12,10) is (0,0)–(2,0) from the base
  // point, scaled by 2 to (0,0)–(4,0), turned 90° to (0,0)–(0,4) and moved to (100,200)–(100,204).
  // For MINSERT, N places P's point, which is (1,0) from P's base, in 2 columns 5 apart: at (1,0)
  // and (6,0) from N's base, which the 90° turn makes (0,1) and (0,6).
  const Case cases[] = {
      {"turned and scaled",
       g,
       "0 INSERT|2 G|10 100|20 200|41 2|42 2|50 90",
       {"line 100.0000,200.0000 100.0000,204.0000", "arc 100.0000,200.0000 r2.0000 1.5708..3.1416",
        "text 96.0000,200.0000 1.5708 2.0000 A", "point 98.0000,202.0000"},
       {}},
      {"seen from below (extrusion 0, 0, -1): mirrored, arcs the other way round",
       g,
       "0 INSERT|2 G|10 0|20 0|210 0|220 0|230 -1",
       {"line 0.0000,0.0000 -2.0000,0.0000", "arc 0.0000,0.0000 r1.0000 1.5708..3.1416",
        "text 0.0000,2.0000 3.1416 1.0000 A", "point -1.0000,1.0000"},
       {}},
      {"MINSERT cells, nested blocks",
       block("P", "0 POINT|10 11|20 10|") + block("N", "0 INSERT|2 P|10 10|20 10|70 2|44 5|"),
       "0 INSERT|2 N|10 0|20 0|50 90",
       {"point 0.0000,1.0000", "point 0.0000,6.0000"},
       {}},
      {"attributes are texts where they stand; invisible ones are hidden",
       g,
       "0 INSERT|2 Q|66 1|0 ATTRIB|10 5|20 6|40 2|50 0|1 12.5|0 ATTRIB|10 5|20 6|70 1|1 9|0 "
       "SEQEND",
       {"text 5.0000,6.0000 0.0000 2.0000 12.5"},
       {"Wstawienia bloków bez definicji: 1",
        "Pominięto obiekty niewidoczne (warstwy wyłączone lub zamrożone): 1"}},
      {"layer 0 is the reference's; other hidden layers stay hidden, and so does a hidden "
       "reference with its attributes",
       layers + "0 SECTION|2 BLOCKS|" +
           block("L", "0 POINT|8 0|10 11|20 11|0 POINT|8 OFF|10 12|20 12|"),
       "0 INSERT|8 V|2 L|10 0|20 0|0 INSERT|8 OFF|2 L|10 0|20 0|66 1|0 ATTRIB|8 V|10 1|20 "
       "1|1 X|0 SEQEND",
       {"point 1.0000,1.0000"},
       {"Pominięto obiekty niewidoczne (warstwy wyłączone lub zamrożone): 3"}},
      {"a line about an entity of a block is said once for all its placements",
       block("X", "0 POINT|10 1,5|20 0|0 ARC|10 0|20 0|40 1|210 1|220 0|230 0|"),
       "0 INSERT|2 X|10 0|20 0|70 3",
       {},
       {"Nieczytelna liczba w wierszu 22 pliku DXF: 1,5",
        "Pominięto obiekty DXF typu ARC (OCS): 3"}},
      {"a block inserting itself",
       block("S", "0 POINT|10 11|20 10|0 INSERT|2 S|10 0|20 0|"),
       "0 INSERT|2 S|10 0|20 0",
       {"point 1.0000,0.0000"},
       {"Blok S wstawia sam siebie: tego wstawienia nie rozwinięto"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A case that starts with its TABLES section writes the BLOCKS section header itself, after
    // the tables; the other cases get that header here.
    const bool ownSection = c.blocks.starts_with("0 SECTION|2 TABLES");
    // The blocks are closed before ENTITIES opens, so every definition is known when the
    // references are read.
    const Loaded got = load(dxf((ownSection ? "" : "0 SECTION|2 BLOCKS|") + c.blocks + "0 ENDSEC|" +
                                kEntities + c.entities + kEnd));
    EXPECT_EQ(got.elements, c.elements);
    EXPECT_EQ(got.log, c.log);
  }
  // Stretched more one way than the other, a quarter circle becomes a quarter ellipse of 16
  // chords, from (2, 0) to (0, 1).
  const Loaded stretched =
      load(dxf("0 SECTION|2 BLOCKS|" + block("C", "0 ARC|10 10|20 10|40 1|50 0|51 90|") +
               "0 ENDSEC|" + kEntities + "0 INSERT|2 C|10 0|20 0|41 2" + kEnd));
  // A scale of 2 in X alone cannot keep a circular arc, so the reader writes the quarter as 16
  // lines.
  ASSERT_EQ(stretched.elements.size(), 16u);
  // The first 20 characters fix the first chord's start at (2, 0), which is the arc's start (1, 0)
  // from the base point scaled by 2, and check that its end's x begins with 1.
  EXPECT_EQ(stretched.elements.front().substr(0, 20), "line 2.0000,0.0000 1");
  // The text from the last blank on is the final chord's end point, which must be (0, 1).
  EXPECT_EQ(stretched.elements.back().substr(stretched.elements.back().rfind(' ')),
            " 0.0000,1.0000");
}

// A reference that is not shown hides all it places: the entities of its block on layer 0 and
// on shown layers, nested references, its attributes.
TEST(DxfUnderlayReader, HiddenReferencesHideTheirWholeBlock) {
  // Blocks here have base point (0, 0), so block coordinates are offsets from the reference's
  // insertion point.
  auto block = [](const std::string& name, const std::string& pairs) {
    return "0 BLOCK|8 0|2 " + name + "|70 0|10 0|20 0|30 0|" + pairs + "0 ENDBLK|";
  };
  // OFF and layer 0 have negative colours and so are switched off, FRZ is frozen by flag 70 1, and
  // V is shown. P holds entities on layers 0 and V; N places P from layer 0; M places P from OFF
  // with an attribute and has its own point at (0, 9).
  const std::string drawing =
      std::string(
          "0 SECTION|2 TABLES|0 TABLE|2 LAYER|0 LAYER|2 OFF|70 0|62 -7|0 LAYER|2 FRZ|70 1|62 7|0 "
          "LAYER|2 V|70 0|62 7|0 LAYER|2 0|70 0|62 -7|0 ENDTAB|0 ENDSEC|") +
      "0 SECTION|2 BLOCKS|" +
      block("P", "0 POINT|8 0|10 1|20 1|0 POINT|8 V|10 2|20 2|0 TEXT|8 0|10 3|20 3|40 1|1 5.5|") +
      block("N", "0 INSERT|8 0|2 P|10 10|20 0|") +
      block("M",
            "0 INSERT|8 OFF|2 P|10 20|20 0|66 1|0 ATTRIB|8 0|10 0|20 0|40 1|1 7.5|0 SEQEND|0 "
            "POINT|8 0|10 0|20 9|") +
      "0 ENDSEC|" + kEntities;
  // An attribute on the shown layer V, appended to a reference so that it stands or falls with
  // that reference.
  const std::string attribute = "|66 1|0 ATTRIB|8 V|10 0|20 0|40 1|1 6.5|0 SEQEND";
  struct Case {
    const char* what;
    std::string entities;
    Lines elements;
  };
  // In the shown case, N puts P at (10, 0), so P's entities at (1,1), (2,2) and (3,3) land at
  // (11,1), (12,2) and (13,3), and the attribute stands at its own (0, 0). The lowercase "off"
  // names the layer OFF, since layer names are compared without case.
  const Case cases[] = {
      {"on a layer switched off", "0 INSERT|8 OFF|2 P|10 0|20 0" + attribute, {}},
      {"on a frozen layer", "0 INSERT|8 FRZ|2 P|10 0|20 0" + attribute, {}},
      {"invisible", "0 INSERT|8 V|60 1|2 P|10 0|20 0" + attribute, {}},
      {"nested through layer 0", "0 INSERT|8 off|2 N|10 0|20 0" + attribute, {}},
      {"without a layer, on layer 0 switched off",
       "0 POINT|10 5|20 5|0 INSERT|2 P|10 0|20 0" + attribute,
       {}},
      {"hidden inside a shown block", "0 INSERT|8 V|2 M|10 0|20 0", {"point 0.0000,9.0000"}},
      {"shown: layer 0 is the reference's",
       "0 INSERT|8 V|2 N|10 0|20 0" + attribute,
       {"point 11.0000,1.0000", "point 12.0000,2.0000", "text 13.0000,3.0000 0.0000 1.0000 5.5",
        "text 0.0000,0.0000 0.0000 1.0000 6.5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Loaded got = load(dxf(drawing + c.entities + kEnd));
    EXPECT_EQ(got.elements, c.elements);
    const bool hidden = std::any_of(got.log.begin(), got.log.end(), [](const std::string& l) {
      return l.starts_with("Pominięto obiekty niewidoczne");
    });
    // Only the last case shows all four elements, so every other case must log hidden objects and
    // that case must not.
    EXPECT_EQ(hidden, c.elements.size() != 4);
  }
}

TEST(DxfUnderlayReader, LayersSectionsAndTheEndOfTheFile) {
  // Layers off (negative colour) or frozen are left out, whatever the case of their names;
  // invisible entities too. Only ENTITIES is read.
  const std::string tables =
      "0 SECTION|2 HEADER|9 $ACADVER|1 AC1009|0 ENDSEC|0 SECTION|2 TABLES|0 TABLE|2 LAYER|0 "
      "LAYER|2 Mapa|70 0|62 -7|0 LAYER|2 ZAMR|70 1|62 3|0 LAYER|2 WIDOCZNA|70 0|62 5|0 "
      "ENDTAB|0 ENDSEC|0 SECTION|2 BLOCKS|0 BLOCK|0 POINT|10 8|20 8|0 ENDBLK|0 ENDSEC|";
  // The OBJECTS section after EOF holds a point that must not be read, and the block that nothing
  // inserts holds another. The four hidden objects are the points on MAPA and zamr, the point with
  // 60 1, and the polyline on Mapa.
  const Loaded layers = load(dxf(tables + kEntities +
                                 "0 POINT|8 MAPA|10 1|20 1|0 POINT|8 zamr|10 2|20 2|0 POINT|8 "
                                 "WIDOCZNA|10 3|20 3|0 POINT|60 1|10 4|20 4|0 POLYLINE|8 Mapa|0 "
                                 "VERTEX|10 0|20 0|0 VERTEX|10 1|20 0|0 SEQEND" +
                                 kEnd + "|0 SECTION|2 OBJECTS|0 POINT|10 9|20 9|0 ENDSEC"));
  EXPECT_EQ(layers.elements, Lines{"point 3.0000,3.0000"});
  EXPECT_EQ(layers.log,
            Lines{"Pominięto obiekty niewidoczne (warstwy wyłączone lub zamrożone): 4"});
  // The end of the file ends the entity being read; a polyline without SEQEND keeps its
  // segments. A broken group code ends the load with what came before.
  EXPECT_EQ(load(dxf(kEntities + "0 POINT|10 1|20 1|0 LINE|10 0|20 0|11 1|21 1")).elements,
            (Lines{"point 1.0000,1.0000", "line 0.0000,0.0000 1.0000,1.0000"}));
  // This polyline ends at EOF without a SEQEND and still yields its one segment.
  EXPECT_EQ(load(dxf(kEntities + "0 POLYLINE|0 VERTEX|10 0|20 0|0 VERTEX|10 2|20 0")).elements,
            Lines{"line 0.0000,0.0000 2.0000,0.0000"});
  // A text cut off by EOF keeps its value.
  EXPECT_EQ(load(dxf(kEntities + "0 TEXT|10 1|20 1|40 1|1 AB")).elements,
            Lines{"text 1.0000,1.0000 0.0000 1.0000 AB"});
  const Loaded broken = load(dxf(kEntities + "0 POINT|10 1|20 1|0 POINT|1O 2|20 2"));
  EXPECT_EQ(broken.elements, Lines{"point 1.0000,1.0000"});
  EXPECT_EQ(broken.log,
            Lines{"Błędny kod grupy w wierszu 13 pliku DXF; dalsza część pliku pominięta"});
  // So does a line longer than any value, however long it goes on.
  const Loaded endless = load(dxf(kEntities + "0 POINT|10 1|20 1|0 TEXT") + "1\r\n" +
                              std::string(DxfPairReader::kLongestLine + 1, '\0'));
  EXPECT_EQ(endless.elements, Lines{"point 1.0000,1.0000"});
  EXPECT_EQ(endless.log,
            Lines{"Wiersz 14 pliku DXF jest dłuższy niż 1 MB; dalsza część pliku pominięta"});
  // No ENTITIES, no element; a UTF-8 drawing keeps its letters.
  EXPECT_TRUE(load(dxf("0 SECTION|2 HEADER|0 ENDSEC|0 POINT|10 1|20 1|0 EOF")).elements.empty());
  // With AC1021 in the header, the text is taken as UTF-8.
  EXPECT_EQ(load(dxf("0 SECTION|2 HEADER|9 $ACADVER|1 AC1021|0 ENDSEC|" + kEntities +
                     "0 TEXT|10 0|20 0|40 1|1 Łódź" + kEnd))
                .elements,
            Lines{"text 0.0000,0.0000 0.0000 1.0000 Łódź"});
  // An earlier drawing writes its texts in the code page its header names.
  EXPECT_EQ(load(dxf("0 SECTION|2 HEADER|9 $ACADVER|1 AC1015|9 $DWGCODEPAGE|3 ANSI_1252|0 "
                     "ENDSEC|" +
                     kEntities + "0 TEXT|10 0|20 0|40 1|1 5 \xA3 \x8C" + kEnd))
                .elements,
            Lines{"text 0.0000,0.0000 0.0000 1.0000 5 £ Œ"});
}

TEST(DxfUnderlayTable, GrowsInStepsAndKeepsTheSideTablesCounting) {
  DxfUnderlay u;
  EXPECT_EQ(u.elementCapacity, 0);
  // 5000 lines fill a table that starts empty exactly to its first capacity.
  for (int k = 0; k < 5000; ++k) ASSERT_TRUE(u.addElement(kUnderlayLine, k, 0, k, 1));
  EXPECT_EQ(u.elementCapacity, 5000);
  // The 5001st element grows the element table by another 5000. Its text starts the text table at
  // 5000 entries, while the radius table stays empty.
  ASSERT_TRUE(u.addText(1, 2, 0, 1, "A"));
  EXPECT_EQ(u.elementCapacity, 10000);
  EXPECT_EQ(u.textCapacity, 5000);
  EXPECT_EQ(u.radiusCapacity, 0);
  // Element 5001 refers to entry 1 of the text table.
  EXPECT_EQ(u.elementReference[5001], 1);
  // A new load starts at element 1; the text table goes on after its earlier entries.
  u.restartElements();
  // After the restart, "B" is element 1 but text entry 2, so text(1) reads through
  // elementReference rather than by element number.
  ASSERT_TRUE(u.addText(3, 4, 0, 1, "B"));
  ASSERT_TRUE(u.addArc(0, 0, 0, 1, 7));
  EXPECT_EQ(u.elementCount, 2);
  EXPECT_EQ(u.elementReference[1], 2);
  EXPECT_EQ(u.text(1), "B");
  EXPECT_EQ(u.radius(2), 7);
  // A table that cannot grow stores nothing.
  u.tableLimit = 5000;
  for (int k = 0; k < 4999; ++k) ASSERT_TRUE(u.addArc(0, 0, 0, 1, 1));
  EXPECT_FALSE(u.addArc(0, 0, 0, 1, 1));
  EXPECT_EQ(u.radiusCount, 5000);
  EXPECT_EQ(u.elementCount, 5001);
}

// --- The commands -------------------------------------------------------------------------------

class UnderlayFlow : public ::testing::Test {
 protected:
  // Writes the bytes into the test program's folder and returns the full path for the open dialog
  // to answer with.
  std::filesystem::path drawing(const std::string& name, const std::string& bytes) {
    const auto file = t.folder / name;
    testing::writeBytes(file, bytes);
    return file;
  }
  DxfUnderlay& underlay() { return t.program->underlay; }
  testing::TestProgram t;
};

TEST_F(UnderlayFlow, DialogRetryLogAndHiding) {
  TFORM_Main& main = t.main();
  const auto file = drawing("mapa.dxf", dxf(kEntities +
                                            "0 LINE|10 0|20 0|11 1|21 1|0 TEXT|10 0|20 0|40 "
                                            "1|1 A|0 CIRCLE|10 0|20 0|40 1" +
                                            kEnd));
  // A missing file: Yes offers the dialog again, where the existing file is chosen.
  const auto missing = t.folder / "brak.dxf";
  // The dialog answers with the missing file first and then the existing one; the single Yes
  // answers the retry question between them.
  t.platform.openAnswers = {missing, file};
  t.platform.answers = {DialogResult::Yes};
  main.MenuClick(MenuCommand::LoadUnderlay);
  ASSERT_EQ(t.platform.openRequests.size(), 2u);
  EXPECT_EQ(t.platform.openRequests[0].title, "Otwórz plik DXF");
  EXPECT_EQ(t.platform.openRequests[0].filter, "Pliki DXF |*.dxf");
  EXPECT_EQ(t.platform.openRequests[0].proposedName, "");
  EXPECT_EQ(t.platform.shownTexts(),
            Lines{"Błąd: Brak pliku " + missing.string() + ",Chcesz spróbować jeszcze raz?"});
  EXPECT_EQ(t.platform.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(t.platform.messages[0].buttons, MessageButtons::YesNo);
  // Only the successful load logs a line; the failed attempt shows only the message box.
  EXPECT_EQ(main.LogMemo.lines(), Lines{"Wczytano 3 elementów z pliku " + file.string()});
  EXPECT_TRUE(underlay().underlayShown);
  EXPECT_EQ(underlay().underlayFileName, file);
  EXPECT_EQ(main.dataFolder, t.folder.path());
  // The bar's maximum is the file size in thousands of bytes, at least 1, so a file under 1000
  // bytes still gets a maximum of 1.
  EXPECT_EQ(main.ProgressBar1.maximum,
            std::max(1, static_cast<int>(std::filesystem::file_size(file) / 1000)));
  // After the load, the bar is back at 0, the status is empty, Button14 is enabled again and the
  // platform is no longer busy.
  EXPECT_EQ(main.ProgressBar1.position, 0);
  EXPECT_EQ(main.StatusBar1.text, "");
  EXPECT_TRUE(main.Button14.enabled);
  EXPECT_FALSE(t.platform.busy);

  // The next dialog starts in the underlay's folder, even after another folder was used.
  main.dataFolder = "/";
  // A nullopt answers the dialog as cancelled, so nothing is loaded.
  t.platform.openAnswers = {std::nullopt};
  main.MenuClick(MenuCommand::LoadUnderlay);
  EXPECT_EQ(t.platform.openRequests.back().initialFolder, t.folder.path());

  // "Odłącz DXF" only hides; a file without ENTITIES then loads nothing and stays hidden.
  main.MenuClick(MenuCommand::DetachUnderlay);
  // Detaching keeps all 3 elements in the table and only clears underlayShown.
  EXPECT_FALSE(underlay().underlayShown);
  EXPECT_EQ(underlay().elementCount, 3);
  t.platform.openAnswers = {drawing("pusty.dxf", dxf("0 SECTION|2 HEADER|0 ENDSEC|0 EOF"))};
  main.MenuClick(MenuCommand::LoadUnderlay);
  // Loading the empty drawing while detached restarts the table at 0 elements, logs that count and
  // leaves the underlay hidden.
  EXPECT_EQ(underlay().elementCount, 0);
  EXPECT_FALSE(underlay().underlayShown);
  EXPECT_EQ(main.LogMemo.lines().back(),
            "Wczytano 0 elementów z pliku " + (t.folder / "pusty.dxf").string());
  // A missing file answered No ends the command; while a long command runs, nothing starts.
  t.platform.openAnswers = {missing};
  t.platform.answers = {DialogResult::No};
  main.MenuClick(MenuCommand::LoadUnderlay);
  // No after the missing-file message ends the command without a log line, so the log still holds
  // the 2 earlier lines.
  EXPECT_EQ(main.LogMemo.lines().size(), 2u);
  main.disableCommands();
  const std::size_t dialogs = t.platform.openRequests.size();
  main.MenuClick(MenuCommand::LoadUnderlay);
  // While commands are disabled, the menu click opens no dialog.
  EXPECT_EQ(t.platform.openRequests.size(), dialogs);
}

TEST_F(UnderlayFlow, AbortAndAllocation) {
  TFORM_Main& main = t.main();
  std::string big = kEntities;
  // 40000 points make a file large enough for many progress updates.
  for (int k = 0; k < 40000; ++k) big += "0 POINT|8 0|10 " + std::to_string(k) + "|20 1|30 2|";
  const auto bigFile = drawing("big.dxf", dxf(big + "0 ENDSEC|0 EOF"));
  // A table that cannot grow: the message, the elements that fitted, then the usual ending.
  underlay().tableLimit = 10000;
  t.platform.openAnswers = {bigFile};
  main.MenuClick(MenuCommand::LoadUnderlay);
  EXPECT_EQ(t.platform.shownTexts().back(),
            "Błąd, alokacji pamięci: Brak pamięci dla podczytania DXFa");
  EXPECT_EQ(underlay().elementCount, 10000);
  EXPECT_EQ(main.LogMemo.lines().back(), "Wczytano 10000 elementów z pliku " + bigFile.string());
  EXPECT_TRUE(underlay().underlayShown);
  // Raises the limit far above the 40000 points for the abort runs.
  underlay().tableLimit = 2000000000;
  // No goes on to the end; Yes stops at once: no log line, the underlay as it was (hidden
  // here), the elements read so far in the table.
  for (DialogResult answer : {DialogResult::No, DialogResult::Yes}) {
    // The underlay is hidden before each run, so the Yes run can show that an aborted load leaves
    // it as it was.
    underlay().underlayShown = false;
    main.LogMemo.clear();
    t.platform.openAnswers = {bigFile};
    t.platform.answers = {answer};
    int calls = 0, highest = 0;
    bool statusShown = true;
    // The platform calls this while it processes pending events during the load. The fifth call
    // presses Button18 as a user would. Each call records the bar's highest position and whether
    // the status text was set whenever the bar had moved.
    t.platform.onPendingEvents = [&](int) {
      if (++calls == 5) main.Button18Click();
      highest = std::max(highest, main.ProgressBar1.position);
      statusShown = statusShown && (main.ProgressBar1.position == 0 ||
                                    main.StatusBar1.text == "Wczytywanie rysunku z pliku DXF");
    };
    main.MenuClick(MenuCommand::LoadUnderlay);
    // Cleared so that later commands run without the hook.
    t.platform.onPendingEvents = nullptr;
    EXPECT_EQ(t.platform.messages.back().title, "Zatrzymano proces przetwarzania pliku DXF");
    EXPECT_EQ(t.platform.messages.back().text, "Przerwać generowanie pliku tekstowego z DXF?");
    EXPECT_EQ(t.platform.messages.back().icon, MessageIcon::Warning);
    if (answer == DialogResult::No) {
      // The bar moved by bytes in thousands, in its steps, while the status said what runs.
      EXPECT_GE(highest, main.ProgressBar1.maximum - main.ProgressBar1.step);
      EXPECT_GT(calls, 50);
      EXPECT_TRUE(statusShown);
      // No lets the load read every one of the 40000 points.
      EXPECT_EQ(underlay().elementCount, 40000);
      EXPECT_TRUE(underlay().underlayShown);
      EXPECT_EQ(main.LogMemo.lines().size(), 1u);
    } else {
      // Yes stops with only part of the points in the table.
      EXPECT_GT(underlay().elementCount, 0);
      EXPECT_LT(underlay().elementCount, 40000);
      EXPECT_FALSE(underlay().underlayShown);
      EXPECT_TRUE(main.LogMemo.lines().empty());
    }
    // Either answer clears the abort request and the loading flag, enables Button14 again and
    // empties the status.
    EXPECT_FALSE(main.abortRequested);
    EXPECT_FALSE(underlay().loading);
    EXPECT_TRUE(main.Button14.enabled);
    EXPECT_EQ(main.StatusBar1.text, "");
  }
  // The progress bar went up to the file's size in thousands of bytes.
  EXPECT_EQ(main.ProgressBar1.maximum,
            static_cast<int>(std::filesystem::file_size(bigFile) / 1000));
}

// A block G of 30000 references to a block P of one point, inserted once: its expansion reads
// 60000 entities after the file's bytes are all read.
TEST_F(UnderlayFlow, LongBlockExpansionMovesTheBarAndAnswersTheAbort) {
  TFORM_Main& main = t.main();
  std::string g;
  // 30000 references to P, at x = 0 to 29999, make up block G.
  for (int k = 0; k < 30000; ++k) g += "0 INSERT|2 P|10 " + std::to_string(k) + "|20 0|";
  // P is defined before G, so G's references find it; the single reference to G in ENTITIES starts
  // the expansion.
  const auto file = drawing(
      "bloki.dxf",
      dxf("0 SECTION|2 BLOCKS|0 BLOCK|2 P|10 0|20 0|0 POINT|10 0|20 0|0 ENDBLK|0 BLOCK|2 G|10 "
          "0|20 0|" +
          g + "0 ENDBLK|0 ENDSEC|" + kEntities + "0 INSERT|2 G|10 0|20 0" + kEnd));
  for (DialogResult answer : {DialogResult::No, DialogResult::Yes}) {
    SCOPED_TRACE(answer == DialogResult::No ? "No" : "Yes");
    t.platform.openAnswers = {file};
    t.platform.answers = {answer};
    // The bar shows the expansion's 60000 entities in steps; "Przerwij" during the first is
    // answered by the question at once.
    std::vector<int> steps;
    t.platform.onPendingEvents = [&](int) {
      // Records only during the expansion, when the bar's maximum is its 60000 entities, and only
      // after the bar has moved off 0.
      if (main.ProgressBar1.maximum != 60000 || main.ProgressBar1.position == 0) return;
      steps.push_back(main.ProgressBar1.position);
      // The first recorded step presses Button18, so the question comes up at that step.
      if (steps.size() == 1) main.Button18Click();
    };
    main.MenuClick(MenuCommand::LoadUnderlay);
    t.platform.onPendingEvents = nullptr;
    ASSERT_FALSE(t.platform.messages.empty());
    EXPECT_EQ(t.platform.messages.back().title, "Zatrzymano proces przetwarzania pliku DXF");
    if (answer == DialogResult::No) {
      // With No, the bar moves in steps of 16384 entities and the expansion places all 30000
      // points, one per reference to P.
      EXPECT_EQ(steps, (std::vector<int>{16384, 32768, 49152}));
      EXPECT_EQ(underlay().elementCount, 30000);
    } else {
      EXPECT_EQ(steps, std::vector<int>{16384});
      // With Yes, the load stops at the first step, keeping the 8191 points placed before it.
      EXPECT_EQ(underlay().elementCount, 8191);
    }
    // The abort request and the loading flag are cleared, and Button14 is enabled again, whichever
    // way the question is answered.
    EXPECT_FALSE(main.abortRequested);
    EXPECT_FALSE(underlay().loading);
    EXPECT_TRUE(main.Button14.enabled);
  }
}

}  // namespace
}  // namespace merilon
