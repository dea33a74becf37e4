// The DXF underlay on the drawing target: every element in colour 14, in the order of the
// table, through the clipping pen and the primitives; only the elements near the view are
// visited, so a small part of a large drawing redraws quickly.
#pragma once

#include <functional>

#include "drawing/draw_target.h"
#include "dxf/dxf_underlay.h"

namespace merilon {

// Draws the underlay when it is shown (and not being loaded). `progress` runs now and then (after
// about 65536 elements, fewer when they are texts or arcs of many chords) and answers false when
// the redraw must stop; the result is then false too. An arc is cut into chords only where it
// can show in the clip window.
bool drawUnderlay(DrawTarget& target, DxfUnderlay& underlay, const std::function<bool()>& progress);

// The angular step of an arc of `radius` at `scale` pixels a metre: each chord stays within
// half a pixel of the circle. Radii of 0.00001 or less take the step of a radius of 99999999.
double arcStep(double radius, double scale);

// How an arc sweeping `sweep` radians (0..2π) is cut: `count` equal chords of `step` radians,
// each within half a pixel of the circle (arcStep), but no more than the arc's length on the
// surface in pixels (at least one) nor than 100000.
struct ArcChords {
  long count = 1;
  double step = 0;
};
ArcChords arcChords(double radius, double sweep, double scale);

}  // namespace merilon
