/*
 * Holds an offscreen QtCanvas that the owner's paint callback draws on in redraw. paintEvent only
 * copies the canvas image to the widget. Each resize first matches the canvas to the widget's size
 * and pixel ratio, then redraws.
 */
#include "picture_surface.h"

#include <QPainter>
#include <utility>

namespace merilon::qt {

PictureSurface::PictureSurface(QWidget& window, std::function<void(Canvas&)> paint)
    : QWidget(&window), paint_(std::move(paint)), canvas_(640, 360, window.devicePixelRatioF()) {
  setObjectName("Surface");
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureSurface::redraw() {
  paint_(canvas_);
  update();
}

void PictureSurface::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, canvas_.image());
}

void PictureSurface::resizeEvent(QResizeEvent*) {
  canvas_.resize(width(), height(), devicePixelRatioF());
  redraw();
}

}  // namespace merilon::qt
