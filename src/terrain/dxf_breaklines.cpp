#include "terrain/dxf_breaklines.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "dxf/dxf_entity_walk.h"
#include "dxf/dxf_insert_reference.h"
#include "dxf/dxf_ocs.h"
#include "platform/number_text.h"

namespace merilon {
namespace {

constexpr std::size_t kShownBytes = DxfEntityWalk::kShownBytes;

// A flag; values beyond the int range are no valid flag either.
int flagsOf(double v) { return v > -1e9 && v < 1e9 ? static_cast<int>(v) : 0; }

// One value of an entity: the first of its group code.
struct Value {
  double value = 0;
  bool seen = false;
};

// What the entities of a layer need to know of it, found once per layer name.
struct LayerInfo {
  std::string name;  // UTF-8
  bool wanted = false;
  bool off = false;  // switched off or frozen in the LAYER table
};

class Loader {
 public:
  Loader(DxfPairReader& reader, const DxfLayerFilter& filter, const DxfBreaklineHooks& hooks,
         std::vector<TerrainLine>& lines)
      : hooks_(hooks),
        lines_(lines),
        walk_(reader, {hooks.log, hooks.progress, hooks.progressEvery, hooks.mostBlockEntities,
                       noExpansionProgress_, 0}) {
    for (const std::string& name : filter) filter_.insert(layerNameKey(name));
  }

  DxfBreaklineResult run() {
    bool inEntities = false;
    DxfPair pair;
    while (!stopped() && next(pair)) {
      if (pair.code != 0) {
        if (pair.code == 9 && !inEntities) walk_.readHeaderVariable(pair.value);
        continue;
      }
      if (!inEntities) {
        if (pair.value == "LAYER") {
          readLayer();
        } else if (pair.value == "SECTION") {
          if (!next(pair)) break;
          if (pair.code == 2 && pair.value == "ENTITIES") {
            inEntities = true;
          } else if (pair.code == 2 && pair.value == "BLOCKS") {
            walk_.readBlocks();
          } else {
            pushBack();
          }
        }
        continue;
      }
      if (pair.value == "ENDSEC") {
        inEntities = false;
      } else if (pair.value == "EOF") {
        break;
      } else {
        entityLine_ = pair.line;
        readEntityOfKind(pair.value);
      }
    }
    if (walk_.aborted()) return DxfBreaklineResult::Aborted;
    if (const std::string problem = walk_.fileProblem(); !problem.empty()) log(problem);
    if (meshes_ > 0) log("Pominięto siatki POLYLINE (nie są liniami): " + formatInt(meshes_));
    if (undefinedBlocks_ > 0) {
      log("Wstawienia bloków bez definicji: " + formatInt(undefinedBlocks_));
    }
    if (hidden_ > 0) {
      log("Pominięto linie niewidoczne (warstwy wyłączone lub zamrożone): " + formatInt(hidden_));
    }
    return DxfBreaklineResult::Finished;
  }

 private:
  bool stopped() const { return walk_.aborted() || limitReached_ || walk_.blockLimitReached(); }

  void readEntityOfKind(std::string_view name) {
    if (name == "LINE" || name == "3DLINE") {
      readLine();
    } else if (name == "POLYLINE") {
      readPolyline();
    } else if (name == "LWPOLYLINE") {
      readLwPolyline();
    } else if (name == "INSERT") {
      readInsert();
    }
  }

  void pushBack() { walk_.pushBack(); }
  bool next(DxfPair& pair) { return walk_.next(pair); }
  void log(const std::string& text) { walk_.log(text); }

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
    if (off) offLayers_.insert(layerNameKey(walk_.encoding().decode(name)));
  }

  const LayerInfo& layer(std::string_view raw) {
    auto found = layers_.find(std::string(raw));
    if (found != layers_.end()) return found->second;
    LayerInfo info;
    info.name = walk_.encoding().decode(raw);
    const std::string key = layerNameKey(info.name);
    info.wanted = filter_.empty() || filter_.count(key) > 0;
    info.off = offLayers_.count(key) > 0;
    return layers_.emplace(std::string(raw), std::move(info)).first->second;
  }

  void take(const DxfPair& pair, Value& v) {
    if (v.seen) return;
    v.seen = true;
    if (const auto d = parseDouble(pair.value)) {
      v.value = *d;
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
  // Layer (8) and visibility (60) are noted for every entity.
  template <class OnPair>
  void readEntity(OnPair onPair) {
    DxfPair pair;
    while (!stopped() && next(pair)) {
      if (pair.code == 0) {
        pushBack();
        return;
      }
      if (pair.code == 8 && !layerSeen_) {
        layerSeen_ = true;
        layerRaw_.assign(pair.value);
      } else if (pair.code == 60) {
        const auto v = parseInt32(pair.value);
        invisible_ = invisible_ || (v && *v == 1);
      }
      onPair(pair);
    }
  }

  void beginEntity() {
    badLine_ = 0;
    layerSeen_ = false;
    invisible_ = false;
    layerRaw_.clear();
  }

  // The layer the entity read lies on: inside a block, layer 0 (or none) is the reference's.
  // Null when the entity is not taken; a hidden one of a layer asked for is counted.
  const LayerInfo* entityLayer() {
    if (stopped() || badLine_ != 0) return nullptr;
    const bool inherited = walk_.depth() > 0 && (layerRaw_.empty() || layerRaw_ == "0");
    const LayerInfo* info = inherited ? insertLayer_ : &layer(layerRaw_.empty() ? "0" : layerRaw_);
    if (!info->wanted) return nullptr;
    if (invisible_ || hiddenInsert_ || (!inherited && info->off)) {
      ++hidden_;
      return nullptr;
    }
    return info;
  }

  // The extrusion direction (210/220/230) of the plane a 2D polyline lies in.
  struct Extrusion {
    Value x, y, z{1, false};
    bool isWorld() const { return x.value == 0 && y.value == 0 && z.value == 1; }
    void take(Loader& l, const DxfPair& p) {
      if (p.code == 210) l.take(p, x);
      if (p.code == 220) l.take(p, y);
      if (p.code == 230) l.take(p, z);
    }
  };

  // Vertices of a plane's object coordinates at an elevation, taken to the world.
  bool toWorld(std::vector<TerrainLineVertex>& vertices, const Extrusion& e) {
    if (e.isWorld()) return true;
    double ax[3], ay[3];
    if (!arbitraryAxes(e.x.value, e.y.value, e.z.value, ax, ay)) return false;
    const double length =
        std::sqrt(e.x.value * e.x.value + e.y.value * e.y.value + e.z.value * e.z.value);
    const double n[3] = {e.x.value / length, e.y.value / length, e.z.value / length};
    for (TerrainLineVertex& v : vertices) {
      const double x = v.x, y = v.y, z = v.z;
      v.x = x * ax[0] + y * ay[0] + z * n[0];
      v.y = x * ax[1] + y * ay[1] + z * n[1];
      v.z = x * ax[2] + y * ay[2] + z * n[2];
    }
    return true;
  }

  // Whether the vertices read so far and `more` stay within the limit; says so once.
  bool room(std::size_t more) {
    if (vertexCount_ + static_cast<long long>(more) <= hooks_.mostVertices) return true;
    if (!limitReached_) {
      limitReached_ = true;
      log("Czytanie linii nieciągłości przerwano po " + formatInt(hooks_.mostVertices) +
          " wierzchołkach");
    }
    return false;
  }

  // Stores a line of the entity read, in the world's coordinates, when every figure is a number.
  void store(const LayerInfo& info, std::vector<TerrainLineVertex>& vertices, bool closed) {
    if (vertices.size() < 2 || !room(vertices.size())) return;
    for (TerrainLineVertex& v : vertices) {
      if (walk_.depth() > 0) walk_.transform().apply(v.x, v.y, v.z, v.x, v.y, v.z);
      if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
        log("Pominięto linię DXF z wiersza " + formatInt(static_cast<long long>(entityLine_)) +
            ": jej obliczone współrzędne wychodzą poza zakres liczb");
        return;
      }
    }
    vertexCount_ += static_cast<long long>(vertices.size());
    lines_.push_back({info.name, vertices, closed});
  }

  void readLine() {
    beginEntity();
    Value x1, y1, z1, x2, y2, z2;
    readEntity([&](const DxfPair& p) {
      switch (p.code) {
        case 10:
          return take(p, x1);
        case 20:
          return take(p, y1);
        case 30:
          return take(p, z1);
        case 11:
          return take(p, x2);
        case 21:
          return take(p, y2);
        case 31:
          return take(p, z2);
        default:
          return;
      }
    });
    const LayerInfo* info = entityLayer();
    if (info == nullptr || !x1.seen || !y1.seen || !x2.seen || !y2.seen) return;
    vertices_.assign({{x1.value, y1.value, z1.value}, {x2.value, y2.value, z2.value}});
    store(*info, vertices_, false);
  }

  void readPolyline() {
    beginEntity();
    Value flags, elevation;
    Extrusion extrusion;
    readEntity([&](const DxfPair& p) {
      if (p.code == 70) take(p, flags);
      if (p.code == 30) take(p, elevation);
      extrusion.take(*this, p);
    });
    const LayerInfo* info = entityLayer();
    const int f = flagsOf(flags.value);
    const bool mesh = (f & (16 | 64)) != 0, threeD = (f & 8) != 0;
    std::vector<TerrainLineVertex>& vertices = vertices_;
    vertices.clear();
    bool good = info != nullptr;
    // The vertices up to SEQEND; each vertex is an entity of its own.
    DxfPair pair;
    while (!stopped() && next(pair)) {
      if (pair.code != 0) continue;
      if (pair.value != "VERTEX") {
        // Without SEQEND the polyline ends where the next entity begins.
        if (pair.value != "SEQEND") pushBack();
        break;
      }
      beginEntity();
      Value x, y, z, vertexFlags;
      readEntity([&](const DxfPair& p) {
        if (p.code == 10) take(p, x);
        if (p.code == 20) take(p, y);
        if (p.code == 30) take(p, z);
        if (p.code == 70) take(p, vertexFlags);
      });
      good = good && badLine_ == 0;
      // Spline frame points are not on the curve.
      if (!good || mesh || (flagsOf(vertexFlags.value) & 16) != 0 || !x.seen || !y.seen) continue;
      if (!room(vertices.size() + 1)) return;
      // A 2D polyline lies at the elevation of its header; writers put 0 (or nothing) as the
      // height of its vertices, so only another height of a vertex is its own.
      const double height = !threeD && z.value == 0 ? elevation.value : z.value;
      vertices.push_back({x.value, y.value, height});
    }
    if (!good || stopped()) return;
    if (mesh) {
      ++meshes_;
      return;
    }
    if (!threeD && !toWorld(vertices, extrusion)) return;
    store(*info, vertices, (f & 1) != 0);
  }

  void readLwPolyline() {
    beginEntity();
    Value flags, elevation;
    Extrusion extrusion;
    std::vector<TerrainLineVertex>& vertices = vertices_;
    vertices.clear();
    bool complete = true, ySeen = true;
    readEntity([&](const DxfPair& p) {
      switch (p.code) {
        case 70:
          return take(p, flags);
        case 38:
          return take(p, elevation);
        case 10: {
          complete = complete && ySeen && room(vertices.size() + 1);
          if (!complete) return;
          Value v;
          take(p, v);
          vertices.push_back({v.value, 0, 0});
          ySeen = false;
          return;
        }
        case 20:
          if (!vertices.empty() && !ySeen) {
            Value v;
            take(p, v);
            vertices.back().y = v.value;
            ySeen = true;
          }
          return;
        default:
          return extrusion.take(*this, p);
      }
    });
    const LayerInfo* info = entityLayer();
    if (info == nullptr || !complete || !ySeen) return;
    for (TerrainLineVertex& v : vertices) v.z = elevation.value;
    if (!toWorld(vertices, extrusion)) return;
    store(*info, vertices, (flagsOf(flags.value) & 1) != 0);
  }

  // A block reference: the lines of its block (every cell of a MINSERT array) in its place.
  void readInsert() {
    beginEntity();
    DxfInsertReference reference;
    readEntity([&](const DxfPair& p) {
      reference.take(p, [this](const DxfPair& bad) { badNumber(bad); });
    });
    if (stopped() || badLine_ != 0) return;
    // The reference's own layer and visibility pass to the entities of its block on layer 0;
    // a reference hidden hides them all.
    const bool inherited = walk_.depth() > 0 && (layerRaw_.empty() || layerRaw_ == "0");
    const LayerInfo* referenceLayer =
        inherited ? insertLayer_ : &layer(layerRaw_.empty() ? "0" : layerRaw_);
    const bool hidden = hiddenInsert_ || invisible_ || (!inherited && referenceLayer->off);
    const DxfBlock* block = walk_.blocks().find(reference.name);
    if (block == nullptr) {
      ++undefinedBlocks_;
      return;
    }
    const InsertPlacement placement = reference.placement(*block);
    const long long columnCount = reference.columnCount(), rowCount = reference.rowCount();
    bool going = true;
    for (long long row = 0; going && row < rowCount; ++row) {
      for (long long column = 0; going && column < columnCount; ++column) {
        AffineTransform cell;
        going = !stopped() && insertTransform(placement, column, row, cell) &&
                expand(*block, cell, referenceLayer, hidden);
      }
    }
  }

  // Reads the entities of a block placed by `cell`; false when the expansion must stop.
  bool expand(const DxfBlock& block, const AffineTransform& cell, const LayerInfo* layer,
              bool hidden) {
    const std::size_t outerLine = entityLine_;
    const LayerInfo* outerLayer = insertLayer_;
    const bool outerHidden = hiddenInsert_;
    insertLayer_ = layer;
    hiddenInsert_ = hidden;
    const bool expanded = walk_.expand(
        block, cell,
        [this](const DxfPair& pair) {
          entityLine_ = pair.line;
          readEntityOfKind(pair.value);
        },
        [this] { return stopped(); });
    entityLine_ = outerLine;
    insertLayer_ = outerLayer;
    hiddenInsert_ = outerHidden;
    return expanded && !stopped();
  }

  const DxfBreaklineHooks& hooks_;
  std::vector<TerrainLine>& lines_;
  const std::function<bool(long long, long long)> noExpansionProgress_;
  DxfEntityWalk walk_;
  std::unordered_set<std::string> filter_;
  bool limitReached_ = false;
  std::size_t badLine_ = 0;
  bool layerSeen_ = false;
  bool invisible_ = false;
  std::string layerRaw_;
  long long hidden_ = 0;
  long long meshes_ = 0;
  long long vertexCount_ = 0;
  std::unordered_set<std::string> offLayers_;
  std::unordered_map<std::string, LayerInfo> layers_;
  std::vector<TerrainLineVertex> vertices_;
  std::size_t entityLine_ = 0;
  // The expansion under way: the reference's layer and visibility.
  const LayerInfo* insertLayer_ = nullptr;
  bool hiddenInsert_ = false;
  long long undefinedBlocks_ = 0;
};

}  // namespace

std::string layerNameKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

bool isFlatLine(const TerrainLine& line) {
  return std::all_of(line.vertices.begin(), line.vertices.end(),
                     [](const TerrainLineVertex& v) { return v.z == 0; });
}

DxfBreaklineResult readDxfBreaklines(DxfPairReader& reader, const DxfLayerFilter& filter,
                                     const DxfBreaklineHooks& hooks,
                                     std::vector<TerrainLine>& lines) {
  return Loader(reader, filter, hooks, lines).run();
}

std::vector<DxfBreaklineLayer> breaklineLayers(const std::vector<TerrainLine>& lines) {
  std::map<std::string, DxfBreaklineLayer> byName;
  for (const TerrainLine& line : lines) {
    DxfBreaklineLayer& layer = byName[line.code];
    layer.name = line.code;
    ++(isFlatLine(line) ? layer.flatLines : layer.lines);
  }
  std::vector<DxfBreaklineLayer> layers;
  for (auto& [name, layer] : byName) {
    if (layer.lines > 0) layers.push_back(std::move(layer));
  }
  return layers;
}

}  // namespace merilon
