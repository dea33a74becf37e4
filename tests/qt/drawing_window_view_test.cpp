// The real drawing window on a sample survey along the example alignment, and the Qt canvas's
// fast markers against QPainter drawing them one by one.
#include "drawing_window_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <random>

#include "alignment/alignment_geometry.h"
#include "drawing/drawing_window.h"
#include "drawing_dialogs_view.h"
#include "main_window_view.h"
#include "qt_canvas.h"
#include "qt_platform.h"
#include "shell/program.h"
#include "support/test_program.h"

namespace merilon::qt {
namespace {

// Draws the same 20000 random markers twice. The first pass takes the canvas's fast path, and the
// second sets markersOneByOne to force the per-marker QPainter route. Every device pixel of the
// two snapshots must then agree.
TEST(QtCanvasTest, FastMarkersEqualMarkersDrawnOneByOneInOrder) {
  // At 100 % and at 200 % (whole device pixels a logical pixel); the markers reach past every
  // edge of the image.
  for (const qreal ratio : {1.0, 2.0}) {
    SCOPED_TRACE(ratio);
    // A fixed seed gives the same marker set on every run, so a failing pixel can be reproduced.
    std::mt19937 random(7);
    // The ranges reach three pixels past each edge of the 320×200 canvas, which exercises clipping
    // at all four borders.
    std::uniform_int_distribution<int> x(-3, 323), y(-3, 203), c(0, 255);
    std::vector<Marker> markers;
    for (int k = 0; k < 20000; ++k) {
      markers.push_back(
          {x(random), y(random),
           Rgb{static_cast<std::uint8_t>(c(random)), static_cast<std::uint8_t>(c(random)),
               static_cast<std::uint8_t>(c(random))}});
    }
    QtCanvas fast(320, 200, ratio), slow(320, 200, ratio);
    slow.markersOneByOne = true;
    fast.drawMarkers(markers);
    slow.drawMarkers(markers);
    // At ratios 1 and 2 the fast canvas must really stamp. Otherwise the comparison would only
    // test QPainter against itself.
    EXPECT_TRUE(fast.stampsMarkers());
    const QImage a = fast.snapshot(), b = slow.snapshot();
    ASSERT_EQ(a.size(), b.size());
    // Snapshots are in device pixels, so at ratio 2 the 320 logical columns become 640.
    EXPECT_EQ(a.width(), 320 * ratio);
    int differing = 0;
    for (int row = 0; row < a.height(); ++row) {
      for (int col = 0; col < a.width(); ++col) {
        // Only the first five differing pixels are reported, each with its position and both
        // values in hex. The count below still covers every pixel.
        if (a.pixel(col, row) != b.pixel(col, row) && differing < 5)
          ADD_FAILURE() << col << "," << row << " " << std::hex << a.pixel(col, row) << " "
                        << b.pixel(col, row);
        differing += a.pixel(col, row) != b.pixel(col, row);
      }
    }
    EXPECT_EQ(differing, 0);
  }
  // A ratio between whole pixels moves markers by uneven device steps: QPainter draws them.
  QtCanvas between(40, 40, 1.5);
  EXPECT_FALSE(between.stampsMarkers());
  // Inside a lone marker: 12 outline pixels in its colour, 4 white.
  QtCanvas one(20, 20);
  // A marker centred at (10,10) should cover the square from 8 to 11. Its border is red at (8,8)
  // and (11,11) and its interior is white at (9,9). The pixel (12,10) lies one column past the
  // square and must read white too.
  one.drawMarkers(std::vector<Marker>{{10, 10, Rgb{255, 0, 0}}});
  const QImage m = one.snapshot();
  EXPECT_EQ(m.pixel(8, 8), qRgb(255, 0, 0));
  EXPECT_EQ(m.pixel(11, 11), qRgb(255, 0, 0));
  EXPECT_EQ(m.pixel(9, 9), qRgb(255, 255, 255));
  EXPECT_EQ(m.pixel(12, 10), qRgb(255, 255, 255));
}

// Builds a started Program on a temporary folder, with the real main window, drawing window and
// rotation dialog views. The message hook answers Ok to everything, so no message box blocks a
// test.
struct QtDrawingWindow : ::testing::Test {
  testing::TempFolder folder;
  QtPlatform platform;
  std::unique_ptr<Program> program;
  std::unique_ptr<MainWindowView> mainView;
  std::unique_ptr<DrawingWindowView> view;
  // It is declared after view, so it is destroyed before the view whose pointer it was built with.
  std::unique_ptr<RotationDialogView> rotation;

  void SetUp() override {
    platform.messageHook = [](const MessageRequest&) { return DialogResult::Ok; };
    ProgramOptions options;
    options.programFolder = folder.path();
    options.userSettingsFolder = folder.path() / "user";
    program = std::make_unique<Program>(platform, options);
    // Start must succeed before any view is built on the program.
    ASSERT_TRUE(program->start());
    mainView = std::make_unique<MainWindowView>(*program, platform);
    view = std::make_unique<DrawingWindowView>(*program, platform);
    rotation = std::make_unique<RotationDialogView>(*program, platform, view.get());
    mainView->show();
  }

  // The example alignment and a survey of cross-sections along it (type 9 at 20 m right).
  void loadSurvey() {
    std::vector<std::string> lines;
    std::string error;
    ASSERT_EQ(readAlignmentFile(
                  std::filesystem::path(MERILON_SOURCE_DIR) / "examples" / "trasa_przyklad.TRS",
                  program->parser, program->alignment, platform, lines, error),
              AlignmentReadStatus::Ok);
    PointStore& points = program->points;
    // Chainages 0 to 300 in steps of 20 give 16 sections of four points each, 64 points in all.
    // Only the point 20 m to the right of each section gets type 9.
    for (int c = 0; c <= 300; c += 20) {
      for (int offset : {-20, -10, 10, 20}) {
        double x = 0, y = 0, a = 0, px = 0, py = 0;
        pointAtChainage(program->alignment, c, x, y, a);
        offsetPoint(x, y, a, offset, px, py);
        // reservePoint adds one slot, and setPoint fills it at index pointCount(), so points are
        // numbered from 1.
        ASSERT_TRUE(points.reservePoint());
        points.setPoint(points.pointCount(), px, py, 100, PointName::fromText("P"),
                        offset == 20 ? 9 : 1);
      }
    }
  }
};

TEST_F(QtDrawingWindow, OpensFromRysujAndDrawsMarkersAndAxisAfterCalosc) {
  mainView->button("Rysuj")->click();
  // The first click comes before any point is loaded.
  EXPECT_FALSE(view->isVisible()) << "no points: nothing opens";
  loadSurvey();
  mainView->button("Rysuj")->click();
  ASSERT_TRUE(view->isVisible());
  // The drawing is set up through queued events. Up to 20 passes of the event loop are allowed for
  // setupDone to turn true.
  for (int k = 0; k < 20 && !program->GRAFIKA.setupDone; ++k) QApplication::processEvents();
  ASSERT_TRUE(program->GRAFIKA.setupDone);
  QApplication::processEvents();
  EXPECT_TRUE(view->isMaximized());
  // Rysuj stays disabled while the drawing window is open, and closing the window enables it again
  // at the end.
  EXPECT_FALSE(mainView->button("Rysuj")->isEnabled());
  EXPECT_EQ(view->toolButton(5)->toolTip(), "Całość");
  EXPECT_FALSE(view->toolButton(10)->isVisibleTo(view.get()));
  EXPECT_TRUE(view->toolButton(17)->isVisibleTo(view.get()));

  // Button 11 turns the points layer on (the menu test shows it ticks "Punkty"). Button 17 is
  // toggled on, and 5, "Całość", redraws the whole survey.
  view->toolButton(11)->click();
  view->toolButton(17)->click();
  EXPECT_TRUE(view->toolButton(17)->isChecked());
  view->toolButton(5)->click();
  QApplication::processEvents();
  const TGRAFIKA& w = program->GRAFIKA;
  const QImage image = view->surface()->canvas().snapshot();
  EXPECT_EQ(image.devicePixelRatio(), view->surface()->devicePixelRatioF());
  // Maps world coordinates to canvas pixels. v is flipped against viewHeight because image rows
  // grow downward.
  const auto pixelOf = [&](double x, double y) {
    const ViewPoint p = w.view.worldToScreen(x, y);
    return QPoint(static_cast<int>(std::lround(p.u)),
                  static_cast<int>(std::lround(w.view.viewHeight - p.v)));
  };
  // A type-9 marker: its outline is yellow, its inside white.
  const PointStore& points = program->points;
  // Index 4 is the +20 m point of the first section: points go in at −20, −10, 10 and 20 from
  // index 1, so it is the first of type 9.
  const QPoint marker = pixelOf(points.pointX[4], points.pointY[4]);
  EXPECT_EQ(image.pixel(marker + QPoint(-2, -2)), qRgb(255, 255, 0));
  EXPECT_EQ(image.pixel(marker + QPoint(0, 0)), qRgb(255, 255, 255));
  // The axis at chainage 60 (a straight) and 190 (on the arc) is red.
  for (double c : {60.0, 190.0}) {
    double x = 0, y = 0, a = 0;
    pointAtChainage(program->alignment, c, x, y, a);
    const QPoint p = pixelOf(x, y);
    int red = 0;
    // Any two red pixels in the 3×3 block around the rounded position are enough, which allows for
    // where the axis line falls after rounding.
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) red += image.pixel(p + QPoint(dx, dy)) == qRgb(255, 0, 0);
    }
    EXPECT_GE(red, 2) << c;
  }
  // When the environment variable names a file, a picture of the window is saved there for
  // inspection.
  if (const char* shot = std::getenv("MERILON_DRAWING_SHOT")) view->grab().save(shot);

  view->close();
  QApplication::processEvents();
  EXPECT_TRUE(mainView->button("Rysuj")->isEnabled());
}

TEST_F(QtDrawingWindow, TitleFollowsTheFileTheMainWindowOpens) {
  loadSurvey();
  mainView->button("Rysuj")->click();
  for (int k = 0; k < 20 && !program->GRAFIKA.setupDone; ++k) QApplication::processEvents();
  ASSERT_TRUE(program->GRAFIKA.setupDone);
  // With no file opened, the title shows a blank name in the brackets.
  EXPECT_EQ(view->windowTitle(), "Merilon-[ ]");
  const auto file = folder / "obwodnica.meri";
  // A one-point file in the format "Otwórz Punkty" reads.
  testing::writeBytes(file, "@MERI_PUNKT_1.0,\r\n,\r\n10,20,30,\"A\",1,1\r\n");
  // The file dialog hands over that file, and every question is answered No, so the open runs
  // without blocking.
  platform.messageHook = [](const MessageRequest&) { return DialogResult::No; };
  platform.fileDialogHook = [&](const FileDialogRequest&, bool) { return std::optional(file); };
  mainView->button("Otwórz Punkty")->click();
  ASSERT_EQ(program->points.pointCount(), 1);
  EXPECT_EQ(mainView->windowTitle(), "Merilon-[obwodnica]");
  // The drawing window's title takes the same file stem as the main window's.
  EXPECT_EQ(view->windowTitle(), "Merilon-[obwodnica]");
}

TEST_F(QtDrawingWindow, MenusCarryTheirCaptionsAndLayerCheckMarks) {
  loadSurvey();
  mainView->button("Rysuj")->click();
  QStringList menus;
  for (QAction* a : view->menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, (QStringList{"Edycja", "Widok", "Co rysować", "Narzędzia", "Drukowanie",
                                "Model terenu"}));
  QAction* points = nullptr;
  // Menu index 2 is "Co rysować", going by the order checked above.
  for (QAction* a : view->menuBar()->actions()[2]->menu()->actions()) {
    if (a->text() == "Punkty") points = a;
  }
  ASSERT_NE(points, nullptr);
  EXPECT_FALSE(points->isChecked());
  // The toolbar button and the menu item stay in step both ways: clicking the button ticks the
  // item, and triggering the item unchecks the button.
  view->toolButton(11)->click();
  EXPECT_TRUE(points->isChecked());
  points->trigger();
  EXPECT_FALSE(view->toolButton(11)->isChecked());
  QStringList popup;
  for (QAction* a : view->popupMenu()->actions()) popup << a->text();
  EXPECT_TRUE(popup.contains("Pokaż wszystko"));
  EXPECT_TRUE(popup.contains("Numery punktów"));
}

TEST_F(QtDrawingWindow, RotationDialogFiltersKeysAndAcceptsTheAngle) {
  // 0.5 rad shown in degrees with three decimals is 0.5·180/π ≈ 28.648.
  program->GRAFIKA.view.previousAngle = 0;
  program->GRAFIKA.view.angle = 0.5;
  program->FormRysowan_obrot.FormActivate();
  rotation->syncFromModel();
  EXPECT_EQ(rotation->angleField()->text(), "28.648");
  rotation->angleField()->clear();
  // Both the widget and the model's text are emptied, so the typed keys start from nothing.
  program->FormRysowan_obrot.Edit1.text.clear();
  // The letter is swallowed; the comma of a Polish keyboard is the decimal point.
  for (const char* key : {"9", "a", "0", ",", "5"}) {
    // The key code is 0 and only the text is set, so the filter must act on the event text.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
    QApplication::sendEvent(rotation->angleField(), &press);
  }
  EXPECT_EQ(rotation->angleField()->text(), "90.5");
  rotation->acceptButton()->click();
  // 90.5° is about 1.5795 rad. Expecting exactly 1.58 means the accepted angle ends up rounded to
  // two decimals.
  EXPECT_DOUBLE_EQ(program->GRAFIKA.view.angle, 1.58);
}

}  // namespace
}  // namespace merilon::qt
