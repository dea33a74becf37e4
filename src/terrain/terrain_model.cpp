// The terrain model on a constrained Delaunay triangulation with exact predicates.
//
// Rules the model keeps, the same after a build and after single-point updates:
// - One vertex for each millimetre of X, Y (whole millimetres, never binary differences). Of the
//   points at one millimetre the one with the lowest store index gives the vertex; the others are
//   counted and remembered, and the next one takes the place when the kept one goes.
// - A breakline vertex at the millimetre of a point is one vertex: it stays where the line puts
//   it and takes the point's height (the measurement wins over a drawn line's height); when the
//   point goes, the vertex keeps the line's own height.
// - Where two breaklines cross, the triangulation makes a vertex; its height is linear on the
//   breakline given first.
// - The border is the convex hull less the border triangles whose border edge is longer than the
//   maximum, taken away from the outside in until none is left.
#include "terrain/terrain_model.h"

#include <CGAL/Spatial_sort_traits_adapter_2.h>
#include <CGAL/property_map.h>
#include <CGAL/spatial_sort.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <unordered_map>

#include "points/no_value.h"
#include "points/point_store.h"
#include "terrain/surface_tiling.h"
#include "terrain/terrain_millimetre_table.h"
#include "terrain/terrain_triangulation.h"

namespace merilon {

using namespace terrain_detail;

namespace {

constexpr std::size_t kExamples = 5;
// Vertices inserted between two calls of the progress callback: a few milliseconds of work.
constexpr std::size_t kInsertChunk = 16384;
constexpr std::size_t kConstraintChunk = 1024;

struct StorePoint {
  double x, y, z;
};

enum class PointState { NoHeight, Invalid, Usable };

PointState storePoint(const PointStore& points, int i, StorePoint& p) {
  if (i < 1 || i > points.pointCount()) return PointState::NoHeight;
  p = {points.pointX[i], points.pointY[i], points.pointZ[i]};
  if (p.z == NO_VALUE_F) return PointState::NoHeight;
  if (!usableCoordinate(p.z) || !usableCoordinate(p.x) || !usableCoordinate(p.y)) {
    return PointState::Invalid;
  }
  return PointState::Usable;
}

MillimetreKey keyOf(const Point& p) { return millimetreKey(p.x(), p.y()); }

// A vertex to insert: its place and its id (a store index, or -(k + 1) for line vertex k). Kept
// small: the spatial sort moves them around.
struct Entry {
  Point p;
  std::int32_t id;
};

// The entries' places for the spatial sort.
struct EntryPointMap {
  using key_type = Entry;
  using value_type = Point;
  using reference = const Point&;
  using category = boost::readable_property_map_tag;
  friend reference get(const EntryPointMap&, const Entry& e) { return e.p; }
};

}  // namespace

struct TerrainModel::Impl {
  TerrainTriangulation cdt;
  bool built = false;
  double maxBorderEdge = 0;
  // The vertex each kept point gives its height to, by store index.
  std::vector<VertexHandle> pointVertex;
  // Breakline vertices, by line vertex number k (table id -(k + 1)).
  std::vector<VertexHandle> lineVertex;
  // Vertex ids by millimetre: a store index (> 0) or a line vertex (< 0).
  MillimetreTable table;
  // Points left out at a millimetre another point keeps, in index order, and where they are.
  std::unordered_map<MillimetreKey, std::vector<int>, MillimetreKeyHash> skipped;
  std::unordered_map<int, MillimetreKey> skippedAt;
  std::vector<TerrainLine> lines;
  // Made from a given surface: its triangles are the inside, and no point store is followed.
  bool surface = false;
  std::uint64_t revision = 0;

  mutable FaceHandle hint;
  mutable TerrainMesh mesh;
  mutable WorldBox box;
  mutable bool meshCurrent = false;

  VertexHandle vertexOfId(std::int32_t id) const {
    return id > 0 ? pointVertex[static_cast<std::size_t>(id)]
                  : lineVertex[static_cast<std::size_t>(-id - 1)];
  }
  MillimetreKey keyOfId(std::int32_t id) const { return keyOf(vertexOfId(id)->point()); }

  bool inside(FaceHandle f) const { return !cdt.is_infinite(f) && f->info().inside; }
  // The height of triangle f's plane at (x, y).
  static double planeHeight(FaceHandle f, double x, double y);

  void changed() {
    ++revision;
    meshCurrent = false;
    hint = FaceHandle();
  }

  TerrainBuildStatus build(const PointStore& points, const std::vector<TerrainLine>& breaklines,
                           const TerrainProgress& progress, TerrainBuildReport& report);
  TerrainBuildStatus buildSurface(const TerrainSurface& given, const TerrainProgress& progress,
                                  TerrainSurfaceReport& report);
  // A surface whose triangles tile no convex region: its vertices inserted, then its triangles
  // sought, missing edges forced in.
  TerrainBuildStatus insertSurface(const TerrainSurface& given, const std::function<bool(int)>& ask,
                                   TerrainSurfaceReport& report);
  void keepSurfaceBreaklines(const TerrainSurface& given, TerrainSurfaceReport& report);
  // Whether the segment between two vertices would cross a kept edge or pass through a vertex.
  bool blocked(VertexHandle a, VertexHandle b) const;
  void setConstraint(VertexHandle a, VertexHandle b, bool on);
  // Whether the inside is marked face by face (a border taken away, or a given surface).
  bool marked() const { return maxBorderEdge > 0 || surface; }
  std::vector<FaceHandle> hullFaces() const;
  void resetBorder(const std::vector<VertexHandle>& around);
  void peelBorder();
  int insideTriangleCount() const;

  void detachPoint(const PointStore& points, int index, std::vector<VertexHandle>& around);
  void attachPoint(int index, const StorePoint& p, std::vector<VertexHandle>& around);
  // `near`: vertices around the change, where the walk to the new place starts.
  VertexHandle insertPointVertex(int index, const StorePoint& p,
                                 const std::vector<VertexHandle>& near);
  void removeVertex(VertexHandle v, std::vector<VertexHandle>& around);
  void skip(int index, const MillimetreKey& key);
  void rebuildMesh() const;
};

TerrainBuildStatus TerrainModel::Impl::build(const PointStore& points,
                                             const std::vector<TerrainLine>& breaklines,
                                             const TerrainProgress& progress,
                                             TerrainBuildReport& report) {
  auto ask = [&](int percent) { return !progress || progress(percent); };
  if (!ask(0)) return TerrainBuildStatus::Aborted;

  // What goes into the triangulation, in the order it is found: breakline vertices first (their
  // number is their place), so that a point at one of their millimetres gives its height to the
  // line's vertex.
  std::vector<Entry> input;
  std::vector<double> lineZ;
  std::vector<std::int32_t> pointOfLine;
  std::vector<double> pointZOfLine;
  std::vector<std::pair<std::int32_t, std::int32_t>> segments;  // line vertex numbers
  auto buildKeyOf = [&](std::int32_t id) {
    if (id > 0) return millimetreKey(points.pointX[id], points.pointY[id]);
    return keyOf(input[static_cast<std::size_t>(-id - 1)].p);
  };

  for (const TerrainLine& line : breaklines) {
    bool valid = line.vertices.size() >= 2;
    bool flat = true;
    for (const TerrainLineVertex& v : line.vertices) {
      if (!usableCoordinate(v.x) || !usableCoordinate(v.y) || !usableCoordinate(v.z)) valid = false;
      if (v.z != 0) flat = false;
    }
    if (!valid) {
      ++report.invalidBreaklineCount;
      continue;
    }
    if (flat) {
      ++report.flatBreaklineCount;
      continue;
    }
    std::vector<std::int32_t> chain;
    for (const TerrainLineVertex& v : line.vertices) {
      const MillimetreKey key = millimetreKey(v.x, v.y);
      std::int32_t id = table.find(key, buildKeyOf);
      if (id == 0) {
        // Line vertices are the first entries of `input`, so the number is also their place.
        id = -static_cast<std::int32_t>(input.size() + 1);
        input.push_back(Entry{Point(v.x, v.y), id});
        lineZ.push_back(v.z);
        pointOfLine.push_back(0);
        pointZOfLine.push_back(v.z);
        table.add(key, id);
      }
      const std::int32_t k = -id - 1;
      if (chain.empty() || chain.back() != k) chain.push_back(k);
    }
    if (line.closed && chain.size() > 2 && chain.front() != chain.back()) {
      chain.push_back(chain.front());
    }
    if (chain.size() < 2) {
      ++report.invalidBreaklineCount;
      continue;
    }
    for (std::size_t j = 0; j + 1 < chain.size(); ++j)
      segments.emplace_back(chain[j], chain[j + 1]);
    lines.push_back(line);
  }
  const std::size_t lineVertexCount = input.size();

  const int n = points.pointCount();
  pointVertex.assign(static_cast<std::size_t>(n) + 1, VertexHandle());
  input.reserve(lineVertexCount + static_cast<std::size_t>(n));
  table.reserve(lineVertexCount + static_cast<std::size_t>(n));
  // The table is read a few points ahead of its use, so that its cache misses overlap; the keys
  // wait in a ring meanwhile.
  constexpr int kAhead = 8;
  std::array<MillimetreKey, kAhead> ahead{};
  auto keyAhead = [&](int i) {
    const double ax = points.pointX[i], ay = points.pointY[i];
    if (!usableCoordinate(ax) || !usableCoordinate(ay)) return;
    ahead[static_cast<std::size_t>(i % kAhead)] = millimetreKey(ax, ay);
    table.prefetch(ahead[static_cast<std::size_t>(i % kAhead)]);
  };
  for (int i = 1; i <= std::min(n, kAhead); ++i) keyAhead(i);
  for (int i = 1; i <= n; ++i) {
    if ((i & 0xFFFF) == 0 && !ask(static_cast<int>(10LL * i / n))) {
      return TerrainBuildStatus::Aborted;
    }
    const MillimetreKey key = ahead[static_cast<std::size_t>(i % kAhead)];
    if (i + kAhead <= n) keyAhead(i + kAhead);
    StorePoint p;
    const PointState state = storePoint(points, i, p);
    if (state == PointState::NoHeight) continue;
    if (state == PointState::Invalid) {
      if (report.invalidPointExamples.size() < kExamples) report.invalidPointExamples.push_back(i);
      ++report.invalidPointCount;
      continue;
    }
    const std::int32_t id = table.find(key, buildKeyOf);
    if (id == 0) {
      table.add(key, i);
      input.push_back(Entry{Point(p.x, p.y), i});
    } else if (id < 0 && pointOfLine[static_cast<std::size_t>(-id - 1)] == 0) {
      pointOfLine[static_cast<std::size_t>(-id - 1)] = i;
      pointZOfLine[static_cast<std::size_t>(-id - 1)] = p.z;
    } else {
      if (report.duplicateExamples.size() < kExamples) report.duplicateExamples.push_back(i);
      ++report.duplicateCount;
      skip(i, key);
    }
  }

  // Inserted in spatial order in chunks, as the library's own range insert does (sorting the
  // entries themselves, not indexes to them), so that the progress callback can stop a long
  // build.
  CGAL::spatial_sort(input.begin(), input.end(),
                     CGAL::Spatial_sort_traits_adapter_2<Kernel, EntryPointMap>());
  if (!ask(15)) return TerrainBuildStatus::Aborted;
  lineVertex.assign(lineVertexCount, VertexHandle());
  FaceHandle near;
  constexpr std::size_t kZAhead = 16;
  for (std::size_t j = 0; j < input.size(); ++j) {
    if (j % kInsertChunk == 0 && j > 0 &&
        !ask(15 + static_cast<int>(75.0 * static_cast<double>(j) / input.size()))) {
      return TerrainBuildStatus::Aborted;
    }
    // The heights are read from the store in spatial order: fetched ahead of their use.
    if (j + kZAhead < input.size() && input[j + kZAhead].id > 0) {
      __builtin_prefetch(&points.pointZ[static_cast<std::size_t>(input[j + kZAhead].id)]);
    }
    const Entry& e = input[j];
    const VertexHandle v = cdt.insert(e.p, near);
    near = v->face();
    if (e.id > 0) {
      v->info() = VertexInfo{points.pointZ[static_cast<std::size_t>(e.id)], e.id, 0};
      pointVertex[static_cast<std::size_t>(e.id)] = v;
    } else {
      const auto k = static_cast<std::size_t>(-e.id - 1);
      v->info() = VertexInfo{pointZOfLine[k], pointOfLine[k], 0};
      cdt.setLineZ(v, lineZ[k]);
      lineVertex[k] = v;
      if (pointOfLine[k] > 0) pointVertex[static_cast<std::size_t>(pointOfLine[k])] = v;
    }
  }
  std::vector<Entry>().swap(input);

  for (std::size_t s = 0; s < segments.size(); ++s) {
    if (s % kConstraintChunk == 0 && s > 0 &&
        !ask(90 + static_cast<int>(9.0 * static_cast<double>(s) / segments.size()))) {
      return TerrainBuildStatus::Aborted;
    }
    cdt.insert_constraint(lineVertex[static_cast<std::size_t>(segments[s].first)],
                          lineVertex[static_cast<std::size_t>(segments[s].second)]);
  }
  if (cdt.dimension() < 2) return TerrainBuildStatus::TooFewPoints;
  if (maxBorderEdge > 0) peelBorder();
  report.vertexCount = static_cast<int>(cdt.number_of_vertices());
  report.triangleCount = insideTriangleCount();
  report.breaklineCount = static_cast<int>(lines.size());
  if (!ask(100)) return TerrainBuildStatus::Aborted;
  built = true;
  return TerrainBuildStatus::Built;
}

bool TerrainModel::Impl::blocked(VertexHandle a, VertexHandle b) const {
  const Point& pa = a->point();
  const Point& pb = b->point();
  Cdt::Line_face_circulator walk = cdt.line_walk(pa, pb);
  if (walk.is_empty()) return false;
  const Cdt::Line_face_circulator start = walk;
  const Kernel::Segment_2 segment(pa, pb);
  do {
    const FaceHandle f = walk;
    if (!cdt.is_infinite(f)) {
      for (int i = 0; i < 3; ++i) {
        const VertexHandle v = f->vertex(i);
        if (v != a && v != b && CGAL::collinear(pa, v->point(), pb) &&
            CGAL::collinear_are_strictly_ordered_along_line(pa, v->point(), pb)) {
          return true;
        }
        if (!f->is_constrained(i)) continue;
        const VertexHandle s = f->vertex(Cdt::cw(i)), t = f->vertex(Cdt::ccw(i));
        if (s == a || s == b || t == a || t == b) continue;
        if (CGAL::do_intersect(segment, Kernel::Segment_2(s->point(), t->point()))) return true;
      }
    }
    if (f->has_vertex(b)) break;
  } while (++walk != start);
  return false;
}

void TerrainModel::Impl::setConstraint(VertexHandle a, VertexHandle b, bool on) {
  FaceHandle f;
  int i = 0;
  if (!cdt.is_edge(a, b, f, i)) return;
  f->set_constraint(i, on);
  f->neighbor(i)->set_constraint(cdt.mirror_index(f, i), on);
}

TerrainBuildStatus TerrainModel::Impl::insertSurface(const TerrainSurface& given,
                                                     const std::function<bool(int)>& ask,
                                                     TerrainSurfaceReport& report) {
  const std::size_t n = std::min(
      {given.x.size(), given.y.size(), given.z.size(), static_cast<std::size_t>(INT32_MAX)});
  std::vector<Entry> input;
  input.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (!usableCoordinate(given.x[i]) || !usableCoordinate(given.y[i]) ||
        !usableCoordinate(given.z[i])) {
      report.invalidVertices.push_back(i);
      continue;
    }
    input.push_back(Entry{Point(given.x[i], given.y[i]), static_cast<std::int32_t>(i)});
  }
  CGAL::spatial_sort(input.begin(), input.end(),
                     CGAL::Spatial_sort_traits_adapter_2<Kernel, EntryPointMap>());
  if (!ask(5)) return TerrainBuildStatus::Aborted;
  // The vertex of each given one; of vertices at one place the one given first gives the height.
  std::vector<VertexHandle> vertexOf(n);
  FaceHandle near;
  for (std::size_t j = 0; j < input.size(); ++j) {
    if (j % kInsertChunk == 0 && j > 0 &&
        !ask(5 + static_cast<int>(55.0 * static_cast<double>(j) / input.size()))) {
      return TerrainBuildStatus::Aborted;
    }
    const Entry& e = input[j];
    const VertexHandle v = cdt.insert(e.p, near);
    near = v->face();
    const auto id = static_cast<std::size_t>(e.id);
    VertexInfo& info = v->info();
    if (info.pointIndex == 0) {
      info = VertexInfo{given.z[id], e.id + 1, 0};
    } else if (e.id + 1 < info.pointIndex) {
      report.repeatedVertices.push_back(static_cast<std::size_t>(info.pointIndex - 1));
      info = VertexInfo{given.z[id], e.id + 1, 0};
    } else {
      report.repeatedVertices.push_back(id);
    }
    vertexOf[id] = v;
  }
  std::vector<Entry>().swap(input);
  for (auto v = cdt.finite_vertices_begin(); v != cdt.finite_vertices_end(); ++v) {
    v->info().pointIndex = 0;
  }
  if (cdt.dimension() < 2) return TerrainBuildStatus::TooFewPoints;

  // The triangles in the order given: an edge the triangulation lacks is forced in, unless it
  // would cross an edge forced before (or pass through a vertex), which refuses the triangle.
  struct Accepted {
    std::size_t index;
    VertexHandle a, b, c;
    FaceHandle face;  // when the triangulation held it already
  };
  std::vector<Accepted> accepted;
  accepted.reserve(given.faces.size());
  std::vector<std::pair<VertexHandle, VertexHandle>> forced;
  auto refuse = [&](std::size_t k, TerrainFaceProblem why) {
    report.refusedFaces.emplace_back(k, why);
  };
  for (std::size_t k = 0; k < given.faces.size(); ++k) {
    if (k % (kInsertChunk * 2) == 0 && k > 0 &&
        !ask(60 + static_cast<int>(35.0 * static_cast<double>(k) / given.faces.size()))) {
      return TerrainBuildStatus::Aborted;
    }
    std::array<VertexHandle, 3> v;
    bool missing = false;
    for (int i = 0; i < 3; ++i) {
      const std::uint32_t at = given.faces[k][static_cast<std::size_t>(i)];
      if (at >= n || vertexOf[at] == VertexHandle()) {
        missing = true;
        break;
      }
      v[static_cast<std::size_t>(i)] = vertexOf[at];
    }
    if (missing) {
      refuse(k, TerrainFaceProblem::MissingVertex);
      continue;
    }
    const auto turn = v[0] == v[1] || v[1] == v[2] || v[0] == v[2]
                          ? CGAL::COLLINEAR
                          : CGAL::orientation(v[0]->point(), v[1]->point(), v[2]->point());
    if (turn == CGAL::COLLINEAR) {
      refuse(k, TerrainFaceProblem::Degenerate);
      continue;
    }
    if (turn == CGAL::CLOCKWISE) std::swap(v[1], v[2]);
    // Mostly the triangulation holds the triangle already: a file written from a model.
    if (FaceHandle f; cdt.is_face(v[0], v[1], v[2], f)) {
      accepted.push_back(Accepted{k, v[0], v[1], v[2], f});
      continue;
    }
    std::array<bool, 3> lacking{};
    bool crossing = false;
    for (int i = 0; i < 3 && !crossing; ++i) {
      const VertexHandle p = v[static_cast<std::size_t>(i)],
                         q = v[static_cast<std::size_t>((i + 1) % 3)];
      lacking[static_cast<std::size_t>(i)] = !cdt.is_edge(p, q);
      crossing = lacking[static_cast<std::size_t>(i)] && blocked(p, q);
    }
    if (crossing) {
      refuse(k, TerrainFaceProblem::Overlapping);
      continue;
    }
    for (int i = 0; i < 3; ++i) {
      if (!lacking[static_cast<std::size_t>(i)]) continue;
      const VertexHandle p = v[static_cast<std::size_t>(i)],
                         q = v[static_cast<std::size_t>((i + 1) % 3)];
      cdt.insert_constraint(p, q);
      forced.emplace_back(p, q);
    }
    accepted.push_back(Accepted{k, v[0], v[1], v[2], FaceHandle()});
  }
  // The forced edges are no breaklines: sections name only the surface's own.
  for (const auto& [p, q] : forced) setConstraint(p, q, false);

  // Only the given triangles are the model.
  for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f)
    f->info().inside = false;
  // Forcing edges in flips triangles: those found before may be gone then.
  const bool flipped = !forced.empty();
  for (const Accepted& t : accepted) {
    FaceHandle f = flipped ? FaceHandle() : t.face;
    if (f == FaceHandle() && !cdt.is_face(t.a, t.b, t.c, f)) {
      refuse(t.index, TerrainFaceProblem::Overlapping);
    } else if (f->info().inside) {
      refuse(t.index, TerrainFaceProblem::Repeated);
    } else {
      f->info().inside = true;
    }
  }
  return TerrainBuildStatus::Built;
}

void TerrainModel::Impl::keepSurfaceBreaklines(const TerrainSurface& given,
                                               TerrainSurfaceReport& report) {
  FaceHandle near;
  // A breakline is kept when every vertex of it is a vertex of the surface and every stretch
  // an edge of its triangles: it then changes no triangle.
  for (std::size_t k = 0; k < given.breaklines.size(); ++k) {
    const TerrainLine& line = given.breaklines[k];
    std::vector<VertexHandle> chain;
    bool usable = line.vertices.size() >= 2;
    for (const TerrainLineVertex& lv : line.vertices) {
      if (!usable) break;
      Cdt::Locate_type type;
      int li = 0;
      if (!std::isfinite(lv.x) || !std::isfinite(lv.y)) {
        usable = false;
        break;
      }
      const FaceHandle f = cdt.locate(Point(lv.x, lv.y), type, li, near);
      if (type != Cdt::VERTEX) {
        usable = false;
        break;
      }
      near = f;
      const VertexHandle v = f->vertex(li);
      if (chain.empty() || chain.back() != v) chain.push_back(v);
    }
    if (usable && line.closed && chain.size() > 2 && chain.front() != chain.back()) {
      chain.push_back(chain.front());
    }
    usable = usable && chain.size() >= 2;
    for (std::size_t j = 0; usable && j + 1 < chain.size(); ++j) {
      usable = cdt.is_edge(chain[j], chain[j + 1]);
    }
    if (!usable) {
      report.refusedBreaklines.push_back(k);
      continue;
    }
    for (std::size_t j = 0; j + 1 < chain.size(); ++j) setConstraint(chain[j], chain[j + 1], true);
    lines.push_back(line);
  }
}

TerrainBuildStatus TerrainModel::Impl::buildSurface(const TerrainSurface& given,
                                                    const TerrainProgress& progress,
                                                    TerrainSurfaceReport& report) {
  auto ask = [&](int percent) { return !progress || progress(percent); };
  if (!ask(0)) return TerrainBuildStatus::Aborted;
  surface = true;
  // A file written from a model holds triangles that tile their region: taken as they stand.
  // Any other is triangulated from its vertices, and its triangles are sought in that.
  switch (tileSurface(given, cdt, ask)) {
    case SurfaceTiling::Aborted:
      return TerrainBuildStatus::Aborted;
    case SurfaceTiling::NotATiling:
      cdt.clear();
      if (const auto status = insertSurface(given, ask, report);
          status != TerrainBuildStatus::Built) {
        return status;
      }
      break;
    case SurfaceTiling::Tiled:
      break;
  }
  keepSurfaceBreaklines(given, report);
  std::sort(report.refusedFaces.begin(), report.refusedFaces.end());
  std::sort(report.repeatedVertices.begin(), report.repeatedVertices.end());
  report.vertexCount = static_cast<int>(cdt.number_of_vertices());
  report.triangleCount = insideTriangleCount();
  report.breaklineCount = static_cast<int>(lines.size());
  if (report.triangleCount == 0) return TerrainBuildStatus::TooFewPoints;
  if (!ask(100)) return TerrainBuildStatus::Aborted;
  built = true;
  return TerrainBuildStatus::Built;
}

std::vector<FaceHandle> TerrainModel::Impl::hullFaces() const {
  std::vector<FaceHandle> faces;
  auto f = cdt.incident_faces(cdt.infinite_vertex()), done = f;
  if (f == nullptr) return faces;
  do {
    faces.push_back(f->neighbor(f->index(cdt.infinite_vertex())));
  } while (++f != done);
  return faces;
}

int TerrainModel::Impl::insideTriangleCount() const {
  if (!marked()) return static_cast<int>(cdt.number_of_faces());
  int count = 0;
  for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
    if (f->info().inside) ++count;
  }
  return count;
}

// Takes away, from the hull inwards, every triangle with an edge on the border longer than the
// maximum; each one taken away puts its neighbours on the border.
void TerrainModel::Impl::peelBorder() {
  const double max2 = maxBorderEdge * maxBorderEdge;
  std::vector<FaceHandle> stack = hullFaces();
  while (!stack.empty()) {
    const FaceHandle f = stack.back();
    stack.pop_back();
    if (!inside(f)) continue;
    for (int i = 0; i < 3; ++i) {
      if (inside(f->neighbor(i))) continue;
      const Point& a = f->vertex(cdt.cw(i))->point();
      const Point& b = f->vertex(cdt.ccw(i))->point();
      const double dx = b.x() - a.x(), dy = b.y() - a.y();
      if (dx * dx + dy * dy > max2) {
        f->info().inside = false;
        for (int j = 0; j < 3; ++j) stack.push_back(f->neighbor(j));
        break;
      }
    }
  }
}

// After a local change: the triangles taken away are put back, starting at the hull and at the
// triangles around the change (new triangles start inside, and they may cut the old outside
// region off the hull), and the border is taken away again. Work in proportion to the region
// outside the border, not to the model.
void TerrainModel::Impl::resetBorder(const std::vector<VertexHandle>& around) {
  std::vector<FaceHandle> stack = hullFaces();
  for (const VertexHandle v : around) {
    auto f = cdt.incident_faces(v), done = f;
    if (f == nullptr) continue;
    do {
      // Faces the library flipped are reused with their old mark: put them back too.
      if (!cdt.is_infinite(f)) f->info().inside = false;
      stack.push_back(f);
    } while (++f != done);
  }
  while (!stack.empty()) {
    const FaceHandle f = stack.back();
    stack.pop_back();
    if (cdt.is_infinite(f) || f->info().inside) continue;
    f->info().inside = true;
    for (int j = 0; j < 3; ++j) stack.push_back(f->neighbor(j));
  }
  peelBorder();
}

void TerrainModel::Impl::skip(int index, const MillimetreKey& key) {
  std::vector<int>& list = skipped[key];
  list.insert(std::lower_bound(list.begin(), list.end(), index), index);
  skippedAt[index] = key;
}

VertexHandle TerrainModel::Impl::insertPointVertex(int index, const StorePoint& p,
                                                   const std::vector<VertexHandle>& near) {
  const std::size_t before = cdt.number_of_vertices();
  const VertexHandle v =
      cdt.insert(Point(p.x, p.y), near.empty() ? FaceHandle() : near.back()->face());
  if (cdt.number_of_vertices() == before) {
    // A vertex the triangulation made where breaklines cross stands exactly here.
    v->info().pointIndex = index;
    v->info().z = p.z;
  } else {
    v->info() = VertexInfo{p.z, index, 0};
  }
  return v;
}

// Takes a point's vertex out. When the point lies on a breakline's edge, the breakline is joined
// again past it (and gets back the vertex where it crosses another one).
void TerrainModel::Impl::removeVertex(VertexHandle v, std::vector<VertexHandle>& around) {
  std::vector<VertexHandle> ends;
  auto e = cdt.incident_edges(v), done = e;
  if (e != nullptr) {
    do {
      const VertexHandle other = e->first->vertex(cdt.cw(e->second)) == v
                                     ? e->first->vertex(cdt.ccw(e->second))
                                     : e->first->vertex(cdt.cw(e->second));
      if (cdt.is_infinite(other)) continue;
      around.push_back(other);
      if (cdt.is_constrained(*e)) ends.push_back(other);
    } while (++e != done);
  }
  cdt.forgetLineZ(v);
  if (ends.empty()) {
    cdt.remove(v);
    return;
  }
  const Point p = v->point();
  cdt.remove_incident_constraints(v);
  cdt.remove(v);
  std::vector<bool> used(ends.size(), false);
  for (std::size_t a = 0; a < ends.size(); ++a) {
    for (std::size_t b = a + 1; b < ends.size() && !used[a]; ++b) {
      if (used[b]) continue;
      const Point& pa = ends[a]->point();
      const Point& pb = ends[b]->point();
      if (CGAL::collinear(pa, p, pb) &&
          CGAL::collinear_are_strictly_ordered_along_line(pa, p, pb)) {
        used[a] = used[b] = true;
        cdt.insert_constraint(ends[a], ends[b]);
      }
    }
  }
}

// Takes point `index` out of the model as it stood: out of the skipped ones, or off its vertex
// (which the next point at the millimetre takes, or the breakline keeps, or which goes). Only
// point `index` changed in the store, so the next point there is where it was.
void TerrainModel::Impl::detachPoint(const PointStore& points, int index,
                                     std::vector<VertexHandle>& around) {
  if (auto at = skippedAt.find(index); at != skippedAt.end()) {
    std::vector<int>& list = skipped[at->second];
    list.erase(std::find(list.begin(), list.end(), index));
    if (list.empty()) skipped.erase(at->second);
    skippedAt.erase(at);
    return;
  }
  if (static_cast<std::size_t>(index) >= pointVertex.size()) return;
  const VertexHandle v = pointVertex[static_cast<std::size_t>(index)];
  if (v == VertexHandle()) return;
  const MillimetreKey key = keyOf(v->point());
  const std::int32_t entry = table.find(key, [&](std::int32_t id) { return keyOfId(id); });
  pointVertex[static_cast<std::size_t>(index)] = VertexHandle();

  int next = 0;
  StorePoint q{};
  if (auto list = skipped.find(key); list != skipped.end()) {
    next = list->second.front();
    list->second.erase(list->second.begin());
    if (list->second.empty()) skipped.erase(list);
    skippedAt.erase(next);
    if (storePoint(points, next, q) != PointState::Usable) next = 0;
  }
  if (cdt.onLine(v)) {
    // The breakline's vertex stays; its height is the next point's or the line's own.
    if (entry == index) {
      if (next != 0) {
        table.replace(key, index, next);
      } else {
        table.remove(key, index);
      }
    }
    v->info().pointIndex = next;
    v->info().z = next != 0 ? q.z : cdt.lineZ(v);
    if (next != 0) pointVertex[static_cast<std::size_t>(next)] = v;
    around.push_back(v);
    return;
  }
  if (next != 0 && v->point().x() == q.x && v->point().y() == q.y) {
    table.replace(key, index, next);
    v->info().pointIndex = next;
    v->info().z = q.z;
    pointVertex[static_cast<std::size_t>(next)] = v;
    around.push_back(v);
    return;
  }
  table.remove(key, index);
  removeVertex(v, around);
  if (next != 0) {
    // The next point's vertex goes where that point stands within the millimetre.
    const VertexHandle nv = insertPointVertex(next, q, around);
    table.add(key, next);
    pointVertex[static_cast<std::size_t>(next)] = nv;
    around.push_back(nv);
  }
}

void TerrainModel::Impl::attachPoint(int index, const StorePoint& p,
                                     std::vector<VertexHandle>& around) {
  if (static_cast<std::size_t>(index) >= pointVertex.size()) {
    pointVertex.resize(static_cast<std::size_t>(index) + 1, VertexHandle());
  }
  const MillimetreKey key = millimetreKey(p.x, p.y);
  const std::int32_t id = table.find(key, [&](std::int32_t i) { return keyOfId(i); });
  if (id == 0) {
    const VertexHandle v = insertPointVertex(index, p, around);
    table.add(key, index);
    pointVertex[static_cast<std::size_t>(index)] = v;
    around.push_back(v);
    return;
  }
  const VertexHandle v = vertexOfId(id);
  const int kept = v->info().pointIndex;
  if (kept != 0 && kept < index) {
    skip(index, key);
    return;
  }
  // The point with the lower index comes first at its millimetre.
  if (kept != 0) skip(kept, key);
  if (cdt.onLine(v) || (v->point().x() == p.x && v->point().y() == p.y)) {
    // The vertex stays where it is and takes the point's height.
    if (id > 0) table.replace(key, id, index);
    if (kept != 0) pointVertex[static_cast<std::size_t>(kept)] = VertexHandle();
    v->info().pointIndex = index;
    v->info().z = p.z;
    pointVertex[static_cast<std::size_t>(index)] = v;
    around.push_back(v);
    return;
  }
  table.remove(key, id);
  pointVertex[static_cast<std::size_t>(kept)] = VertexHandle();
  removeVertex(v, around);
  const VertexHandle nv = insertPointVertex(index, p, around);
  table.add(key, index);
  pointVertex[static_cast<std::size_t>(index)] = nv;
  around.push_back(nv);
}

double TerrainModel::Impl::planeHeight(FaceHandle f, double x, double y) {
  // Linear in the triangle, relative to its first vertex (national-grid coordinates lose
  // nothing to cancellation).
  const Point& a = f->vertex(0)->point();
  const Point& b = f->vertex(1)->point();
  const Point& c = f->vertex(2)->point();
  const double za = f->vertex(0)->info().z;
  const double bx = b.x() - a.x(), by = b.y() - a.y();
  const double cx = c.x() - a.x(), cy = c.y() - a.y();
  const double px = x - a.x(), py = y - a.y();
  const double d = bx * cy - cx * by;
  const double wb = (px * cy - cx * py) / d;
  const double wc = (bx * py - px * by) / d;
  return za + wb * (f->vertex(1)->info().z - za) + wc * (f->vertex(2)->info().z - za);
}

void TerrainModel::Impl::rebuildMesh() const {
  mesh = TerrainMesh{};
  box = WorldBox{};
  meshCurrent = true;
  if (!built || cdt.dimension() < 2) return;
  const std::size_t n = cdt.number_of_vertices();
  mesh.x.reserve(n);
  mesh.y.reserve(n);
  mesh.z.reserve(n);
  for (auto v = cdt.finite_vertices_begin(); v != cdt.finite_vertices_end(); ++v) {
    v->info().meshIndex = static_cast<std::uint32_t>(mesh.x.size());
    mesh.x.push_back(v->point().x());
    mesh.y.push_back(v->point().y());
    mesh.z.push_back(v->info().z);
  }
  mesh.triangles.reserve(cdt.number_of_faces());
  bool first = true;
  for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
    if (!f->info().inside) continue;
    std::array<std::uint32_t, 3> t{};
    for (int i = 0; i < 3; ++i) {
      t[static_cast<std::size_t>(i)] = f->vertex(i)->info().meshIndex;
      const Point& p = f->vertex(i)->point();
      if (first) {
        box = WorldBox{p.x(), p.y(), p.x(), p.y()};
        first = false;
      }
      box.minX = std::min(box.minX, p.x());
      box.minY = std::min(box.minY, p.y());
      box.maxX = std::max(box.maxX, p.x());
      box.maxY = std::max(box.maxY, p.y());
    }
    mesh.triangles.push_back(t);
  }
}

TerrainModel::TerrainModel() : impl_(std::make_unique<Impl>()) {}
TerrainModel::~TerrainModel() = default;
TerrainModel::TerrainModel(TerrainModel&&) noexcept = default;
TerrainModel& TerrainModel::operator=(TerrainModel&&) noexcept = default;

// Every build starts from an empty model, ends empty unless it built, reports its time and
// turns exhausted memory into a status.
template <class Report, class Build>
TerrainBuildStatus TerrainModel::guardedBuild(Report& report, Build build) {
  const auto start = std::chrono::steady_clock::now();
  report = Report{};
  TerrainBuildStatus status = TerrainBuildStatus::Built;
  try {
    clear();
    status = build();
  } catch (const std::bad_alloc&) {
    status = TerrainBuildStatus::OutOfMemory;
  }
  if (status != TerrainBuildStatus::Built) {
    clear();
    report.vertexCount = report.triangleCount = report.breaklineCount = 0;
  }
  impl_->changed();
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return status;
}

TerrainBuildStatus TerrainModel::build(const PointStore& points,
                                       const std::vector<TerrainLine>& breaklines,
                                       const TerrainOptions& options,
                                       const TerrainProgress& progress,
                                       TerrainBuildReport& report) {
  return guardedBuild(report, [&] {
    impl_->maxBorderEdge = std::isfinite(options.maxBorderEdge) ? options.maxBorderEdge : 0;
    return impl_->build(points, breaklines, progress, report);
  });
}

TerrainBuildStatus TerrainModel::buildFromSurface(const TerrainSurface& surface,
                                                  const TerrainProgress& progress,
                                                  TerrainSurfaceReport& report) {
  return guardedBuild(report, [&] { return impl_->buildSurface(surface, progress, report); });
}

bool TerrainModel::fromSurface() const { return impl_->surface && impl_->built; }

bool TerrainModel::holdsTogether() const {
  // The constrained triangulation's own check, without the Delaunay property: a surface's
  // triangles need not have it.
  return static_cast<const Cdt::Ctr&>(impl_->cdt).is_valid();
}

void TerrainModel::clear() {
  const std::uint64_t revision = impl_->revision;
  impl_.reset();
  impl_ = std::make_unique<Impl>();
  impl_->revision = revision + 1;
}

bool TerrainModel::empty() const {
  const Impl& m = *impl_;
  if (!m.built || m.cdt.dimension() < 2) return true;
  // Without a border to take away every finite face is a triangle of the model.
  if (!m.marked()) return m.cdt.number_of_faces() == 0;
  return mesh().triangles.empty();
}

std::optional<double> TerrainModel::heightAt(double x, double y) const {
  const Impl& m = *impl_;
  if (!m.built || m.cdt.dimension() < 2 || !std::isfinite(x) || !std::isfinite(y)) {
    return std::nullopt;
  }
  Cdt::Locate_type type;
  int li = 0;
  FaceHandle f = m.cdt.locate(Point(x, y), type, li, m.hint);
  if (type != Cdt::FACE && type != Cdt::EDGE && type != Cdt::VERTEX) return std::nullopt;
  if (!m.cdt.is_infinite(f)) m.hint = f;
  if (type == Cdt::VERTEX) {
    const VertexHandle v = f->vertex(li);
    auto g = m.cdt.incident_faces(v), done = g;
    do {
      if (m.inside(g)) return v->info().z;
    } while (++g != done);
    return std::nullopt;
  }
  if (!m.inside(f)) {
    if (type != Cdt::EDGE || !m.inside(f->neighbor(li))) return std::nullopt;
    f = f->neighbor(li);
  }
  return Impl::planeHeight(f, x, y);
}

const TerrainMesh& TerrainModel::mesh() const {
  if (!impl_->meshCurrent) impl_->rebuildMesh();
  return impl_->mesh;
}

const std::vector<TerrainLine>& TerrainModel::breaklines() const { return impl_->lines; }

WorldBox TerrainModel::extent() const {
  mesh();
  return impl_->box;
}

std::uint64_t TerrainModel::revision() const { return impl_->revision; }

void TerrainModel::updatePoint(const PointStore& points, int index) {
  Impl& m = *impl_;
  if (!m.built || index < 1 || m.surface) return;
  std::vector<VertexHandle> around;
  StorePoint p{};
  const bool usable = storePoint(points, index, p) == PointState::Usable;
  // A point left where it was keeps its vertex: only its height may have changed.
  if (usable && static_cast<std::size_t>(index) < m.pointVertex.size()) {
    const VertexHandle v = m.pointVertex[static_cast<std::size_t>(index)];
    if (v != VertexHandle() && v->point().x() == p.x && v->point().y() == p.y) {
      if (v->info().z != p.z) {
        v->info().z = p.z;
        m.changed();
      }
      return;
    }
  }
  try {
    m.detachPoint(points, index, around);
    if (usable) m.attachPoint(index, p, around);
    if (m.cdt.dimension() < 2) {
      m.changed();
      return;
    }
    // Vertices taken out may be in `around`: keep only those still in the triangulation.
    std::vector<VertexHandle> alive;
    for (const VertexHandle v : around) {
      if (m.cdt.tds().vertices().owns(v) && !m.cdt.is_infinite(v)) alive.push_back(v);
    }
    if (m.maxBorderEdge > 0) m.resetBorder(alive);
  } catch (const std::bad_alloc&) {
    clear();
  }
  m.changed();
}

void TerrainModel::crossingsAlong(double x0, double y0, double x1, double y1,
                                  std::vector<TerrainCrossing>& out) const {
  out.clear();
  const Impl& m = *impl_;
  const double dx = x1 - x0, dy = y1 - y0;
  if (!m.built || m.cdt.dimension() < 2 || !std::isfinite(x0) || !std::isfinite(y0) ||
      !std::isfinite(x1) || !std::isfinite(y1) || (dx == 0 && dy == 0)) {
    return;
  }
  // Where the line meets one side of a triangle: the line's parameter, the side's (0 at its
  // first end) and the height there, linear along the side so that both triangles of a side
  // give the same.
  struct Hit {
    double t = 0, s = 0;
    int edge = -1;
  };
  // Parameters this close count as one place (a tenth of a micrometre on a 100 m line).
  constexpr double kSame = 1e-9;
  constexpr double kOnEnd = 1e-9;
  auto onBreakline = [&](FaceHandle f, const Hit& h) {
    const VertexHandle a = f->vertex(Cdt::cw(h.edge)), b = f->vertex(Cdt::ccw(h.edge));
    if (h.s <= kOnEnd) return m.cdt.are_there_incident_constraints(a);
    if (h.s >= 1 - kOnEnd) return m.cdt.are_there_incident_constraints(b);
    return f->is_constrained(h.edge);
  };
  // A triangle's entry that is no place already found comes after a stretch outside the model.
  auto add = [&](double t, double x, double y, double z, bool line, bool entry) {
    // A sliver of no area gives no plane to take a height from: no place of a section.
    if (!std::isfinite(z)) return;
    if (!out.empty() && t - out.back().t <= kSame) {
      out.back().onBreakline = out.back().onBreakline || line;
      return;
    }
    out.push_back(TerrainCrossing{t, x, y, z, line, entry && !out.empty()});
  };
  // The walk starts in the triangle holding the line's start (outside the hull: where the line
  // enters it).
  const FaceHandle first = m.cdt.locate(Point(x0, y0), m.hint);
  Cdt::Line_face_circulator walk = m.cdt.line_walk(Point(x0, y0), Point(x1, y1), first);
  if (walk.is_empty()) return;
  const Cdt::Line_face_circulator start = walk;
  bool enteredHull = false;
  do {
    const FaceHandle f = walk;
    if (m.cdt.is_infinite(f)) {
      // The hull is convex: once the line has left it, it does not come back.
      if (enteredHull) break;
      continue;
    }
    enteredHull = true;
    // The part of the line inside the triangle, from its sides (relative to the line's start,
    // so that national-grid coordinates lose nothing).
    Hit in{2, 0, -1}, outHit{-1, 0, -1};
    for (int i = 0; i < 3; ++i) {
      const Point& a = f->vertex(Cdt::cw(i))->point();
      const Point& b = f->vertex(Cdt::ccw(i))->point();
      const double ax = a.x() - x0, ay = a.y() - y0;
      const double ex = b.x() - a.x(), ey = b.y() - a.y();
      const double denom = dx * ey - dy * ex;
      if (denom == 0) continue;  // the line runs along this side: the other two bound it
      const double t = (ax * ey - ay * ex) / denom;
      const double side = (ax * dy - ay * dx) / denom;
      if (side < -kOnEnd || side > 1 + kOnEnd) continue;
      const double s = std::clamp(side, 0.0, 1.0);
      if (t < in.t) in = Hit{t, s, i};
      if (t > outHit.t) outHit = Hit{t, s, i};
    }
    if (in.edge < 0) continue;
    if (in.t >= 1) break;  // past the line's end
    if (outHit.t <= 0 || !m.inside(f)) continue;
    // The next line (the next section, the next chord) starts near this one's start.
    if (out.empty()) m.hint = f;
    auto sidePoint = [&](const Hit& h, bool entry) {
      if (h.t < 0 || h.t > 1) {
        const double t = h.t < 0 ? 0.0 : (h.t > 1 ? 1.0 : h.t);
        const double x = x0 + t * dx, y = y0 + t * dy;
        add(t, x, y, m.planeHeight(f, x, y), false, entry);
        return;
      }
      const VertexHandle a = f->vertex(Cdt::cw(h.edge)), b = f->vertex(Cdt::ccw(h.edge));
      const double x = a->point().x() + h.s * (b->point().x() - a->point().x());
      const double y = a->point().y() + h.s * (b->point().y() - a->point().y());
      const double z = a->info().z + h.s * (b->info().z - a->info().z);
      add(h.t, x, y, z, onBreakline(f, h), entry);
    };
    sidePoint(in, true);
    sidePoint(outHit, false);
    if (outHit.t >= 1) break;
  } while (++walk != start);
}

}  // namespace merilon
