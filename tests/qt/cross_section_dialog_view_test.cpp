// The real cross-section dialog: both forms, typing into the fields (with the number key
// filter), the code option, and "Generuj" writing the .TER file through the save dialog.
#include "cross_section_dialog_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <fstream>

#include "alignment/cross_section_dialog.h"
#include "qt_platform.h"
#include "shell/program.h"
#include "support/test_program.h"

namespace merilon::qt {
namespace {

// Each character goes as a lone KeyPress with key code 0 and the character as its text, delivered
// at once to `widget` whatever has focus, so the field's filter sees a typed character with no key
// behind it and no release follows.
void typeText(QWidget* widget, const QString& text) {
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
  }
}

// A key as the window system delivers it, with the control character it types.
void pressKey(QWidget* widget, int key, const QString& text = {}) {
  // The control keys pass their own key code, and where the window system would also type a
  // character (Delete, Backspace, Return, Escape) the caller adds it as `text`; moving keys pass
  // none.
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &press);
}

// The visible captions, fields and buttons of `dialog` that overlap one another or are cut short
// of the height their text needs (a wrapped label, its height for its width).
std::vector<std::string> crowdedControls(const QWidget& dialog) {
  // QAbstractButton takes in push, radio and check buttons alike, so every kind of button the
  // dialog shows is measured.
  std::vector<QWidget*> controls;
  for (QWidget* w : dialog.findChildren<QWidget*>()) {
    if (w->isVisible() && (qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w) ||
                           qobject_cast<QAbstractButton*>(w))) {
      controls.push_back(w);
    }
  }
  std::vector<std::string> crowded;
  for (std::size_t a = 0; a < controls.size(); ++a) {
    const QWidget* w = controls[a];
    // A wrapped label's needed height depends on its present width; other controls are held to the
    // height of their minimum size hint.
    const int needed = w->hasHeightForWidth() ? w->heightForWidth(w->width())
                                              : w->minimumSizeHint().height();
    if (w->height() < needed) crowded.push_back("cut: " + w->property("text").toString().toStdString());
    // Starting `b` after `a` compares each pair once, so one overlap yields one entry, named after
    // the earlier control in the list.
    for (std::size_t b = a + 1; b < controls.size(); ++b) {
      if (w->geometry().intersects(controls[b]->geometry())) {
        crowded.push_back(w->property("text").toString().toStdString() + " over " +
                          controls[b]->property("text").toString().toStdString());
      }
    }
  }
  return crowded;
}

// Each test starts a Program in its own temporary folder with the real Qt platform, answers every
// message and file dialog through the hooks, and stores four points before the view is built.
struct QtCrossSections : ::testing::Test {
  void SetUp() override {
    options.programFolder = folder.path();
    options.userSettingsFolder = folder.path() / "user";
    program = std::make_unique<Program>(platform, options);
    ASSERT_TRUE(program->start());
    // Ok-only boxes get Ok and every question gets Yes, so a command never stops on a question;
    // the tests check `messages` is empty to show none appeared.
    platform.messageHook = [this](const MessageRequest& r) {
      messages.push_back(r.text);
      return r.buttons == MessageButtons::Ok ? DialogResult::Ok : DialogResult::Yes;
    };
    // Every save goes to wynik.txt, which lets the tests see the command force the .TER extension;
    // every open gets the example alignment.
    platform.fileDialogHook = [this](const FileDialogRequest&,
                                     bool save) -> std::optional<std::filesystem::path> {
      if (save) return folder / "wynik.txt";
      return std::filesystem::path(MERILON_TEST_DATA) / "alignment" / "prosta_luk.TRS";
    };
    // Points 1 to 4 lie at x −1.5, −0.5, 0.5, 1.5, y 10 to 40 and height 100 to 103; having
    // heights is what enables the model source.
    for (int k = 0; k < 4; ++k) {
      ASSERT_TRUE(program->points.reservePoint());
      program->points.setPoint(k + 1, k - 1.5, 10 + 10 * k, 100 + k, PointName::fromText("P"), 0);
    }
    view = std::make_unique<CrossSectionDialogView>(*program, platform);
  }
  // Members are destroyed in reverse order, so the view goes before the program and platform it
  // refers to, and the folder outlives both.
  testing::TempFolder folder;
  ProgramOptions options;
  QtPlatform platform;
  std::unique_ptr<Program> program;
  std::unique_ptr<CrossSectionDialogView> view;
  std::vector<std::string> messages;
};

TEST_F(QtCrossSections, GenerateWritesTheFileChosenWithTheExtensionForced) {
  bool shown = false;
  QString title;
  // A zero-delay timer fires only once an event loop runs, which is the dialog's modal loop inside
  // runCrossSectionCommand, so the lambda works on the dialog while it is shown and must close it.
  QTimer::singleShot(0, view.get(), [&] {
    shown = view->isVisible();
    title = view->windowTitle();
    EXPECT_TRUE(view->allPointsCodesButton()->isChecked());
    view->chooseAlignmentButton()->click();
    EXPECT_EQ(view->startChainageEdit()->text(), "0.00");
    EXPECT_EQ(view->endChainageEdit()->text(), "357.08");
    EXPECT_EQ(view->headerText()->text(), "Test  \"Prosta i luk\"");
    view->rangeEdit()->clear();
    // "2x.5" leaves "2.5" in the field, which is the 2.5 stored below.
    typeText(view->rangeEdit(), "2x.5");  // the letter is swallowed
    view->boundaryCodesButton()->click();
    view->generateButton()->click();
  });
  // False opens the full form with "Generuj"; true opens the data-only form.
  runCrossSectionCommand(*program, program->FormPoprzeczka, false);
  EXPECT_TRUE(shown);
  EXPECT_EQ(title, "Generowanie przekrojów poprzecznych");
  EXPECT_EQ(program->FormPoprzeczka.stored.sectionRange, 2.5);
  EXPECT_TRUE(program->FormPoprzeczka.stored.boundaryCodesOnly);
  EXPECT_TRUE(std::filesystem::exists(folder / "wynik.TER"));
  EXPECT_FALSE(view->isVisible());
  EXPECT_TRUE(messages.empty());
}

TEST_F(QtCrossSections, ALongDescriptionOnTwoLinesLeavesEveryCaptionReadable) {
  // The example road's description, as long as a real one: it wraps in the dialog's width.
  const std::filesystem::path trs = folder / "dluga.TRS";
  // The copy swaps the second line (k == 1) for a long description, whose own "\r" plus the "\n"
  // added here ends it in CRLF; other lines keep any "\r" getline left on them.
  std::ifstream in(std::filesystem::path(MERILON_TEST_DATA) / "alignment" / "prosta_luk.TRS");
  std::ofstream out(trs, std::ios::binary);
  std::string line;
  for (int k = 0; std::getline(in, line); ++k) {
    out << (k == 1 ? "\"DROGA\",\"Obwodnica - przyklad z lukami w obie strony\",x,0,4\r" : line)
        << "\n";
  }
  out.close();
  // The hook answers every dialog, open or save, with the rewritten file.
  platform.fileDialogHook = [&](const FileDialogRequest&, bool) { return std::optional(trs); };
  std::vector<std::string> before, after;
  int lines = 0;
  QTimer::singleShot(0, view.get(), [&] {
    before = crowdedControls(*view);
    view->chooseAlignmentButton()->click();
    // Processing events lets the layout resize the header label for the new text before it is
    // measured.
    QApplication::processEvents();
    const QLabel* header = view->headerText();
    // Integer division counts whole lines: a label 34 pixels high with 17-pixel spacing gives 2.
    lines = header->height() / header->fontMetrics().lineSpacing();
    after = crowdedControls(*view);
    view->closeButton()->click();
  });
  runCrossSectionCommand(*program, program->FormPoprzeczka, false);
  EXPECT_EQ(lines, 2) << "the description wraps";
  EXPECT_EQ(before, std::vector<std::string>{});
  EXPECT_EQ(after, std::vector<std::string>{});
}

// "Źródło przekrojów" both ways: a click on a source greys the other source's fields in the
// window, typing goes into the model's fields, and the dialog's values come back into them.
TEST_F(QtCrossSections, TheSourceChoiceAndTheModelFieldsMirrorTheDialog) {
  // Values set on the model before the dialog opens must appear in the window's fields.
  TFormPoprzeczka& d = program->FormPoprzeczka;
  d.CheckBox1.checked = true;
  d.Edit9.text = "5;6";
  QTimer::singleShot(0, view.get(), [&] {
    EXPECT_TRUE(view->pointsSourceButton()->isChecked());
    EXPECT_TRUE(view->modelSourceButton()->isEnabled());  // the points have heights
    EXPECT_TRUE(view->mainPointsBox()->isChecked());
    EXPECT_EQ(view->extraChainagesEdit()->text(), "5;6");
    EXPECT_FALSE(view->stepEdit()->isEnabled());
    view->modelSourceButton()->click();
    EXPECT_TRUE(d.fromModel());
    for (QWidget* w : std::initializer_list<QWidget*>{view->rangeEdit(), view->singleDistanceEdit(),
                                                      view->allPointsCodesButton(),
                                                      view->boundaryCodesButton()}) {
      EXPECT_FALSE(w->isEnabled());
    }
    for (QWidget* w : std::initializer_list<QWidget*>{view->stepEdit(), view->mainPointsBox(),
                                                      view->extraChainagesEdit()}) {
      EXPECT_TRUE(w->isEnabled());
    }
    view->stepEdit()->clear();
    // The comma becomes the decimal point and the x is dropped, leaving "12.5" in Edit8.
    typeText(view->stepEdit(), "12,5x");  // a decimal comma, the letter swallowed
    view->extraChainagesEdit()->clear();
    typeText(view->extraChainagesEdit(), "125.50;310");
    // The box starts checked from CheckBox1, so this click unchecks it in the model.
    view->mainPointsBox()->click();
    EXPECT_EQ(d.Edit8.text, "12.5");
    EXPECT_EQ(d.Edit9.text, "125.50;310");
    EXPECT_FALSE(d.CheckBox1.checked);
    view->pointsSourceButton()->click();
    EXPECT_FALSE(d.fromModel());
    EXPECT_TRUE(view->rangeEdit()->isEnabled());
    EXPECT_FALSE(view->extraChainagesEdit()->isEnabled());
    view->closeButton()->click();
  });
  runCrossSectionCommand(*program, d, false);
  EXPECT_TRUE(messages.empty());
}

TEST_F(QtCrossSections, TheDataOnlyFormHidesGenerateAndKeepsTheWidths) {
  QTimer::singleShot(0, view.get(), [&] {
    EXPECT_EQ(view->windowTitle(), "Dane trasy i przekrojów");
    EXPECT_FALSE(view->generateButton()->isVisible());
    EXPECT_EQ(view->closeButton()->text(), "Zamknij");
    view->chooseAlignmentButton()->click();
    view->leftWidthEdit()->clear();
    typeText(view->leftWidthEdit(), "30");
    view->closeButton()->click();
  });
  // The width typed as 30 on the left is kept as a limit of −30.
  runCrossSectionCommand(*program, program->FormPoprzeczka, true);
  EXPECT_EQ(program->FormPoprzeczka.stored.leftLimit, -30);
  EXPECT_TRUE(program->FormPoprzeczka.Button1.enabled);
  EXPECT_FALSE(view->isVisible());
}

// The number filter judges typed characters only: moving and deleting keys edit the field, Enter
// presses "Generuj", Esc is the close button.
TEST_F(QtCrossSections, KeysThatTypeNoCharacterWorkInNumberFields) {
  QString edited;
  bool closedByKey = false;
  QTimer::singleShot(0, view.get(), [&] {
    view->chooseAlignmentButton()->click();
    QLineEdit* range = view->rangeEdit();
    range->setFocus();
    range->setText("12.5");
    // From "12.5": Home then Delete gives "2.5", End then Backspace gives "2.", Left puts the
    // cursor before the point, and "x7" adds only the 7, giving "27.".
    pressKey(range, Qt::Key_Home);
    pressKey(range, Qt::Key_Delete, QString(QChar(0x7f)));
    pressKey(range, Qt::Key_End);
    pressKey(range, Qt::Key_Backspace, "\b");
    pressKey(range, Qt::Key_Left);
    typeText(range, "x7");  // the letter is swallowed
    edited = range->text();
    // Return presses "Generuj", which stores 27, writes wynik.TER and hides the dialog.
    pressKey(range, Qt::Key_Return, "\r");
    closedByKey = !view->isVisible();
    // Closing here when the key did not ends the modal loop, so a failing key fails the checks
    // instead of leaving the test hanging.
    if (!closedByKey) view->closeButton()->click();
  });
  runCrossSectionCommand(*program, program->FormPoprzeczka, false);
  EXPECT_TRUE(closedByKey);
  EXPECT_EQ(edited, "27.");
  EXPECT_EQ(program->FormPoprzeczka.stored.sectionRange, 27);
  EXPECT_TRUE(std::filesystem::exists(folder / "wynik.TER"));
  EXPECT_FALSE(view->isVisible());
}

TEST_F(QtCrossSections, EscapeInANumberFieldIsRezygnuj) {
  bool closedByKey = false;
  QTimer::singleShot(0, view.get(), [&] {
    view->chooseAlignmentButton()->click();
    view->leftWidthEdit()->clear();
    typeText(view->leftWidthEdit(), "30");
    pressKey(view->leftWidthEdit(), Qt::Key_Escape, QString(QChar(0x1b)));
    closedByKey = !view->isVisible();
    // Generating here would write wynik.TER, which the check below would then report.
    if (!closedByKey) view->generateButton()->click();
  });
  runCrossSectionCommand(*program, program->FormPoprzeczka, false);
  EXPECT_TRUE(closedByKey);
  EXPECT_EQ(program->FormPoprzeczka.stored.leftLimit, -30);  // kept as "Rezygnuj" keeps it
  EXPECT_FALSE(std::filesystem::exists(folder / "wynik.TER"));
}

// The first showing is centred on the main window (within the frame, known only once shown),
// with the dialog's own size.
TEST_F(QtCrossSections, OpensCentredOnItsOwnerTheFirstTime) {
  QWidget owner;
  owner.setGeometry(40, 30, 700, 600);
  owner.show();
  // The dialog has the shown owner as its parent, which the first showing centres on.
  CrossSectionDialogView dialog(*program, platform, &owner);
  QRect shown;
  QSize size;
  QTimer::singleShot(0, &dialog, [&] {
    shown = dialog.frameGeometry();
    size = dialog.size();
    dialog.closeButton()->click();
  });
  runCrossSectionCommand(*program, program->FormPoprzeczka, false);
  // Comparing frame centres allows for the frame, measured only once the dialog is shown; up to 4
  // pixels of combined offset passes.
  const QPoint offset = shown.center() - owner.frameGeometry().center();
  EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
  EXPECT_EQ(size, dialog.sizeHint());
}

TEST_F(QtCrossSections, ALandXmlFileWithTwoAlignmentsAsksWhichOneInItsOwnWindow) {
  // The LandXML file offered holds two alignments, so choosing one opens the choice window.
  platform.fileDialogHook = [](const FileDialogRequest&,
                               bool) -> std::optional<std::filesystem::path> {
    return std::filesystem::path(MERILON_TEST_DATA) / "alignment" / "prosta_luk.xml";
  };
  QStringList rows;
  QString choiceTitle;
  QTimer::singleShot(0, view.get(), [&] {
    // This inner timer is posted only when the outer lambda runs, and fires inside the choice
    // window's own loop started by the click below; row 1 is the second listed, "Prosta i łuk".
    QTimer::singleShot(0, view->alignmentChoice(), [&] {
      AlignmentChoiceView* choice = view->alignmentChoice();
      choiceTitle = choice->windowTitle();
      for (int i = 0; i < choice->list()->count(); ++i) rows << choice->list()->item(i)->text();
      choice->list()->setCurrentRow(1);
      choice->okButton()->click();
    });
    view->chooseAlignmentButton()->click();
    // The click returns only after the choice window closes, so the fields already show the chosen
    // alignment.
    EXPECT_EQ(view->endChainageEdit()->text(), "357.08");
    EXPECT_EQ(view->headerText()->text(), "Prosta i łuk  \"Test\"");
    view->closeButton()->click();
  });
  runCrossSectionCommand(*program, program->FormPoprzeczka, true);
  EXPECT_EQ(choiceTitle, "Wybór trasy");
  EXPECT_EQ(rows, (QStringList{"Łącznica  (długość 50.00)", "Prosta i łuk  (długość 357.08)"}));
  EXPECT_EQ(program->alignment.count, 4);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace merilon::qt
