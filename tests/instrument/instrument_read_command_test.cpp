// "Wczytaj dane z instrumentu" as a user runs it: the file from the menu or dropped on the
// window, the records and record structure in the preview, the log, a file of no known format,
// and "Przerwij".
#include "instrument/instrument_read_command.h"

#include <gtest/gtest.h>

#include "shell/main_window.h"
#include "shell/program.h"
#include "support/test_program.h"

namespace merilon {
namespace {

using Lines = std::vector<std::string>;

// Runs the menu command on a file with one station, one observation and one bare point line, then
// imports the preview into the point store.
TEST(InstrumentReadFlow, RecordsLogStructureAndImport) {
  testing::TestProgram t;
  TFORM_Main& main = t.main();
  // A Z column of 7 is set beforehand, so the check below shows the command resetting the columns
  // to 1, 2, 3, 4.
  main.PositionZCombo.text = "7";
  const auto file = t.folder / "pomiar.dat";
  testing::writeBytes(file,
                      "*110001+0000000000000ST1 84..10+0000000000100000 85..10+0000000000200000 "
                      "86..10+0000000000010000 88..10+0000000000001500\r\n"
                      "*110002+000000000000SKRA 21.322+0000000010000000 22.322+0000000010000000 "
                      "31..00+0000000000010000 87..10+0000000000001500\r\n"
                      "110003+00000003\r\n");
  // The scripted open dialog hands back this file when the command asks for one.
  t.platform.openAnswers = {file};
  main.MenuClick(MenuCommand::OpenInstrument);
  EXPECT_EQ(t.platform.openRequests.back().title, "Wczytaj dane z instrumentu");
  // Only the reduced point reaches the preview, not the station. ST1 sits at 100, 200, 10 with
  // instrument and reflector heights of 1.5, and a 10 m sight at 100 gon puts SKRA 10 m east, at
  // 110.00, 200.00, 10.000.
  EXPECT_EQ(main.PreviewMemo.lines(), Lines{"110.00,200.00,10.000,SKRA"});
  const Lines& log = main.LogMemo.lines();
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[1],
            "Stanowisko ST1: brak nawiązania, kąt poziomy przyjęty jako azymut (stanowisko "
            "zorientowane w terenie)");
  EXPECT_EQ(log[2], "Stanowiska: 1, punkty odczytane: 0, punkty obliczone: 1");
  // The bare 110003 line, a point word with no values, is counted as without coordinates.
  EXPECT_EQ(log[3], "Pominięte wiersze: bez współrzędnych 1, nieznany format 0");
  EXPECT_EQ(log[5], "Liczba wybranych punktów z pliku: 1");
  EXPECT_EQ(main.PositionXCombo.text + main.PositionYCombo.text + main.PositionZCombo.text +
                main.PositionSymbolCombo.text,
            "1234");
  EXPECT_TRUE(main.Button24.enabled);
  // Once reading ends, the start button is enabled again and the progress bar is back at zero.
  EXPECT_EQ(main.ProgressBar1.position, 0);

  // The records are points for "Wczytaj do Punktów", with their names.
  t.platform.answers = {DialogResult::No};
  main.Button2Click();
  ASSERT_EQ(t.points().pointCount(), 1);
  // Point numbers in the store start at 1.
  EXPECT_EQ(t.points().pointZ[1], 10.0);
  EXPECT_EQ(t.points().pointName[1].text(), "SKRA");

  // A file of no known format is named as such and changes nothing; a dropped .sdr runs the
  // command.
  testing::writeBytes(t.folder / "inny.sdr", "1,2,3\r\n");
  t.platform.openAnswers = {t.folder / "inny.sdr"};
  // The .sdr extension alone starts the command; its content, "1,2,3", fits neither reader.
  main.FilesDropped({(t.folder / "inny.sdr").string()});
  EXPECT_EQ(t.platform.messages.back().text,
            "Plik: " + (t.folder / "inny.sdr").string() +
                " nie jest plikiem danych z instrumentu (GSI ani SDR) w znanej postaci.");
  // The earlier preview is left untouched.
  EXPECT_EQ(main.PreviewMemo.lines(), Lines{"110.00,200.00,10.000,SKRA"});
}

TEST(InstrumentReadFlow, AbortKeepsThePreviewEmptyAndTheStructure) {
  testing::TestProgram t;
  TFORM_Main& main = t.main();
  std::string big;
  // Builds 40000 point lines, each number padded to eight digits so every word keeps its width.
  for (int k = 1; k <= 40000; ++k) {
    const std::string number = std::to_string(k);
    big += "110001+" + std::string(8 - number.size(), '0') + number +
           " 81..10+00001000 82..10+00002000 83..10+00003000\r\n";
  }
  const auto file = t.folder / "duzy.gsi";
  testing::writeBytes(file, big);
  // The same interrupted read is run twice, once with each answer. With No the preview ends with
  // all 40000 records and the separator set to comma; with Yes the preview is empty and the tab
  // separator stays.
  for (DialogResult answer : {DialogResult::No, DialogResult::Yes}) {
    // Tab is chosen before each run so that any change made by the command shows.
    main.SeparatorCombo.text = "t (tabulator)";
    t.platform.openAnswers = {file};
    t.platform.answers = {answer};
    int calls = 0;
    // Button18 is pressed from inside the fifth pending-events call, that is, while the command is
    // still running.
    t.platform.onPendingEvents = [&](int) {
      if (++calls == 5) main.Button18Click();
    };
    main.Button24Click();
    // Cleared so that later event pumps do not press Button18 again.
    t.platform.onPendingEvents = nullptr;
    EXPECT_EQ(t.platform.messages.back().title, "Zatrzymano wczytywanie danych z instrumentu");
    if (answer == DialogResult::No) {
      EXPECT_EQ(main.PreviewMemo.lineCount(), 40000u);
      EXPECT_EQ(main.SeparatorCombo.text, ",(przecinek)");
    } else {
      EXPECT_EQ(main.PreviewMemo.lineCount(), 0u);
      EXPECT_EQ(main.SeparatorCombo.text, "t (tabulator)");
    }
    // The abort request must be cleared and the start button enabled, ready for the next run.
    EXPECT_FALSE(main.abortRequested);
    EXPECT_TRUE(main.Button24.enabled);
  }
}

}  // namespace
}  // namespace merilon
