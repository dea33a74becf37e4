/*
 * Reads the TIN surfaces of a LandXML document into a TerrainSurface and builds the terrain model
 * from one of them. Each point, face or breakline that is rejected becomes a log line naming its
 * line in the file. listLandXmlSurfaces finds the TIN surfaces and counts their point and face
 * elements. readLandXmlSurface reads the points, resolving pntRef through the survey points, while
 * the faces' raw ids may be read on a second thread; it then maps those ids to point indices.
 * buildLandXmlSurfaceModel hands the result to the model and logs what it refused, using the face
 * places and breakline nodes kept for that.
 */
#include "landxml/landxml_surface_reader.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>

#include "platform/number_text.h"
#include "platform/two_halves.h"
#include "points/no_value.h"

namespace merilon {
namespace {

// Log lines about single faces, points and lines: the first few, then a count.
constexpr int kShownProblems = 10;
// Marks a face corner whose id names no point that was read, and the unused slots of the dense id
// table.
constexpr std::uint32_t kNoVertex = std::numeric_limits<std::uint32_t>::max();
// Fewer faces than this are read on the calling thread: starting another costs more.
constexpr std::size_t kFacesWorthAThread = 100000;

// Lowercases ASCII letters only; other bytes, UTF-8 included, stay as they are. Any spelling of
// "TIN" therefore matches "tin".
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& ch : out) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return out;
}

// Whole numbers separated by blanks; false when anything else stands there or more than `most`.
bool readIds(std::string_view text, std::uint64_t* ids, int most, int& count) {
  // Empty or all-blank text returns true with count 0, so callers check the count. Example with
  // most 3: "3 7 9" gives true and count 3; "3 7 9 4" gives false at the fourth number; "3 7x"
  // gives false. from_chars into an unsigned type rejects a sign, and a number beyond 64 bits
  // fails with out_of_range.
  count = 0;
  const char* at = text.data();
  const char* end = at + text.size();
  for (;;) {
    while (at < end && (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n')) ++at;
    if (at == end) return true;
    // Checked only after the blanks are skipped, so blanks after the last allowed number still
    // succeed.
    if (count == most) return false;
    std::uint64_t v = 0;
    const auto r = std::from_chars(at, end, v);
    if (r.ec != std::errc() ||
        (r.ptr < end && *r.ptr != ' ' && *r.ptr != '\t' && *r.ptr != '\r' && *r.ptr != '\n')) {
      return false;
    }
    ids[count++] = v;
    at = r.ptr;
  }
}

// Holds a reference to the log, which must outlive it. Counting goes on past the shown lines, so
// finish reports the total: 13 problems give 10 lines and then one line with 13. With 10 or fewer,
// finish writes nothing, and a null log writes nothing at all.
class ProblemLog {
 public:
  explicit ProblemLog(const std::function<void(const std::string&)>& log) : log_(log) {}
  void say(const std::string& text) {
    if (++count_ <= kShownProblems && log_) log_(text);
  }
  void finish(const std::string& what) {
    if (count_ > kShownProblems && log_) log_(what + formatInt(count_));
  }

 private:
  const std::function<void(const std::string&)>& log_;
  int count_ = 0;
};

// The reason given for each kind of face the model refuses; a value outside the enum gets an empty
// string.
const char* problemText(TerrainFaceProblem p) {
  switch (p) {
    case TerrainFaceProblem::MissingVertex:
      return "odwołanie do nieistniejącego punktu";
    case TerrainFaceProblem::Degenerate:
      return "trójkąt zdegenerowany (wierzchołki na jednej prostej)";
    case TerrainFaceProblem::Overlapping:
      return "trójkąt zachodzi na inny";
    case TerrainFaceProblem::Repeated:
      return "trójkąt powtórzony";
  }
  return "";
}

// The faces as the file numbers their corners, read apart from the points: a surface of a
// million points has two million faces, and a second core reads them meanwhile.
struct RawFaces {
  // ids[k] and places[k] belong to the same face; unreadable faces are in neither.
  std::vector<std::array<std::uint64_t, 3>> ids;
  std::vector<LandXmlPlace> places;      // where each stands in the file
  std::vector<LandXmlPlace> unreadable;  // those that are not three whole numbers
};

void readRawFaces(const LandXmlDocument& doc, pugi::xml_node faces, std::size_t expected,
                  RawFaces& out) {
  // expected counts every <F> element, the invisible and unreadable ones included, so it is an
  // upper bound.
  out.ids.reserve(expected);
  out.places.reserve(expected);
  forEachLandXmlItem(doc, faces, "F", [&](const LandXmlItem& f) {
    // An invisible face (i="1") is a hole or the outside of the surface.
    if (f.attribute("i") == "1") return;
    std::array<std::uint64_t, 3> ids{};
    int count = 0;
    // readIds fails on a fourth number or anything that is not a number; count != 3 catches fewer
    // numbers, empty text included.
    if (!readIds(f.text(), ids.data(), 3, count) || count != 3) {
      out.unreadable.push_back(f.place());
      return;
    }
    out.ids.push_back(ids);
    out.places.push_back(f.place());
  });
}

// The number of child elements of a container, or of the elements of its list.
std::size_t elementCount(const LandXmlDocument& doc, pugi::xml_node container) {
  // A container the document keeps as a list gives its item count directly. Otherwise only element
  // children count, and a null container gives 0.
  if (const LandXmlList* list = doc.listOf(container)) return list->items;
  std::size_t count = 0;
  for (auto c = container.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) ++count;
  }
  return count;
}

}  // namespace

// A Surface with no Definition, or a surfType other than TIN in any case, is skipped.
std::vector<LandXmlSurfaceEntry> listLandXmlSurfaces(const LandXmlDocument& doc) {
  std::vector<LandXmlSurfaceEntry> out;
  for (const pugi::xml_node node :
       landXmlElements(doc.xml.document_element(), "Surface", "Surfaces")) {
    const pugi::xml_node definition = landXmlChild(node, "Definition");
    if (!definition || lower(definition.attribute("surfType").value()) != "tin") continue;
    LandXmlSurfaceEntry e{node.attribute("name").value(), doc.lineOf(node), 0, 0, node};
    e.pointCount = elementCount(doc, landXmlChild(definition, "Pnts"));
    e.faceCount = elementCount(doc, landXmlChild(definition, "Faces"));
    out.push_back(std::move(e));
  }
  return out;
}

// Linear search; with duplicate names the first one wins.
int findLandXmlSurface(const std::vector<LandXmlSurfaceEntry>& surfaces, std::string_view name) {
  for (std::size_t i = 0; i < surfaces.size(); ++i) {
    if (surfaces[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void readLandXmlSurface(const LandXmlDocument& doc, const LandXmlSurfaceEntry& entry,
                        const std::vector<LandXmlPoint>& points, LandXmlSurfaceData& out,
                        const std::function<void(const std::string&)>& log) {
  // Reset so that a reused object carries nothing over from a previous surface.
  out = LandXmlSurfaceData{};
  TerrainSurface& s = out.surface;
  const pugi::xml_node definition = landXmlChild(entry.node, "Definition");
  // The survey points by name, made only when a point refers to one.
  std::optional<LandXmlPointIndex> named;

  // Point ids are whole numbers; a dense table when they run from about 1 to the count, as files
  // write them, a hash otherwise.
  std::vector<std::uint32_t> dense;
  std::unordered_map<std::uint64_t, std::uint32_t> sparse;
  RawFaces raw;
  const pugi::xml_node faces = landXmlChild(definition, "Faces");
  // Writes s, dense, sparse, named and the point log, while the face reader writes only raw, so
  // the two lambdas share no data they both write.
  auto readPoints = [&] {
    ProblemLog pointProblems(log);
    const pugi::xml_node pnts = landXmlChild(definition, "Pnts");
    // Counted when the surfaces were listed.
    const std::size_t pointElements = entry.pointCount;
    s.x.reserve(pointElements);
    s.y.reserve(pointElements);
    s.z.reserve(pointElements);
    forEachLandXmlItem(doc, pnts, "P", [&](const LandXmlItem& p) {
      std::uint64_t id = 0;
      int count = 0;
      // A missing id attribute reads as empty text, so count stays 0 and the point is refused.
      const bool idRead = readIds(p.attribute("id").value_or(""), &id, 1, count) && count == 1;
      double east = 0, north = 0, height = 0;
      bool read = false;
      const std::string_view text = p.text();
      // Text wins over pntRef when both are given. A point without a height, of its own or
      // referenced, is refused, because the surface needs heights.
      if (!trimBlanks(text).empty()) {
        read = readLandXmlCoordinates(text, east, north, height) && height != NO_VALUE_F;
      } else if (const auto ref = p.attribute("pntRef"); ref) {
        // The index is built once, on the first pntRef.
        if (!named) named = indexLandXmlPoints(points);
        if (auto at = named->find(std::string(*ref)); at != named->end()) {
          const LandXmlPoint& q = points[at->second];
          east = q.east;
          north = q.north;
          height = q.height;
          read = height != NO_VALUE_F;
        }
      }
      if (!idRead || !read) {
        pointProblems.say(
            "Punkt powierzchni w wierszu " + formatInt(p.line(doc)) + " pliku LandXML pominięty: " +
            (!idRead ? "brak lub błędny numer (id)" : "brak lub błędne współrzędne z wysokością"));
        return;
      }
      // The index among accepted points only, so skipped points leave no gap in s.
      const auto index = static_cast<std::uint32_t>(s.x.size());
      // With 1000 point elements, ids up to 2016 go to the dense table, sized to the largest such
      // id plus one, and id 5000 goes to the hash. A repeated id takes the later point; the
      // earlier one stays in s with no id leading to it.
      if (id <= 2 * pointElements + 16) {
        // New slots are filled with kNoVertex, so ids in range that no point used map to no
        // vertex.
        if (dense.size() <= id) dense.resize(id + 1, kNoVertex);
        dense[id] = index;
      } else {
        sparse[id] = index;
      }
      s.x.push_back(east);
      s.y.push_back(north);
      s.z.push_back(height);
    });
    pointProblems.finish("Pominięte punkty powierzchni: ");
  };
  // Faces are read on another thread only when the listing counted at least kFacesWorthAThread of
  // them; the lookup below needs both results.
  sideBySide(entry.faceCount >= kFacesWorthAThread, readPoints,
             [&] { readRawFaces(doc, faces, entry.faceCount, raw); });
  ProblemLog faceProblems(log);
  for (const LandXmlPlace& place : raw.unreadable) {
    faceProblems.say("Trójkąt w wierszu " + formatInt(place.line(doc)) +
                     " pliku LandXML pominięty: wymagane trzy numery punktów");
  }
  // The corners by their place among the points read (the tables are only read here).
  s.faces.resize(raw.ids.size());
  // Each half writes only its own range of s.faces. Ids below dense.size() are never in the hash,
  // since hashed ids exceed the dense bound; an id found in neither table stays kNoVertex.
  inTwoHalves(raw.ids.size(), kFacesWorthAThread, [&](std::size_t from, std::size_t to, int) {
    for (std::size_t k = from; k < to; ++k) {
      for (std::size_t i = 0; i < 3; ++i) {
        const std::uint64_t id = raw.ids[k][i];
        std::uint32_t v = kNoVertex;
        if (id < dense.size()) {
          v = dense[id];
        } else if (auto at = sparse.find(id); at != sparse.end()) {
          v = at->second;
        }
        s.faces[k][i] = v;
      }
    }
  });
  // out.faces[k] is where s.faces[k] stands, for naming the line of a face the model refuses.
  out.faces = std::move(raw.places);
  // Covers only unreadable faces; the model's refusals are counted apart in
  // buildLandXmlSurfaceModel.
  faceProblems.finish("Pominięte trójkąty: ");

  // Breaklines stand in the surface's source data, away from its points and faces.
  for (const pugi::xml_node b :
       landXmlElements(landXmlChild(entry.node, "SourceData"), "Breakline")) {
    TerrainLine line;
    line.code = b.attribute("name").value();
    // The code is the name, or desc when the name is empty.
    if (line.code.empty()) line.code = b.attribute("desc").value();
    const pugi::xml_node list3 = landXmlChild(b, "PntList3D");
    const bool flat = !list3;
    // Without PntList3D the 2D list is read and heights stay 0; with neither list the text is
    // empty and the line has no vertices.
    std::string_view text = flat ? landXmlChild(b, "PntList2D").child_value() : list3.child_value();
    const int per = flat ? 2 : 3;
    bool good = true;
    while (good) {
      double v[3] = {0, 0, 0};
      int got = 0;
      for (; got < per; ++got) {
        const auto start = text.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos) break;
        text.remove_prefix(start);
        const auto end = std::min(text.size(), text.find_first_of(" \t\r\n"));
        const auto n = parseDouble(text.substr(0, end));
        if (!n) {
          good = false;
          break;
        }
        v[got] = *n;
        text.remove_prefix(end);
      }
      if (got == 0) break;
      if (got < per) good = false;
      // The file gives northing first: "5000.1 300.2 12.5" becomes x 300.2, y 5000.1, z 12.5.
      if (good) line.vertices.push_back(TerrainLineVertex{v[1], v[0], v[2]});
    }
    // A non-number or an incomplete last group, such as seven numbers in a 3D list, empties the
    // whole line.
    if (!good) line.vertices.clear();
    // Pushed even when empty, together with its element, so index k of a refused breakline finds
    // its element in out.breaklines.
    s.breaklines.push_back(std::move(line));
    out.breaklines.push_back(b);
  }
}

TerrainBuildStatus buildLandXmlSurfaceModel(const LandXmlDocument& doc,
                                            const LandXmlSurfaceEntry& entry,
                                            const std::vector<LandXmlPoint>& points,
                                            TerrainModel& model, const TerrainProgress& progress,
                                            const std::function<void(const std::string&)>& log,
                                            std::string& error) {
  LandXmlSurfaceData data;
  readLandXmlSurface(doc, entry, points, data, log);
  TerrainSurfaceReport report;
  const TerrainBuildStatus status = model.buildFromSurface(data.surface, progress, report);
  auto say = [&](const std::string& text) {
    if (log) log(text);
  };
  ProblemLog faceProblems(log);
  // face indexes data.faces, since the model received the faces in that order.
  for (const auto& [face, problem] : report.refusedFaces) {
    faceProblems.say("Trójkąt w wierszu " + formatInt(data.faces[face].line(doc)) +
                     " pliku LandXML pominięty: " + problemText(problem));
  }
  faceProblems.finish("Pominięte trójkąty: ");
  // Repeated points are reported as one count, not line by line.
  if (!report.repeatedVertices.empty()) {
    say("Punkty powierzchni w miejscu punktu podanego wcześniej: " +
        formatInt(static_cast<long long>(report.repeatedVertices.size())));
  }
  ProblemLog lineProblems(log);
  for (const std::size_t k : report.refusedBreaklines) {
    lineProblems.say("Linia nieciągłości w wierszu " + formatInt(doc.lineOf(data.breaklines[k])) +
                     " pliku LandXML pominięta: nie biegnie po bokach trójkątów powierzchni");
  }
  lineProblems.finish("Pominięte linie nieciągłości: ");
  // Only Built logs the summary; statuses other than TooFewPoints and OutOfMemory leave error as
  // the caller passed it.
  if (status == TerrainBuildStatus::Built) {
    say("Model terenu z powierzchni \"" + entry.name + "\" pliku LandXML: punktów " +
        formatInt(report.vertexCount) + ", trójkątów " + formatInt(report.triangleCount) +
        ", linii nieciągłości " + formatInt(report.breaklineCount));
    return status;
  }
  if (status == TerrainBuildStatus::TooFewPoints) {
    error = "Powierzchnia \"" + entry.name + "\" (wiersz " + formatInt(entry.line) +
            ") nie zawiera żadnego trójkąta, który dałby model terenu";
  } else if (status == TerrainBuildStatus::OutOfMemory) {
    error = "Za mało pamięci na model terenu z powierzchni \"" + entry.name + "\"";
  }
  return status;
}

}  // namespace merilon
