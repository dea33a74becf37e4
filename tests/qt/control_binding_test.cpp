// Keys typed into real bound widgets: a number field takes a comma as its decimal point and
// shows the point it took, with the cursor where the typing goes on; a text field keeps it.
#include "control_binding.h"

#include <gtest/gtest.h>

#include <QTest>

#include "support/scripted_platform.h"

namespace merilon::qt {
namespace {

TEST(QtControlBinding, ACommaTypedIntoANumberFieldIsItsDecimalPoint) {
  const struct {
    KeyFilter filter;
    const char* keys;
    const char* text;
  } cases[] = {
      {KeyFilter::Decimal, "0,25", "0.25"},
      {KeyFilter::Decimal, "-1,5,", "-1.5."},
      {KeyFilter::Decimal, "1x,0", "1.0"},  // the letter is swallowed
      {KeyFilter::None, "A,1", "A,1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    testing::ScriptedPlatform platform;
    Edit edit;
    edit.keyFilter = c.filter;
    ComboBox combo;
    combo.keyFilter = c.filter;
    QLineEdit line;
    QComboBox list;
    bindEdit(&line, edit, platform);
    bindCombo(&list, combo, platform);
    for (QLineEdit* w : {&line, list.lineEdit()}) {
      QTest::keyClicks(w, c.keys);
      EXPECT_EQ(w->text().toStdString(), c.text);
      EXPECT_EQ(w->cursorPosition(), w->text().size());
    }
    EXPECT_EQ(edit.text, c.text);
    EXPECT_EQ(combo.text, c.text);
  }
}

}  // namespace
}  // namespace merilon::qt
