/*
 * Implements the profile window. open checks that an alignment is loaded, fills the range fields
 * and calls takeProfile. takeProfile parses the range, builds the terrain model when it is not
 * current, samples the profile and keeps points_, mainPoints_, from_ and to_. paint and printPage
 * both draw from that kept state and factor_, so editing the range fields changes nothing until
 * Pokaż takes a new profile. Drukuj and Zapisz are enabled only while points_ holds a profile.
 */
#include "alignment/profile_window.h"

#include <algorithm>
#include <cmath>

#include "alignment/profile_sheet.h"
#include "drawing/terrain_command.h"
#include "platform/busy_cursor.h"
#include "platform/number_text.h"
#include "platform/printer.h"
#include "points/no_value.h"
#include "points/numeric_helpers.h"
#include "shell/program.h"

namespace merilon {
namespace {

constexpr Rgb kBlack{0, 0, 0};
// Room around the picture on the surface.
constexpr int kSurfaceMargin = 12;
// A factor above this stretches a metre of height beyond any screen.
constexpr double kLargestFactor = 1000;
constexpr int kLargestScale = 1000000;

// An alignment counts as loaded when count exceeds first; open then reads chainage[first] and
// chainage[count] as the ends of its whole length.
bool alignmentLoaded(const Alignment& a) { return a.count > a.first; }

}  // namespace

TFormProfil::TFormProfil(Program& program) : program_(program) {
  Caption = kTitle;
  Label2.caption = "Od pikietażu";
  Label3.caption = "Do pikietażu";
  for (Edit* e : {&Edit1, &Edit2}) {
    e->keyFilter = KeyFilter::Decimal;
    e->maxLength = 12;
  }
  Label4.caption = "Przewyższenie pionowe";
  ComboBox1.items = {"1", "2", "5", "10", "20", "50"};
  ComboBox1.text = "10";
  ComboBox1.keyFilter = KeyFilter::Decimal;
  ComboBox1.maxLength = 6;
  Button1.caption = "Pokaż";
  Button1.hint = "Profil terenu między podanymi pikietażami";
  Label5.caption = "Skala wydruku 1:";
  ComboBox2.items = {"500", "1000", "2000", "5000", "10000"};
  ComboBox2.text = "1000";
  ComboBox2.keyFilter = KeyFilter::Integer;
  ComboBox2.maxLength = 7;
  ComboBox2.hint = "Skala wydruku wzdłuż osi trasy";
  Button2.caption = "Drukuj";
  Button2.hint = "Drukowanie profilu na arkuszach A4 w podanej skali";
  Button3.caption = "Zapisz profil…";
  Button3.hint = "Zapis profilu do pliku tekstowego (pikietaż,rzędna)";
  Button4.caption = "Zamknij";
  // points_ starts empty, so this leaves Drukuj and Zapisz disabled until the first profile is
  // taken.
  refreshControls();
}

bool TFormProfil::open() {
  const Alignment& a = program_.alignment;
  if (!alignmentLoaded(a)) {
    showMessage(program_.platform, MessageIcon::Warning, MessageButtons::Ok, kTitle,
                "Nie wybrano trasy. Trasę wybiera się w oknie \"Generuj poprzeczki\" "
                "(przycisk \"Wybierz trasę\").");
    return false;
  }
  Edit1.text = formatFixed(a.chainage[static_cast<std::size_t>(a.first)], 2);
  Edit2.text = formatFixed(a.chainage[static_cast<std::size_t>(a.count)], 2);
  // The window is shown only when a profile was taken; on failure takeProfile has already shown
  // its own message.
  if (!takeProfile()) return false;
  program_.platform.showModeless(*this);
  return true;
}

bool TFormProfil::takeProfile() {
  // The old profile is dropped first, so any failure below leaves no profile and both buttons
  // disabled, rather than a picture that no longer matches the fields.
  points_.clear();
  mainPoints_.clear();
  Label1.caption.clear();
  refreshControls();
  Platform& platform = program_.platform;
  const double from = parseFloatText(Edit1.text), to = parseFloatText(Edit2.text);
  for (const auto& [value, field] : {std::pair{from, &Edit1}, std::pair{to, &Edit2}}) {
    // Refuses the no-value marker and non-finite numbers alike, quoting the text of the field that
    // failed.
    if (value == NO_VALUE_F || !std::isfinite(value)) {
      showMessage(platform, *this, MessageIcon::Error, MessageButtons::Ok, "Błędne dane",
                  "Niepoprawny pikietaż: \"" + field->text + "\"");
      return false;
    }
  }
  // Checked here as well as in open, because Pokaż calls takeProfile directly.
  if (!alignmentLoaded(program_.alignment)) {
    showMessage(platform, *this, MessageIcon::Warning, MessageButtons::Ok, kTitle,
                "Nie wybrano trasy");
    return false;
  }
  std::vector<ProfilePoint> points;
  // status stays EmptyRange for an empty range, so the message below reports that case without a
  // model being built.
  SurfaceProfileStatus status = SurfaceProfileStatus::EmptyRange;
  // An empty range is told before a model is built for it.
  if (!surfaceProfileRangeEmpty(from, to)) {
    // A model is built only when the current one is not up to date; any build outcome but Built
    // ends here with no further message from this method.
    if (!terrainCurrent(program_) && buildTerrainModel(program_) != TerrainBuildOutcome::Built) {
      return false;
    }
    BusyCursor busy(platform);
    status = surfaceProfile(program_.terrain, program_.alignment, from, to, points);
  }
  if (status != SurfaceProfileStatus::Done) {
    showMessage(platform, *this, MessageIcon::Warning, MessageButtons::Ok, kTitle,
                surfaceProfileStatusMessage(status, from, to));
    return false;
  }
  // The kept state changes only after a successful sample, so from_ and to_ always describe
  // points_ and mainPoints_.
  points_ = std::move(points);
  from_ = from;
  to_ = to;
  mainPoints_ = profileMainPoints(program_.alignment, from, to);
  const std::string name = std::filesystem::path(program_.alignment.fileName).filename().string();
  Label1.caption = (name.empty() ? std::string() : "Trasa " + name + "    ") +
                   "Punkty profilu: " + formatInt(static_cast<long long>(points_.size()));
  refreshControls();
  return true;
}

void TFormProfil::refreshControls() { Button2.enabled = Button3.enabled = !points_.empty(); }

void TFormProfil::Button1Click() { takeProfile(); }

void TFormProfil::ComboBox1Change() {
  const double f = parseFloatText(ComboBox1.text);
  // Anything that is not a number from 1 to 1000 leaves factor_ unchanged; for example "0.5" keeps
  // the previous factor. The new factor applies from the next paint or print.
  if (f >= 1 && f <= kLargestFactor) factor_ = f;
}

int TFormProfil::printScale() const {
  const double m = parseFloatText(ComboBox2.text);
  // The negated range test also refuses NaN; "1000.5" passes the range but fails the whole-number
  // test, so it gives 0.
  if (!(m >= 1 && m <= kLargestScale) || m != std::floor(m)) return 0;
  return static_cast<int>(m);
}

void TFormProfil::Button2Click() {
  if (points_.empty()) return;
  Platform& platform = program_.platform;
  const int scale = printScale();
  if (scale == 0) {
    showMessage(platform, *this, MessageIcon::Error, MessageButtons::Ok, "Błędne dane",
                "Skala wydruku: podaj liczbę całkowitą od 1 do " + formatInt(kLargestScale));
    return;
  }
  const int pages = profilePageCount(from_, to_, scale);
  // profilePageCount returns kMostProfilePages + 1 for any larger count, so this single test
  // catches every oversized printout.
  if (pages > kMostProfilePages) {
    showMessage(platform, *this, MessageIcon::Warning, MessageButtons::Ok, kTitle,
                "Profil w skali 1:" + formatInt(scale) + " zająłby więcej niż " +
                    formatInt(kMostProfilePages) + " stron; podaj mniejszą skalę (większe M)");
    return;
  }
  Printer* printer = platform.printer();
  if (!printer) {
    showMessage(platform, *this, MessageIcon::Error, MessageButtons::Ok, kTitle, "Brak drukarki");
    return;
  }
  // The printer holds one document at a time: an armed print at scale is dropped.
  program_.GRAFIKA.cancelPrintAtScale();
  printer->setOrientation(PageOrientation::Landscape);
  // A cancelled dialog ends quietly, with no error message.
  if (!printer->showPrintDialog()) return;
  Canvas* page = printer->beginDocument(kTitle);
  bool printed = page != nullptr;
  if (page) {
    BusyCursor busy(platform);
    // Every page after the first needs newPage; the loop stops at the first failure, and the
    // document is then aborted instead of ended.
    for (int k = 1; printed && k <= pages; ++k) {
      printed = k == 1 || printer->newPage();
      if (printed) printPage(*page, k, pages, scale);
    }
    if (printed) {
      printed = printer->endDocument();
    } else {
      printer->abortDocument();
    }
  }
  // This also covers a null canvas from beginDocument; the message carries the printer's own error
  // text.
  if (!printed) {
    showMessage(platform, *this, MessageIcon::Error, MessageButtons::Ok, kTitle,
                withPrinterError("Nie udało się wydrukować profilu", *printer));
  }
}

void TFormProfil::Button3Click() {
  if (points_.empty()) return;
  Platform& platform = program_.platform;
  FileDialogRequest request;
  request.title = "Zapisz profil podłużny terenu";
  request.filter = "Pliki tekstowe|*.txt|Wszystkie pliki|*.*";
  request.defaultExtension = "txt";
  request.initialFolder = program_.main.dataFolder;
  const std::string stem = std::filesystem::path(program_.alignment.fileName).stem().string();
  // For "trasa.TRS" this proposes "trasa_profil.txt"; with no alignment file name it proposes
  // "profil.txt".
  request.proposedName = (stem.empty() ? std::string("profil") : stem + "_profil") + ".txt";
  const auto chosen = platform.chooseSaveFile(request);
  if (!chosen) return;
  std::string error;
  bool written = false;
  {
    BusyCursor busy(platform);
    written = writeSurfaceProfile(*chosen, points_, error);
  }
  if (!written) {
    showMessage(platform, *this, MessageIcon::Error, MessageButtons::Ok, kTitle,
                "Nie można zapisać pliku " + chosen->string() + ": " + error);
    return;
  }
  // The data folder is remembered only after a successful write.
  if (chosen->has_parent_path()) program_.main.dataFolder = chosen->parent_path();
  program_.main.logMessage("Zapisano profil podłużny terenu " + chosen->string() + ": punkty " +
                           formatInt(static_cast<long long>(points_.size())));
}

void TFormProfil::Button4Click() { program_.platform.closeForm(*this); }

void TFormProfil::paint(Canvas& c) {
  c.setPen(kBlack, 1, PenStyle::Invisible);
  c.setBrush(Rgb{255, 255, 255}, true);
  // With the pen invisible, a rectangle one pixel past the width and height fills the whole
  // surface white before drawing.
  c.rectangle(0, 0, c.width() + 1, c.height() + 1);
  ProfilePictureOptions options;
  options.exaggeration = factor_;
  // A captionWidth of 0 makes the caption column as wide as its texts need, and with no scale
  // denominator the whole range is fitted to the surface.
  const ProfileFrame frame{kSurfaceMargin, kSurfaceMargin, c.width() - 2 * kSurfaceMargin,
                           c.height() - 2 * kSurfaceMargin, 0};
  // Kept so that lastGeometry reports where this paint placed the profile.
  geometry_ = drawProfilePicture(c, points_, mainPoints_, frame, options);
}

void TFormProfil::printPage(Canvas& page, int number, int pageCount, int scale) {
  ProfileSheetPage p;
  const std::string name = std::filesystem::path(program_.alignment.fileName).filename().string();
  p.heading = std::string(kTitle) + (name.empty() ? "" : ": " + name);
  p.pageNumber = number;
  p.pageCount = pageCount;
  p.scale = scale;
  p.exaggeration = factor_;
  // The range's start, not page k's: drawProfileSheetPage adds the page's offset from its number.
  p.from = from_;
  p.points = &points_;
  p.mainPoints = &mainPoints_;
  drawProfileSheetPage(page, p);
}

}  // namespace merilon
