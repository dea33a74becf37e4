/*
 * Brings a window back into view: clears only its minimised flag, then shows, raises and activates
 * it.
 */
#include "window_state.h"

#include <QWidget>

namespace merilon::qt {

void showRestored(QWidget& window) {
  if (window.isMinimized()) {
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  }
  window.show();
  window.raise();
  window.activateWindow();
}

}  // namespace merilon::qt
