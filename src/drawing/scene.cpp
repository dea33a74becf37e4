/*
 * Draws the point layers, the coordinate grid and the search ring onto a DrawTarget. Points are
 * numbered from 1, and index k reads the same slot of pointX, pointY, pointType, pointName and
 * pointZ. labelCandidates picks the points whose labels can reach the view, asking the
 * PointGridIndex first and scanning every point when there is no grid or it cannot answer.
 * drawPointLayer then visits either that list or every point, and calls `progress` between steps
 * of kProgressStep visits. A false return from `progress` stops the drawing and makes
 * drawPointLayer return false.
 */
#include "drawing/scene.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/number_text.h"

namespace merilon {
namespace {

// The number of visits between two progress calls, and also the size of each marker run. With 2500
// visits the runs are 1–1000, 1001–2000 and 2001–2500, and progress is asked only after the first
// two.
constexpr int kProgressStep = 1000;

std::string heightText(double z) { return formatFixed(z, 2); }
// A number label is the point's index followed by one space.
std::string numberText(int i) { return formatInt(i) + " "; }

// The point of the v-th visit (from 1): the v-th candidate, or point v when all are visited.
int visitedPoint(const std::vector<int>* candidates, int v) {
  // Precondition: v runs from 1 to candidates->size(), and each candidate is a point index into
  // the store's arrays.
  return candidates ? (*candidates)[static_cast<std::size_t>(v - 1)] : v;
}

// Candidates lie scattered through the store's arrays: asking early for what a visit a few
// candidates ahead reads hides most of the memory's latency.
constexpr std::size_t kLookAhead = 8;
// Reads ahead for the candidate at position `at` and returns early past the list's end. It only
// warms the cache and does not change what is drawn.
void prefetchPoint(const PointStore& points, const std::vector<int>& candidates, std::size_t at) {
  if (at >= candidates.size()) return;
  const auto k = static_cast<std::size_t>(candidates[at]);
  __builtin_prefetch(points.pointX.data() + k);
  __builtin_prefetch(points.pointY.data() + k);
  __builtin_prefetch(points.pointType.data() + k);
}

}  // namespace

// Black print overrides every other rule, and type 9 gets colour 3 in every layer. Markers are
// coloured by the sign of their type: above zero gives 1, zero or below gives 12. The return after
// the switch covers a layer value outside the listed cases.
int pointColour(PointLayer layer, std::int32_t type, bool blackPrint) {
  if (blackPrint) return ColourTable::kBlack;
  if (type == 9) return 3;
  switch (layer) {
    case PointLayer::Markers:
      return type > 0 ? 1 : 12;
    case PointLayer::Symbols:
      return 4;
    case PointLayer::Heights:
      return 7;
    case PointLayer::Numbers:
      return 1;
  }
  return 1;
}

// Maps the four corners of the view, each widened by `margin` pixels, into the world and keeps
// their extremes. This keeps the box whole whatever orientation screenToWorld gives. With an
// 800×600 view and a margin of 10, the screen corners are (-10,-10) and (810,610).
WorldBox viewWorldBox(const ViewTransform& view, double margin) {
  const double u0 = -margin, v0 = -margin;
  const double u1 = view.viewWidth + margin, v1 = view.viewHeight + margin;
  const WorldPoint corners[] = {view.screenToWorld(u0, v0), view.screenToWorld(u1, v0),
                                view.screenToWorld(u0, v1), view.screenToWorld(u1, v1)};
  WorldBox box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const WorldPoint& c : corners) {
    box.minX = std::min(box.minX, c.x);
    box.maxX = std::max(box.maxX, c.x);
    box.minY = std::min(box.minY, c.y);
    box.maxY = std::max(box.maxY, c.y);
  }
  return box;
}

// The grid gives a coarse list of the points inside a world box, which is then narrowed to the
// points nearView accepts at the exact margin. A false return hands the choice to the caller's
// full scan.
bool pointsNearView(DrawTarget& t, const PointStore& points, double margin, PointGridIndex& grid,
                    std::vector<int>& near) {
  // A pixel more than asked absorbs the rounding between the two directions of the transform.
  if (!grid.pointsNear(points, viewWorldBox(t.view(), margin + 1), near)) return false;
  // Compacts the list in place, keeping its order. This is safe because `kept` never passes `at`.
  std::size_t kept = 0;
  for (std::size_t at = 0; at < near.size(); ++at) {
    prefetchPoint(points, near, at + kLookAhead);
    const auto k = static_cast<std::size_t>(near[at]);
    if (t.nearView(points.pointX[k], points.pointY[k], margin)) near[kept++] = near[at];
  }
  near.resize(kept);
  return true;
}

std::vector<int> labelCandidates(DrawTarget& t, const PointStore& points, double symbolSize,
                                 double heightSize, double numberSize, PointGridIndex* grid) {
  // The largest of the three label margins, so one candidate list serves the symbol, height and
  // number layers alike.
  const double margin = std::max({t.labelMargin(kSymbolTextLength, symbolSize),
                                  t.labelMargin(kHeightTextLength, heightSize),
                                  t.labelMargin(kNumberTextLength, numberSize)});
  std::vector<int> near;
  // A negative margin means no label can reach the view, so the list is empty.
  if (margin < 0) return near;
  if (grid && pointsNearView(t, points, margin, *grid, near)) return near;
  // Fallback scan over every point in index order, used when there is no grid or it declined.
  for (int i = 1; i <= points.pointCount(); ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (t.nearView(points.pointX[k], points.pointY[k], margin)) near.push_back(i);
  }
  return near;
}

// Visits the candidates when given, otherwise points 1 to pointCount. Returns false only when
// `progress` asked to stop.
bool drawPointLayer(DrawTarget& t, const PointStore& points, PointLayer layer, double labelSize,
                    bool blackPrint, const std::function<bool()>& progress,
                    const std::vector<int>* candidates) {
  const int n = points.pointCount();
  if (layer == PointLayer::Markers) {
    // Markers go to the canvas in runs; the canvas draws a run as it would one by one.
    std::vector<Marker> run;
    run.reserve(kProgressStep);
    const int visits = candidates ? static_cast<int>(candidates->size()) : n;
    for (int first = 1; first <= visits; first += kProgressStep) {
      // Clamps the last run: with 2500 visits the third run is 2001–2500.
      const int last = std::min(visits, first + kProgressStep - 1);
      run.clear();
      Marker m;
      for (int v = first; v <= last; ++v) {
        if (candidates)
          prefetchPoint(points, *candidates, static_cast<std::size_t>(v) + kLookAhead);
        const auto k = static_cast<std::size_t>(visitedPoint(candidates, v));
        const int colour = pointColour(layer, points.pointType[k], blackPrint);
        // markerAt decides whether the point yields a marker and fills `m`; only those markers
        // join the run.
        if (t.markerAt(colour, points.pointX[k], points.pointY[k], m)) run.push_back(m);
      }
      t.drawMarkers(run);
      // Progress is not asked after the final run, so a full pass always returns true.
      if (last < visits && progress && !progress()) return false;
    }
    return true;
  }
  // The text anchor depends on the layer: 6 for symbols, 0 for heights, and 5 for the remaining
  // layer, numbers.
  const int anchor = layer == PointLayer::Symbols ? 6 : layer == PointLayer::Heights ? 0 : 5;
  const int visits = candidates ? static_cast<int>(candidates->size()) : n;
  for (int v = 1; v <= visits; ++v) {
    if (candidates) prefetchPoint(points, *candidates, static_cast<std::size_t>(v) + kLookAhead);
    const int i = visitedPoint(candidates, v);
    const auto k = static_cast<std::size_t>(i);
    const double x = points.pointX[k], y = points.pointY[k];
    // The colour is computed lazily, only for labels that pass labelMayShow.
    const auto colour = [&] { return pointColour(layer, points.pointType[k], blackPrint); };
    switch (layer) {
      case PointLayer::Symbols: {
        const PointName& name = points.pointName[k];
        // The visibility test uses the name's stored length, so the text is built only for points
        // that may show.
        if (t.labelMayShow(name.length, x, y, labelSize))
          t.drawLabel(name.text(), colour(), anchor, x, y, labelSize);
        break;
      }
      case PointLayer::Heights:
        // "-99999999.00" is the longest height text that matters for the test.
        if (t.labelMayShow(kHeightTextLength, x, y, labelSize))
          t.drawLabel(heightText(points.pointZ[k]), colour(), anchor, x, y, labelSize);
        break;
      default:
        if (t.labelMayShow(kNumberTextLength, x, y, labelSize))
          t.drawLabel(numberText(i), colour(), anchor, x, y, labelSize);
        break;
    }
    // Asks for progress at every 1000th visit but never after the last one. With 2500 visits it is
    // asked at 1000 and 2000.
    if (v % kProgressStep == 0 && v < visits && progress && !progress()) return false;
  }
  return true;
}

// Draws crosses at multiples of the rounded spacing. The test written as !(spacing > 1.0) also
// rejects NaN.
void drawGrid(DrawTarget& t, double spacing, bool blackPrint) {
  if (!(spacing > 1.0)) return;
  t.setPenColour(blackPrint ? ColourTable::kBlack : 32);
  t.setPenWidth(1);
  const double s = std::nearbyint(spacing);
  const ViewTransform& v = t.view();
  // Returns when one grid step along world x spans 80 pixels or fewer horizontally on screen.
  if (std::fabs(v.worldToScreen(s, 0).u - v.worldToScreen(0, 0).u) <= 80) return;
  const WorldPoint corners[] = {v.screenToWorld(0, 0), v.screenToWorld(v.viewWidth, 0),
                                v.screenToWorld(0, v.viewHeight),
                                v.screenToWorld(v.viewWidth, v.viewHeight)};
  double minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
  for (const WorldPoint& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  // The first line sits at or below the view's minimum. With minX = 123.4 and s = 50, firstX is
  // 100, and columns is floor((maxX - 100) / 50) + 1.
  const double firstX = std::floor(minX / s) * s, firstY = std::floor(minY / s) * s;
  // Each arm of a cross is a fortieth of the spacing: with s = 100 a cross is 5 world units wide.
  const double arm = s / 40;
  const long long columns = static_cast<long long>((maxX - firstX) / s) + 1;
  const long long rows = static_cast<long long>((maxY - firstY) / s) + 1;
  // The 80-pixel rule keeps the count to what the surface can show; the guard keeps a view
  // turned into a huge box finite.
  if (columns <= 0 || rows <= 0 || columns * rows > 4000000) return;
  for (long long c = 0; c < columns; ++c) {
    const double x = firstX + static_cast<double>(c) * s;
    for (long long r = 0; r < rows; ++r) {
      // Even columns run rows upward and odd columns run them downward, so each next cross is next
      // to the previous one.
      const long long row = c % 2 == 0 ? r : rows - 1 - r;
      const double y = firstY + static_cast<double>(row) * s;
      t.worldPen(0, x - arm, y);
      t.worldPen(1, x + arm, y);
      t.worldPen(0, x, y - arm);
      t.worldPen(1, x, y + arm);
    }
  }
}

void drawSearchRing(DrawTarget& t, double x, double y) {
  t.setPenColour(7);
  t.setPenWidth(2);
  t.setPenStyle(1);
  // A radius of 40 pixel units converted to world units through the view's x scale.
  t.drawOctagon(x, y, 40 * t.pixelUnit() / t.view().scaleX);
}

}  // namespace merilon
