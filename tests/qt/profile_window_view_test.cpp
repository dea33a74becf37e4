// The real "Profil podłużny terenu": opened from the main window's button, its fields mirrored
// both ways, the range typed into the widgets and shown with "Pokaż", the terrain line painted
// black inside the surface.
#include "profile_window_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include "alignment/profile_window.h"
#include "main_window_view.h"
#include "qt_platform.h"
#include "qt_printer.h"
#include "shell/program.h"
#include "support/test_program.h"

namespace merilon::qt {
namespace {

TEST(QtProfileWindow, MirrorsItsFieldsBothWaysAndDrawsTheRangeTyped) {
  testing::TempFolder folder;
  ProgramOptions options;
  options.programFolder = folder.path();
  options.userSettingsFolder = folder.path() / "user";
  QtPlatform platform;
  Program program(platform, options);
  ASSERT_TRUE(program.start());
  std::vector<std::string> messages;
  platform.messageHook = [&](const MessageRequest& r) -> DialogResult {
    messages.push_back(r.text);
    return DialogResult::Ok;
  };
  ASSERT_TRUE(program.alignment.setRecords(platform, {{0, 0, 0, 0, 0, 0}, {300, 0, 300, 0, 0, 0}}));
  for (double y : {-10.0, 100.0, 200.0, 310.0}) {
    for (double x : {-20.0, 20.0}) {
      ASSERT_TRUE(program.points.reservePoint());
      program.points.setPoint(program.points.pointCount(), x, y, 100 + 0.01 * y + 0.05 * x,
                              PointName::fromText(""), 1);
    }
  }
  MainWindowView mainView(program, platform);
  ProfileWindowView view(program, platform);
  QPushButton* button = mainView.button("Profil podłużny terenu");
  ASSERT_NE(button, nullptr);
  button->click();
  QApplication::processEvents();
  ASSERT_TRUE(messages.empty()) << messages[0];
  ASSERT_TRUE(view.isVisible());
  EXPECT_EQ(view.windowTitle(), "Profil podłużny terenu");
  // Model to widgets.
  EXPECT_EQ(view.fromEdit()->text(), "0.00");
  EXPECT_EQ(view.toEdit()->text(), "300.00");
  EXPECT_EQ(view.factors()->currentText(), "10");
  EXPECT_EQ(view.scales()->currentText(), "1000");
  EXPECT_TRUE(view.printButton()->isEnabled() && view.saveButton()->isEnabled());
  EXPECT_EQ(view.saveButton()->text(), "Zapisz profil…");

  // Widgets to model: a range typed and shown.
  auto type = [](QLineEdit* field, const char* text) {
    field->selectAll();
    QTest::keyClicks(field, text);
  };
  type(view.fromEdit(), "50");
  type(view.toEdit(), "150");
  type(view.factors()->lineEdit(), "20");
  view.showButton()->click();
  TFormProfil& model = view.model();
  EXPECT_EQ(model.Edit1.text, "50");
  EXPECT_EQ(model.Edit2.text, "150");
  EXPECT_EQ(model.exaggeration(), 20);
  EXPECT_EQ(model.from(), 50);
  EXPECT_EQ(model.to(), 150);
  EXPECT_EQ(view.info()->text().toStdString(),
            "Punkty profilu: " + std::to_string(model.points().size()));

  // The terrain line is black inside the plot, where the geometry puts it.
  view.resize(1000, 600);
  QApplication::processEvents();
  const QImage image = view.surface()->canvas().image();
  const ProfileGeometry& g = model.lastGeometry();
  ASSERT_GT(g.pixelsPerMetreX, 0);
  const double dpr = image.devicePixelRatio();
  const ProfilePoint& mid = model.points()[model.points().size() / 2];
  const int x = static_cast<int>(g.x(mid.chainage) * dpr),
            y = static_cast<int>(g.y(mid.height) * dpr);
  bool black = false;
  for (int dy = -2; dy <= 2; ++dy) black = black || image.pixel(x, y + dy) == qRgb(0, 0, 0);
  EXPECT_TRUE(black) << x << "," << y;

  // "Drukuj" to a file through the print dialog: 100 m at 1:200 on pages of 48 m of axis.
  const std::filesystem::path pdf = folder / "profil.pdf";
  platform.qtPrinter().printDialogHook = [&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    return true;
  };
  type(view.scales()->lineEdit(), "200");
  view.printButton()->click();
  ASSERT_TRUE(messages.empty()) << messages[0];
  ASSERT_TRUE(std::filesystem::exists(pdf));
  if (std::system("command -v pdfinfo >/dev/null 2>&1") == 0) {
    FILE* info = popen(("pdfinfo '" + pdf.string() + "'").c_str(), "r");
    ASSERT_NE(info, nullptr);
    std::string text;
    char buf[256];
    while (std::fgets(buf, sizeof buf, info)) text += buf;
    pclose(info);
    EXPECT_NE(text.find("Pages:           3\n"), std::string::npos) << text;
  }

  // An empty range: the message, nothing to print or save.
  type(view.toEdit(), "50");
  view.showButton()->click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Pusty zakres pikietaży: 50.00 - 50.00");
  EXPECT_FALSE(view.printButton()->isEnabled() || view.saveButton()->isEnabled());
  view.closeButton()->click();
  EXPECT_FALSE(view.isVisible());
}

}  // namespace
}  // namespace merilon::qt
