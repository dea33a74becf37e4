// Contours of the terrain mesh: the exact linear level lines of its triangles at every whole
// multiple of the interval, joined into polylines (closed where they close), every n-th an index
// contour with height labels along it. What the drawing and the exports read.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "terrain/terrain_mesh.h"

namespace merilon {

struct ContourOptions {
  double interval = 0.5;  // metres between levels
  int indexEvery = 5;     // a level k · interval is an index contour when k is a multiple of this
  // Index contours carry one label per this many metres of line, and one at least when they are
  // at least `minLabelledLength` long.
  double labelSpacing = 100;
  double minLabelledLength = 20;
};

// One polyline of a level. Its points are [first, first + count) of ContourSet::x, y; a closed
// one does not repeat its first point at the end.
struct ContourPolyline {
  double level = 0;
  std::size_t first = 0;
  std::size_t count = 0;
  bool index = false;
  bool closed = false;
};

// A height label on an index contour: the middle of the text sits on the line, the text runs
// along it (degrees from the X axis, counter-clockwise), turned so that it never reads upside
// down.
struct ContourLabel {
  double x = 0, y = 0;
  double angle = 0;
  double level = 0;
  std::string text;  // the height as the point heights are labelled, "%.2f"
};

struct ContourSet {
  std::vector<double> x, y;
  std::vector<ContourPolyline> lines;
  std::vector<ContourLabel> labels;
  void clear();
};

enum class ContourStatus {
  Done,
  EmptyMesh,      // no triangle: nothing to contour
  BadInterval,    // interval not a number, below 0.001 m, or index-every below 1
  TooManyLevels,  // the crossings of levels and triangles would be beyond any sensible drawing
};

// The most crossings of levels and triangles (segments of contour) one computation takes on.
inline constexpr double kMaxContourSegments = 40e6;

// Levels run from the lowest to the highest vertex. A vertex exactly at a level counts as lying
// above it, so a contour through vertices has no gap; an edge lying at a level with lower ground
// on both sides is drawn once, as an open line.
ContourStatus computeContours(const TerrainMesh& mesh, const ContourOptions& options,
                              ContourSet& out);

// The level k · interval as the nearest double to its decimal value, so that a vertex at 12.30
// meets the level 123 · 0.10.
double contourLevel(long long k, double interval);

// The message for a status other than Done, Polish, for the log and message boxes.
std::string contourStatusMessage(ContourStatus status, const ContourOptions& options);

}  // namespace merilon
