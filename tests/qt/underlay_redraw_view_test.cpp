// The underlay's redraw in the real drawing window: it shows what it drew so far and an Esc
// typed meanwhile stops it, as the point layers' redraw does; arcs of a billion degrees draw
// as the circles they are.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <numbers>

#include "drawing/drawing_window.h"
#include "drawing_window_view.h"
#include "main_window_view.h"
#include "qt_canvas.h"
#include "qt_platform.h"
#include "shell/program.h"
#include "support/test_program.h"

namespace merilon::qt {
namespace {

constexpr double kPi = std::numbers::pi;

// The platform of the desktop program that types Esc into the drawing window as soon as a
// redraw has shown some of the underlay.
struct EscWhenUnderlayShows : QtPlatform {
  std::function<void()> onEvents;
  void processPendingEvents() override {
    if (onEvents) onEvents();
    QtPlatform::processPendingEvents();
  }
};

// Silver (the underlay's colour) pixels of the image, or of its square of side 2·reach about
// (x, y).
int silverPixels(const QImage& image, int x = -1, int y = -1, int reach = 0) {
  const QRect all = image.rect();
  const QRect box = x < 0 ? all : QRect(x - reach, y - reach, 2 * reach, 2 * reach) & all;
  int n = 0;
  for (int v = box.top(); v <= box.bottom(); ++v) {
    for (int u = box.left(); u <= box.right(); ++u) n += image.pixel(u, v) == qRgb(192, 192, 192);
  }
  return n;
}

struct QtUnderlayRedraw : ::testing::Test {
  testing::TempFolder folder;
  EscWhenUnderlayShows platform;
  std::unique_ptr<Program> program;
  std::unique_ptr<MainWindowView> mainView;
  std::unique_ptr<DrawingWindowView> view;

  void SetUp() override {
    platform.messageHook = [](const MessageRequest&) { return DialogResult::Ok; };
    ProgramOptions options;
    options.programFolder = folder.path();
    options.userSettingsFolder = folder.path() / "user";
    program = std::make_unique<Program>(platform, options);
    ASSERT_TRUE(program->start());
    mainView = std::make_unique<MainWindowView>(*program, platform);
    view = std::make_unique<DrawingWindowView>(*program, platform);
    mainView->show();
    PointStore& points = program->points;
    for (double corner : {0.0, 1000.0}) {
      ASSERT_TRUE(points.reservePoint());
      points.setPoint(points.pointCount(), corner, corner * 0.6, 0, PointName::fromText("R"), 1);
    }
  }
  // "Rysuj" and "Całość"; the picture of the underlay.
  QImage open() {
    program->underlay.underlayShown = true;
    mainView->button("Rysuj")->click();
    for (int k = 0; k < 20 && !program->GRAFIKA.setupDone; ++k) QApplication::processEvents();
    EXPECT_TRUE(program->GRAFIKA.setupDone);
    view->toolButton(5)->click();
    return view->surface()->canvas().snapshot();
  }
};

TEST_F(QtUnderlayRedraw, EscTypedWhileItShowsStopsTheUnderlay) {
  // Six thousand times the same circle, then one circle of its own: the redraw shows the
  // first and is stopped before it reaches the last.
  for (int k = 0; k < 6000; ++k) ASSERT_TRUE(program->underlay.addArc(400, 300, 0, 2 * kPi, 100));
  ASSERT_TRUE(program->underlay.addArc(900, 100, 0, 2 * kPi, 30));
  const QImage whole = open();
  const ViewPoint last = program->GRAFIKA.view.worldToScreen(900, 100);
  const int lastU = static_cast<int>(last.u), lastV = whole.height() - static_cast<int>(last.v);
  ASSERT_GT(silverPixels(whole, lastU, lastV, 40), 0);
  bool typed = false;
  platform.onEvents = [&] {
    if (typed || !program->GRAFIKA.redrawing()) return;
    if (silverPixels(view->surface()->canvas().snapshot()) == 0) return;
    typed = true;
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &esc);
  };
  view->toolButton(5)->click();
  EXPECT_TRUE(typed);
  EXPECT_FALSE(program->GRAFIKA.redrawing());
  const QImage stopped = view->surface()->canvas().snapshot();
  EXPECT_GT(silverPixels(stopped), 0);
  EXPECT_EQ(silverPixels(stopped, lastU, lastV, 40), 0);
}

TEST_F(QtUnderlayRedraw, ArcsOfABillionDegreesDrawTheirCircles) {
  // The same circles once as whole turns, once as sweeps of a billion degrees.
  for (int k = 0; k < 50; ++k) {
    ASSERT_TRUE(program->underlay.addArc(100 + k * 15, 300, 0, 2 * kPi, 40));
  }
  const QImage turns = open();
  view->close();
  QApplication::processEvents();
  program->underlay.restartElements();
  for (int k = 0; k < 50; ++k) {
    ASSERT_TRUE(program->underlay.addArc(100 + k * 15, 300, 0, 1e9 / 180 * kPi, 40));
  }
  const QImage sweeps = open();
  EXPECT_GT(silverPixels(sweeps), 0);
  EXPECT_EQ(silverPixels(sweeps), silverPixels(turns));
}

}  // namespace
}  // namespace merilon::qt
