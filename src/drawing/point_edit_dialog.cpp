/*
 * A dialog window, "Dane punktu", either edits one stored point or inserts a new one. FormActivate
 * fills the fields from the point at pointIndex, or from proposedX and proposedY when inserting,
 * and remembers the texts it showed. Button1Click reads the fields back; a field left as shown
 * keeps the stored value. It asks before a move of more than 5 mm, then stores the point, records
 * it in the point history and updates the terrain point. finish remembers the window's position,
 * ends the drawing window's pick and closes. WskawsprzedneXiY1Click sends the user to the drawing
 * window in mode 9001, and coordinatesPicked puts the pair it gets into X and Y.
 */
#include "drawing/point_edit_dialog.h"

#include "points/coordinate_match.h"
#include "points/no_value.h"
#include "points/numeric_helpers.h"
#include "points/point_history.h"
#include "platform/number_text.h"
#include "shell/program.h"

namespace merilon {
namespace {

std::string fixed2(double v) { return formatFixed(v, 2); }

// "moved more than 0.005": compared in whole millimetres, so 0.005 itself is no move.
bool movedMoreThanHalfCentimetre(double a, double b) {
  return fartherThan(gridValue(a, kMillimetres), gridValue(b, kMillimetres), 5);
}

}  // namespace

TFormZmienpkt::TFormZmienpkt(Program& program) : program_(program) {
  Caption = "Dane punktu";
  Label1.caption = "Współrzędna X(E)";
  Label2.caption = "Współrzędna Y(N)";
  Label3.caption = "Rzędna";
  Edit3.hint = "Współrzędna Z";
  Label5.caption = "Symbol";
  Edit4.hint = "Symbol punktu";
  Edit4.maxLength = 16;
  Label6.caption = "Typ";
  Edit5.hint = "Kod punktu (>0 - nie uwzględniany w poprzeczce)";
  Edit5.keyFilter = KeyFilter::Integer;
  Edit1.keyFilter = Edit2.keyFilter = Edit3.keyFilter = KeyFilter::Decimal;
  Label7.caption = "Pikietaż rzutu punktu";
  Label8.caption = "Odległość punktu od trasy";
  Edit6.readOnly = Edit7.readOnly = true;
  Button1.caption = "Zmień";
  Button2.caption = "Rezygnuj";
  WskawsprzedneXiY1.caption = "Wskaż współrzedne X i Y";
}

void TFormZmienpkt::FormActivate() {
  const TGRAFIKA& window = program_.GRAFIKA;
  // The position remembered by finish is used unless both values are zero. Otherwise the dialog is
  // centred on the drawing window's frame: left 0, width 800 and a dialog 300 wide give Left =
  // 250.
  if (rememberedLeft != 0 || rememberedTop != 0) {
    Left = rememberedLeft;
    Top = rememberedTop;
  } else {
    Left = window.windowLeft + (window.windowWidth - Width) / 2;
    Top = window.windowTop + (window.windowHeight - Height) / 2;
  }
  pointChanged = false;
  PointStore& points = program_.points;
  // Point numbers run from 1 to pointCount. An index outside that range, or insertMode, makes the
  // dialog insert.
  const bool editing = !insertMode && pointIndex >= 1 && pointIndex <= points.pointCount();
  Button1.caption = editing ? "Zmień" : "Wprowadź";
  for (Control* c : {static_cast<Control*>(&Label4), static_cast<Control*>(&Label7),
                     static_cast<Control*>(&Label8), static_cast<Control*>(&Edit6),
                     static_cast<Control*>(&Edit7)}) {
    c->visible = false;
  }
  // Cleared here so that, when inserting, no field counts as untouched.
  shownTexts_ = {};
  if (!editing) {
    Edit1.text = fixed2(proposedX);
    Edit2.text = fixed2(proposedY);
    Edit3.text = fixed2(0);
    Edit4.text.clear();
    Edit5.text = "0";
    Label4.caption.clear();
    return;
  }
  const auto k = static_cast<std::size_t>(pointIndex);
  Edit1.text = fixed2(points.pointX[k]);
  Edit2.text = fixed2(points.pointY[k]);
  Edit3.text = fixed2(points.pointZ[k]);
  Edit4.text = points.pointName[k].text();
  Edit5.text = formatInt(points.pointType[k]);
  shownTexts_ = {Edit1.text, Edit2.text, Edit3.text, Edit4.text, Edit5.text};
  Label4.caption = "Punkt numer: " + formatInt(pointIndex);
  Label4.visible = true;
  TFormPoprzeczka& sections = program_.FormPoprzeczka;
  // All points are classified against the alignment once, when first needed. The chainage fields
  // show only when this succeeds and the point has a chainage.
  if (!sections.pointsClassified) {
    sections.pointsClassified = projectAllPoints(points, program_.alignment, sections.stored);
  }
  if (sections.pointsClassified && points.pointChainage[k] != NO_VALUE_F) {
    Edit6.text = fixed2(points.pointChainage[k]);
    Edit7.text = fixed2(points.pointOffset[k]);
    Label7.visible = Label8.visible = Edit6.visible = Edit7.visible = true;
  }
}

void TFormZmienpkt::Button1Click() {
  Platform& platform = program_.platform;
  PointStore& points = program_.points;
  // The window stays open beside the main window; a long command started there meanwhile (an
  // import appending to the points) finishes before the point changes. The window keeps what
  // was typed.
  if (program_.main.commandRunning()) {
    platform.beep();
    return;
  }
  // Worked out again at the click, because the points may have changed while the window stayed
  // open.
  const bool editing = !insertMode && pointIndex >= 1 && pointIndex <= points.pointCount();
  const PointRecord before = editing ? PointRecord::of(points, pointIndex) : PointRecord{};
  // A field the user left as it was shown keeps the point's value: the fields show two
  // decimals, and reading 99.995 back from "100.00" would move a point nobody touched.
  const auto untouched = [&](const Edit& field, std::size_t k) {
    return editing && field.text == shownTexts_[k];
  };
  const auto coordinate = [&](const Edit& field, std::size_t k, double stored) {
    return untouched(field, k) ? stored : parseFloatText(field.text);
  };
  const double x = coordinate(Edit1, 0, before.x);
  const double y = coordinate(Edit2, 1, before.y);
  const double z = coordinate(Edit3, 2, before.z);
  if (x == NO_VALUE_F || y == NO_VALUE_F || z == NO_VALUE_F) {
    // Nothing is stored from an empty or unreadable coordinate; the window stays for a fix.
    showMessage(platform, *this, MessageIcon::Error, MessageButtons::Ok, "Dane punktu",
                "Błędna lub brakująca współrzędna punktu");
    return;
  }
  std::int32_t type = untouched(Edit5, 4) ? before.type : parseIntText(Edit5.text);
  // An empty or unreadable type becomes 0.
  if (type == NO_VALUE) type = 0;
  PointRecord after;
  after.x = x;
  after.y = y;
  after.z = z;
  after.name = untouched(Edit4, 3) ? before.name : PointName::fromText(Edit4.text);
  after.type = type;
  TFORM_Main& main = program_.main;
  const bool wasSaved = main.pointsSaved;
  if (insertMode) {
    // When no room can be reserved, the window closes with nothing stored.
    if (!points.reservePoint()) return finish();
    const int i = points.pointCount();
    after.storeInto(points, i);
    // The history gets the saved flag from before the change, which the step back or forward can
    // restore.
    program_.pointHistory.recordAppend(i, after, wasSaved);
    updateTerrainPoint(program_, i, {});
    pointChanged = true;
  } else if (editing) {
    bool apply = true;
    // The question only appears for moves beyond 5 mm in X or Y; Yes is the default answer.
    if (movedMoreThanHalfCentimetre(before.x, x) || movedMoreThanHalfCentimetre(before.y, y)) {
      apply = showMessage(platform, *this, MessageIcon::Question, MessageButtons::YesNo,
                          "Zmiana współrzędnych punktu",
                          "Współrzędne stare: " + fixed2(before.x) + ", " + fixed2(before.y) +
                              " nowe: " + fixed2(x) + ", " + fixed2(y) + ", Czy zmienić?",
                          DialogResult::Yes) == DialogResult::Yes;
    }
    if (apply) {
      // The work values stay those of the last classification.
      after.chainage = before.chainage;
      after.offset = before.offset;
      after.storeInto(points, pointIndex);
      program_.pointHistory.recordEdit(pointIndex, before, after, wasSaved);
      // The terrain point is found by the old name for an edit; an insert passes an empty name.
      updateTerrainPoint(program_, pointIndex, before.name.raw());
      pointChanged = true;
    }
  }
  // Any stored change marks the points unsaved and makes the drawing window's extent invalid.
  if (pointChanged) {
    main.pointsSaved = false;
    program_.GRAFIKA.extent.extentValid = false;
    main.refreshPointCount();
  }
  finish();
}

void TFormZmienpkt::Button2Click() { finish(); }

void TFormZmienpkt::finish() {
  rememberedLeft = Left;
  rememberedTop = Top;
  TGRAFIKA& window = program_.GRAFIKA;
  // The pick's request goes from the status line with the pick.
  if (window.toolBusy) window.setStatus("");
  window.toolBusy = false;
  // The redraw comes before the mode is reset, while 9001 or its successor may still be set.
  window.redraw();
  window.toolMode = 0;
  program_.platform.closeForm(*this);
}

void TFormZmienpkt::WskawsprzedneXiY1Click() {
  TGRAFIKA& window = program_.GRAFIKA;
  // toolBusy makes toolsFree refuse other tools until finish, or a right-button press in the
  // drawing window, clears it.
  window.toolBusy = true;
  window.toolMode = 9001;
  window.setStatus("Wskaż punkt do pobrania współrzędnych");
  program_.platform.showModeless(window);
}

void TFormZmienpkt::coordinatesPicked(double x, double y) {
  // The picked pair counts as typed: Button1Click reads it back from the text unless it matches
  // the text shown.
  Edit1.text = fixed2(x);
  Edit2.text = fixed2(y);
  // Back to the front without filling the fields again.
  program_.platform.showModeless(*this);
}

}  // namespace merilon
