#include "drawing/visible_arc.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace merilon {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

double positiveAngle(double a) {
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}

}  // namespace

void visibleAngles(double cu, double cv, double r, const ClipWindow& w,
                   std::vector<AngleRange>& ranges) {
  ranges.clear();
  if (!std::isfinite(cu) || !std::isfinite(cv) || !std::isfinite(r) || r < 0) return;
  // Nothing when the circle's box misses the window, or the window lies inside the circle.
  if (cu + r < w.minU || cu - r > w.maxU || cv + r < w.minV || cv - r > w.maxV) return;
  const double corners[4][2] = {
      {w.minU, w.minV}, {w.maxU, w.minV}, {w.minU, w.maxV}, {w.maxU, w.maxV}};
  bool windowInside = true;
  for (const auto& c : corners) {
    windowInside = windowInside && std::hypot(c[0] - cu, c[1] - cv) < r;
  }
  if (windowInside) return;
  // Where the circle crosses the lines of the four edges: at most eight angles.
  double cuts[8];
  int n = 0;
  auto cross = [&](double along, double lo, double hi, bool vertical) {
    // The angles whose cosine (vertical edge) or sine (horizontal edge) is along / r.
    const double q = along / r;
    if (!(q >= -1 && q <= 1)) return;
    const double a = vertical ? std::acos(q) : std::asin(q);
    const double pair[2] = {a, vertical ? -a : std::numbers::pi - a};
    for (double angle : pair) {
      const double other = vertical ? cv + r * std::sin(angle) : cu + r * std::cos(angle);
      if (other >= lo && other <= hi) cuts[n++] = positiveAngle(angle);
    }
  };
  cross(w.minU - cu, w.minV, w.maxV, true);
  cross(w.maxU - cu, w.minV, w.maxV, true);
  cross(w.minV - cv, w.minU, w.maxU, false);
  cross(w.maxV - cv, w.minU, w.maxU, false);
  // At most eight: sorted in place.
  for (int k = 1; k < n; ++k) {
    for (int j = k; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
  }
  auto inside = [&](double angle) {
    return w.contains(cu + r * std::cos(angle), cv + r * std::sin(angle));
  };
  if (n == 0) {
    if (inside(0)) ranges.push_back({0, kTwoPi});
    return;
  }
  // Between two neighbouring crossings the circle is wholly in or wholly out: its middle tells.
  for (int k = 0; k < n; ++k) {
    const double from = cuts[k];
    const double to = k + 1 < n ? cuts[k + 1] : cuts[0] + kTwoPi;
    if (!(to > from) || !inside((from + to) / 2)) continue;
    if (to <= kTwoPi) {
      ranges.push_back({from, to});
    } else {
      // Over 0: the part after 0 goes first.
      ranges.insert(ranges.begin(), {0, to - kTwoPi});
      ranges.push_back({from, kTwoPi});
    }
  }
}

}  // namespace merilon
