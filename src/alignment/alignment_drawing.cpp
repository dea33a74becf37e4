/*
 * Draws an alignment through a DrawTarget. drawAlignment strokes each element from record i to i+1
 * as pen segments placed by pointAtChainage, at steps from curveStep, and marks each record. It
 * then adds chainage marks every 100 units and main-point leaders whose texts mainPointLabels
 * decides. Sizes given in centimetres on paper become world units through the factor M / 100.
 * drawCrossSections reads a .TER text and draws each section's points, offset across the axis at
 * its chainage.
 */
#include "alignment/alignment_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "alignment/alignment_geometry.h"
#include "alignment/cross_section_text.h"
#include "drawing/draw_target.h"
#include "platform/number_text.h"
#include "points/record_parser.h"

namespace merilon {
namespace {

constexpr double kPi = std::numbers::pi;

// A zero, negative or NaN setting takes the default, so trapar[1] = 0 gives 0.2.
double corrected(double v, double whenNotPositive) { return v > 0 ? v : whenNotPositive; }

// Moves the pen down from c0 to c1, or backwards when c1 < c0; the caller has already placed the
// pen at c0. The last step is shortened to land exactly on c1: length 10 with s = 3 gives steps 3,
// 3, 3, 1.
void curve(DrawTarget& t, Alignment& a, double c0, double c1, double r, bool printing) {
  const double length = std::fabs(c1 - c0);
  const double dir = c1 >= c0 ? 1 : -1;
  double s = curveStep(r, t.view().scaleX, printing);
  // A zero step would never end the loop; the negated comparisons also reject NaN.
  if (!(length > 0) || !(s > 0)) return;
  double remaining = length, c = c0, x = 0, y = 0, az = 0;
  while (remaining > 0) {
    remaining -= s;
    if (remaining < 0) {
      s += remaining;
      remaining = 0;
    }
    c += dir * s;
    pointAtChainage(a, c, x, y, az);
    t.worldPen(1, x, y);
  }
}

// Hatching rings of a chainage mark: radii start - k·h while above `stop`. Only rings that can
// cross the view are drawn, so a mark seen at a huge zoom does not loop for millions of rings.
void hatch(DrawTarget& t, double cx, double cy, double start, double stop, double h,
           double startAngle) {
  const ViewTransform& v = t.view();
  const ViewPoint c = v.worldToScreen(cx, cy);
  const double w = v.viewWidth, hh = v.viewHeight;
  // How far the centre lies outside the view on each axis, 0 when inside. nearPx is then the pixel
  // distance to the nearest point of the view, and farPx the distance to its farthest corner.
  const double dx = std::max({0.0, -c.u, c.u - w}), dy = std::max({0.0, -c.v, c.v - hh});
  const double nearPx = std::hypot(dx, dy);
  const double farPx = std::hypot(std::max(c.u, w - c.u), std::max(c.v, hh - c.v));
  const double s = v.scaleX;
  if (!(h > 0) || !(s > 0)) return;
  double rho = start - h;
  // Rings whose octagon lies wholly beyond the farthest corner are skipped in whole steps.
  const double largest = farPx / 0.9 / s;
  if (rho > largest) rho -= std::ceil((rho - largest) / h) * h;
  for (; rho > stop; rho -= h) {
    // Rings run from large to small. Once a ring's screen radius is under nearPx it cannot reach
    // the view, and no smaller ring can either.
    if (rho * s < nearPx) break;
    t.drawHalfOctagon(cx, cy, rho, startAngle);
  }
}

// Marks begin at the first whole hundred at or after the rounded first chainage. For 1234.6,
// rounding gives 1235, 1235 / 100 * 100 gives 1200, which is below 1235, so marks fall at 1300,
// 1400, and so on up to the last chainage.
void chainageMarks(DrawTarget& t, Alignment& a, const AlignmentDrawingParams& p) {
  const double M = p.scaleDenominator;
  const double markOffset = std::max(p.trapar[0], 0.0);
  const double markSize = corrected(p.trapar[1], 0.2);
  const ViewTransform& v = t.view();
  // The spacing of the hatching rings: two pixel units, converted to world units.
  const double h = 2 * t.pixelUnit() / v.scaleX;
  // L is half the mark size in world units, so 0.2 cm at M = 1000 gives 1. Kilometre marks are 1.5
  // times as large, and O is their offset from the axis.
  const double L = markSize * 0.5 * M / 100, Lkm = 1.5 * L, O = markOffset * M / 100;
  const double last = a.chainage[static_cast<std::size_t>(a.count)];
  const double firstRounded = std::nearbyint(a.chainage[static_cast<std::size_t>(a.first)]);
  // The cast to long long below needs finite values.
  if (!std::isfinite(firstRounded) || !std::isfinite(last)) return;
  long long c = static_cast<long long>(firstRounded) / 100 * 100;
  if (static_cast<double>(c) < firstRounded) c += 100;
  for (; static_cast<double>(c) <= last; c += 100) {
    const ChainageMark mark = chainageMark(c);
    const bool km = mark.kilometre;
    const long long number = mark.number;
    a.resetWalk();
    double x = 0, y = 0, az = 0;
    pointAtChainage(a, static_cast<double>(c), x, y, az);
    const double Lt = km ? Lkm : L;
    double fx = x, fy = y, ex = 0, ey = 0;
    // The tick reaches Lt behind the axis only when the symbol would overlap it; otherwise it
    // starts on the axis point.
    if (O < Lt) offsetPoint(x, y, az, -Lt, fx, fy);
    offsetPoint(x, y, az, O + Lt, ex, ey);
    t.setPenWidth(1);
    t.worldPen(0, fx, fy);
    t.worldPen(1, ex, ey);
    t.setPenWidth(2);
    double cx = 0, cy = 0;
    offsetPoint(x, y, az, O, cx, cy);
    t.drawOctagon(cx, cy, L);
    // The hectometre ring is hatched from L down to h / 2. A kilometre mark also hatches the band
    // between L and Lkm, with the half-octagons turned by π.
    hatch(t, cx, cy, L, h / 2, h, -az);
    if (km) {
      t.drawOctagon(cx, cy, Lkm);
      hatch(t, cx, cy, Lkm, L + h / 2, h, -az + kPi);
    }
    const double height = markSize * M / 100 * (km ? 1.2 : 1.0);
    // The number runs on along the tick, away from the axis: its world direction is the
    // right-hand normal's, so that it turns with the view as the tick does.
    const double rt = -az;
    // The same normal that offsetPoint uses, at distance O + 2Lt.
    const double px = x + (O + 2 * Lt) * std::cos(az);
    const double py = y - (O + 2 * Lt) * std::sin(az);
    t.drawWorldText(formatInt(number), 5, 0, px, py, rt, height);
  }
}

// Each record gets a leader along the normal. Its length is distance (2.5 cm by default), reversed
// when this or the previous radius is negative, and zero when neither slot has a label.
void drawMainPointLabels(DrawTarget& t, Alignment& a, const AlignmentDrawingParams& p) {
  const double M = p.scaleDenominator;
  const double distance = corrected(p.trapar[2], 2.5) * M / 100;
  const double textHeight = corrected(p.trapar[3], 0.25) * M / 100;
  const int colour = alignmentColour(p);
  for (int i = a.first; i <= a.count; ++i) {
    const AlignmentRecord cur = a.record(i);
    const AlignmentRecord prev = i == a.first ? AlignmentRecord{} : a.record(i - 1);
    const MainPointLabels labels = mainPointLabels(a, i);
    const int* slot = labels.slot;
    double d = slot[0] < 0 && slot[1] < 0 ? 0 : distance;
    if (cur.radius < 0 || prev.radius < 0) d = -d;
    double ex = 0, ey = 0;
    offsetPoint(cur.x, cur.y, cur.azimuth, d, ex, ey);
    t.worldPen(0, cur.x, cur.y);
    t.worldPen(1, ex, ey);
    // Along the leader, in world directions, so that the labels turn with the view.
    const double rotation = -cur.azimuth;
    for (int j = 0; j < 2; ++j) {
      if (slot[j] < 0) continue;
      const std::string text = labels.text(j, cur.chainage);
      // Slot 0 takes anchor 6 and slot 1 anchor 0, each plus 2 when d > 0, so j = 1 with d > 0
      // gives 2.
      const int anchor = 6 - 6 * j + (d > 0 ? 2 : 0);
      t.drawWorldText(text, colour, anchor, ex, ey, rotation, textHeight);
    }
  }
}

}  // namespace

// At 1300, k = 1000 ≠ c, so the mark is hectometre 3. At 2000, k = c, so it is kilometre 2.
ChainageMark chainageMark(long long c) {
  const long long k = c / 1000 * 1000;
  if (k == c) return {k / 1000, true};
  return {(c - k) / 100, false};
}

// The first and last records get the bare chainage. The else-if chain then takes only its first
// matching case. Example: Rc = 500, Ac = 0, Rp = 0, Ap = 200 matches the case for a clothoid on
// the previous element, giving slot 1 = 2 and slot 0 = 5, that is "R=500" on the leader's end and
// "KKP=" with the chainage below it.
MainPointLabels mainPointLabels(const Alignment& a, int i) {
  MainPointLabels labels;
  int* slot = labels.slot;
  const AlignmentRecord cur = a.record(i);
  const AlignmentRecord prev = i == a.first ? AlignmentRecord{} : a.record(i - 1);
  if (i == a.first) slot[0] = 0;
  if (i == a.count) slot[1] = 0;
  const double Rc = std::fabs(cur.radius), Ac = cur.clothoidParameter;
  const double Rp = std::fabs(prev.radius), Ap = prev.clothoidParameter;
  labels.radius = Rc;
  if (Rc < 0.01 && std::fabs(Ac) > 1) slot[0] = 1;
  if (Rc < 0.01 && std::fabs(Ap) > 1) {
    slot[1] = 1;
  } else if (Rc > 0.01 && std::fabs(Ac) > 1) {
    slot[0] = 2;
    slot[1] = 5;
  } else if (Rc > 0.01 && std::fabs(Ap) > 1) {
    slot[1] = 2;
    slot[0] = 5;
  } else if (Rp > 0.01 && Ap == 0) {
    slot[0] = 4;
    slot[1] = 5;
    labels.radius = Rp;
  } else if (Rc > 0.01 && Ac == 0) {
    slot[1] = 3;
    slot[0] = 5;
  }
  // A radius within 0.001 of 0.01 overrides the cases above. On the previous record it leaves only
  // the bare chainage; on this record it clears both slots, and this last test wins.
  if (std::fabs(Rp - 0.01) < 0.001) {
    slot[0] = -1;
    slot[1] = 0;
  }
  if (std::fabs(Rc - 0.01) < 0.001) slot[0] = slot[1] = -1;
  return labels;
}

std::string MainPointLabels::text(int j, double chainage) const {
  // Index 0 is an empty prefix, so code 0 shows the chainage alone.
  static const char* const kLabels[] = {"", "PKP=", "KKP=", "PL=", "KL=", "R="};
  const int index = slot[j];
  if (index < 0) return {};
  return index == 5 ? kLabels[5] + formatFixed(radius, 0)
                    : kLabels[index] + formatFixed(chainage, 2);
}

int alignmentColour(const AlignmentDrawingParams& p) {
  return p.printing && p.drukar == 1 ? 16 : 1;
}

// t is the allowed chord deviation in world units: half a pixel on screen, 0.05 when printing, and
// never more than r, which keeps the acos argument at or above 0. Example: r = 100, t = 0.05 gives
// 200·acos(0.9995) ≈ 6.32. A radius of about 0 (a straight) becomes 99999999, giving long steps.
double curveStep(double r, double viewScale, bool printing) {
  r = std::fabs(r);
  if (r <= 0.00001) r = 99999999;
  double t = printing ? 0.05 : 0.5 / viewScale;
  if (r < t) t = r;
  // A tiny radius (a clothoid's start carrying only a sign, 0.0001) would give steps of a third
  // of a millimetre; a step shorter than a pixel (0.05 units on paper) shows nothing more.
  const double shortest = printing ? 0.05 : 1 / viewScale;
  return std::max(2 * r * std::acos(1 - t / r), shortest);
}

void drawAlignment(DrawTarget& t, Alignment& a, const AlignmentDrawingParams& p) {
  // Fewer than two records leave no element to draw.
  if (a.count <= a.first) return;
  const int colour = alignmentColour(p);
  a.resetWalk();
  for (int i = a.first; i <= a.count; ++i) {
    const AlignmentRecord cur = a.record(i);
    if (i == a.first) {
      t.worldPen(0, cur.x, cur.y);
      t.drawPointMarker(2, cur.x, cur.y);
      t.setPenColour(colour);
      t.setPenWidth(2);
    }
    if (i >= a.count) break;
    const AlignmentRecord next = a.record(i + 1);
    // Each element along its own geometry, in steps fine enough for its sharpest bend (a
    // straight in one): the records' radii do not tell a clothoid leaving a straight from one.
    curve(t, a, cur.chainage, next.chainage, smallestRadius(a, i), p.printingAtScale);
    // The pen is moved to the next record's own point so that the next element starts exactly
    // there, and the record is marked.
    t.worldPen(0, next.x, next.y);
    t.drawPointMarker(2, next.x, next.y);
  }
  chainageMarks(t, a, p);
  // chainageMarks changed the pen width, so the width and colour are set again for the labels.
  t.setPenWidth(2);
  t.setPenColour(colour);
  drawMainPointLabels(t, a, p);
}

int sectionSegmentColour(double layerValue) { return layerValue == 0 ? 3 : layerValue < 0 ? 6 : 2; }

void drawCrossSections(DrawTarget& t, Alignment& a, RecordParser& parser,
                       const std::vector<std::string>& ter, const AlignmentDrawingParams& p,
                       const std::function<void()>& update) {
  // A text of fewer than five lines yields no sections.
  if (ter.size() < 5) return;
  const CrossSectionText text = readCrossSectionText(ter, parser);
  // A text whose count line holds the placeholder of a short run shows no sections.
  if (text.announcedSections < 0) return;
  const double M = p.scaleDenominator;
  const double textHeight = corrected(p.sectionTextSize, 0.2) * M / 100;
  // Width 1 when printing with DRUKAR set, 4 otherwise.
  const int width = p.printing && p.drukar != 0 ? 1 : 4;
  std::size_t s = 0;
  for (const TerSection& section : text.sections) {
    double x = 0, y = 0, az = 0;
    pointAtChainage(a, section.chainage, x, y, az);
    if (!p.printing && ++s % 100 == 0 && update) update();
    // The end marker is drawn only when j reaches the declared count, so a section with fewer
    // points than declared gets none.
    const std::size_t n = static_cast<std::size_t>(section.declaredPoints);
    double px = 0, py = 0, layer = 0;
    for (std::size_t j = 1; j <= section.points.size(); ++j) {
      const SectionPoint& point = section.points[j - 1];
      double qx = 0, qy = 0;
      offsetPoint(x, y, az, point.offset, qx, qy);
      // The first point carries the chainage label instead of a segment. Each later point draws
      // from the previous one, in the colour of the previous point's layer.
      if (j == 1) {
        t.drawWorldText(formatFixed(section.chainage, 2), 6, 8, qx, qy, -az, textHeight);
      } else {
        t.setPenColour(sectionSegmentColour(layer));
        t.setPenWidth(width);
        t.worldPen(0, px, py);
        t.worldPen(1, qx, qy);
        t.drawPointMarker(12, px, py);
        if (j == n) t.drawPointMarker(12, qx, qy);
      }
      px = qx;
      py = qy;
      layer = point.layerValue;
    }
  }
}

}  // namespace merilon
