// Windows on screens smaller than the windows (a laptop at 200 %): a window takes at most the
// screen's available area, and what no longer fits in it scrolls.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QScrollArea;
class QWidget;

namespace merilon::qt {

// The client size of a window whose content wants `content`, with `frame` around it (title bar
// and borders), on `available`: the content's size where the frame fits, else cut to the area in
// that direction; a direction that is cut scrolls, and its scroll bar (`scrollBar` wide) is added
// across where there is room for it.
QSize fittedClientSize(const QSize& content, const QRect& available, const QMargins& frame,
                       int scrollBar);

// The frame the window manager puts around the window: the real one once it has been shown,
// else an estimate that is not smaller than usual frames.
QMargins windowFrame(const QWidget& window);

// The available area of the screen the window is on (or of the primary screen).
QRect availableArea(const QWidget& window);

// Shrinks a resizable window whose frame would not fit in `available`.
void shrinkToFit(QWidget& window, const QRect& available);

// A scroll area without a frame that shows `content` whole where there is room and scrolls it
// where there is not.
QScrollArea* scrollingArea(QWidget* content, QWidget* parent);

}  // namespace merilon::qt
