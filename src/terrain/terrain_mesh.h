// The terrain model's triangles as plain arrays: what contours, the height grid, the drawing
// and the exports read, so that none of them needs the triangulation library.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace merilon {

struct TerrainMesh {
  // The vertices: points of the store with a height and breakline vertices.
  std::vector<double> x, y, z;
  // The triangles inside the model's border, counter-clockwise, as indexes into x, y, z.
  std::vector<std::array<std::uint32_t, 3>> triangles;

  std::size_t vertexCount() const { return x.size(); }
};

}  // namespace merilon
