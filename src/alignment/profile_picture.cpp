#include "alignment/profile_picture.h"

#include <algorithm>
#include <cmath>

#include "alignment/alignment.h"
#include "alignment/alignment_drawing.h"
#include "alignment/picture_strokes.h"
#include "alignment/section_picture.h"
#include "drawing/draw_target.h"
#include "platform/number_text.h"

namespace merilon {
namespace {

using namespace picture;

constexpr Rgb kGrid{190, 190, 190};
constexpr int kKilometrePoints = 10;
// Room above the highest point, as a share of the relief shown.
constexpr double kHeadroom = 1.1;
// At most this many chainage marks, whatever the numbers (a hostile alignment).
constexpr long long kMaxMarks = 2000;

const char* const kMainPointsCaption = "Punkty główne";
const char* const kHeightsCaption = "Rzędne terenu";
const char* const kChainageCaption = "Pikietaż";
const char* const kReferenceCaption = "Poziom porównawczy";

// Cuts the segment to the rectangle (Liang-Barsky); false when nothing of it lies inside.
bool clipSegment(double& x1, double& y1, double& x2, double& y2, double left, double top,
                 double right, double bottom) {
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {x1 - left, right - x1, y1 - top, bottom - y1};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double r = q[k] / p[k];
    if (p[k] < 0) {
      t0 = std::max(t0, r);
    } else {
      t1 = std::min(t1, r);
    }
    if (t0 > t1) return false;
  }
  const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
  x2 = x1 + t1 * dx;
  y2 = y1 + t1 * dy;
  x1 = ax;
  y1 = ay;
  return true;
}

// A text turned upwards (read from below), centred on x, its start at `bottom`.
void upwardText(Canvas& c, double x, int bottom, const std::string& text, int height) {
  c.drawText(toPixel(x - height / 2.0), bottom, text, kBlack, 900);
}

std::string scaleText(double scale, double exaggeration) {
  const std::string factor =
      formatFixed(exaggeration, exaggeration == std::floor(exaggeration) ? 0 : 1);
  if (scale > 0) {
    const double vertical = scale / exaggeration;
    return "Skala 1:" + formatFixed(scale, 0) + ", pionowa 1:" +
           formatFixed(vertical, std::fabs(vertical - std::round(vertical)) < 0.005 ? 0 : 1);
  }
  return "Przewyższenie pionowe " + factor + "×";
}

}  // namespace

std::vector<ProfileMainPoint> profileMainPoints(const Alignment& a, double from, double to) {
  std::vector<ProfileMainPoint> points;
  for (int i = a.first; i <= a.count; ++i) {
    const double c = a.chainage[static_cast<std::size_t>(i)];
    if (c < from - 0.005 || c > to + 0.005) continue;
    const MainPointLabels labels = mainPointLabels(a, i);
    std::string text;
    for (int j = 0; j < 2; ++j) {
      const std::string part = labels.text(j, c);
      if (part.empty()) continue;
      // The radius follows the kind: "KKP=180.00  R=500".
      if (part.starts_with("R=")) {
        text += (text.empty() ? "" : "  ") + part;
      } else {
        text = part + (text.empty() ? "" : "  " + text);
      }
    }
    if (text.empty()) text = formatFixed(c, 2);
    points.push_back({c, text});
  }
  return points;
}

double profileReferenceHeight(double lowest) { return std::floor(lowest - 1); }

ProfileGeometry drawProfilePicture(Canvas& c, const std::vector<ProfilePoint>& points,
                                   const std::vector<ProfileMainPoint>& mainPoints,
                                   const ProfileFrame& frame,
                                   const ProfilePictureOptions& options) {
  ProfileGeometry g;
  if (points.empty()) return g;
  const double unit = c.fontPixelsPerInch() / 96.0;  // sizes below are pixels at 96 per inch
  const double exaggeration = options.exaggeration > 0 ? options.exaggeration : 1;
  const bool paper = options.scaleDenominator > 0;
  const int labelHeight = textHeight(c, kLabelPoints);
  const int titleHeight = textHeight(c, kTitlePoints);
  const int gap = toPixel(4 * unit);
  const int hair = hairWidth(unit);

  // The stretch drawn: all of it on the screen, the page's part on paper.
  double c0 = points.front().chainage, c1 = points.back().chainage;
  double z0 = 0, z1 = 0;
  bool any = false;
  c.setFont("Arial", kLabelPoints);
  int captionWidth = frame.captionWidth;
  if (captionWidth <= 0) {
    for (const char* text :
         {kMainPointsCaption, kHeightsCaption, kChainageCaption, kReferenceCaption}) {
      captionWidth = std::max(captionWidth, c.textWidth(text));
    }
    captionWidth += 2 * gap;
  }
  g.plotLeft = frame.left + captionWidth;
  g.plotRight = frame.left + frame.width - (paper ? 0 : gap);
  const double plotWidth = g.plotRight - g.plotLeft;
  double sx = 0;
  if (paper) {
    sx = c.fontPixelsPerInch() / kMetresPerInch / options.scaleDenominator;
    c0 = options.from;
    c1 = c0 + plotWidth / sx;
  }
  for (const ProfilePoint& p : points) {
    if (p.chainage < c0 - 1e-9 || p.chainage > c1 + 1e-9) continue;
    z0 = any ? std::min(z0, p.height) : p.height;
    z1 = any ? std::max(z1, p.height) : p.height;
    any = true;
  }
  // A page between two points still shows the line that crosses it.
  if (!any) {
    for (std::size_t k = 1; k < points.size(); ++k) {
      if (points[k - 1].chainage < c0 && points[k].chainage > c1) {
        z0 = std::min(points[k - 1].height, points[k].height);
        z1 = std::max(points[k - 1].height, points[k].height);
        any = true;
      }
    }
  }
  if (!any) z0 = z1 = points.front().height;

  // The bands under the plot: main points, heights, chainages.
  int mainBand = 0;
  for (const ProfileMainPoint& m : mainPoints) {
    mainBand = std::max(mainBand, c.textWidth(m.label));
  }
  mainBand += 2 * gap;
  const int heightBand =
      std::max(c.textWidth(formatFixed(z0, 2)), c.textWidth(formatFixed(z1, 2))) + 2 * gap;
  const int chainageBand = textHeight(c, kKilometrePoints) + 2 * gap;
  g.plotTop = frame.top + titleHeight + 2 * gap;
  g.plotBottom = frame.top + frame.height - mainBand - heightBand - chainageBand;
  const double plotHeight = g.plotBottom - g.plotTop;
  if (!(plotWidth > 10) || !(plotHeight > 10)) return ProfileGeometry{};

  g.referenceHeight = profileReferenceHeight(z0);
  const double relief = std::max(z1 - g.referenceHeight, 1.0) * kHeadroom;
  if (!paper) {
    const double length = std::max(c1 - c0, 0.01);
    sx = std::min(plotWidth / length, plotHeight / (relief * exaggeration));
  }
  if (!(sx > 0) || !std::isfinite(sx) || !std::isfinite(relief)) return ProfileGeometry{};
  g.pixelsPerMetreX = sx;
  g.pixelsPerMetreY = sx * exaggeration;
  g.chainageAtLeft = c0;
  // On the screen the plot ends with the profile when its height, not its length, set the scale.
  if (!paper) g.plotRight = std::min(g.plotRight, toPixel(g.x(c1)) + 1);
  const int mainTop = g.plotBottom, heightTop = mainTop + mainBand;
  const int chainageTop = heightTop + heightBand, bandBottom = chainageTop + chainageBand;

  // Title: the range, the scale on the right.
  c.setFont("Arial", kTitlePoints);
  const std::string title = "Pikietaż " + formatFixed(points.front().chainage, 2) + " - " +
                            formatFixed(points.back().chainage, 2);
  c.drawText(frame.left, frame.top, title, kBlack, 0);
  c.setFont("Arial", kLabelPoints);
  const std::string scale = scaleText(options.scaleDenominator, exaggeration);
  c.drawText(g.plotRight - c.textWidth(scale), frame.top + (titleHeight - labelHeight), scale,
             kBlack, 0);

  // The chainage grid: a line at every hectometre through the plot and the bands above the
  // chainages, the number under it. Where hectometres crowd, kilometres only.
  const int markWidth = c.textWidth("00") + 2 * gap;
  const long long step = 100 * sx >= markWidth ? 100 : 1000 * sx >= markWidth ? 1000 : 0;
  if (step > 0) {
    const double first = std::ceil(c0 / static_cast<double>(step) - 1e-9);
    const double last = std::floor(c1 / static_cast<double>(step) + 1e-9);
    if (std::isfinite(first) && std::isfinite(last) && last - first <= kMaxMarks) {
      for (double k = first; k <= last; ++k) {
        const long long at = static_cast<long long>(k) * step;
        const ChainageMark mark = chainageMark(at);
        const double x = g.x(static_cast<double>(at));
        c.setPen(mark.kilometre ? kBlack : kGrid, hair, PenStyle::Solid);
        line(c, x, g.plotTop, x, chainageTop);
        c.setFont("Arial", mark.kilometre ? kKilometrePoints : kLabelPoints);
        const std::string text = formatInt(mark.number);
        const int h = textHeight(c, mark.kilometre ? kKilometrePoints : kLabelPoints);
        c.drawText(toPixel(x - c.textWidth(text) / 2.0), chainageTop + (chainageBand - h) / 2, text,
                   kBlack, 0);
      }
    }
  }

  // Frame of the plot and the rules of the bands, with their captions at the left.
  c.setPen(kBlack, hair, PenStyle::Solid);
  c.setBrush(kWhite, false);
  c.rectangle(g.plotLeft, g.plotTop, g.plotRight + 1, bandBottom + 1);
  for (int y : {mainTop, heightTop, chainageTop}) line(c, frame.left, y, g.plotRight, y);
  line(c, frame.left, bandBottom, g.plotRight, bandBottom);
  c.setFont("Arial", kLabelPoints);
  const std::pair<const char*, int> bands[] = {{kMainPointsCaption, mainTop + mainBand / 2},
                                               {kHeightsCaption, heightTop + heightBand / 2},
                                               {kChainageCaption, chainageTop + chainageBand / 2}};
  for (const auto& [text, middle] : bands) {
    c.drawText(frame.left + gap, middle - labelHeight / 2, text, kBlack, 0);
  }
  // The reference height on the plot's bottom line, at the left.
  const std::string reference = formatFixed(g.referenceHeight, 2);
  c.drawText(frame.left + gap, g.plotBottom - 2 * labelHeight - gap, kReferenceCaption, kBlack, 0);
  c.drawText(g.plotLeft - gap - c.textWidth(reference), g.plotBottom - labelHeight - gap / 2,
             reference, kBlack, 0);

  // Main points: a line through the plot, the kind in their band under it where a label
  // before it leaves room (the line marks it even where the scale crowds them).
  const double plotL = g.plotLeft, plotR = g.plotRight;
  double lastLabel = -1e300;
  for (const ProfileMainPoint& m : mainPoints) {
    const double x = g.x(m.chainage);
    if (x < plotL - 0.5 || x > plotR + 0.5) continue;
    c.setPen(kBlack, hair, PenStyle::Dash);
    line(c, x, g.plotTop, x, mainTop);
    if (x - lastLabel < labelHeight * 1.1) continue;
    lastLabel = x;
    upwardText(c, x, heightTop - gap, m.label, labelHeight);
  }

  // Terrain heights along the axis, each where there is room for it; main points first.
  std::vector<double> written;
  auto roomAt = [&](double x) {
    return std::none_of(written.begin(), written.end(),
                        [&](double w) { return std::fabs(w - x) < labelHeight * 1.1; });
  };
  auto writeHeight = [&](const ProfilePoint& p) {
    const double x = g.x(p.chainage);
    if (x < plotL - 0.5 || x > plotR + 0.5 || !roomAt(x)) return;
    written.push_back(x);
    // The ordinate from the terrain down to the reference height.
    c.setPen(kGrid, hair, PenStyle::Solid);
    double x1 = x, y1 = g.y(p.height), x2 = x, y2 = g.plotBottom;
    if (clipSegment(x1, y1, x2, y2, plotL, g.plotTop, plotR, g.plotBottom)) line(c, x1, y1, x2, y2);
    c.setPen(kBlack, hair, PenStyle::Solid);
    line(c, x, heightTop, x, heightTop + gap);
    upwardText(c, x, chainageTop - gap, formatFixed(p.height, 2), labelHeight);
  };
  for (const ProfilePoint& p : points) {
    if (p.mainPoint) writeHeight(p);
  }
  for (const ProfilePoint& p : points) {
    if (!p.mainPoint) writeHeight(p);
  }

  // The terrain line, cut to the plot.
  c.setPen(kBlack, std::max(1, toPixel(2 * unit)), PenStyle::Solid);
  for (std::size_t k = 1; k < points.size(); ++k) {
    double x1 = g.x(points[k - 1].chainage), y1 = g.y(points[k - 1].height);
    double x2 = g.x(points[k].chainage), y2 = g.y(points[k].height);
    if (clipSegment(x1, y1, x2, y2, plotL, g.plotTop, plotR, g.plotBottom)) {
      line(c, x1, y1, x2, y2);
    }
  }
  return g;
}

}  // namespace merilon
