// "Profil podłużny terenu" driven headless as a user drives it: opened from the menus, the range
// typed, the profile saved and printed, and each way it refuses.
#include "alignment/profile_window.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/number_text.h"
#include "shell/program.h"
#include "support/recording_canvas.h"
#include "support/test_program.h"

namespace merilon {
namespace {

// A tilted plane, 101.25 at the origin, rising 0.031 per metre in x and falling 0.017 per metre in
// y.
double plane(double x, double y) { return 0.031 * x - 0.017 * y + 101.25; }

// A straight 100 m north from (0, 0) over a few points of a plane around it.
struct ProfileSurvey {
  // The members are initialised in declaration order: p comes from t.program and w from p, so t
  // must stay first.
  testing::TestProgram t;
  Program& p = *t.program;
  TFormProfil& w = p.FormProfil;

  void loadAlignment() {
    ASSERT_TRUE(p.alignment.setRecords(t.platform, {{0, 0, 0, 0, 0, 0}, {100, 0, 100, 0, 0, 0}}));
    // The file name supplies the proposed save name "prosta_profil.txt" and the printed title.
    p.alignment.fileName = "prosta.TRS";
  }
  void addPlane() {
    // Nine points in three rows across the axis at x = 0; each row's y is shifted by x/7, so the
    // points do not form a rectangular grid.
    for (double y : {-10.0, 35.0, 110.0}) {
      for (double x : {-20.0, 3.0, 20.0}) {
        ASSERT_TRUE(p.points.reservePoint());
        p.points.setPoint(p.points.pointCount(), x, y + x / 7, plane(x, y + x / 7),
                          PointName::fromText(""), 1);
      }
    }
  }
};

TEST(ProfileWindow, RefusesWithAMessageWhenThereIsNothingToShow) {
  struct Case {
    const char* name;
    bool alignment, points;
    std::string from, to;  // typed after opening; empty: opening alone
    std::string message;
  };
  const Case cases[] = {
      {"no alignment", false, true, "", "",
       "Profil podłużny terenu: Nie wybrano trasy. Trasę wybiera się w oknie \"Generuj "
       "poprzeczki\" (przycisk \"Wybierz trasę\")."},
      {"empty range", true, true, "60", "60.004",
       "Profil podłużny terenu: Pusty zakres pikietaży: 60.00 - 60.00"},
      {"backwards", true, true, "60", "20",
       "Profil podłużny terenu: Pusty zakres pikietaży: 60.00 - 20.00"},
      {"outside the model", true, true, "300", "350",
       "Profil podłużny terenu: Oś trasy nie przechodzi przez model terenu w pikietażach "
       "300.00 - 350.00"},
      {"not a number", true, true, "1x", "50", "Błędne dane: Niepoprawny pikietaż: \"1x\""},
  };
  for (const Case& c : cases) {
    ProfileSurvey f;
    if (c.alignment) f.loadAlignment();
    if (c.points) f.addPlane();
    const bool opened = f.w.open();
    if (!c.from.empty()) {
      ASSERT_TRUE(opened) << c.name;
      // Clears the opening's messages, so only the message from pressing Button1 is checked.
      f.t.platform.messages.clear();
      f.w.Edit1.text = c.from;
      f.w.Edit2.text = c.to;
      f.w.Button1Click();
    } else {
      EXPECT_FALSE(opened) << c.name;
      EXPECT_FALSE(f.w.visible) << c.name;
    }
    EXPECT_EQ(f.t.platform.shownTexts(), std::vector<std::string>{c.message}) << c.name;
    // A refusal leaves no profile points and keeps both Button2 and Button3 disabled.
    EXPECT_TRUE(f.w.points().empty()) << c.name;
    EXPECT_FALSE(f.w.Button2.enabled || f.w.Button3.enabled) << c.name;
  }
}

TEST(ProfileWindow, NoPointsNoModelNoWindow) {
  ProfileSurvey s;
  auto& [t, p, w] = s;
  s.loadAlignment();
  // The alignment alone is not enough: without points, opening fails with one message titled
  // "Model terenu".
  EXPECT_FALSE(w.open());
  EXPECT_FALSE(w.visible);
  ASSERT_EQ(t.platform.messages.size(), 1u);
  EXPECT_EQ(t.platform.messages[0].title, "Model terenu");
}

TEST(ProfileWindow, OpensOnTheWholeAlignmentAndSavesTheProfile) {
  ProfileSurvey s;
  auto& [t, p, w] = s;
  s.loadAlignment();
  s.addPlane();
  p.GRAFIKA.run(DrawingCommand::Profile);
  ASSERT_TRUE(w.visible) << ::testing::PrintToString(t.platform.shownTexts());
  // Opening fills the range with the whole alignment, 0.00 to 100.00.
  EXPECT_EQ(w.Edit1.text, "0.00");
  EXPECT_EQ(w.Edit2.text, "100.00");
  EXPECT_TRUE(w.Button2.enabled && w.Button3.enabled);
  // The heights are the plane's on the axis (x = 0) at every chainage written.
  for (const ProfilePoint& q : w.points()) {
    // The axis runs north along x = 0, so the chainage equals y.
    EXPECT_NEAR(q.height, plane(0, q.chainage), 1e-6) << q.chainage;
  }
  const std::filesystem::path file = t.folder / "profil.txt";
  // Queues the path that the scripted save dialog will return.
  t.platform.saveAnswers.push_back(file);
  w.Button3Click();
  EXPECT_TRUE(t.platform.messages.empty()) << t.platform.shownTexts()[0];
  testing::expectGolden(file, "profile_window.txt");
  EXPECT_EQ(t.platform.saveRequests.at(0).proposedName, "prosta_profil.txt");
  EXPECT_EQ(t.main().LogMemo.lines().back(),
            "Zapisano profil podłużny terenu " + file.string() + ": punkty " +
                formatInt(static_cast<long long>(w.points().size())));

  // A file that cannot be written is reported, and nothing claims it was saved.
  const std::filesystem::path bad = t.folder / "brak" / "profil.txt";
  t.platform.saveAnswers.push_back(bad);
  const std::size_t logged = t.main().LogMemo.lineCount();
  w.Button3Click();
  ASSERT_EQ(t.platform.messages.size(), 1u);
  EXPECT_TRUE(
      t.platform.messages[0].text.starts_with("Nie można zapisać pliku " + bad.string() + ": "))
      << t.platform.messages[0].text;
  // A failed save adds no log line.
  EXPECT_EQ(t.main().LogMemo.lineCount(), logged);
  EXPECT_FALSE(std::filesystem::exists(bad));
}

TEST(ProfileWindow, PrintsAsManyLandscapePagesAsTheScaleNeeds) {
  ProfileSurvey s;
  auto& [t, p, w] = s;
  s.loadAlignment();
  s.addPlane();
  ASSERT_TRUE(w.open());
  testing::ScriptedPrinter& printer = t.platform.printerDevice;
  struct Case {
    std::string scale;
    int pages;  // 0: refused before the print dialog
    int failNewPageAt = 0;
  };
  // 100 m of axis: one page down to 1:417 (100.08 m a page), more below it.
  const Case cases[] = {{"1000", 1}, {"417", 1}, {"416", 2},   {"200", 3},
                        {"0", 0},    {"2.5", 0}, {"200", 3, 2}};
  for (const Case& c : cases) {
    t.platform.messages.clear();
    // The printer's counters build up across cases, so each case compares against the values
    // before its print.
    const int dialogs = printer.dialogs, ended = printer.ended, aborted = printer.aborted;
    w.ComboBox2.text = c.scale;
    printer.failNewPageAt = c.failNewPageAt;
    w.Button2Click();
    if (c.pages == 0) {
      EXPECT_EQ(printer.dialogs, dialogs) << c.scale;
      ASSERT_EQ(t.platform.messages.size(), 1u) << c.scale;
      EXPECT_EQ(t.platform.messages[0].text,
                "Skala wydruku: podaj liczbę całkowitą od 1 do 1000000");
      continue;
    }
    EXPECT_EQ(printer.orientations.back(), PageOrientation::Landscape);
    if (c.failNewPageAt > 0) {
      EXPECT_EQ(printer.aborted, aborted + 1);
      EXPECT_EQ(
          t.platform.shownTexts(),
          std::vector<std::string>{"Profil podłużny terenu: Nie udało się wydrukować profilu"});
      continue;
    }
    EXPECT_TRUE(t.platform.messages.empty()) << c.scale;
    EXPECT_EQ(printer.ended, ended + 1) << c.scale;
    // Each new page follows a previous one, so there is one fewer page break than pages.
    EXPECT_EQ(printer.newPages + 1, c.pages) << c.scale;
    // The page the printer holds is the last one, numbered "n z n".
    EXPECT_NE(printer.page.findText("Strona " + std::to_string(c.pages) + " z " +
                                    std::to_string(c.pages)),
              nullptr)
        << c.scale;
    EXPECT_NE(printer.page.findText("Profil podłużny terenu: prosta.TRS"), nullptr);
  }
}

}  // namespace
}  // namespace merilon
