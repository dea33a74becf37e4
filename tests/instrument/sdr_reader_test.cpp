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
