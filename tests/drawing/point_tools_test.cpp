// Flows of the point tools driven through the drawing window on the scripted platform: picking,
// editing and inserting, generating, searching, measuring, projecting, undo and redo.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "drawing_fixture.h"
#include "points/point_history.h"

namespace merilon {
namespace {

using testing::CanvasOp;
using testing::DrawingProgram;
// Tests of the drawing window's point tools, run through a fixture that seeds six points, fixes
// the view at one pixel per metre and answers the platform's questions from a queue. Each test
// builds a fresh PointTools, arms a tool through a toolbar handler, then sends mouse presses and
// releases at surface pixels converted from world positions. Afterwards it checks the dialog
// texts, status lines, tool modes, stored point records, canvas operations and the saved flag.
// State is shared through the scripted platform (answers, messages, modal hook, beeps, clipboard)
// and the program's forms, so a test sets answers or onModal before the click that raises the
// question.
constexpr auto L = MouseButton::Left;
constexpr auto R = MouseButton::Right;
constexpr auto Yes = DialogResult::Yes;
constexpr auto No = DialogResult::No;

// Points on a drawing of one pixel per metre with the world origin at the lower-left corner.
struct PointTools : DrawingProgram {
  // Seeds six points whose indices follow the order of the calls. Points 2 and 3 lie 30 m apart
  // for the tie case, K1 and K2 lie 10 m apart along X at heights 10 and 20 for generation, and A1
  // and A2 share the prefix that the symbol search looks for.
  PointTools() {
    addPoint(100, 300, 10, "A1");     // 1
    addPoint(300, 300, 11, "B");      // 2
    addPoint(330, 300, 12, "A2");     // 3
    addPoint(100, 100, 10, "K1", 2);  // 4
    addPoint(110, 100, 20, "K2", 3);  // 5
    addPoint(100, 140, 30, "K3");     // 6
    // The main window's activation sets the dialogs' starting values, such as the generation
    // proportion 0.50000 that the generation test expects.
    open();
    main().FormActivate();
    ViewTransform& v = w().view;
    // The view is fixed after opening so that world positions and surface pixels match through px
    // and py; a test that changes the scale must convert through the view instead.
    v.originX = v.originY = 0;
    v.scaleX = v.scaleY = 1;
    w().redraw();
    // Messages from opening are dropped, so lastText and message counts see only what a test's own
    // steps asked.
    platform.messages.clear();
  }
  TGRAFIKA& w() { return window(); }
  Program& p() { return *program; }
  // The surface pixel of a world position.
  int px(double x) const { return static_cast<int>(x); }
  // The surface is 600 pixels high and its rows grow downward, so world Y 300 lands on row 300 and
  // Y 100 on row 500; both helpers truncate, so 119.9 becomes pixel 119.
  int py(double y) const { return 600 - static_cast<int>(y); }
  // Queues the answers for the questions this click raises, then presses and releases on one
  // pixel; an answer left in the queue fails the test, so each list states how many questions the
  // flow asks.
  void click(double x, double y, std::deque<DialogResult> answers = {}) {
    platform.answers = std::move(answers);
    w().EKRANMouseDown(L, false, px(x), py(y));
    w().EKRANMouseUp(L, false, px(x), py(y));
    EXPECT_TRUE(platform.answers.empty()) << "questions left unasked";
  }
  // Title and text of the newest message joined by a colon, or an empty string when nothing was
  // shown.
  std::string lastText() const {
    return platform.messages.empty() ? "" : platform.messages.back().title + ": " +
                                                platform.messages.back().text;
  }
  // Reads record i of the program's store; indices start at 1, as the seeding order shows.
  PointRecord point(int i) const { return PointRecord::of(program->points, i); }
  // A straight alignment along +X through Y = 100, chainage = X.
  void straightAlignment() {
    ASSERT_TRUE(p().alignment.setRecords(
        platform, {{0, 0, 100, std::numbers::pi / 2, 0, 0}, {1000, 1000, 100, std::numbers::pi / 2, 0, 0}}));
  }
  // Generation between two points with the dialog filled by `fill`.
  void generate(int first, int second, const std::function<void(TFormGenerpkt&)>& fill,
                std::deque<DialogResult> extra = {}) {
    // Fills the dialog only when the generation form is the one shown modally, and lets any other
    // modal form pass untouched; the hook is cleared before returning, so later flows run without
    // it.
    platform.onModal = [&](Form& f) {
      if (&f == &p().FormGenerpkt) fill(p().FormGenerpkt);
    };
    // Arms generation; the first click's Yes confirms the point under it, after which the tool
    // waits in mode 3636 for the second point.
    w().ToolButton36Click();
    const PointRecord a = point(first), b = point(second);
    click(a.x, a.y, {Yes});
    ASSERT_EQ(w().toolMode, 3636);
    // Yes confirms the second point; the extra answers serve questions asked while the dialog is
    // open, such as the chainage-range question.
    std::deque<DialogResult> answers{Yes};
    answers.insert(answers.end(), extra.begin(), extra.end());
    click(b.x, b.y, answers);
    platform.onModal = nullptr;
  }
};

// Point 2 is at X 300 and point 3 at X 330, so X 315 is 15 pixels from both and picks index 2,
// while X 316 is 14 pixels from point 3 and picks that one.
TEST(PointToolsTest, NearestPointWithinTwentyPixelsLowestIndexOnATie) {
  PointTools t;
  const struct {
    double x, y;
    int index;
  } cases[] = {
      {119, 300, 1},        // 19 pixels away
      {100, 319, 1},
      {121, 300, kNoPoint},  // 21 pixels away
      {100, 280, kNoPoint},  // exactly 20: not below the radius
      {315, 300, 2},        // 15 from points 2 and 3: the lower index
      {316, 300, 3},
  };
  for (const auto& c : cases) {
    // Pixels go through px and py here, which holds only while the fixture's scale of 1 is in
    // force.
    EXPECT_EQ(t.p().pointTools.nearestToPixel(t.px(c.x), t.py(c.y)).index, c.index)
        << c.x << "," << c.y;
  }
  // The radius is 20 pixels whatever the scale: at 2 pixels per metre 10.5 m is too far.
  t.w().view.scaleX = t.w().view.scaleY = 2;
  // At scale 2 the fixture's helpers no longer match the view, so the surface position comes from
  // the view and is flipped against the same 600-pixel height; 10.5 m from point 1 is 21 pixels.
  const ViewPoint s = t.w().view.worldToScreen(110.5, 300);
  EXPECT_EQ(t.p().pointTools.nearestToPixel(static_cast<int>(s.u), 600 - static_cast<int>(s.v)).index,
            kNoPoint);
}

// In the edit tool, the first Yes chooses editing an existing point over inserting a new one; a
// miss then opens nothing.
TEST(PointToolsTest, EditFlowAsksAndHighlightsWithoutRedrawing) {
  PointTools t;
  t.w().ToolButton23Click();
  // No point near: the status says so and nothing opens.
  t.click(500, 500, {Yes});
  // The press alone leaves an empty status, as StatusTextsEndWithTheirTool checks; the release
  // then writes this single space.
  EXPECT_EQ(t.w().StatusBar1.text, " ");  // the release clears it, as after every tool click
  EXPECT_FALSE(t.p().FormZmienpkt.visible);
  // Point 1 declined: the highlight goes as it came, with nothing else drawn.
  t.w().ToolButton23Click();
  // Counts are taken before the declined pick, so only the canvas work of this click is inspected.
  const std::size_t before = t.canvas.ops.size();
  const int presents = t.canvas.presents;
  // Yes chooses editing, and No declines point 1, which lies 10 pixels from the click.
  t.click(110, 300, {Yes, No});
  EXPECT_EQ(t.lastText(),
            "Zmiana parametrów punktu: Czy chcesz poddać edycji punkt numer 1 o symbolu:\"A1\"?");
  const std::vector<CanvasOp> drawn(t.canvas.ops.begin() + static_cast<std::ptrdiff_t>(before),
                                    t.canvas.ops.end());
  // Operations 0 to 7 and 9 to 16 are the octagon's sides, and 8 and 17 are the markers; sides
  // drawn twice in NotXor restore the pixels under them, which is how the highlight goes without a
  // redraw.
  ASSERT_EQ(drawn.size(), 18u);  // two octagons of 8 sides and two markers
  for (std::size_t k = 0; k < drawn.size(); ++k) {
    const bool marker = k == 8 || k == 17;
    EXPECT_EQ(drawn[k].kind, marker ? CanvasOp::Rectangle : CanvasOp::Line) << k;
    if (!marker) {
      EXPECT_EQ(drawn[k].mode, PenMode::NotXor);
      EXPECT_EQ(drawn[k].penWidth, 2);
    }
  }
  // The first marker takes palette entry 7 and the second takes entry 12.
  EXPECT_EQ(drawn[8].pen, t.w().target.colours[7]);
  EXPECT_EQ(drawn[17].pen, t.w().target.colours[12]);
  EXPECT_EQ(drawn[3].x1, drawn[12].x1);  // the same octagon drawn twice
  // There are exactly two presents, one for each drawing of the highlight, with no full redraw in
  // between.
  EXPECT_EQ(t.canvas.presents, presents + 2);
  EXPECT_FALSE(t.p().FormZmienpkt.visible);
}

TEST(PointToolsTest, EditMovesOfMoreThanHalfACentimetreAsk) {
  const struct {
    const char* x;
    bool asks;
    DialogResult answer;
    double stored;
  } cases[] = {
      {"100.004", false, Yes, 100.004},
      {"100.005", false, Yes, 100.005},
      {"100.006", true, Yes, 100.006},
      {"100.006", true, No, 100},
      {"99.994", true, Yes, 99.994},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh fixture, so it starts with point 1 at (100, 300, 10) and the store
    // saved.
    PointTools t;
    t.w().ToolButton23Click();
    // Yes to editing rather than inserting, and Yes to point 1 under the click.
    t.click(100, 300, {Yes, Yes});
    TFormZmienpkt& d = t.p().FormZmienpkt;
    ASSERT_TRUE(d.visible);
    EXPECT_EQ(d.Button1.caption, "Zmień");
    EXPECT_EQ(d.Label4.caption, "Punkt numer: 1");
    EXPECT_EQ(d.Edit1.text, "100.00");
    EXPECT_EQ(d.Edit4.text, "A1");
    // Without a loaded alignment, the point window hides its chainage field.
    EXPECT_FALSE(d.Edit6.visible);  // no alignment: no chainage
    d.Edit1.text = c.x;
    d.Edit3.text = "12.5";
    t.platform.messages.clear();
    if (c.asks) t.platform.answers = {c.answer};
    d.Button1Click();
    EXPECT_EQ(t.platform.messages.size(), c.asks ? 1u : 0u) << c.x;
    if (c.asks) {
      EXPECT_EQ(t.platform.messages[0].title, "Zmiana współrzędnych punktu");
      EXPECT_EQ(t.platform.messages[0].text,
                std::string("Współrzędne stare: 100.00, 300.00 nowe: ") +
                    (c.stored < 100 ? "99.99" : "100.01") + ", 300.00, Czy zmienić?");
    }
    EXPECT_EQ(t.point(1).x, c.stored) << c.x;
    // A declined move drops every field of the change, so the typed height 12.5 is lost along with
    // X.
    EXPECT_EQ(t.point(1).z, c.answer == Yes ? 12.5 : 10);
    // Only the declined change leaves the store marked as saved.
    EXPECT_EQ(t.main().pointsSaved, c.answer == No);
    EXPECT_FALSE(d.visible);
    // Pressing the button closes the window and ends the edit tool.
    EXPECT_EQ(t.w().toolMode, 0);
  }
}

// The fields show two decimals; a field the user left as it was shown keeps the point's value.
TEST(PointToolsTest, EditStoresOnlyWhatTheUserChanged) {
  // For example, a height of 118.558 shows as 118.56 and survives an untouched field or the same
  // text retyped, while 118.560 differs as text and stores 118.56. The entry 118,6 shows that a
  // decimal comma is read, and Y 300.004 typed as 300,01 moves 0.006 and asks.
  const struct {
    double x, y, z;  // stored
    int field;       // 0: none changed, 1..5: Edit1..Edit5
    const char* typed;
    bool asks;  // about a move of the coordinates
    double ex, ey, ez;
    const char* name;
  } cases[] = {
      {100, 300, 99.995, 4, "NOWY", false, 100, 300, 99.995, "NOWY"},  // "100.00" shown
      {100, 300, 118.558, 0, "", false, 100, 300, 118.558, "A1"},      // "118.56" shown
      {100.004, 299.996, 10, 0, "", false, 100.004, 299.996, 10, "A1"},
      {100.004, 300, 10, 1, "100.00", false, 100.004, 300, 10, "A1"},  // typed as shown
      {100.004, 300, 10, 1, "100.01", true, 100.01, 300, 10, "A1"},
      {100, 300.004, 118.558, 3, "118,6", false, 100, 300.004, 118.6, "A1"},
      {100, 300, 118.558, 3, "118.56", false, 100, 300, 118.558, "A1"},
      {100, 300, 118.558, 3, "118.560", false, 100, 300, 118.56, "A1"},
      {100, 300.004, 10, 2, "300,01", true, 100, 300.01, 10, "A1"},
      {100.004, 300, 99.995, 5, "7", false, 100.004, 300, 99.995, "A1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.field) + " " + c.typed);
    PointTools t;
    // Overwrites point 1 with the case's values and type 1, so the shown two-decimal text can
    // differ from the stored number.
    t.points().setPoint(1, c.x, c.y, c.z, PointName::fromText("A1"), 1);
    t.w().ToolButton23Click();
    t.click(100, 300, {Yes, Yes});
    TFormZmienpkt& d = t.p().FormZmienpkt;
    Edit* fields[] = {&d.Edit1, &d.Edit2, &d.Edit3, &d.Edit4, &d.Edit5};
    // Field 0 types nothing and presses the button on the window as it opened.
    if (c.field > 0) typeText(*fields[c.field - 1], c.typed);
    t.platform.messages.clear();
    if (c.asks) t.platform.answers = {Yes};
    d.Button1Click();
    EXPECT_EQ(t.platform.messages.size(), c.asks ? 1u : 0u);
    const PointRecord n = t.point(1);
    EXPECT_EQ(n.x, c.ex);
    EXPECT_EQ(n.y, c.ey);
    EXPECT_EQ(n.z, c.ez);
    EXPECT_EQ(n.name.text(), c.name);
    // Only a typed type field changes the type; every other case keeps the 1 set above.
    EXPECT_EQ(n.type, c.field == 5 ? 7 : 1);
  }
}

TEST(PointToolsTest, InsertTakesItsCoordinatesFromAClickInTheDrawing) {
  PointTools t;
  t.w().ToolButton23Click();
  // No to editing means inserting: the window opens for a new point at the clicked position.
  t.click(400, 200, {No});
  TFormZmienpkt& d = t.p().FormZmienpkt;
  ASSERT_TRUE(d.visible);
  EXPECT_EQ(d.Button1.caption, "Wprowadź");
  EXPECT_EQ(d.Edit1.text, "400.00");
  EXPECT_EQ(d.Edit2.text, "200.00");
  // A new point starts with height 0.00 and type 0, and shows no point number.
  EXPECT_EQ(d.Edit3.text, "0.00");
  EXPECT_EQ(d.Edit5.text, "0");
  EXPECT_FALSE(d.Label4.visible);
  // Arms a coordinate pick from the drawing: mode 9001 and the busy flag, which makes other tool
  // buttons refuse with a message.
  d.WskawsprzedneXiY1Click();
  EXPECT_TRUE(t.w().toolBusy);
  EXPECT_EQ(t.w().toolMode, 9001);
  EXPECT_EQ(t.w().StatusBar1.text, "Wskaż punkt do pobrania współrzędnych");
  t.w().ToolButton34Click();  // refused while the pick waits
  EXPECT_EQ(t.lastText(), "Działanie nie zakończone: Nie można wybrać nowej funkcji, przed "
                          "zakończeniem poprzedniej");
  t.click(450, 250);
  // Once the pick is taken, the mode becomes 90019001 and the window's X and Y take the clicked
  // position.
  EXPECT_EQ(t.w().toolMode, 90019001);
  EXPECT_EQ(d.Edit1.text, "450.00");
  EXPECT_EQ(d.Edit2.text, "250.00");
  t.click(460, 260);  // presses do nothing until the dialog ends
  EXPECT_EQ(d.Edit1.text, "450.00");
  // A name longer than 16 characters is cut to its first 16.
  d.Edit4.text = "NOWY-PUNKT-O-DLUGIEJ-NAZWIE";
  d.Edit3.text = "";
  // Nothing is stored, and the window stays open for the height to be typed.
  d.Button1Click();  // an empty height is refused, the window stays
  EXPECT_EQ(t.lastText(), "Dane punktu: Błędna lub brakująca współrzędna punktu");
  EXPECT_EQ(t.points().pointCount(), 6);
  d.Edit3.text = "7.25";
  d.Button1Click();
  // The new point is appended as index 7 with the picked position and the typed height.
  ASSERT_EQ(t.points().pointCount(), 7);
  const PointRecord n = t.point(7);
  EXPECT_EQ(n.x, 450);
  EXPECT_EQ(n.y, 250);
  EXPECT_EQ(n.z, 7.25);
  EXPECT_EQ(n.name.text(), "NOWY-PUNKT-O-DLU");
  // Storing ends the pick, clears the busy flag and marks the store unsaved.
  EXPECT_FALSE(t.w().toolBusy);
  EXPECT_EQ(t.w().toolMode, 0);
  EXPECT_FALSE(t.main().pointsSaved);
  // "Rezygnuj" of a new point leaves no slot behind.
  t.w().ToolButton23Click();
  t.click(400, 200, {No});
  d.Button2Click();
  EXPECT_EQ(t.points().pointCount(), 7);
}

// K1 at (100, 100, 10) and K2 at (110, 100, 20) are 10 m apart. A proportion p gives X 100 + 10p
// and Z 10 + 10p, a distance d from K1 gives X 100 + d and Z 10 + d, and a chainage c on the
// straight alignment gives X c. Example: 0.33333 gives X 103.3333, stored as 103.33 with Z 13.333.
TEST(PointToolsTest, GenerationByProportionDistanceAndChainage) {
  const struct {
    const char *proportion, *distance, *chainage;
    bool alignment;
    std::deque<DialogResult> extra;
    const char* message;  // empty: generated
    double x, y, z;
  } cases[] = {
      {"", "2.5", "", false, {}, "", 102.5, 100, 12.5},
      {"0.75", "", "", false, {}, "", 107.5, 100, 17.5},
      {"", "", "", false, {}, "", 105, 100, 15},          // first asks for data, then 0.5 is typed
      {"0,25", "", "", false, {}, "", 102.5, 100, 12.5},  // a decimal comma
      // Stored as imported: X, Y to the centimetre, Z to the millimetre.
      {"0.33333", "", "", false, {}, "", 103.33, 100, 13.333},
      {"", "6.6666", "", false, {}, "", 106.67, 100, 16.667},
      {"", "", "104", true, {}, "", 104, 100, 14},
      {"", "", "120", true, {No, Yes}, "", 120, 100, 30},  // outside: asked twice
      {"",
       "",
       "104",
       false,
       {},
       "Generowanie punktu:  Nie można wygenerować punktu w zadanym pikietażu, ponieważ nie "
       "wczytano trasy",
       0,
       0,
       0},
  };
  // Each case starts a fresh fixture, so the new point is index 7 and the store starts saved.
  for (const auto& c : cases) {
    PointTools t;
    if (c.alignment) t.straightAlignment();
    int presses = 0;
    t.generate(4, 5, [&](TFormGenerpkt& g) {
      // These checks run at every dialog opening and show the starting values: the name joins the
      // two symbols, and the type field holds 2, the type later found on the generated point.
      EXPECT_EQ(g.Edit6.text, "0.50000");  // the main window's first activation
      EXPECT_EQ(g.Edit1.text, "");
      EXPECT_EQ(g.Edit4.text, "K1-K2");
      EXPECT_EQ(g.Edit5.text, "2");
      typeText(g.Edit6, c.proportion);
      typeText(g.Edit1, c.distance);
      typeText(g.Edit2, c.chainage);
      g.Button1Click();
      ++presses;
      // For chainage 120, the first range question is answered No, which keeps the dialog open;
      // the second press meets the Yes from the extra answers.
      if (g.visible && std::string(c.chainage) == "120") {
        g.Button1Click();  // the second answer
        ++presses;
      }
      // With no data at all, the press is refused and the dialog stays; typing 0.5 then generates
      // the midpoint (105, 100, 15).
      if (g.visible && *c.proportion == 0 && *c.distance == 0 && *c.chainage == 0) {
        EXPECT_EQ(t.lastText(),
                  "Generowanie punktu: Nie można generować punktu, ponieważ nie podano danych");
        g.Edit6.text = "0.5";
        g.Button1Click();
      }
      EXPECT_FALSE(g.visible);
    }, c.extra);
    if (std::string(c.chainage) == "120") {
      // The first of the two range questions is the second-to-last message, since the repeated one
      // follows it.
      EXPECT_EQ(t.platform.messages[t.platform.messages.size() - 2].text,
                "Pikietaż 120.00 nie leży pomiędzy pikietażami rzutów punktów 110.00 i 100.00 "
                "mimo to generować?");
    }
    EXPECT_EQ(t.w().toolMode, 0);
    // A refusal leaves the store at its six points.
    if (*c.message) {
      EXPECT_EQ(t.lastText(), c.message);
      EXPECT_EQ(t.points().pointCount(), 6);
      continue;
    }
    ASSERT_EQ(t.points().pointCount(), 7) << c.distance << c.chainage;
    const PointRecord n = t.point(7);
    EXPECT_EQ(n.x, c.x);
    EXPECT_EQ(n.y, c.y);
    EXPECT_EQ(n.z, c.z);
    EXPECT_EQ(n.name.text(), "K1-K2");
    // The generated point takes type 2, the value shown in the dialog's type field.
    EXPECT_EQ(n.type, 2);
    EXPECT_FALSE(t.main().pointsSaved);
  }
}

TEST(PointToolsTest, GenerationRefusalsAndCancelLeaveNoSlot) {
  PointTools t;
  t.straightAlignment();
  // K1-K3 runs along Y, parallel to the section at any chainage of this alignment (and both
  // points project to about the same chainage, so the range is asked about first).
  t.generate(4, 6, [](TFormGenerpkt& g) {
    g.Edit2.text = "105";
    // The change handler empties the proportion field, so the press works by chainage alone.
    g.Edit2Change();
    EXPECT_EQ(g.Edit6.text, "");
    // Both points project to chainage 100, and 105 lies outside that range; the extra Yes passes
    // the range question, and the parallel check then refuses.
    g.Button1Click();
  }, {Yes});
  EXPECT_EQ(t.lastText(),
            "Generowanie punktu: Linia punktów jest równoległa do przekroju w zadanym pikietażu");
  EXPECT_EQ(t.points().pointCount(), 6);
  // Button2 closes the dialog without generating; the store stays saved, since nothing has been
  // changed in this fixture.
  t.generate(4, 5, [](TFormGenerpkt& g) { g.Button2Click(); });
  EXPECT_EQ(t.points().pointCount(), 6);
  EXPECT_EQ(t.w().toolMode, 0);
  EXPECT_TRUE(t.main().pointsSaved);
  // A declined first point with "pick another": the tool waits; a miss asks to try again, and
  // the tool ends when the user does not want to.
  t.w().ToolButton36Click();
  // No declines K1 and Yes asks to pick another, so the tool stays at the first-point stage.
  t.click(100, 100, {No, Yes});
  EXPECT_EQ(t.lastText(), "Wybieranie pierwszego punktu: Chcesz wskazać inny punkt?");
  EXPECT_EQ(t.w().toolMode, 36);
  // A miss asks to try again, and No ends the tool.
  t.click(700, 500, {No});
  EXPECT_EQ(t.lastText(),
            "Wybieranie pierwszego punktu: Nie znaleziono punktu w pobliżu miejsca wskazania. "
            "Chcesz sprobować jeszcze raz?");
  EXPECT_EQ(t.w().toolMode, 0);
  t.w().ToolButton36Click();
  t.click(100, 100, {Yes});
  // The two confirmation texts differ in spacing: the first-point one has two spaces before its
  // verb.
  EXPECT_EQ(t.platform.messages.back().text,
            "Czy punkt numer 4 o symbolu:\"K1\"  miał być wybrany?");
  // No declines K2, and the second No refuses another second point.
  t.click(110, 100, {No, No});
  EXPECT_EQ(t.platform.messages[t.platform.messages.size() - 2].text,
            "Czy punkt numer 5 o symbolu:\"K2\" miał być wybrany?");
  EXPECT_EQ(t.w().toolMode, 0);  // no other point wanted: the tool ends
}

TEST(PointToolsTest, SearchBySymbolNumberAndHeight) {
  PointTools t;
  // The search form's starting fields are number 1, height 0.00 and tolerance 0.01.
  TFormszukaj_pkt& s = t.p().Formszukaj_pkt;
  EXPECT_EQ(s.Edit1.text, "1");
  EXPECT_EQ(s.Edit2.text, "0.00");
  EXPECT_EQ(s.Edit3.text, "0.01");
  // Runs one search through the modal hook: it fills the form, presses search, closes the form
  // with Button2 if it is still open, and returns the index found, or 0 when none.
  auto search = [&](const std::function<void()>& fill) {
    t.platform.onModal = [&](Form& f) {
      if (&f != &s) return;
      fill();
      s.Button1Click();
      if (s.visible) s.Button2Click();
    };
    t.w().ToolButton35Click();
    return s.foundPoint;
  };
  // "Szukaj kolejnego" by symbol to the end, then from the start again.
  s.Edit4.text = " A ";
  // Typing a symbol empties the number field, so the search is by symbol; the spaces around A do
  // not stop it matching A1 and A2.
  s.Edit4Change();
  EXPECT_EQ(s.Edit1.text, "");
  // The checkbox makes each search continue after the last point found.
  s.CheckBox1.checked = true;
  for (int expected : {1, 3, 0, 1}) {
    t.platform.messages.clear();
    EXPECT_EQ(search([] {}), expected);
    // A found point shows no message; reaching the end of the list shows one.
    EXPECT_EQ(t.platform.messages.empty(), expected != 0);
  }
  // After wrapping back to point 1, the search index stands at 2.
  EXPECT_EQ(s.searchIndex, 2);
  // The view shows 100 m across with the point in the middle, ringed once.
  const ViewPoint c = t.w().view.worldToScreen(100, 300);
  // Point 1 at (100, 300) sits at surface (500, 300) with 10 pixels per metre, so the 100 m across
  // span 1000 pixels.
  EXPECT_NEAR(c.u, 500, 1e-9);
  EXPECT_NEAR(c.v, 300, 1e-9);
  EXPECT_EQ(t.w().view.scaleX, 10);
  EXPECT_FALSE(t.w().searchMarkPending);
  search([&] { s.Edit4.text = "Q"; });
  EXPECT_EQ(t.lastText(), "Szukanie punktu:  Nie znaleziono punktu o zadanych warunkach");
  // By number.
  EXPECT_EQ(search([&] {
              s.Edit4.text = "";
              s.Edit1.text = "5";
            }),
            5);
  // By height: the window of 0.01 around 100.00 holds 99.995 and 100.005.
  for (double z : {99.994, 99.995, 100.005, 100.006}) t.addPoint(0, 0, z);
  // Emptying the number field leaves the height as the only condition.
  s.Edit1.text = "";
  s.Edit2.text = "100.00";
  t.platform.messages.clear();
  // Continuing finds 8, then 9, then 0 at the end; a height search shows no message, even at the
  // end.
  for (int expected : {8, 9, 0}) EXPECT_EQ(search([] {}), expected);
  EXPECT_TRUE(t.platform.messages.empty());
  s.CheckBox1.checked = false;
  s.Edit3.text = "2000";  // too coarse: 0.01 instead
  // Without the checkbox, each search starts again from the first point, so 8 comes back.
  EXPECT_EQ(search([] {}), 8);
  s.Edit2.text = "10.5";
  s.Edit3.text = "-1";
  // Point 1, whose height 10 is 0.5 from 10.5, is found with a tolerance of -1, so the negative
  // value is not used as given.
  EXPECT_EQ(search([] {}), 1);
}

TEST(PointToolsTest, DistanceWithItsRubberLine) {
  PointTools t;
  t.w().ToolButton34Click();
  // No to the nearest existing point takes the clicked place itself as the first end.
  t.click(100, 300, {No});  // the place, not the point
  EXPECT_EQ(t.w().StatusBar1.text, "Wskaż drugi punkt do zmierzenia odległości");
  // From (100, 300) to (130, 340) is a 30-40-50 triangle, so the status reads 50.00.
  t.w().EKRANMouseMove(false, t.px(130), t.py(340));
  EXPECT_EQ(t.w().StatusBar1.text, "Odległość punktów=50.00");
  // The rubber line is drawn in NotXor, a mode in which drawing the same line again erases it.
  const CanvasOp rubber = t.canvas.ops.back();
  EXPECT_EQ(rubber.mode, PenMode::NotXor);
  // Yes takes the nearest existing point, and Yes confirms point 2 at (300, 300), 200 m from the
  // first end.
  t.click(305, 300, {Yes, Yes});  // snapped to point 2
  EXPECT_EQ(t.lastText(), "Wybór punktu: Czy chcesz wybrać punkt numer 2 o symbolu:\"B\"?");
  EXPECT_EQ(t.w().StatusBar1.text, "Odległość punktów=200.00");
  // The tool stays armed in mode 20046 for another measurement.
  EXPECT_EQ(t.w().toolMode, 20046);
  // Nothing near with the nearest point asked for: try again or give up.
  t.click(700, 500, {Yes, No});
  EXPECT_EQ(t.lastText(), "Wybór punktu: Uwaga, brak punktu, Czy chcesz spróbować jeszcze raz?");
  EXPECT_EQ(t.w().toolMode, 0);
  // With "only the nearest" the first question is not asked.
  t.w().Wskazujpunkttylkonajbliszy1Click();
  t.w().ToolButton34Click();
  // Only the confirmation of the point under the click is asked, hence one answer; the right press
  // then ends the tool.
  t.click(100, 300, {Yes});
  t.w().EKRANMouseDown(R, false, 0, 0);
  EXPECT_EQ(t.w().toolMode, 0);
}

TEST(PointToolsTest, ProjectingAClickOntoTheAlignment) {
  PointTools t;
  t.w().ToolButton24Click();
  // Without an alignment, the tool refuses and ends at the first click.
  t.click(150, 130);
  EXPECT_EQ(t.lastText(),
            "Brak danych: Nie wczytana trasa (łącznica), nie można rzutować punktu");
  EXPECT_EQ(t.w().toolMode, 0);
  t.straightAlignment();
  t.w().ToolButton24Click();
  t.click(150, 130);
  // The offset is negative above Y 100 and positive below it, as the move to (200, 90) reading
  // 10.00 shows.
  EXPECT_EQ(t.w().StatusBar1.text,
            "Współrzędne wskazanego punktu X=150.00, Y=130.00, odległość=-30.00, pikietaż "
            "rzutu=150.00");
  // The click also copies the chainage, offset and position to the clipboard.
  EXPECT_EQ(*t.platform.clipboard, "150.00, odl=-30.00 x=150.00 y=130.00");
  t.w().EKRANMouseMove(false, t.px(200), t.py(90));
  EXPECT_EQ(t.w().StatusBar1.text,
            "Współrzędne wskazanego punktu X=200.00, Y=90.00, odległość=10.00, pikietaż "
            "rzutu=200.00");
  // Yes takes the nearest point and Yes confirms point 1, so the read-out shows the point's exact
  // position rather than the click's.
  t.click(105, 305, {Yes, Yes});  // point 1
  EXPECT_EQ(t.w().StatusBar1.text,
            "Współrzędne wskazanego punktu X=100.00, Y=300.00, odległość=-200.00, pikietaż "
            "rzutu=100.00");
  EXPECT_EQ(t.w().surfaceCursor, CursorShape::Default);
}

TEST(PointToolsTest, UndoAndRedoAcrossEditInsertAndGeneration) {
  PointTools t;
  // There are three recorded changes: point 1's height set to 99.5, a new point inserted at (500,
  // 500) with the window's starting values, and a generated midpoint of K1 and K2.
  const PointRecord original = t.point(1);
  t.w().ToolButton23Click();
  t.click(100, 300, {Yes, Yes});
  t.p().FormZmienpkt.Edit3.text = "99.5";
  t.p().FormZmienpkt.Button1Click();
  t.w().ToolButton23Click();
  t.click(500, 500, {No});
  t.p().FormZmienpkt.Button1Click();
  t.generate(4, 5, [](TFormGenerpkt& g) { g.Button1Click(); });
  ASSERT_EQ(t.points().pointCount(), 8);
  // The menu offers what can be done: greyed "Ponów" with nothing undone, and so on.
  const auto offered = [&t] {
    return std::pair{t.w().commandAvailable(DrawingCommand::Undo),
                     t.w().commandAvailable(DrawingCommand::Redo)};
  };
  // With three steps done and none undone, only undo is offered.
  EXPECT_EQ(offered(), std::pair(true, false));
  const PointRecord generated = t.point(8);
  EXPECT_FALSE(t.main().pointsSaved);
  const std::size_t drawnBefore = t.canvas.ops.size();
  // Undoing the generation and then the insertion removes a point each; undoing the edit keeps the
  // count at 6 and restores the height.
  for (int count : {7, 6, 6}) {
    t.w().Cofnij1Click();
    EXPECT_EQ(t.points().pointCount(), count);
  }
  EXPECT_GT(t.canvas.ops.size(), drawnBefore);  // redrawn
  EXPECT_EQ(t.point(1).z, original.z);
  // The flag follows the position in the history: back at the opening state, the store counts as
  // saved.
  EXPECT_TRUE(t.main().pointsSaved);  // back at the state of start
  EXPECT_EQ(offered(), std::pair(false, true));
  t.w().Cofnij1Click();  // nothing more (the menu item is greyed): a beep
  EXPECT_EQ(t.platform.beeps, 1);
  // Redo walks forward through the same three steps, and each one leaves the store unsaved.
  for (int count : {6, 7, 8}) {
    t.w().Ponow1Click();
    EXPECT_EQ(t.points().pointCount(), count);
    EXPECT_FALSE(t.main().pointsSaved);
  }
  EXPECT_EQ(offered(), std::pair(true, false));
  EXPECT_EQ(t.point(1).z, 99.5);
  EXPECT_EQ(t.point(7).x, 500);
  // The generated point comes back with the same position and height.
  EXPECT_EQ(t.point(8).x, generated.x);
  EXPECT_EQ(t.point(8).z, generated.z);
  // A save in the middle: undoing past it and coming back makes the store saved again.
  t.main().pointsSaved = true;
  // Undoing past the step where the flag was set marks the store unsaved, and redoing back to it
  // restores saved.
  t.w().Cofnij1Click();
  EXPECT_FALSE(t.main().pointsSaved);
  t.w().Ponow1Click();
  EXPECT_TRUE(t.main().pointsSaved);
  // The shortcuts sit in the window's menu.
  int shortcuts = 0;
  // Each of the two commands appears in the Edycja menu with its caption and shortcut.
  for (const MenuItem& m : t.w().mainMenu) {
    if (m.command == DrawingCommand::Undo || m.command == DrawingCommand::Redo) {
      EXPECT_EQ(m.menu, "Edycja");
      EXPECT_EQ(m.caption + " " + m.shortcut,
                m.command == DrawingCommand::Undo ? "Cofnij Ctrl+Z" : "Ponów Ctrl+Y");
      ++shortcuts;
    }
  }
  EXPECT_EQ(shortcuts, 2);
}

TEST(PointToolsTest, HistoryHoldsMoreThanAHundredStepsAndImportClearsIt) {
  PointTools t;
  TFormZmienpkt& d = t.p().FormZmienpkt;
  // 150 edits of point 1's height, the k-th setting it to k, each one a step of the history.
  for (int k = 1; k <= 150; ++k) {
    t.w().ToolButton23Click();
    t.click(100, 300, {Yes, Yes});
    d.Edit3.text = std::to_string(k);
    d.Button1Click();
  }
  EXPECT_EQ(t.point(1).z, 150);
  // Undoing all 150 returns the height to 10 and restores the saved flag, so no early step was
  // dropped.
  for (int k = 0; k < 150; ++k) t.w().run(DrawingCommand::Undo);
  EXPECT_EQ(t.point(1).z, 10);
  EXPECT_TRUE(t.main().pointsSaved);
  // 120 redos reach the 120th edit.
  for (int k = 0; k < 120; ++k) t.w().run(DrawingCommand::Redo);
  EXPECT_EQ(t.point(1).z, 120);
  // An import starts the history again.
  t.main().PreviewMemo.setLines({"500.00,500.00,1.00"});
  t.main().PositionXCombo.text = "1";
  t.main().PositionYCombo.text = "2";
  t.main().PositionZCombo.text = "3";
  t.main().PositionSymbolCombo.text = "0";
  // Yes and No answer the import's questions, which the later test describes as appending to the
  // points and not saving.
  t.platform.answers = {Yes, No};
  t.main().Button2Click();
  ASSERT_EQ(t.points().pointCount(), 7);
  // The import empties both directions of the history, so undo changes nothing and the height
  // stays 120.
  EXPECT_FALSE(t.p().pointHistory.canUndo());
  EXPECT_FALSE(t.p().pointHistory.canRedo());
  t.w().Cofnij1Click();
  EXPECT_EQ(t.points().pointCount(), 7);
  EXPECT_EQ(t.point(1).z, 120);
}

// A long command of the main window processes events, and the drawing window beside it stays
// clickable. What there would change the points or open the cross-section dialog waits for it,
// with a beep: the import ends with exactly its own points added, and the command set stays
// disabled to its end (the cross-section command's guard used to enable it under the import).
TEST(PointToolsTest, PointChangesAndTheSectionDialogWaitForARunningImport) {
  // The point window on point 1 with a new height typed, and that height applied.
  const auto typeHeightOfPointOne = [](PointTools& t) {
    t.w().ToolButton23Click();
    t.click(100, 300, {Yes, Yes});
    t.p().FormZmienpkt.Edit3.text = "99.5";
  };
  // Applies the typed height, which gives the undo case a step to undo.
  const auto editPointOne = [&](PointTools& t) {
    typeHeightOfPointOne(t);
    t.p().FormZmienpkt.Button1Click();
  };
  const struct {
    const char* what;
    std::function<void(PointTools&)> before, during;
    // The mode each case must leave: an armed tool whose click was refused keeps its mode, 13 for
    // editing and 36 for generation.
    int toolModeAfter;
  } cases[] = {
      {"Generuj przekroje poprzeczne", nullptr,
       [](PointTools& t) { t.w().run(DrawingCommand::GenerateSections); }, 0},
      {"Dane trasy i przekrojów", nullptr,
       [](PointTools& t) { t.w().run(DrawingCommand::SectionData); }, 0},
      {"Zapisz punkty", nullptr, [](PointTools& t) { t.w().run(DrawingCommand::SavePoints); }, 0},
      {"Cofnij", editPointOne, [](PointTools& t) { t.w().run(DrawingCommand::Undo); }, 0},
      {"the edit tool's button", nullptr, [](PointTools& t) { t.w().ToolButtonClick(23); }, 0},
      {"a click of the edit tool armed before", [](PointTools& t) { t.w().ToolButton23Click(); },
       [](PointTools& t) { t.w().EKRANMouseDown(L, false, 500, 100); }, 13},
      {"a click of the generation tool armed before",
       [](PointTools& t) { t.w().ToolButton36Click(); },
       [](PointTools& t) { t.w().EKRANMouseDown(L, false, t.px(100), t.py(300)); }, 36},
      // The point window is no dialog of its own: it stays open beside the main window.
      {"\"Zmień\" of the point window opened before", typeHeightOfPointOne,
       [](PointTools& t) { t.p().FormZmienpkt.Button1Click(); }, 0},
      {"\"Wprowadź\" of the point window opened before",
       [](PointTools& t) {
         t.w().ToolButton23Click();
         t.click(500, 500, {No});
       },
       [](PointTools& t) { t.p().FormZmienpkt.Button1Click(); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PointTools t;
    if (c.before) c.before(t);
    const double z1 = t.point(1).z;
    // Modal forms shown so far, used to detect any dialog opened during the import.
    const std::size_t dialogs = t.platform.modalForms.size();
    std::vector<std::string> records;
    // 300 records at X 1000 to 1299, so the import processes events part way through.
    for (int k = 0; k < 300; ++k) records.push_back(std::to_string(1000 + k) + ",2000,5,P");
    t.main().PreviewMemo.setLines(std::move(records));
    bool acted = false;
    // Called whenever the import processes events; the flag makes the case act only once, at the
    // first call while the import runs.
    t.platform.onPendingEvents = [&](int) {
      if (acted || !t.main().commandRunning()) return;
      acted = true;
      for (auto command : {DrawingCommand::EditPoint, DrawingCommand::GeneratePoint,
                           DrawingCommand::GenerateSections, DrawingCommand::Undo}) {
        // While the import runs, commands that change points or open the section dialog are
        // unavailable, but zooming stays available.
        EXPECT_FALSE(t.w().commandAvailable(command));
      }
      EXPECT_TRUE(t.w().commandAvailable(DrawingCommand::ZoomIn));
      const int beeps = t.platform.beeps;
      // Each blocked action must beep once and leave the import running with the expected tool
      // mode.
      c.during(t);
      EXPECT_EQ(t.platform.beeps, beeps + 1);
      EXPECT_TRUE(t.main().commandRunning()) << "the command set was enabled under the import";
      EXPECT_EQ(t.w().toolMode, c.toolModeAfter);
    };
    t.platform.answers = {Yes, No};  // append to the 6 points; do not save
    t.main().Button2Click();
    // The case fails if the import never processed events while running.
    ASSERT_TRUE(acted);
    EXPECT_TRUE(t.platform.answers.empty()) << "questions left unasked";
    EXPECT_EQ(t.platform.modalForms.size(), dialogs) << "a dialog opened under the import";
    // Exactly the 300 imported points were added, the last at X 1299, and point 1 kept its height.
    EXPECT_EQ(t.points().pointCount(), 6 + 300);
    EXPECT_EQ(t.point(306).x, 1299);
    EXPECT_EQ(t.point(1).z, z1);
    EXPECT_FALSE(t.main().commandRunning());
    // When the import ends, the command set is enabled again.
    EXPECT_TRUE(t.w().commandAvailable(DrawingCommand::GenerateSections));
  }
}

// The right button cancels every stage of every tool that waits for a click: nothing is asked,
// picked, drawn or changed, and the window is idle with an empty status line.
TEST(PointToolsTest, RightButtonCancelsEveryArmedStage) {
  // Builds a step that only arms a tool through its button handler.
  const auto arm = [](void (TGRAFIKA::*command)()) {
    return [command](PointTools& t) { (t.w().*command)(); };
  };
  // Builds a step that arms a tool and then clicks at a world position with the given answers.
  const auto armThen = [](void (TGRAFIKA::*command)(), double x, double y,
                          std::deque<DialogResult> answers) {
    return [=](PointTools& t) {
      (t.w().*command)();
      t.click(x, y, answers);
    };
  };
  const struct {
    const char* stage;
    std::function<void(PointTools&)> reach;
    int mode;
  } cases[] = {
      {"zoom window", arm(&TGRAFIKA::WybierzOknoClick), 4},
      {"move", arm(&TGRAFIKA::PrzesunClick), 8},
      {"print frame", arm(&TGRAFIKA::ToolButton27Click), 9},
      {"coordinate read-out", arm(&TGRAFIKA::ToolButton25Click), 10},
      {"edit", arm(&TGRAFIKA::ToolButton23Click), 13},
      {"rotation line", arm(&TGRAFIKA::ToolButton9Click), 14},
      {"rotation line being drawn",
       [](PointTools& t) {
         // The press starts the line, moving the mode from 14 to 1414.
         t.w().ToolButton9Click();
         t.w().EKRANMouseDown(L, false, 400, 100);
       },
       1414},
      {"generation: first point", arm(&TGRAFIKA::ToolButton36Click), 36},
      {"generation: another first point",
       armThen(&TGRAFIKA::ToolButton36Click, 100, 300, {No, Yes}), 36},
      {"generation: second point", armThen(&TGRAFIKA::ToolButton36Click, 100, 300, {Yes}), 3636},
      {"generation: another second point",
       [](PointTools& t) {
         // K1 is confirmed, then B at (300, 300) is declined with a request for another second
         // point.
         t.w().ToolButton36Click();
         t.click(100, 300, {Yes});
         t.click(300, 300, {No, Yes});
       },
       3636},
      {"measuring: first point", arm(&TGRAFIKA::ToolButton34Click), 20046},
      {"measuring: second point", armThen(&TGRAFIKA::ToolButton34Click, 500, 500, {No}), 20046},
      {"chainage: second click",
       [](PointTools& t) {
         // The first click reads its chainage, and the tool then waits for a second click in mode
         // 20048.
         t.straightAlignment();
         t.w().ToolButton24Click();
         t.click(100, 150);
       },
       20048},
      {"coordinate pick of the point window",
       [](PointTools& t) {
         t.w().ToolButton23Click();
         t.click(400, 200, {No});
         t.p().FormZmienpkt.WskawsprzedneXiY1Click();
       },
       9001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    PointTools t;
    c.reach(t);
    ASSERT_EQ(t.w().toolMode, c.mode);
    t.platform.messages.clear();
    const std::size_t dialogs = t.platform.modalForms.size();
    const double angle = t.w().view.angle;
    // On point 4: a pick there would ask about it.
    t.w().EKRANMouseDown(R, false, t.px(100), t.py(100));
    // The press alone ends the tool and clears the status, the cursor and the busy flag.
    EXPECT_EQ(t.w().toolMode, 0);
    EXPECT_EQ(t.w().StatusBar1.text, "");
    EXPECT_EQ(t.w().surfaceCursor, CursorShape::Default);
    EXPECT_FALSE(t.w().toolBusy);
    // The release that follows must not reach a tool either.
    t.w().EKRANMouseUp(R, false, t.px(100), t.py(100));
    EXPECT_EQ(t.w().toolMode, 0);
    // Nothing was shown, no dialog opened, the view did not rotate and no point was added.
    EXPECT_TRUE(t.platform.shownTexts().empty()) << t.lastText();
    EXPECT_EQ(t.platform.modalForms.size(), dialogs);
    EXPECT_EQ(t.w().view.angle, angle);
    EXPECT_EQ(t.points().pointCount(), 6);
  }
}

// A tool's request leaves the status line when the tool ends, right at the press: after a
// question the release never reaches the window (the question's box takes it).
TEST(PointToolsTest, StatusTextsEndWithTheirTool) {
  // Arms generation and takes its first point at (x, y).
  const auto generationFrom = [](double x, double y) {
    return [=](PointTools& t) {
      t.w().ToolButton36Click();
      t.click(x, y, {Yes});
    };
  };
  const std::string first = "Wskaż pierwszy punkt do generowania nowego punktu";
  const std::string second = "Wskaż drugi punkt do generowania nowego punktu";
  const struct {
    const char* how;
    std::function<void(PointTools&)> before;
    double x, y;
    std::deque<DialogResult> answers;
    int mode;
    std::string status;
  } cases[] = {
      {"edit: no point near",
       [](PointTools& t) { t.w().ToolButton23Click(); },
       500,
       500,
       {Yes},
       0,
       ""},
      {"edit: point declined",
       [](PointTools& t) { t.w().ToolButton23Click(); },
       100,
       300,
       {Yes, No},
       0,
       ""},
      {"edit: point window opened",
       [](PointTools& t) { t.w().ToolButton23Click(); },
       100,
       300,
       {Yes, Yes},
       0,
       ""},
      {"insert", [](PointTools& t) { t.w().ToolButton23Click(); }, 400, 200, {No}, 0, ""},
      {"coordinate pick",
       [](PointTools& t) {
         t.w().ToolButton23Click();
         t.click(400, 200, {No});
         t.p().FormZmienpkt.WskawsprzedneXiY1Click();
       },
       450,
       250,
       {},
       90019001,
       ""},
      {"generation: first point taken",
       [](PointTools& t) { t.w().ToolButton36Click(); },
       100,
       300,
       {Yes},
       3636,
       second},
      {"generation: another first point",
       [](PointTools& t) { t.w().ToolButton36Click(); },
       100,
       300,
       {No, Yes},
       36,
       first},
      {"generation: no other first point",
       [](PointTools& t) { t.w().ToolButton36Click(); },
       100,
       300,
       {No, No},
       0,
       ""},
      {"generation: a miss, not again",
       [](PointTools& t) { t.w().ToolButton36Click(); },
       700,
       500,
       {No},
       0,
       ""},
      {"generation: generated", generationFrom(100, 300), 300, 300, {Yes}, 0, ""},
      {"generation: another second point",
       generationFrom(100, 300),
       300,
       300,
       {No, Yes},
       3636,
       second},
      {"generation: no other second point", generationFrom(100, 300), 300, 300, {No, No}, 0, ""},
      {"measuring: a miss, given up",
       [](PointTools& t) { t.w().ToolButton34Click(); },
       700,
       500,
       {Yes, No},
       0,
       ""},
      {"chainage without an alignment",
       [](PointTools& t) { t.w().ToolButton24Click(); },
       100,
       100,
       {},
       0,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    PointTools t;
    c.before(t);
    // Any generation dialog is pressed at once with its starting proportion of 0.5, so a confirmed
    // second point generates.
    t.platform.onModal = [&](Form& f) {
      if (&f == &t.p().FormGenerpkt) t.p().FormGenerpkt.Button1Click();
    };
    t.platform.answers = c.answers;
    // Only the press is sent, and the mode and status are read right after it.
    t.w().EKRANMouseDown(L, false, t.px(c.x), t.py(c.y));
    EXPECT_TRUE(t.platform.answers.empty()) << "questions left unasked";
    EXPECT_EQ(t.w().toolMode, c.mode);
    EXPECT_EQ(t.w().StatusBar1.text, c.status);
  }
}

// A question belongs to the window whose command asks it, so that it comes up over that window
// and leaves in sight what it asks about: the tools' questions over the drawing, the dialogs'
// over the dialogs.
TEST(PointToolsTest, EveryQuestionBelongsToTheWindowThatAsksIt) {
  using Asked = std::vector<std::pair<std::string, std::string>>;  // title, owner
  const struct {
    const char* flow;
    std::function<void(PointTools&)> run;
    Asked asked;
  } cases[] = {
      {"edit",
       [](PointTools& t) {
         // In the edit flow, the two opening questions belong to the drawing, while the refusal of
         // the empty height and the move question come from the point window.
         t.w().ToolButton23Click();
         t.click(100, 300, {Yes, Yes});
         TFormZmienpkt& d = t.p().FormZmienpkt;
         d.Edit3.text = "";
         d.Button1Click();
         d.Edit3.text = "5";
         d.Edit1.text = "100.01";
         t.platform.answers = {Yes};
         d.Button1Click();
       },
       {{"Edycja punktu czy wprowadzanie nowego?", "drawing"},
        {"Zmiana parametrów punktu", "drawing"},
        {"Dane punktu", "point data"},
        {"Zmiana współrzędnych punktu", "point data"}}},
      {"generation: another first point",
       [](PointTools& t) {
         // All three first-point questions (the decline, the retry and the miss) belong to the
         // drawing.
         t.w().ToolButton36Click();
         t.click(100, 100, {No, Yes});
         t.click(700, 500, {No});
       },
       {{"Wybieranie pierwszego punktu", "drawing"},
        {"Wybieranie pierwszego punktu", "drawing"},
        {"Wybieranie pierwszego punktu", "drawing"}}},
      {"generation: the dialog",
       [](PointTools& t) {
         // Inside the dialog, the no-data refusal and the range question belong to the generation
         // form.
         t.straightAlignment();
         t.generate(4, 5,
                    [](TFormGenerpkt& g) {
                      g.Edit6.text = "";
                      g.Button1Click();
                      g.Edit2.text = "120";
                      g.Button1Click();
                    },
                    {Yes});
       },
       {{"Wybieranie pierwszego punktu", "drawing"},
        {"Wybieranie drugiego punktu", "drawing"},
        {"Generowanie punktu", "generation"},
        {"Zakres pikietaży", "generation"}}},
      {"generation at a chainage without an alignment",
       [](PointTools& t) {
         // The refusal for a missing alignment comes up over the drawing, unlike the dialog's own
         // no-data refusal in the case before.
         t.generate(4, 5, [](TFormGenerpkt& g) {
           g.Edit6.text = "";
           g.Edit2.text = "104";
           g.Button1Click();
         });
       },
       {{"Wybieranie pierwszego punktu", "drawing"},
        {"Wybieranie drugiego punktu", "drawing"},
        {"Generowanie punktu", "drawing"}}},
      {"measuring",
       [](PointTools& t) {
         t.w().ToolButton34Click();
         // Yes, No, No means nearest point, decline it, no retry, and all three are asked over the
         // drawing.
         t.click(100, 300, {Yes, No, No});
       },
       {{"Wybrać najbliższy istniejący, czy wskazane miejsce?", "drawing"},
        {"Wybór punktu", "drawing"},
        {"Wybór punktu", "drawing"}}},
      {"projecting",
       [](PointTools& t) {
         t.w().ToolButton24Click();
         t.click(100, 300);
       },
       {{"Brak danych", "drawing"}}},
      {"a tool while the point window picks",
       [](PointTools& t) {
         // Sets the busy flag directly, as a waiting coordinate pick would, so the generation
         // button is refused.
         t.w().toolBusy = true;
         t.w().ToolButton36Click();
       },
       {{"Działanie nie zakończone", "drawing"}}},
      {"search",
       [](PointTools& t) {
         // A symbol with no match shows the search form's not-found message.
         t.p().Formszukaj_pkt.Edit4.text = "ZZZ";
         t.p().Formszukaj_pkt.Button1Click();
       },
       {{"Szukanie punktu", "search"}}},
      {"section viewer",
       [](PointTools& t) { t.p().FormPrzekroje.openFile(t.folder.path() / "brak.TER"); },
       {{"Przekroje poprzeczne terenu", "section viewer"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flow);
    PointTools t;
    // Maps each form that may own a question to a label; a message with any other owner is
    // recorded as none.
    const std::pair<const Form*, const char*> owners[] = {{&t.w(), "drawing"},
                                                          {&t.p().FormZmienpkt, "point data"},
                                                          {&t.p().FormGenerpkt, "generation"},
                                                          {&t.p().Formszukaj_pkt, "search"},
                                                          {&t.p().FormPrzekroje, "section viewer"}};
    c.run(t);
    Asked asked;
    // Each message, in order, becomes its title paired with its owner's label, and the whole list
    // must match the case.
    for (const MessageRequest& m : t.platform.messages) {
      std::string owner = "none";
      for (const auto& [form, name] : owners) {
        if (m.owner == form) owner = name;
      }
      asked.emplace_back(m.title, owner);
    }
    EXPECT_EQ(asked, c.asked);
  }
}

}  // namespace
}  // namespace merilon
