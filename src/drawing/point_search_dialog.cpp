/*
 * Runs the point search dialog, which finds a point by number, by symbol, or by height within a
 * tolerance. On success it centres the drawing window on the point at a fixed zoom and hands the
 * window a mark at that spot. searchIndex holds where a continued search (CheckBox1) resumes: one
 * past the last hit, or 1 again after a miss.
 */
#include "drawing/point_search_dialog.h"

#include <cmath>

#include "drawing/point_search.h"
#include "platform/number_text.h"
#include "points/no_value.h"
#include "points/numeric_helpers.h"
#include "shell/program.h"

namespace merilon {

TFormszukaj_pkt::TFormszukaj_pkt(Program& program) : program_(program) {
  Caption = "Szukaj punktu";
  Label1.caption = "Podaj numer punktu";
  Edit1.text = "1";
  Edit1.keyFilter = KeyFilter::Integer;
  Label4.caption = "Podaj symbol punktu";
  GroupBox1.caption = "Według rzędnej";
  Label2.caption = "Podaj rzędną";
  Edit2.text = "0.00";
  Edit2.keyFilter = KeyFilter::Decimal;
  Label3.caption = "z dokładnością";
  Edit3.text = "0.01";
  Edit3.keyFilter = KeyFilter::Decimal;
  CheckBox1.caption = "Szukaj kolejnego";
  Button1.caption = "Szukaj";
  Button2.caption = "Rezygnuj";
}

// Typing a number clears the symbol and the reverse, so Button1Click normally sees only one of
// them.
void TFormszukaj_pkt::Edit1Change() { Edit4.text.clear(); }
void TFormszukaj_pkt::Edit4Change() { Edit1.text.clear(); }

void TFormszukaj_pkt::Button1Click() {
  const PointStore& points = program_.points;
  Platform& platform = program_.platform;
  foundPoint = 0;
  const int start = CheckBox1.checked ? searchIndex : 1;
  const std::string symbol(trimBlanks(Edit4.text));
  if (!symbol.empty()) {
    const int i = findBySymbol(points, PointName::fromText(symbol).raw(), start);
    // A symbol that PointName does not give back unchanged counts as a miss, even when an index
    // came back.
    if (i == 0 || PointName::fromText(symbol).text() != symbol) {
      // The next continued search starts from the beginning again.
      searchIndex = 1;
      showMessage(platform, *this, MessageIcon::Warning, MessageButtons::Ok, "Szukanie punktu",
                  " Nie znaleziono punktu o zadanych warunkach");
      return;
    }
    searchIndex = i + 1;
    return showFound(i);
  }
  const std::int32_t number = parseIntText(Edit1.text);
  // A number in range is shown at once and leaves the continued-search position as it was; an
  // empty or out-of-range number falls through to the height search.
  if (number >= 1 && number <= points.pointCount()) return showFound(number);
  double tolerance = std::fabs(parseFloatText(Edit3.text));
  if (parseFloatText(Edit3.text) == NO_VALUE_F || tolerance > 1000) tolerance = 0.01;
  const double z = parseFloatText(Edit2.text);
  const int i = z == NO_VALUE_F ? 0 : findByHeight(points, z, tolerance, start);
  // With no point found by height the dialog just closes, without a message.
  if (i == 0) {
    searchIndex = 1;
    platform.closeForm(*this);
    return;
  }
  searchIndex = i + 1;
  showFound(i);
}

void TFormszukaj_pkt::showFound(int i) {
  foundPoint = i;
  TGRAFIKA& window = program_.GRAFIKA;
  ViewTransform& view = window.view;
  const auto k = static_cast<std::size_t>(i);
  const double x = program_.points.pointX[k], y = program_.points.pointY[k];
  // 100 units across the surface, the point in its middle.
  view.scaleX = view.scaleY = view.viewWidth / 100.0;
  const double u = view.viewWidth / 2.0, v = view.viewHeight / 2.0;
  // The origin is the point minus the rotated half-view in world units, so the view's centre falls
  // on the point: with width 800, scale 8 and no rotation, originX = x - 400/8 = x - 50.
  view.originX = x - (u * view.cosAngle - v * view.sinAngle) / view.scaleX;
  view.originY = y - (u * view.sinAngle + v * view.cosAngle) / view.scaleY;
  // The new view goes onto the window's view history, and the window is given the mark's position
  // with searchMarkPending set.
  window.history.pushView(view);
  window.searchMarkPending = true;
  window.searchMarkX = x;
  window.searchMarkY = y;
  program_.platform.closeForm(*this);
}

void TFormszukaj_pkt::Button2Click() { program_.platform.closeForm(*this); }

}  // namespace merilon
