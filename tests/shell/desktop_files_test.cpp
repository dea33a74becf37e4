// Every file the desktop program opens or saves is refused with a message when it is no regular
// file: a FIFO would freeze the window for good, a device or a folder is no data, and none of
// them may be replaced by a regular file.
#include <gtest/gtest.h>
#include <unistd.h>

#include "alignment/cross_section_dialog.h"
#include "alignment/section_viewer.h"
#include "dxf/dxf_export.h"
#include "shell/main_window.h"
#include "shell/program.h"
#include "support/hostile_files.h"
#include "support/test_program.h"

namespace merilon {
namespace {

using testing::Hostile;

TEST(DesktopInputs, EveryOpenCommandRefusesWhatIsNoRegularFile) {
  const struct {
    const char* command;
    std::function<void(Program&, const std::filesystem::path&)> open;
  } commands[] = {
      {"Otwórz plik tekstowy", [](Program& p, const auto&) { p.main.Button1Click(); }},
      {"Otwórz plik punktów", [](Program& p, const auto&) { p.main.Button3Click(); }},
      {"Wczytaj dane z DXF", [](Program& p, const auto&) { p.main.Button14Click(); }},
      {"Podczytaj dxf",
       [](Program& p, const auto&) { p.main.MenuClick(MenuCommand::LoadUnderlay); }},
      {"Wybierz trasę", [](Program& p, const auto&) { p.FormPoprzeczka.Button5Click(); }},
      {"upuszczony plik", [](Program& p, const auto& f) { p.main.FilesDropped({f.string()}); }},
      {"ostatni plik", [](Program& p, const auto& f) { p.main.MyMenuHandler("&1 " + f.string()); }},
      {"przeglądarka przekrojów", [](Program& p, const auto& f) { p.FormPrzekroje.openFile(f); }},
  };
  for (const Hostile kind : {Hostile::Fifo, Hostile::DeviceLink, Hostile::Folder}) {
    for (const auto& c : commands) {
      testing::TestProgram t;
      // The name ends as the command expects its files to, so that a drop or a recent file
      // reaches the command.
      const std::string command = c.command;
      const std::string ending =
          command == "ostatni plik" ? ".meri" : (command == "upuszczony plik" ? ".txt" : ".dxf");
      const auto made = testing::makeHostile(t.folder.path(), kind);
      const auto name = t.folder / ("wejscie" + ending);
      std::filesystem::create_symlink(made, name);
      t.platform.openAnswers = {name, std::nullopt};
      t.platform.answers = {DialogResult::No, DialogResult::No};
      ::alarm(20);  // a command that opens a FIFO waits for ever: the test binary ends here
      c.open(*t.program, name);
      ::alarm(0);
      bool said = false;
      for (const auto& text : t.platform.shownTexts()) {
        said = said || text.find("nie jest zwykłym plikiem") != std::string::npos;
      }
      EXPECT_TRUE(said) << c.command << ", " << testing::hostileName(kind);
      EXPECT_TRUE(t.program->main.Button3.enabled) << c.command;  // the command ended
    }
  }
}

TEST(DesktopOutputs, EverySaveCommandRefusesWhatIsNoRegularFileAndLeavesItAsItWas) {
  const struct {
    const char* command;
    const char* ending;  // the extension the command gives its file
    void (*save)(Program&);
  } commands[] = {
      {"Zapisz punkty", ".meri", [](Program& p) { p.main.Button5Click(); }},
      {"Zapisz dane txt", ".txt", [](Program& p) { p.main.Button15Click(); }},
      {"Zapisz Punkty do txt", ".txt", [](Program& p) { p.main.Button23Click(); }},
      {"Generuj DXF3D", ".dxf",
       [](Program& p) {
         p.main.Button7Click();
         p.FormDXF.CheckBox1.checked = true;
         p.FormDXF.Button1Click();
       }},
  };
  for (const Hostile kind : {Hostile::Fifo, Hostile::DeviceLink, Hostile::Socket}) {
    for (const auto& c : commands) {
      testing::TestProgram t;
      ASSERT_TRUE(t.points().reservePoint());
      t.points().setPoint(1, 10, 20, 30, PointName::fromText("A"), 0);
      t.main().PreviewMemo.setLines({"1,10,20,30", "2,11,21,31"});
      const auto made = testing::makeHostile(t.folder.path(), kind);
      const auto name = t.folder / (std::string("wyjscie") + c.ending);
      std::filesystem::create_symlink(made, name);
      const std::string before = testing::describeEntry(made);
      t.platform.saveAnswers = {name};
      t.platform.answers = {DialogResult::Yes, DialogResult::Yes};
      ::alarm(20);  // a command that opens a FIFO waits for ever: the test binary ends here
      c.save(*t.program);
      ::alarm(0);
      const auto texts = t.platform.shownTexts();
      EXPECT_TRUE(!texts.empty() &&
                  texts.back().find("nie jest zwykłym plikiem") != std::string::npos)
          << c.command << ", " << testing::hostileName(kind);
      EXPECT_EQ(testing::describeEntry(made), before) << c.command;
      EXPECT_TRUE(std::filesystem::is_symlink(name)) << c.command;
    }
  }
}

}  // namespace
}  // namespace merilon
