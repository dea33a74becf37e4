#include "dxf/dxf_text_records.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "dxf/dxf_entity_walk.h"
#include "dxf/dxf_insert_reference.h"
#include "dxf/dxf_mtext.h"
#include "dxf/dxf_ocs.h"
#include "dxf/dxf_spot_height.h"
#include "platform/cp1250.h"
#include "platform/number_text.h"

namespace merilon {
namespace {

constexpr std::size_t kShownBytes = DxfEntityWalk::kShownBytes;

// A hash that looks up string_views in a table of strings without making a string of each.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// One coordinate of an entity: the first value of its group code.
struct Coordinate {
  double value = 0;
  bool seen = false;
};

class Converter {
 public:
  Converter(DxfPairReader& reader, const CoordinateMapping& mapping,
            std::vector<std::string>& records, const DxfTextHooks& hooks)
      : mapping_(mapping),
        records_(records),
        walk_(reader, {hooks.log, hooks.progress, hooks.progressEvery, hooks.mostBlockEntities,
                       hooks.expansionProgress, hooks.expansionProgressEvery}) {}

  DxfTextResult run() {
    bool inEntities = false;
    DxfPair pair;
    while (next(pair)) {
      if (walk_.aborted()) return DxfTextResult::Aborted;
      if (pair.code == 9 && !inEntities) walk_.readHeaderVariable(pair.value);
      if (pair.code != 0) continue;
      if (!inEntities) {
        if (pair.value == "LAYER") readLayer();
        if (pair.value != "SECTION") continue;
        if (!next(pair)) break;
        if (pair.code == 2 && pair.value == "ENTITIES") {
          inEntities = true;
        } else if (pair.code == 2 && pair.value == "BLOCKS") {
          walk_.readBlocks();
        } else {
          pushBack();
        }
        continue;
      }
      if (pair.value == "ENDSEC") {
        inEntities = false;
        attributes_ = Attributes::None;
        continue;
      }
      if (pair.value == "EOF") break;
      startObject(pair.line);
      finishObject(convertEntity(pair.value));
    }
    if (walk_.aborted()) return DxfTextResult::Aborted;
    if (const std::string problem = walk_.fileProblem(); !problem.empty()) log(problem);

    if (!passedOver_.empty()) {
      std::string line = "Pominięte obiekty:";
      for (const auto& [kind, count] : passedOver_) {
        line += (&kind == &passedOver_.front().first ? " " : ", ") + kind + " " + formatInt(count);
      }
      log(line);
    }
    if (undefinedBlocks_ > 0) {
      log("Wstawienia bloków bez definicji: " + formatInt(undefinedBlocks_));
    }
    if (hidden_ > 0) {
      log("Pominięto obiekty niewidoczne (warstwy wyłączone lub zamrożone): " + formatInt(hidden_));
    }
    if (labels_ > 0) {
      log("Pominięto opisy punktów z warstw NR_PKTOW, SYMB-PKT, SYMBOLE, PIKPOPRZ i RZEDNE: " +
          formatInt(labels_));
    }
    if (textsWithoutHeight_ > 0) log("Teksty bez rzędnej: " + formatInt(textsWithoutHeight_));
    return DxfTextResult::Finished;
  }

 private:
  // One entity (or vertex, attribute, sequence end) beginning with the group-0 pair `name`;
  // true when it is of a kind that gives records.
  bool convertEntity(std::string_view name) {
    // Attributes belong to the block reference just before them, up to their SEQEND.
    const Attributes attributes = attributes_;
    attributes_ = Attributes::None;
    if (name == "LINE" || name == "3DLINE") {
      convertLine();
    } else if (name == "POLYLINE") {
      convertPolyline();
    } else if (name == "LWPOLYLINE") {
      convertLwPolyline();
    } else if (name == "TEXT") {
      convertText(false);
    } else if (name == "MTEXT") {
      convertMText();
    } else if (name == "POINT") {
      convertPoint();
    } else if (name == "INSERT") {
      convertInsert();
      return false;
    } else if (name == "ATTRIB" && attributes != Attributes::None) {
      // The attributes of a hidden reference are hidden with it.
      invisible_ = attributes == Attributes::Hidden;
      convertText(true);
      attributes_ = attributes;
    } else {
      // Vertices and attributes without their polyline or block reference belong to nothing;
      // attribute definitions are the templates of the attributes read.
      if (name != "VERTEX" && name != "SEQEND" && name != "ATTRIB" &&
          !(name == "ATTDEF" && walk_.depth() > 0)) {
        passOver(name);
      }
      return false;
    }
    return true;
  }

  bool next(DxfPair& pair) { return walk_.next(pair); }
  void pushBack() { walk_.pushBack(); }
  void log(const std::string& text) { walk_.log(text); }

  // Takes the first value of a coordinate's group code; an unreadable one spoils the entity.
  void take(const DxfPair& pair, Coordinate& c) {
    if (c.seen) return;
    c.seen = true;
    if (const auto v = parseDouble(pair.value)) {
      c.value = *v;
    } else {
      badNumber(pair);
    }
  }

  void badNumber(const DxfPair& pair) {
    if (badLine_ != 0) return;
    badLine_ = pair.valueLine();
    log("Nieczytelna liczba w wierszu " + formatInt(static_cast<long long>(badLine_)) +
        " pliku DXF: " + walk_.encoding().decode(pair.value.substr(0, kShownBytes)));
  }

  // Reads the pairs of the current entity up to the next group-0 pair, which is pushed back.
  // False when the data end first (the entity is cut off) or the conversion is stopped.
  template <class OnPair>
  bool readEntity(OnPair onPair) {
    DxfPair pair;
    while (next(pair)) {
      if (pair.code == 0) {
        pushBack();
        return !walk_.aborted();
      }
      if (pair.code == 8 && !layerSeen_) {
        layerSeen_ = true;
        layer_ = layerKey(pair.value);
        // Inside a block, layer 0 is the layer of the reference.
        if (walk_.depth() > 0 && std::string_view(layer_) == "0") layer_ = insertLayer_;
      }
      if (pair.code == 60) invisible_ = invisible_ || pair.value == "1";
      onPair(pair);
    }
    return false;
  }

  // Starts an entity (or a vertex of a polyline); the result says whether its numbers read.
  void beginEntity() { badLine_ = 0; }
  bool numbersRead() const { return badLine_ == 0; }

  // The records of one object of the drawing (an entity, a polyline with its vertices) are
  // kept only when every figure of every one is finite.
  void startObject(std::size_t line) {
    objectLine_ = line;
    objectFirstRecord_ = records_.size();
    nonFinite_ = false;
    layerSeen_ = false;
    // An entity without a layer lies on layer 0, inside a block on the reference's.
    layer_ = walk_.depth() > 0 ? insertLayer_ : std::string("0");
    invisible_ = false;
  }
  // An object of a kind that is read leaves its records out when it is not shown, or when it
  // is a label the program's own export puts beside its points.
  void finishObject(bool read) {
    if (read && (hiddenObject() || labelObject())) {
      ++(hiddenObject() ? hidden_ : labels_);
      records_.resize(objectFirstRecord_);
      return;
    }
    if (!nonFinite_) return;
    records_.resize(objectFirstRecord_);
    log("Pominięto obiekt DXF z wiersza " + formatInt(static_cast<long long>(objectLine_)) +
        ": jego obliczone współrzędne wychodzą poza zakres liczb");
    nonFinite_ = false;
  }

  // A point of the entity being read, in the world's coordinates.
  void appendRecord(double x, double y, double z, const char* marker) {
    if (walk_.depth() > 0) walk_.transform().apply(x, y, z, x, y, z);
    appendMapped(x, y, z, marker);
  }
  // A text's record: its place in the world's coordinates, its height its number.
  void appendTextRecord(double x, double y, double z, double height) {
    if (walk_.depth() > 0) walk_.transform().apply(x, y, z, x, y, z);
    appendMapped(x, y, height, "");
  }

  void appendMapped(double x, double y, double z, const char* marker) {
    const double east = (x - mapping_.drawingOriginX) * mapping_.scale + mapping_.surveyOriginX;
    const double north = (y - mapping_.drawingOriginY) * mapping_.scale + mapping_.surveyOriginY;
    const double height = z * mapping_.heightFactor;
    if (!std::isfinite(east) || !std::isfinite(north) || !std::isfinite(height)) {
      nonFinite_ = true;
      return;
    }
    record_.clear();
    appendFixed(record_, east, 2);
    record_.push_back(',');
    appendFixed(record_, north, 2);
    record_.push_back(',');
    appendFixed(record_, height, 2);
    record_ += marker;
    records_.push_back(record_);
  }

  void convertLine() {
    beginEntity();
    Coordinate x1, y1, z1, x2, y2, z2;
    const bool complete = readEntity([&](const DxfPair& p) {
      switch (p.code) {
        case 10:
          take(p, x1);
          break;
        case 20:
          take(p, y1);
          break;
        case 30:
          take(p, z1);
          break;
        case 11:
          take(p, x2);
          break;
        case 21:
          take(p, y2);
          break;
        case 31:
          take(p, z2);
          break;
        default:
          break;
      }
    });
    if (!complete || !numbersRead() || !x1.seen || !y1.seen || !x2.seen || !y2.seen) return;
    // A line without a start height is flat: both ends lie at 0.
    const double endZ = z1.seen ? z2.value : 0;
    appendRecord(x1.value, y1.value, z1.value, ",1");
    appendRecord(x2.value, y2.value, endZ, ",0");
  }

  void convertPoint() {
    beginEntity();
    Coordinate x, y, z;
    const bool complete = readEntity([&](const DxfPair& p) {
      if (p.code == 10) take(p, x);
      if (p.code == 20) take(p, y);
      if (p.code == 30) take(p, z);
    });
    if (!complete || !numbersRead() || !x.seen || !y.seen) return;
    appendRecord(x.value, y.value, z.value, "");
    if (layer_ == "PUNKTY" && records_.size() > objectFirstRecord_) {
      exportedPoints_.insert(records_.back());
    }
  }

  // Counts an entity of a kind that gives no records; kinds are told apart by the bytes shown of
  // them, looked up in a hash, so that many entities of many kinds cost linear time.
  void passOver(std::string_view kind) {
    const std::string_view shown = kind.substr(0, kShownBytes);
    auto found = passedOverIndex_.find(shown);
    if (found == passedOverIndex_.end()) {
      found = passedOverIndex_.emplace(std::string(shown), passedOver_.size()).first;
      passedOver_.emplace_back(walk_.encoding().decode(shown), 0);
    }
    ++passedOver_[found->second].second;
  }

  bool hiddenObject() const {
    return invisible_ || (!hiddenLayers_.empty() && hiddenLayers_.contains(layer_));
  }
  bool labelObject() const {
    const std::string_view layer = layer_;
    return layer == "NR_PKTOW" || layer == "SYMB-PKT" || layer == "SYMBOLE" || layer == "PIKPOPRZ";
  }

  static std::string layerKey(std::string_view name) {
    std::string key(name);
    for (char& c : key) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
  }

  // An entry of the LAYER table: a negative colour switches the layer off, flag 1 freezes it.
  void readLayer() {
    std::string name;
    bool off = false;
    readEntity([&](const DxfPair& p) {
      if (p.code == 2) name = p.value;
      if (p.code == 62) {
        const auto colour = parseInt32(p.value);
        off = off || (colour && *colour < 0);
      }
      if (p.code == 70) {
        const auto flags = parseInt32(p.value);
        off = off || (flags && (*flags & 1) != 0);
      }
    });
    if (off) hiddenLayers_.insert(layerKey(name));
  }

  // A TEXT, or an ATTRIB of a block reference (flag 1 of its 70 hides it).
  void convertText(bool attribute) {
    beginEntity();
    Coordinate x, y, z;
    Extrusion extrusion;
    bool hasText = false;
    const bool complete = readEntity([&](const DxfPair& p) {
      if (attribute && p.code == 70) {
        const auto flags = parseInt32(p.value);
        invisible_ = invisible_ || (flags && (*flags & 1) != 0);
      }
      if (p.code == 10) take(p, x);
      if (p.code == 20) take(p, y);
      if (p.code == 30) take(p, z);
      extrusion.take(*this, p);
      if (p.code == 1 && !hasText) {
        hasText = true;
        text_.assign(p.value);
      }
    });
    if (!complete || !numbersRead() || !x.seen || !y.seen) return;
    if (hiddenObject() || labelObject()) return;
    double height = 0;
    // Escapes and the letters of a height prefix are read as the drawing writes them.
    if (text_.find('\\') != std::string::npos || !isAscii(text_)) {
      text_ = walk_.encoding().decode(text_);
    }
    if (!hasText || !heightFromText(text_, height)) {
      // Point numbers, names and other labels are no spot heights; the log only counts them.
      ++textsWithoutHeight_;
      return;
    }
    // A text's insertion point is in its object coordinate system; the record is in the world's.
    double wx = x.value, wy = y.value, wz = z.value;
    if (extrusion.isObjectSystem()) {
      if (!objectToWorld(extrusion, x.value, y.value, z.value, wx, wy, wz)) return;
    }
    appendTextRecord(wx, wy, wz, height);
    // The export writes each point's height beside the point itself: that text is a label.
    if (layer_ == "RZEDNE" && records_.size() > objectFirstRecord_ &&
        exportedPoints_.contains(records_.back())) {
      records_.pop_back();
      ++labels_;
    }
  }

  // An MTEXT is a spot height as a TEXT is, once its formatting is removed. Its insertion
  // point is in world coordinates; its content comes in chunks (3) before the last part (1).
  void convertMText() {
    beginEntity();
    Coordinate x, y, z;
    bool hasText = false;
    text_.clear();
    const bool complete = readEntity([&](const DxfPair& p) {
      if (p.code == 10) take(p, x);
      if (p.code == 20) take(p, y);
      if (p.code == 30) take(p, z);
      if (p.code == 3 && !hasText) text_.append(p.value);
      if (p.code == 1 && !hasText) {
        hasText = true;
        text_.append(p.value);
      }
    });
    if (!complete || !numbersRead() || !x.seen || !y.seen) return;
    if (hiddenObject() || labelObject()) return;
    double height = 0;
    if (!hasText || !heightFromText(mtextPlainText(walk_.encoding().decode(text_)), height)) {
      ++textsWithoutHeight_;
      return;
    }
    appendTextRecord(x.value, y.value, z.value, height);
  }

  // The extrusion direction (210/220/230) of a polyline: anything but +Z means object coordinates.
  struct Extrusion {
    Coordinate x, y, z{1, false};
    bool isObjectSystem() const {
      return x.seen || y.seen || z.seen ? !(x.value == 0 && y.value == 0 && z.value == 1) : false;
    }
    void take(Converter& c, const DxfPair& p) {
      if (p.code == 210) c.take(p, x);
      if (p.code == 220) c.take(p, y);
      if (p.code == 230) c.take(p, z);
    }
  };

  bool objectToWorld(const Extrusion& n, double x, double y, double z, double& wx, double& wy,
                     double& wz) {
    double ax[3], ay[3];
    if (!arbitraryAxes(n.x.value, n.y.value, n.z.value, ax, ay)) return false;
    const double length =
        std::sqrt(n.x.value * n.x.value + n.y.value * n.y.value + n.z.value * n.z.value);
    wx = x * ax[0] + y * ay[0] + z * n.x.value / length;
    wy = x * ax[1] + y * ay[1] + z * n.y.value / length;
    wz = x * ax[2] + y * ay[2] + z * n.z.value / length;
    return true;
  }

  void convertPolyline() {
    beginEntity();
    Extrusion extrusion;
    Coordinate flags, elevation;
    if (!readEntity([&](const DxfPair& p) {
          extrusion.take(*this, p);
          if (p.code == 70) take(p, flags);
          if (p.code == 30) take(p, elevation);
        })) {
      return;
    }
    const bool header = numbersRead();
    // A 2D polyline lies at the elevation of its header; writers put 0 (or nothing) as the
    // height of its vertices, so only another height of a vertex is its own.
    const bool flat = flags.value > -1e9 && flags.value < 1e9 &&
                      (static_cast<int>(flags.value) & (8 | 16 | 64)) == 0;
    const bool ocs = extrusion.isObjectSystem();
    if (ocs) log("POLYLINE zapisana z OCS nie potrafię zdekodować");
    // The vertices up to SEQEND; each vertex is an entity of its own.
    const std::size_t first = records_.size();
    bool firstVertex = true;
    DxfPair pair;
    while (next(pair)) {
      if (pair.code != 0) continue;
      if (pair.value != "VERTEX") {
        // SEQEND closes the polyline; without it, the polyline ends where the next entity begins.
        if (pair.value != "SEQEND") pushBack();
        if (ocs || !header) records_.resize(first);
        return;
      }
      beginEntity();
      Coordinate x, y, z;
      if (!readEntity([&](const DxfPair& p) {
            if (p.code == 10) take(p, x);
            if (p.code == 20) take(p, y);
            if (p.code == 30) take(p, z);
          })) {
        break;
      }
      if (!numbersRead() || !x.seen || !y.seen) continue;
      const double height = flat && z.value == 0 ? elevation.value : z.value;
      appendRecord(x.value, y.value, height, firstVertex ? ",1" : ",0");
      firstVertex = false;
    }
    // Cut off by the end of the file.
    records_.resize(first);
  }

  // A block reference: the entities of its block (every cell of a MINSERT array) give records
  // as the same entities in its place would; its attributes follow it.
  void convertInsert() {
    beginEntity();
    DxfInsertReference reference;
    const bool complete = readEntity([&](const DxfPair& p) {
      reference.take(p, [this](const DxfPair& bad) { badNumber(bad); });
    });
    if (!complete) return;
    const bool hidden = hiddenObject();
    if (hidden) ++hidden_;
    expandInsert(hidden, reference);
    // Set after the expansion, which reads entities of its own.
    attributes_ = hidden ? Attributes::Hidden : Attributes::Shown;
  }

  void expandInsert(bool hidden, const DxfInsertReference& reference) {
    if (!numbersRead() || hidden || labelObject()) return;
    const DxfBlock* block = walk_.blocks().find(reference.name);
    if (block == nullptr) {
      ++undefinedBlocks_;
      return;
    }
    const InsertPlacement placement = reference.placement(*block);
    const long long columnCount = reference.columnCount(), rowCount = reference.rowCount();
    if (walk_.depth() == 0) walk_.startExpansion(*block, columnCount * rowCount);
    for (long long row = 0; row < rowCount; ++row) {
      for (long long column = 0; column < columnCount; ++column) {
        if (walk_.aborted() || walk_.blockLimitReached()) break;
        AffineTransform cell;
        if (!insertTransform(placement, column, row, cell) || !expand(*block, cell)) {
          row = rowCount;
          break;
        }
      }
    }
    if (walk_.depth() == 0) walk_.endExpansion();
  }

  // Reads the entities of a block placed by `cell`; false when the block may not be expanded.
  bool expand(const DxfBlock& block, const AffineTransform& cell) {
    // The reading goes on in the block's pairs; the object being read is kept.
    const std::string outerLayer = insertLayer_;
    const std::string objectLayer = layer_;
    const std::size_t outerLine = objectLine_, outerFirst = objectFirstRecord_;
    const bool outerNonFinite = nonFinite_, outerInvisible = invisible_;
    insertLayer_ = layer_;
    const bool expanded = walk_.expand(
        block, cell,
        [this](const DxfPair& pair) {
          startObject(pair.line);
          finishObject(convertEntity(pair.value));
        },
        [this] { return walk_.aborted(); });
    insertLayer_ = outerLayer;
    layer_ = objectLayer;
    objectLine_ = outerLine, objectFirstRecord_ = outerFirst;
    nonFinite_ = outerNonFinite, invisible_ = outerInvisible;
    return expanded;
  }

  void convertLwPolyline() {
    beginEntity();
    Extrusion extrusion;
    Coordinate elevation;
    std::vector<std::pair<Coordinate, Coordinate>>& vertices = lwVertices_;
    vertices.clear();
    const bool complete = readEntity([&](const DxfPair& p) {
      extrusion.take(*this, p);
      if (p.code == 38) take(p, elevation);
      if (p.code == 10) {
        vertices.emplace_back();
        take(p, vertices.back().first);
      }
      if (p.code == 20 && !vertices.empty()) take(p, vertices.back().second);
    });
    if (!complete || !numbersRead()) return;
    if (extrusion.isObjectSystem()) {
      log("LWPOLYLINE zapisana z OCS nie potrafię zdekodować");
      return;
    }
    bool firstVertex = true;
    for (const auto& [x, y] : vertices) {
      if (!y.seen) continue;
      appendRecord(x.value, y.value, elevation.value, firstVertex ? ",1" : ",0");
      firstVertex = false;
    }
  }

  const CoordinateMapping& mapping_;
  std::vector<std::string>& records_;
  DxfEntityWalk walk_;
  std::size_t badLine_ = 0;
  std::size_t objectLine_ = 0;
  std::size_t objectFirstRecord_ = 0;
  bool nonFinite_ = false;
  long long textsWithoutHeight_ = 0;
  bool layerSeen_ = false;
  std::string layer_;  // of the object being read, in capitals
  bool invisible_ = false;
  std::unordered_set<std::string> hiddenLayers_;
  long long hidden_ = 0;
  long long labels_ = 0;
  // The records of the points on the export's point layer, to know their height labels.
  std::unordered_set<std::string> exportedPoints_;
  // The kinds passed over with their counts, in the order they first came.
  std::vector<std::pair<std::string, long long>> passedOver_;
  std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> passedOverIndex_;
  std::string record_;
  std::string text_;
  std::vector<std::pair<Coordinate, Coordinate>> lwVertices_;
  // The layer that stands for layer 0 in the block being expanded.
  std::string insertLayer_;
  long long undefinedBlocks_ = 0;
  enum class Attributes { None, Shown, Hidden };
  Attributes attributes_ = Attributes::None;
};

}  // namespace

DxfTextResult convertDxfPairsToText(DxfPairReader& reader, const CoordinateMapping& mapping,
                                    std::vector<std::string>& records, const DxfTextHooks& hooks) {
  return Converter(reader, mapping, records, hooks).run();
}

}  // namespace merilon
