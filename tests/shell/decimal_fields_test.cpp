// Every field of every window that takes a decimal number takes a comma as its decimal point,
// as typed on a Polish keyboard; text fields keep their commas.
#include <gtest/gtest.h>

#include <numbers>

#include "points/numeric_helpers.h"
#include "support/test_program.h"

namespace merilon {
namespace {

// Checks every listed field twice: its key filter must be Decimal, and typing must turn a comma
// into a dot.
TEST(DecimalFieldsTest, EveryNumberFieldTakesACommaAsTheDecimalPoint) {
  testing::TestProgram t;
  Program& p = *t.program;
  TFormPoprzeczka& sections = p.FormPoprzeczka;
  sections.setMode(true);
  // Each entry pairs a label, which appears in failure messages, with the field it names; the
  // section viewer's combo boxes are reached through the same Edit pointer.
  const std::pair<const char*, Edit*> fields[] = {
      {"Dane punktu X", &p.FormZmienpkt.Edit1},
      {"Dane punktu Y", &p.FormZmienpkt.Edit2},
      {"Dane punktu Z", &p.FormZmienpkt.Edit3},
      {"Generuj punkt: proporcja", &p.FormGenerpkt.Edit6},
      {"Generuj punkt: odległość", &p.FormGenerpkt.Edit1},
      {"Generuj punkt: pikietaż", &p.FormGenerpkt.Edit2},
      {"Szukaj punktu: rzędna", &p.Formszukaj_pkt.Edit2},
      {"Szukaj punktu: dokładność", &p.Formszukaj_pkt.Edit3},
      {"przekroje: pikietaż początkowy", &sections.Edit3},
      {"przekroje: pikietaż końcowy", &sections.Edit4},
      {"przekroje: szerokość lewa", &sections.Edit1},
      {"przekroje: szerokość prawa", &sections.Edit2},
      {"przekroje: zakres pikietaża", &sections.Edit5},
      {"przekroje: dokładność pikietaża", &sections.Edit6},
      {"przekroje: jednopunktowa", &sections.Edit7},
      {"grubość nawierzchni 1", &p.main.Pavement1ThicknessEdit},
      {"grubość nawierzchni 2", &p.main.Pavement2ThicknessEdit},
      {"grubość humusu 1", &p.main.Humus1ThicknessEdit},
      {"grubość humusu 2", &p.main.Humus2ThicknessEdit},
      {"przeglądarka: pikietaż", &p.FormPrzekroje.ComboBox1},
      {"przeglądarka: przewyższenie", &p.FormPrzekroje.ComboBox2},
      {"parametry: powiększanie", &p.FormParam_rysow.Edit1},
      {"parametry: zmniejszanie", &p.FormParam_rysow.Edit2},
      {"parametry: opis symboli", &p.FormParam_rysow.Edit5},
      {"parametry: skala na drukarkę", &p.FormParam_rysow.Edit6},
      {"parametry: warstwice", &p.FormParam_rysow.Edit7},
      {"kąt obrotu", &p.FormRysowan_obrot.Edit1},
      {"DXF: wysokość opisów", &p.FormDXF.Edit1},
      {"DXF: wysokość pikietaży", &p.FormDXF.Edit2},
  };
  // Pairs of typed keys and expected text: "0,25" becomes "0.25", "-12,5" becomes "-12.5" and ",5"
  // becomes ".5", while "3.75" and "40" stay as typed.
  const std::pair<const char*, const char*> typed[] = {
      {"0,25", "0.25"}, {"-12,5", "-12.5"}, {",5", ".5"}, {"3.75", "3.75"}, {"40", "40"}};
  for (const auto& [name, field] : fields) {
    // Every failure inside this iteration is labelled with the field's Polish name.
    SCOPED_TRACE(name);
    EXPECT_EQ(field->keyFilter, KeyFilter::Decimal);
    for (const auto& [keys, text] : typed) {
      typeText(*field, keys);
      // The whole text is compared, so each typeText must leave only the keys just typed.
      EXPECT_EQ(field->text, text);
    }
  }
  // The comma also passes the platform-level filter itself, and a beep count of zero shows that no
  // key typed in the loop was refused.
  EXPECT_TRUE(decimalKeyFilter(t.platform, U','));
  EXPECT_EQ(t.platform.beeps, 0);
  // A symbol is text: its comma stays.
  typeText(p.FormZmienpkt.Edit4, "A,1");
  EXPECT_EQ(p.FormZmienpkt.Edit4.text, "A,1");
  // The commands read what the fields took.
  typeText(p.FormParam_rysow.Edit7, "0,5");
  // Closing the parameters window is the step that reads Edit7 into the drawing parameters.
  p.FormParam_rysow.FormClose();
  EXPECT_EQ(p.GRAFIKA.params.contourLabelInterval, 0.5);
  typeText(p.FormRysowan_obrot.Edit1, "45,5");
  p.FormRysowan_obrot.Button1Click();
  // The typed degrees are stored in radians and passed through round3, so both sides match only if
  // "45,5" was read as 45.5.
  EXPECT_EQ(p.GRAFIKA.view.angle, round3(45.5 / 180 * std::numbers::pi));
}

}  // namespace
}  // namespace merilon
