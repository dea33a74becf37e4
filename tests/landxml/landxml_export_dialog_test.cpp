// "Zapisz LandXML…" driven as a user drives it: the boxes offered by what the program holds,
// the document written with what was ticked, and a failed save reported, never as a success.
#include "landxml/landxml_export_dialog.h"

#include <gtest/gtest.h>

#include "alignment/landxml_alignment.h"
#include "points/no_value.h"
#include "support/test_program.h"

namespace merilon {
namespace {

using testing::TestProgram;
const std::filesystem::path kData = MERILON_TEST_DATA;

struct Survey {
  TestProgram t;
  Survey(int withHeight, bool alignment, bool ter) { setUp(withHeight, alignment, ter); }
  void setUp(int withHeight, bool alignment, bool ter) {
    PointStore& points = t.points();
    for (int i = 1; i <= 4; ++i) {
      ASSERT_TRUE(points.reservePoint());
      points.setPoint(i, 10.0 * (i % 2) - 5, 10.0 * (i / 2) - 5,
                      i <= withHeight ? 100 + i : NO_VALUE_F,
                      PointName::fromText("P" + std::to_string(i)), 0);
    }
    if (alignment) {
      std::vector<std::string> lines;
      std::string error;
      ASSERT_EQ(readAlignmentFile(kData / "alignment" / "prosta_luk.TRS", t.program->parser,
                                  t.program->alignment, t.platform, lines, error),
                AlignmentReadStatus::Ok);
      t.program->alignment.loaded = true;
      t.program->alignment.fileName = (kData / "alignment" / "prosta_luk.TRS").string();
    }
    if (ter)
      t.program->FormPoprzeczka.lastTerFileName = (kData / "alignment" / "teren.TER").string();
  }
  // Opens the dialog, lets `fill` tick it, and presses `press`.
  void run(const std::function<void(TFormLandXML&)>& fill) {
    t.platform.onModal = [&](Form& form) { fill(static_cast<TFormLandXML&>(form)); };
    t.main().MenuClick(MenuCommand::SaveLandXml);
  }
};

TEST(LandXmlExportDialog, BoxesAreOfferedAsTheDataIsThere) {
  const struct {
    int withHeight;
    bool alignment, ter;
    std::array<bool, 5> enabled;  // points, model, alignment, sections, profile
  } cases[] = {
      {4, false, false, {true, true, false, false, false}},
      {2, false, false, {true, false, false, false, false}},
      {3, true, false, {true, true, true, false, true}},
      {2, true, true, {true, false, true, true, false}},
      {4, true, true, {true, true, true, true, true}},
  };
  for (const auto& c : cases) {
    Survey s(c.withHeight, c.alignment, c.ter);
    std::array<bool, 5> enabled{}, checked{};
    s.run([&](TFormLandXML& d) {
      const CheckBox* boxes[] = {&d.CheckBox1, &d.CheckBox2, &d.CheckBox3, &d.CheckBox4,
                                 &d.CheckBox5};
      for (int k = 0; k < 5; ++k) {
        enabled[k] = boxes[k]->enabled;
        checked[k] = boxes[k]->checked;
      }
      d.Button2Click();
    });
    EXPECT_EQ(enabled, c.enabled) << c.withHeight << c.alignment << c.ter;
    EXPECT_EQ(checked, c.enabled);  // first shown: everything offered is ticked
    EXPECT_TRUE(s.t.platform.saveRequests.empty());
  }
}

TEST(LandXmlExportDialog, WritesWhatWasTickedAndReportsAFailedSave) {
  Survey s(4, true, true);
  const auto out = s.t.folder / "wynik.xml";
  s.t.platform.saveAnswers = {out};
  s.run([](TFormLandXML& d) {
    d.CheckBox3.checked = false;  // no alignment: its sections and profile go with it
    d.CheckBoxClick();
    EXPECT_FALSE(d.CheckBox4.enabled || d.CheckBox4.checked || d.CheckBox5.checked);
    d.Button1Click();
  });
  const std::string text = testing::readBytes(out);
  EXPECT_NE(text.find("<CgPoint name=\"4\" code=\"P4\">15.0000 -5.0000 104.0000</CgPoint>"),
            std::string::npos);
  EXPECT_NE(text.find("<Surface name="), std::string::npos);
  EXPECT_EQ(text.find("<Alignment"), std::string::npos);
  ASSERT_FALSE(s.t.main().LogMemo.lines().empty());
  EXPECT_EQ(s.t.main().LogMemo.lines().back(),
            "Zapisano plik LandXML " + out.string() + ": punkty 4; model terenu, trójkąty 2");

  // Into a folder that is not there: the error is shown and nothing claims success.
  const std::size_t logged = s.t.main().LogMemo.lines().size();
  s.t.platform.saveAnswers = {s.t.folder / "brak" / "wynik.xml"};
  s.t.platform.answers = {DialogResult::Ok};
  s.run([](TFormLandXML& d) { d.Button1Click(); });
  ASSERT_FALSE(s.t.platform.messages.empty());
  EXPECT_EQ(s.t.platform.messages.back().icon, MessageIcon::Error);
  for (std::size_t k = logged; k < s.t.main().LogMemo.lines().size(); ++k) {
    EXPECT_EQ(s.t.main().LogMemo.lines()[k].find("Zapisano"), std::string::npos);
  }

  // "Przerwij" while writing: the old file stays as it was and the log says so.
  s.t.platform.saveAnswers = {out};
  s.t.platform.answers = {DialogResult::Yes};  // replace the file written above
  s.t.platform.onPendingEvents = [&](int) { s.t.main().abortRequested = true; };
  s.run([](TFormLandXML& d) {
    d.CheckBox2.checked = false;
    d.Button1Click();
  });
  EXPECT_EQ(testing::readBytes(out), text);
  EXPECT_EQ(s.t.main().LogMemo.lines().back(), "Przerwano zapis pliku LandXML " + out.string());
}

}  // namespace
}  // namespace merilon
