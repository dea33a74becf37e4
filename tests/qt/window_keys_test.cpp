// The keys between the two windows: Alt+F1 brings the other window back (from the task bar and
// on top); Ctrl+Alt+F1 minimises the program's windows, and so does Ctrl+Shift+F1, which arrives
// where the system keeps Ctrl+Alt+F1 for itself (the console switch on Linux).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "drawing_window_view.h"
#include "main_window_view.h"
#include "points/point_name.h"
#include "qt_platform.h"
#include "shell/program.h"
#include "support/test_program.h"

namespace merilon::qt {
namespace {

TEST(QtWindowKeys, AltF1BringsTheOtherWindowBackAndCtrlF1MinimisesBoth) {
  enum Where { InMain, InDrawing };
  const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
  const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
  const struct {
    const char* what;
    Where where;
    Qt::KeyboardModifiers modifiers;
    bool mainMinimizedBefore, drawingMinimizedBefore;
    bool mainMinimized, drawingMinimized;
  } cases[] = {
      {"Alt+F1 in the drawing window", InDrawing, Qt::AltModifier, true, false, false, false},
      {"Alt+F1 in the main window", InMain, Qt::AltModifier, false, true, false, false},
      {"Ctrl+Alt+F1 in the drawing window", InDrawing, ctrlAlt, false, false, true, true},
      {"Ctrl+Shift+F1 in the drawing window", InDrawing, ctrlShift, false, false, true, true},
      {"Ctrl+Alt+F1 in the main window", InMain, ctrlAlt, false, false, true, true},
      {"Ctrl+Shift+F1 in the main window", InMain, ctrlShift, false, false, true, true},
      {"Shift+F1 alone", InMain, Qt::ShiftModifier, false, false, false, false},
  };
  // Each case builds its own program and windows, so minimised or active state cannot carry over
  // from the case before.
  for (const auto& c : cases) {
    testing::TempFolder folder;
    QtPlatform platform;
    platform.messageHook = [](const MessageRequest&) { return DialogResult::Ok; };
    ProgramOptions options;
    options.programFolder = folder.path();
    options.userSettingsFolder = folder.path() / "user";
    Program program(platform, options);
    ASSERT_TRUE(program.start());
    MainWindowView main(program, platform);
    DrawingWindowView drawing(program, platform);
    ASSERT_TRUE(program.points.reservePoint());
    // One point is stored; clicking "Rysuj" afterwards must bring up the drawing window, which the
    // exposure wait below asserts.
    program.points.setPoint(1, 10, 20, 100, PointName::fromText("A"), 1);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.button("Rysuj")->click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&drawing));
    if (c.mainMinimizedBefore) main.showMinimized();
    if (c.drawingMinimizedBefore) drawing.showMinimized();
    // The cast gives both branches of the conditional the common type QWidget&.
    QWidget& target = c.where == InMain ? static_cast<QWidget&>(main) : drawing;
    target.activateWindow();
    // The key is sent only once the target window is really active, because the shortcut is
    // handled by the window that receives it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&target)) << c.what;
    // F1 with only Shift, the last case, must leave both windows as they were.
    QTest::keyClick(&target, Qt::Key_F1, c.modifiers);
    QApplication::processEvents();
    EXPECT_EQ(main.isMinimized(), c.mainMinimized) << c.what;
    EXPECT_EQ(drawing.isMinimized(), c.drawingMinimized) << c.what;
    // Alt+F1 must not only restore the other window but also bring it to the front and make it
    // active.
    if (c.modifiers == Qt::AltModifier) {
      QWidget& other = c.where == InMain ? static_cast<QWidget&>(drawing) : main;
      EXPECT_TRUE(QTest::qWaitForWindowActive(&other)) << c.what << ": on top";
    }
  }
}

}  // namespace
}  // namespace merilon::qt
