// Contours and the grid of heights of arbitrary meshes: vertices at repeating, fractional, huge,
// NaN and infinite positions and heights, triangles repeated, clockwise, without area or sharing
// an edge three times, with hostile intervals, windows and cells. Whatever the mesh, the work is
// bounded and nothing crashes.
#include <algorithm>
#include <cmath>
#include <string>

#include "fuzz_bytes.h"
#include "terrain/contours.h"
#include "terrain/height_grid.h"

using namespace merilon;
using merilon::fuzzing::FuzzBytes;

namespace {

class Bytes : public FuzzBytes {
 public:
  using FuzzBytes::FuzzBytes;
  double number() {
    const std::uint8_t kind = byte();
    const double v = static_cast<double>(static_cast<std::int8_t>(byte()));
    switch (kind % 10) {
      case 0:
        return NAN;
      case 1:
        return kind & 0x80 ? INFINITY : -INFINITY;
      case 2:
        return v * 1e12;
      case 3:
        return 5500000 + v * 0.001;
      case 4:
        return rawDouble();
      case 5:
        return v / 10;  // whole decimetres: vertices at the levels
      default:
        return v + byte() / 256.0;
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  TerrainMesh mesh;
  const int vertices = 3 + in.byte() % 61;
  for (int k = 0; k < vertices; ++k) {
    mesh.x.push_back(in.number());
    mesh.y.push_back(in.number());
    mesh.z.push_back(in.number());
  }
  ContourOptions options;
  options.interval = in.number();
  options.indexEvery = static_cast<std::int8_t>(in.byte());
  options.labelSpacing = in.number();
  options.minLabelledLength = in.number();
  const WorldBox window{in.number(), in.number(), in.number(), in.number()};
  const double cell = in.number();
  while (in.more() && mesh.triangles.size() < 400) {
    const auto v = [&] { return static_cast<std::uint32_t>(in.byte() % vertices); };
    mesh.triangles.push_back({v(), v(), v()});
  }
  // Thousands of levels through hundreds of triangles (short of those refused) cost time, not
  // coverage: the work is a crossing for every level and triangle.
  double zLow = INFINITY, zHigh = -INFINITY;  // heights without a number cross no level
  for (double z : mesh.z) {
    zLow = std::min(zLow, z);
    zHigh = std::max(zHigh, z);
  }
  const double triangles = static_cast<double>(mesh.triangles.size());
  const double levels = (zHigh - zLow) / options.interval;
  ContourSet set;
  if (!(levels * triangles > 2e5 && levels <= 1e6) &&
      computeContours(mesh, options, set) == ContourStatus::Done) {
    for (const ContourPolyline& p : set.lines) {
      if (p.count < 2 || p.first + p.count > set.x.size()) __builtin_trap();
    }
  }
  // Grids of many cells under many triangles (short of those refused) cost time, not coverage:
  // every triangle may cover every cell. They are counted as the grid counts them: a window
  // without width is still one column.
  const double cols = std::max(1.0, std::ceil((window.maxX - window.minX) / cell - 1e-9));
  const double rows = std::max(1.0, std::ceil((window.maxY - window.minY) / cell - 1e-9));
  const double cells = cols * rows;
  if (cells * triangles > 1e7 && cells <= kMaxGridCells) return 0;
  HeightGrid grid;
  if (makeHeightGrid(mesh, window, cell, grid) == HeightGridStatus::Done) {
    // The text of a grid of bounded size.
    if (grid.heights.size() <= 100000) heightGridText(grid);
  }
  return 0;
}
