// `merilon FILE`: the command line's file is opened as a drop on the main window opens it, once
// the first activation is over (a .TER file in the section viewer); options (the program's and
// Qt's) are no file names.
#include "start_arguments.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include "main_window_view.h"
#include "qt_platform.h"
#include "shell/program.h"
#include "support/test_program.h"

namespace merilon::qt {
namespace {

TEST(QtStartArguments, FilesOptionsAndQtsOwnOptions) {
  using Files = std::vector<std::string>;
  struct Case {
    std::vector<std::string> words;
    Files files;
    std::string dataFolder;
  };
  // The cases cover Qt's own options and their values (-platform offscreen, --style Fusion, the
  // bare -reverse), "--" ending the options so a name may start with a dash, an option missing its
  // value, and an empty word, none of which becomes a file.
  const Case cases[] = {
      {{}, {}, ""},
      {{"/d/pomiar.meri"}, {"/d/pomiar.meri"}, ""},
      {{"--data-folder", "/d", "a.txt", "b.dxf"}, {"a.txt", "b.dxf"}, "/d"},
      {{"-platform", "offscreen", "a.csv"}, {"a.csv"}, ""},
      {{"--style", "Fusion", "-reverse", "a.csv"}, {"a.csv"}, ""},
      {{"--", "-dziwna nazwa.txt"}, {"-dziwna nazwa.txt"}, ""},
      {{"--data-folder"}, {}, ""},  // an option without its value names nothing
      {{"--program-folder", "/p", ""}, {}, ""},
  };
  for (const auto& c : cases) {
    const StartArguments a = parseStartArguments(c.words);
    EXPECT_EQ(a.files, c.files) << ::testing::PrintToString(c.words);
    // value_or("") lets a missing data folder compare equal to the empty expected string.
    EXPECT_EQ(a.dataFolder.value_or(""), c.dataFolder) << ::testing::PrintToString(c.words);
  }
  EXPECT_EQ(parseStartArguments({"--program-folder", "/p"}).programFolder.value_or(""), "/p");
}

TEST(QtStartArguments, TheFileOpensAsADropOnceTheWindowIsUp) {
  struct Case {
    std::string file;
    std::string dialogTitle;  // empty: no dialog at all
  };
  // Only droga.TER is written; for the other cases, only the file's extension decides which
  // dialog, if any, is shown.
  const Case cases[] = {
      {"pomiar.meri", "Otwórz plik punktów Merilonu"},
      {"mapa.DXF", "Otwórz plik DXF"},
      {"pomiar.txt", "Otwórz plik tekstowy"},
      {"opis.pdf", ""},
      {"droga.TER", ""},  // no dialog: the section viewer shows it
  };
  for (const auto& c : cases) {
    testing::TempFolder folder;
    QtPlatform platform;
    std::vector<FileDialogRequest> asked;
    platform.messageHook = [](const MessageRequest&) { return DialogResult::Ok; };
    // Records every file dialog request and cancels it, so no file is actually opened.
    platform.fileDialogHook = [&](const FileDialogRequest& r,
                                  bool) -> std::optional<std::filesystem::path> {
      asked.push_back(r);
      return std::nullopt;
    };
    ProgramOptions options;
    options.programFolder = folder.path();
    options.userSettingsFolder = folder.path() / "user";
    Program program(platform, options);
    ASSERT_TRUE(program.start());
    MainWindowView view(program, platform);
    const std::string file = (folder / c.file).string();
    testing::writeBytes(folder / "droga.TER",
                        testing::crlf({"\"&IBMVORDPOW\",\"\"", "Teren z Merilonu,0,0.00,0.00,0",
                                       "10.00,3", "-5.00", "100.00", "0", "\"\""}));
    // Two files are passed, but only the first is opened: the assertion below expects exactly one
    // dialog.
    view.openAfterStart({file, (folder / "drugi.meri").string()});
    view.show();
    QElapsedTimer waited;
    waited.start();
    while (asked.empty() && waited.elapsed() < 500) QApplication::processEvents();
    const TFormPrzekroje& viewer = program.FormPrzekroje;
    if (c.file.ends_with(".TER")) {
      while (!viewer.visible && waited.elapsed() < 500) QApplication::processEvents();
      EXPECT_TRUE(asked.empty());
      EXPECT_TRUE(viewer.visible);
      EXPECT_EQ(viewer.fileName(), file);
      EXPECT_EQ(viewer.sections().sections.size(), 1u);
      continue;
    }
    EXPECT_FALSE(viewer.visible) << c.file;
    if (c.dialogTitle.empty()) {
      EXPECT_TRUE(asked.empty()) << c.file;
      // A file that no dialog can open is kept as pending, for the next open dialog.
      EXPECT_EQ(program.main.pendingFile, file) << "kept for the next open dialog";
      continue;
    }
    ASSERT_EQ(asked.size(), 1u) << c.file << ": only the first file, once";
    EXPECT_EQ(asked[0].title, c.dialogTitle);
    // The dialog proposes the command line's file itself, and its folder as the starting folder.
    EXPECT_EQ(asked[0].proposedName, file);
    EXPECT_EQ(asked[0].initialFolder, folder.path());
  }
}

}  // namespace
}  // namespace merilon::qt
