/*
 * Implements the Qt view of the drawing window. The central DrawingSurface owns a QtCanvas,
 * repaints whenever the canvas presents, and turns mouse, wheel and resize events into the
 * TGRAFIKA form's EKRAN and Form handlers. The main window builds the forty tool buttons and both
 * menus from the form's item lists. Every handler goes through run(), which calls
 * Program::runHandler and then has the platform sync all views, so syncFromModel mirrors captions,
 * checks, availability, progress, status and cursor. The constructor hands the form the canvas and
 * the destructor takes it back, while moves and resizes copy the frame geometry into the form.
 */
#include "drawing_window_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>
#include <QWheelEvent>
#include <map>

#include "control_binding.h"
#include "drawing/drawing_window.h"
#include "qt_platform.h"
#include "qt_text.h"
#include "shell/program.h"
#include "window_fitting.h"
#include "window_state.h"

// The icons live in the views' static library; its resources are registered explicitly.
static void initDrawingResources() { Q_INIT_RESOURCE(drawing); }

namespace merilon::qt {
namespace {

// Any button other than right or middle, extra buttons included, counts as Left.
MouseButton toButton(Qt::MouseButton b) {
  if (b == Qt::RightButton) return MouseButton::Right;
  if (b == Qt::MiddleButton) return MouseButton::Middle;
  return MouseButton::Left;
}

// Default, and any shape without a case, falls through to the arrow cursor.
Qt::CursorShape toCursor(CursorShape c) {
  switch (c) {
    case CursorShape::PointingHand:
      return Qt::PointingHandCursor;
    case CursorShape::SizeAll:
      return Qt::SizeAllCursor;
    case CursorShape::Help:
      return Qt::WhatsThisCursor;
    case CursorShape::Cross:
      return Qt::CrossCursor;
    case CursorShape::Wait:
      return Qt::WaitCursor;
    case CursorShape::Default:
      break;
  }
  return Qt::ArrowCursor;
}

}  // namespace

DrawingSurface::DrawingSurface(DrawingWindowView& view)
    : QWidget(&view), view_(view), canvas_(640, 400, view.devicePixelRatioF()) {
  setObjectName("EKRAN");
  // paintEvent covers the whole widget with the image, so Qt does not need to clear the background
  // first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Each present from the canvas schedules a repaint of the surface.
  canvas_.onPresent = [this] { update(); };
}

void DrawingSurface::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, canvas_.image());
}

void DrawingSurface::resizeEvent(QResizeEvent*) {
  // The canvas takes the new size before the handler runs. FormResize receives the main window's
  // width and height, not the surface's.
  canvas_.resize(width(), height(), devicePixelRatioF());
  view_.run([this] {
    int w = view_.width(), h = view_.height();
    view_.model().FormResize(w, h);
  });
}

void DrawingSurface::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  const MouseButton b = toButton(e->button());
  // Whether to show the pop-up is decided before MouseDown runs, and the menu opens only after the
  // handler has returned.
  const bool popup = view_.model().popupWanted(b);
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  view_.run([&] { view_.model().EKRANMouseDown(b, shift, p.x(), p.y()); });
  if (popup) view_.popupMenu()->popup(e->globalPosition().toPoint());
}

void DrawingSurface::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  view_.run([&] { view_.model().EKRANMouseMove(shift, p.x(), p.y()); });
}

void DrawingSurface::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  view_.run([&] { view_.model().EKRANMouseUp(toButton(e->button()), shift, p.x(), p.y()); });
}

void DrawingSurface::wheelEvent(QWheelEvent* e) {
  // One step per notch (120 units); touchpads send smaller parts that add up.
  wheelRemainder_ += e->angleDelta().y();
  // The integer division truncates toward zero. For example, two touchpad events of 60 give 0
  // steps and then 1 step with remainder 0, and a delta of -130 gives -1 step and leaves -10.
  const int steps = wheelRemainder_ / 120;
  wheelRemainder_ -= steps * 120;
  const QPoint p = e->position().toPoint();
  if (steps != 0) view_.run([&] { view_.model().EKRANMouseWheel(steps, p.x(), p.y()); });
}

DrawingWindowView::DrawingWindowView(Program& program, QtPlatform& platform, QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      program_(program),
      model_(program.GRAFIKA),
      platform_(platform) {
  // The resources must be registered before buildToolbar loads the ":/drawing" icons.
  initDrawingResources();
  setObjectName("GRAFIKA");
  setMinimumSize(640, 400);
  resize(1000, 700);
  // The 1000x700 default is passed to shrinkToFit together with the available area.
  shrinkToFit(*this, availableArea(*this));
  surface_ = new DrawingSurface(*this);
  setCentralWidget(surface_);
  // The form draws on the surface's canvas from here on; the destructor sets it back to null.
  model_.setSurface(&surface_->canvas());
  buildToolbar();
  buildMenus();
  status_ = new QLabel(this);
  statusBar()->addWidget(status_, 1);
  progress_ = new QProgressBar(this);
  progress_->setMaximumWidth(240);
  statusBar()->addPermanentWidget(progress_);
  abort_ = new QPushButton(this);
  // The object names match the form's control names (GRAFIKA, EKRAN, Button1, ToolButtonN).
  abort_->setObjectName("Button1");
  statusBar()->addPermanentWidget(abort_);
  connect(abort_, &QPushButton::clicked, this, [this] { run([this] { model_.Button1Click(); }); });
  platform_.registerView(model_, *this);
  syncFromModel();
}

DrawingWindowView::~DrawingWindowView() {
  platform_.unregisterView(model_);
  model_.setSurface(nullptr);
}

void DrawingWindowView::buildToolbar() {
  auto* bar = new QToolBar(this);
  bar->setObjectName("ToolBar1");
  bar->setMovable(false);
  bar->setIconSize(QSize(24, 24));
  addToolBar(Qt::TopToolBarArea, bar);
  // The buttons fill tools_[1..40], and slot 0 of the 41 stays null.
  for (int n = 1; n <= 40; ++n) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString("ToolButton%1").arg(n));
    b->setIcon(QIcon(QString(":/drawing/tool%1.svg").arg(n)));
    b->setCheckable(true);
    b->setAutoRaise(true);
    connect(b, &QToolButton::clicked, this,
            [this, n] { run([this, n] { model_.ToolButtonClick(n); }); });
    tools_[static_cast<std::size_t>(n)] = b;
    // The toolbar keeps its own action per widget; visibility goes through it.
    bar->addWidget(b)->setObjectName(QString("ToolButton%1Action").arg(n));
    // The separators after buttons 9, 18, 26 and 30 split the toolbar into five groups.
    if (n == 9 || n == 18 || n == 26 || n == 30) bar->addSeparator();
  }
}

void DrawingWindowView::buildMenus() {
  // Items are grouped by their menu name into one top-level menu each, and each menu is created
  // where its name first appears.
  std::map<std::string, QMenu*> menus;
  for (const MenuItem& item : model_.mainMenu) {
    QMenu*& menu = menus[item.menu];
    if (!menu) menu = menuBar()->addMenu(toQt(item.menu));
    // A caption of "-" stands for a separator, not an action.
    if (item.caption == "-") {
      menu->addSeparator();
      continue;
    }
    QAction* a = menu->addAction(toQt(item.caption));
    a->setCheckable(item.checkable);
    if (!item.shortcut.empty()) a->setShortcut(QKeySequence(toQt(item.shortcut)));
    // The command and layer are copied into the lambda, so the slot does not read the item again.
    const DrawingCommand command = item.command;
    const int layer = item.layer;
    connect(a, &QAction::triggered, this, [this, command, layer] {
      run([this, command, layer] { model_.run(command, layer); });
    });
    // The pointer into model_.mainMenu lets syncFromModel read the item's current checked flag and
    // command.
    actions_.emplace_back(a, &item);
  }
  // The pop-up items are not recorded in actions_, so syncFromModel never touches their check or
  // enabled state.
  popup_ = new QMenu(this);
  for (const MenuItem& item : model_.popupMenu) {
    if (item.caption == "-") {
      popup_->addSeparator();
      continue;
    }
    QAction* a = popup_->addAction(toQt(item.caption));
    const DrawingCommand command = item.command;
    const int layer = item.layer;
    connect(a, &QAction::triggered, this, [this, command, layer] {
      run([this, command, layer] { model_.run(command, layer); });
    });
  }
}

void DrawingWindowView::run(const std::function<void()>& handler) {
  program_.runHandler(handler);
  // The sync after every handler mirrors all registered views, not just this window.
  platform_.syncAllViews();
}

QString DrawingWindowView::statusText() const { return status_->text(); }

void DrawingWindowView::syncFromModel() {
  const QString caption = toQt(model_.Caption);
  if (windowTitle() != caption) setWindowTitle(caption);
  for (int n = 1; n <= 40; ++n) {
    QToolButton* b = tools_[static_cast<std::size_t>(n)];
    const ToolButton& c = model_.ToolButtonN(n);
    const QString hint = toQt(c.hint);
    if (b->toolTip() != hint) b->setToolTip(hint);
    if (b->isChecked() != c.down) b->setChecked(c.down);
    // A button's enabled state comes from commandAvailable for its tool command, not from the
    // ToolButton control.
    const bool available = model_.commandAvailable(TGRAFIKA::toolCommand(n));
    if (b->isEnabled() != available) b->setEnabled(available);
    // Hiding a widget on a toolbar goes through its action.
    for (QAction* a : b->parentWidget()->actions()) {
      if (a->objectName() == b->objectName() + "Action" && a->isVisible() != c.visible) {
        a->setVisible(c.visible);
      }
    }
  }
  for (auto& [action, item] : actions_) {
    if (action->isChecked() != item->checked) action->setChecked(item->checked);
    const bool available = model_.commandAvailable(item->command);
    if (action->isEnabled() != available) action->setEnabled(available);
  }
  syncProgress(progress_, model_.ProgressBar1);
  // isVisibleTo compares the intended visibility, so it also works while the window itself is
  // hidden.
  if (progress_->isVisibleTo(this) != model_.ProgressBar1.visible) {
    progress_->setVisible(model_.ProgressBar1.visible);
  }
  syncButton(abort_, model_.Button1);
  const QString status = toQt(model_.StatusBar1.text);
  if (status_->text() != status) status_->setText(status);
  const Qt::CursorShape cursor = toCursor(model_.surfaceCursor);
  if (surface_->cursor().shape() != cursor) surface_->setCursor(cursor);
  // The request is used up only once the window is visible; until then it waits for a later sync.
  if (model_.maximizeRequested && isVisible()) {
    model_.maximizeRequested = false;
    showMaximized();
  }
}

void DrawingWindowView::showModeless() { showRestored(*this); }

void DrawingWindowView::closeView() {
  if (isVisible()) close();
}

void DrawingWindowView::closeEvent(QCloseEvent* event) {
  run([this] {
    // FormClose runs only after setup is done or while the form counts as visible, but the close
    // is always accepted.
    if (model_.setupDone || model_.visible) model_.FormClose();
  });
  event->accept();
}

bool DrawingWindowView::event(QEvent* e) {
  // While setupDone is false, each activation of the visible window is processed by the base class
  // first and then handed to FormActivate.
  if (e->type() == QEvent::WindowActivate && !model_.setupDone && isVisible()) {
    const bool result = QMainWindow::event(e);
    run([this] { model_.FormActivate(); });
    return result;
  }
  return QMainWindow::event(e);
}

void DrawingWindowView::keyPressEvent(QKeyEvent* e) {
  DrawingKey key = DrawingKey::Other;
  if (e->key() == Qt::Key_F1) key = DrawingKey::F1;
  if (e->key() == Qt::Key_F3) key = DrawingKey::F3;
  if (e->key() == Qt::Key_Escape) key = DrawingKey::Escape;
  // Keys other than F1, F3 and Esc get the default handling and never reach the form.
  if (key == DrawingKey::Other) return QMainWindow::keyPressEvent(e);
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  const bool alt = e->modifiers() & Qt::AltModifier;
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  run([&] { model_.FormKeyDown(key, ctrl, alt, shift); });
}

void DrawingWindowView::keepFrame() {
  // frameGeometry includes the title bar and border, so the form stores the outer window's
  // rectangle.
  const QRect g = frameGeometry();
  model_.windowLeft = g.left();
  model_.windowTop = g.top();
  model_.windowWidth = g.width();
  model_.windowHeight = g.height();
}

void DrawingWindowView::moveEvent(QMoveEvent* e) {
  keepFrame();
  QMainWindow::moveEvent(e);
}

void DrawingWindowView::resizeEvent(QResizeEvent* e) {
  keepFrame();
  QMainWindow::resizeEvent(e);
}

}  // namespace merilon::qt
