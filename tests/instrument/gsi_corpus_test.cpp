// The GSI files of the corpus: each reads whole, with its stations and points counted; the
// instrument's own coordinates agree with the reduction of its observations after each station
// record; the first polar observation of a file without stations lands where its words put it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

#include "instrument/gsi_reader.h"
#include "instrument/instrument_text_records.h"
#include "platform/number_text.h"

namespace merilon {
namespace {

std::filesystem::path corpus() {
  return std::filesystem::path(MERILON_SOURCE_DIR) / ".." / "shared" / "corpus" / "instruments";
}

std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Reading {
  PolarReduction reduction;
  std::string log;
  explicit Reading(const std::string& text)
      : reduction([this](const std::string& line) { log += line + "\n"; }) {
    EXPECT_TRUE(readGsi(text, reduction, InstrumentHooks{}));
    reduction.finish();
  }
};

struct CountCase {
  const char* file;
  std::size_t stations, read, reduced, withoutCoordinates;
};

TEST(GsiCorpusTest, EveryFileReadsWithItsStationsAndPointsCounted) {
  if (!std::filesystem::exists(corpus())) GTEST_SKIP() << "no corpus at " << corpus();
  const CountCase cases[] = {
      // 48 coordinate lines.
      {"geoeasy_coords.gsi", 0, 48, 0, 0},
      // 23 sightings; the first two have no distance and aim at no known point.
      {"tops_RILIEVO.gsi", 1, 0, 21, 2},
      // 343 sightings from one local station.
      {"tops_leica_gsi16_gurob.gsi", 1, 0, 343, 0},
      // 4 station lines; 689 lines with the instrument's coordinates; 3 sightings of which the
      // first aims at a known point and orients its station; 2 sightings before any station.
      {"tops_leica_gsi8_ertola.gsi", 4, 689, 3, 2},
      // 22 stations in code blocks; 1400 sightings, of which 14 orient their stations.
      {"geoeasy_network.GSI", 22, 0, 1386, 0},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.file);
    Reading reading(readAll(corpus() / c.file));
    EXPECT_EQ(reading.reduction.stationCount(), c.stations);
    EXPECT_EQ(reading.reduction.pointsRead(), c.read);
    EXPECT_EQ(reading.reduction.pointsReduced(), c.reduced);
    EXPECT_EQ(reading.reduction.withoutCoordinates(), c.withoutCoordinates);
    EXPECT_EQ(reading.reduction.unknownLines(), 0u);
  }
}

long long wholeMillimetres(double metres) { return std::llround(metres * 1000); }

TEST(GsiCorpusTest, InstrumentCoordinatesAgreeWithTheReductionAfterEachStationRecord) {
  if (!std::filesystem::exists(corpus())) GTEST_SKIP() << "no corpus at " << corpus();
  const std::string text = readAll(corpus() / "tops_leica_gsi8_ertola.gsi");
  Reading reading(text);
  // Station records are the lines with the station's coordinates (word 84).
  std::vector<std::size_t> stationLines;
  std::size_t number = 1;
  for (std::size_t start = 0; start < text.size(); ++number) {
    const std::size_t end = text.find('\n', start);
    if (text.substr(start, end - start).find(" 84..") != std::string::npos) {
      stationLines.push_back(number);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  ASSERT_EQ(stationLines.size(), 4u);
  std::size_t agreeing = 0;
  double firstDisagreement = 0;
  for (const InstrumentPoint& point : reading.reduction.points()) {
    if (point.line < stationLines.front() || !point.checkDifference) continue;
    if (firstDisagreement > 0) continue;
    const bool agrees =
        std::llabs(wholeMillimetres(*point.checkEast) - wholeMillimetres(point.east)) <= 1 &&
        std::llabs(wholeMillimetres(*point.checkNorth) - wholeMillimetres(point.north)) <= 1 &&
        std::llabs(wholeMillimetres(*point.checkHeight) - wholeMillimetres(*point.height)) <= 1;
    if (agrees) {
      ++agreeing;
    } else {
      firstDisagreement = *point.checkDifference;
    }
  }
  // 25 points after the first station and 92 after the last, until the set-up changes at the
  // sighting of point 1100 without a station record.
  EXPECT_EQ(agreeing, 25u + 92u);
  ASSERT_GT(firstDisagreement, 0.1);
  EXPECT_NE(reading.log.find("Stanowisko STAZLIB4: największa różnica współrzędnych instrumentu "
                             "i obliczonych " +
                             formatFixed(firstDisagreement, 2)),
            std::string::npos)
      << reading.log;
}

TEST(GsiCorpusTest, FirstSightingFromALocalStationLiesWhereItsWordsPutIt) {
  if (!std::filesystem::exists(corpus())) GTEST_SKIP() << "no corpus at " << corpus();
  std::vector<std::string> records;
  std::string log;
  InstrumentHooks hooks;
  hooks.log = [&log](const std::string& line) { log += line + "\n"; };
  ASSERT_EQ(convertInstrumentText(readAll(corpus() / "tops_leica_gsi16_gurob.gsi"), records, hooks),
            InstrumentTextResult::Finished);
  ASSERT_FALSE(records.empty());
  // *110002+00000000GDEM5415 21.024+0000000003545100 22.024+0000000009117510
  // 31...0+0000000000013825 87...0+0000000000001300 88...0+0000000000001324
  constexpr double degree = std::numbers::pi / 180;
  const double horizontal = (35 + 45 / 60.0 + 10.0 / 3600) * degree;
  const double zenith = (91 + 17 / 60.0 + 51.0 / 3600) * degree;
  const double distance = 13.825 * std::sin(zenith);
  const std::string expected = formatFixed(distance * std::sin(horizontal), 2) + "," +
                               formatFixed(distance * std::cos(horizontal), 2) + "," +
                               formatFixed(1.324 + 13.825 * std::cos(zenith) - 1.300, 3) +
                               ",GDEM5415";
  EXPECT_EQ(records.front(), expected);
  EXPECT_NE(log.find("obliczenia od lokalnego stanowiska 0, 0, 0"), std::string::npos);
  EXPECT_NE(log.find("kąt poziomy przyjęty jako azymut"), std::string::npos);
}

}  // namespace
}  // namespace merilon
