#include "drawing/terrain_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "drawing/scene.h"
#include "terrain/terrain_model.h"

namespace merilon {
namespace {

// The redraw shows what it drew so far, and takes a key, after about this many segments.
constexpr long kProgressWork = 1 << 17;
constexpr std::size_t kRun = 4096;
// Index contours keep their labels this many surface pixels apart.
constexpr int kLabelCell = 160;

// Hands the canvas the visible parts of segments in runs; a segment that starts and ends in the
// same pixel of the surface draws nothing there, so a whole-extent view of a dense model costs
// what its pixels cost.
class SegmentPainter {
 public:
  explicit SegmentPainter(DrawTarget& t) : t_(t), view_(t.view()), height_(view_.viewHeight) {
    lines_.reserve(kRun);
  }
  ~SegmentPainter() { flush(); }

  ViewPoint screen(double x, double y) const { return view_.worldToScreen(x, y); }
  static bool samePixel(const ViewPoint& a, const ViewPoint& b) {
    return std::lrint(a.u) == std::lrint(b.u) && std::lrint(a.v) == std::lrint(b.v);
  }
  // Within the pixel of `b` or one next to it.
  static bool nearPixel(const ViewPoint& a, const ViewPoint& b) {
    return std::fabs(a.u - b.u) < 1 && std::fabs(a.v - b.v) < 1;
  }
  void moveTo(const ViewPoint& p) { t_.pen.penMoveTo(p.u, p.v); }
  void lineTo(const ViewPoint& p) {
    ++work;
    const auto piece = t_.pen.penLineTo(p.u, p.v);
    if (!piece) return;
    const PixelSegment s{toPixel(piece->fromU), toPixel(height_ - piece->fromV),
                         toPixel(piece->toU), toPixel(height_ - piece->toV)};
    lines_.push_back(s);
    if (doubled) {
      // A second line a pixel beside the first, across its direction: two pixels wide, drawn
      // in one run with the thin lines instead of segment by segment as a wide pen is.
      const bool flat = std::abs(s.x2 - s.x1) >= std::abs(s.y2 - s.y1);
      lines_.push_back({s.x1 + !flat, s.y1 + flat, s.x2 + !flat, s.y2 + flat});
    }
    if (lines_.size() >= kRun) flush();
  }
  void flush() {
    if (lines_.empty()) return;
    t_.canvas->drawLines(lines_);
    lines_.clear();
  }
  long work = 0;
  // Each segment drawn twice, a pixel apart (a two-pixel line on the surface).
  bool doubled = false;

 private:
  DrawTarget& t_;
  const ViewTransform& view_;
  double height_;
  std::vector<PixelSegment> lines_;
};

WorldBox triangleBox(const TerrainMesh& m, const std::array<std::uint32_t, 3>& t) {
  WorldBox b{m.x[t[0]], m.y[t[0]], m.x[t[0]], m.y[t[0]]};
  for (int k = 1; k < 3; ++k) {
    b.minX = std::min(b.minX, m.x[t[k]]);
    b.maxX = std::max(b.maxX, m.x[t[k]]);
    b.minY = std::min(b.minY, m.y[t[k]]);
    b.maxY = std::max(b.maxY, m.y[t[k]]);
  }
  return b;
}

WorldBox polylineBox(const ContourSet& c, const ContourPolyline& line) {
  WorldBox b{c.x[line.first], c.y[line.first], c.x[line.first], c.y[line.first]};
  for (std::size_t k = line.first + 1; k < line.first + line.count; ++k) {
    b.minX = std::min(b.minX, c.x[k]);
    b.maxX = std::max(b.maxX, c.x[k]);
    b.minY = std::min(b.minY, c.y[k]);
    b.maxY = std::max(b.maxY, c.y[k]);
  }
  return b;
}

// Bit e of a triangle's mask draws its edge from vertex e to vertex e + 1. An inner edge runs
// both ways in its two triangles (both counter-clockwise) and is drawn where it runs from the
// lower vertex number; a border edge, in one triangle only, is drawn whichever way it runs.
std::vector<std::uint8_t> edgesToDraw(const TerrainMesh& mesh) {
  const auto key = [](std::uint32_t a, std::uint32_t b) {
    return static_cast<std::uint64_t>(a) << 32 | b;
  };
  std::vector<std::uint64_t> rising;
  rising.reserve(mesh.triangles.size() * 3 / 2 + 1);
  for (const auto& t : mesh.triangles) {
    for (int e = 0; e < 3; ++e) {
      if (t[e] < t[(e + 1) % 3]) rising.push_back(key(t[e], t[(e + 1) % 3]));
    }
  }
  std::sort(rising.begin(), rising.end());
  std::vector<std::uint8_t> mask(mesh.triangles.size(), 0);
  for (std::size_t k = 0; k < mesh.triangles.size(); ++k) {
    const auto& t = mesh.triangles[k];
    for (int e = 0; e < 3; ++e) {
      const std::uint32_t a = t[e], b = t[(e + 1) % 3];
      if (a < b || !std::binary_search(rising.begin(), rising.end(), key(b, a))) {
        mask[k] |= static_cast<std::uint8_t>(1u << e);
      }
    }
  }
  return mask;
}

}  // namespace

void TerrainPicture::clear() {
  valid_ = false;
  edgeMaskValid_ = false;
  edgeMask_.clear();
  contours_.clear();
  triangles_.build({});
  contourLines_.build({});
}

ContourStatus TerrainPicture::update(const TerrainModel& model, double interval, int indexEvery) {
  const bool sameModel = valid_ && revision_ == model.revision();
  if (sameModel && interval == interval_ && indexEvery == indexEvery_) return status_;
  const TerrainMesh& mesh = model.mesh();
  if (!sameModel) {
    edgeMaskValid_ = false;
    std::vector<WorldBox> boxes(mesh.triangles.size() + 1);
    for (std::size_t t = 0; t < mesh.triangles.size(); ++t) {
      boxes[t + 1] = triangleBox(mesh, mesh.triangles[t]);
    }
    triangles_.build(boxes);
  }
  ContourOptions options;
  options.interval = interval;
  options.indexEvery = indexEvery;
  status_ = computeContours(mesh, options, contours_);
  if (status_ != ContourStatus::Done) contours_.clear();
  std::vector<WorldBox> boxes(contours_.lines.size() + 1);
  for (std::size_t k = 0; k < contours_.lines.size(); ++k) {
    boxes[k + 1] = polylineBox(contours_, contours_.lines[k]);
  }
  contourLines_.build(boxes);
  valid_ = true;
  revision_ = model.revision();
  interval_ = interval;
  indexEvery_ = indexEvery;
  return status_;
}

bool TerrainPicture::drawTriangles(DrawTarget& t, const TerrainMesh& mesh, bool blackPrint,
                                   const std::function<bool()>& progress) {
  if (!t.canvas || mesh.triangles.empty()) return true;
  if (!edgeMaskValid_ || edgeMask_.size() != mesh.triangles.size()) {
    edgeMask_ = edgesToDraw(mesh);
    edgeMaskValid_ = true;
  }
  t.setPenWidth(1);
  t.setPenColour(blackPrint ? ColourTable::kBlack : kTriangleColour);
  bool all = false;
  triangles_.near(viewWorldBox(t.view(), 1), near_, all);
  const std::size_t visits = all ? mesh.triangles.size() : near_.size();
  SegmentPainter paint(t);
  long nextProgress = kProgressWork;
  for (std::size_t k = 0; k < visits; ++k) {
    const std::size_t at = all ? k : static_cast<std::size_t>(near_[k] - 1);
    const auto& tri = mesh.triangles[at];
    const std::uint8_t mask = edgeMask_[at];
    const ViewPoint p[3] = {paint.screen(mesh.x[tri[0]], mesh.y[tri[0]]),
                            paint.screen(mesh.x[tri[1]], mesh.y[tri[1]]),
                            paint.screen(mesh.x[tri[2]], mesh.y[tri[2]])};
    for (int e = 0; e < 3; ++e) {
      if (!(mask & (1u << e))) continue;
      const ViewPoint& a = p[e];
      const ViewPoint& b = p[(e + 1) % 3];
      if (SegmentPainter::samePixel(a, b)) continue;
      paint.moveTo(a);
      paint.lineTo(b);
    }
    if (paint.work >= nextProgress && progress) {
      nextProgress = paint.work + kProgressWork;
      paint.flush();
      if (!progress()) return false;
    }
  }
  paint.flush();
  t.restorePen();
  return true;
}

bool TerrainPicture::drawContours(DrawTarget& t, bool blackPrint, double labelSize,
                                  const std::function<bool()>& progress) {
  if (!t.canvas || contours_.lines.empty()) return true;
  const int colour = blackPrint ? ColourTable::kBlack : kContourColour;
  bool all = false;
  contourLines_.near(viewWorldBox(t.view(), 1), near_, all);
  const std::size_t visits = all ? contours_.lines.size() : near_.size();
  long nextProgress = kProgressWork;
  // Intermediate contours first, index contours over them.
  for (const bool index : {false, true}) {
    t.setPenColour(colour);
    // On the surface the index contours are doubled thin lines; on paper a wide pen.
    const bool doubled = index && t.printMode == 0;
    t.setPenWidth(index && !doubled ? 2 : 1);
    SegmentPainter paint(t);
    paint.doubled = doubled;
    for (std::size_t k = 0; k < visits; ++k) {
      const ContourPolyline& line =
          contours_.lines[all ? k : static_cast<std::size_t>(near_[k] - 1)];
      if (line.index != index || line.count < 2) continue;
      const std::size_t end = line.first + line.count;
      ViewPoint last = paint.screen(contours_.x[line.first], contours_.y[line.first]);
      paint.moveTo(last);
      const ViewPoint first = last;
      for (std::size_t v = line.first + 1; v < end; ++v) {
        const ViewPoint p = paint.screen(contours_.x[v], contours_.y[v]);
        // Vertices less than a pixel from the last one drawn add nothing to the picture.
        if (v + 1 < end && SegmentPainter::nearPixel(p, last)) continue;
        paint.lineTo(p);
        last = p;
      }
      if (line.closed && !SegmentPainter::samePixel(last, first)) paint.lineTo(first);
      if (paint.work >= nextProgress && progress) {
        nextProgress = paint.work + kProgressWork;
        paint.flush();
        if (!progress()) return false;
      }
    }
  }
  t.setPenWidth(1);
  t.restorePen();
  if (labelSize <= 0) return true;
  // One label in a cell of the surface at most, so that a whole-extent view stays legible and
  // does not spend its time on text.
  const ViewTransform& view = t.view();
  const int columns = view.viewWidth / kLabelCell + 1;
  std::vector<bool> taken(static_cast<std::size_t>(columns) *
                          static_cast<std::size_t>(view.viewHeight / kLabelCell + 1));
  for (const ContourLabel& label : contours_.labels) {
    const ViewPoint p = view.worldToScreen(label.x, label.y);
    const double py = view.viewHeight - p.v;
    if (!(p.u >= 0 && p.u < view.viewWidth && py >= 0 && py < view.viewHeight)) continue;
    const std::size_t cell =
        static_cast<std::size_t>(py / kLabelCell) * static_cast<std::size_t>(columns) +
        static_cast<std::size_t>(p.u / kLabelCell);
    if (taken[cell]) continue;
    taken[cell] = true;
    t.drawCentredLabel(label.text, colour, label.x, label.y, label.angle * std::numbers::pi / 180,
                       labelSize);
  }
  return true;
}

void drawTerrainLines(DrawTarget& t, const std::vector<TerrainLine>& lines, bool blackPrint) {
  if (!t.canvas || lines.empty()) return;
  t.setPenColour(blackPrint ? ColourTable::kBlack : kCodeLineColour);
  t.setPenWidth(2);
  SegmentPainter paint(t);
  for (const TerrainLine& line : lines) {
    if (line.vertices.size() < 2) continue;
    const ViewPoint first = paint.screen(line.vertices[0].x, line.vertices[0].y);
    paint.moveTo(first);
    for (std::size_t v = 1; v < line.vertices.size(); ++v) {
      paint.lineTo(paint.screen(line.vertices[v].x, line.vertices[v].y));
    }
    if (line.closed) paint.lineTo(first);
  }
  paint.flush();
  t.setPenWidth(1);
  t.restorePen();
}

}  // namespace merilon
