// The part of a picture window (the terrain profile, the cross-section viewer) that shows the
// form's picture: a Qt canvas the form paints on, drawn afresh on every resize and change.
#pragma once

#include <QWidget>
#include <functional>

#include "qt_canvas.h"

namespace merilon::qt {

class PictureSurface : public QWidget {
 public:
  // `paint` is the form's drawing of its picture on a canvas of the surface's size.
  PictureSurface(QWidget& window, std::function<void(Canvas&)> paint);
  QtCanvas& canvas() { return canvas_; }
  void redraw();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::function<void(Canvas&)> paint_;
  QtCanvas canvas_;
};

}  // namespace merilon::qt
