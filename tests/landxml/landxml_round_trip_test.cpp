// What the program writes as LandXML and reads back through its own desktop flow is what it
// wrote: the points with their symbols and heights, and the surface's heights everywhere.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "drawing/terrain_command.h"
#include "landxml/landxml_writer.h"
#include "points/no_value.h"
#include "support/test_program.h"
#include "terrain/terrain_model.h"

namespace merilon {
namespace {

// Symbols as surveyors give them: codes, Polish letters, characters XML escapes, the full 16.
const char* const kSymbols[] = {"KR1", "ŻWIR", "A&B<1>", "Słup \"7\"", "P'3", "ROW12",
                                "1234567890123456", "S", "NA HA", "x"};

// As the import stores them (positions in centimetres, heights in millimetres), within 200 m of
// `origin`: the nearest doubles to those decimals, as the import's rounding gives them.
double onGrid(std::mt19937_64& rng, double origin, double unitsPerMetre) {
  const auto units = static_cast<std::uint64_t>(200 * unitsPerMetre);
  return (origin * unitsPerMetre + static_cast<double>(rng() % units)) / unitsPerMetre;
}

TEST(LandXmlRoundTrip, PointsAndTheSurfaceComeBackThroughOpenLandXml) {
  testing::TestProgram written;
  PointStore& points = written.points();
  std::mt19937_64 rng(23);
  for (int i = 0; i < 500; ++i) {
    ASSERT_TRUE(points.reservePoint());
    const double z = i % 7 == 3 ? NO_VALUE_F : onGrid(rng, 100, 1000);
    points.setPoint(points.pointCount(), onGrid(rng, 7501000, 100), onGrid(rng, 5784000, 100), z,
                    PointName::fromText(kSymbols[i % std::size(kSymbols)]), 0);
  }
  ASSERT_EQ(buildTerrainModel(*written.program), TerrainBuildOutcome::Built);
  const TerrainModel& model = written.program->terrain;
  LandXmlContent content;
  content.points = &points;
  content.surface = &model;
  content.surfaceName = "teren";
  std::string error;
  const auto file = written.folder / "pomiar.xml";
  ASSERT_EQ(saveLandXml(file, content, nullptr, error), LandXmlSaveStatus::Saved) << error;

  testing::TestProgram back;
  back.platform.openAnswers.push_back(file);
  back.platform.answers.push_back(DialogResult::Yes);  // the surface as the model
  back.main().MenuClick(MenuCommand::OpenLandXml);
  back.platform.answers.push_back(DialogResult::No);  // "Zapisać punkty?"
  back.main().Button2Click();
  const PointStore& read = back.points();
  ASSERT_EQ(read.pointCount(), points.pointCount());
  for (int i = 1; i <= points.pointCount(); ++i) {
    const auto k = static_cast<std::size_t>(i);
    EXPECT_EQ(read.pointX[k], points.pointX[k]) << i;
    EXPECT_EQ(read.pointY[k], points.pointY[k]) << i;
    EXPECT_EQ(read.pointZ[k], points.pointZ[k]) << i;
    EXPECT_EQ(read.pointName[k].text(), points.pointName[k].text()) << i;
  }

  const TerrainModel& surface = back.program->terrain;
  ASSERT_TRUE(surface.fromSurface());
  EXPECT_EQ(surface.mesh().triangles.size(), model.mesh().triangles.size());
  std::uniform_real_distribution<double> u(-5, 205);
  int inside = 0;
  for (int i = 0; i < 5000; ++i) {
    const double x = 7501000 + u(rng), y = 5784000 + u(rng);
    const auto a = model.heightAt(x, y), b = surface.heightAt(x, y);
    ASSERT_EQ(a.has_value(), b.has_value()) << x << " " << y;
    if (!a) continue;
    ++inside;
    EXPECT_NEAR(*a, *b, 1e-9) << x << " " << y;
  }
  EXPECT_GT(inside, 4000);
}

}  // namespace
}  // namespace merilon
