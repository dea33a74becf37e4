// The real DXF export dialog: shown by "Generuj DXF3D" without blocking, its boxes and fields
// mirrored both ways, "Dalej" closing it and writing the drawing, settings kept for next time.
#include "dxf_export_dialog_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include "dxf/dxf_export.h"
#include "qt_platform.h"
#include "shell/program.h"
#include "support/test_program.h"

namespace merilon::qt {
namespace {

TEST(QtDxfExport, DalejWritesTheDrawingAndTheDialogKeepsItsSettings) {
  testing::TempFolder folder;
  ProgramOptions options;
  options.programFolder = folder.path();
  options.userSettingsFolder = folder.path() / "user";
  QtPlatform platform;
  Program program(platform, options);
  ASSERT_TRUE(program.start());
  std::vector<std::string> messages;
  platform.messageHook = [&](const MessageRequest& r) {
    messages.push_back(r.title + ": " + r.text);
    return DialogResult::Ok;
  };
  // Every save dialog returns rys.txt, yet the drawing is read back from rys.dxf. The export
  // therefore writes under its own .dxf extension.
  platform.fileDialogHook = [&](const FileDialogRequest&, bool) {
    return std::optional<std::filesystem::path>(folder / "rys.txt");
  };
  DxfExportDialogView view(program, platform);

  // With no points, the command only reports an error and leaves the dialog hidden.
  program.main.Button7Click();
  EXPECT_EQ(messages,
            std::vector<std::string>{"Generowanie rysunku DXF: Nie wczytano punktów !!!"});
  EXPECT_FALSE(view.isVisible());
  ASSERT_TRUE(program.points.reservePoint());
  // The name starts with a non-ASCII letter. The expected bytes below show it written as one byte,
  // not as UTF-8.
  program.points.setPoint(1, 10, 20, 30, PointName::fromText("Ćma"), 0);

  program.main.Button7Click();
  ASSERT_TRUE(view.isVisible());  // not modal: the call returned with the dialog open
  EXPECT_EQ(view.windowTitle(), "Dane rysunku DXF 3D");
  EXPECT_EQ(view.pointsBox()->text(), "Punkty");
  EXPECT_EQ(view.heightsBox()->text(), "Rzędne");
  EXPECT_EQ(view.labelHeightEdit()->text(), "0.50");
  EXPECT_EQ(view.chainageLabelHeightEdit()->text(), "1.00");
  EXPECT_EQ(view.contoursBox()->text(), "Warstwice");
  EXPECT_EQ(view.codeLinesBox()->text(), "Linie z kodów");
  // The box and FormDXF mirror each other. A widget change reaches CheckBox8 at once, while a
  // model change reaches the widget only through syncFromModel.
  view.codeLinesBox()->setChecked(true);
  EXPECT_TRUE(program.FormDXF.CheckBox8.checked);
  view.codeLinesBox()->setChecked(false);
  EXPECT_FALSE(program.FormDXF.CheckBox8.checked);
  program.FormDXF.CheckBox7.checked = true;
  view.syncFromModel();
  EXPECT_TRUE(view.contoursBox()->isChecked());
  program.FormDXF.CheckBox7.checked = false;
  view.syncFromModel();
  // This box maps to CheckBox3, as checked after the typing below.
  view.symbolsBox()->setChecked(true);
  // The number filter swallows letters.
  view.labelHeightEdit()->clear();
  for (QChar ch : QString("1x.5")) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    // Key code 0 with only the text set: the filter decides by the event text, so "x" is dropped
    // and 1.5 remains.
    QApplication::sendEvent(view.labelHeightEdit(), &press);
  }
  EXPECT_EQ(program.FormDXF.Edit1.text, "1.5");
  EXPECT_TRUE(program.FormDXF.CheckBox3.checked);
  view.nextButton()->click();
  EXPECT_FALSE(view.isVisible());
  const std::string bytes = testing::readBytes(folder / "rys.dxf");
  // Looks for point 1 on the SYMBOLE layer. The text height 1.500 comes from the 1.5 typed above,
  // and the label is the single-byte name.
  EXPECT_NE(
      bytes.find("SYMBOLE\r\n 6\r\nCONTINUOUS\r\n  62\r\n6\r\n 10\r\n10.00\r\n 20\r\n21.58\r\n"
                 " 30\r\n30.300\r\n 40\r\n1.500\r\n 1\r\n\xc6ma\r\n"),
      std::string::npos);
  // Shown again, it still holds what the user chose.
  program.main.Button7Click();
  // Closing with Dalej kept both the ticked box and the typed height for the next showing.
  EXPECT_TRUE(view.symbolsBox()->isChecked());
  EXPECT_EQ(view.labelHeightEdit()->text(), "1.5");
  view.cancelButton()->click();
  EXPECT_FALSE(view.isVisible());
}

}  // namespace
}  // namespace merilon::qt
