#include "dxf/dxf_underlay_reader.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "dxf/dxf_entity_walk.h"
#include "dxf/dxf_insert_reference.h"
#include "dxf/dxf_ocs.h"
#include "platform/cp1250.h"
#include "platform/number_text.h"

namespace merilon {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kShortestSegment = 0.01;
constexpr std::size_t kShownNameBytes = DxfEntityWalk::kShownBytes;
// The chords of an arc that a block reference stretches into an ellipse, per whole turn.
constexpr int kEllipseChordsPerTurn = 64;

// A hash that looks up string_views in a table of strings without making a string of each.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

double degrees(double value) { return value / 360 * kTwoPi; }

// A flag or a justification code; values beyond the int range are no valid code either.
int code(const double v) { return v > -1e9 && v < 1e9 ? static_cast<int>(v) : 0; }

double positiveAngle(double a) {
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}

// The codes in the order they are replaced: the small letters, then the capitals.
constexpr std::pair<std::string_view, std::string_view> kPolishCodes[] = {
    {"%%185", "ą"}, {"%%234", "ę"}, {"%%230", "ć"}, {"%%156", "ś"}, {"%%241", "ń"}, {"%%179", "ł"},
    {"%%159", "ź"}, {"%%191", "ż"}, {"%%243", "ó"}, {"%%165", "Ą"}, {"%%202", "Ę"}, {"%%198", "Ć"},
    {"%%140", "Ś"}, {"%%209", "Ń"}, {"%%163", "Ł"}, {"%%143", "Ź"}, {"%%175", "Ż"}, {"%%211", "Ó"},
};

// One value of an entity: the first of its group code.
struct Value {
  double value = 0;
  bool seen = false;
  std::size_t line = 0;  // where it stood, to tell which of two values came later
};

struct Vertex {
  double x = 0, y = 0, bulge = 0;
};

// An element of a path before it is stored.
struct Piece {
  std::uint16_t kind = kUnderlayLine;
  double a1 = 0, a2 = 0, a3 = 0, a4 = 0, radius = 0;
};

// The angles of an arc as the underlay keeps them, in radians: the start in 0..2π, the end in
// 0..2π too, or one whole turn beyond the start for a full circle. The arc runs counter-clockwise
// from the start to the end, over the end if that is less than the start.
struct ArcAngles {
  double start = 0, end = 0;
};

// DXF angles are directions: 370° is 10°, and a sweep of many turns draws the same circle as
// one. Ends that are the same direction but not the same number make the full circle (a
// CIRCLE's 0..360); equal numbers make an arc of no length.
ArcAngles arcAngles(double startDegrees, double endDegrees) {
  auto direction = [](double d) {
    d = std::fmod(d, 360.0);
    if (d < 0) d += 360;
    return d < 360 ? d : 0.0;  // a tiny negative remainder rounds up to 360
  };
  const double s = direction(startDegrees);
  double e = direction(endDegrees);
  if (e == s && endDegrees != startDegrees) e = s + 360;
  return {degrees(s), degrees(e)};
}

class Loader {
 public:
  Loader(DxfPairReader& reader, DxfUnderlay& underlay, const UnderlayReadHooks& hooks)
      : underlay_(underlay),
        walk_(reader, {hooks.log, hooks.progress, hooks.progressEvery, hooks.mostBlockEntities,
                       hooks.expansionProgress, hooks.expansionProgressEvery}) {}

  UnderlayReadResult run() {
    bool inEntities = false;
    DxfPair pair;
    while (!stopped() && next(pair)) {
      if (pair.code != 0) {
        if (pair.code == 9) walk_.readHeaderVariable(pair.value);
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
        attributes_ = Attributes::None;
      } else if (pair.value == "EOF") {
        break;
      } else {
        entityLine_ = pair.line;
        readEntityOfKind(pair.value);
      }
    }
    if (walk_.aborted()) return UnderlayReadResult::Aborted;
    if (const std::string problem = walk_.fileProblem(); !problem.empty()) log(problem);
    for (const auto& [kind, count] : leftOut_) {
      log("Pominięto obiekty DXF typu " + kind + ": " + formatInt(count));
    }
    if (undefinedBlocks_ > 0) {
      log("Wstawienia bloków bez definicji: " + formatInt(undefinedBlocks_));
    }
    if (hidden_ > 0) {
      log("Pominięto obiekty niewidoczne (warstwy wyłączone lub zamrożone): " + formatInt(hidden_));
    }
    return outOfMemory_ ? UnderlayReadResult::OutOfMemory : UnderlayReadResult::Finished;
  }

 private:
  bool stopped() const { return walk_.aborted() || outOfMemory_; }

  // One entity (or vertex, attribute, sequence end) beginning with the group-0 pair `name`.
  void readEntityOfKind(std::string_view name) {
    // Attributes belong to the block reference just before them, up to their SEQEND.
    const Attributes attributes = attributes_;
    attributes_ = Attributes::None;
    if (name == "LINE" || name == "3DLINE") {
      readLine();
    } else if (name == "POINT") {
      readPoint();
    } else if (name == "TEXT") {
      readText(false, false);
    } else if (name == "CIRCLE" || name == "ARC") {
      readArc(name);
    } else if (name == "POLYLINE") {
      readPolyline();
    } else if (name == "LWPOLYLINE") {
      readLwPolyline();
    } else if (name == "INSERT") {
      readInsert();
    } else if (name == "ATTRIB" && attributes != Attributes::None) {
      readText(true, attributes == Attributes::Hidden);
      attributes_ = attributes;
    } else if (name != "VERTEX" && name != "SEQEND" && name != "ATTRIB" &&
               !(name == "ATTDEF" && walk_.depth() > 0)) {
      // Attributes and vertices belong to the entity before them; attribute definitions are
      // the templates of the attributes drawn.
      leaveOut(name);
    }
  }

  void pushBack() { walk_.pushBack(); }
  bool next(DxfPair& pair) { return walk_.next(pair); }
  void log(const std::string& text) { walk_.log(text); }

  // Counts an entity of a kind the underlay does not draw. Kinds are told apart by the bytes
  // the log shows of them, looked up in a hash, so that a drawing of many entities of unknown
  // kinds loads in time linear in their number.
  void leaveOut(std::string_view kind) {
    const std::string_view shown = kind.substr(0, kShownNameBytes);
    auto found = leftOutIndex_.find(shown);
    if (found == leftOutIndex_.end()) {
      found = leftOutIndex_.emplace(std::string(shown), leftOut_.size()).first;
      leftOut_.emplace_back(walk_.encoding().decode(shown), 0);
    }
    ++leftOut_[found->second].second;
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
    if (off) offLayers_.insert(layerKey(name));
  }

  // Takes the first value of a group code; a value that does not read spoils the entity.
  void take(const DxfPair& pair, Value& v) {
    if (v.seen) return;
    v.seen = true;
    v.line = pair.line;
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
        " pliku DXF: " + walk_.encoding().decode(pair.value.substr(0, kShownNameBytes)));
  }

  // Reads the pairs of the current entity up to the next group-0 pair, which is pushed back,
  // or to the end of the data. Layer (8) and visibility (60) are noted for every entity.
  template <class OnPair>
  void readEntity(OnPair onPair) {
    DxfPair pair;
    while (!stopped() && next(pair)) {
      if (pair.code == 0) {
        pushBack();
        break;
      }
      if (pair.code == 8 && !layerSeen_) {
        layerSeen_ = true;
        // Inside a block, layer 0 is the layer of the reference, which is shown.
        const bool inherited = walk_.depth() > 0 && pair.value == "0";
        hiddenEntity_ = hiddenEntity_ || (!inherited && !offLayers_.empty() &&
                                          offLayers_.count(layerKey(pair.value)) > 0);
      } else if (pair.code == 60) {
        const auto v = parseInt32(pair.value);
        hiddenEntity_ = hiddenEntity_ || (v && *v == 1);
      }
      onPair(pair);
    }
    // An entity of the drawing without a layer lies on layer 0; inside a block it takes the
    // reference's, as one on layer 0 does.
    if (!layerSeen_ && walk_.depth() == 0 && !offLayers_.empty() && offLayers_.count("0") > 0) {
      hiddenEntity_ = true;
    }
  }

  void beginEntity() {
    badLine_ = 0;
    layerSeen_ = false;
    hiddenEntity_ = false;
  }

  // Whether the entity read may be stored; counts it when it is hidden.
  bool keep() {
    if (stopped() || badLine_ != 0) return false;
    if (hiddenEntity_) {
      ++hidden_;
      return false;
    }
    return true;
  }

  void stored(bool ok) {
    if (!ok) outOfMemory_ = true;
  }

  // Whether every value the entity's arithmetic gave is a finite number. An entity whose
  // figures overflow (an extrusion of 1e308 in each axis, a bulge of 1e300) is left out with a
  // log line: one infinite element would spoil the extent of the whole underlay.
  bool finite(std::initializer_list<double> values) {
    for (double v : values) {
      if (!std::isfinite(v)) {
        log("Pominięto obiekt DXF z wiersza " + formatInt(static_cast<long long>(entityLine_)) +
            ": jego obliczone współrzędne wychodzą poza zakres liczb");
        return false;
      }
    }
    return true;
  }

  void readLine() {
    beginEntity();
    Value x1, y1, x2, y2;
    readEntity([&](const DxfPair& p) {
      switch (p.code) {
        case 10:
          return take(p, x1);
        case 20:
          return take(p, y1);
        case 11:
          return take(p, x2);
        case 21:
          return take(p, y2);
        default:
          return;
      }
    });
    if (!keep() || !x1.seen || !y1.seen || !x2.seen || !y2.seen) return;
    putElement(kUnderlayLine, x1.value, y1.value, x2.value, y2.value);
  }

  void readPoint() {
    beginEntity();
    Value x, y;
    readEntity([&](const DxfPair& p) {
      if (p.code == 10) take(p, x);
      if (p.code == 20) take(p, y);
    });
    if (!keep() || !x.seen || !y.seen) return;
    putElement(kUnderlayPoint, x.value, y.value, x.value, y.value);
  }

  // The extrusion direction (210/220/230); anything but +Z puts the entity in its own plane.
  struct Extrusion {
    Value x, y, z{1, false, 0};
    bool isWorld() const { return x.value == 0 && y.value == 0 && z.value == 1; }
    void take(Loader& l, const DxfPair& p) {
      if (p.code == 210) l.take(p, x);
      if (p.code == 220) l.take(p, y);
      if (p.code == 230) l.take(p, z);
    }
  };

  // The plan of a plane's coordinates: world X, Y of an object point, and the plan direction of
  // an object direction.
  struct Plane {
    double ax[3] = {1, 0, 0}, ay[3] = {0, 1, 0}, n[3] = {0, 0, 1};
    bool valid = true;
    explicit Plane(const Extrusion& e) {
      if (e.isWorld()) return;
      const double length =
          std::sqrt(e.x.value * e.x.value + e.y.value * e.y.value + e.z.value * e.z.value);
      valid = arbitraryAxes(e.x.value, e.y.value, e.z.value, ax, ay);
      if (!valid) return;
      n[0] = e.x.value / length;
      n[1] = e.y.value / length;
      n[2] = e.z.value / length;
    }
    // The axes came out as finite numbers (an extrusion of huge figures overflows its length).
    bool finite(Loader& l) const {
      return l.finite({ax[0], ax[1], ax[2], ay[0], ay[1], ay[2], n[0], n[1], n[2]});
    }
    // The plane lies flat (its normal along ±Z): circles stay circles in the plan.
    bool flat() const { return std::fabs(n[0]) < 1.0 / 64 && std::fabs(n[1]) < 1.0 / 64; }
    bool mirrored() const { return n[2] < 0; }
    void toWorld(double x, double y, double z, double& wx, double& wy) const {
      wx = x * ax[0] + y * ay[0] + z * n[0];
      wy = x * ax[1] + y * ay[1] + z * n[1];
    }
    double worldAngle(double a) const {
      const double c = std::cos(a), s = std::sin(a);
      return std::atan2(c * ax[1] + s * ay[1], c * ax[0] + s * ay[0]);
    }
  };

  // A TEXT, or an ATTRIB of a block reference: its vertical alignment is in 74, flag 1 of its
  // 70 hides it, and the attributes of a hidden reference are hidden with it.
  void readText(bool attribute, bool hidden) {
    beginEntity();
    hiddenEntity_ = hidden;
    Value x, y, z, height, rotation, ax, ay, horizontal, vertical;
    Extrusion extrusion;
    bool hasText = false;
    readEntity([&](const DxfPair& p) {
      if (attribute && (p.code == 73 || p.code == 74)) {
        if (p.code == 74) take(p, vertical);
        return;
      }
      if (attribute && p.code == 70) {
        const auto flags = parseInt32(p.value);
        hiddenEntity_ = hiddenEntity_ || (flags && (*flags & 1) != 0);
        return;
      }
      switch (p.code) {
        case 10:
          return take(p, x);
        case 20:
          return take(p, y);
        case 30:
          return take(p, z);
        case 40:
          return take(p, height);
        case 50:
          return take(p, rotation);
        case 11:
          return take(p, ax);
        case 21:
          return take(p, ay);
        case 72:
          return take(p, horizontal);
        case 73:
          return take(p, vertical);
        case 1:
          if (!hasText) {
            hasText = true;
            text_.assign(p.value);
          }
          return;
        default:
          return extrusion.take(*this, p);
      }
    });
    if (!keep() || !x.seen || !y.seen) return;
    const Plane plane(extrusion);
    if (!plane.valid || !plane.finite(*this)) return;
    double angle = rotation.seen ? degrees(rotation.value) : 0;
    // The second alignment point lies on the baseline only for centred, right-aligned,
    // aligned and fitted texts standing on the baseline; then it gives the direction, unless a
    // later rotation does.
    const int h = code(horizontal.value), v = code(vertical.value);
    const bool onBaseline = (h == 1 || h == 2 || h == 3 || h == 5) && v == 0;
    if (ax.seen && ay.seen && onBaseline && (ax.value != x.value || ay.value != y.value) &&
        (!rotation.seen || std::max(ax.line, ay.line) > rotation.line)) {
      angle = positiveAngle(std::atan2(ay.value - y.value, ax.value - x.value));
    }
    double wx = x.value, wy = y.value;
    if (!extrusion.isWorld()) {
      plane.toWorld(x.value, y.value, z.value, wx, wy);
      angle = plane.worldAngle(angle);
    }
    if (!finite({wx, wy, angle})) return;
    putText(wx, wy, angle, height.value,
            hasText ? underlayText(text_, walk_.encoding()) : std::string());
  }

  void readArc(std::string_view name) {
    beginEntity();
    Value x, y, radius, start, end;
    Extrusion extrusion;
    readEntity([&](const DxfPair& p) {
      switch (p.code) {
        case 10:
          return take(p, x);
        case 20:
          return take(p, y);
        case 40:
          return take(p, radius);
        case 50:
          return take(p, start);
        case 51:
          return take(p, end);
        default:
          return extrusion.take(*this, p);
      }
    });
    if (!keep() || !x.seen || !y.seen) return;
    // Angles in degrees; a CIRCLE is one whole turn from 0.
    double s = start.seen ? start.value : 0, e = end.seen ? end.value : 360;
    double cx = x.value, cy = y.value;
    if (!extrusion.isWorld()) {
      const Plane plane(extrusion);
      if (plane.valid && !plane.finite(*this)) return;
      // A circle in a tilted plane is an ellipse in the plan, which the underlay cannot hold.
      if (!plane.valid || !plane.flat()) return leaveOut(std::string(name) + " (OCS)");
      if (plane.mirrored()) {
        // Seen from above the arc runs the other way round: from the mirror of its end.
        cx = -cx;
        const double mirroredStart = 180 - e;
        e = 180 - s;
        s = mirroredStart;
      }
    }
    const ArcAngles angles = arcAngles(s, e);
    putArc(cx, cy, angles.start, angles.end, radius.value);
  }

  // One segment of a polyline, straight or (with a bulge) an arc through both vertices, added
  // to the entity's pieces.
  void segment(const Vertex& a, const Vertex& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double chord = std::hypot(dx, dy);
    if (!(chord >= kShortestSegment)) return;
    // A bulge too small to part the arc from its chord is a straight segment.
    if (std::fabs(a.bulge) * chord / 2 < 1e-9) {
      pieces_.push_back({kUnderlayLine, a.x, a.y, b.x, b.y, 0});
      return;
    }
    // The bulge is the tangent of a quarter of the arc's angle, positive counter-clockwise.
    // The centre lies off the chord's middle along its left normal.
    const double bulge = a.bulge;
    const double offset = chord / 2 * (1 - bulge * bulge) / (2 * bulge);
    const double cx = (a.x + b.x) / 2 - dy / chord * offset;
    const double cy = (a.y + b.y) / 2 + dx / chord * offset;
    const double radius = std::hypot(a.x - cx, a.y - cy);
    const double angleA = positiveAngle(std::atan2(a.y - cy, a.x - cx));
    const double angleB = positiveAngle(std::atan2(b.y - cy, b.x - cx));
    if (bulge > 0) {
      pieces_.push_back({kUnderlayArc, cx, cy, angleA, angleB, radius});
    } else {
      pieces_.push_back({kUnderlayArc, cx, cy, angleB, angleA, radius});
    }
  }

  // The segments of a path, stored only when every figure of every one is finite.
  void storePath(const std::vector<Vertex>& vertices, bool closed) {
    pieces_.clear();
    for (const Vertex& v : vertices) {
      if (!finite({v.x, v.y, v.bulge})) return;
    }
    for (std::size_t k = 1; k < vertices.size(); ++k) segment(vertices[k - 1], vertices[k]);
    if (closed && vertices.size() >= 2) segment(vertices.back(), vertices.front());
    for (const Piece& p : pieces_) {
      if (!finite({p.a1, p.a2, p.a3, p.a4, p.radius})) return;
    }
    for (std::size_t k = 0; k < pieces_.size() && !stopped(); ++k) {
      const Piece& p = pieces_[k];
      if (p.kind == kUnderlayArc) {
        putArc(p.a1, p.a2, p.a3, p.a4, p.radius);
      } else {
        putElement(p.kind, p.a1, p.a2, p.a3, p.a4);
      }
    }
  }

  // Vertices in the plan: a polyline in a mirrored or tilted plane, its bulges turned with it.
  void toPlan(std::vector<Vertex>& vertices, const Extrusion& extrusion, double elevation) {
    if (extrusion.isWorld()) return;
    const Plane plane(extrusion);
    for (Vertex& v : vertices) {
      plane.toWorld(v.x, v.y, elevation, v.x, v.y);
      if (plane.mirrored()) v.bulge = -v.bulge;
    }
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
    bool good = badLine_ == 0;
    const bool hidden = hiddenEntity_;
    const int f = code(flags.value);
    const bool mesh = (f & (16 | 64)) != 0, threeD = (f & 8) != 0;
    std::vector<Vertex>& vertices = vertices_;
    vertices.clear();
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
      Value x, y, bulge, vertexFlags;
      readEntity([&](const DxfPair& p) {
        if (p.code == 10) take(p, x);
        if (p.code == 20) take(p, y);
        if (p.code == 42) take(p, bulge);
        if (p.code == 70) take(p, vertexFlags);
      });
      good = good && badLine_ == 0;
      // Spline frame points are not on the curve.
      if ((code(vertexFlags.value) & 16) != 0) continue;
      if (x.seen && y.seen) vertices.push_back({x.value, y.value, bulge.value});
    }
    if (stopped() || !good) return;
    if (hidden) {
      ++hidden_;
      return;
    }
    // Polygon and face meshes are surfaces, not paths.
    if (mesh) return leaveOut("POLYLINE (siatka)");
    if (!threeD) toPlan(vertices, extrusion, elevation.value);
    storePath(vertices, (f & 1) != 0);
  }

  void readLwPolyline() {
    beginEntity();
    Value flags, elevation;
    Extrusion extrusion;
    std::vector<Vertex>& vertices = vertices_;
    vertices.clear();
    std::vector<bool> ySeen;
    readEntity([&](const DxfPair& p) {
      switch (p.code) {
        case 70:
          return take(p, flags);
        case 38:
          return take(p, elevation);
        case 10: {
          Value v;
          take(p, v);
          vertices.push_back({v.value, 0, 0});
          ySeen.push_back(false);
          return;
        }
        case 20:
          if (!vertices.empty() && !ySeen.back()) {
            Value v;
            take(p, v);
            vertices.back().y = v.value;
            ySeen.back() = true;
          }
          return;
        case 42:
          if (!vertices.empty()) {
            Value v;
            take(p, v);
            vertices.back().bulge = v.value;
          }
          return;
        default:
          return extrusion.take(*this, p);
      }
    });
    if (!keep()) return;
    for (bool seen : ySeen) {
      if (!seen) return;
    }
    toPlan(vertices, extrusion, elevation.value);
    storePath(vertices, (code(flags.value) & 1) != 0);
  }

  // The elements of the entity read, in the world's coordinates.
  void putElement(std::uint16_t kind, double a1, double a2, double a3, double a4) {
    if (walk_.depth() > 0) {
      double z = 0;
      walk_.transform().apply(a1, a2, 0, a1, a2, z);
      walk_.transform().apply(a3, a4, 0, a3, a4, z);
      if (!finite({a1, a2, a3, a4})) return;
    }
    stored(underlay_.addElement(kind, a1, a2, a3, a4));
  }

  // The plan image of a direction of the block.
  void planDirection(double dx, double dy, double& px, double& py) const {
    px = walk_.transform().m[0][0] * dx + walk_.transform().m[0][1] * dy;
    py = walk_.transform().m[1][0] * dx + walk_.transform().m[1][1] * dy;
  }

  void putText(double x, double y, double angle, double height, std::string text) {
    if (walk_.depth() > 0) {
      double z = 0, ux = 0, uy = 0, vx = 0, vy = 0;
      walk_.transform().apply(x, y, 0, x, y, z);
      planDirection(std::cos(angle), std::sin(angle), ux, uy);
      planDirection(-std::sin(angle), std::cos(angle), vx, vy);
      angle = positiveAngle(std::atan2(uy, ux));
      height *= std::hypot(vx, vy);
      if (!finite({x, y, angle, height})) return;
    }
    stored(underlay_.addText(x, y, angle, height, std::move(text)));
  }

  // An arc stays an arc where the block is only turned, mirrored or scaled alike in X and Y; a
  // block stretched more one way than the other makes it an ellipse, drawn as chords.
  void putArc(double cx, double cy, double start, double end, double radius) {
    if (walk_.depth() == 0) return stored(underlay_.addArc(cx, cy, start, end, radius));
    double ux = 0, uy = 0, vx = 0, vy = 0, z = 0;
    planDirection(1, 0, ux, uy);
    planDirection(0, 1, vx, vy);
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    const double sweep = end >= start ? end - start : end + kTwoPi - start;
    double wx = 0, wy = 0;
    walk_.transform().apply(cx, cy, 0, wx, wy, z);
    const bool similar = std::fabs(lu - lv) <= 1e-9 * std::max(lu, lv) &&
                         std::fabs(ux * vx + uy * vy) <= 1e-9 * lu * lv;
    if (similar && lu > 0) {
      const bool mirrored = ux * vy - uy * vx < 0;
      double sx = 0, sy = 0;
      planDirection(std::cos(start), std::sin(start), sx, sy);
      double a = positiveAngle(std::atan2(sy, sx));
      double b = mirrored ? a - sweep : a + sweep;
      if (mirrored) std::swap(a, b);
      a = positiveAngle(a);
      b = sweep >= kTwoPi ? a + kTwoPi : positiveAngle(b);
      if (!finite({wx, wy, a, b, radius * lu})) return;
      return stored(underlay_.addArc(wx, wy, a, b, radius * lu));
    }
    if (!(sweep > 0)) return;
    const int chords = std::max(
        2, static_cast<int>(std::ceil(std::min(sweep, kTwoPi) / kTwoPi * kEllipseChordsPerTurn)));
    double px = cx + radius * std::cos(start), py = cy + radius * std::sin(start);
    for (int k = 1; k <= chords && !stopped(); ++k) {
      const double a = start + std::min(sweep, kTwoPi) * k / chords;
      const double qx = cx + radius * std::cos(a), qy = cy + radius * std::sin(a);
      putElement(kUnderlayLine, px, py, qx, qy);
      px = qx, py = qy;
    }
  }

  // A block reference: the entities of its block (every cell of a MINSERT array) in its place;
  // its attributes follow it.
  void readInsert() {
    beginEntity();
    DxfInsertReference reference;
    readEntity([&](const DxfPair& p) {
      reference.take(p, [this](const DxfPair& bad) { badNumber(bad); });
    });
    const bool hidden = hiddenEntity_;
    if (keep()) {
      if (const DxfBlock* block = walk_.blocks().find(reference.name)) {
        const InsertPlacement placement = reference.placement(*block);
        const long long columnCount = reference.columnCount();
        const long long rowCount = reference.rowCount();
        const bool outermost = walk_.depth() == 0;
        if (outermost) walk_.startExpansion(*block, columnCount * rowCount);
        bool going = true;
        for (long long row = 0; going && row < rowCount; ++row) {
          for (long long column = 0; going && column < columnCount; ++column) {
            AffineTransform cell;
            going = !stopped() && !walk_.blockLimitReached() &&
                    insertTransform(placement, column, row, cell) && expand(*block, cell);
          }
        }
        if (outermost) walk_.endExpansion();
      } else {
        ++undefinedBlocks_;
      }
    }
    // Set after the expansion, which reads entities of its own.
    attributes_ = hidden ? Attributes::Hidden : Attributes::Shown;
  }

  // Reads the entities of a block placed by `cell`; false when the block may not be expanded.
  bool expand(const DxfBlock& block, const AffineTransform& cell) {
    const std::size_t outerLine = entityLine_;
    const bool expanded = walk_.expand(
        block, cell,
        [this](const DxfPair& pair) {
          entityLine_ = pair.line;
          readEntityOfKind(pair.value);
        },
        [this] { return stopped(); });
    entityLine_ = outerLine;
    return expanded;
  }

  DxfUnderlay& underlay_;
  DxfEntityWalk walk_;
  bool outOfMemory_ = false;
  std::size_t badLine_ = 0;
  bool layerSeen_ = false;
  bool hiddenEntity_ = false;
  long long hidden_ = 0;
  std::unordered_set<std::string> offLayers_;
  // The kinds left out with their counts, in the order they first came.
  std::vector<std::pair<std::string, long long>> leftOut_;
  std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> leftOutIndex_;
  std::vector<Vertex> vertices_;
  std::vector<Piece> pieces_;
  std::size_t entityLine_ = 0;  // of the group-0 pair that opened the entity being read
  std::string text_;
  long long undefinedBlocks_ = 0;
  enum class Attributes { None, Shown, Hidden };
  Attributes attributes_ = Attributes::None;
};

}  // namespace

std::string underlayText(std::string_view raw, const DxfTextEncoding& encoding) {
  std::string text = encoding.decode(raw);
  if (text.find("%%") == std::string::npos) return text;
  for (const auto& [code, letter] : kPolishCodes) {
    for (std::size_t at = text.find(code); at != std::string::npos;
         at = text.find(code, at + letter.size())) {
      text.replace(at, code.size(), letter);
    }
  }
  return text;
}

UnderlayReadResult readUnderlay(DxfPairReader& reader, DxfUnderlay& underlay,
                                const UnderlayReadHooks& hooks) {
  return Loader(reader, underlay, hooks).run();
}

}  // namespace merilon
