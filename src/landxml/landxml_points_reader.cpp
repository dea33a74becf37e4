#include "landxml/landxml_points_reader.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/number_text.h"
#include "platform/two_halves.h"
#include "points/no_value.h"

namespace merilon {
namespace {

// Coordinates beyond this are no survey (and would fill a record with hundreds of digits).
constexpr double kLargestCoordinate = 1e9;
// How much of an unreadable text a log line shows.
constexpr std::size_t kShownBytes = 40;
// Decimals of the records: LandXML files carry a tenth of a millimetre and more.
constexpr int kRecordDecimals = 4;

std::string shown(std::string_view text) {
  text = trimBlanks(text);
  std::string out(text.substr(0, kShownBytes));
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return out;
}

// A name or code as a field of a record: a comma or a control character would break the fields.
std::string fieldText(std::string_view text) {
  std::string out(trimBlanks(text));
  for (char& c : out) {
    if (c == ',' || static_cast<unsigned char>(c) < 0x20) c = '_';
  }
  return out;
}

}  // namespace

bool readLandXmlCoordinates(std::string_view text, double& east, double& north, double& height) {
  double values[3];
  int count = 0;
  // Split by hand: a million points are three million numbers.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::size_t at = 0;
  for (;;) {
    while (at < text.size() && blank(text[at])) ++at;
    if (at == text.size()) break;
    std::size_t end = at;
    while (end < text.size() && !blank(text[end])) ++end;
    if (count == 3) return false;
    const auto v = parseDouble(text.substr(at, end - at));
    if (!v || std::fabs(*v) > kLargestCoordinate) return false;
    values[count++] = *v;
    at = end;
  }
  if (count < 2) return false;
  north = values[0];
  east = values[1];
  height = count == 3 ? values[2] : NO_VALUE_F;
  return true;
}

namespace {

// Fewer points than this are read on the calling thread: starting another costs more.
constexpr std::size_t kPointsWorthAThread = 100000;

// The points of some <CgPoint> elements, with the references still to follow and the log lines.
struct PointPart {
  std::vector<LandXmlPoint> points;
  // The points without coordinates of their own: where they stand in `points`, and their pntRef.
  std::vector<std::pair<std::size_t, std::string>> refs;
  std::vector<std::string> messages;
};

void readPointElements(const LandXmlDocument& doc, const std::vector<pugi::xml_node>& nodes,
                       std::size_t from, std::size_t to, PointPart& part) {
  if (from >= to) return;
  part.points.reserve(to - from);
  std::size_t lineAt = static_cast<std::size_t>(doc.lineOf(nodes[from]) - 1);
  for (std::size_t k = from; k < to; ++k) {
    const pugi::xml_node node = nodes[k];
    LandXmlPoint& p = part.points.emplace_back();
    p.name = node.attribute("name").value();
    p.code = node.attribute("code").value();
    p.line = doc.lineOf(node, lineAt);
    const std::string_view text = node.child_value();
    if (!trimBlanks(text).empty()) {
      if (readLandXmlCoordinates(text, p.east, p.north, p.height)) continue;
      part.messages.push_back("Nieczytelne współrzędne w wierszu " + formatInt(p.line) +
                              " pliku LandXML: " + shown(text) + " (punkt pominięty)");
    } else if (const auto ref = node.attribute("pntRef"); ref && *ref.value()) {
      part.refs.emplace_back(part.points.size() - 1, ref.value());
      continue;
    } else {
      part.messages.push_back("Punkt bez współrzędnych w wierszu " + formatInt(p.line) +
                              " pliku LandXML (punkt pominięty)");
    }
    part.points.pop_back();
  }
}

}  // namespace

std::vector<LandXmlPoint> readLandXmlPoints(const LandXmlDocument& doc,
                                            const std::function<void(const std::string&)>& log) {
  auto say = [&](const std::string& text) {
    if (log) log(text);
  };
  const auto nodes = landXmlElements(doc.xml.document_element(), "CgPoint", "CgPoints");
  PointPart parts[2];
  inTwoHalves(nodes.size(), kPointsWorthAThread, [&](std::size_t from, std::size_t to, int half) {
    readPointElements(doc, nodes, from, to, parts[half]);
  });
  std::vector<LandXmlPoint> out = std::move(parts[0].points);
  std::vector<std::pair<std::size_t, std::string>> refs = std::move(parts[0].refs);
  const std::size_t offset = out.size();
  out.insert(out.end(), std::make_move_iterator(parts[1].points.begin()),
             std::make_move_iterator(parts[1].points.end()));
  for (auto& [at, ref] : parts[1].refs) refs.emplace_back(at + offset, std::move(ref));
  for (const PointPart& part : parts) {
    for (const std::string& message : part.messages) say(message);
  }
  if (refs.empty()) return out;

  // References are followed to a point with coordinates of its own, wherever it stands in the
  // file; a chain that goes round, runs too long or ends nowhere leaves the point out.
  constexpr int kLongestChain = 64;
  std::vector<char> referring(out.size(), 0);
  for (const auto& [at, ref] : refs) referring[at] = 1;
  std::unordered_map<std::string_view, std::size_t> own, byName;
  for (std::size_t i = 0; i < out.size(); ++i) {
    byName.emplace(out[i].name, i);
    if (!referring[i] && !out[i].name.empty()) own.emplace(out[i].name, i);
  }
  std::unordered_map<std::size_t, const std::string*> refOf;
  for (const auto& [at, ref] : refs) refOf.emplace(at, &ref);
  std::vector<char> dropped(out.size(), 0);
  for (const auto& [at, first] : refs) {
    std::string_view ref = first;
    const LandXmlPoint* target = nullptr;
    for (int steps = 0; steps < kLongestChain; ++steps) {
      if (auto found = own.find(ref); found != own.end()) {
        target = &out[found->second];
        break;
      }
      const auto next = byName.find(ref);
      if (next == byName.end() || !referring[next->second]) break;
      ref = *refOf.at(next->second);
    }
    LandXmlPoint& p = out[at];
    if (!target) {
      say("Odwołanie pntRef=\"" + shown(first) + "\" w wierszu " + formatInt(p.line) +
          " pliku LandXML do punktu bez współrzędnych (punkt pominięty)");
      dropped[at] = 1;
      continue;
    }
    p.east = target->east;
    p.north = target->north;
    p.height = target->height;
    if (p.code.empty()) p.code = target->code;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (!dropped[i]) {
      if (kept != i) out[kept] = std::move(out[i]);
      ++kept;
    }
  }
  out.resize(kept);
  return out;
}

LandXmlPointIndex indexLandXmlPoints(const std::vector<LandXmlPoint>& points) {
  LandXmlPointIndex index;
  index.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!points[i].name.empty()) index.emplace(points[i].name, i);
  }
  return index;
}

std::vector<std::string> landXmlPointRecords(const std::vector<LandXmlPoint>& points) {
  std::vector<std::string> records(points.size());
  inTwoHalves(points.size(), kPointsWorthAThread, [&](std::size_t from, std::size_t to, int) {
    std::string record;
    for (std::size_t k = from; k < to; ++k) {
      const LandXmlPoint& p = points[k];
      record.clear();
      appendFixed(record, p.east, kRecordDecimals);
      record.push_back(',');
      appendFixed(record, p.north, kRecordDecimals);
      record.push_back(',');
      appendFixed(record, p.height, kRecordDecimals);
      record.push_back(',');
      // The code is what the program's symbol carries (layer codes, lines from codes), and what
      // its own LandXML export writes the symbol as; the file's name follows for reference.
      if (trimBlanks(p.code).empty()) {
        record += fieldText(p.name);
      } else {
        record += fieldText(p.code);
        record.push_back(',');
        record += fieldText(p.name);
      }
      records[k] = record;
    }
  });
  return records;
}

}  // namespace merilon
