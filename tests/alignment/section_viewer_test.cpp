/*
 * Tests the reading of cross-section text and the section viewer form: where parsing stops and
 * which line it names, the picture's geometry and colours, stepping through sections, opening and
 * refusing files, printing, and the commands that open the viewer. Viewer writes the three-section
 * sample as a CRLF file and opens it. segments() repaints into a recording canvas and keeps only
 * the terrain line's segments, picked out by pen width. The tests drive the form through its
 * button, radio, combo and key handlers and check its state and what it drew. The scripted
 * platform records messages, dialogs, printer calls and started programs.
 */
#include "alignment/section_viewer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "alignment/cross_section_text.h"
#include "alignment/section_sheet.h"
#include "drawing/drawing_fixture.h"
#include "points/record_parser.h"
#include "support/recording_canvas.h"
#include "support/scripted_platform.h"
#include "support/test_program.h"

namespace merilon {
namespace {

using testing::CanvasOp;
using testing::RecordingCanvas;

// A .TER text of sections, each given as its chainage and (offset, height, layer) points.
struct Sec {
  // Written into the section's head line by std::to_string, so with six decimals.
  double chainage;
  std::vector<SectionPoint> points;
};
// Builds the text as lines without line ends. It starts with a quoted header and an announcement
// line whose last field is the section count minus one, or a placeholder when announce is false.
// Each section then gets a head line "chainage,values" and four lines per point. For kThree this
// gives 41 lines, with the first head at index 2 and the second at index 19.
std::vector<std::string> terLines(const std::vector<Sec>& sections, bool announce = true) {
  std::vector<std::string> l = {"\"&IBMVORDPOW\",\"\""};
  l.push_back(announce ? "Teren z Merilonu,0,0.00,0.00," + std::to_string(sections.size() - 1)
                       : "PUSTA DO WPISANIA");
  for (const Sec& s : sections) {
    // The count is of values, three to a point, not of points.
    l.push_back(std::to_string(s.chainage) + "," + std::to_string(3 * s.points.size()));
    for (const SectionPoint& p : s.points) {
      l.push_back(std::to_string(p.offset));
      l.push_back(std::to_string(p.height));
      l.push_back(std::to_string(p.layerValue));
      l.push_back("\"\"");
    }
  }
  return l;
}

// Three sections of four, two and three points. In the first, the layer values run zero, negative
// and positive, so its segments get three colours.
const std::vector<Sec> kThree = {
    {20, {{-8, 99.8, 0}, {-3, 100.05, -0.5}, {5, 99.5, 0.3}, {9, 99, -9999999}}},
    {40, {{-2, 101, 0}, {6, 102.5, -9999999}}},
    {60, {{1, 100, 0}, {4, 100.2, 0}, {12, 98, -9999999}}}};

TEST(CrossSectionTextTest, ReadsSectionsAndNamesTheFirstLineItCannotUse) {
  std::vector<std::string> generated = terLines(kThree);
  std::vector<std::string> badValue = generated;
  badValue[8] = "abc";  // the second point's height
  std::vector<std::string> badSection = generated;
  badSection[19] = "40.00";  // no point count
  // Dropping the last five lines removes the third section's last point and the quoted name of its
  // second point, leaving 36 lines.
  std::vector<std::string> cut(generated.begin(), generated.end() - 5);
  std::vector<std::string> blanks = generated;
  // Trailing empty and whitespace-only lines must not count as a problem.
  blanks.insert(blanks.end(), {"", "  "});
  std::vector<std::string> overAnnounced = generated;
  overAnnounced[1] = "Teren z Merilonu,0,20.00,60.00,5";
  std::vector<std::string> underAnnounced = generated;
  // Announcing two sections stops reading after the second, with no problem reported.
  underAnnounced[1] = "Teren z Merilonu,0,20.00,40.00,1";
  std::vector<std::string> hugeCount = {"x", "PUSTA", "10.00,1e300", "1", "2", "3", "\"\""};
  const struct {
    const char* what;
    std::vector<std::string> lines;
    long long announced;
    std::size_t sections, lastPoints;
    int problemLine;
  } cases[] = {
      {"as generated", generated, 3, 3, 3, 0},
      {"a short run's placeholder", terLines({kThree[0], kThree[1]}, false), -1, 2, 2, 0},
      {"a height that is no number", badValue, 3, 1, 1, 9},
      {"a section line without a count", badSection, 3, 1, 4, 20},
      {"the text ends inside a section", cut, 3, 3, 2, static_cast<int>(cut.size())},
      {"blank lines at the end", blanks, 3, 3, 3, 0},
      {"more sections announced than written", overAnnounced, 6, 3, 3, 2},
      {"fewer announced: the rest is not read", underAnnounced, 2, 2, 2, 0},
      {"a count beyond any file", hugeCount, -1, 1, 1, 7},
      {"nothing at all", {}, -1, 0, 0, 0},
      {"only the first line", {"\"&IBMVORDPOW\",\"\""}, -1, 0, 0, 1},
  };
  for (const auto& c : cases) {
    RecordParser parser;
    const CrossSectionText t = readCrossSectionText(c.lines, parser);
    // problemLine counts from 1 and is 0 when the text was read to its end without trouble;
    // t.problem is printed only to explain a mismatch.
    EXPECT_EQ(t.announcedSections, c.announced) << c.what;
    ASSERT_EQ(t.sections.size(), c.sections) << c.what;
    // The last section's point count shows where reading stopped inside it. For the bad height,
    // the section in progress is kept with the one point read before it.
    if (c.sections > 0) {
      EXPECT_EQ(t.sections.back().points.size(), c.lastPoints) << c.what;
    }
    EXPECT_EQ(t.problemLine, c.problemLine) << c.what << ": " << t.problem;
  }
  RecordParser parser;
  const CrossSectionText t = readCrossSectionText(generated, parser);
  EXPECT_DOUBLE_EQ(t.sections[0].chainage, 20);
  EXPECT_EQ(t.sections[0].line, 3);
  EXPECT_DOUBLE_EQ(t.sections[0].points[1].height, 100.05);
  EXPECT_DOUBLE_EQ(t.sections[0].points[1].layerValue, -0.5);
  EXPECT_EQ(readCrossSectionText(hugeCount, parser).sections[0].declaredPoints, INT_MAX);
}

// Opens the three-section sample from a temporary folder; the constructor expects the open to
// succeed.
struct Viewer {
  Viewer() {
    testing::writeBytes(folder / "teren.TER", testing::crlf(terLines(kThree)));
    EXPECT_TRUE(form.openFile(folder / "teren.TER"));
  }
  // The segments of the terrain line (the widest pen) as drawn by the last paint.
  std::vector<CanvasOp> segments() {
    // Clearing first means the result, and any later canvas.of query, sees only this paint.
    canvas.ops.clear();
    form.paint(canvas);
    std::vector<CanvasOp> r;
    for (const CanvasOp& o : canvas.of(CanvasOp::Line)) {
      // Pen width tells the terrain segments from the picture's other lines.
      if (o.penWidth == kSectionLineWidth) r.push_back(o);
    }
    return r;
  }
  testing::TempFolder folder;
  testing::ScriptedPlatform platform;
  std::filesystem::path dataFolder;
  TFormPrzekroje form{platform, dataFolder};
  RecordingCanvas canvas{800, 500};
};

TEST(SectionViewerTest, DrawsTheSectionOverItsOffsetsAndHeightsWithExaggeratedHeightsOnly) {
  Viewer v;
  const struct {
    bool exaggerated;
    const char* factor;
    double expected;
  } cases[] = {{false, "10", 1}, {true, "10", 10}, {true, "2", 2},       {true, "0", 2},
               {true, "abc", 2}, {true, "1", 2},   {true, "1000", 1000}, {true, "1000.5", 1000}};
  for (const auto& c : cases) {
    v.form.ComboBox2.text = c.factor;
    // The factor is taken on change even while the box is disabled: 10 typed under equal scale is
    // the factor once exaggeration is chosen.
    v.form.ComboBox2Change();
    c.exaggerated ? v.form.RadioButton2Click() : v.form.RadioButton1Click();
    EXPECT_EQ(v.form.ComboBox2.enabled, c.exaggerated);
    EXPECT_DOUBLE_EQ(v.form.exaggeration(), c.expected) << c.factor;
  }
  // Each section, equal and tenfold: the terrain line spans the section's offsets and heights
  // on the mapping of the picture, and stays inside the plot.
  for (int s = 0; s < 3; ++s) {
    // The text is reset to 10 each time, so factor 10 means exaggerated and 1 means equal scale.
    for (double factor : {1.0, 10.0}) {
      v.form.ComboBox2.text = "10";
      v.form.ComboBox2Change();
      factor == 1 ? v.form.RadioButton1Click() : v.form.RadioButton2Click();
      const std::vector<CanvasOp> lines = v.segments();
      const Sec& sec = kThree[static_cast<std::size_t>(s)];
      // One segment between each pair of neighbouring points, e.g. three for the first section's
      // four points.
      ASSERT_EQ(lines.size(), sec.points.size() - 1);
      int x0 = INT_MAX, x1 = INT_MIN, y0 = INT_MAX, y1 = INT_MIN;
      for (const CanvasOp& l : lines) {
        x0 = std::min({x0, l.x1, l.x2});
        x1 = std::max({x1, l.x1, l.x2});
        y0 = std::min({y0, l.y1, l.y2});
        y1 = std::max({y1, l.y1, l.y2});
      }
      // The section's metre extents: for the first, offsets -8 to 9 and heights 99 to 100.05.
      double o0 = 1e9, o1 = -1e9, z0 = 1e9, z1 = -1e9;
      for (const SectionPoint& p : sec.points) {
        o0 = std::min(o0, p.offset);
        o1 = std::max(o1, p.offset);
        z0 = std::min(z0, p.height);
        z1 = std::max(z1, p.height);
      }
      const SectionPictureGeometry& g = v.form.lastGeometry();
      // Vertical pixels per metre are exactly the factor times the horizontal ones.
      EXPECT_DOUBLE_EQ(g.pixelsPerMetreY, factor * g.pixelsPerMetreX);
      // Pixel extents divided by the scale give back the metre extents to within one pixel of
      // rounding.
      EXPECT_NEAR((x1 - x0) / g.pixelsPerMetreX, o1 - o0, 1 / g.pixelsPerMetreX);
      EXPECT_NEAR((y1 - y0) / g.pixelsPerMetreY, z1 - z0, 1 / g.pixelsPerMetreY);
      EXPECT_EQ(x0, std::lround(g.x(o0)));
      // Screen y grows downward, so the topmost pixel is the greatest height, z1, while the
      // leftmost pixel is the smallest offset.
      EXPECT_EQ(y0, std::lround(g.y(z1)));
      EXPECT_GE(x0, g.plotLeft);
      EXPECT_LE(x1, g.plotRight);
      EXPECT_GE(y0, g.plotTop);
      EXPECT_LE(y1, g.plotBottom);
      // The axis is a red vertical line at offset 0.
      bool axis = false;
      for (const CanvasOp& l : v.canvas.of(CanvasOp::Line)) {
        // Any pure red vertical line at the pixel of offset 0 counts.
        axis = axis || (l.pen == Rgb{255, 0, 0} && l.x1 == l.x2 && l.x1 == std::lround(g.x(0)));
      }
      EXPECT_TRUE(axis);
      // One marker per point, taken from the paint segments() just made.
      EXPECT_EQ(v.canvas.of(CanvasOp::Marker).size(), sec.points.size());
    }
    // Moves to the next section for the following pass.
    v.form.Button2Click();
  }
  // The first section: chainage and point count, segments in the plan's layer colours.
  v.form.FormKeyDown(TFormPrzekroje::Key::First);
  v.form.RadioButton1Click();
  const std::vector<CanvasOp> lines = v.segments();
  EXPECT_NE(v.canvas.findText("Pikietaż 20.00    Liczba punktów: 4"), nullptr);
  EXPECT_NE(v.canvas.findText("Skala pionowa równa poziomej"), nullptr);
  // Each segment takes the colour of its first point's layer value: 0, then -0.5, then 0.3.
  EXPECT_EQ(lines[0].pen, (Rgb{255, 255, 0}));    // terrain
  EXPECT_EQ(lines[1].pen, (Rgb{128, 128, 128}));  // pavement (negative)
  EXPECT_EQ(lines[2].pen, (Rgb{0, 128, 0}));      // humus (positive)
  v.form.RadioButton2Click();
  v.segments();
  // The factor 10 is still in the box from the loop above.
  EXPECT_NE(v.canvas.findText("Przewyższenie pionowe 10×"), nullptr);
}

// Heights and offsets far beyond a survey's (a hostile or broken file): the grid stays bounded,
// and at 1e18 the multiples of a centimetre step are beyond the doubles that count by one.
TEST(SectionViewerTest, FarOffValuesDrawABoundedGrid) {
  const struct {
    double offset, height;
  } cases[] = {{5, 1e18}, {5, -1e18}, {1e18, 100}, {-1e17, 1e16}, {5, 9007199254740992.0}};
  for (const auto& c : cases) {
    TerSection s;
    // Two points half a metre apart in height: one segment, two markers.
    s.points = {{0, c.height, 0}, {c.offset, c.height + 0.5, 0}};
    for (bool paper : {false, true}) {
      RecordingCanvas canvas{800, 500};
      // Drawn into the whole 800 by 500 canvas, once with paper false and once with paper true.
      drawSectionPicture(canvas, s, {0, 0, 800, 500}, {10, paper});
      // Fewer than 2000 lines in all shows the grid stays bounded however large the values are.
      EXPECT_LT(canvas.of(CanvasOp::Line).size(), 2000u) << c.offset << " " << c.height;
      EXPECT_EQ(canvas.of(CanvasOp::Marker).size(), 2u) << c.offset << " " << c.height;
    }
  }
}

TEST(SectionViewerTest, StepsThroughTheSectionsAndChoosesByChainage) {
  Viewer v;
  TFormPrzekroje& f = v.form;
  // The chainage list holds each section's chainage with two decimals.
  EXPECT_EQ(f.ComboBox1.items, (std::vector<std::string>{"20.00", "40.00", "60.00"}));
  EXPECT_EQ(f.Caption, "Przekroje poprzeczne terenu");
  using Key = TFormPrzekroje::Key;
  const struct {
    const char* what;
    std::function<void()> act;
    int current;
    bool previous, next;
  } steps[] = {
      {"opened on the first", [] {}, 0, false, true},
      {"previous at the start", [&] { f.Button1Click(); }, 0, false, true},
      {"next", [&] { f.Button2Click(); }, 1, true, true},
      {"next to the last", [&] { f.Button2Click(); }, 2, true, false},
      {"next at the end", [&] { f.Button2Click(); }, 2, true, false},
      {"home", [&] { f.FormKeyDown(Key::First); }, 0, false, true},
      {"end", [&] { f.FormKeyDown(Key::Last); }, 2, true, false},
      {"key previous", [&] { f.FormKeyDown(Key::Previous); }, 1, true, true},
      {"typed 29.99",
       [&] {
         f.ComboBox1.text = "29.99";
         f.ComboBox1Change();
       },
       0, false, true},
      {"typed 30: a tie takes the first",
       [&] {
         f.ComboBox1.text = "30";
         f.ComboBox1Change();
       },
       0, false, true},
      {"typed 30.01",
       [&] {
         f.ComboBox1.text = "30.01";
         f.ComboBox1Change();
       },
       1, true, true},
      {"chosen 60.00",
       [&] {
         f.ComboBox1.text = "60.00";
         f.ComboBox1Change();
       },
       2, true, false},
      {"far beyond",
       [&] {
         f.ComboBox1.text = "-5000";
         f.ComboBox1Change();
       },
       0, false, true},
      {"not a number",
       [&] {
         f.ComboBox1.text = "x";
         f.ComboBox1Change();
       },
       0, false, true},
  };
  // Steps run in order on one form, each starting where the last left off. Typed chainages choose
  // the nearest section: 29.99 gives 20.00 (9.99 away against 10.01), a tie at 30 gives the first,
  // 30.01 gives 40.00, and -5000 gives the first. Text that is no number leaves the section as it
  // was.
  for (const auto& s : steps) {
    s.act();
    EXPECT_EQ(f.current(), s.current) << s.what;
    // Previous is disabled on the first section and next on the last.
    EXPECT_EQ(f.Button1.enabled, s.previous) << s.what;
    EXPECT_EQ(f.Button2.enabled, s.next) << s.what;
    // After text that is no number the box is not checked. After any other step it shows the
    // chosen section's own text, e.g. 29.99 becomes 20.00.
    if (std::string(s.what) != "not a number") {
      EXPECT_EQ(f.ComboBox1.text, f.ComboBox1.items[static_cast<std::size_t>(s.current)]) << s.what;
    }
  }
}

TEST(SectionViewerTest, RefusesFilesWithoutSectionsAndKeepsWhatItShowed) {
  Viewer v;
  const auto other = v.folder / "zly.TER";
  testing::writeBytes(other, "TRASA\r\n\"T\",\"Prosta\",x,0,2\r\n1,0,100,100,1.1,0,0\r\n");
  EXPECT_FALSE(v.form.openFile(other));
  // A file that does not exist is refused with its own error message.
  EXPECT_FALSE(v.form.openFile(v.folder / "brak.TER"));
  ASSERT_EQ(v.platform.messages.size(), 2u);
  EXPECT_EQ(v.platform.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(v.platform.messages[0].text,
            "Plik " + other.string() +
                " nie zawiera przekrojów poprzecznych terenu (wiersz 3: brak pikietażu lub "
                "liczby punktów przekroju)");
  // Both refusals leave the form on the file and sections it showed before.
  EXPECT_EQ(v.form.sections().sections.size(), 3u);
  EXPECT_EQ(v.form.fileName(), (v.folder / "teren.TER").string());
  // Part of a file: the sections before the line, with a warning naming it.
  std::vector<std::string> lines = terLines(kThree);
  lines[21] = "?";
  testing::writeBytes(other, testing::crlf(lines));
  EXPECT_TRUE(v.form.openFile(other));
  ASSERT_EQ(v.platform.messages.size(), 3u);
  EXPECT_EQ(v.platform.messages[2].icon, MessageIcon::Warning);
  EXPECT_EQ(v.platform.messages[2].text,
            "Plik " + other.string() +
                ", wiersz 22: wartość punktu przekroju nie jest liczbą. Pokazano przekroje "
                "wczytane do tego miejsca: 2.");
  // Only the sections read are offered for choosing.
  EXPECT_EQ(v.form.ComboBox1.items.size(), 2u);
}

TEST(SectionViewerTest, PrintsTheShownSectionAtARoundScaleAndSheetsHoldFourSections) {
  Viewer v;
  // Moves to the 40.00 section: two points, offsets -2 to 6.
  v.form.Button2Click();
  testing::ScriptedPrinter& printer = v.platform.printerDevice;
  const RecordingCanvas& page = printer.page;  // A4 at 254 pixels per inch: 10 to a millimetre
  v.form.Button3Click();
  ASSERT_EQ(printer.ended, 1);
  EXPECT_EQ(printer.orientations.back(), PageOrientation::Landscape);
  EXPECT_EQ(printer.title, "Przekroje poprzeczne terenu");
  // The header names the file without its folder.
  EXPECT_NE(page.findText("Przekroje poprzeczne terenu: teren.TER"), nullptr);
  EXPECT_NE(page.findText("Strona 1 z 1"), nullptr);
  EXPECT_NE(page.findText("Pikietaż 40.00    Liczba punktów: 2"), nullptr);
  // 8 m across about 25 cm of paper: 1:50.
  EXPECT_NE(page.findText("Skala 1:50"), nullptr);
  // Markers and thin lines as large as on the screen: 1 mm squares, 0.3 mm lines.
  std::size_t markers = 0;
  // Markers are the olive rectangles; at 10 pixels to a millimetre, a 1 mm square is 10 pixels on
  // a side.
  for (const CanvasOp& r : page.of(CanvasOp::Rectangle)) {
    if (r.pen != Rgb{128, 128, 0}) continue;
    ++markers;
    EXPECT_EQ(r.x2 - r.x1, 10);
    EXPECT_EQ(r.y2 - r.y1, 10);
  }
  EXPECT_EQ(markers, 2u);
  // Every line on the page is at least 3 pixels, or 0.3 mm, wide.
  for (const CanvasOp& l : page.of(CanvasOp::Line)) EXPECT_GE(l.penWidth, 3);
  v.form.RadioButton2Click();
  // Prints again with heights tenfold.
  v.form.Button3Click();
  // 1.5 m of height tenfold on about 14.5 cm of paper: 1:200 across, 1:20 upwards.
  EXPECT_NE(page.findText("Skala 1:200, pionowa 1:20"), nullptr);
  EXPECT_NE(page.findText("5 m"), nullptr) << "the scale bar";
  // Neither print raised a message.
  EXPECT_TRUE(v.platform.messages.empty());

  const struct {
    const char* what;
    bool confirm, failBegin, failEnd;
    int ended;
    std::size_t messages;
  } failures[] = {
      {"dialog cancelled", false, false, false, 0, 0},
      {"no document", true, true, false, 0, 1},
      {"the printer failed", true, false, true, 1, 1},
  };
  // Each case uses a fresh viewer, so counts start at zero. A cancelled dialog prints and says
  // nothing. A document that cannot begin is never ended but is reported. A failing end is ended
  // once and reported.
  for (const auto& c : failures) {
    Viewer w;
    testing::ScriptedPrinter& p = w.platform.printerDevice;
    p.confirmDialog = c.confirm;
    p.failBegin = c.failBegin;
    p.failEnd = c.failEnd;
    w.form.Button3Click();
    EXPECT_EQ(p.ended, c.ended) << c.what;
    ASSERT_EQ(w.platform.messages.size(), c.messages) << c.what;
    if (c.messages) {
      EXPECT_EQ(w.platform.messages[0].text, "Nie udało się wydrukować przekroju") << c.what;
    }
  }
  // Denominators round up to a round value at or above them: 50 stays, 50.01 goes to 100, 201 to
  // 250 and 0.5 to 1.
  EXPECT_EQ(roundScaleDenominator(50), 50);
  EXPECT_EQ(roundScaleDenominator(50.01), 100);
  EXPECT_EQ(roundScaleDenominator(201), 250);
  EXPECT_EQ(roundScaleDenominator(0.5), 1);
  // Four sections to a sheet: the page count is the section count divided by four and rounded up,
  // so 5 sections need 2 pages and 0 need none.
  for (auto [sections, pages] : {std::pair{0, 0}, {1, 1}, {4, 1}, {5, 2}, {2000, 500}}) {
    EXPECT_EQ(sectionSheetPageCount(static_cast<std::size_t>(sections)), pages) << sections;
  }
}

TEST(SectionViewerTest, TheDrawingWindowCommandUsesTheRoadProgramOrTheViewer) {
  // Without sections generated in this run (after a restart) the user is asked for a .TER file.
  enum Chosen { None, Cancelled, Picked };
  const struct {
    const char* what;
    bool ter, terReadable, exe;
    Chosen chosen;
    std::size_t messages, started;
    bool viewerShown;
  } cases[] = {
      {"no .TER file: the user picks one", false, false, false, Picked, 0, 0, true},
      {"no .TER file, the dialog cancelled: nothing", false, false, false, Cancelled, 0, 0, false},
      {"no .TER file, with the program: it takes the one picked", false, false, true, Picked, 0, 1,
       false},
      {"the road-design program takes the file", true, true, true, None, 0, 1, false},
      {"without it the viewer shows the sections", true, true, false, None, 0, 0, true},
      {"a file the viewer cannot read", true, false, false, None, 1, 0, false},
  };
  // Each case builds its own program with one point, a readable .TER in a subfolder for the dialog
  // to pick, and, as the case asks, a generated .TER and the road-design program's file.
  for (const auto& c : cases) {
    testing::DrawingProgram t;
    t.addPoint(0, 0, 1);
    t.open();
    const auto generated = t.folder / "teren.TER";
    std::filesystem::create_directories(t.folder / "inne");
    const auto picked = t.folder / "inne" / "stary.ter";
    testing::writeBytes(picked, testing::crlf(terLines(kThree)));
    if (c.ter) {
      testing::writeBytes(generated, c.terReadable ? testing::crlf(terLines(kThree)) : "x\r\n");
      // Recording the file as the last one generated is what lets the command skip the dialog.
      t.program->FormPoprzeczka.lastTerFileName = generated.string();
    }
    // An empty file of that name is enough for the command to start it.
    if (c.exe) testing::writeBytes(t.folder / "WinVo308.exe", "");
    if (c.chosen != None) t.platform.openAnswers = {picked};
    // Replaces the picked answer, so the dialog returns nothing.
    if (c.chosen == Cancelled) t.platform.openAnswers = {std::nullopt};
    t.window().ToolButton26Click();
    const auto ter = c.ter ? generated : picked;
    // The dialog opens only when no generated file is on record.
    ASSERT_EQ(t.platform.openRequests.size(), c.chosen == None ? 0u : 1u) << c.what;
    if (c.chosen != None) {
      EXPECT_EQ(t.platform.openRequests[0].title, TFormPrzekroje::kOpenTitle);
      EXPECT_EQ(t.platform.openRequests[0].initialFolder, t.folder.path()) << "the data folder";
    }
    EXPECT_EQ(t.platform.messages.size(), c.messages) << c.what;
    ASSERT_EQ(t.platform.startedPrograms.size(), c.started) << c.what;
    if (c.started) {
      // The start is recorded as the program path, the quoted .TER path, then the working folder
      // after "in".
      EXPECT_EQ(t.platform.startedPrograms[0], (t.folder / "WinVo308.exe").string() + " \"" +
                                                   ter.string() + "\" in " +
                                                   t.folder.path().string());
    }
    // The viewer shows only when no program takes the file and the file can be read. An unreadable
    // file gives one message instead.
    EXPECT_EQ(t.program->FormPrzekroje.visible, c.viewerShown) << c.what;
    if (c.viewerShown) {
      EXPECT_EQ(t.program->FormPrzekroje.fileName(), ter.string());
      EXPECT_EQ(t.program->FormPrzekroje.current(), 0);
    }
    // In every case the command records its number and clears the status bar.
    EXPECT_EQ(t.window().lastCommand, 11);
    EXPECT_EQ(t.window().StatusBar1.text, "");
  }
}

TEST(SectionViewerTest, OtworzAndADroppedFileShowAnyTerFile) {
  testing::TestProgram t;
  std::filesystem::create_directories(t.folder / "droga");
  const auto first = t.folder / "droga" / "a.TER";
  const auto second = t.folder / "b.ter";
  testing::writeBytes(first, testing::crlf(terLines(kThree)));
  testing::writeBytes(second, testing::crlf(terLines({kThree[1]})));
  TFormPrzekroje& viewer = t.program->FormPrzekroje;
  // Dropping a .TER file on the main window shows it in the viewer.
  t.main().FilesDropped({first.string()});
  EXPECT_TRUE(viewer.visible);
  EXPECT_EQ(viewer.fileName(), first.string());
  EXPECT_EQ(viewer.sections().sections.size(), 3u);
  EXPECT_EQ(t.main().dataFolder, first.parent_path()) << "the folder follows the file";
  EXPECT_TRUE(t.main().pendingFile.empty());
  t.platform.openAnswers = {second};
  // The open dialog starts in the shown file's folder and proposes its full path.
  viewer.Button5Click();
  ASSERT_EQ(t.platform.openRequests.size(), 1u);
  EXPECT_EQ(t.platform.openRequests[0].initialFolder, first.parent_path());
  EXPECT_EQ(t.platform.openRequests[0].proposedName, first.string());
  EXPECT_EQ(viewer.fileName(), second.string());
  EXPECT_EQ(viewer.sections().sections.size(), 1u);
  viewer.Button5Click();  // cancelled: the viewer keeps its file
  EXPECT_EQ(viewer.fileName(), second.string());
}

}  // namespace
}  // namespace merilon
