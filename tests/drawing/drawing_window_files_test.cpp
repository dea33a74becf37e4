// The open drawing window follows what the main window does meanwhile: "Całość" fits the points
// opened or imported there, and the caption names the file now open.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "drawing_fixture.h"

namespace merilon {
namespace {

using testing::DrawingProgram;

// 50 points along a line 200 m long and 20 m across, far from the first ones: point i, and the
// 50 as text lines ending in `tail`.
constexpr int kFar = 50;
std::pair<int, int> farPoint(int i) { return {5000 + 4 * i, 7000 + (i * 2) % 20}; }
std::vector<std::string> farLines(const std::string& tail) {
  std::vector<std::string> lines;
  for (int i = 0; i < kFar; ++i) {
    const auto [x, y] = farPoint(i);
    lines.push_back(std::to_string(x) + "," + std::to_string(y) + ",100" + tail);
  }
  return lines;
}

struct OpenWindow : DrawingProgram {
  OpenWindow() {
    addPoint(0, 0, 1);
    addPoint(100, 100, 1);
    addPoint(30, 70, 1);
    open();
    window().layerClick(11);
    window().CaloscClick();
  }
  void openPointFile(const std::string& name) {
    std::vector<std::string> lines = {"@MERI_PUNKT_1.0,", ","};
    for (const std::string& l : farLines(",\"P\",1,1")) lines.push_back(l);
    testing::writeBytes(folder / name, testing::crlf(lines));
    platform.openAnswers = {folder / name};
    platform.answers = {DialogResult::No, DialogResult::No};
    main().Button3Click();
  }
};

TEST(DrawingWindowFilesTest, CaloscFitsThePointsOfTheStoreAsItIsNow) {
  const struct {
    const char* what;
    std::function<void(OpenWindow&)> change;
    int points;
  } cases[] = {
      {"a point file opened in the main window",
       [](OpenWindow& t) { t.openPointFile("daleko.meri"); }, kFar},
      {"records imported in the main window",
       [](OpenWindow& t) {
         t.main().PreviewMemo.setLines(farLines(""));
         // Appended to the points there are ("Dopisać nowe dane?"), not saved.
         t.platform.answers = {DialogResult::Yes, DialogResult::No};
         t.main().Button2Click();
       },
       3 + kFar},
      {"a view of another angle from the history",
       [](OpenWindow& t) {
         TGRAFIKA& w = t.window();
         t.points().clearPoints();
         for (int i = 0; i < kFar; ++i) t.addPoint(farPoint(i).first, farPoint(i).second, 100);
         // Fitted once turned (the box made at that angle), then back to the unturned view.
         w.view.rotateAboutCentre(0.8);
         w.extent.extentValid = false;
         w.CaloscClick();
         w.PoprzedniClick();
         ASSERT_EQ(w.view.angle, 0);
       },
       kFar},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenWindow t;
    c.change(t);
    ASSERT_EQ(t.points().pointCount(), c.points);
    t.window().CaloscClick();
    const ViewTransform& v = t.window().view;
    double minU = 1e18, maxU = -1e18, minV = 1e18, maxV = -1e18;
    for (int i = 1; i <= c.points; ++i) {
      const ViewPoint p = v.worldToScreen(t.points().pointX[i], t.points().pointY[i]);
      minU = std::min(minU, p.u);
      maxU = std::max(maxU, p.u);
      minV = std::min(minV, p.v);
      maxV = std::max(maxV, p.v);
    }
    // Every point inside the 5-pixel margin, and the box across the view's width or height.
    EXPECT_GE(minU, 4.999);
    EXPECT_GE(minV, 4.999);
    EXPECT_LE(maxU, v.viewWidth - 4.999);
    EXPECT_LE(maxV, v.viewHeight - 4.999);
    EXPECT_TRUE(maxU - minU > v.viewWidth - 10.001 || maxV - minV > v.viewHeight - 10.001)
        << maxU - minU << " x " << maxV - minV;
  }
}

TEST(DrawingWindowFilesTest, CaptionNamesTheFileTheMainWindowHasNow) {
  const struct {
    const char* what;
    std::function<void(OpenWindow&)> change;
    const char* caption;
  } cases[] = {
      {"another point file opened", [](OpenWindow& t) { t.openPointFile("inne.meri"); },
       "Merilon-[inne]"},
      {"the points saved under another name",
       [](OpenWindow& t) {
         t.platform.saveAnswers = {t.folder / "kopia"};
         t.main().Button5Click();
       },
       "Merilon-[kopia]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenWindow t;
    EXPECT_EQ(t.window().Caption, "Merilon-[ ]");
    c.change(t);
    EXPECT_EQ(t.main().Caption, c.caption);
    EXPECT_EQ(t.window().Caption, c.caption);
  }
}

}  // namespace
}  // namespace merilon
