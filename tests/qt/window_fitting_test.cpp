// Windows on a screen smaller than they are (200 % on 1920 x 1080 leaves 960 x 540): each takes
// at most the screen's available area, and the main window's content scrolls, so that its
// bottom (the record structure, the progress bar) can still be reached.
#include "window_fitting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include "drawing_window_view.h"
#include "main_window_view.h"
#include "qt_platform.h"
#include "section_viewer_view.h"
#include "shell/program.h"
#include "support/test_program.h"

namespace merilon::qt {
namespace {

TEST(QtWindowFitting, ClientSizeIsTheContentsWhereTheFrameFitsElseTheAreas) {
  const QMargins frame(4, 30, 4, 4);
  const QSize content(546, 660);
  const struct {
    const char* what;
    QRect area;
    QSize client;
  } cases[] = {
      {"100 % on 1920 x 1080", {0, 0, 1920, 1080}, {546, 660}},
      {"200 % on 1920 x 1080: scrolls down, the scroll bar added across",
       {0, 0, 960, 540},
       {546 + 15, 540 - 34}},
      {"exactly as high as the frame", {0, 0, 960, 694}, {546, 660}},
      {"one pixel less", {0, 0, 960, 693}, {561, 659}},
      {"exactly as wide", {0, 0, 554, 1000}, {546, 660}},
      {"too narrow and too low: both cut", {0, 0, 400, 300}, {392, 266}},
      {"a panel along the top", {0, 32, 960, 508}, {561, 474}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fittedClientSize(content, c.area, frame, 15), c.client) << c.what;
  }
}

struct QtWindowsOnASmallScreen : ::testing::Test {
  testing::TempFolder folder;
  QtPlatform platform;
  std::unique_ptr<Program> program;
  // 200 % on 1920 x 1080.
  const QRect area{0, 0, 960, 540};

  void SetUp() override {
    ProgramOptions options;
    options.programFolder = folder.path();
    options.userSettingsFolder = folder.path() / "user";
    program = std::make_unique<Program>(platform, options);
    ASSERT_TRUE(program->start());
  }
};

// The window and the frame it has or will get lie within the area.
void expectWithin(const QWidget& window, const QRect& area, const char* what) {
  const QSize outer = window.size().grownBy(windowFrame(window));
  EXPECT_LE(outer.width(), area.width()) << what;
  EXPECT_LE(outer.height(), area.height()) << what;
}

TEST_F(QtWindowsOnASmallScreen, EveryWindowLargerThanTheScreenTakesItsSize) {
  MainWindowView main(*program, platform);
  DrawingWindowView drawing(*program, platform);
  SectionViewerView viewer(*program, platform);
  // Made on the test's screen, which is narrower than the drawing window and the viewer.
  const QRect screen = availableArea(main);
  ASSERT_LT(screen.width(), 1000);
  expectWithin(drawing, screen, "drawing window on the screen it was made on");
  expectWithin(viewer, screen, "section viewer on the screen it was made on");
  main.fitTo(area);
  shrinkToFit(drawing, area);
  shrinkToFit(viewer, area);
  expectWithin(main, area, "main window");
  expectWithin(drawing, area, "drawing window");
  expectWithin(viewer, area, "section viewer");
}

TEST_F(QtWindowsOnASmallScreen, TheMainWindowScrollsToItsProgressBar) {
  MainWindowView view(*program, platform);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.fitTo(area);
  QApplication::processEvents();
  expectWithin(view, area, "shown");
  QScrollArea* scroll = view.scrollArea();
  QScrollBar* bar = scroll->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  const auto shownInViewport = [&](const QWidget* w) {
    const QRect r(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
    return scroll->viewport()->rect().contains(r);
  };
  EXPECT_FALSE(shownInViewport(view.progressBar()));
  bar->setValue(bar->maximum());
  EXPECT_TRUE(shownInViewport(view.progressBar()));
  EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << "the whole width is shown";

  // On a screen with room the whole window shows, without scroll bars.
  view.fitTo(QRect(0, 0, 1920, 1080));
  EXPECT_EQ(view.height() - view.menuBar()->sizeHint().height(),
            MainWindowView::kContentSize.height());
  EXPECT_EQ(view.width(), MainWindowView::kContentSize.width());
}

}  // namespace
}  // namespace merilon::qt
