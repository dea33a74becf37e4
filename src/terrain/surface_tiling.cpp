#include "terrain/surface_tiling.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/two_halves.h"

namespace merilon::terrain_detail {
namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFF;
// Fewer items than this are checked on the calling thread: starting another costs more.
constexpr std::size_t kWorthAThread = 100000;

int sign(double v) { return (v > 0) - (v < 0); }

// The triangles' half-edges: slot 3·t + i runs from corner i of triangle t to corner i + 1, so
// that the triangle lies on its left.
class HalfEdges {
 public:
  explicit HalfEdges(const std::vector<std::array<std::uint32_t, 3>>& triangles)
      : triangles_(triangles) {}

  std::uint32_t origin(std::uint32_t s) const { return triangles_[s / 3][s % 3]; }
  std::uint32_t target(std::uint32_t s) const { return triangles_[s / 3][(s % 3 + 1) % 3]; }

  // Groups the half-edges by their origin, each group by target, and pairs each with its twin
  // (the same edge the other way); false when an edge is passed twice the same way.
  bool index(std::size_t vertexCount) {
    const auto slotCount = static_cast<std::uint32_t>(3 * triangles_.size());
    // Grouped by a counting sort of the half-edges in two halves side by side: each half counts
    // its own, and fills its part of every group.
    std::vector<std::uint32_t> fill[2] = {std::vector<std::uint32_t>(vertexCount, 0),
                                          std::vector<std::uint32_t>(vertexCount, 0)};
    inTwoHalves(slotCount, kWorthAThread, [&](std::size_t from, std::size_t to, int half) {
      auto& count = fill[half];
      for (auto s = static_cast<std::uint32_t>(from); s < to; ++s) ++count[origin(s)];
    });
    std::vector<std::uint32_t> start(vertexCount + 1, 0);
    for (std::size_t v = 0; v < vertexCount; ++v) {
      const std::uint32_t first = fill[0][v];
      start[v + 1] = start[v] + first + fill[1][v];
      fill[0][v] = start[v];
      fill[1][v] = start[v] + first;
    }
    // Target and half-edge in one key, so that a group sorts as plain numbers.
    std::vector<std::uint64_t> keys(slotCount);
    inTwoHalves(slotCount, kWorthAThread, [&](std::size_t from, std::size_t to, int half) {
      auto& next = fill[half];
      for (auto s = static_cast<std::uint32_t>(from); s < to; ++s) {
        keys[next[origin(s)]++] = std::uint64_t{target(s)} << 32 | s;
      }
    });
    bool twice[2] = {false, false};
    inTwoHalves(vertexCount, kWorthAThread, [&](std::size_t from, std::size_t to, int half) {
      for (std::size_t v = from; v < to; ++v) {
        const auto first = keys.begin() + start[v], last = keys.begin() + start[v + 1];
        std::sort(first, last);
        for (auto k = first + 1; k < last; ++k) {
          if (*k >> 32 == *(k - 1) >> 32) twice[half] = true;
        }
      }
    });
    if (twice[0] || twice[1]) return false;
    twin_.resize(slotCount);
    inTwoHalves(slotCount, kWorthAThread, [&](std::size_t from, std::size_t to, int) {
      for (auto s = static_cast<std::uint32_t>(from); s < to; ++s) {
        const std::uint32_t a = origin(s), b = target(s);
        const auto first = keys.begin() + start[b], last = keys.begin() + start[b + 1];
        const auto it = std::lower_bound(first, last, std::uint64_t{a} << 32);
        twin_[s] = it != last && *it >> 32 == a ? static_cast<std::uint32_t>(*it) : kNone;
      }
    });
    return true;
  }

  std::uint32_t twin(std::uint32_t s) const { return twin_[s]; }

 private:
  const std::vector<std::array<std::uint32_t, 3>>& triangles_;
  std::vector<std::uint32_t> twin_;  // by half-edge; kNone at the border
};

// The vertices numbered in the order the triangles first use them: the triangles of a file come
// in some order along the ground, and so do the vertices then, which keeps the work in the cache.
struct Vertices {
  std::vector<double> x, y, z;
  std::vector<std::uint32_t> firstTriangle;  // the triangle that first uses each
};

// Renumbers the triangles' corners; false when a vertex is in no triangle.
bool renumber(const TerrainSurface& surface, std::vector<std::array<std::uint32_t, 3>>& triangles,
              Vertices& out) {
  const std::size_t n = surface.x.size();
  std::vector<std::uint32_t> newNumber(n, kNone);
  out.x.reserve(n);
  out.y.reserve(n);
  out.z.reserve(n);
  out.firstTriangle.reserve(n);
  for (std::size_t k = 0; k < triangles.size(); ++k) {
    for (std::uint32_t& corner : triangles[k]) {
      std::uint32_t& number = newNumber[corner];
      if (number == kNone) {
        number = static_cast<std::uint32_t>(out.x.size());
        out.x.push_back(surface.x[corner]);
        out.y.push_back(surface.y[corner]);
        out.z.push_back(surface.z[corner]);
        out.firstTriangle.push_back(static_cast<std::uint32_t>(k));
      }
      corner = number;
    }
  }
  return out.x.size() == n;
}

class TilingCheck {
 public:
  TilingCheck(const Vertices& vertices, const HalfEdges& edges)
      : vertices_(vertices),
        edges_(edges),
        borderOut_(vertices.x.size(), kNone),
        borderIn_(vertices.x.size(), kNone) {}

  Point point(std::uint32_t v) const { return Point(vertices_.x[v], vertices_.y[v]); }

  // The half-edges without a twin, the border: at most one leaves and one reaches each vertex.
  bool findBorder(std::size_t slotCount) {
    for (std::uint32_t s = 0; s < slotCount; ++s) {
      if (edges_.twin(s) != kNone) continue;
      const std::uint32_t a = edges_.origin(s), b = edges_.target(s);
      if (borderOut_[a] != kNone || borderIn_[b] != kNone) return false;
      borderOut_[a] = s;
      borderIn_[b] = a;
    }
    return true;
  }

  // The border half-edges make one loop that turns left or runs straight on at every vertex and
  // turns once in all: a convex polygon, counter-clockwise.
  bool borderIsConvexLoop() const {
    std::size_t borderCount = 0;
    std::uint32_t start = kNone;
    for (std::uint32_t v = 0; v < borderOut_.size(); ++v) {
      if (borderOut_[v] != kNone) {
        ++borderCount;
        if (start == kNone) start = v;
      }
    }
    if (borderCount < 3) return false;
    auto upward = [&](std::uint32_t a, std::uint32_t b) {
      const int dy = sign(vertices_.y[b] - vertices_.y[a]);
      return dy > 0 || (dy == 0 && vertices_.x[b] > vertices_.x[a]);
    };
    std::uint32_t from = borderIn_[start];
    if (from == kNone) return false;
    std::size_t steps = 0, passes = 0;
    std::uint32_t at = start;
    do {
      if (++steps > borderCount) return false;
      const std::uint32_t to = edges_.target(borderOut_[at]);
      if (borderOut_[to] == kNone) return false;
      const auto turn = CGAL::orientation(point(from), point(at), point(to));
      if (turn == CGAL::RIGHT_TURN) return false;
      if (turn == CGAL::COLLINEAR &&
          (sign(vertices_.x[at] - vertices_.x[from]) != sign(vertices_.x[to] - vertices_.x[at]) ||
           sign(vertices_.y[at] - vertices_.y[from]) != sign(vertices_.y[to] - vertices_.y[at]))) {
        return false;
      }
      if (!upward(from, at) && upward(at, to)) ++passes;
      from = at;
      at = to;
    } while (at != start);
    return steps == borderCount && passes == 1;
  }

  const std::vector<std::uint32_t>& borderOut() const { return borderOut_; }
  const std::vector<std::uint32_t>& borderIn() const { return borderIn_; }

 private:
  const Vertices& vertices_;
  const HalfEdges& edges_;
  std::vector<std::uint32_t> borderOut_;  // the border half-edge leaving each vertex
  std::vector<std::uint32_t> borderIn_;   // the vertex the border half-edge reaching it leaves
};

}  // namespace

SurfaceTiling tileSurface(const TerrainSurface& given, TerrainTriangulation& cdt,
                          const std::function<bool(int)>& ask) {
  const std::size_t n = given.x.size();
  if (given.y.size() != n || given.z.size() != n || n < 3 || n >= kNone || given.faces.empty() ||
      given.faces.size() >= kNone / 3) {
    return SurfaceTiling::NotATiling;
  }
  for (std::size_t v = 0; v < n; ++v) {
    if (!usableCoordinate(given.x[v]) || !usableCoordinate(given.y[v]) ||
        !usableCoordinate(given.z[v])) {
      return SurfaceTiling::NotATiling;
    }
  }
  std::vector<std::array<std::uint32_t, 3>> triangles(given.faces);
  bool unfit[2] = {false, false};
  inTwoHalves(triangles.size(), kWorthAThread, [&](std::size_t from, std::size_t to, int half) {
    for (std::size_t k = from; k < to && !unfit[half]; ++k) {
      auto& t = triangles[k];
      if (t[0] >= n || t[1] >= n || t[2] >= n) {
        unfit[half] = true;
        break;
      }
      const auto turn = CGAL::orientation(Point(given.x[t[0]], given.y[t[0]]),
                                          Point(given.x[t[1]], given.y[t[1]]),
                                          Point(given.x[t[2]], given.y[t[2]]));
      if (turn == CGAL::COLLINEAR) unfit[half] = true;
      if (turn == CGAL::CLOCKWISE) std::swap(t[1], t[2]);
    }
  });
  if (unfit[0] || unfit[1]) return SurfaceTiling::NotATiling;
  if (!ask(10)) return SurfaceTiling::Aborted;
  Vertices vertices;
  if (!renumber(given, triangles, vertices)) return SurfaceTiling::NotATiling;
  HalfEdges edges(triangles);
  if (!edges.index(n)) return SurfaceTiling::NotATiling;
  if (!ask(30)) return SurfaceTiling::Aborted;
  TilingCheck check(vertices, edges);
  if (!check.findBorder(3 * triangles.size()) || !check.borderIsConvexLoop()) {
    return SurfaceTiling::NotATiling;
  }
  if (!ask(70)) return SurfaceTiling::Aborted;

  // The triangulation: the given vertices and triangles, and outside every border edge a
  // triangle to the infinite vertex.
  cdt.clear();
  auto& tds = cdt.tds();
  // An empty triangulation keeps one face for its infinite vertex alone.
  std::vector<FaceHandle> lone;
  for (auto f = tds.faces().begin(); f != tds.faces().end(); ++f) lone.push_back(f);
  for (const FaceHandle f : lone) tds.delete_face(f);
  std::vector<VertexHandle> vertexOf(n);
  for (std::uint32_t v = 0; v < n; ++v) {
    const VertexHandle h = tds.create_vertex();
    h->set_point(check.point(v));
    h->info() = VertexInfo{vertices.z[v], 0, 0};
    vertexOf[v] = h;
  }
  std::vector<FaceHandle> faces(triangles.size());
  for (std::size_t t = 0; t < triangles.size(); ++t) {
    const auto& c = triangles[t];
    faces[t] = tds.create_face(vertexOf[c[0]], vertexOf[c[1]], vertexOf[c[2]]);
  }
  // Each vertex is given one of its triangles.
  for (std::uint32_t v = 0; v < n; ++v) vertexOf[v]->set_face(faces[vertices.firstTriangle[v]]);
  const VertexHandle infinite = cdt.infinite_vertex();
  const std::vector<std::uint32_t>& borderOut = check.borderOut();
  const std::vector<std::uint32_t>& borderIn = check.borderIn();
  std::vector<FaceHandle> outside(n);  // by the origin of its border half-edge
  for (std::uint32_t a = 0; a < n; ++a) {
    if (borderOut[a] == kNone) continue;
    const std::uint32_t b = edges.target(borderOut[a]);
    outside[a] = tds.create_face(vertexOf[b], vertexOf[a], infinite);
    infinite->set_face(outside[a]);
  }
  for (std::size_t t = 0; t < triangles.size(); ++t) {
    for (int i = 0; i < 3; ++i) {
      // The edge opposite corner i is the half-edge leaving corner i + 1.
      const auto s = static_cast<std::uint32_t>(3 * t + static_cast<std::size_t>((i + 1) % 3));
      const std::uint32_t across = edges.twin(s);
      faces[t]->set_neighbor(i, across != kNone ? faces[across / 3] : outside[edges.origin(s)]);
    }
  }
  for (std::uint32_t a = 0; a < n; ++a) {
    if (borderOut[a] == kNone) continue;
    const std::uint32_t b = edges.target(borderOut[a]);
    // (b, a, infinite): opposite b the edge a-infinite, shared with the border edge ending at a;
    // opposite a the edge infinite-b, shared with the one leaving b.
    outside[a]->set_neighbors(outside[borderIn[a]], outside[b], faces[borderOut[a] / 3]);
  }
  tds.set_dimension(2);
  return SurfaceTiling::Tiled;
}

}  // namespace merilon::terrain_detail
