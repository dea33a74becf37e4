// A surface's own triangles made the triangulation directly, when they tile a convex region once:
// what a file written from a model without a border limit holds. Private to src/terrain/*.cpp.
#pragma once

#include <functional>
#include <vector>

#include "terrain/terrain_model.h"
#include "terrain/terrain_triangulation.h"

namespace merilon::terrain_detail {

enum class SurfaceTiling {
  Tiled,       // `cdt` holds exactly the given vertices and triangles, all inside
  NotATiling,  // `cdt` is cleared: the triangles must be found by inserting the vertices
  Aborted,
};

// Every vertex usable and in a triangle, every triangle with area (turned counter-clockwise if
// given clockwise), no edge passed twice the same way, and the edges that only one triangle has
// making one convex loop that turns once: then the triangles cover the region within that loop
// exactly once (the number of triangles over a place, all counter-clockwise, is the number of
// times the loop goes round it), and they are taken as they stand, in time proportional to
// their number. `ask` is called with the share done (0..100).
SurfaceTiling tileSurface(const TerrainSurface& given, TerrainTriangulation& cdt,
                          const std::function<bool(int)>& ask);

}  // namespace merilon::terrain_detail
