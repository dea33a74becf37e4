// The terrain model in the drawing window, driven through its handlers on the scripted platform:
// "Model terenu" and its checks, the long building and its abort, the layer buttons, and the
// model kept in step with point edits, inserts, undo and redo.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>

#include "drawing_fixture.h"
#include "terrain/code_lines.h"
#include "terrain/contours.h"
#include "terrain/terrain_log.h"

namespace merilon {
namespace {

using testing::CanvasOp;
using testing::DrawingProgram;
constexpr auto L = MouseButton::Left;
constexpr auto Yes = DialogResult::Yes;
constexpr auto No = DialogResult::No;

// A survey of scattered points (no four on a circle) on a drawing of one pixel per metre.
struct TerrainWindow : DrawingProgram {
  // `more` adds points after the scattered ones.
  explicit TerrainWindow(const std::function<void(TerrainWindow&)>& more = {}) {
    unsigned s = 12345;
    const auto next = [&s] {
      s = s * 1103515245u + 12345u;
      return static_cast<double>((s >> 8) % 100000) / 100000;
    };
    for (int i = 0; i < 60; ++i) {
      addPoint(50 + 900 * next(), 50 + 500 * next(), 100 + 10 * next(), "T");
    }
    if (more) more(*this);
    open();
    main().FormActivate();
    ViewTransform& v = window().view;
    v.originX = v.originY = 0;
    v.scaleX = v.scaleY = 1;
    platform.messages.clear();
  }
  TGRAFIKA& w() { return window(); }
  Program& p() { return *program; }
  void click(double x, double y, std::deque<DialogResult> answers) {
    platform.answers = std::move(answers);
    w().EKRANMouseDown(L, false, static_cast<int>(x), 600 - static_cast<int>(y));
    w().EKRANMouseUp(L, false, static_cast<int>(x), 600 - static_cast<int>(y));
  }
  // "Zbuduj model terenu…" with the dialog as it opens, or changed by `fill`.
  void build(const std::function<void(TFormModelTerenu&)>& fill = {}) {
    platform.onModal = [&](Form& f) {
      if (&f != &p().FormModelTerenu) return;
      if (fill) fill(p().FormModelTerenu);
      p().FormModelTerenu.Button1Click();
    };
    w().run(DrawingCommand::BuildTerrain);
    platform.onModal = nullptr;
  }
  int logged(const std::string& start) const {
    int n = 0;
    for (std::size_t k = 0; k < program->main.LogMemo.lineCount(); ++k) {
      n += program->main.LogMemo.line(k).starts_with(start);
    }
    return n;
  }
};

// The triangles as sorted vertex coordinates, whatever the numbering of the vertices.
std::vector<std::array<double, 9>> triangles(const TerrainMesh& m) {
  std::vector<std::array<double, 9>> out;
  for (const auto& t : m.triangles) {
    std::array<std::array<double, 3>, 3> v{};
    for (int k = 0; k < 3; ++k) v[k] = {m.x[t[k]], m.y[t[k]], m.z[t[k]]};
    std::sort(v.begin(), v.end());
    out.push_back(
        {v[0][0], v[0][1], v[0][2], v[1][0], v[1][1], v[1][2], v[2][0], v[2][1], v[2][2]});
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(TerrainWindowTest, DialogDefaultsAndChecks) {
  const struct {
    const char* field;  // which edit the case sets
    const char* text;
    const char* message;  // empty: accepted
  } cases[] = {
      {"", "", ""},  // the defaults build
      {"interval", "0.01", ""},
      {"interval", "0.009", "Cięcie warstwic musi być liczbą od 0.01 do 1000 m"},
      {"interval", "1000", ""},
      {"interval", "1000.01", "Cięcie warstwic musi być liczbą od 0.01 do 1000 m"},
      {"interval", "", "Cięcie warstwic musi być liczbą od 0.01 do 1000 m"},
      {"every", "0", "Co która warstwica główna: podaj liczbę całkowitą od 1 do 100"},
      {"every", "100", ""},
      {"every", "101", "Co która warstwica główna: podaj liczbę całkowitą od 1 do 100"},
      {"edge", "", ""},
      {"edge", "0",
       "Maksymalna długość boku na brzegu musi być liczbą większą od zera albo pozostać pusta "
       "(bez ograniczenia)"},
      {"edge", "0.001", ""},
      {"gap", "0", "Przerwa linii musi być liczbą większą od zera"},
      {"gap", "abc", "Przerwa linii musi być liczbą większą od zera"},
      {"cell", "-1", "Oczko siatki wysokości musi być liczbą większą od zera"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + "=" + c.text);
    TerrainWindow t;
    bool checked = false;
    t.build([&](TFormModelTerenu& d) {
      if (!checked) {
        // The defaults as the dialog first shows them.
        EXPECT_EQ(d.Caption, "Model terenu");
        EXPECT_EQ(d.Edit1.text, "KR,SK,ROW");
        EXPECT_EQ(d.Edit2.text, "50");
        EXPECT_EQ(d.Edit3.text, "");
        EXPECT_EQ(d.Edit4.text, "0.50");
        EXPECT_EQ(d.Edit5.text, "5");
        EXPECT_FALSE(d.Edit1.enabled);  // the code lines are off
        EXPECT_TRUE(d.Label6.visible);  // no underlay: no layer to tick
        checked = true;
      }
      const std::string f = c.field;
      if (f == "gap") {
        d.CheckBox1.checked = true;
        d.CheckBox1Click();
        EXPECT_TRUE(d.Edit2.enabled);
      }
      Edit* e = f == "interval" ? &d.Edit4
                : f == "every"  ? &d.Edit5
                : f == "edge"   ? &d.Edit3
                : f == "gap"    ? &d.Edit2
                : f == "cell"   ? &d.Edit6
                                : nullptr;
      if (e) e->text = c.text;
    });
    std::string shown;
    for (const MessageRequest& m : t.platform.messages) {
      if (m.title == "Błędne dane" && shown.empty()) shown = m.text;
    }
    EXPECT_EQ(shown, c.message);
    EXPECT_EQ(t.p().FormModelTerenu.accepted, *c.message == '\0');
  }
}

TEST(TerrainWindowTest, LayerButtonsBuildTheModelWhenNoneExists) {
  const struct {
    int button;
    bool builds;  // the triangles and the contours need the model, the code lines do not
  } cases[] = {{31, true}, {32, true}, {33, false}};
  for (const auto& c : cases) {
    TerrainWindow t;
    EXPECT_EQ(t.w().ToolButtonN(c.button).hint, c.button == 31   ? "Rysuj trójkąty modelu terenu"
                                                : c.button == 32 ? "Rysuj warstwice"
                                                                 : "Rysuj linie z kodów punktów");
    EXPECT_TRUE(t.w().ToolButtonN(c.button).visible);
    t.w().ToolButtonClick(c.button);
    EXPECT_TRUE(t.w().ToolButtonN(c.button).down) << c.button;
    EXPECT_EQ(t.w().layerOn[static_cast<std::size_t>(c.button)], true);
    EXPECT_EQ(!t.p().terrain.empty(), c.builds) << c.button;
    EXPECT_EQ(t.logged("Model terenu: punkty 60, trójkąty "), c.builds ? 1 : 0);
    t.w().ToolButtonClick(c.button);
    EXPECT_FALSE(t.w().ToolButtonN(c.button).down);
  }
  // Too few points: a message, and the switch goes back off.
  DrawingProgram few;
  few.addPoint(0, 0, 1);
  few.addPoint(10, 0, 1);
  few.open();
  few.window().ToolButtonClick(31);
  ASSERT_EQ(few.platform.messages.size(), 1u);
  EXPECT_EQ(few.platform.messages[0].text, terrainBuildMessage(TerrainBuildStatus::TooFewPoints));
  EXPECT_FALSE(few.window().ToolButtonN(31).down);
  EXPECT_FALSE(few.window().layerOn[31]);
}

TEST(TerrainWindowTest, EditsAndUndoUpdateTheModelAsAFreshBuildWould) {
  const struct {
    const char* name;
    std::function<void(TerrainWindow&)> step;
  } steps[] = {
      {"height of point 1",
       [](TerrainWindow& t) {
         const double x = t.points().pointX[1], y = t.points().pointY[1];
         t.w().ToolButton23Click();
         t.click(x, y, {Yes, Yes});
         t.p().FormZmienpkt.Edit3.text = "150.5";
         t.p().FormZmienpkt.Button1Click();
       }},
      {"point 2 moved",
       [](TerrainWindow& t) {
         const double x = t.points().pointX[2], y = t.points().pointY[2];
         t.w().ToolButton23Click();
         t.click(x, y, {Yes, Yes});
         t.p().FormZmienpkt.Edit1.text = "500.25";
         t.p().FormZmienpkt.Edit2.text = "300.75";
         t.platform.answers = {Yes};
         t.p().FormZmienpkt.Button1Click();
       }},
      {"a point inserted",
       [](TerrainWindow& t) {
         t.w().ToolButton23Click();
         t.click(612, 233, {No});
         t.p().FormZmienpkt.Edit3.text = "95.25";
         t.p().FormZmienpkt.Button1Click();
       }},
      {"undo", [](TerrainWindow& t) { t.w().Cofnij1Click(); }},
      {"undo", [](TerrainWindow& t) { t.w().Cofnij1Click(); }},
      {"redo", [](TerrainWindow& t) { t.w().Ponow1Click(); }},
      {"undo", [](TerrainWindow& t) { t.w().Cofnij1Click(); }},
      {"undo", [](TerrainWindow& t) { t.w().Cofnij1Click(); }},
  };
  TerrainWindow t;
  t.w().ToolButtonClick(31);
  ASSERT_FALSE(t.p().terrain.empty());
  int pointsBefore = t.points().pointCount();
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    const std::uint64_t revision = t.p().terrain.revision();
    s.step(t);
    EXPECT_NE(t.p().terrain.revision(), revision);
    TerrainModel fresh;
    TerrainBuildReport report;
    ASSERT_EQ(fresh.build(t.points(), {}, {}, {}, report), TerrainBuildStatus::Built);
    EXPECT_EQ(triangles(t.p().terrain.mesh()), triangles(fresh.mesh()));
    // Updated, not built again; the redraw takes the model as it is.
    EXPECT_EQ(t.logged("Model terenu: punkty"), 1);
    t.w().redraw();
    EXPECT_EQ(t.logged("Model terenu: punkty"), 1);
  }
  EXPECT_EQ(t.points().pointCount(), pointsBefore);
  // Points opened or imported anew drop the model; it is built again when next drawn.
  t.p().pointsReplaced(false);
  EXPECT_TRUE(t.p().terrain.empty());
  t.w().redraw();
  EXPECT_EQ(t.logged("Model terenu: punkty"), 2);
}

// The lines' vertices, to compare lines made in different ways.
std::vector<std::vector<std::array<double, 3>>> lineVertices(
    const std::vector<TerrainLine>& lines) {
  std::vector<std::vector<std::array<double, 3>>> out;
  for (const TerrainLine& l : lines) {
    out.emplace_back();
    for (const TerrainLineVertex& v : l.vertices) out.back().push_back({v.x, v.y, v.z});
  }
  return out;
}

TEST(TerrainWindowTest, CodeLinesFollowEditsOfCodedPoints) {
  // Edits through "Zmień punkt": the point picked at (x, y), or a new one at (x, y) when
  // `insert`, with the fields given (empty: as shown).
  struct PointEdit {
    double x, y;
    bool insert;
    const char *newY, *height, *symbol;
  };
  const auto edit = [](const PointEdit& e) {
    return [e](TerrainWindow& t) {
      t.w().ToolButton23Click();
      t.click(e.x, e.y, e.insert ? std::deque<DialogResult>{No} : std::deque{Yes, Yes});
      TFormZmienpkt& d = t.p().FormZmienpkt;
      if (*e.newY) d.Edit2.text = e.newY;
      if (*e.height) d.Edit3.text = e.height;
      if (*e.symbol) d.Edit4.text = e.symbol;
      t.platform.answers = {Yes};
      d.Button1Click();
    };
  };
  const auto undo = [](TerrainWindow& t) { t.w().Cofnij1Click(); };
  const struct {
    const char* name;
    std::function<void(TerrainWindow&)> step;
    bool rebuilt;  // the lines joined again; otherwise the model updated vertex by vertex
  } steps[] = {
      {"coded point moved across", edit({500, 300, false, "200.00", "", ""}), true},
      {"coded point's symbol changed", edit({700, 320, false, "", "", "T"}), true},
      {"uncoded point inserted", edit({612, 233, true, "", "95.25", ""}), false},
      {"uncoded point's height", edit({612, 233, false, "", "96.50", ""}), false},
      {"coded point inserted", edit({400, 420, true, "", "99.50", "KR1"}), true},
      {"undo: coded point taken away", undo, true},
      {"redo", [](TerrainWindow& t) { t.w().Ponow1Click(); }, true},
      {"undo", undo, true},
      {"undo of the height", undo, false},
      {"undo of the uncoded insert", undo, false},
      {"undo: symbol back", undo, true},
      {"undo: coded point back", undo, true},
  };
  TerrainWindow t([](TerrainWindow& w) {
    for (int k = 0; k < 5; ++k) w.addPoint(100 + 200 * k, 300 + 20 * (k % 2), 101 + k, "KR1");
  });
  t.build([](TFormModelTerenu& d) {
    d.CheckBox1.checked = true;
    d.CheckBox1Click();
  });
  ASSERT_EQ(t.p().terrain.breaklines().size(), 1u);
  t.w().ToolButtonClick(33);
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    const std::uint64_t revision = t.p().terrain.revision();
    s.step(t);
    CodeLinesReport codes;
    const std::vector<TerrainLine> lines = codeLines(t.points(), nullptr, {}, codes);
    EXPECT_EQ(lineVertices(currentCodeLines(t.p())), lineVertices(lines));
    EXPECT_EQ(lineVertices(t.p().terrain.breaklines()), lineVertices(lines));
    TerrainModel fresh;
    TerrainBuildReport report;
    ASSERT_EQ(fresh.build(t.points(), lines, {}, {}, report), TerrainBuildStatus::Built);
    EXPECT_EQ(triangles(t.p().terrain.mesh()), triangles(fresh.mesh()));
    // A vertex update moves the revision on by one; a build clears the model first.
    EXPECT_EQ(t.p().terrain.revision() == revision + 1, !s.rebuilt);
  }
}

TEST(TerrainWindowTest, AbortedBuildLeavesNoModel) {
  const struct {
    DialogResult answer;
    bool built;
  } cases[] = {{Yes, false}, {No, true}};
  for (const auto& c : cases) {
    TerrainWindow t;
    t.platform.onPendingEvents = [&t](int) {
      if (t.w().terrainBuilding) t.w().Button1Click();  // "Przerwij"
    };
    t.platform.answers = {c.answer, c.answer, c.answer, c.answer};
    t.build();
    t.platform.onPendingEvents = nullptr;
    EXPECT_EQ(!t.p().terrain.empty(), c.built);
    ASSERT_FALSE(t.platform.messages.empty());
    EXPECT_EQ(t.platform.messages[0].text, "Przerwać budowę modelu terenu?");
    EXPECT_EQ(t.logged("Budowa modelu terenu przerwana"), c.built ? 0 : 1);
    // However it ended, the commands are back and the bar is hidden.
    EXPECT_FALSE(t.main().commandRunning());
    EXPECT_FALSE(t.w().ProgressBar1.visible);
    EXPECT_FALSE(t.w().terrainBuilding);
  }
}

TEST(TerrainWindowTest, LayersInTheirColoursAndAllBlackInABlackPrint) {
  const ColourTable colours;
  // The surface in colour; a print (DRUKAR 1) in black, with a wide pen for index contours.
  for (const bool print : {false, true}) {
    TerrainWindow t;
    t.w().ToolButtonClick(31);
    TerrainPicture& picture = t.w().terrainPicture;
    picture.update(t.p().terrain, 0.5, 5);
    t.w().target.printMode = print ? 1 : 0;
    t.canvas.ops.clear();
    picture.drawTriangles(t.w().target, t.p().terrain.mesh(), print, {});
    const std::size_t triangleLines = t.canvas.ops.size();
    picture.drawContours(t.w().target, print, 8, {});
    const Rgb contour = print ? colours[ColourTable::kBlack] : colours[kContourColour];
    const Rgb triangle = print ? colours[ColourTable::kBlack] : colours[kTriangleColour];
    int brown = 0, wide = 0, doubled = 0, others = 0, labels = 0;
    const auto& ops = t.canvas.ops;
    for (std::size_t k = 0; k < ops.size(); ++k) {
      const CanvasOp& op = ops[k];
      if (op.kind == CanvasOp::Text) {
        labels += op.pen == contour;
        continue;
      }
      others += op.pen != triangle && op.pen != contour;
      if (k < triangleLines || op.pen != contour) continue;
      ++brown;
      wide += op.penWidth == 2;
      // An index contour on the surface: the same segment again a pixel beside.
      if (k + 1 < ops.size()) {
        const CanvasOp& n = ops[k + 1];
        const int dx = n.x1 - op.x1, dy = n.y1 - op.y1;
        const bool continues = n.x1 == op.x2 && n.y1 == op.y2;  // the next segment of a line
        doubled += !continues && n.x2 - op.x2 == dx && n.y2 - op.y2 == dy &&
                   std::abs(dx) + std::abs(dy) == 1;
      }
    }
    EXPECT_GT(triangleLines, 100u);
    EXPECT_GT(brown, 0);
    EXPECT_EQ(wide > 0, print);  // the index contours (every 2.5 m over 10 m of heights)
    EXPECT_EQ(doubled > 0, !print);
    EXPECT_GT(labels, 0);
    EXPECT_EQ(others, 0);
    // Zoomed in, only the triangles near the view are drawn.
    t.w().view.scaleX = t.w().view.scaleY = 8;
    t.canvas.ops.clear();
    picture.drawTriangles(t.w().target, t.p().terrain.mesh(), print, {});
    EXPECT_LT(t.canvas.ops.size(), triangleLines / 4);
  }
}

TEST(TerrainWindowTest, HeightGridOfThePlaneOverTheModelsExtent) {
  // z = 10 + 0.1 x + 0.2 y over a square of 100 m: the cells of 50 m have their centres at 25
  // and 75, where the plane's heights are worked by hand.
  DrawingProgram t;
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {0.0, 100.0}, {100.0, 100.0}}) {
    t.addPoint(x, y, 10 + 0.1 * x + 0.2 * y);
  }
  t.open();
  t.program->terrainSettings.gridCell = 50;
  const auto file = t.folder / "teren.asc";
  const struct {
    std::optional<std::filesystem::path> chosen;
    bool written;
  } cases[] = {{std::nullopt, false}, {file, true}};
  for (const auto& c : cases) {
    t.platform.saveAnswers = {c.chosen};
    t.window().run(DrawingCommand::SaveHeightGrid);
    EXPECT_EQ(std::filesystem::exists(file), c.written);
  }
  EXPECT_EQ(t.platform.saveRequests.back().defaultExtension, "asc");
  EXPECT_EQ(testing::readBytes(file),
            testing::crlf({"ncols 2", "nrows 2", "xllcorner 0", "yllcorner 0", "cellsize 50",
                           "NODATA_value -9999", "27.500 32.500", "17.500 22.500"}));
}

// "Generuj DXF3D" with "Warstwice" and "Linie z kodów": the contours of the window's model (built
// first with the settings of "Model terenu" when there is none) and the code lines.
TEST(TerrainWindowTest, DxfExportTakesTheWindowsModel) {
  TerrainWindow t;
  t.addPoint(300, 100, 101, "KR1");
  t.addPoint(400, 150, 102, "KR1");
  t.p().terrainSettings.contourInterval = 2;
  ASSERT_TRUE(t.p().terrain.empty());
  const auto exportDxf = [&](const std::string& name, bool contours, bool lines) {
    t.main().Button7Click();
    t.p().FormDXF.CheckBox7.checked = contours;
    t.p().FormDXF.CheckBox8.checked = lines;
    t.platform.saveAnswers = {t.folder / name};
    t.p().FormDXF.Button1Click();
    return testing::readBytes(t.folder / name);
  };
  const std::string drawing = exportDxf("teren.dxf", true, true);
  ASSERT_FALSE(t.p().terrain.empty());
  ContourOptions options;
  options.interval = 2;
  ContourSet expected;
  ASSERT_EQ(computeContours(t.p().terrain.mesh(), options, expected), ContourStatus::Done);
  const auto count = [&](const std::string& text) {
    std::size_t n = 0;
    for (auto at = drawing.find(text); at != std::string::npos; at = drawing.find(text, at + 1)) ++n;
    return n;
  };
  ASSERT_GT(expected.lines.size(), 0u);
  EXPECT_EQ(count("POLYLINE\r\n  8\r\nWARST"), expected.lines.size());
  EXPECT_EQ(count("POLYLINE\r\n  8\r\nLINIE"), 1u);
  // A point set too small for a model: the build says so and nothing is written.
  t.p().points.clearPoints();
  t.p().terrain.clear();
  t.platform.messages.clear();
  exportDxf("pusty.dxf", true, false);
  EXPECT_FALSE(std::filesystem::exists(t.folder / "pusty.dxf"));
  EXPECT_FALSE(t.platform.messages.empty());
}

}  // namespace
}  // namespace merilon
