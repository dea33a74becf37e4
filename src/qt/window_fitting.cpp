/*
 * Keeps windows within the screen's available area. fittedClientSize works only on sizes,
 * windowFrame and availableArea supply its inputs, shrinkToFit combines them for a live window,
 * and scrollingArea wraps content that may no longer fit.
 */
#include "window_fitting.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace merilon::qt {

QSize fittedClientSize(const QSize& content, const QRect& available, const QMargins& frame,
                       int scrollBar) {
  // The room is kept at 1 or more, so a frame larger than the area still gives a usable size.
  const int roomWidth = std::max(1, available.width() - frame.left() - frame.right());
  const int roomHeight = std::max(1, available.height() - frame.top() - frame.bottom());
  int width = content.width();
  int height = content.height();
  // For content 800×1200 in room 1000×900 with a 16 bar: it scrolls down, so the width becomes 816
  // and the height is cut to 900, giving 816×900.
  const bool scrollsDown = height > roomHeight;
  const bool scrollsAcross = width > roomWidth;
  if (scrollsDown) width += scrollBar;
  if (scrollsAcross) height += scrollBar;
  return {std::min(width, roomWidth), std::min(height, roomHeight)};
}

QMargins windowFrame(const QWidget& window) {
  const QRect outer = window.frameGeometry();
  const QRect inner = window.geometry();
  // Before the window is shown, frameGeometry equals geometry, so the estimate below is used
  // instead.
  if (window.isVisible() && outer != inner) {
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
  }
  // Not shown yet: a title bar and thin borders, on the large side.
  const int title = std::max(30, window.style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8);
  return {4, title, 4, 4};
}

QRect availableArea(const QWidget& window) {
  const QScreen* screen = window.screen() ? window.screen() : QApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

void shrinkToFit(QWidget& window, const QRect& available) {
  if (available.isEmpty()) return;
  const QSize fitted = fittedClientSize(window.size(), available, windowFrame(window), 0);
  // The result is never smaller than the window's minimum size, and no scroll bar width is added.
  if (fitted != window.size()) window.resize(fitted.expandedTo(window.minimumSize()));
}

QScrollArea* scrollingArea(QWidget* content, QWidget* parent) {
  auto* area = new QScrollArea(parent);
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setWidget(content);
  return area;
}

}  // namespace merilon::qt
