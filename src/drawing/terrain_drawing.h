// The terrain model on the drawing target: its triangles thin grey, intermediate contours brown,
// index contours thicker with their heights, the lines from point codes in the colour of their
// layer ("LINIE"); all black in a black print. The contours and the buckets that let a zoomed-in
// redraw visit only what lies near the view are made once per model revision.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "drawing/draw_target.h"
#include "dxf/underlay_index.h"
#include "terrain/contours.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_mesh.h"

namespace merilon {

class TerrainModel;

// Colour indexes of the layers.
inline constexpr int kTriangleColour = 14;  // silver
inline constexpr int kContourColour = 20;   // brown
inline constexpr int kCodeLineColour = 11;  // green, the DXF colour 3 of "LINIE"

class TerrainPicture {
 public:
  // Brings the contours and the buckets in line with the model and the contour settings; does
  // nothing when neither changed since the last call. The status of the contours' computation.
  ContourStatus update(const TerrainModel& model, double interval, int indexEvery);
  // Forgets everything (the model was dropped).
  void clear();

  const ContourSet& contours() const { return contours_; }
  std::uint64_t revision() const { return revision_; }

  // Each returns false when `progress` asked the redraw to stop.
  bool drawTriangles(DrawTarget& target, const TerrainMesh& mesh, bool blackPrint,
                     const std::function<bool()>& progress);
  bool drawContours(DrawTarget& target, bool blackPrint, double labelSize,
                    const std::function<bool()>& progress);

 private:
  bool valid_ = false;
  std::uint64_t revision_ = 0;
  double interval_ = 0;
  int indexEvery_ = 0;
  ContourStatus status_ = ContourStatus::EmptyMesh;
  ContourSet contours_;
  UnderlayIndex triangles_;  // triangle t is element t + 1
  // Which edges of each triangle the triangles' layer draws (bit e: the edge from vertex e to the
  // next): an edge two triangles share is drawn by one of them only. Made when first drawn.
  std::vector<std::uint8_t> edgeMask_;
  bool edgeMaskValid_ = false;
  UnderlayIndex contourLines_;  // polyline k is element k + 1
  std::vector<int> near_;
};

// The lines from point codes, each as one polyline.
void drawTerrainLines(DrawTarget& target, const std::vector<TerrainLine>& lines, bool blackPrint);

}  // namespace merilon
