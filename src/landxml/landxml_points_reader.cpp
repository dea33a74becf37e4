#include "landxml/landxml_points_reader.h"

#include <cmath>

#include "platform/number_text.h"
#include "points/no_value.h"

namespace merilon {
namespace {

// Coordinates beyond this are no survey (and would fill a record with hundreds of digits).
constexpr double kLargestCoordinate = 1e9;
// How much of an unreadable text a log line shows.
constexpr std::size_t kShownBytes = 40;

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
  for (;;) {
    const auto start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    const auto end = std::min(text.size(), text.find_first_of(" \t\r\n"));
    if (count == 3) return false;
    const auto v = parseDouble(text.substr(0, end));
    if (!v || std::fabs(*v) > kLargestCoordinate) return false;
    values[count++] = *v;
    text.remove_prefix(end);
  }
  if (count < 2) return false;
  north = values[0];
  east = values[1];
  height = count == 3 ? values[2] : NO_VALUE_F;
  return true;
}

std::vector<LandXmlPoint> readLandXmlPoints(const LandXmlDocument& doc,
                                            const std::function<void(const std::string&)>& log) {
  struct Read {
    LandXmlPoint point;
    std::string ref;  // pntRef of a point without coordinates of its own
    bool resolved = false;
  };
  std::vector<Read> read;
  auto say = [&](const std::string& text) {
    if (log) log(text);
  };
  for (const pugi::xml_node node :
       landXmlElements(doc.xml.document_element(), "CgPoint")) {
    Read r;
    r.point.name = node.attribute("name").value();
    r.point.code = node.attribute("code").value();
    r.point.line = doc.lineOf(node);
    const std::string_view text = node.child_value();
    if (!trimBlanks(text).empty()) {
      r.resolved = readLandXmlCoordinates(text, r.point.east, r.point.north, r.point.height);
      if (r.resolved) {
        read.push_back(std::move(r));
      } else {
        say("Nieczytelne współrzędne w wierszu " + formatInt(r.point.line) + " pliku LandXML: " +
            shown(text) + " (punkt pominięty)");
      }
    } else if (const auto ref = node.attribute("pntRef"); ref && *ref.value()) {
      r.ref = ref.value();
      read.push_back(std::move(r));
    } else {
      say("Punkt bez współrzędnych w wierszu " + formatInt(r.point.line) +
          " pliku LandXML (punkt pominięty)");
    }
  }

  // References are followed to a point with coordinates of its own, wherever it stands in the
  // file; a chain that goes round or ends nowhere leaves the point out.
  std::unordered_map<std::string, std::size_t> own;
  for (std::size_t i = 0; i < read.size(); ++i) {
    if (read[i].resolved && !read[i].point.name.empty()) own.emplace(read[i].point.name, i);
  }
  std::unordered_map<std::string, std::size_t> byName;
  for (std::size_t i = 0; i < read.size(); ++i) byName.emplace(read[i].point.name, i);
  std::vector<LandXmlPoint> out;
  out.reserve(read.size());
  for (Read& r : read) {
    if (!r.resolved) {
      std::string ref = r.ref;
      const Read* target = nullptr;
      for (std::size_t steps = 0; steps <= read.size(); ++steps) {
        if (auto at = own.find(ref); at != own.end()) {
          target = &read[at->second];
          break;
        }
        const auto next = byName.find(ref);
        if (next == byName.end() || read[next->second].ref.empty()) break;
        ref = read[next->second].ref;
      }
      if (!target) {
        say("Odwołanie pntRef=\"" + shown(r.ref) + "\" w wierszu " + formatInt(r.point.line) +
            " pliku LandXML do punktu bez współrzędnych (punkt pominięty)");
        continue;
      }
      r.point.east = target->point.east;
      r.point.north = target->point.north;
      r.point.height = target->point.height;
      if (r.point.code.empty()) r.point.code = target->point.code;
    }
    out.push_back(std::move(r.point));
  }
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
  std::vector<std::string> records;
  records.reserve(points.size());
  std::string record;
  for (const LandXmlPoint& p : points) {
    record.clear();
    appendFixed(record, p.east, 2);
    record.push_back(',');
    appendFixed(record, p.north, 2);
    record.push_back(',');
    appendFixed(record, p.height, 3);
    record.push_back(',');
    record += fieldText(p.name);
    if (!trimBlanks(p.code).empty()) {
      record.push_back(',');
      record += fieldText(p.code);
    }
    records.push_back(record);
  }
  return records;
}

}  // namespace merilon
