/*
 * Runs the cross-section dialog: the constructor sets captions and default field values, the
 * source radio buttons switch which fields are enabled, and "Generuj" either projects the measured
 * points onto the alignment or samples the terrain model, then offers to save the .TER text held
 * in workText. Both generation paths hold a RunGuard, so the dialog's own buttons are greyed and
 * ignored while the run processes events. runCrossSectionCommand sets the mode, refreshes the
 * fields with FormActivate and only then shows the dialog modally.
 */
#include "alignment/cross_section_dialog.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>

#include "alignment/surface_sections.h"
#include "drawing/terrain_command.h"
#include "platform/busy_cursor.h"
#include "platform/number_text.h"
#include "platform/text_file.h"
#include "points/no_value.h"
#include "points/numeric_helpers.h"
#include "points/point_file.h"
#include "shell/program.h"
#include "terrain/terrain_settings.h"

namespace merilon {
namespace {

// Every number field goes through here, so all of them accept only decimal keys.
void setNumberEdit(Edit& e, const char* text, int maxLength = 0) {
  e.text = text;
  e.keyFilter = KeyFilter::Decimal;
  e.maxLength = maxLength;
}

// An empty field parses to NO_VALUE_F; generateFromModel relies on that to tell a blank field from
// a typed value.
double fieldValue(const Edit& e) { return parseFloatText(e.text); }

constexpr const char* kBadData = "Błędne dane";

// A model can be built from three points with heights; the build itself says when they do not
// span a triangle.
bool pointsWithHeights(const PointStore& points) {
  // Points are numbered from 1, and the count stops at the third height found; a store with only
  // two heighted points gives false.
  int found = 0;
  for (int i = 1; i <= points.pointCount() && found < 3; ++i) {
    if (points.pointZ[static_cast<std::size_t>(i)] != NO_VALUE_F) ++found;
  }
  return found == 3;
}

}  // namespace

// The buttons come back as they were, however the run ends.
struct TFormPoprzeczka::RunGuard {
  TFormPoprzeczka& d;
  // These members are initialised in declaration order after `d`, so they read the buttons' states
  // before the constructor body disables them; declaring them above `d` would read through an
  // unbound reference.
  bool choose = d.Button5.enabled, generate = d.Button1.enabled, close = d.Button2.enabled;
  explicit RunGuard(TFormPoprzeczka& dialog) : d(dialog) {
    // Every click handler tests this flag first and returns while it is set.
    d.generating_ = true;
    d.Button5.enabled = d.Button1.enabled = d.Button2.enabled = false;
  }
  // Runs on every exit from the scope, including the early `return false` paths of
  // generateFromModel, so the buttons never stay greyed.
  ~RunGuard() {
    d.generating_ = false;
    d.Button5.enabled = choose;
    d.Button1.enabled = generate;
    d.Button2.enabled = close;
  }
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;
};

TFormPoprzeczka::TFormPoprzeczka(Program& program, Alignment& alignment)
    : FormWyborTrasy(program.platform), program_(program), alignment_(alignment) {
  Caption = "Generowanie przekrojów poprzecznych";
  Button5.caption = "Wybierz trasę";
  Label5.caption = "Opis trasy:";
  Label5.visible = false;
  Label6.caption = "...";
  Label1.caption = "Pikietaż początkowy";
  Label2.caption = "Pikietaż końcowy";
  Label3.caption = "Maksymalna\nszerokość lewa";
  Label4.caption = "Maksymalna\nszerokość prawa";
  Label7.caption = "Zakres\npikietaża poprzeczki";
  Label8.caption = "Dokładność\npikietaża";
  Label9.caption = "Maksymalna odległość punktu w jednopunktowej poprzeczce";
  setNumberEdit(Edit3, "");
  setNumberEdit(Edit4, "");
  setNumberEdit(Edit1, "-50", 6);
  setNumberEdit(Edit2, "50", 6);
  setNumberEdit(Edit5, "4.00");
  setNumberEdit(Edit6, "0.01");
  setNumberEdit(Edit7, "2.0");
  RadioButton1.caption = "Kody nawierzchni i humusu dla wszystkich punktów poprzeczki";
  RadioButton1.checked = true;
  RadioButton2.caption = "Kody nawierzchni i humusu tylko na granicy";
  Button1.caption = "Generuj";
  Button2.caption = "Rezygnuj";
  Button6.caption = "Przerwij";
  Button6.hint = "Przerwanie procesu generowania poprzeczek";
  Button6.visible = false;
  Label10.caption = "Źródło przekrojów";
  RadioButton3.caption = "Punkty pomiaru";
  RadioButton3.checked = true;
  RadioButton4.caption = "Model terenu";
  Label11.caption = "Krok [m]";
  setNumberEdit(Edit8, "10.00");
  CheckBox1.caption = "Punkty główne trasy";
  Label12.caption = "Dodatkowe pikietaże";
  Edit9.hint = "Pikietaże rozdzielone średnikami, np. 125.50;310";
  showSourceFields();
  // Program calls this to make the dialog forget its alignment.
  program_.discardAlignment = [this] { discardAlignment(); };
}

void TFormPoprzeczka::setMode(bool fromDrawingWindow) {
  Caption = fromDrawingWindow ? "Dane trasy i przekrojów" : "Generowanie przekrojów poprzecznych";
  // With Generuj disabled, runCrossSectionCommand skips its no-points warning, and Button2Click
  // enables it again on close.
  Button1.visible = !fromDrawingWindow;
  Button1.enabled = !fromDrawingWindow;
  Button2.caption = fromDrawingWindow ? "Zamknij" : "Rezygnuj";
}

void TFormPoprzeczka::FormActivate() {
  // A count below 1 means no records are loaded, so stale chainages and the header text are
  // cleared.
  if (alignment_.count < 1) {
    Edit3.text.clear();
    Edit4.text.clear();
    Label6.caption.clear();
  }
  showSource();
}

void TFormPoprzeczka::showSource() {
  RadioButton4.enabled = terrainCurrent(program_) || pointsWithHeights(program_.points);
  // When no model can be had any more, a checked "Model terenu" falls back to "Punkty pomiaru" so
  // fromModel() never picks a source that cannot be used.
  if (!RadioButton4.enabled && RadioButton4.checked) {
    RadioButton4.checked = false;
    RadioButton3.checked = true;
  }
  showSourceFields();
}

void TFormPoprzeczka::showSourceFields() {
  const bool model = RadioButton4.checked;
  using Controls = std::initializer_list<Control*>;
  for (Control* c : Controls{&Label11, &Edit8, &CheckBox1, &Label12, &Edit9}) c->enabled = model;
  for (Control* c : Controls{&Label7, &Edit5, &Label9, &Edit7, &RadioButton1, &RadioButton2}) {
    c->enabled = !model;
  }
  // With the model the accuracy is the height a left-out point may be off the section drawn.
  Label8.caption = model ? "Dokładność\nwysokości" : "Dokładność\npikietaża";
}

void TFormPoprzeczka::RadioButton3Click() {
  if (generating_) return;
  RadioButton3.checked = true;
  RadioButton4.checked = false;
  showSourceFields();
}

void TFormPoprzeczka::RadioButton4Click() {
  if (generating_) return;
  // A click on a disabled model option leaves "Punkty pomiaru" checked.
  RadioButton3.checked = !RadioButton4.enabled;
  RadioButton4.checked = RadioButton4.enabled;
  showSourceFields();
}

void TFormPoprzeczka::Button5Click() {
  if (generating_) return;
  // A new alignment makes any earlier projection of the points stale.
  pointsClassified = false;
  alignmentLoaded = loadAlignment(program_, alignment_,
                                  {Edit3, Edit4, Label6, Label5, &FormWyborTrasy}, workText);
  // workText now holds the alignment file's lines rather than section text.
  if (alignmentLoaded) sectionTextLoaded = false;
}

CrossSectionParams TFormPoprzeczka::readParams() const {
  const TFORM_Main& main = program_.main;
  CrossSectionParams p;
  p.startChainage = fieldValue(Edit3);
  p.endChainage = fieldValue(Edit4);
  // The signs are forced: typing 50 in the left width gives -50, and -50 in the right width gives
  // 50.
  p.leftLimit = -std::fabs(fieldValue(Edit1));
  p.rightLimit = std::fabs(fieldValue(Edit2));
  p.sectionRange = std::fabs(fieldValue(Edit5));
  p.chainageAccuracy = std::fabs(fieldValue(Edit6));
  p.singlePointMaxDistance = std::fabs(fieldValue(Edit7));
  p.boundaryCodesOnly = RadioButton2.checked;
  p.axisCode = main.AxisCodeEdit.text;
  p.pavementCodes = {main.Pavement1CodeEdit.text, main.Pavement2CodeEdit.text};
  p.humusCodes = {main.Humus1CodeEdit.text, main.Humus2CodeEdit.text};
  p.pavementThicknesses = {std::fabs(fieldValue(main.Pavement1ThicknessEdit)),
                           std::fabs(fieldValue(main.Pavement2ThicknessEdit))};
  p.humusThicknesses = {std::fabs(fieldValue(main.Humus1ThicknessEdit)),
                        std::fabs(fieldValue(main.Humus2ThicknessEdit))};
  return p;
}

void TFormPoprzeczka::Button1Click() {
  // Nothing is generated until an alignment has been loaded.
  if (!alignmentLoaded || generating_) return;
  Platform& platform = program_.platform;
  TFORM_Main& main = program_.main;
  const CrossSectionParams params = readParams();
  if (fromModel()) {
    // The dialog closes only when the model path succeeded; on a refusal it stays open for the
    // user to correct the fields.
    if (generateFromModel(params)) platform.closeForm(*this);
    return;
  }
  // Written as a negated comparison so that equal chainages, and any pair the comparison cannot
  // order (a NaN), are refused too.
  if (!(params.endChainage > params.startChainage)) {
    showMessage(platform, *this, MessageIcon::Error, MessageButtons::Ok, kBadData,
                "Nierosnący pikietaż trasy");
    return;
  }
  {
    // The inner scope ends the guard and the busy cursor, restoring the buttons, before closeForm
    // runs.
    RunGuard running(*this);
    BusyCursor busy(platform);
    stored = params;
    CrossSectionReport report;
    report.log = [&main](const std::string& text) { main.logMessage(text); };
    report.status = [&main](const std::string& text) { main.showStatus(text); };
    report.progressStart = [&main](int maximum) { main.progressStart(maximum); };
    report.progressPosition = [&main](int position) { main.progressPosition(position); };
    generateCrossSections(program_.points, alignment_, params, workText, report);
    pointsClassified = alignment_.count >= 1;  // what projectAllPoints returned
    // startTerText leaves two lines, and each section adds a header line plus four lines per
    // point, so more than three lines means at least one section was written; a failed projection
    // leaves exactly two.
    sectionTextLoaded = workText.size() > 3;
    if (workText.size() > 3) saveSections();
    main.showStatus("");
    main.progressPosition(0);
  }
  platform.closeForm(*this);
}

bool TFormPoprzeczka::generateFromModel(const CrossSectionParams& params) {
  Platform& platform = program_.platform;
  TFORM_Main& main = program_.main;
  const auto refuse = [&](const std::string& text) {
    showMessage(platform, *this, MessageIcon::Error, MessageButtons::Ok, kBadData, text);
    return false;
  };
  // An empty field: the alignment's end for a chainage, no section on that side for a width (the
  // point method's "no limit" would run a section across the whole model), no step at all.
  const auto given = [](const Edit& e, double otherwise) {
    const double v = fieldValue(e);
    return v == NO_VALUE_F ? otherwise : v;
  };
  SurfaceSectionParams p;
  // The alignment's own chainage range, from record `first` to record `count`, replaces a blank
  // start or end.
  p.startChainage = given(Edit3, alignment_.chainage[static_cast<std::size_t>(alignment_.first)]);
  p.endChainage = given(Edit4, alignment_.chainage[static_cast<std::size_t>(alignment_.count)]);
  // A step of 0 asks for no regular sections, only main points and extra chainages.
  p.step = given(Edit8, 0);
  p.mainPoints = CheckBox1.checked;
  p.leftWidth = std::fabs(given(Edit1, 0));
  p.rightWidth = std::fabs(given(Edit2, 0));
  // With the model, Edit6 is relabelled as a height accuracy but arrives in the same parameter.
  p.accuracy = params.chainageAccuracy;
  // Chainages stand between semicolons; a comma is the decimal point typed on a Polish keyboard,
  // as in the dialog's number fields ("125,50;310" is two chainages, not three).
  std::string typed = Edit9.text;
  std::replace(typed.begin(), typed.end(), ',', '.');
  std::string bad;
  if (!parseChainageList(typed, p.extraChainages, bad)) {
    return refuse("Dodatkowe pikietaże: " + bad + " nie jest liczbą");
  }
  // Checked before the RunGuard exists, so a refusal changes no button state.
  if (const SurfaceSectionsStatus refused = checkSurfaceSectionParams(p);
      refused != SurfaceSectionsStatus::Done) {
    return refuse(surfaceSectionsStatusMessage(refused, p));
  }
  RunGuard running(*this);
  if (!terrainCurrent(program_)) {
    // The settings "Model terenu" was last given, as the drawing window builds with them.
    readTerrainSettings(program_.folders.forReading(kTerrainSettingsFile),
                        program_.terrainSettings);
    Button6.visible = true;  // "Przerwij" asks whether to stop the build
    const TerrainBuildOutcome built = buildTerrainModel(program_);
    Button6.visible = false;
    // A failed or interrupted build returns false, so the dialog stays open.
    if (built != TerrainBuildOutcome::Built) return false;
  }
  BusyCursor busy(platform);
  stored = params;
  // The points were not projected for this run.
  pointsClassified = false;
  CrossSectionReport report;
  report.log = [&main](const std::string& text) { main.logMessage(text); };
  report.status = [&main](const std::string& text) { main.showStatus(text); };
  report.progressStart = [&main](int maximum) { main.progressStart(maximum); };
  report.progressPosition = [&main](int position) { main.progressPosition(position); };
  SurfaceSectionsResult result;
  const SurfaceSectionsStatus status =
      generateSurfaceSections(program_.terrain, alignment_, p, workText, result, report);
  // Set even when generation stopped early, so a partial text is still offered for saving.
  sectionTextLoaded = workText.size() > 3;
  if (status != SurfaceSectionsStatus::Done) {
    showMessage(platform, *this, MessageIcon::Warning, MessageButtons::Ok, Caption,
                surfaceSectionsStatusMessage(status, p));
  } else if (result.written == 0) {
    showMessage(platform, *this, MessageIcon::Warning, MessageButtons::Ok, Caption,
                "Model terenu nie sięga żadnej poprzeczki w zakresie " +
                    formatFixed(p.startChainage, 2) + " - " + formatFixed(p.endChainage, 2));
  }
  if (sectionTextLoaded) saveSections();
  main.showStatus("");
  main.progressPosition(0);
  // Warnings still count as success, and the caller then closes the dialog.
  return true;
}

void TFormPoprzeczka::saveSections() {
  Platform& platform = program_.platform;
  TFORM_Main& main = program_.main;
  main.showStatus("Zapis Przekrojów poprzecznych");
  FileDialogRequest request;
  request.title = "Zapis Przekrojów poprzecznych";
  request.filter = "Przekroje poprzeczne terenu|*.TER";
  request.defaultExtension = "TER";
  request.initialFolder = main.dataFolder;
  request.proposedName = lastTerFileName;
  const auto chosen = platform.chooseSaveFile(request);
  // A cancelled save writes nothing and keeps the previously proposed name.
  if (!chosen) return;
  // Whatever extension was typed is replaced: "road.txt" becomes "road.TER".
  const std::string name = stripExtension(chosen->string()) + ".TER";
  lastTerFileName = name;
  // The next file dialog opens in the folder just chosen.
  main.dataFolder = std::filesystem::path(name).parent_path();
  // The shared text writer asks before replacing a file and reports a failed write.
  writeTextFile(main, workText, name, 0, WriteKind::PreviewText);
}

void TFormPoprzeczka::Button2Click() {
  if (generating_) return;
  Button1.enabled = true;
  // Only the range, widths, axis code and section range are kept; the other stored values stay as
  // the last run left them.
  if (alignmentLoaded && !trimBlanks(Edit3.text).empty()) {
    const CrossSectionParams p = readParams();
    stored.axisCode = p.axisCode;
    stored.sectionRange = p.sectionRange;
    stored.startChainage = p.startChainage;
    stored.endChainage = p.endChainage;
    stored.leftLimit = p.leftLimit;
    stored.rightLimit = p.rightLimit;
  }
  program_.platform.closeForm(*this);
}

// The flag is only meaningful while the model is being built, the only time this button is
// visible.
void TFormPoprzeczka::Button6Click() { program_.main.abortRequested = true; }

void TFormPoprzeczka::discardAlignment() {
  // Clearing the count makes FormActivate blank the fields the next time the dialog opens.
  alignment_.count = 0;
  alignment_.loaded = false;
  alignment_.recordsChanged();
  alignmentLoaded = false;
  pointsClassified = false;
}

void runCrossSectionCommand(Program& program, TFormPoprzeczka& dialog, bool fromDrawingWindow) {
  TFORM_Main& main = program.main;
  dialog.setMode(fromDrawingWindow);
  // The warning applies only to the generate mode; the data-only mode opens even with no points.
  if (program.points.pointCount() == 0 && dialog.Button1.enabled) {
    showMessage(program.platform, MessageIcon::Warning, MessageButtons::Ok,
                "Generowanie przekrojów poprzecznych",
                "Ani nie wczytano ani nie wygenerowano punktów programu Merilon !!!");
    // This early return re-enables the main window's commands itself.
    main.enableCommands();
    return;
  }
  main.saveFileParams(main.pointFileName);
  CommandGuard guard(main);
  // Refreshing the fields and the source choice must happen before the modal loop starts, since
  // the points or terrain may have changed since the last opening.
  dialog.FormActivate();
  program.platform.showModal(dialog);
}

}  // namespace merilon
