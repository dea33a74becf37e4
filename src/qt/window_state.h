// Bringing a program window back: from the task bar, behind other windows or not yet shown.
#pragma once

class QWidget;

namespace merilon::qt {

// Shows the window restored from a minimised state (a maximised one stays maximised), raised
// over the other windows and active.
void showRestored(QWidget& window);

}  // namespace merilon::qt
