// The grid of heights: cell placement worked out by hand and against gdal_grid, NODATA outside
// the model, one value on shared edges, the .asc bytes, windows and cells refused.
#include "terrain/height_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

#include "platform/number_text.h"
#include "platform/text_file.h"
#include "support/test_program.h"
#include "terrain/terrain_model.h"
#include "terrain/test_meshes.h"

namespace merilon {
namespace {

using testing::gridMesh;

// Two triangles over the square (0, 0)–(2, 2) split along the diagonal (0, 0)–(2, 2), heights
// z = x + 10y except 2 at the corner (0, 2): linear in each triangle, but not one plane.
TerrainMesh square(bool swapTriangles) {
  TerrainMesh m;
  m.x = {0, 2, 2, 0};
  m.y = {0, 0, 2, 2};
  m.z = {0, 2, 22, 2};
  m.triangles = {{0, 1, 2}, {0, 2, 3}};
  if (swapTriangles) std::swap(m.triangles[0], m.triangles[1]);
  return m;
}

TEST(HeightGrid, CellsWorkedOutByHand) {
  // Window (0, 0)–(2.5, 2): three columns (the third centred at 2.5, outside), two rows. Below
  // the diagonal z = x + 10y, above it z = 10x + y; on it both give 11x. Either order of the
  // triangles gives the same grid.
  for (bool swapped : {false, true}) {
    SCOPED_TRACE(swapped);
    HeightGrid grid;
    ASSERT_EQ(makeHeightGrid(square(swapped), {0, 0, 2.5, 2}, 1, grid), HeightGridStatus::Done);
    ASSERT_EQ(grid.cols, 3u);
    ASSERT_EQ(grid.rows, 2u);
    EXPECT_EQ(grid.centreX(0), 0.5);
    EXPECT_EQ(grid.centreY(0), 1.5);         // the first row is the northern one
    EXPECT_NEAR(grid.at(0, 0), 6.5, 1e-12);  // (0.5, 1.5) above the diagonal
    EXPECT_EQ(grid.at(0, 1), 16.5);          // (1.5, 1.5) on the diagonal
    EXPECT_EQ(grid.at(1, 0), 5.5);           // (0.5, 0.5) on the diagonal
    EXPECT_NEAR(grid.at(1, 1), 6.5, 1e-12);  // (1.5, 0.5) below
    EXPECT_EQ(grid.at(0, 2), kGridNoData);
    EXPECT_EQ(grid.at(1, 2), kGridNoData);
    const auto file = std::filesystem::path(::testing::TempDir()) / "grid_small.asc";
    std::string error;
    ASSERT_TRUE(writeHeightGrid(file, grid, error)) << error;
    testing::expectGolden(file, "grid_small.asc");
  }
}

// gdal_grid -a linear (no nearest point outside the hull) over the vertices of a triangular model,
// asked for the same cells: the same header, the same heights, NODATA at the same cells.
TEST(HeightGrid, CellsLieAsGdalGridLaysThem) {
  if (std::system("gdal_grid --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no gdal_grid";
  // The triangle x, y >= 0, x + y <= 10 of the plane z = 0.3x − 0.2y + 5, at 1 m.
  TerrainMesh m =
      gridMesh(10, 10, 0, 0, 1, [](double x, double y) { return 0.3 * x - 0.2 * y + 5; });
  std::vector<std::array<std::uint32_t, 3>> inside;
  for (const auto& t : m.triangles) {
    bool in = true;
    for (std::uint32_t v : t) in = in && m.x[v] + m.y[v] <= 10;
    if (in) inside.push_back(t);
  }
  m.triangles = inside;
  // Cells of 0.5 m from (−1.3, −1.3): no centre on the model's border.
  HeightGrid grid;
  ASSERT_EQ(makeHeightGrid(m, {-1.3, -1.3, 11.7, 11.2}, 0.5, grid), HeightGridStatus::Done);
  ASSERT_EQ(grid.cols, 26u);
  ASSERT_EQ(grid.rows, 25u);
  const auto dir = std::filesystem::path(::testing::TempDir()) / "gdal_grid_cells";
  std::filesystem::create_directories(dir);
  std::string csv = "x,y,z\n";
  for (std::size_t v = 0; v < m.x.size(); ++v) {
    if (m.x[v] + m.y[v] <= 10) {
      csv +=
          formatGeneral(m.x[v]) + "," + formatGeneral(m.y[v]) + "," + formatGeneral(m.z[v]) + "\n";
    }
  }
  testing::writeBytes(dir / "p.csv", csv);
  testing::writeBytes(
      dir / "p.vrt",
      "<OGRVRTDataSource><OGRVRTLayer name=\"p\"><SrcDataSource relativeToVRT=\"1\">"
      "p.csv</SrcDataSource><GeometryType>wkbPoint</GeometryType><GeometryField "
      "encoding=\"PointFromColumns\" x=\"x\" y=\"y\" z=\"z\"/></OGRVRTLayer>"
      "</OGRVRTDataSource>");
  const std::string d = dir.string();
  const std::string command =
      "cd '" + d +
      "' && gdal_grid -q -a linear:radius=0:nodata=-9999 -ot Float64 -txe -1.3 11.7 -tye 11.2 -1.3 "
      "-outsize 26 25 -of GTiff p.vrt g.tif && gdal_translate -q -of AAIGrid g.tif g.asc";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::vector<std::string> theirs;
  std::string error;
  ASSERT_TRUE(readCp1250Lines(dir / "g.asc", theirs, error)) << error;
  const auto ours = splitLines(heightGridText(grid));
  ASSERT_EQ(theirs.size(), ours.size());
  // Header: the same names and numbers.
  for (std::size_t k = 0; k < 6; ++k) {
    char a[32], b[32];
    double va = 0, vb = 0;
    ASSERT_EQ(std::sscanf(ours[k].c_str(), "%31s %lf", a, &va), 2);
    ASSERT_EQ(std::sscanf(theirs[k].c_str(), "%31s %lf", b, &vb), 2);
    EXPECT_STREQ(a, b);
    EXPECT_NEAR(va, vb, 1e-9) << a;
  }
  int heights = 0;
  for (std::size_t k = 6; k < ours.size(); ++k) {
    std::istringstream a(ours[k]), b(theirs[k]);
    for (std::size_t c = 0; c < grid.cols; ++c) {
      double za = 0, zb = 0;
      ASSERT_TRUE(a >> za);
      ASSERT_TRUE(b >> zb);
      if (zb == -9999) {
        EXPECT_EQ(za, -9999) << k << " " << c;
      } else {
        EXPECT_NEAR(za, zb, 0.0005) << k << " " << c;
        ++heights;
      }
    }
  }
  EXPECT_GT(heights, 150);
}

// The grid of a model of random points equals linear interpolation on an independent Delaunay
// triangulation (qhull through scipy, given coordinates relative to the data's corner) at every
// cell inside the hull, and is NODATA at every cell outside.
TEST(HeightGrid, CellsEqualAnIndependentTriangulation) {
  if (std::system("/usr/bin/python3 -c 'import scipy.spatial' >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "python3-scipy is missing";
  }
  testing::TestProgram t;
  const double x0 = 5500000, y0 = 7500000;
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> u(0, 500), dz(90, 110);
  std::string points;
  for (int k = 0; k < 2000; ++k) {
    const double x = u(rng), y = u(rng), z = dz(rng);
    ASSERT_TRUE(t.points().reservePoint());
    t.points().setPoint(t.points().pointCount(), x0 + x, y0 + y, z, PointName::fromText("P"), 0);
    points += formatGeneral(x) + " " + formatGeneral(y) + " " + formatGeneral(z) + "\n";
  }
  TerrainModel model;
  TerrainBuildReport report;
  ASSERT_EQ(model.build(t.points(), {}, {}, nullptr, report), TerrainBuildStatus::Built);
  HeightGrid grid;
  ASSERT_EQ(makeHeightGrid(model.mesh(), {x0 - 10, y0 - 10, x0 + 510, y0 + 510}, 4, grid),
            HeightGridStatus::Done);
  std::string centres;
  for (std::size_t r = 0; r < grid.rows; ++r) {
    for (std::size_t c = 0; c < grid.cols; ++c) {
      centres +=
          formatGeneral(grid.centreX(c) - x0) + " " + formatGeneral(grid.centreY(r) - y0) + "\n";
    }
  }
  testing::TempFolder folder;
  testing::writeBytes(folder / "p.txt", points);
  testing::writeBytes(folder / "q.txt", centres);
  testing::writeBytes(folder / "i.py",
                      "import numpy as np, sys\n"
                      "from scipy.spatial import Delaunay\n"
                      "from scipy.interpolate import LinearNDInterpolator\n"
                      "p = np.loadtxt(sys.argv[1]); q = np.loadtxt(sys.argv[2])\n"
                      "f = LinearNDInterpolator(Delaunay(p[:, :2]), p[:, 2])\n"
                      "for z in f(q): print('%.17g' % z)\n");
  const std::string d = folder.path().string();
  ASSERT_EQ(std::system(("cd '" + d + "' && /usr/bin/python3 i.py p.txt q.txt > z.txt").c_str()),
            0);
  std::istringstream in(testing::readBytes(folder / "z.txt"));
  std::size_t inside = 0;
  for (double mine : grid.heights) {
    std::string word;
    ASSERT_TRUE(in >> word);
    if (word == "nan") {
      EXPECT_EQ(mine, kGridNoData);
    } else {
      EXPECT_NEAR(mine, std::stod(word), 1e-6);
      ++inside;
    }
  }
  EXPECT_GT(inside, grid.heights.size() * 8 / 10);
}

TEST(HeightGrid, WindowsAndCellsRefused) {
  const TerrainMesh m = square(false);
  struct Case {
    WorldBox window;
    double cell;
    HeightGridStatus status;
  };
  const Case cases[] = {
      {{0, 0, 2, 2}, 0, HeightGridStatus::BadCell},
      {{0, 0, 2, 2}, -1, HeightGridStatus::BadCell},
      {{0, 0, 2, 2}, NAN, HeightGridStatus::BadCell},
      {{0, 0, 2, 2}, INFINITY, HeightGridStatus::BadCell},
      {{0, 0, NAN, 2}, 1, HeightGridStatus::BadWindow},
      {{2, 0, 0, 2}, 1, HeightGridStatus::BadWindow},
      {{0, 0, 2, INFINITY}, 1, HeightGridStatus::BadWindow},
      {{-1e9, -1e9, 1e9, 1e9}, 1, HeightGridStatus::TooManyCells},
      {{0, 0, 1e300, 1e300}, 1e-300, HeightGridStatus::TooManyCells},
      // 10 000 × 5 001 cells: just beyond the 50 000 000 a grid may have.
      {{0, 0, 10000, 5000.5}, 1, HeightGridStatus::TooManyCells},
      {{0, 0, 2, 2}, 1e6, HeightGridStatus::Done},  // one cell
      {{5, 5, 5, 5}, 1, HeightGridStatus::Done},    // one cell, outside: NODATA
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.window.maxX << " " << c.cell);
    HeightGrid grid;
    EXPECT_EQ(makeHeightGrid(m, c.window, c.cell, grid), c.status);
    if (c.status != HeightGridStatus::Done) {
      EXPECT_TRUE(grid.heights.empty());
      EXPECT_FALSE(heightGridStatusMessage(c.status, c.window, c.cell).empty());
    } else {
      EXPECT_EQ(grid.heights.size(), 1u);
    }
  }
  HeightGrid grid;
  EXPECT_EQ(makeHeightGrid(TerrainMesh{}, {0, 0, 1, 1}, 1, grid), HeightGridStatus::EmptyMesh);
  EXPECT_EQ(makeHeightGrid(m, {5, 5, 5, 5}, 1, grid), HeightGridStatus::Done);
  EXPECT_EQ(grid.heights[0], kGridNoData);
}

}  // namespace
}  // namespace merilon
