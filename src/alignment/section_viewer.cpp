/*
 * Shows the cross-sections of one .TER file one at a time and prints the shown one. openFile reads
 * and parses the file into text_ and fills ComboBox1 with one chainage per section, in the same
 * order as the sections. show() picks the section and refreshControls() sets which controls are
 * enabled. Both depend on the index current_, which is -1 while nothing is loaded. paint() draws
 * that section on the window through drawSectionPicture, and Button3Click sends it to the printer
 * through printShownSection. Both use the same vertical exaggeration.
 */
#include "alignment/section_viewer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "alignment/section_sheet.h"
#include "platform/busy_cursor.h"
#include "platform/number_text.h"
#include "platform/printer.h"
#include "platform/text_file.h"
#include "points/no_value.h"
#include "points/numeric_helpers.h"
#include "points/record_parser.h"

namespace merilon {
namespace {

constexpr Rgb kBlack{0, 0, 0};
// Room around the picture on the surface.
constexpr int kSurfaceMargin = 12;
// A factor above this stretches a metre of height beyond any screen.
constexpr double kLargestFactor = 1000;

// Message prefix for the line where the parser stopped, e.g. 37 gives "wiersz 37".
std::string lineText(int line) { return "wiersz " + formatInt(line); }

}  // namespace

// Nothing is loaded yet, so the final refreshControls() leaves navigation, the chainage box and
// printing disabled.
TFormPrzekroje::TFormPrzekroje(Platform& platform, std::filesystem::path& dataFolder)
    : platform_(platform), dataFolder_(dataFolder) {
  Caption = kTitle;
  Button1.caption = "< Poprzedni";
  Button1.hint = "Poprzedni przekrój";
  Button2.caption = "Następny >";
  Button2.hint = "Następny przekrój";
  Label2.caption = "Pikietaż";
  ComboBox1.keyFilter = KeyFilter::Decimal;
  ComboBox1.hint = "Wybór przekroju według pikietażu";
  RadioButton1.caption = "Skala pionowa równa poziomej";
  RadioButton1.checked = true;
  RadioButton2.caption = "Przewyższenie pionowe";
  ComboBox2.items = {"2", "5", "10", "20", "50"};
  ComboBox2.text = "10";
  ComboBox2.keyFilter = KeyFilter::Decimal;
  ComboBox2.maxLength = 6;
  Button3.caption = "Drukuj";
  Button3.hint = "Drukowanie pokazanego przekroju";
  Button4.caption = "Zamknij";
  Button5.caption = "Otwórz";
  Button5.hint = "Otwarcie innego pliku przekrojów poprzecznych terenu (.TER)";
  refreshControls();
}

std::optional<std::filesystem::path> TFormPrzekroje::chooseFile() {
  FileDialogRequest request;
  request.title = kOpenTitle;
  request.filter = "Przekroje poprzeczne terenu|*.TER|Wszystkie pliki|*.*";
  request.initialFolder = dataFolder_;
  // A name is proposed only after a file has been opened, so the first dialog starts with an empty
  // name.
  if (!fileName_.empty()) request.proposedName = fileName_;
  return platform_.chooseOpenFile(request);
}

// The data folder is changed only after openFile accepts the file, and only when the path has a
// folder part. Because dataFolder_ is a reference, the main window's folder follows as well.
bool TFormPrzekroje::showFile(const std::filesystem::path& file) {
  if (!openFile(file)) return false;
  if (file.has_parent_path()) dataFolder_ = file.parent_path();
  platform_.showModeless(*this);
  return true;
}

// A cancelled dialog does nothing. A refused file leaves the previous file on show, because
// showFile stops before the viewer changes.
void TFormPrzekroje::Button5Click() {
  if (const auto chosen = chooseFile()) showFile(*chosen);
}

bool TFormPrzekroje::openFile(const std::filesystem::path& file) {
  const std::string name = file.string();
  std::vector<std::string> lines;
  std::string error;
  // Every failure path returns before text_ is touched, so a refused file never replaces what is
  // already loaded.
  if (!readCp1250Lines(file, lines, error)) {
    showMessage(platform_, *this, MessageIcon::Error, MessageButtons::Ok, kTitle,
                "Nie można odczytać pliku " + name + ": " + error);
    return false;
  }
  RecordParser parser;
  CrossSectionText text = readCrossSectionText(lines, parser);
  if (text.sections.empty()) {
    std::string message = "Plik " + name + " nie zawiera przekrojów poprzecznych terenu";
    if (text.problemLine > 0)
      message += " (" + lineText(text.problemLine) + ": " + text.problem + ")";
    showMessage(platform_, *this, MessageIcon::Error, MessageButtons::Ok, kTitle, message);
    return false;
  }
  // The parser kept the sections before its problem line. They are shown, and the warning gives
  // how many there are.
  if (text.problemLine > 0) {
    showMessage(platform_, *this, MessageIcon::Warning, MessageButtons::Ok, kTitle,
                "Plik " + name + ", " + lineText(text.problemLine) + ": " + text.problem +
                    ". Pokazano przekroje wczytane do tego miejsca: " +
                    formatInt(static_cast<long long>(text.sections.size())) + ".");
  }
  text_ = std::move(text);
  fileName_ = name;
  Label1.caption = name;
  ComboBox1.items.clear();
  // Each entry is the chainage to two decimals, e.g. 1234.5 gives "1234.50". Entry k belongs to
  // section k, which is what show() and ComboBox1Change rely on.
  for (const TerSection& s : text_.sections) ComboBox1.items.push_back(formatFixed(s.chainage, 2));
  current_ = -1;
  show(0);
  return true;
}

// The index is clamped into range, so with 5 sections show(7) shows section 4 and show(-1) shows
// section 0. The box then shows that section's own chainage text.
void TFormPrzekroje::show(int index) {
  const int n = static_cast<int>(text_.sections.size());
  if (n == 0) {
    current_ = -1;
  } else {
    current_ = std::clamp(index, 0, n - 1);
    ComboBox1.text = ComboBox1.items[static_cast<std::size_t>(current_)];
  }
  refreshControls();
}

void TFormPrzekroje::refreshControls() {
  const int n = static_cast<int>(text_.sections.size());
  Button1.enabled = current_ > 0;
  // Next is enabled only before the last section. With a single section, both Previous and Next
  // stay disabled.
  Button2.enabled = current_ >= 0 && current_ < n - 1;
  ComboBox1.enabled = n > 0;
  Button3.enabled = current_ >= 0;
  // The two check boxes act as one radio pair: the second is always the opposite of the first, and
  // the factor box works only under exaggeration.
  RadioButton2.checked = !RadioButton1.checked;
  ComboBox2.enabled = RadioButton2.checked;
}

void TFormPrzekroje::Button1Click() {
  if (current_ > 0) show(current_ - 1);
}

void TFormPrzekroje::Button2Click() {
  if (current_ >= 0) show(current_ + 1);
}

// Parses the typed or chosen text and scans every section for the smallest distance. Unreadable
// text, or an empty file, leaves the view unchanged.
void TFormPrzekroje::ComboBox1Change() {
  const double wanted = parseFloatText(ComboBox1.text);
  if (wanted == NO_VALUE_F || text_.sections.empty()) return;
  // The nearest chainage; of two equally near, the first.
  int best = 0;
  for (int k = 1; k < static_cast<int>(text_.sections.size()); ++k) {
    const double d = std::fabs(text_.sections[static_cast<std::size_t>(k)].chainage - wanted);
    const double b = std::fabs(text_.sections[static_cast<std::size_t>(best)].chainage - wanted);
    // The strict < keeps the earlier section on a tie. With chainages 0, 25 and 50 and a wanted
    // value of 12.5, both 0 and 25 are 12.5 away, so section 0 is shown.
    if (d < b) best = k;
  }
  show(best);
}

void TFormPrzekroje::RadioButton1Click() {
  RadioButton1.checked = true;
  refreshControls();
}

void TFormPrzekroje::RadioButton2Click() {
  RadioButton1.checked = false;
  refreshControls();
}

// Only factors in (1, 1000] are taken. Text such as "1", "0.5" or "abc" leaves the previous factor
// in place.
void TFormPrzekroje::ComboBox2Change() {
  const double f = parseFloatText(ComboBox2.text);
  if (f > 1 && f <= kLargestFactor) factor_ = f;
}

// Equal scale gives a factor of 1. Otherwise the last accepted factor is used, which is 10 until
// one is typed.
double TFormPrzekroje::exaggeration() const { return RadioButton1.checked ? 1 : factor_; }

void TFormPrzekroje::Button3Click() {
  if (current_ < 0) return;
  Printer* printer = platform_.printer();
  if (!printer) {
    showMessage(platform_, *this, MessageIcon::Error, MessageButtons::Ok, kTitle, "Brak drukarki");
    return;
  }
  // Runs before the printer is touched, so another document held open on the same printer can be
  // dropped before this one begins.
  if (beforePrint) beforePrint();
  // A section is wide and low: landscape fills the page.
  printer->setOrientation(PageOrientation::Landscape);
  // Cancelling the print dialog returns quietly. A null page from beginDocument, or a false
  // endDocument, ends in the error message.
  if (!printer->showPrintDialog()) return;
  Canvas* page = printer->beginDocument(kTitle);
  bool printed = page != nullptr;
  if (page) {
    // The busy cursor lasts until the end of the block, so it covers both the drawing and
    // endDocument.
    BusyCursor busy(platform_);
    printShownSection(*page);
    printed = printer->endDocument();
  }
  if (!printed) {
    showMessage(platform_, *this, MessageIcon::Error, MessageButtons::Ok, kTitle,
                withPrinterError("Nie udało się wydrukować przekroju", *printer));
  }
}

void TFormPrzekroje::Button4Click() { platform_.closeForm(*this); }

void TFormPrzekroje::FormKeyDown(Key key) {
  // The keys do nothing while no file is loaded. Previous and Next go through the button handlers,
  // so the same bounds checks apply to them.
  if (current_ < 0) return;
  switch (key) {
    case Key::First:
      return show(0);
    case Key::Last:
      return show(static_cast<int>(text_.sections.size()) - 1);
    case Key::Previous:
      return Button1Click();
    case Key::Next:
      return Button2Click();
  }
}

// The whole surface is painted white first. geometry_ is reset, so lastGeometry() is empty
// whenever no section is drawn.
void TFormPrzekroje::paint(Canvas& c) {
  c.setPen(kBlack, 1, PenStyle::Invisible);
  c.setBrush(Rgb{255, 255, 255}, true);
  c.rectangle(0, 0, c.width() + 1, c.height() + 1);
  geometry_ = SectionPictureGeometry{};
  if (current_ < 0) return;
  SectionPictureOptions options;
  options.exaggeration = exaggeration();
  // The picture is inset kSurfaceMargin on each side. A 600×400 surface gives a frame at 12,12
  // that is 576×376.
  const SectionFrame frame{kSurfaceMargin, kSurfaceMargin, c.width() - 2 * kSurfaceMargin,
                           c.height() - 2 * kSurfaceMargin};
  geometry_ =
      drawSectionPicture(c, text_.sections[static_cast<std::size_t>(current_)], frame, options);
}

void TFormPrzekroje::printShownSection(Canvas& page) {
  if (current_ < 0) return;
  SectionSheetPage p;
  // The heading carries only the file's name without its folder, after the title.
  p.heading = std::string(kTitle) + ": " + std::filesystem::path(fileName_).filename().string();
  p.exaggeration = exaggeration();
  // The page holds a pointer into text_, so it must be drawn before text_ changes. It is a single
  // section in one row.
  p.sections = {&text_.sections[static_cast<std::size_t>(current_)]};
  p.rows = 1;
  drawSectionSheetPage(page, p);
}

}  // namespace merilon
