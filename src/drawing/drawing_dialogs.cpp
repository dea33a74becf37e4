/*
 * Two dialogs of the drawing window. TFormParam_rysow copies the window's DrawingParams into text
 * fields when activated, reads them back when closed, lifts values below their minimums to fixed
 * ones and derives the two zoom factors. TFormRysowan_obrot edits the view's rotation angle: it
 * shows it in degrees, stores radians on acceptance, and on refusal puts back view.previousAngle
 * and remembers where the form stood.
 */
#include "drawing/drawing_dialogs.h"

#include <numbers>

#include "drawing/drawing_window.h"
#include "platform/number_text.h"
#include "points/no_value.h"
#include "points/numeric_helpers.h"

namespace merilon {
namespace {

// Pairs a caption with the key filter of the edit beside it; the edit's text is filled later, by
// FormActivate.
void field(Label& label, const char* caption, Edit& edit, KeyFilter filter) {
  label.caption = caption;
  edit.keyFilter = filter;
}

}  // namespace

TFormParam_rysow::TFormParam_rysow(Platform& platform, TGRAFIKA& window)
    : platform_(platform), window_(window) {
  Caption = "Parametry rysowania";
  GroupDrawing.caption = "Dane do rysowania";
  GroupOther.caption = "Inne";
  field(Label1, "Współczynnik skali przy powiekszaniu", Edit1, KeyFilter::Decimal);
  field(Label2, "Współczynnik skali przy zmniejszaniu", Edit2, KeyFilter::Decimal);
  field(Label3, "Wysokość opisów numerów (w pktach)", Edit3, KeyFilter::Integer);
  field(Label4, "Wysokość opisów rzędnych (w pktach)", Edit4, KeyFilter::Integer);
  field(Label5, "Wysokość opisu symboli (w pktach)", Edit5, KeyFilter::Decimal);
  field(Label6, "Skala na drukarkę", Edit6, KeyFilter::Decimal);
  field(Label7, "Co którą warstwicę opisymać (w metrach)", Edit7, KeyFilter::Decimal);
  Button1.caption = "Zamknij";
}

// Each field shows its parameter with a fixed number of decimals: one for the zoom coefficients,
// two for the contour interval, none for the rest.
void TFormParam_rysow::FormActivate() {
  const DrawingParams& p = window_.params;
  Edit1.text = formatFixed(p.zoomInCoefficient, 1);
  Edit2.text = formatFixed(p.zoomOutCoefficient, 1);
  Edit3.text = formatFixed(p.numberLabelSize, 0);
  Edit4.text = formatFixed(p.heightLabelSize, 0);
  Edit5.text = formatFixed(p.symbolLabelSize, 0);
  Edit6.text = formatFixed(p.printScale, 0);
  Edit7.text = formatFixed(p.contourLabelInterval, 2);
}

// All seven values are read back whether or not they were edited.
void TFormParam_rysow::FormClose() {
  DrawingParams& p = window_.params;
  p.zoomInCoefficient = parseFloatText(Edit1.text);
  p.zoomOutCoefficient = parseFloatText(Edit2.text);
  p.numberLabelSize = parseFloatText(Edit3.text);
  p.heightLabelSize = parseFloatText(Edit4.text);
  p.symbolLabelSize = parseFloatText(Edit5.text);
  p.printScale = parseFloatText(Edit6.text);
  p.contourLabelInterval = parseFloatText(Edit7.text);
  // Values below their minimum are replaced rather than clipped: a zoom coefficient of 1 or less
  // becomes 2, a label size of 5 becomes 6, a print scale of 40 becomes 50, and an interval under
  // 0.01 becomes 1.
  if (p.zoomInCoefficient <= 1.0) p.zoomInCoefficient = 2.0;
  if (p.zoomOutCoefficient <= 1.0) p.zoomOutCoefficient = 2.0;
  if (p.numberLabelSize < 6) p.numberLabelSize = 6;
  if (p.heightLabelSize < 6) p.heightLabelSize = 6;
  if (p.symbolLabelSize < 6) p.symbolLabelSize = 6;
  if (p.printScale < 50) p.printScale = 50;
  if (p.contourLabelInterval < 0.01) p.contourLabelInterval = 1.0;
  // The zoom-in factor is the reciprocal of its coefficient and the zoom-out factor is the
  // coefficient itself: coefficients of 2 and 3 give factors of 0.5 and 3.
  p.zoomInFactor = 1 / p.zoomInCoefficient;
  p.zoomOutFactor = p.zoomOutCoefficient;
}

void TFormParam_rysow::Button1Click() { platform_.closeForm(*this); }

TFormRysowan_obrot::TFormRysowan_obrot(Platform& platform, TGRAFIKA& window)
    : platform_(platform), window_(window) {
  Caption = "Kat obrotu";
  Label1.caption = "Kąt obrotu  dolnej krawędzi ekranu  względem osi X(E)";
  Label2.caption = "o";
  Edit1.keyFilter = KeyFilter::Decimal;  // its view filters keys with KeyPressDouble
  Button1.caption = "Przyjmij";
  Button2.caption = "Rezygnuj";
}

void TFormRysowan_obrot::FormActivate() {
  // A position is remembered only by Button2Click. Without one the form is centred over the
  // drawing window: a left of 100, a width of 800 and a form width of 300 give Left = 100 + 250 =
  // 350.
  if (rememberedLeft != 0 || rememberedTop != 0) {
    Left = rememberedLeft;
    Top = rememberedTop;
  } else {
    Left = window_.windowLeft + (window_.windowWidth - Width) / 2;
    Top = window_.windowTop + (window_.windowHeight - Height) / 2;
  }
  // The angle is kept in radians and shown in degrees with three decimals.
  Edit1.text = formatFixed(window_.view.angle * 180 / std::numbers::pi, 3);
}

void TFormRysowan_obrot::Button1Click() {
  double v = parseFloatText(Edit1.text);
  // A text read as NO_VALUE_F counts as 0 degrees.
  if (v == NO_VALUE_F) v = 0;
  // Converts degrees to radians before round3: 90 degrees gives pi/2, about 1.5708.
  window_.view.angle = round3(v / 180 * std::numbers::pi);
  platform_.closeForm(*this);
}

void TFormRysowan_obrot::Button2Click() {
  // Refusing puts back the angle saved as previousAngle and keeps the form's position for the next
  // opening.
  window_.view.angle = window_.view.previousAngle;
  rememberedLeft = Left;
  rememberedTop = Top;
  platform_.closeForm(*this);
}

bool TFormRysowan_obrot::KeyPressDouble(char32_t key) {
  // Accepts backspace (8), digits, a point, a comma and a minus sign at any position; any other
  // key beeps and is refused.
  if (key == 8 || (key >= '0' && key <= '9') || key == '.' || key == ',' || key == '-') return true;
  platform_.beep();
  return false;
}

}  // namespace merilon
