// Meshes made by hand for the terrain tests: a regular grid of vertices, each square split into
// two counter-clockwise triangles, heights from a function.
#pragma once

#include <functional>
#include <optional>

#include "terrain/terrain_mesh.h"

namespace merilon::testing {

// (nx + 1) × (ny + 1) vertices from (x0, y0) at `step`; the squares split along alternating
// diagonals, so that both diagonal directions occur.
inline TerrainMesh gridMesh(int nx, int ny, double x0, double y0, double step,
                            const std::function<double(double, double)>& height) {
  TerrainMesh m;
  for (int j = 0; j <= ny; ++j) {
    for (int i = 0; i <= nx; ++i) {
      const double x = x0 + i * step, y = y0 + j * step;
      m.x.push_back(x);
      m.y.push_back(y);
      m.z.push_back(height(x, y));
    }
  }
  auto at = [&](int i, int j) { return static_cast<std::uint32_t>(j * (nx + 1) + i); };
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      const auto a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      if ((i + j) % 2 == 0) {
        m.triangles.push_back({a, b, c});
        m.triangles.push_back({a, c, d});
      } else {
        m.triangles.push_back({a, b, d});
        m.triangles.push_back({b, c, d});
      }
    }
  }
  return m;
}

// The height of the mesh's triangles at (x, y), found triangle by triangle as a surveyor
// computes it by hand; none outside them.
inline std::optional<double> heightOnMesh(const TerrainMesh& m, double x, double y) {
  for (const auto& t : m.triangles) {
    const double ax = m.x[t[0]], ay = m.y[t[0]];
    const double bx = m.x[t[1]] - ax, by = m.y[t[1]] - ay, cx = m.x[t[2]] - ax, cy = m.y[t[2]] - ay;
    const double d = bx * cy - cx * by, px = x - ax, py = y - ay;
    const double wb = (px * cy - cx * py) / d, wc = (bx * py - px * by) / d;
    if (wb >= 0 && wc >= 0 && wb + wc <= 1) {
      return m.z[t[0]] + wb * (m.z[t[1]] - m.z[t[0]]) + wc * (m.z[t[2]] - m.z[t[0]]);
    }
  }
  return std::nullopt;
}

}  // namespace merilon::testing
