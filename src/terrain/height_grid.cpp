#include "terrain/height_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/number_text.h"
#include "platform/text_file.h"

namespace merilon {
namespace {

// Which side of the edge lo → hi (lo the lower vertex number) a position lies on, computed the
// same way in both triangles of the edge, so that a centre near it falls in exactly one of them
// and a centre on it (exactly 0) in both.
struct Edge {
  double ax, ay, dx, dy;  // the lower-numbered end and the way to the other
  double side(double x, double y) const { return dx * (y - ay) - dy * (x - ax); }
};

Edge canonicalEdge(const TerrainMesh& mesh, std::uint32_t p, std::uint32_t q) {
  const std::uint32_t lo = std::min(p, q), hi = std::max(p, q);
  return {mesh.x[lo], mesh.y[lo], mesh.x[hi] - mesh.x[lo], mesh.y[hi] - mesh.y[lo]};
}

// The height on the edge p-q at a position on it, from the edge's ends alone.
double heightOnEdge(const TerrainMesh& mesh, std::uint32_t p, std::uint32_t q, double x, double y) {
  const std::uint32_t lo = std::min(p, q), hi = std::max(p, q);
  const double dx = mesh.x[hi] - mesh.x[lo], dy = mesh.y[hi] - mesh.y[lo];
  const double f = std::fabs(dx) >= std::fabs(dy) ? (x - mesh.x[lo]) / dx : (y - mesh.y[lo]) / dy;
  return mesh.z[lo] + f * (mesh.z[hi] - mesh.z[lo]);
}

void rasterise(const TerrainMesh& mesh, HeightGrid& grid) {
  const double c = grid.cellSize;
  const auto cols = static_cast<std::ptrdiff_t>(grid.cols),
             rows = static_cast<std::ptrdiff_t>(grid.rows);
  for (const auto& t : mesh.triangles) {
    const std::uint32_t v[3] = {t[0], t[1], t[2]};
    double minX = mesh.x[v[0]], maxX = minX, minY = mesh.y[v[0]], maxY = minY;
    for (int k = 1; k < 3; ++k) {
      minX = std::min(minX, mesh.x[v[k]]);
      maxX = std::max(maxX, mesh.x[v[k]]);
      minY = std::min(minY, mesh.y[v[k]]);
      maxY = std::max(maxY, mesh.y[v[k]]);
    }
    // Columns and rows (counted from the south) whose centres may lie in the triangle; a
    // millionth of a cell more each way so that rounding never loses a centre on the border of
    // the box (the edge tests decide).
    constexpr double kSlack = 1e-6;
    const double fi0 = std::ceil((minX - grid.xllcorner) / c - 0.5 - kSlack);
    const double fi1 = std::floor((maxX - grid.xllcorner) / c - 0.5 + kSlack);
    const double fj0 = std::ceil((minY - grid.yllcorner) / c - 0.5 - kSlack);
    const double fj1 = std::floor((maxY - grid.yllcorner) / c - 0.5 + kSlack);
    if (!(fi1 >= 0 && fj1 >= 0 && fi0 < cols && fj0 < rows)) continue;
    // Clamped as doubles first: a triangle reaching to infinity has no whole column to convert.
    const auto i0 = static_cast<std::ptrdiff_t>(std::max(0.0, fi0));
    const auto i1 = static_cast<std::ptrdiff_t>(std::min(static_cast<double>(cols - 1), fi1));
    const auto j0 = static_cast<std::ptrdiff_t>(std::max(0.0, fj0));
    const auto j1 = static_cast<std::ptrdiff_t>(std::min(static_cast<double>(rows - 1), fj1));
    // Edge k runs from v[k] to v[k + 1], opposite v[k + 2]; inside lies left of a counter-
    // clockwise edge.
    Edge e[3];
    double sign[3];
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t p = v[k], q = v[(k + 1) % 3];
      e[k] = canonicalEdge(mesh, p, q);
      sign[k] = p < q ? 1 : -1;
    }
    // A clockwise triangle is taken as it stands; one without area sets nothing (its centres lie
    // on the edges of its neighbours).
    const double area = (mesh.x[v[1]] - mesh.x[v[0]]) * (mesh.y[v[2]] - mesh.y[v[0]]) -
                        (mesh.y[v[1]] - mesh.y[v[0]]) * (mesh.x[v[2]] - mesh.x[v[0]]);
    if (area == 0 || !std::isfinite(area)) continue;
    if (area < 0) {
      for (double& s : sign) s = -s;
    }
    for (std::ptrdiff_t j = j0; j <= j1; ++j) {
      const double y = grid.yllcorner + (static_cast<double>(j) + 0.5) * c;
      double* row = &grid.heights[static_cast<std::size_t>(rows - 1 - j) * grid.cols];
      for (std::ptrdiff_t i = i0; i <= i1; ++i) {
        const double x = grid.xllcorner + (static_cast<double>(i) + 0.5) * c;
        const double w0 = sign[0] * e[0].side(x, y);
        if (w0 < 0) continue;
        const double w1 = sign[1] * e[1].side(x, y);
        if (w1 < 0) continue;
        const double w2 = sign[2] * e[2].side(x, y);
        if (w2 < 0) continue;
        double z;
        if (w0 == 0 || w1 == 0 || w2 == 0) {
          // On an edge, or at a vertex (on two).
          int k = w0 == 0 ? 0 : (w1 == 0 ? 1 : 2);
          z = heightOnEdge(mesh, v[k], v[(k + 1) % 3], x, y);
          for (int m = 0; m < 3; ++m) {
            if (mesh.x[v[m]] == x && mesh.y[v[m]] == y) z = mesh.z[v[m]];
          }
        } else {
          // Weight of a vertex: the side of the edge facing it.
          z = (w1 * mesh.z[v[0]] + w2 * mesh.z[v[1]] + w0 * mesh.z[v[2]]) / (w0 + w1 + w2);
        }
        row[i] = z;
      }
    }
  }
}

}  // namespace

WorldBox meshExtent(const TerrainMesh& mesh) {
  WorldBox box{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (const auto& t : mesh.triangles) {
    for (std::uint32_t v : t) {
      box.minX = std::min(box.minX, mesh.x[v]);
      box.minY = std::min(box.minY, mesh.y[v]);
      box.maxX = std::max(box.maxX, mesh.x[v]);
      box.maxY = std::max(box.maxY, mesh.y[v]);
    }
  }
  return box;
}

HeightGridStatus makeHeightGrid(const TerrainMesh& mesh, const WorldBox& window, double cellSize,
                                HeightGrid& grid) {
  grid = HeightGrid();
  if (!(cellSize > 0) || !std::isfinite(cellSize)) return HeightGridStatus::BadCell;
  for (double v : {window.minX, window.minY, window.maxX, window.maxY}) {
    if (!std::isfinite(v)) return HeightGridStatus::BadWindow;
  }
  if (!(window.maxX >= window.minX && window.maxY >= window.minY)) {
    return HeightGridStatus::BadWindow;
  }
  // Enough cells to cover the window; a window a whole number of cells wide (to a part in a
  // billion) takes no extra column.
  const double colsD = std::max(1.0, std::ceil((window.maxX - window.minX) / cellSize - 1e-9));
  const double rowsD = std::max(1.0, std::ceil((window.maxY - window.minY) / cellSize - 1e-9));
  if (!std::isfinite(colsD) || !std::isfinite(rowsD) || colsD * rowsD > kMaxGridCells) {
    return HeightGridStatus::TooManyCells;
  }
  if (mesh.triangles.empty()) return HeightGridStatus::EmptyMesh;
  grid.xllcorner = window.minX;
  grid.yllcorner = window.minY;
  grid.cellSize = cellSize;
  grid.cols = static_cast<std::size_t>(colsD);
  grid.rows = static_cast<std::size_t>(rowsD);
  grid.heights.assign(grid.cols * grid.rows, std::numeric_limits<double>::quiet_NaN());
  rasterise(mesh, grid);
  for (double& z : grid.heights) {
    if (std::isnan(z)) z = kGridNoData;
  }
  return HeightGridStatus::Done;
}

std::string heightGridText(const HeightGrid& grid) {
  std::string text;
  text.reserve(128 + grid.heights.size() * 9);
  auto header = [&](const char* name, const std::string& value) {
    text += name;
    text += ' ';
    text += value;
    text += "\r\n";
  };
  header("ncols", formatInt(static_cast<long long>(grid.cols)));
  header("nrows", formatInt(static_cast<long long>(grid.rows)));
  header("xllcorner", formatGeneral(grid.xllcorner));
  header("yllcorner", formatGeneral(grid.yllcorner));
  header("cellsize", formatGeneral(grid.cellSize));
  header("NODATA_value", formatGeneral(kGridNoData));
  for (std::size_t r = 0; r < grid.rows; ++r) {
    for (std::size_t c = 0; c < grid.cols; ++c) {
      if (c) text += ' ';
      const double z = grid.at(r, c);
      if (z == kGridNoData) {
        text += "-9999";
      } else {
        appendFixed(text, z, 3);
      }
    }
    text += "\r\n";
  }
  return text;
}

bool writeHeightGrid(const std::filesystem::path& path, const HeightGrid& grid,
                     std::string& error) {
  return writeFileBytes(path, heightGridText(grid), error);
}

std::string heightGridStatusMessage(HeightGridStatus status, const WorldBox& window,
                                    double cellSize) {
  switch (status) {
    case HeightGridStatus::Done:
      return {};
    case HeightGridStatus::EmptyMesh:
      return "Brak modelu terenu: nie ma z czego wyznaczyć siatki wysokości";
    case HeightGridStatus::BadCell:
      return "Błędny bok oczka siatki: " + formatGeneral(cellSize);
    case HeightGridStatus::BadWindow:
      return "Błędne okno siatki: " + formatGeneral(window.minX) + "," +
             formatGeneral(window.minY) + "," + formatGeneral(window.maxX) + "," +
             formatGeneral(window.maxY);
    case HeightGridStatus::TooManyCells:
      return "Siatka wysokości miałaby ponad " + formatInt(static_cast<long long>(kMaxGridCells)) +
             " oczek; zwiększ bok oczka lub zmniejsz okno";
  }
  return {};
}

}  // namespace merilon
