// SDR files: the header's units and order of coordinates, names of 16 and of 4 characters,
// stations, target heights, backsights, notes in a foreign code page, and the corpus counted.
#include "instrument/sdr_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "instrument/instrument_text_records.h"

namespace merilon {
namespace {

// A field left-justified in its width.
std::string f(const std::string& text, std::size_t width) {
  return text + std::string(width - text.size(), ' ');
}
// A name right-justified in its width, as the instruments write them.
std::string n(const std::string& text, std::size_t width) {
  return std::string(width - text.size(), ' ') + text;
}

struct SdrCase {
  const char* title;
  std::string text;
  std::vector<std::string> records;
  const char* logText;
};

TEST(SdrReaderTest, RecordsByTheHeadersLayoutAndUnits) {
  const SdrCase cases[] = {
      {"16-character names, degrees, metres, easting first, notes passed over, a comma in a name",
       "\x02\r\n00NMSDR33 V04-04.02     01-Jan-20 10:00 111121\r\n"
       "13NM\xCD\xEE\xFF \xE7\xE0\xEC\xE5\xF2\xEA\xE0\r\n"
       "08KI             A,B1               2               3               \r\n"
       "02TP" +
           n("ST", 16) + f("100", 16) + f("200", 16) + f("10", 16) + f("1.5", 16) + "\r\n" +
           "03NM" + f("1.2", 16) + "\r\n" + "09F1" + n("ST", 16) + n("P1", 16) + f("10", 16) +
           f("90", 16) + f("90", 16) + "\r\n" + "99XX\r\n" + "x\r\n",
       {"1.00,2.00,3.000,A_B", "110.00,200.00,10.300,P1"},
       "Pominięte wiersze: bez współrzędnych 0, nieznany format 1, inne 1"},
      {"4-character names, gon, feet, northing first, backsight",
       "00NMSDR20 V03-05        01-JAN-00 00:00 221111\n"
       "08KI" +
           n("A", 4) + f("1000", 10) + f("2000", 10) + f("100", 10) + "\n" + "02KI" + n("S", 4) +
           f("0", 10) + f("0", 10) + f("0", 10) + f("0", 10) + "\n" + "07KI" + n("S", 4) +
           n("A", 4) + f("0", 10) + f("100", 10) + "\n" + "09F1" + n("S", 4) + n("B", 4) +
           f("100", 10) + f("100", 10) + f("100", 10) + "\n",
       {"609.60,304.80,30.480,A", "27.26,13.63,0.000,B"},
       "Stanowisko S: orientacja na punkt A"},
  };
  for (const SdrCase& c : cases) {
    SCOPED_TRACE(c.title);
    std::vector<std::string> records;
    std::string log;
    InstrumentHooks hooks;
    hooks.log = [&log](const std::string& line) { log += line + "\n"; };
    ASSERT_EQ(convertInstrumentText(c.text, records, hooks), InstrumentTextResult::Finished);
    EXPECT_EQ(records, c.records);
    EXPECT_NE(log.find(c.logText), std::string::npos) << log;
  }
}

// A header with the given angle and length units (columns 41 and 42), northing first.
std::string header(char angle, char length) {
  return std::string("00NMSDR33 V04-04.02     01-Jan-20 10:00 ") + angle + length + "1111\n";
}
// An instrument record whose vertical angles start at the zenith ('1') or the horizon ('2').
std::string instrument(char zero) { return "01KI1" + std::string(44, ' ') + "1" + zero + "\n"; }
// A station at 0, 0 and the given height, and one observation from it: distance, vertical
// angle, horizontal angle (taken as the azimuth), all in the header's units.
std::string observation(const std::string& height, const std::string& distance,
                        const std::string& vertical, const std::string& horizontal) {
  return "02TP" + n("S", 16) + f("0", 16) + f("0", 16) + f(height, 16) + f("0", 16) + "\n" +
         "09F1" + n("S", 16) + n("P", 16) + f(distance, 16) + f(vertical, 16) + f(horizontal, 16) +
         "\n";
}

struct UnitsCase {
  const char* title;
  std::string text;
  const char* record;  // the observed point's
};

TEST(SdrReaderTest, EveryUnitsCodeOfTheHeader) {
  // Quarter turns put the point 10 east of the station; full turns 10 north.
  const UnitsCase cases[] = {
      {"degrees", header('1', '1') + observation("5", "10", "90", "90"), "10.00,0.00,5.000,P"},
      {"360 degrees", header('1', '1') + observation("5", "10", "90", "360"), "0.00,10.00,5.000,P"},
      {"gon", header('2', '1') + observation("5", "10", "100", "100"), "10.00,0.00,5.000,P"},
      {"400 gon", header('2', '1') + observation("5", "10", "100", "400"), "0.00,10.00,5.000,P"},
      {"mil", header('4', '1') + observation("5", "10", "1600", "1600"), "10.00,0.00,5.000,P"},
      {"6400 mil", header('4', '1') + observation("5", "10", "1600", "6400"), "0.00,10.00,5.000,P"},
      {"feet", header('1', '2') + observation("100", "10", "90", "90"), "3.05,0.00,30.480,P"},
      {"vertical angle from the zenith",
       header('1', '1') + instrument('1') + observation("5", "10", "60", "90"),
       "8.66,0.00,10.000,P"},
      {"vertical angle from the horizon",
       header('1', '1') + instrument('2') + observation("5", "10", "30", "90"),
       "8.66,0.00,10.000,P"},
  };
  for (const UnitsCase& c : cases) {
    SCOPED_TRACE(c.title);
    std::vector<std::string> records;
    ASSERT_EQ(convertInstrumentText(c.text, records, InstrumentHooks{}),
              InstrumentTextResult::Finished);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], c.record);
  }
}

struct SdrCountCase {
  const char* file;
  std::size_t stations, read, reduced, withoutCoordinates;
};

TEST(SdrReaderTest, CorpusFilesCounted) {
  const auto corpus =
      std::filesystem::path(MERILON_SOURCE_DIR) / ".." / "shared" / "corpus" / "instruments";
  if (!std::filesystem::exists(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  // Points read are the 08 records; points reduced the 09 records with a distance; those
  // without one are passed over.
  const SdrCountCase cases[] = {
      {"geoeasy_focus6_1.sdr", 1, 3, 2, 15},       {"geoeasy_focus6_2.sdr", 0, 21, 0, 0},
      {"geoeasy_sdr33_20151125.sdr", 1, 6, 13, 1}, {"geoeasy_sdr33_20151130.sdr", 1, 5, 20, 1},
      {"geoeasy_sdr33_20151204.sdr", 1, 4, 9, 1},  {"tops_sokkia.sdr", 1, 12, 0, 0},
  };
  for (const SdrCountCase& c : cases) {
    SCOPED_TRACE(c.file);
    std::ifstream in(corpus / c.file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    PolarReduction reduction({});
    ASSERT_TRUE(readSdr(text.str(), reduction, InstrumentHooks{}));
    reduction.finish();
    EXPECT_EQ(reduction.stationCount(), c.stations);
    EXPECT_EQ(reduction.pointsRead(), c.read);
    EXPECT_EQ(reduction.pointsReduced(), c.reduced);
    EXPECT_EQ(reduction.withoutCoordinates(), c.withoutCoordinates);
    EXPECT_EQ(reduction.unknownLines(), 0u);
  }
}

}  // namespace
}  // namespace merilon
