// LandXML alignments: the corpus files of other design systems against their own stated points,
// chainages and directions; a generated alignment written both as .TRS and as LandXML; refusals
// with the line of the element at fault; the choice among several alignments.
#include "alignment/landxml_alignment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <numbers>
#include <pugixml.hpp>

#include "alignment/alignment_geometry.h"
#include "alignment/cross_section_dialog.h"
#include "platform/number_text.h"
#include "platform/xml_encoding.h"
#include "points/record_parser.h"
#include "support/test_program.h"

namespace merilon {
namespace {

using testing::TempFolder;

// Files from other design systems; when the folder is absent the corpus test skips instead of
// failing.
const std::filesystem::path kCorpus =
    std::filesystem::path(MERILON_SOURCE_DIR) / "../shared/corpus/alignments/landxml";

double angleGap(double a, double b) {
  const double d = std::remainder(a - b, 2 * std::numbers::pi);
  return std::fabs(d);
}

// Radians per unit of the file's directionUnit (north azimuths, clockwise).
double directionFactor(const pugi::xml_node& root) {
  // local-name() matches the element whatever namespace prefix the file uses; the first child of
  // <Units> carries the directionUnit attribute.
  const auto units = root.select_node(".//*[local-name()='Units']/*").node();
  const std::string unit = units.attribute("directionUnit").value();
  if (unit == "grads") return std::numbers::pi / 200;
  if (unit == "decimal degrees") return std::numbers::pi / 180;
  // Any other unit, or none at all, is taken as radians.
  return 1;
}

// LandXML gives a point as north then east: the first figure goes to y, the second to x, and a
// third one, if present, is ignored.
void readNorthEast(const pugi::xml_node& n, double& x, double& y) {
  const auto parts = std::string(n.child_value());
  // The first gap is searched for only after leading whitespace, so text that begins with a
  // newline or spaces still splits between the two figures.
  const auto gap = parts.find_first_of(" \t", parts.find_first_not_of(" \t\r\n"));
  y = *parseDouble(parts.substr(0, gap));
  const auto rest = parts.substr(gap);
  const auto start = rest.find_first_not_of(" \t");
  x = *parseDouble(rest.substr(start, rest.find_first_of(" \t\r\n", start) - start));
}

// Largest deviations found so far: point distance and chainage in metres, direction in radians.
struct Worst {
  double point = 0, chainage = 0, direction = 0;
};

// Every element's start and end point, its stated chainage and its stated directions (dir,
// dirStart, dirEnd, the tangents to the PI of a spiral) through pointAtChainage.
Worst checkAgainstFile(Alignment& alignment, const pugi::xml_node& node, double factor) {
  Worst w;
  // Running chainage of the current element's start; pugixml gives 0 when staStart is absent.
  double c = node.attribute("staStart").as_double();
  const auto geometry = node.select_node("*[local-name()='CoordGeom']").node();
  for (auto e : geometry.children()) {
    // Elements without a length are skipped and do not advance the chainage.
    if (!e.attribute("length")) continue;
    const double length = e.attribute("length").as_double();
    if (auto sta = e.attribute("staStart")) {
      // An element's own staStart is checked against staStart plus the lengths of the elements
      // before it.
      w.chainage = std::max(w.chainage, std::fabs(sta.as_double() - c));
    }
    double x, y, fx, fy;
    // Evaluates the alignment that was read at a chainage and measures how far its point lies from
    // the element's stated <Start> or <End>; the azimuth comes back for the direction checks.
    auto at = [&](const char* tag, double chainage, double& azimuth) {
      pointAtChainage(alignment, chainage, x, y, azimuth);
      readNorthEast(e.select_node(("*[local-name()='" + std::string(tag) + "']").c_str()).node(),
                    fx, fy);
      w.point = std::max(w.point, std::hypot(x - fx, y - fy));
    };
    double a0, a1;
    at("Start", c, a0);
    at("End", c + length, a1);
    // A stated direction is scaled to radians by the file's unit before comparing; dir is checked
    // at both ends because a line keeps one direction.
    auto stated = [&](const char* attr, double azimuth) {
      if (auto d = e.attribute(attr)) {
        w.direction = std::max(w.direction, angleGap(d.as_double() * factor, azimuth));
      }
    };
    stated("dir", a0);
    stated("dir", a1);
    stated("dirStart", a0);
    stated("dirEnd", a1);
    // When an element has a PI, the tangents Start→PI and PI→End must match the start and end
    // azimuths; atan2(east, north) gives the azimuth from north, clockwise.
    if (auto pi = e.select_node("*[local-name()='PI']").node()) {
      double px, py, sx, sy, ex, ey;
      readNorthEast(pi, px, py);
      readNorthEast(e.select_node("*[local-name()='Start']").node(), sx, sy);
      readNorthEast(e.select_node("*[local-name()='End']").node(), ex, ey);
      w.direction = std::max(w.direction, angleGap(std::atan2(px - sx, py - sy), a0));
      w.direction = std::max(w.direction, angleGap(std::atan2(ex - px, ey - py), a1));
    }
    c += length;
  }
  return w;
}

// Every file must at least be recognised as LandXML, and any refused file or alignment must say on
// which line ("w wierszu"). Alignments that are read must meet their own figures to 1 mm and
// 0.0001 rad, and the worst figures of each are printed.
TEST(LandXmlCorpus, EveryFileIsReadOrRefusedAndReadOnesMatchTheirOwnFigures) {
  if (!std::filesystem::exists(kCorpus)) GTEST_SKIP() << "no corpus";
  testing::ScriptedPlatform platform;
  for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_TRUE(looksLikeLandXmlFile(entry.path()));
    LandXmlFile file;
    std::string error;
    if (!file.load(entry.path(), error)) {
      EXPECT_NE(error.find("w wierszu"), std::string::npos) << error;
      continue;
    }
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(entry.path().c_str()));
    const double factor = directionFactor(doc.document_element());
    const auto nodes = doc.select_nodes("//*[local-name()='Alignment']");
    // The reader must list exactly the <Alignment> elements in document order, so index i pairs
    // the two.
    ASSERT_EQ(nodes.size(), file.alignments().size());
    for (std::size_t i = 0; i < file.alignments().size(); ++i) {
      Alignment alignment;
      ASSERT_TRUE(alignment.initialise(platform));
      if (storeLandXmlAlignment(file, i, entry.path(), alignment, platform, error) !=
          AlignmentReadStatus::Ok) {
        EXPECT_NE(error.find("w wierszu"), std::string::npos) << error;
        std::cout << entry.path().filename().string() << ": " << error << "\n";
        continue;
      }
      const Worst w = checkAgainstFile(alignment, nodes[i].node(), factor);
      std::cout << entry.path().filename().string() << " [" << file.alignments()[i].name
                << "] worst point " << formatGeneral(w.point) << " m, chainage "
                << formatGeneral(w.chainage) << ", direction " << formatGeneral(w.direction)
                << " rad\n";
      EXPECT_LE(w.point, 0.001);
      EXPECT_LE(w.chainage, 0.001);
      EXPECT_LE(w.direction, 0.0001);
    }
  }
}

// A small generator: an alignment given as elements (length, start and end curvature, + to the
// right), its main points worked out by the geometry, written as .TRS and as LandXML.
struct GeneratedElement {
  // Curvatures are 1/radius, positive turning right; between k1 and k2 the curvature changes
  // linearly along the length.
  double length, k1, k2;
};

// Builds .TRS records from elements: each element's radius and clothoid parameter go on the record
// at its start, then the record at its end gets the point and azimuth computed from the records so
// far. Each step rebuilds a partial alignment, so every record rests on those before it.
std::vector<AlignmentRecord> generate(const std::vector<GeneratedElement>& elements,
                                      double staStart, Platform& platform) {
  // A start point with large coordinates and an azimuth of 0.7 rad, so both files carry big
  // figures and a slanted start.
  std::vector<AlignmentRecord> records{{staStart, 5602000, 7452000, 0.7, 0, 0}};
  for (const auto& e : elements) {
    AlignmentRecord& r = records.back();
    if (e.k1 == e.k2) {
      r.radius = e.k1 == 0 ? 0 : 1 / e.k1;
    } else {
      // Curvature changes by |k2 − k1| over the length, so A² = L / Δk; L = 60 from 0 to 1/250
      // gives A = √15000 ≈ 122.47. A is positive where the curvature grows in size and negative
      // where it shrinks.
      const double A = std::sqrt(e.length / std::fabs(e.k2 - e.k1));
      r.clothoidParameter = std::fabs(e.k2) > std::fabs(e.k1) ? A : -A;
      const double turn = (e.k1 + e.k2) > 0 ? 1 : -1;
      // For a clothoid leaving a straight, k1 is 0 and the radius is set to ±0.0001, its sign
      // taken from k1 + k2 as the direction of the turn.
      r.radius = e.k1 != 0 ? 1 / e.k1 : turn * 0.0001;
    }
    Alignment partial;
    // The end record starts with zero coordinates; pointAtChainage fills them and its azimuth just
    // below.
    records.push_back({r.chainage + e.length, 0, 0, 0, 0, 0});
    EXPECT_TRUE(partial.initialise(platform) && partial.setRecords(platform, records));
    AlignmentRecord& next = records.back();
    pointAtChainage(partial, next.chainage, next.x, next.y, next.azimuth);
  }
  return records;
}

// Nine decimals keep the coordinates of both files equal far below the 1e-6 m the comparison
// allows.
std::string number(double v) { return formatFixed(v, 9); }

// A .TRS text: the TRASA header, a line with the quoted "Gen" and "Test" and the record count,
// then one numbered line per record with chainage, x, y, azimuth, radius and clothoid parameter,
// all with CRLF line ends.
std::string trsText(const std::vector<AlignmentRecord>& records) {
  std::vector<std::string> lines{"TRASA", "\"Gen\",\"Test\",x,0," + formatInt(std::ssize(records))};
  int k = 0;
  for (const auto& r : records) {
    lines.push_back(formatInt(++k) + "," + number(r.chainage) + "," + number(r.x) + "," +
                    number(r.y) + "," + formatGeneral(r.azimuth) + "," + formatGeneral(r.radius) +
                    "," + formatGeneral(r.clothoidParameter));
  }
  return testing::crlf(lines);
}

// LandXML radii carry no sign: INF for a straight end, otherwise |1/k|, with the turn given by
// rot.
std::string radiusText(double k) { return k == 0 ? "INF" : formatGeneral(std::fabs(1 / k)); }

// Element i runs from record i to record i + 1, its points written north then east (y x), the
// order readNorthEast expects. Zero curvature gives <Line>, constant curvature <Curve>, and
// anything else a clothoid <Spiral>.
std::string landXmlText(const std::vector<AlignmentRecord>& records,
                        const std::vector<GeneratedElement>& elements) {
  std::string geometry;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const auto& e = elements[i];
    const auto& a = records[i];
    const auto& b = records[i + 1];
    // k1 + k2 > 0 means a right, clockwise turn; the sum also gives the side of a spiral whose one
    // end is straight.
    const std::string rot = (e.k1 + e.k2) > 0 ? "cw" : "ccw";
    const std::string ends = "<Start>" + number(a.y) + " " + number(a.x) + "</Start><End>" +
                             number(b.y) + " " + number(b.x) + "</End>";
    const std::string length = "length=\"" + formatGeneral(e.length) + "\"";
    if (e.k1 == e.k2 && e.k1 == 0) {
      geometry += "<Line " + length + ">" + ends + "</Line>\n";
    } else if (e.k1 == e.k2) {
      geometry += "<Curve rot=\"" + rot + "\" radius=\"" + radiusText(e.k1) + "\" " + length + ">" +
                  ends + "</Curve>\n";
    } else {
      geometry += "<Spiral spiType=\"clothoid\" rot=\"" + rot + "\" radiusStart=\"" +
                  radiusText(e.k1) + "\" radiusEnd=\"" + radiusText(e.k2) + "\" " + length + ">" +
                  ends + "</Spiral>\n";
    }
  }
  return "<?xml version=\"1.0\"?>\n<LandXML><Alignments><Alignment name=\"Gen\" staStart=\"" +
         formatGeneral(records[0].chainage) + "\"><CoordGeom>\n" + geometry +
         "</CoordGeom></Alignment></Alignments></LandXML>\n";
}

// Three alignments: a right curve with clothoids in and out; left turns with a clothoid between
// two arcs, then a short right turn; one that starts on an arc and tightens through a clothoid.
// Sampled every 0.25 from 5 before the start to 5 past the end, the two readings must agree within
// 1e-6 m.
TEST(LandXmlGenerated, TrsAndLandXmlOfOneAlignmentGiveTheSamePoints) {
  const std::vector<std::vector<GeneratedElement>> cases{
      {{120, 0, 0}, {60, 0, 1 / 250.0}, {80, 1 / 250.0, 1 / 250.0}, {60, 1 / 250.0, 0}, {50, 0, 0}},
      {{40, 0, 0},
       {35, 0, -1 / 90.0},
       {30, -1 / 90.0, -1 / 90.0},
       {25, -1 / 90.0, -1 / 300.0},
       {70, -1 / 300.0, -1 / 300.0},
       {45, -1 / 300.0, 0},
       {30, 0, 1 / 150.0},
       {20, 1 / 150.0, 0}},
      {{200, 1 / 500.0, 1 / 500.0}, {50, 1 / 500.0, 1 / 200.0}, {10, 1 / 200.0, 1 / 200.0}},
  };
  testing::ScriptedPlatform platform;
  TempFolder folder;
  for (const auto& elements : cases) {
    const auto records = generate(elements, 1234.5, platform);
    testing::writeBytes(folder / "G.TRS", trsText(records));
    testing::writeBytes(folder / "G.xml", landXmlText(records, elements));
    Alignment trs, xml;
    ASSERT_TRUE(trs.initialise(platform) && xml.initialise(platform));
    RecordParser parser;
    std::vector<std::string> lines;
    std::string error;
    ASSERT_EQ(readAlignmentFile(folder / "G.TRS", parser, trs, platform, lines, error),
              AlignmentReadStatus::Ok);
    LandXmlFile file;
    ASSERT_TRUE(file.load(folder / "G.xml", error)) << error;
    ASSERT_EQ(storeLandXmlAlignment(file, 0, folder / "G.xml", xml, platform, error),
              AlignmentReadStatus::Ok)
        << error;
    // Both readings must give the same number of main points.
    ASSERT_EQ(xml.count, trs.count);
    double worst = 0;
    // Chainages are held from index 1 to count; the samples also run 5 beyond each end, so the
    // extension past the ends must agree as well.
    for (double c = trs.chainage[1] - 5; c <= trs.chainage[trs.count] + 5; c += 0.25) {
      double x1, y1, a1, x2, y2, a2;
      pointAtChainage(trs, c, x1, y1, a1);
      pointAtChainage(xml, c, x2, y2, a2);
      worst = std::max(worst, std::hypot(x1 - x2, y1 - y2));
    }
    EXPECT_LE(worst, 1e-6);
  }
}

// One <Alignment> whose <CoordGeom> holds `geometry`, starting on line 4.
std::string wrap(const std::string& geometry) {
  return "<?xml version=\"1.0\"?>\n<LandXML>\n<Alignments><Alignment name=\"A\">\n<CoordGeom>\n" +
         geometry + "</CoordGeom></Alignment></Alignments></LandXML>\n";
}

TEST(LandXmlRefusals, ElementsAtFaultAreNamedWithTheirLine) {
  const std::string line1 = "<Line><Start>0 0</Start><End>100 0</End></Line>\n";
  // The paired cases show the tolerances: a gap of 0.001 m after the previous element is read,
  // 0.0011 m is refused; a kink of 0.1/100 = 0.001 rad is read, while 0.15/100 = 0.0015 rad and
  // 0.1006/100 ≈ 0.00101 rad are refused.
  const struct {
    std::string geometry, error;  // empty error: read
  } cases[] = {
      {line1 + "<Line><Start>100.001 0</Start><End>200 0</End></Line>\n", ""},
      {line1 + "<Line><Start>100.0011 0</Start><End>200 0</End></Line>\n",
       "Element <Line> w wierszu 6: przerwa 0.0011 m względem końca poprzedniego elementu"},
      {line1 + "<Line><Start>100 0</Start><End>200 0.15</End></Line>\n",
       "Element <Line> w wierszu 6: załamanie kierunku 0.00150 rad względem poprzedniego elementu"},
      {line1 + "<Line><Start>100 0</Start><End>200 0.1</End></Line>\n", ""},
      {line1 + "<Line><Start>100 0</Start><End>200 0.1006</End></Line>\n",
       "Element <Line> w wierszu 6: załamanie kierunku 0.00101 rad względem poprzedniego elementu"},
      {line1 + "<Spiral spiType=\"cubic\" rot=\"cw\" length=\"10\" radiusStart=\"INF\" "
               "radiusEnd=\"100\"><Start>100 0</Start><End>110 0.2</End></Spiral>\n",
       "Element <Spiral> w wierszu 6: krzywa przejściowa typu \"cubic\"; wczytywane są tylko "
       "klotoidy (spiType=\"clothoid\")"},
      {"<Curve radius=\"100\" length=\"10\"><Start>0 0</Start><End>10 0</End></Curve>\n",
       "Element <Curve> w wierszu 5: brak kierunku skrętu (rot=\"cw\" lub \"ccw\")"},
      {"<Curve rot=\"cw\" radius=\"100\" length=\"12\"><Start>0 0</Start><End>10 0</End></Curve>\n",
       "Element <Curve> w wierszu 5: długość i promienie niezgodne z punktami początku i końca "
       "(różnica 1.9928 m)"},
      {"<Spiral rot=\"cw\" length=\"10\" radiusStart=\"100\" radiusEnd=\"100\"><Start>0 0</Start>"
       "<End>10 0</End></Spiral>\n",
       "Element <Spiral> w wierszu 5: klotoida bez zmiany krzywizny"},
      {"<Line length=\"-5\"><Start>0 0</Start><End>1 0</End></Line>\n",
       "Element <Line> w wierszu 5: błędna długość (length)"},
      {"<Chain>1 2</Chain>\n", "Element <Chain> w wierszu 5: nieobsługiwany rodzaj elementu trasy"},
      {"<Line><Start>0 x</Start><End>1 0</End></Line>\n",
       "Element <Line> w wierszu 5: brak lub błędne współrzędne początku (<Start>) albo końca "
       "(<End>)"},
      {"<Curve rot=\"cw\" radius=\"1e308\" length=\"10\"><Start>0 0</Start><End>10 0</End>"
       "</Curve>\n",
       "Element <Curve> w wierszu 5: geometria elementu wychodzi poza zakres liczb"},
      {"<Spiral rot=\"cw\" length=\"10\" radiusStart=\"1e-300\" radiusEnd=\"INF\"><Start>0 "
       "0</Start><End>10 0</End></Spiral>\n",
       "Element <Spiral> w wierszu 5: geometria elementu wychodzi poza zakres liczb"},
      {"<Line><Start>-1e308 0</Start><End>1e308 0</End></Line>\n",
       "Element <Line> w wierszu 5: geometria elementu wychodzi poza zakres liczb"},
      {"<Curve rot=\"cw\" radius=\"1e-320\" length=\"10\"><Start>0 0</Start><End>10 0</End>"
       "</Curve>\n",
       "Element <Curve> w wierszu 5: brak lub błędny promień łuku (radius)"},
      // A clothoid that turns thousands of radians ends 1e27 m away: no rounding may hide it.
      {"<Spiral rot=\"cw\" length=\"10\" radiusStart=\"INF\" radiusEnd=\"0.001\"><Start>0 "
       "0</Start><End>10 0</End></Spiral>\n",
       "Element <Spiral> w wierszu 5: długość i promienie niezgodne z punktami początku i końca"},
  };
  // Each remaining case is refused with its element's line: a cubic spiral, an arc without rot, a
  // length that cannot join the stated points, a spiral of constant radius, a negative length, an
  // unknown element, a coordinate that is not a number, overflowing geometry, a radius of 1e-320.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.geometry);
    LandXmlFile file;
    std::string error;
    ASSERT_TRUE(file.loadText(wrap(c.geometry), error)) << error;
    std::vector<AlignmentRecord> records;
    // records succeeds exactly when no error is expected.
    EXPECT_EQ(file.records(0, records, error), c.error.empty());
    if (!c.error.empty()) {
      // A difference of an overflowing size is not spelled out here.
      EXPECT_EQ(error.substr(0, c.error.size()), c.error);
    }
  }
  // Faults of the whole file: broken XML, named with its line and the parser's reason; no
  // alignment at all; a root that is not LandXML.
  const struct {
    std::string text, error;
  } files[] = {
      {"<LandXML><Alignments>\n<Alignment></Alignments></LandXML>",
       "Błąd składni XML w wierszu 2 (Start-end tags mismatch)"},
      {"<LandXML/>", "Plik LandXML nie zawiera żadnej trasy (<Alignment>)"},
      {"<Other/>", "Plik nie jest plikiem LandXML"},
  };
  for (const auto& f : files) {
    LandXmlFile file;
    std::string error;
    EXPECT_FALSE(file.loadText(f.text, error));
    EXPECT_EQ(error, f.error);
  }
  // Recognition looks past a UTF-8 mark, the declaration, a comment and a namespace prefix, but
  // not past other text before the root.
  EXPECT_TRUE(looksLikeLandXml("\xEF\xBB\xBF<?xml version=\"1.0\"?><!-- x --><lx:LandXML>"));
  EXPECT_FALSE(looksLikeLandXml("TRASA\r\n<LandXML>"));
}

// UTF-16 bytes of a UTF-16 text, in either byte order, with or without a byte-order mark.
std::string utf16(std::u16string_view text, bool bigEndian, bool mark) {
  // Splits each 16-bit unit into two bytes in the chosen order; FE FF marks big-endian and FF FE
  // little-endian.
  std::string out;
  if (mark) out += bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t c : text) {
    const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
    out += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return out;
}

// The name "Łódź Śląsk" in each declared encoding comes out as the same UTF-8, so that it
// shows right and can be chosen by name; the lines stay the file's lines.
TEST(LandXmlEncodings, DeclaredEncodingsAreHonoured) {
  // Builds the same document in a given encoding; the name's bytes are inserted as given, already
  // in that encoding.
  const auto doc = [](const std::string& encoding, const std::string& name) {
    return "<?xml version=\"1.0\" encoding=\"" + encoding +
           "\"?>\n<LandXML>\n<Alignments>\n<Alignment name=\"" + name +
           "\"><CoordGeom>\n<Chain/></CoordGeom></Alignment></Alignments></LandXML>\n";
  };
  const std::u16string doc16 =
      u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<LandXML>\n<Alignments>\n<Alignment "
      u"name=\"Łódź Śląsk\"><CoordGeom>\n<Chain/></CoordGeom></Alignment></Alignments></LandXML>\n";
  // For the undeclared UTF-8 case, replace(19, 12, "") cuts the 12 characters ` encoding=""` that
  // follow the 19 of `<?xml version="1.0"`.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"windows-1250", doc("windows-1250", "\xA3\xF3\x64\x9F \x8Cl\xB9sk")},
      {"ISO-8859-2", doc("ISO-8859-2", "\xA3\xF3\x64\xBC \xA6l\xB1sk")},
      {"latin2 in other letters", doc("Latin2", "\xA3\xF3\x64\xBC \xA6l\xB1sk")},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + doc("UTF-8", "Łódź Śląsk")},
      {"UTF-8 undeclared", doc("", "Łódź Śląsk").replace(19, 12, "")},
      {"UTF-16LE with its mark", utf16(doc16, false, true)},
      {"UTF-16BE with its mark", utf16(doc16, true, true)},
      {"UTF-16LE without a mark", utf16(doc16, false, false)},
      {"UTF-16BE without a mark", utf16(doc16, true, false)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LandXmlFile file;
    std::string error;
    // Loading must succeed in every encoding, UTF-16 being recognised with or without a mark.
    ASSERT_TRUE(file.loadText(c.bytes, error)) << error;
    // Decoded in the bytes' own place (a large file read for its points), the same text.
    std::string copied, inPlace = c.bytes;
    ASSERT_TRUE(decodeXmlDocument(c.bytes, copied, error));
    ASSERT_TRUE(decodeXmlDocumentInPlace(inPlace, error));
    EXPECT_EQ(inPlace, copied);
    ASSERT_EQ(file.alignments().size(), 1u);
    EXPECT_EQ(file.alignments()[0].name, "Łódź Śląsk");
    EXPECT_EQ(findLandXmlAlignment(file, "Łódź Śląsk"), 0);
    EXPECT_EQ(file.alignments()[0].line, 4);
    std::vector<AlignmentRecord> records;
    EXPECT_FALSE(file.records(0, records, error));
    EXPECT_EQ(error, "Element <Chain> w wierszu 5: nieobsługiwany rodzaj elementu trasy");
    ASSERT_EQ(file.lines().size(), 5u);
    EXPECT_TRUE(file.lines()[3].starts_with("<Alignment name=\"Łódź Śląsk\"")) << file.lines()[3];
  }
  // Encodings the program does not know are refused when the text holds more than ASCII; so is
  // UTF-16 cut in the middle of a character.
  const struct {
    std::string bytes, error;
  } refused[] = {
      {doc("KOI8-R", "\xF0\xD2\xCF"), "nieobsługiwane kodowanie znaków \"koi8-r\""},
      {utf16(doc16, false, true) + "\n", "tekst UTF-16 urwany w środku znaku"},
      {utf16(doc16, true, true) + "\xD8\x3D", "tekst UTF-16 urwany w środku znaku"},
      {utf16(u"<LandXML>\xDC00", true, false), "błędny tekst UTF-16 (niesparowany znak zastępczy)"},
  };
  // Refusals: an unknown encoding with non-ASCII text, UTF-16 of an odd byte count or ending
  // inside a surrogate pair, and a lone trailing surrogate; the in-place decoder must give the
  // same message.
  for (const auto& r : refused) {
    LandXmlFile file;
    std::string error;
    EXPECT_FALSE(file.loadText(r.bytes, error));
    EXPECT_EQ(error, r.error);
    std::string inPlace = r.bytes;
    // error is cleared, so the second decoder must set the message itself.
    error.clear();
    EXPECT_FALSE(decodeXmlDocumentInPlace(inPlace, error));
    EXPECT_EQ(error, r.error);
  }
  // An unknown encoding is accepted while the text stays ASCII.
  LandXmlFile ascii;
  std::string error;
  EXPECT_TRUE(ascii.loadText(doc("KOI8-R", "A"), error)) << error;
  // A UTF-16 file is told by its content whatever its name.
  TempFolder folder;
  // Big-endian UTF-16 without a mark, under a .DAT name, is still recognised from its bytes.
  testing::writeBytes(folder / "OS.DAT", utf16(doc16, true, false));
  EXPECT_TRUE(looksLikeLandXmlFile(folder / "OS.DAT"));
}

// Many alignments, each named with its line whatever the line ends, in time linear in their
// number (the benchmark measures that).
TEST(LandXmlList, EveryAlignmentIsNamedWithItsLine) {
  std::string text = "<LandXML>\r\n<Alignments>\n";
  for (int k = 0; k < 20000; ++k) {
    text += "<Alignment name=\"A" + std::to_string(k) + "\"><CoordGeom/></Alignment>" +
            (k % 2 ? "\n" : "\r\n");
  }
  text += "</Alignments></LandXML>";
  LandXmlFile file;
  std::string error;
  ASSERT_TRUE(file.loadText(text, error)) << error;
  ASSERT_EQ(file.alignments().size(), 20000u);
  // Every 997th alignment is checked, spreading the checks over the whole list.
  for (int k = 0; k < 20000; k += 997) {
    EXPECT_EQ(file.alignments()[static_cast<std::size_t>(k)].line, k + 3);
  }
  EXPECT_EQ(file.alignments().back().line, 20002);
}

// The dialog's alignment button with a two-alignment file opens a choice list of names and
// lengths, and taking the second loads it. Cancelling the list or refusing a file clears
// alignmentLoaded in the dialog, while the program keeps the last alignment read.
TEST(LandXmlChoice, SeveralAlignmentsAskWhichOneAndCancellingKeepsTheLoadedOne) {
  testing::TestProgram t;
  auto& dialog = t.program->FormPoprzeczka;
  const std::string two =
      "<LandXML><Alignments>"
      "<Alignment name=\"Oś\" desc=\"Obwodnica\" length=\"100\"><CoordGeom>"
      "<Line><Start>0 0</Start><End>100 0</End></Line></CoordGeom></Alignment>"
      "<Alignment name=\"Łącznica\" length=\"50\"><CoordGeom>"
      "<Line staStart=\"10\"><Start>0 0</Start><End>0 50</End></Line></CoordGeom></Alignment>"
      "</Alignments></LandXML>";
  // A .DAT name, so the file can be recognised as LandXML only by its content.
  testing::writeBytes(t.folder / "OSIE.DAT", two);  // told by its content
  std::vector<std::string> shown;
  t.platform.onModal = [&](Form& form) {
    ASSERT_EQ(&form, &dialog.FormWyborTrasy);
    shown = dialog.FormWyborTrasy.ListBox1.items;
    dialog.FormWyborTrasy.ListBox1.itemIndex = 1;
    dialog.FormWyborTrasy.Button1Click();
  };
  t.platform.openAnswers = {t.folder / "OSIE.DAT"};
  dialog.Button5Click();
  ASSERT_TRUE(dialog.alignmentLoaded);
  EXPECT_EQ(shown, (std::vector<std::string>{"Oś  (długość 100.00)", "Łącznica  (długość 50.00)"}));
  // The caption shows the name and, in quotes, the desc attribute, which this alignment does not
  // have.
  EXPECT_EQ(dialog.Label6.caption, "Łącznica  \"\"");
  EXPECT_EQ(dialog.Edit4.text, "50.00");
  t.platform.onModal = [&](Form&) { dialog.FormWyborTrasy.Button2Click(); };
  t.platform.openAnswers = {t.folder / "OSIE.DAT"};
  dialog.Button5Click();
  EXPECT_FALSE(dialog.alignmentLoaded);
  // A refused file says why and where, and the loaded alignment stays.
  testing::writeBytes(
      t.folder / "ZLA.xml",
      wrap("<Spiral spiType=\"bloss\"><Start>0 0</Start><End>1 0</End></Spiral>\n"));
  t.platform.openAnswers = {t.folder / "ZLA.xml"};
  dialog.Button5Click();
  EXPECT_FALSE(dialog.alignmentLoaded);
  ASSERT_EQ(t.platform.messages.size(), 1u);
  EXPECT_EQ(t.platform.messages[0].title, "Błąd odczytu pliku");
  // A refusal shows the path, a line break, then the reader's message with the element's line.
  EXPECT_EQ(t.platform.messages[0].text,
            (t.folder / "ZLA.xml").string() +
                "\nElement <Spiral> w wierszu 5: krzywa przejściowa typu "
                "\"bloss\"; wczytywane są tylko klotoidy "
                "(spiType=\"clothoid\")");
  testing::writeBytes(t.folder / "INNY.XML", "<?xml version=\"1.0\"?>\n<Drawing/>\n");
  t.platform.openAnswers = {t.folder / "INNY.XML"};
  dialog.Button5Click();
  EXPECT_FALSE(dialog.alignmentLoaded);
  ASSERT_EQ(t.platform.messages.size(), 2u);
  EXPECT_EQ(t.platform.messages[1].text,
            (t.folder / "INNY.XML").string() + "\nPlik nie jest plikiem LandXML");
  // The program still holds the chosen second alignment: two points, its end at x = 50, the east
  // figure of <End>0 50</End>.
  EXPECT_EQ(t.program->alignment.count, 2);
  EXPECT_DOUBLE_EQ(t.program->alignment.x[2], 50);
  // The refusals leave no busy state behind.
  EXPECT_FALSE(t.platform.busy);
}

}  // namespace
}  // namespace merilon
