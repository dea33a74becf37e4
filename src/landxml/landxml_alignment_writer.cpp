#include "landxml/landxml_alignment_writer.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "alignment/alignment_geometry.h"
#include "platform/number_text.h"

namespace merilon {
namespace {

// Elements shorter than this carry no direction; the reader skips them as well.
constexpr double kShortestElement = 1e-9;
// A curvature below this is a straight end ("INF"): a radius beyond a million kilometres.
constexpr double kStraightCurvature = 1e-12;
// Beyond this deflection an arc's tangents meet too far away (or not at all) for a PI.
constexpr double kLargestPiDeflection = 0.99 * std::numbers::pi;

void appendGeneralAttribute(XmlOut& out, const char* name, double value) {
  out.text += ' ';
  out.text += name;
  out.text += "=\"";
  appendGeneral(out.text, value);
  out.text += '"';
}

// `<Tag>northing easting</Tag>` on its own line.
void pointLine(XmlOut& out, int depth, const char* tag, double east, double north) {
  out.indent(depth);
  out.text += '<';
  out.text += tag;
  out.text += '>';
  appendGeneral(out.text, north);
  out.text += ' ';
  appendGeneral(out.text, east);
  out.text += "</";
  out.text += tag;
  out.text += '>';
  out.endLine();
}

void openElement(XmlOut& out, int depth, const char* tag) {
  out.indent(depth);
  out.text += '<';
  out.text += tag;
}

void endOpenTag(XmlOut& out) {
  out.text += '>';
  out.endLine();
}

// Where the tangents at (x0, y0) with azimuth a0 and at (x1, y1) with azimuth a1 meet; false
// when they run (nearly) parallel.
bool tangentsMeet(double x0, double y0, double a0, double x1, double y1, double a1, double& px,
                  double& py) {
  const double d0x = std::sin(a0), d0y = std::cos(a0);
  const double d1x = std::sin(a1), d1y = std::cos(a1);
  const double cross = d0x * d1y - d0y * d1x;
  if (std::fabs(cross) < 1e-9) return false;
  const double t = ((x1 - x0) * d1y - (y1 - y0) * d1x) / cross;
  px = x0 + t * d0x;
  py = y0 + t * d0y;
  return std::isfinite(px) && std::isfinite(py);
}

void writeRadius(XmlOut& out, const char* name, double curvature) {
  if (curvature < kStraightCurvature) {
    out.attribute(name, "INF");
  } else {
    appendGeneralAttribute(out, name, 1 / curvature);
  }
}

void writeSpiral(XmlOut& out, int depth, double length, double startCurvature, double endCurvature,
                 const char* rot, double sx, double sy, double a0, double ex, double ey,
                 double a1) {
  openElement(out, depth, "Spiral");
  appendGeneralAttribute(out, "length", length);
  writeRadius(out, "radiusStart", startCurvature);
  writeRadius(out, "radiusEnd", endCurvature);
  out.attribute("rot", rot);
  out.attribute("spiType", "clothoid");
  endOpenTag(out);
  pointLine(out, depth + 1, "Start", sx, sy);
  double px, py;
  if (tangentsMeet(sx, sy, a0, ex, ey, a1, px, py)) pointLine(out, depth + 1, "PI", px, py);
  pointLine(out, depth + 1, "End", ex, ey);
  out.close(depth, "Spiral");
}

void writeElements(XmlOut& out, int depth, Alignment& al) {
  for (int i = al.first; i < al.count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const double length = al.chainage[k + 1] - al.chainage[k];
    if (!(length > kShortestElement)) continue;
    const double sx = al.x[k], sy = al.y[k], a0 = al.azimuth[k];
    const double r = al.radius[k], A = al.clothoidParameter[k];
    double ex, ey, a1;
    // At its own end chainage the walk stays in this element: the end as the program reads it.
    pointAtChainage(al, al.chainage[k + 1], ex, ey, a1);
    const char* rot = r < 0 ? "ccw" : "cw";
    switch (elementKind(r, A)) {
      case ElementKind::Straight:
        openElement(out, depth, "Line");
        appendGeneralAttribute(out, "length", length);
        endOpenTag(out);
        pointLine(out, depth + 1, "Start", sx, sy);
        pointLine(out, depth + 1, "End", ex, ey);
        out.close(depth, "Line");
        break;
      case ElementKind::Arc: {
        openElement(out, depth, "Curve");
        out.attribute("rot", rot);
        appendGeneralAttribute(out, "radius", std::fabs(r));
        appendGeneralAttribute(out, "length", length);
        out.attribute("crvType", "arc");
        endOpenTag(out);
        double cx, cy;
        offsetPoint(sx, sy, a0, r, cx, cy);
        pointLine(out, depth + 1, "Start", sx, sy);
        pointLine(out, depth + 1, "Center", cx, cy);
        pointLine(out, depth + 1, "End", ex, ey);
        const double deflection = length / std::fabs(r);
        if (deflection < kLargestPiDeflection) {
          const double t = std::fabs(r) * std::tan(deflection / 2);
          pointLine(out, depth + 1, "PI", sx + t * std::sin(a0), sy + t * std::cos(a0));
        }
        out.close(depth, "Curve");
        break;
      }
      case ElementKind::Clothoid: {
        // The curvature grows along the chainage when A is positive; a start radius too small
        // to be one marks a clothoid that leaves a straight.
        const double startCurvature = (r > 0.0002 || r < -0.0002) ? 1 / std::fabs(r) : 0.0;
        const double change = length / (A * A);
        const double endCurvature = A > 0 ? startCurvature + change : startCurvature - change;
        if (endCurvature > 0) {
          writeSpiral(out, depth, length, startCurvature, endCurvature, rot, sx, sy, a0, ex, ey,
                      a1);
          break;
        }
        // A clothoid into a straight that is a hair longer than its parameter and radius give
        // (rounded figures of an alignment file) runs on past the straight end: the spiral with
        // the length its parameter gives, then the rest as a straight, so that neither the
        // parameter nor the stationing changes.
        const double spiralLength = A * A * startCurvature;
        double mx = sx, my = sy, ma = a0;
        if (spiralLength > kShortestElement) {
          pointAtChainage(al, al.chainage[k] + spiralLength, mx, my, ma);
          writeSpiral(out, depth, spiralLength, startCurvature, 0, rot, sx, sy, a0, mx, my, ma);
        }
        if (length - spiralLength > kShortestElement) {
          openElement(out, depth, "Line");
          appendGeneralAttribute(out, "length", length - spiralLength);
          endOpenTag(out);
          pointLine(out, depth + 1, "Start", mx, my);
          pointLine(out, depth + 1, "End", ex, ey);
          out.close(depth, "Line");
        }
        break;
      }
    }
  }
}

// One line of "first second" pairs (station or offset, then height), four decimals each.
template <class Points, class Pair>
void writePntList2D(XmlOut& out, int depth, const Points& points, Pair pair) {
  out.indent(depth);
  out.text += "<PntList2D>";
  bool first = true;
  for (const auto& p : points) {
    if (!first) out.text += ' ';
    first = false;
    const auto [along, height] = pair(p);
    appendFixed(out.text, along, 4);
    out.text += ' ';
    appendFixed(out.text, height, 4);
  }
  out.text += "</PntList2D>";
  out.endLine();
}

void writeProfile(XmlOut& out, int depth, const std::vector<ProfilePoint>& profile,
                  const std::string& surfaceName) {
  out.open(depth, "Profile");
  out.indent(depth + 1);
  out.text += "<ProfSurf";
  out.attribute("name", surfaceName);
  endOpenTag(out);
  writePntList2D(out, depth + 2, profile,
                 [](const ProfilePoint& p) { return std::pair(p.chainage, p.height); });
  out.close(depth + 1, "ProfSurf");
  out.close(depth, "Profile");
}

void writeSections(XmlOut& out, int depth, const CrossSectionText& sections,
                   const std::string& surfaceName) {
  out.open(depth, "CrossSects");
  for (const TerSection& s : sections.sections) {
    if (s.points.empty()) continue;
    openElement(out, depth + 1, "CrossSect");
    appendGeneralAttribute(out, "sta", s.chainage);
    endOpenTag(out);
    out.indent(depth + 2);
    out.text += "<CrossSectSurf";
    out.attribute("name", surfaceName);
    endOpenTag(out);
    writePntList2D(out, depth + 3, s.points,
                   [](const SectionPoint& p) { return std::pair(p.offset, p.height); });
    out.close(depth + 2, "CrossSectSurf");
    out.close(depth + 1, "CrossSect");
  }
  out.close(depth, "CrossSects");
}

}  // namespace

void writeLandXmlAlignment(XmlOut& out, int depth, const LandXmlAlignmentContent& content) {
  Alignment& al = *content.alignment;
  const auto first = static_cast<std::size_t>(al.first);
  const auto last = static_cast<std::size_t>(al.count);
  openElement(out, depth, "Alignment");
  out.attribute("name", content.name);
  appendGeneralAttribute(out, "length", al.chainage[last] - al.chainage[first]);
  appendGeneralAttribute(out, "staStart", al.chainage[first]);
  endOpenTag(out);
  out.open(depth + 1, "CoordGeom");
  writeElements(out, depth + 2, al);
  out.close(depth + 1, "CoordGeom");
  // The schema puts the profiles of an alignment before its cross-sections.
  if (content.profile && !content.profile->empty()) {
    writeProfile(out, depth + 1, *content.profile, content.surfaceName);
  }
  if (content.sections && !content.sections->sections.empty()) {
    writeSections(out, depth + 1, *content.sections, content.surfaceName);
  }
  out.close(depth, "Alignment");
}

}  // namespace merilon
