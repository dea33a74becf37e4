/*
 * Reads LandXML files and turns one of their alignments into the program's alignment records.
 * loadText parses the document and lists every <Alignment> with its name, description, line and
 * length, and keeps each alignment's node at the same index in the Document. records() then walks
 * that alignment's <CoordGeom> elements in order. It works out the end of each Line, Curve and
 * Spiral with the program's own alignment geometry, and refuses the element when that end
 * disagrees with the file's <Start>/<End>, leaves a gap after the element before it, or kinks its
 * direction. load or loadText must come before records or storeLandXmlAlignment.
 */
#include "alignment/landxml_alignment.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <pugixml.hpp>

#include "alignment/alignment_geometry.h"
#include "landxml/landxml_document.h"
#include "platform/file_kind.h"
#include "platform/number_text.h"
#include "platform/xml_encoding.h"

namespace merilon {

// The parsed document plus the alignment nodes, in the same order as the entries, so that an index
// into alignments() picks its node.
struct LandXmlFile::Document : LandXmlDocument {
  std::vector<pugi::xml_node> alignmentNodes;
};

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// A chord shorter than this gives too rough a direction; the element then continues the
// direction of the one before it.
constexpr double kShortestDirectionChord = 0.5;

std::string_view localName(const char* name) { return landXmlLocalName(name); }

pugi::xml_node childNamed(pugi::xml_node parent, std::string_view name) {
  return landXmlChild(parent, name);
}

// Lowers ASCII letters only; every other byte, UTF-8 included, is left as it is.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& ch : out) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return out;
}

std::optional<double> numberAttribute(pugi::xml_node node, const char* name) {
  const auto a = node.attribute(name);
  if (!a) return std::nullopt;
  return parseDouble(a.value());
}

// Curvature 1/R of a radius attribute: "INF" (and 0) mean a straight end.
std::optional<double> curvatureAttribute(pugi::xml_node node, const char* name) {
  const auto a = node.attribute(name);
  if (!a) return std::nullopt;
  const std::string v = lower(trimBlanks(a.value()));
  if (v == "inf" || v == "infinity" || v == "+inf") return 0.0;
  const auto r = parseDouble(v);
  // A text that is no number, or a negative radius, gives no curvature. For example "250" gives
  // 0.004.
  if (!r || *r < 0) return std::nullopt;
  if (*r == 0) return 0.0;
  // A radius so small that its curvature overflows is no radius.
  const double k = 1 / *r;
  if (!std::isfinite(k)) return std::nullopt;
  return k;
}

// "northing easting [height]" of a <Start>, <End> or <Center> element.
bool readPoint(pugi::xml_node element, double& east, double& north) {
  if (!element) return false;
  std::string_view text = element.child_value();
  double values[2];
  for (double& v : values) {
    // Skips the blanks before each number. The first number is the northing and the second the
    // easting, and any third (the height) is ignored: "5000 3000 12" gives north 5000, east 3000.
    text = text.substr(std::min(text.size(), text.find_first_not_of(" \t\r\n")));
    const auto end = std::min(text.size(), text.find_first_of(" \t\r\n"));
    const auto n = parseDouble(text.substr(0, end));
    if (!n) return false;
    v = *n;
    text = text.substr(end);
  }
  north = values[0];
  east = values[1];
  return true;
}

// Brings the angle into 0..2π, for example -π/2 to 3π/2.
double normalAngle(double a) {
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}

// The difference a - b taken into -pi..pi.
double angleDifference(double a, double b) {
  // For a = 0.1 and b = 2π - 0.1 the result is 0.2, not 0.2 - 2π.
  const double d = normalAngle(a - b);
  return d > std::numbers::pi ? d - kTwoPi : d;
}

// Along runs in the direction of the start azimuth, lateral at right angles to it, and turn is the
// change of azimuth.
struct ElementEnd {
  double along = 0, lateral = 0, turn = 0;  // in the frame of the element's start
};

// Where an element opened by `r` ends after `length`, worked out by the alignment geometry
// itself so that the records reproduce the file exactly as the rest of the program reads them.
ElementEnd localEnd(AlignmentRecord r, double length) {
  // A two-record alignment starts at the origin with azimuth 0 and carries the element's radius
  // and clothoid parameter, with its end record at `length`. With azimuth 0 the direction of
  // travel is y, so y is returned as along and x as lateral.
  Alignment scratch;
  for (auto* v : {&scratch.chainage, &scratch.x, &scratch.y, &scratch.azimuth, &scratch.radius,
                  &scratch.clothoidParameter}) {
    v->assign(3, 0.0);
  }
  scratch.radius[1] = r.radius;
  scratch.clothoidParameter[1] = r.clothoidParameter;
  scratch.chainage[2] = length;
  scratch.count = 2;
  scratch.recordsChanged();
  double x, y, a;
  pointAtChainage(scratch, length, x, y, a);
  return {y, x, a};
}

// Gaps are reported in tenths of a millimetre and kinks in hundredths of a milliradian; a
// figure is over its limit only when it is so in those shown units, so that the message never
// refuses a figure that it prints as the limit itself.
constexpr int kGapDecimals = 4;
constexpr int kKinkDecimals = 5;

// With, for example, a limit of 0.0001 and 4 decimals, a gap of 0.00014 shows as 1 and passes,
// while 0.00016 shows as 2 and fails.
bool overLimit(double value, double limit, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double shown = std::fabs(value) * scale;
  // A figure beyond the whole numbers that can be rounded (or no number at all) is over any
  // limit.
  if (!(shown < 1e18)) return true;
  return std::llround(shown) > std::llround(limit * scale);
}

std::string metres(double v) { return formatFixed(v, kGapDecimals); }

// Figures that overflow (a radius of 1e308, a clothoid whose parameter runs off) make an axis
// that cannot be worked out: the element is refused before any of it is compared.
constexpr const char* kOverflow = "geometria elementu wychodzi poza zakres liczb";

bool allFinite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Holds the document, for line numbers, and the caller's error text. fail fills the text and
// returns false, so a caller can return its result directly.
struct ElementReader {
  const LandXmlFile::Document& doc;
  std::string& error;

  bool fail(pugi::xml_node node, const std::string& what) {
    error = "Element <" + std::string(localName(node.name())) + "> w wierszu " +
            formatInt(doc.lineOf(node)) + ": " + what;
    return false;
  }
};

}  // namespace

// Skips a UTF-8 byte order mark, blanks, the XML declaration, other "<?" and "<!" constructs and
// comments. It then compares the local name of the first element, so a namespace prefix such as
// "lx:LandXML" still matches. Empty or cut-off text gives false.
bool looksLikeLandXml(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  for (;;) {
    const auto start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return false;
    text.remove_prefix(start);
    if (text.substr(0, 2) == "<?" || text.substr(0, 2) == "<!") {
      const bool comment = text.substr(0, 4) == "<!--";
      const auto end = comment ? text.find("-->") : text.find('>');
      if (end == std::string_view::npos) return false;
      text.remove_prefix(end + (comment ? 3 : 1));
      continue;
    }
    if (text.empty() || text[0] != '<') return false;
    const auto end = text.find_first_of(" \t\r\n/>", 1);
    if (end == std::string_view::npos) return false;
    std::string name(text.substr(1, end - 1));
    return localName(name.c_str()) == "LandXML";
  }
}

bool looksLikeLandXmlFile(const std::filesystem::path& path) {
  // A FIFO or a device is no file to look into: opening it could wait for ever.
  if (!irregularFileReason(path).empty()) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Only the first 4096 bytes are read and decoded, enough to reach the root element of a usual
  // file.
  std::string head(4096, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  std::string text, error;
  return decodeXmlDocument(head, text, error, true) && looksLikeLandXml(text);
}

bool readAsLandXml(const std::filesystem::path& path) {
  // A file is read as LandXML when its content says so, or when its extension is ".xml" in any
  // letter case.
  return looksLikeLandXmlFile(path) || lower(path.extension().string()) == ".xml";
}

LandXmlFile::LandXmlFile() = default;
LandXmlFile::~LandXmlFile() = default;

bool LandXmlFile::load(const std::filesystem::path& path, std::string& error) {
  std::string text;
  if (!LandXmlDocument::readBytes(path, text, error)) return false;
  return loadText(std::move(text), error);
}

bool LandXmlFile::loadText(std::string text, std::string& error) {
  // The old entries and document are dropped first, so after a failed load nothing of an earlier
  // file remains.
  entries_.clear();
  doc_ = std::make_unique<Document>();
  if (!doc_->parse(text, error)) return false;
  // The document keeps its own copy of the text, which lines() reads, so the argument is no longer
  // needed.
  text.clear();
  const auto root = doc_->xml.document_element();
  // The search goes by local name at any depth, so namespace prefixes and nesting do not hide an
  // alignment.
  for (auto node : root.select_nodes(".//*[local-name()='Alignment']")) {
    const auto a = node.node();
    LandXmlAlignmentEntry e;
    e.name = a.attribute("name").value();
    e.description = a.attribute("desc").value();
    e.line = doc_->lineOf(a);
    if (auto length = numberAttribute(a, "length")) {
      e.length = *length;
    } else {
      // Without a length attribute, the lengths of the geometry elements are added up; an element
      // without one adds nothing.
      for (auto c : childNamed(a, "CoordGeom").children()) {
        if (auto l = numberAttribute(c, "length")) e.length += *l;
      }
    }
    doc_->alignmentNodes.push_back(a);
    entries_.push_back(std::move(e));
  }
  if (entries_.empty()) {
    error = "Plik LandXML nie zawiera żadnej trasy (<Alignment>)";
    return false;
  }
  return true;
}

// Splits the document text at '\n' and drops a '\r' at a line's end. A newline at the very end
// gives no empty last line.
std::vector<std::string> LandXmlFile::lines() const {
  std::vector<std::string> out;
  if (!doc_) return out;
  std::string_view text = doc_->text;
  while (!text.empty()) {
    const auto end = std::min(text.size(), text.find('\n'));
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.emplace_back(line);
    text.remove_prefix(std::min(text.size(), end + 1));
  }
  return out;
}

// The first alignment with exactly this name wins; -1 when there is none.
int findLandXmlAlignment(const LandXmlFile& file, std::string_view name) {
  const auto& list = file.alignments();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

bool LandXmlFile::records(std::size_t index, std::vector<AlignmentRecord>& out,
                          std::string& error) const {
  out.clear();
  if (!doc_ || index >= doc_->alignmentNodes.size()) {
    error = "Brak trasy w pliku";
    return false;
  }
  ElementReader reader{*doc_, error};
  const auto alignment = doc_->alignmentNodes[index];
  const auto geometry = childNamed(alignment, "CoordGeom");
  if (!geometry) return reader.fail(alignment, "trasa nie ma geometrii (<CoordGeom>)");

  // Chainage runs on from staStart (0 without it), adding each element's length.
  double chainage = numberAttribute(alignment, "staStart").value_or(0);
  bool havePrevious = false;
  double endX = 0, endY = 0, endAzimuth = 0;
  for (auto node : geometry.children()) {
    if (node.type() != pugi::node_element) continue;
    const std::string_view kind = localName(node.name());
    // Features carry no geometry; any element kind besides Line, Curve and Spiral stops the whole
    // read.
    if (kind == "Feature") continue;
    if (kind != "Line" && kind != "Curve" && kind != "Spiral") {
      return reader.fail(node, "nieobsługiwany rodzaj elementu trasy");
    }
    if (kind == "Spiral") {
      const auto a = node.attribute("spiType");
      // A spiral without spiType is taken as a clothoid.
      if (a && lower(a.value()) != "clothoid") {
        return reader.fail(node, "krzywa przejściowa typu \"" + std::string(a.value()) +
                                     "\"; wczytywane są tylko klotoidy (spiType=\"clothoid\")");
      }
    }
    double sx, sy, ex, ey;
    if (!readPoint(childNamed(node, "Start"), sx, sy) ||
        !readPoint(childNamed(node, "End"), ex, ey)) {
      return reader.fail(node, "brak lub błędne współrzędne początku (<Start>) albo końca (<End>)");
    }
    const double chord = std::hypot(ex - sx, ey - sy);
    AlignmentRecord r{chainage, sx, sy, 0, 0, 0};
    double length = chord;
    const std::string rot = lower(node.attribute("rot").value());
    // The turn's sign goes into the radius: cw gives +1, ccw -1, and anything else 0, which only a
    // Line may have.
    const double turn = rot == "cw" ? 1 : rot == "ccw" ? -1 : 0;
    if (kind == "Line") {
      // A line without a length attribute takes the chord as its length.
      if (node.attribute("length")) {
        const auto l = numberAttribute(node, "length");
        if (!l || *l < 0) return reader.fail(node, "błędna długość (length)");
        length = *l;
      }
    } else {
      if (turn == 0) return reader.fail(node, "brak kierunku skrętu (rot=\"cw\" lub \"ccw\")");
      const auto l = numberAttribute(node, "length");
      if (!l || *l < 0) return reader.fail(node, "brak lub błędna długość (length)");
      length = *l;
    }
    if (kind == "Curve") {
      const auto k = curvatureAttribute(node, "radius");
      if (!k || *k == 0) return reader.fail(node, "brak lub błędny promień łuku (radius)");
      // A radius of "500" with rot="ccw" gives a radius of -500.
      r.radius = turn / *k;
    } else if (kind == "Spiral") {
      const auto k1 = curvatureAttribute(node, "radiusStart");
      const auto k2 = curvatureAttribute(node, "radiusEnd");
      if (!k1 || !k2) {
        return reader.fail(node,
                           "brak lub błędny promień początku lub końca (radiusStart, radiusEnd)");
      }
      if (*k1 == *k2) {
        return reader.fail(node, "klotoida bez zmiany krzywizny");
      }
      // A² = L / |Δ(1/R)|; negative when the curvature falls along the chainage.
      const double A = std::sqrt(length / std::fabs(*k2 - *k1));
      r.clothoidParameter = *k2 > *k1 ? A : -A;
      // A clothoid starting at zero curvature carries its turn in the sign of a tiny radius.
      r.radius = *k1 != 0 ? turn / *k1 : turn * 0.0001;
    }
    // An element of no length adds no record and moves neither the end nor the chainage, but it
    // must still start where the previous element ended.
    if (length <= 1e-9) {
      if (havePrevious &&
          overLimit(std::hypot(sx - endX, sy - endY), kLandXmlGapLimit, kGapDecimals)) {
        return reader.fail(node, "przerwa " + metres(std::hypot(sx - endX, sy - endY)) +
                                     " m względem końca poprzedniego elementu");
      }
      continue;
    }
    const ElementEnd end = localEnd(r, length);
    if (!allFinite({chord, r.radius, r.clothoidParameter, end.along, end.lateral, end.turn,
                    chainage + length})) {
      return reader.fail(node, kOverflow);
    }
    // A length and radii that disagree with the chord between <Start> and <End> are refused.
    const double modelChord = std::hypot(end.along, end.lateral);
    if (overLimit(modelChord - chord, kLandXmlGapLimit, kGapDecimals)) {
      return reader.fail(node,
                         "długość i promienie niezgodne z punktami początku i końca (różnica " +
                             metres(modelChord - chord) + " m)");
    }
    // The start azimuth is the chord's direction less the chord's angle within the element's own
    // frame. For a line the lateral is 0, so it is the chord's direction.
    double azimuth = (chord >= kShortestDirectionChord || !havePrevious)
                         ? std::atan2(ex - sx, ey - sy) - std::atan2(end.lateral, end.along)
                         : endAzimuth;
    // Azimuths run on without jumps of 2π, as an alignment file gives them.
    azimuth =
        havePrevious ? endAzimuth + angleDifference(azimuth, endAzimuth) : normalAngle(azimuth);
    // Gap and kink are measured against the end worked out for the element before, not against
    // that element's <End>.
    if (havePrevious) {
      const double gap = std::hypot(sx - endX, sy - endY);
      if (overLimit(gap, kLandXmlGapLimit, kGapDecimals)) {
        return reader.fail(node,
                           "przerwa " + metres(gap) + " m względem końca poprzedniego elementu");
      }
      const double kink = std::fabs(angleDifference(azimuth, endAzimuth));
      if (overLimit(kink, kLandXmlKinkLimit, kKinkDecimals)) {
        return reader.fail(node, "załamanie kierunku " + formatFixed(kink, kKinkDecimals) +
                                     " rad względem poprzedniego elementu");
      }
    }
    r.azimuth = azimuth;
    out.push_back(r);
    // Turns the element's local end into map coordinates: along points in the azimuth direction
    // (sin, cos) and lateral to its right (cos, -sin).
    const double s = std::sin(azimuth), c = std::cos(azimuth);
    endX = sx + end.along * s + end.lateral * c;
    endY = sy + end.along * c - end.lateral * s;
    endAzimuth = azimuth + end.turn;
    if (!allFinite({endX, endY, endAzimuth})) return reader.fail(node, kOverflow);
    havePrevious = true;
    chainage += length;
  }
  // Also reached when every element had zero length.
  if (out.empty()) return reader.fail(geometry, "trasa nie ma żadnego elementu");
  // A closing record holds the end point, its chainage and azimuth, with no radius.
  out.push_back({chainage, endX, endY, endAzimuth, 0, 0});
  return true;
}

AlignmentReadStatus storeLandXmlAlignment(const LandXmlFile& file, std::size_t index,
                                          const std::filesystem::path& path, Alignment& alignment,
                                          Platform& platform, std::string& error) {
  std::vector<AlignmentRecord> records;
  if (!file.records(index, records, error)) return AlignmentReadStatus::CannotRead;
  // When the records cannot be stored, the alignment is marked not loaded so that nothing
  // half-stored is used.
  if (!alignment.setRecords(platform, records)) {
    alignment.loaded = false;
    return AlignmentReadStatus::OutOfMemory;
  }
  const auto& entry = file.alignments()[index];
  // The header is the alignment's name followed by its description in quotes.
  alignment.headerText = entry.name + "  \"" + entry.description + "\"";
  alignment.fileName = path.string();
  alignment.loaded = true;
  return AlignmentReadStatus::Ok;
}

}  // namespace merilon
