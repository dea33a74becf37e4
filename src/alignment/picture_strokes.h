// What the terrain pictures (the longitudinal profile, the cross-section) draw alike: the
// colours and text sizes of their frames and labels, text heights in points, and lines at
// fractional pixel positions.
#pragma once

#include <cmath>

#include "drawing/draw_target.h"
#include "platform/canvas.h"

namespace merilon::picture {

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr int kLabelPoints = 8;
inline constexpr int kTitlePoints = 10;
inline constexpr double kMetresPerInch = 0.0254;

// The height in canvas pixels of text of `points` points.
inline int textHeight(Canvas& c, int points) {
  return static_cast<int>(std::lround(points * c.fontPixelsPerInch() / 72.0));
}

inline void line(Canvas& c, double x1, double y1, double x2, double y2) {
  c.moveTo(toPixel(x1), toPixel(y1));
  c.lineTo(toPixel(x2), toPixel(y2));
}

}  // namespace merilon::picture
