// The cross-section dialog with "Model terenu" as the source, driven as a user would: the choice,
// its fields, the model built on demand, the refusals, and the .TER file it saves.
#include <gtest/gtest.h>

#include <sstream>

#include "alignment/cross_section_dialog.h"
#include "points/no_value.h"
#include "shell/program.h"
#include "support/test_program.h"
#include "terrain/terrain_settings.h"

namespace merilon {
namespace {

const std::filesystem::path kAlignmentFile =
    std::filesystem::path(MERILON_TEST_DATA) / "alignment" / "prosta_luk.TRS";

// The small survey of the batch test (surface_cli_test.cpp) whose .TER is the golden
// surface_sections.TER: a ditch left of the first straight, a bank right of it. The first
// `withHeights` points have heights, the others none.
void survey(PointStore& points, int withHeights = 18) {
  const double xs[] = {-20, -8, -4, 0.5, 6, 20};
  const double zs[] = {101.0, 100.2, 99.4, 100.5, 101.3, 101.9};
  int n = 0;
  for (double y : {-10.0, 40.0, 110.0}) {
    for (int i = 0; i < 6; ++i) {
      ++n;
      // Through the text the batch test writes, so that the numbers are the same doubles.
      std::ostringstream x, z;
      x << xs[i] + 0.002 * y * i;
      z << zs[i] + 0.01 * y + (n % 4) * 0.07;
      ASSERT_TRUE(points.reservePoint());
      points.setPoint(n, std::stod(x.str()), y, n <= withHeights ? std::stod(z.str()) : NO_VALUE_F,
                      PointName::fromText(std::to_string(n)), 0);
    }
  }
}

struct ModelSections : ::testing::Test {
  void SetUp() override { survey(t.points()); }
  TFormPoprzeczka& dialog() { return t.program->FormPoprzeczka; }
  // "Generuj poprzeczki" with what the user does in the dialog.
  void open(const std::function<void()>& inDialog) {
    t.platform.openAnswers = {kAlignmentFile};
    t.platform.onModal = [&](Form&) { inDialog(); };
    runCrossSectionCommand(*t.program, dialog(), false);
    t.platform.onModal = nullptr;
  }
  // The fields, "Generuj" and the save dialog.
  void generate(const std::function<void()>& fill, const std::filesystem::path& saveAs) {
    t.platform.saveAnswers = {saveAs};
    open([&] {
      fill();
      dialog().Button1Click();
    });
  }
  // The batch test's options in the dialog's fields.
  void fillAsTheBatchTest() {
    dialog().Button5Click();
    dialog().RadioButton4Click();
    dialog().Edit4.text = "100";
    dialog().Edit8.text = "25";
    dialog().CheckBox1.checked = true;
    dialog().Edit9.text = "12,5;80";  // the decimal comma of a Polish keyboard
    dialog().Edit1.text = "-15";
    dialog().Edit2.text = "15";
    dialog().Edit6.text = "0.05";
  }
  std::size_t logged(const std::string& prefix) const {
    std::size_t n = 0;
    for (const std::string& line : t.program->main.LogMemo.lines()) n += line.starts_with(prefix);
    return n;
  }
  testing::TestProgram t;
};

TEST_F(ModelSections, BuildsTheModelWithItsLastSettingsAndWritesTheBatchGolden) {
  TerrainSettings last;
  last.lineGap = 37;
  std::string error;
  ASSERT_TRUE(
      writeTerrainSettings(t.program->folders.forWriting(kTerrainSettingsFile), last, error));
  generate([&] { fillAsTheBatchTest(); }, t.folder / "model.TER");
  testing::expectGolden(t.folder / "model.TER", "surface_sections.TER");
  EXPECT_EQ(t.program->terrainSettings, last);
  EXPECT_EQ(logged("Budowa modelu terenu"), 1u);
  const auto& log = t.main().LogMemo.lines();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[log.size() - 3], "Wygenerowano teren");
  EXPECT_EQ(log[log.size() - 2], "Zakres pikietaży: 0.00 - 100.00");
  EXPECT_EQ(log.back(), "Liczba poprzeczek: 7");
  // Where the drawing window and the section viewer read the sections from.
  EXPECT_EQ(dialog().lastTerFileName, (t.folder / "model.TER").string());
  EXPECT_FALSE(dialog().visible);
  EXPECT_FALSE(dialog().Button6.visible);
  EXPECT_TRUE(t.main().Button10.enabled);
  EXPECT_TRUE(t.platform.messages.empty());

  // The model kept is used again, not built again; a section beyond it is skipped and counted;
  // a chainage typed beyond any road is outside (its centimetres, past the 64-bit count, once
  // came round to 31.36).
  generate(
      [&] {
        fillAsTheBatchTest();
        dialog().Edit4.text = "357.08";
        dialog().Edit8.text = "50";
        dialog().CheckBox1.checked = false;
        dialog().Edit9.text = "5349555781375770000";
      },
      t.folder / "dalej.TER");
  EXPECT_EQ(logged("Budowa modelu terenu"), 1u);
  EXPECT_EQ(t.main().LogMemo.lines().back(),
            "Poprzeczki poza modelem terenu (pominięte): 6 (150.00, 200.00, 250.00, 300.00, "
            "350.00, …)");
  EXPECT_EQ(logged("Liczba poprzeczek: 3"), 1u);
  EXPECT_EQ(logged("Pominięte pikietaże spoza zakresu: 5349555781375770000.00"), 1u);
}

TEST_F(ModelSections, RefusalsKeepTheDialogOpenAndBuildNothing) {
  struct Case {
    const char* edit8;
    const char* edit4;
    const char* edit9;
    const char* edit1;
    const char* message;
  };
  for (const Case& c : {
           Case{"0", "100", "", "-15", "Krok poprzeczek musi być dodatni (podano 0)"},
           Case{"", "100", "", "-15", "Krok poprzeczek musi być dodatni (podano 0)"},
           Case{"-10", "100", "", "-15", "Krok poprzeczek musi być dodatni (podano -10)"},
           Case{"10", "0.004", "", "-15", "Pusty zakres pikietaży: 0.00 - 0.00"},
           Case{"10", "100", "12;x", "-15", "Dodatkowe pikietaże: x nie jest liczbą"},
           Case{"10", "100", "12,5,80", "-15", "Dodatkowe pikietaże: 12.5.80 nie jest liczbą"},
           Case{"10", "100", "", "", "Szerokość poprzeczki musi być dodatnia"},
       }) {
    SCOPED_TRACE(c.message);
    t.platform.messages.clear();
    open([&] {
      fillAsTheBatchTest();
      dialog().Edit8.text = c.edit8;
      dialog().Edit4.text = c.edit4;
      dialog().Edit9.text = c.edit9;
      dialog().Edit1.text = c.edit1;
      dialog().Edit2.text = c.edit1;
      dialog().Button1Click();
      EXPECT_TRUE(dialog().visible);
      dialog().Button2Click();
    });
    ASSERT_FALSE(t.platform.messages.empty());
    EXPECT_EQ(t.platform.messages[0].title, "Błędne dane");
    EXPECT_EQ(t.platform.messages[0].text, c.message);
    EXPECT_TRUE(t.program->terrain.empty());
    EXPECT_TRUE(t.platform.saveRequests.empty());
  }
}

TEST_F(ModelSections, StoppedBuildLeavesTheDialogOpenWithoutAFile) {
  t.platform.answers = {DialogResult::Yes};  // "Przerwać budowę modelu terenu?"
  bool pressed = false;
  t.platform.onPendingEvents = [&](int) {
    if (!t.program->GRAFIKA.terrainBuilding || pressed) return;
    EXPECT_TRUE(dialog().Button6.visible);
    dialog().Button6Click();
    pressed = true;
  };
  open([&] {
    fillAsTheBatchTest();
    dialog().Button1Click();
    EXPECT_TRUE(dialog().visible);
    dialog().Button2Click();
  });
  EXPECT_TRUE(pressed);
  EXPECT_EQ(t.platform.messages.at(0).text, "Przerwać budowę modelu terenu?");
  EXPECT_TRUE(t.program->terrain.empty());
  EXPECT_TRUE(t.platform.saveRequests.empty());
  EXPECT_FALSE(dialog().Button6.visible);
  EXPECT_TRUE(dialog().Button1.enabled);
}

// "Model terenu" takes three points with heights; the fields of the source not chosen are
// greyed; the choice and the model's fields stay for the next use of the dialog.
TEST(ModelSectionsChoice, EnabledByHeightsGreysTheOtherFieldsAndIsKept) {
  struct Case {
    int withHeights;
    bool chooseModel;
    bool model;  // what the dialog then takes
  };
  for (const Case& c :
       {Case{18, true, true}, Case{3, true, true}, Case{2, true, false}, Case{18, false, false}}) {
    SCOPED_TRACE(::testing::Message() << c.withHeights << (c.chooseModel ? " model" : " points"));
    testing::TestProgram t;
    survey(t.points(), c.withHeights);
    TFormPoprzeczka& d = t.program->FormPoprzeczka;
    t.platform.onModal = [&](Form&) {
      EXPECT_EQ(d.RadioButton4.enabled, c.withHeights >= 3);
      c.chooseModel ? d.RadioButton4Click() : d.RadioButton3Click();
      d.Edit8.text = "12.5";
      d.CheckBox1.checked = true;
      d.Edit9.text = "125.50;310";
      d.Button2Click();
    };
    runCrossSectionCommand(*t.program, d, false);
    t.platform.onModal = nullptr;
    runCrossSectionCommand(*t.program, d, false);
    EXPECT_EQ(d.fromModel(), c.model);
    EXPECT_EQ(d.RadioButton3.checked, !c.model);
    for (const Control* modelOnly :
         std::initializer_list<const Control*>{&d.Edit8, &d.CheckBox1, &d.Edit9, &d.Label11}) {
      EXPECT_EQ(modelOnly->enabled, c.model);
    }
    for (const Control* pointsOnly : std::initializer_list<const Control*>{
             &d.Edit5, &d.Edit7, &d.RadioButton1, &d.RadioButton2}) {
      EXPECT_EQ(pointsOnly->enabled, !c.model);
    }
    EXPECT_EQ(d.Label8.caption, c.model ? "Dokładność\nwysokości" : "Dokładność\npikietaża");
    EXPECT_EQ(d.Edit8.text, "12.5");
    EXPECT_TRUE(d.CheckBox1.checked);
    EXPECT_EQ(d.Edit9.text, "125.50;310");
  }
}

}  // namespace
}  // namespace merilon
