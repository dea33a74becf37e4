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

// One stretch of the <CgPoint> elements: a run of elements of the tree or half of a list read
// from the text, read into its own place of the result, with its references still to follow
// and its log lines.
struct Stretch {
  const LandXmlList* list = nullptr;
  int half = 0;                      // of the list
  std::size_t from = 0, to = 0;      // elements of the tree
  std::size_t count = 0, first = 0;  // its points, and where they go in the result
  // The points without coordinates of their own: where they stand in the result, and their
  // pntRef.
  std::vector<std::pair<std::size_t, std::string>> refs;
  std::vector<std::string> messages;
};

// Reads one point into `p`; false when it is left out.
bool readPoint(const LandXmlItem& item, int line, std::size_t at, LandXmlPoint& p,
               Stretch& stretch) {
  p.name = item.attribute("name").value_or("");
  p.code = item.attribute("code").value_or("");
  p.line = line;
  const std::string_view text = item.text();
  if (!trimBlanks(text).empty()) {
    if (readLandXmlCoordinates(text, p.east, p.north, p.height)) return true;
    stretch.messages.push_back("Nieczytelne współrzędne w wierszu " + formatInt(p.line) +
                               " pliku LandXML: " + shown(text) + " (punkt pominięty)");
  } else if (const auto ref = item.attribute("pntRef"); ref && !ref->empty()) {
    stretch.refs.emplace_back(at, std::string(*ref));
    return true;
  } else {
    stretch.messages.push_back("Punkt bez współrzędnych w wierszu " + formatInt(p.line) +
                               " pliku LandXML (punkt pominięty)");
  }
  return false;
}

void readStretch(const LandXmlDocument& doc, const std::vector<pugi::xml_node>& nodes,
                 Stretch& stretch, std::vector<LandXmlPoint>& out, std::vector<char>& read) {
  std::size_t at = stretch.first;
  LandXmlItem item;
  if (stretch.list) {
    forEachLandXmlListItem(
        doc.text, *stretch.list, stretch.half, [&](const LandXmlListItem& listed) {
          item.listed = listed;
          read[at] = readPoint(item, static_cast<int>(listed.line), at, out[at], stretch);
          ++at;
        });
    return;
  }
  if (stretch.from >= stretch.to) return;
  std::size_t lineAt = static_cast<std::size_t>(doc.lineOf(nodes[stretch.from]) - 1);
  for (std::size_t k = stretch.from; k < stretch.to; ++k, ++at) {
    item.node = nodes[k];
    read[at] = readPoint(item, doc.lineAt(doc.offsetOf(nodes[k]), lineAt), at, out[at], stretch);
  }
}

}  // namespace

std::vector<LandXmlPoint> readLandXmlPoints(const LandXmlDocument& doc,
                                            const std::function<void(const std::string&)>& log) {
  auto say = [&](const std::string& text) {
    if (log) log(text);
  };
  // The <CgPoint> elements, and in their place in the file the lists read from the text.
  const auto nodes = landXmlElements(doc.xml.document_element(), "CgPoint", "CgPoints",
                                     [&](pugi::xml_node n) { return doc.listOf(n) != nullptr; });
  // Each run of elements of the tree and each list is read in two halves, each into its place.
  std::vector<Stretch> stretches;
  std::size_t total = 0;
  auto add = [&](Stretch s) {
    s.first = total;
    total += s.count;
    stretches.push_back(std::move(s));
  };
  for (std::size_t k = 0; k < nodes.size();) {
    if (const LandXmlList* list = doc.listOf(nodes[k])) {
      for (int half = 0; half < 2; ++half) {
        add(Stretch{list, half, 0, 0, list->halves[half].size(), 0, {}, {}});
      }
      ++k;
      continue;
    }
    std::size_t run = k;
    while (run < nodes.size() && !doc.listOf(nodes[run])) ++run;
    const std::size_t middle = k + (run - k) / 2;
    add(Stretch{nullptr, 0, k, middle, middle - k, 0, {}, {}});
    add(Stretch{nullptr, 1, middle, run, run - middle, 0, {}, {}});
    k = run;
  }
  std::vector<LandXmlPoint> out(total);
  std::vector<char> read(total, 0);
  for (std::size_t k = 0; k < stretches.size(); k += 2) {
    sideBySide(
        stretches[k].count + stretches[k + 1].count >= kPointsWorthAThread,
        [&] { readStretch(doc, nodes, stretches[k], out, read); },
        [&] { readStretch(doc, nodes, stretches[k + 1], out, read); });
  }
  // The points left out go; the references follow the points they belong to.
  std::vector<std::size_t> newPlace(total);
  std::size_t count = 0;
  for (std::size_t i = 0; i < total; ++i) {
    newPlace[i] = count;
    if (!read[i]) continue;
    if (count != i) out[count] = std::move(out[i]);
    ++count;
  }
  out.resize(count);
  std::vector<std::pair<std::size_t, std::string>> refs;
  for (Stretch& stretch : stretches) {
    for (auto& [at, ref] : stretch.refs) refs.emplace_back(newPlace[at], std::move(ref));
    for (const std::string& message : stretch.messages) say(message);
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
