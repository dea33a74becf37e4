// "Model terenu" in the real drawing window: the menu opens the dialog, a faulty field keeps it
// open with its message, "Buduj" builds the model and the triangles' button draws it.
#include "terrain_dialog_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "drawing/drawing_window.h"
#include "drawing_window_view.h"
#include "main_window_view.h"
#include "qt_platform.h"
#include "shell/program.h"
#include "support/test_program.h"

namespace merilon::qt {
namespace {

TEST(QtTerrainDialog, MenuOpensTheDialogWhichBuildsTheModel) {
  testing::TempFolder folder;
  QtPlatform platform;
  std::vector<std::string> messages;
  platform.messageHook = [&](const MessageRequest& r) {
    messages.push_back(r.text);
    return DialogResult::Ok;
  };
  ProgramOptions options;
  options.programFolder = folder.path();
  options.userSettingsFolder = folder.path() / "user";
  Program program(platform, options);
  ASSERT_TRUE(program.start());
  MainWindowView mainView(program, platform);
  DrawingWindowView view(program, platform);
  TerrainDialogView dialog(program, platform, &view);
  mainView.show();
  const double xy[][3] = {{0, 0, 10}, {100, 0, 11}, {0, 100, 12}, {100, 100, 14}, {40, 60, 13}};
  for (int k = 0; k < 5; ++k) {
    ASSERT_TRUE(program.points.reservePoint());
    program.points.setPoint(k + 1, xy[k][0], xy[k][1], xy[k][2], PointName::fromText("T"), 1);
  }
  mainView.button("Rysuj")->click();
  for (int k = 0; k < 20 && !program.GRAFIKA.setupDone; ++k) QApplication::processEvents();
  ASSERT_TRUE(program.GRAFIKA.setupDone);
  // The bar and "Przerwij" show only while a model is being built.
  EXPECT_FALSE(view.abortButton()->isVisible());
  EXPECT_EQ(view.abortButton()->text(), "Przerwij");
  QAction* build = nullptr;
  for (QAction* m : view.menuBar()->actions()) {
    if (m->text() != "Model terenu") continue;
    for (QAction* a : m->menu()->actions()) {
      if (a->text() == "Zbuduj model terenu…") build = a;
    }
  }
  ASSERT_NE(build, nullptr);
  bool stayedOpen = false;
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle(), "Model terenu");
    EXPECT_EQ(dialog.intervalField()->text(), "0.50");
    EXPECT_FALSE(dialog.codeLinesBox()->isChecked());
    dialog.intervalField()->clear();
    QTest::keyClicks(dialog.intervalField(), "0,005");  // the comma becomes a point
    dialog.buildButton()->click();
    stayedOpen = dialog.isVisible();
    dialog.intervalField()->clear();
    QTest::keyClicks(dialog.intervalField(), "0.25");
    dialog.buildButton()->click();
  });
  build->trigger();
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Cięcie warstwic musi być liczbą od 0.01 do 1000 m");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(program.terrainSettings.contourInterval, 0.25);
  ASSERT_FALSE(program.terrain.empty());
  EXPECT_EQ(program.terrain.mesh().triangles.size(), 4u);
  // The building is over: its bar and "Przerwij" are hidden again.
  EXPECT_FALSE(view.abortButton()->isVisible());
  view.toolButton(31)->click();
  EXPECT_TRUE(view.toolButton(31)->isChecked());
  EXPECT_EQ(view.toolButton(31)->toolTip(), "Rysuj trójkąty modelu terenu");
}

}  // namespace
}  // namespace merilon::qt
