/*
 * DrawTarget draws world geometry and labels on an optional canvas. It maps world coordinates to
 * view units through view_, clips lines through pen, and flips the vertical axis with viewHeight -
 * v, because the canvas y runs downwards. The pen colour, width and style are kept in fields, and
 * applyPen reapplies them after methods that set the canvas pen or brush for their own use.
 * printMode nonzero marks paper output: widths and marker sizes are then scaled by pixelUnit. The
 * label font is cached by size in labelFontSize_, and -1 forces a reload whenever another font has
 * been set.
 */
#include "drawing/draw_target.h"

#include <algorithm>
#include <numbers>

namespace merilon {

void DrawTarget::setClipToView() {
  // Forgets the cached label font and clips to the whole view from 0,0 to viewWidth,viewHeight.
  labelFontSize_ = -1;
  pen.window =
      ClipWindow{0, 0, static_cast<double>(view_.viewWidth), static_cast<double>(view_.viewHeight)};
}

int DrawTarget::targetPixels(double w) const {
  // On screen the width is taken as pixels. When printing it is scaled by pixelUnit and never
  // drops below 1, so a width that would round to nothing still draws.
  return printMode == 0 ? toPixel(w) : std::max(1, toPixel(w * pixelUnit()));
}

void DrawTarget::applyPen() {
  if (canvas) canvas->setPen(penColour, targetPixels(penWidth), penStyle);
}

void DrawTarget::clearTarget() {
  if (!canvas) return;
  // The pen mode is reset to Copy only on screen. The fill uses an invisible pen and extends one
  // unit past the canvas size; afterwards the style is solid, the pen is reapplied and the brush
  // takes the pen colour.
  if (printMode == 0) canvas->setPenMode(PenMode::Copy);
  canvas->setPen(backgroundColour, 1, PenStyle::Invisible);
  canvas->setBrush(backgroundColour, true);
  canvas->rectangle(0, 0, canvas->width() + 1, canvas->height() + 1);
  penStyle = PenStyle::Solid;
  applyPen();
  canvas->setBrush(penColour, true);
}

void DrawTarget::setPenWidth(int w) {
  // Widths above 200 are capped at 200.
  penWidth = std::min(w, 200);
  applyPen();
}

void DrawTarget::setPenStyle(int n) {
  // Style numbers are clamped to 1..6. Any style other than 1 and 6 forces the width to 1, and the
  // width stays 1 after switching back; setPenStyle(3) with width 5 leaves width 1.
  n = std::clamp(n, 1, 6);
  if (n != 1 && n != 6) penWidth = 1;
  penStyle = static_cast<PenStyle>(n);
  applyPen();
}

void DrawTarget::setPenColour(int index) {
  penColour = colours[index];
  applyPen();
}

void DrawTarget::restorePen() { applyPen(); }

void DrawTarget::rubberPen() {
  // Sets colour 33 at width 1 on the canvas without touching the stored pen fields, so restorePen
  // brings the stored pen back.
  if (canvas) canvas->setPen(colours[33], 1, PenStyle::Solid);
}

void DrawTarget::worldPen(int mode, double x, double y) {
  const ViewPoint p = view_.worldToScreen(x, y);
  // Mode 0 moves the pen and any other mode draws a line to the point.
  if (mode == 0) {
    penMoveTo(p.u, p.v);
  } else {
    penLineTo(p.u, p.v);
  }
}

void DrawTarget::penMoveTo(double u, double v) {
  // The clipping pen decides whether the move takes effect; the canvas follows only then.
  if (pen.penMoveTo(u, v) && canvas) canvas->moveTo(toPixel(u), toPixel(view_.viewHeight - v));
}

void DrawTarget::penLineTo(double u, double v) {
  // penLineTo yields the clipped piece, or nothing when the segment lies outside the window. Each
  // piece is drawn from its own start, so a piece whose start was clipped begins at the window
  // edge.
  const auto piece = pen.penLineTo(u, v);
  if (!piece || !canvas) return;
  const double h = view_.viewHeight;
  canvas->moveTo(toPixel(piece->fromU), toPixel(h - piece->fromV));
  canvas->lineTo(toPixel(piece->toU), toPixel(h - piece->toV));
}

bool DrawTarget::markerAt(int colourIndex, double x, double y, Marker& marker) const {
  const ViewPoint p = view_.worldToScreen(x, y);
  const double py = view_.viewHeight - p.v;
  // Only points inside the view, edges included, give a marker, placed in the canvas's downward y.
  if (!(p.u >= 0 && p.u <= view_.viewWidth && py >= 0 && py <= view_.viewHeight)) return false;
  marker = Marker{toPixel(p.u), toPixel(py), colours[colourIndex]};
  return true;
}

void DrawTarget::drawPointMarker(int colourIndex, double x, double y) {
  Marker m;
  if (!canvas || !markerAt(colourIndex, x, y, m)) return;
  // A side above 4 means printing, so the single marker goes through drawMarkers' paper branch as
  // a span of one.
  if (markerSide() > 4) return drawMarkers(std::span<const Marker>(&m, 1));
  canvas->setPen(m.colour, 1, PenStyle::Solid);
  canvas->setBrush(Rgb{255, 255, 255}, true);
  // A white square spanning 2 units each way from the centre, outlined in the marker colour; the
  // stored pen is reapplied afterwards.
  canvas->rectangle(m.x - 2, m.y - 2, m.x + 2, m.y + 2);
  applyPen();
}

int DrawTarget::markerSide() const { return toPixel(4 * pixelUnit()); }

void DrawTarget::drawMarkers(std::span<const Marker> markers) {
  if (!canvas || markers.empty()) return;
  const int side = markerSide();
  // At 4 or fewer units the canvas draws the markers itself.
  if (side <= 4) {
    canvas->drawMarkers(markers);
  } else {
    // On paper a marker of 4 printer pixels would be a speck: the square is as large as on the
    // screen, filled in its colour with the white inside left by the outline's width.
    const int outline = targetPixels(1);
    canvas->setPen(Rgb{255, 255, 255}, 1, PenStyle::Invisible);
    for (const Marker& m : markers) {
      // With side 12 and outline 3, the coloured square runs from x-6 to x+6 and the white one
      // from x-3 to x+3, leaving a 3-unit coloured frame.
      const int x0 = m.x - side / 2, y0 = m.y - side / 2;
      canvas->setBrush(m.colour, true);
      canvas->rectangle(x0, y0, x0 + side, y0 + side);
      canvas->setBrush(Rgb{255, 255, 255}, true);
      canvas->rectangle(x0 + outline, y0 + outline, x0 + side - outline, y0 + side - outline);
    }
  }
  applyPen();
}

Rgb DrawTarget::labelColour(int index) const {
  // Indices outside 1..kEntries, and index 5, fall back to black.
  return index >= 1 && index <= ColourTable::kEntries && index != 5 ? colours[index]
                                                                    : colours[ColourTable::kBlack];
}

void DrawTarget::useLabelFont(int size) {
  // The font is reset only when the size changes; the character width and font resolution are read
  // once per font.
  if (size == labelFontSize_) return;
  canvas->setFont(fontName, size);
  labelFontSize_ = size;
  labelCharWidth_ = canvas->maxCharWidth();
  labelPpi_ = canvas->fontPixelsPerInch();
}

double DrawTarget::labelMargin(std::size_t length, double sizePoints) {
  // Returns -1 without a canvas or when the size is not below the view height. A charWidth of 10,
  // length 5, ppi 96 and 12 pt give 100 + 16 + 2 = 118.
  if (!canvas || !(view_.viewHeight > sizePoints)) return -1;
  useLabelFont(toPixel(sizePoints));
  return 2.0 * labelCharWidth_ * static_cast<double>(length) + labelPpi_ * sizePoints / 72 + 2;
}

bool DrawTarget::labelMayShow(std::size_t length, double x, double y, double sizePoints) {
  // A quick test before drawing, with the same margin as labelMargin: true when the point lies
  // within that margin of the view.
  if (!canvas || !(view_.viewHeight > sizePoints)) return false;
  useLabelFont(toPixel(sizePoints));
  const ViewPoint p = view_.worldToScreen(x, y);
  const double h = labelPpi_ * sizePoints / 72;
  // Every anchor's corner lies within w of the point across and h + w along; a point farther
  // off than twice the widest text cannot show.
  const double m = 2.0 * labelCharWidth_ * static_cast<double>(length) + h + 2;
  const double py = view_.viewHeight - p.v;
  return p.u >= -m && p.u <= view_.viewWidth + m && py >= -m && py <= view_.viewHeight + m;
}

void DrawTarget::drawLabel(const std::string& text, int colourIndex, int anchor, double x, double y,
                           double sizePoints) {
  if (!canvas || !(view_.viewHeight > sizePoints)) return;
  const Rgb colour = labelColour(colourIndex);
  const ViewPoint p = view_.worldToScreen(x, y);
  useLabelFont(toPixel(sizePoints));
  const double h = labelPpi_ * sizePoints / 72;
  // Text 4 units high or less is not drawn.
  if (h <= 4) return;
  const double w = canvas->textWidth(text);
  const double top = view_.viewHeight - p.v;
  double px = p.u, py = top;
  // Anchors 0–2 put the point at the text's bottom edge and anchor 5 centres the text vertically
  // and ends it at the point. Anchors 6–8 and the default put the text's top at the point. Within
  // a row, the three anchors start, centre or end the text at the point.
  switch (anchor) {
    case 0:
    case 1:
    case 2:
      py = top - toPixel(h);
      px = anchor == 0 ? p.u : anchor == 1 ? p.u - w / 2 : p.u - w;
      break;
    case 5:
      py = top - toPixel(h) / 2.0;
      px = p.u - w;
      break;
    case 6:
    case 7:
    case 8:
      px = anchor == 6 ? p.u : anchor == 7 ? p.u - w / 2 : p.u - w;
      break;
    default:
      break;
  }
  // Text lying more than its width outside the view is skipped.
  if (px < -w || py < -w || px > view_.viewWidth + w || py > view_.viewHeight + w) return;
  canvas->drawText(toPixel(px), toPixel(py), text, colour, 0);
}

void DrawTarget::drawWorldText(const std::string& text, int colourIndex, int anchor, double x,
                               double y, double rotation, double height) {
  if (!canvas) return;
  // Anchors 3–5 are treated as anchor 0.
  if (anchor >= 3 && anchor <= 5) anchor = 0;
  const ViewPoint p = view_.worldToScreen(x, y);
  const double r = rotation - view_.angle;
  // The escapement is in tenths of a degree, so r = π/2 gives 900.
  const double escapement = r * 180 / std::numbers::pi * 10;
  const double hp = height * view_.scaleX;
  if (!(view_.viewHeight > hp) || !(hp > 4)) return;
  const int ppi = canvas->fontPixelsPerInch();
  // Pixels are converted to points as pixels·72/ppi in integer arithmetic: hp 24 at ppi 96 gives
  // 18. On paper the unrounded hp is converted instead.
  int points = toPixel(hp) * 72 / ppi;
  // On paper the text is hp printer pixels high (the page's resolution is the printer's) and is
  // anchored by its printed width.
  if (printMode != 0) points = toPixel(hp * 72 / ppi);
  canvas->setFont(fontName, std::max(points, 1));
  labelFontSize_ = -1;
  const double w = canvas->textWidth(text);
  const double cr = std::cos(r), sr = std::sin(r);
  double px = p.u, py = view_.viewHeight - p.v;
  // Anchors 6–8 move the start across the baseline by the text height, turned by r.
  if (anchor >= 6) {
    px = p.u - sr * hp;
    py = view_.viewHeight - (p.v + cr * hp);
  }
  const int along = anchor % 3;  // 0 starting at the point, 1 centred, 2 ending at it
  // The shift runs back along the rotated baseline; sin r is added to y because the canvas y runs
  // downwards.
  if (along == 1) {
    px -= cr * w / 2;
    py += sr * w / 2;
  } else if (along == 2) {
    px -= cr * w;
    py += sr * w;
  }
  if (px < -w || py < -w || px > view_.viewWidth + w || py > view_.viewHeight + w) return;
  drawRotatedText(text, toPixel(px), toPixel(py), colourIndex, toPixel(escapement));
}

void DrawTarget::drawRotatedText(const std::string& text, int x, int y, int colourIndex,
                                 int escapement) {
  if (canvas) canvas->drawText(x, y, text, labelColour(colourIndex), escapement);
}

void DrawTarget::drawCentredLabel(const std::string& text, int colourIndex, double x, double y,
                                  double angle, double sizePoints) {
  if (!canvas || !(view_.viewHeight > sizePoints)) return;
  useLabelFont(toPixel(sizePoints));
  const double h = labelPpi_ * sizePoints / 72;
  if (h <= 4) return;
  const double w = canvas->textWidth(text);
  const ViewPoint p = view_.worldToScreen(x, y);
  const double r = angle - view_.angle;
  const double cr = std::cos(r), sr = std::sin(r);
  // From the centre back half the width along the text and half the height up across it (the
  // surface's y runs downwards).
  const double px = p.u - cr * w / 2 - sr * h / 2;
  const double py = view_.viewHeight - p.v + sr * w / 2 - cr * h / 2;
  if (px < -w || py < -w || px > view_.viewWidth + w || py > view_.viewHeight + w) return;
  drawRotatedText(text, toPixel(px), toPixel(py), colourIndex,
                  toPixel(r * 180 / std::numbers::pi * 10));
}

// Eight steps of π/4 go from angle 0 round to 2π. The 0.0001 keeps the last step from being lost
// to rounding, so the outline closes.
void DrawTarget::drawOctagon(double x, double y, double radius) {
  worldPen(0, x + radius, y);
  for (double t = std::numbers::pi / 4; t < 2 * std::numbers::pi + 0.0001;
       t += std::numbers::pi / 4) {
    worldPen(1, x + radius * std::cos(t), y + radius * std::sin(t));
  }
}

void DrawTarget::drawHalfOctagon(double x, double y, double radius, double startAngle) {
  const double a = startAngle;
  worldPen(0, x + radius * std::cos(a), y + radius * std::sin(a));
  // Four segments over five points from startAngle to startAngle + π, the last one kept by the
  // same 0.0001 slack.
  for (double t = a; t < a + std::numbers::pi + 0.0001; t += std::numbers::pi / 4) {
    worldPen(1, x + radius * std::cos(t), y + radius * std::sin(t));
  }
}

void DrawTarget::Okno(int x1, int y1, int x2, int y2, PenMode mode) {
  if (!canvas) return;
  canvas->setPenMode(mode);
  canvas->setBrush(penColour, false);
  // The corners are normalised with min and max, so any two opposite corners work. The given pen
  // mode applies only to this rectangle and is set back to Copy afterwards.
  canvas->rectangle(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  canvas->setPenMode(PenMode::Copy);
}

void DrawTarget::drawRubberLine(int x1, int y1, int x2, int y2, PenMode mode) {
  if (!canvas) return;
  // The given pen mode applies only to this line and is set back to Copy afterwards.
  canvas->setPenMode(mode);
  canvas->setBrush(penColour, false);
  canvas->moveTo(x1, y1);
  canvas->lineTo(x2, y2);
  canvas->setPenMode(PenMode::Copy);
}

}  // namespace merilon
