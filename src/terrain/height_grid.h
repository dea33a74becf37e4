// The grid of heights: the terrain mesh sampled at the centres of square cells and written as an
// ESRI ASCII grid (.asc). Cells lie as gdal_grid lays them for -txe XMIN XMAX -tye YMIN YMAX
// -outsize NCOLS NROWS with XMAX = XMIN + NCOLS · CELL: the centre of column i is
// XMIN + (i + 0.5) · CELL; the header's corner is that of the lower-left cell.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "points/world_box.h"
#include "terrain/terrain_mesh.h"

namespace merilon {

inline constexpr double kGridNoData = -9999;
// The most cells one grid takes (eight bytes each in memory): beyond, the window or the cell is
// refused with a message rather than trying to hold a file of gigabytes.
inline constexpr double kMaxGridCells = 50e6;

struct HeightGrid {
  double xllcorner = 0, yllcorner = 0, cellSize = 1;
  std::size_t cols = 0, rows = 0;
  // Row-major from the northern row down, kGridNoData outside the model.
  std::vector<double> heights;

  double& at(std::size_t row, std::size_t col) { return heights[row * cols + col]; }
  double at(std::size_t row, std::size_t col) const { return heights[row * cols + col]; }
  // The centre of a cell.
  double centreX(std::size_t col) const {
    return xllcorner + (static_cast<double>(col) + 0.5) * cellSize;
  }
  double centreY(std::size_t row) const {
    return yllcorner + (static_cast<double>(rows - 1 - row) + 0.5) * cellSize;
  }
};

enum class HeightGridStatus {
  Done,
  EmptyMesh,     // no triangle
  BadCell,       // cell size not a positive number
  BadWindow,     // window not finite, or max not above min
  TooManyCells,  // beyond kMaxGridCells
};

// The grid over `window` (columns and rows enough to cover it, at least one of each): each
// triangle sets the cells whose centres lie in it, by linear interpolation. A centre on an edge
// two triangles share takes its height from the edge alone, so it is the same whichever triangle
// comes first.
HeightGridStatus makeHeightGrid(const TerrainMesh& mesh, const WorldBox& window, double cellSize,
                                HeightGrid& grid);

// The extent of the mesh's vertices used by its triangles.
WorldBox meshExtent(const TerrainMesh& mesh);

// The .asc text: the six header lines, then one line per row from north to south, heights with
// three decimals, CR LF line ends.
std::string heightGridText(const HeightGrid& grid);

// Writes the grid through the safe file writer; false with the system's reason in `error`.
bool writeHeightGrid(const std::filesystem::path& path, const HeightGrid& grid, std::string& error);

std::string heightGridStatusMessage(HeightGridStatus status, const WorldBox& window,
                                    double cellSize);

}  // namespace merilon
