/*
 * Tests the drawing parameters dialog and the rotation dialog through a DrawingProgram fixture.
 * The parameters dialog is reached through the drawing window's toolbar button, and the platform's
 * onModal hook fills it in while it is shown modally; the rotation dialog's handlers are called
 * directly. The first test checks the texts shown, how entered values are bounded and then used by
 * zooming and redrawing, and that reopening the window restores the defaults. The second checks
 * angle parsing, cancelling, centring over the window and the key filter.
 */
#include "drawing/drawing_dialogs.h"

#include <gtest/gtest.h>

#include "drawing_fixture.h"

namespace merilon {
namespace {

TEST(DrawingParamsDialogTest, FieldsShowTheirFormatsAndClosingAppliesTheBounds) {
  testing::DrawingProgram p;
  p.addPoint(0, 0, 1);
  p.addPoint(100, 100, 1);
  p.open();
  TFormParam_rysow& d = p.program->FormParam_rysow;
  std::vector<std::string> shown;
  // The hook runs while the dialog is modal: it records the seven texts as shown, then types new
  // ones and presses the OK button, so everything after ToolButton28Click sees the applied values.
  p.platform.onModal = [&](Form&) {
    for (const Edit* e : {&d.Edit1, &d.Edit2, &d.Edit3, &d.Edit4, &d.Edit5, &d.Edit6, &d.Edit7})
      shown.push_back(e->text);
    d.Edit1.text = "1";
    d.Edit2.text = "1.5";
    d.Edit3.text = "";
    d.Edit4.text = "12";
    d.Edit5.text = "abc";
    d.Edit6.text = "20";
    d.Edit7.text = "0";
    d.Button1Click();
  };
  p.window().ToolButton28Click();
  // Each entry that is empty, not a number or out of range ends at a bound or a fallback: "1"
  // leaves zoom-in at 2.0, empty and "abc" give 6, a print scale of 20 becomes 50, and an interval
  // of 0 becomes 1.0.
  EXPECT_EQ(shown, (std::vector<std::string>{"2.0", "2.0", "10", "8", "10", "1000", "1.00"}));
  const DrawingParams& params = p.window().params;
  EXPECT_EQ(params.zoomInCoefficient, 2.0);
  EXPECT_EQ(params.zoomOutCoefficient, 1.5);
  EXPECT_EQ(params.numberLabelSize, 6);
  EXPECT_EQ(params.heightLabelSize, 12);
  EXPECT_EQ(params.symbolLabelSize, 6);
  EXPECT_EQ(params.printScale, 50);
  EXPECT_EQ(params.contourLabelInterval, 1.0);
  EXPECT_EQ(d.Edit3.keyFilter, KeyFilter::Integer);
  EXPECT_EQ(d.Edit6.keyFilter, KeyFilter::Decimal);
  EXPECT_EQ(d.Edit7.keyFilter, KeyFilter::Decimal);
  const double scale = p.window().view.scaleX;
  p.window().ZmniejszClick();
  // Zooming out divides the scale by the new coefficient of 1.5, so the value taken from Edit2 is
  // really used.
  EXPECT_DOUBLE_EQ(p.window().view.scaleX, scale / 1.5);
  // The label sizes feed the next redraw: the height labels are now 12 points.
  p.window().layerClick(13);
  p.window().OdswiezClick();
  ASSERT_FALSE(p.canvas.of(testing::CanvasOp::Text).empty());
  // After the redraw, the last text drawn has the 12-point size typed into Edit4.
  EXPECT_EQ(p.canvas.of(testing::CanvasOp::Text).back().fontSize, 12);
  // Reopening the window brings the defaults back.
  p.window().Zamknijoknorysunku1Click();
  p.open();
  EXPECT_EQ(p.window().params.printScale, 1000);
}

TEST(RotationDialogTest, AcceptRoundsToThreeDecimalsEmptyIsZeroAndCentresOverTheWindow) {
  testing::DrawingProgram p;
  TFormRysowan_obrot& d = p.program->FormRysowan_obrot;
  TGRAFIKA& w = p.window();
  const struct {
    const char* text;
    double angle;
  } cases[] = {{"90", 1.571}, {"", 0}, {"-45", -0.785}, {"x", 0}};
  for (const auto& c : cases) {
    w.view.angle = 0.3;
    d.Edit1.text = c.text;
    d.Button1Click();
    EXPECT_DOUBLE_EQ(w.view.angle, c.angle) << c.text;
  }
  w.windowLeft = 100;
  w.windowTop = 50;
  w.windowWidth = 1000;
  w.windowHeight = 700;
  d.FormActivate();
  // Integer division centres the dialog over the drawing window: left = 100 + (1000 - Width) / 2.
  EXPECT_EQ(d.Left, 100 + (1000 - d.Width) / 2);
  EXPECT_EQ(d.Top, 50 + (700 - d.Height) / 2);
  w.view.previousAngle = 0.25;
  // Button2 puts back view.previousAngle instead of reading Edit1.
  d.Button2Click();
  EXPECT_EQ(w.view.angle, 0.25);
  // Minus, backspace (8) and a comma are accepted; tab and a letter are refused, and each refusal
  // beeps, which makes the count 2.
  EXPECT_TRUE(d.KeyPressDouble(U'-'));
  EXPECT_TRUE(d.KeyPressDouble(8));
  EXPECT_FALSE(d.KeyPressDouble(U'\t'));
  EXPECT_TRUE(d.KeyPressDouble(U','));  // the decimal point of a Polish keyboard
  EXPECT_FALSE(d.KeyPressDouble(U'x'));
  EXPECT_EQ(p.platform.beeps, 2);
}

}  // namespace
}  // namespace merilon
