// The real LandXML export dialog: modal, its boxes mirrored both ways and greyed where there is
// no data, "Dalej" closing it and writing what stays ticked.
#include "landxml_export_dialog_view.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "landxml/landxml_export_dialog.h"
#include "qt_platform.h"
#include "shell/program.h"
#include "support/test_program.h"

namespace merilon::qt {
namespace {

TEST(QtLandXmlExport, TheUntickedModelIsLeftOutOfTheDocument) {
  testing::TempFolder folder;
  ProgramOptions options;
  options.programFolder = folder.path();
  options.userSettingsFolder = folder.path() / "user";
  QtPlatform platform;
  Program program(platform, options);
  ASSERT_TRUE(program.start());
  platform.messageHook = [&](const MessageRequest&) { return DialogResult::Ok; };
  platform.fileDialogHook = [&](const FileDialogRequest&, bool) {
    return std::optional<std::filesystem::path>(folder / "teren.xml");
  };
  LandXmlExportDialogView view(program, platform);
  for (int i = 1; i <= 4; ++i) {
    ASSERT_TRUE(program.points.reservePoint());
    // Point i sits at x = i%2 and y = i/2 with height 100+i. Point 4 is therefore at x 0, y 2, z
    // 104, and its CgPoint line lists y first: "2.0000 0.0000 104.0000".
    program.points.setPoint(i, i % 2, i / 2, 100 + i, PointName::fromText("Ćma"), 0);
  }
  QStringList captions;
  std::vector<bool> enabled;
  // The dialog is modal, so MenuClick does not return until it closes. A zero timer queues these
  // checks and the Dalej click to run inside the dialog's own event loop.
  QTimer::singleShot(0, &view, [&] {
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(view.windowTitle(), "Zapis pliku LandXML");
    for (int k = 0; k < 5; ++k) {
      captions << view.box(k)->text();
      enabled.push_back(view.box(k)->isEnabled());
    }
    // Clicking the box updates the model's CheckBox2 at once.
    view.box(1)->click();  // "Model terenu" off
    EXPECT_FALSE(program.FormLandXML.CheckBox2.checked);
    view.nextButton()->click();
  });
  program.main.MenuClick(MenuCommand::SaveLandXml);
  EXPECT_FALSE(view.isVisible());
  EXPECT_EQ(captions, (QStringList{"Punkty", "Model terenu", "Trasa", "Przekroje",
                                   "Profil podłużny terenu"}));
  // With only points loaded, just "Punkty" and "Model terenu" are enabled, and the three
  // alignment-based boxes are greyed.
  EXPECT_EQ(enabled, (std::vector<bool>{true, true, false, false, false}));
  const std::string text = testing::readBytes(folder / "teren.xml");
  EXPECT_NE(text.find("<CgPoint name=\"4\" code=\"Ćma\">2.0000 0.0000 104.0000</CgPoint>"),
            std::string::npos);
  // The unticked model leaves no Surfaces element in the written file.
  EXPECT_EQ(text.find("<Surfaces>"), std::string::npos);
}

}  // namespace
}  // namespace merilon::qt
