// GSI lines and files: every units digit and sign of a word, values the instrument left out, and
// whole files reduced from their stations (heights, reflector changes, backsights, line ends).
#include "instrument/gsi_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "instrument/instrument_text_records.h"

namespace merilon {
namespace {

// Full-turn constant used to state the angle expectations in radians.
constexpr double kPi = std::numbers::pi;

struct WordCase {
  const char* line;
  // Pointer to the InstrumentRecord member the case reads, so one table checks every field the
  // same way.
  std::optional<double> InstrumentRecord::*field;
  std::optional<double> expected;  // empty: the value is missing
};

// Each line is a point word naming point 1 and one data word, and the expected value shows how the
// units digit reads the digits: 81..10 takes 00001234 as millimetres, 1.234; 81..16 takes it as
// tenths of a millimetre, 1.2345; 81..11 takes 00001000 as thousandths of a foot, 1000 × 0.3048 /
// 1000 = 0.3048.
TEST(GsiReaderTest, WordsByUnitsDigitAndSign) {
  // For angles, .322 reads 10000000 as 100 gon, .323 reads 09000000 as 90 degrees and .325 reads
  // 16000000 as 1600 mil, each π/2; .324 reads 04530300 as 45°30′30.0″, its last digit being
  // tenths of a second. A full turn in any unit gives 2π, not 0.
  const WordCase cases[] = {
      {"110001+00000001 81..10+00001234", &InstrumentRecord::east, 1.234},
      {"110001+00000001 81..16+00012345", &InstrumentRecord::east, 1.2345},
      {"110001+00000001 81..18+00123456", &InstrumentRecord::east, 1.23456},
      {"110001+00000001 81..11+00001000", &InstrumentRecord::east, 0.3048},
      {"110001+00000001 81..17+00010000", &InstrumentRecord::east, 0.3048},
      {"110001+00000001 82..10-00001234", &InstrumentRecord::north, -1.234},
      {"110001+00000001 83..10+0000----", &InstrumentRecord::height, std::nullopt},
      {"110001+00000001 87...0+00001500", &InstrumentRecord::reflectorHeight, 1.5},
      {"*110001+0000000000000001 88..10+0000000000001324", &InstrumentRecord::instrumentHeight,
       1.324},
      {"110001+00000001 21.322+10000000", &InstrumentRecord::horizontalAngle, kPi / 2},
      {"110001+00000001 21.323+09000000", &InstrumentRecord::horizontalAngle, kPi / 2},
      {"110001+00000001 21.324+04530300", &InstrumentRecord::horizontalAngle,
       (45 + 30 / 60.0 + 30 / 3600.0) * kPi / 180},
      {"110001+00000001 21.324+00000005", &InstrumentRecord::horizontalAngle,
       0.5 / 3600 * kPi / 180},
      {"110001+00000001 21.324+35959599", &InstrumentRecord::horizontalAngle,
       (359 + 59 / 60.0 + 59.9 / 3600.0) * kPi / 180},
      {"110001+00000001 21.322+40000000", &InstrumentRecord::horizontalAngle, 2 * kPi},
      {"110001+00000001 21.323+36000000", &InstrumentRecord::horizontalAngle, 2 * kPi},
      {"110001+00000001 21.325+64000000", &InstrumentRecord::horizontalAngle, 2 * kPi},
      {"*110001+0000000000000001 21.324+0000000035959599", &InstrumentRecord::horizontalAngle,
       (359 + 59 / 60.0 + 59.9 / 3600.0) * kPi / 180},
      {"110001+00000001 22.325+16000000", &InstrumentRecord::zenithAngle, kPi / 2},
      {"*110001+0000000000000001 22.322-0000000010000000", &InstrumentRecord::zenithAngle,
       -kPi / 2},
      {"110001+00000001 31..00+00012345", &InstrumentRecord::slopeDistance, 12.345},
      {"110001+00000001 32..10+00012345", &InstrumentRecord::horizontalDistance, 12.345},
      {"110001+00000001 33..10-00000345", &InstrumentRecord::heightDifference, -0.345},
  };
  // Lines opening with '*' carry 16-digit words and must give the same values as their 8-digit
  // counterparts.
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.line);
    InstrumentRecord record;
    // ASSERT ends the whole test at the first line that is not a record, and the scoped trace
    // names that line.
    ASSERT_EQ(parseGsiLine(c.line, record), GsiLine::Record);
    // Leading zeros of the point word are dropped in both widths, so 00000001 and 0000000000000001
    // both name "1".
    EXPECT_EQ(record.name, "1");
    // A value written as '----' must leave the field empty rather than set to zero.
    ASSERT_EQ((record.*c.field).has_value(), c.expected.has_value());
    if (c.expected) {
      // The tolerance absorbs rounding in the unit conversions, such as the feet factor and the
      // degree, minute and second sum.
      EXPECT_NEAR(*(record.*c.field), *c.expected, 1e-12);
    }
  }
}

// One bad word spoils the whole line. Minutes or seconds out of range, a units digit the quantity
// cannot use, a non-digit, a short word or a missing sign all give Unknown, not a partial record.
TEST(GsiReaderTest, BrokenWordsMakeTheLineUnknown) {
  const char* lines[] = {
      "110001+00000001 21.329+10000000",  // no such units digit for an angle
      "110001+00000001 21.324+00060000",  // 60 minutes
      "110001+00000001 21.324+00000600",  // 60 seconds
      "110001+00000001 81..12+00001000",  // an angle's units for a length
      "110001+00000001 81..10+0000x000",
      "110001+00000001 81..10+0000100",   // a word cut short
      "110001+00000001 81..10*00001000",  // no sign
      "210001+00000001",                  // a line must start with a point or a code block
  };
  for (const char* line : lines) {
    InstrumentRecord record;
    EXPECT_EQ(parseGsiLine(line, record), GsiLine::Unknown) << line;
  }
  InstrumentRecord record;
  // This case sits just inside the limit: 00000599 is 0°00′59.9″ and is still read, while 00000600
  // above, 60 seconds, is refused.
  EXPECT_EQ(parseGsiLine("110001+00000001 21.324+00000599", record), GsiLine::Record);
}

// Holds one whole file, the records it must yield in order, and one text that must appear
// somewhere in the log.
struct FileCase {
  const char* title;
  std::string text;
  std::vector<std::string> records;
  const char* logText;
};

// In the first case the horizontal angle of 100 gon is taken as the azimuth from a local station
// at 0, 0, 0, so a level 10 m sight lands due east, at height 0 + 1.6 − 1.5 = 0.100. In the
// CR-only case the 1.5 reflector height carries to point 2, and point 3's zenith angle of 50 gon
// gives 7.07 m across and 7.071 m up, less a 2.0 reflector: 5.071.
TEST(GsiReaderTest, FilesReducedFromTheirStations) {
  const FileCase cases[] = {
      {"local station, field orientation, heights",
       "110001+00000001 21.322+10000000 22.322+10000000 31..00+00010000 87..10+00001500 "
       "88..10+00001600\r\n",
       {"10.00,0.00,0.100,1"},
       "obliczenia od lokalnego stanowiska 0, 0, 0"},
      {"CR-only lines, reflector height kept and then changed",
       "\r110001+00000001 21.322+00000000 22.322+10000000 31..00+00010000 87..10+00001500\r"
       "110002+00000002 21.322+20000000 22.322+10000000 31..00+00010000\r"
       "110003+00000003 21.322+10000000 22.322+05000000 31..00+00010000 87..10+00002000\r",
       {"0.00,10.00,-1.500,1", "0.00,-10.00,-1.500,2", "7.07,0.00,5.071,3"},
       "kąt poziomy przyjęty jako azymut"},
      {"missing height",
       "110001+00000001 81..10+00001000 82..10+00002000 83..10+0000----\n",
       {"1.00,2.00,-99999999.000,1"},
       "punkty odczytane: 1"},
      {"two stations",
       "110001+0000000S 84..10+00100000 85..10+00200000 86..10+00010000 88..10+00001500\n"
       "110002+00000001 21.322+00000000 22.322+10000000 31..00+00010000 87..10+00001500\n"
       "110003+000000S2 84..10+00300000 85..10+00200000 86..10+00020000 88..10+00001000\n"
       "110004+00000002 21.322+20000000 22.322+10000000 31..00+00005000\n",
       {"100.00,210.00,10.000,1", "300.00,195.00,19.500,2"},
       "Stanowiska: 2, punkty odczytane: 0, punkty obliczone: 2"},
      {"backsight to a point of known coordinates",
       "110001+0000000A 81..10+00100000 82..10+00300000 83..10+00005000\n"
       "110002+0000000S 84..10+00100000 85..10+00200000 86..10+00010000\n"
       "110003+0000000A 21.322+05000000 22.322+10000000 31..00+00100000\n"
       "110004+0000000B 21.322+15000000 22.322+10000000 31..00+00050000\n",
       {"100.00,300.00,5.000,A", "150.00,200.00,10.000,B"},
       "Stanowisko S: orientacja na punkt A, stała orientacji 350.0000 g"},
      {"lines passed over are counted",
       "110001+00000001 81..10+00001000 82..10+00002000 83..10+00003000\n"
       "110002+00000002\n"
       "garbage\n",
       {"1.00,2.00,3.000,1"},
       "Pominięte wiersze: bez współrzędnych 1, nieznany format 1"},
  };
  // In the backsight case, A at 100, 300 lies due north of S at 100, 200 but is read at 50 gon, so
  // the orientation constant is 350 gon. B's reading of 150 gon then becomes 100 gon, 50 m east:
  // 150.00, 200.00. In the two-station case the 1.5 reflector height carries to the second
  // station: 20 + 1.0 − 1.5 = 19.5.
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.title);
    std::vector<std::string> records;
    std::string log;
    InstrumentHooks hooks;
    // Gathers every log line, each ended by a newline, into one string for substring search.
    hooks.log = [&log](const std::string& line) { log += line + "\n"; };
    // Finished is required even for the file with a garbage line, which is counted, not fatal.
    ASSERT_EQ(convertInstrumentText(c.text, records, hooks), InstrumentTextResult::Finished);
    EXPECT_EQ(records, c.records);
    // The log is matched by substring, so each case pins only the line that proves its point.
    EXPECT_NE(log.find(c.logText), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace merilon
