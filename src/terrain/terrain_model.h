// The terrain model: a constrained Delaunay triangulation of the points with a height and of the
// breaklines, heights anywhere inside it, and single-point updates after the drawing window's
// edits. The triangulation library stays behind this interface (only src/terrain/*.cpp see it).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "points/world_box.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_mesh.h"

namespace merilon {

class PointStore;

struct TerrainOptions {
  // Border triangles with an edge longer than this are taken away, from the outside in,
  // repeatedly; 0: the model keeps the convex hull.
  double maxBorderEdge = 0;
};

enum class TerrainBuildStatus {
  Built,
  TooFewPoints,  // fewer than three points with a height not all on one line: no triangle
  Aborted,       // the progress callback asked to stop; the model is left empty
  OutOfMemory,
};

struct TerrainBuildReport {
  int vertexCount = 0;     // model vertices (points and breakline vertices)
  int triangleCount = 0;   // inside the border
  int breaklineCount = 0;  // lines kept as constraints
  // Points left out because an earlier point lies at the same X, Y to the millimetre: how many,
  // and the store indexes of the first few of them.
  int duplicateCount = 0;
  std::vector<int> duplicateExamples;
  // Breaklines whose every height is 0 (2D lines), left out.
  int flatBreaklineCount = 0;
  // Points with a height whose X, Y or Z is no finite number (or lies beyond 1e9 m), and
  // breaklines with such a vertex or with fewer than two vertices a millimetre apart: left out.
  int invalidPointCount = 0;
  std::vector<int> invalidPointExamples;
  int invalidBreaklineCount = 0;
  double seconds = 0;
};

// Where a straight line on the plan meets the model's surface: at its ends when they lie inside
// the model and wherever it crosses a triangle edge (through a vertex counts once).
struct TerrainCrossing {
  double t = 0;  // along the line: 0 at its start, 1 at its end
  double x = 0, y = 0, z = 0;
  // On a breakline: across a kept edge or through a vertex of one.
  bool onBreakline = false;
  // The line ran outside the model between the previous crossing and this one.
  bool afterGap = false;
};

// A triangulated surface made elsewhere, to be the model as it is: its vertices, its triangles
// (indexes into the vertices, either orientation) and its breaklines.
struct TerrainSurface {
  std::vector<double> x, y, z;
  std::vector<std::array<std::uint32_t, 3>> faces;
  std::vector<TerrainLine> breaklines;
};

enum class TerrainFaceProblem {
  MissingVertex,  // an index beyond the vertices, or a vertex with no usable coordinates
  Degenerate,     // two corners at one place, or all three on one line
  Overlapping,    // crosses or covers a triangle given before it
  Repeated,       // the same three corners as a triangle given before it
};

struct TerrainSurfaceReport {
  int vertexCount = 0;
  int triangleCount = 0;
  int breaklineCount = 0;
  // Vertices with no usable coordinates, or at the place of a vertex given before them.
  std::vector<std::size_t> invalidVertices, repeatedVertices;
  // Triangles left out of the model, by their place in the surface's list, with why.
  std::vector<std::pair<std::size_t, TerrainFaceProblem>> refusedFaces;
  // Breaklines left out: a vertex that is no vertex of the surface, or a stretch that is no
  // edge of its triangles.
  std::vector<std::size_t> refusedBreaklines;
  double seconds = 0;
};

// Called now and then with the share done (0..100); returns false to stop the building.
using TerrainProgress = std::function<bool(int percent)>;

class TerrainModel {
 public:
  TerrainModel();
  ~TerrainModel();
  TerrainModel(TerrainModel&&) noexcept;
  TerrainModel& operator=(TerrainModel&&) noexcept;

  // One vertex for each millimetre of X, Y: of points there the lowest store index is kept, the
  // others counted in the report. A breakline vertex at a point's millimetre is one vertex with
  // the point's height. Where breaklines cross, the new vertex's height is linear on the line
  // given first. Aborted and OutOfMemory leave the model empty.
  TerrainBuildStatus build(const PointStore& points, const std::vector<TerrainLine>& breaklines,
                           const TerrainOptions& options, const TerrainProgress& progress,
                           TerrainBuildReport& report);
  // Makes the given surface the model: its vertices, exactly its triangles (the edges a Delaunay
  // triangulation of the vertices lacks are forced in; everything else is outside the model)
  // and its breaklines as the model's only breaklines, where they run along triangle edges.
  // Such a model follows no point store: updatePoint leaves it alone.
  TerrainBuildStatus buildFromSurface(const TerrainSurface& surface,
                                      const TerrainProgress& progress,
                                      TerrainSurfaceReport& report);
  // True for a model made by buildFromSurface.
  bool fromSurface() const;
  // Whether the triangulation under the model holds together: neighbours that agree, every
  // triangle counter-clockwise, a convex hull. Work in proportion to the model; for checks.
  bool holdsTogether() const;
  void clear();
  bool empty() const;  // no triangle

  // Linear in the triangle holding (x, y); nothing outside the model. Repeated queries walk on
  // from the triangle found last.
  std::optional<double> heightAt(double x, double y) const;

  // The crossings of the line from (x0, y0) to (x1, y1), in order from its start, replacing what
  // `out` held; none when the line misses the model. The walk follows the line from triangle to
  // triangle (starting where the last query ended), so its cost grows with the triangles crossed.
  void crossingsAlong(double x0, double y0, double x1, double y1,
                      std::vector<TerrainCrossing>& out) const;

  // The triangles inside the border, made again only after a change.
  const TerrainMesh& mesh() const;
  // The lines kept as constraints, with the vertices they were given.
  const std::vector<TerrainLine>& breaklines() const;
  WorldBox extent() const;
  // Grows with every change of the model, so that what is drawn or computed from it knows when
  // to compute again.
  std::uint64_t revision() const;

  // Brings the vertex of point `index` in line with the store after a single-point change: the
  // point moved, gained or lost a height, was appended, or was taken away (index beyond
  // pointCount()). Updates the triangulation locally instead of building it again.
  void updatePoint(const PointStore& points, int index);

 private:
  struct Impl;
  template <class Report, class Build>
  TerrainBuildStatus guardedBuild(Report& report, Build build);
  std::unique_ptr<Impl> impl_;
};

}  // namespace merilon
