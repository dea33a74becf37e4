// The parts of a circle that a clip window shows, as ranges of angle, so that a curve is cut
// into chords only where it can be seen: a circle of a huge radius, or one zoomed far into,
// then costs what its visible part covers on the surface, not what its whole length would.
#pragma once

#include <vector>

#include "drawing/clipping_pen.h"

namespace merilon {

struct AngleRange {
  double from = 0, to = 0;  // radians counter-clockwise from +u, from < to
};

// The ranges (ascending, within 0..2π) of the angles at which the circle of centre (cu, cv)
// and radius r lies in `window`; one range 0..2π when all of it does, none when none does
// (also for figures that are not finite). View coordinates, v upwards.
void visibleAngles(double cu, double cv, double r, const ClipWindow& window,
                   std::vector<AngleRange>& ranges);

}  // namespace merilon
