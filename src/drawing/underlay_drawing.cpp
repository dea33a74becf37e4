#include "drawing/underlay_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "drawing/scene.h"
#include "drawing/visible_arc.h"

namespace merilon {
namespace {

constexpr int kUnderlayColour = 14;
constexpr double kPi = std::numbers::pi;
// The redraw shows what it drew so far, and takes a key, after about this much work: an element
// is one unit, a chord one more, a text (whose glyphs cost most) sixteen.
constexpr long kProgressWork = 1 << 16;
constexpr long kTextWork = 16;
constexpr std::size_t kRun = 4096;
// However far the view is zoomed in, an arc takes at most this many chords.
constexpr double kMostChords = 100000;
// The arc is cut into chords a little beyond the clip window, so that the pen cuts every chord
// that reaches into the window where the whole arc's chords would be cut.
constexpr double kArcMargin = 2;

double positiveAngle(double a) {
  a = std::fmod(a, 2 * kPi);
  return a < 0 ? a + 2 * kPi : a;
}

// Hands the canvas the segments and markers in runs, in the order they were drawn.
class UnderlayPainter {
 public:
  explicit UnderlayPainter(DrawTarget& t)
      : t_(t), canvas_(*t.canvas), view_(t.view()), height_(view_.viewHeight) {
    lines_.reserve(kRun);
  }
  ~UnderlayPainter() { flush(); }

  void moveTo(double x, double y) {
    const ViewPoint p = view_.worldToScreen(x, y);
    t_.pen.penMoveTo(p.u, p.v);
  }
  void lineTo(double x, double y) {
    const ViewPoint p = view_.worldToScreen(x, y);
    const auto piece = t_.pen.penLineTo(p.u, p.v);
    if (!piece) return;
    flushMarkers();
    lines_.push_back({toPixel(piece->fromU), toPixel(height_ - piece->fromV), toPixel(piece->toU),
                      toPixel(height_ - piece->toV)});
    if (lines_.size() == kRun) flushLines();
  }
  void marker(double x, double y) {
    Marker m;
    if (!t_.markerAt(kUnderlayColour, x, y, m)) return;
    flushLines();
    markers_.push_back(m);
    if (markers_.size() == kRun) flushMarkers();
  }
  void text(const std::string& text, double x, double y, double angle, double height) {
    flush();
    t_.drawWorldText(text, kUnderlayColour, 6, x, y, angle, height);
  }
  // Draws the chords of an arc that can show in the clip window; returns how many it drew.
  long arc(double cx, double cy, double start, double end, double radius) {
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(start) || !std::isfinite(end) ||
        !std::isfinite(radius)) {
      return 0;
    }
    if (radius < 0) {
      // A negative radius puts every point opposite: the same arc half a turn on.
      radius = -radius;
      start += kPi;
      end += kPi;
    }
    // The arc runs counter-clockwise from its start to its end, over 0 when the end is less;
    // many turns draw the one circle.
    double sweep = end - start;
    if (sweep < 0) sweep = std::fmod(sweep, 2 * kPi) + 2 * kPi;
    sweep = std::min(sweep, 2 * kPi);
    if (!(sweep >= 0)) return 0;
    const ArcChords chords = arcChords(radius, sweep, view_.scaleX);
    const ViewPoint centre = view_.worldToScreen(cx, cy);
    ClipWindow window = t_.pen.window;
    window.minU -= kArcMargin;
    window.minV -= kArcMargin;
    window.maxU += kArcMargin;
    window.maxV += kArcMargin;
    visibleAngles(centre.u, centre.v, radius * view_.scaleX, window, ranges_);
    // However the figures round, no arc draws more chords than its visible part can hold.
    const double most = 8 * (window.maxU - window.minU + window.maxV - window.minV) + 16;
    auto point = [&](long k) {
      const double a = start + (k == chords.count ? sweep : static_cast<double>(k) * chords.step);
      return WorldPoint{cx + radius * std::cos(a), cy + radius * std::sin(a)};
    };
    // The screen angle of the arc's start; the ranges, and the ranges a turn on, cover the
    // arc's screen angles base..base + sweep in ascending order.
    const double base = positiveAngle(start - view_.angle);
    long drawnTo = -1, drawn = 0;
    for (const double turn : {0.0, 2 * kPi}) {
      for (const AngleRange& r : ranges_) {
        const double from = std::max(r.from + turn - base, 0.0);
        const double to = std::min(r.to + turn - base, sweep);
        if (!(from <= to)) continue;
        long k0 = 0, k1 = chords.count;
        if (chords.step > 0) {
          k0 = static_cast<long>(std::max(0.0, std::floor(from / chords.step)));
          k1 = static_cast<long>(
              std::min(static_cast<double>(chords.count), std::ceil(to / chords.step)));
        }
        if (k0 > drawnTo) {
          const WorldPoint p = point(k0);
          moveTo(p.x, p.y);
        } else {
          k0 = drawnTo;
        }
        for (long k = k0 + 1; k <= k1 && drawn < most; ++k, ++drawn) {
          const WorldPoint p = point(k);
          lineTo(p.x, p.y);
        }
        drawnTo = std::max(drawnTo, k1);
      }
    }
    return drawn;
  }
  void flush() {
    flushLines();
    flushMarkers();
  }

 private:
  void flushLines() {
    if (lines_.empty()) return;
    canvas_.drawLines(lines_);
    lines_.clear();
  }
  void flushMarkers() {
    if (markers_.empty()) return;
    t_.drawMarkers(markers_);
    markers_.clear();
  }
  DrawTarget& t_;
  Canvas& canvas_;
  const ViewTransform& view_;
  double height_;
  std::vector<PixelSegment> lines_;
  std::vector<Marker> markers_;
  std::vector<AngleRange> ranges_;
};

}  // namespace

double arcStep(double radius, double scale) {
  const double r = radius <= 0.00001 ? 99999999 : radius;
  const double e = std::min(0.5 / scale, r);
  const double x = e / r;
  // Near 0, 1 - x loses the digits of x: arccos(1 - x) is then sqrt(2x) to within x^1.5.
  return x < 1e-8 ? 2 * std::sqrt(2 * x) : 2 * std::acos(1 - x);
}

ArcChords arcChords(double radius, double sweep, double scale) {
  double count = std::ceil(sweep / arcStep(radius, scale));
  // No chord shorter than a pixel of the arc's length on the surface: a point-like circle is
  // one chord.
  const double length = std::fabs(radius) * scale * sweep;
  count = std::min({count, std::max(1.0, std::ceil(length)), kMostChords});
  if (!(count >= 1)) count = 1;
  return {static_cast<long>(count), sweep / count};
}

bool drawUnderlay(DrawTarget& t, DxfUnderlay& u, const std::function<bool()>& progress) {
  if (!u.underlayShown || u.loading || u.elementCount == 0 || !t.canvas) return true;
  // A thin pen whatever the previous redraw left.
  t.setPenWidth(1);
  t.setPenColour(kUnderlayColour);
  bool all = false;
  std::vector<int> near;
  // The view widened by a marker's half size.
  u.index().near(viewWorldBox(t.view(), 3), near, all);
  const int visits = all ? u.elementCount : static_cast<int>(near.size());
  UnderlayPainter paint(t);
  long work = 0, nextProgress = kProgressWork;
  for (int k = 1; k <= visits; ++k) {
    const int e = all ? k : near[static_cast<std::size_t>(k - 1)];
    const auto i = static_cast<std::size_t>(e);
    const double a1 = u.elementA1[i], a2 = u.elementA2[i], a3 = u.elementA3[i], a4 = u.elementA4[i];
    ++work;
    switch (u.elementKind[i]) {
      case kUnderlayPoint:
        paint.marker(a1, a2);
        break;
      case kUnderlayLine:
        paint.moveTo(a1, a2);
        paint.lineTo(a3, a4);
        break;
      case kUnderlayText:
        if (a4 > 0) {
          paint.text(u.text(e), a1, a2, a3 < 0 ? a3 + 2 * kPi : a3, a4);
          work += kTextWork;
        }
        break;
      case kUnderlayArc:
        work += paint.arc(a1, a2, a3, a4, u.radius(e));
        break;
      default:
        break;
    }
    if (work >= nextProgress && k < visits && progress) {
      nextProgress = work + kProgressWork;
      paint.flush();
      if (!progress()) return false;
    }
  }
  paint.flush();
  t.restorePen();
  return true;
}

}  // namespace merilon
