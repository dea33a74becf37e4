/*
 * Turns the lines of a GSI file into instrument records and hands them to a polar reduction in
 * file order. parseGsiLine splits a line into fixed-width words and reads each word's index, units
 * digit and sign. It converts lengths to metres and angles to radians and stores them in the
 * record. readGsi walks the text line by line, reports progress, and passes each record, code
 * block or unreadable line to the reduction. Before that, it scans the whole text for station
 * eastings; when there are none, the reduction is told to allow a local station.
 */
#include "instrument/gsi_reader.h"

#include <cstdint>
#include <numbers>

#include "instrument/text_lines.h"

namespace merilon {
namespace {

constexpr double kFoot = 0.3048;

enum class Value { Read, Missing, Broken };

// The digits of a word's data; a "-" anywhere in them marks a value the instrument did not have.
Value readDigits(std::string_view data, bool negative, double& out) {
  // A "-" anywhere, even among good digits, makes the value Missing rather than Broken, so the
  // caller skips that word instead of rejecting the line.
  if (data.find('-') != std::string_view::npos) return Value::Missing;
  // Sixteen decimal digits (GSI-16) stay below the int64 limit, so the digit loop cannot overflow.
  std::int64_t number = 0;
  for (const char c : data) {
    if (c < '0' || c > '9') return Value::Broken;
    number = number * 10 + (c - '0');
  }
  out = static_cast<double>(negative ? -number : number);
  return Value::Read;
}

// A length in metres from its units digit; blank or "." counts as millimetres.
bool toLength(char units, double& value) {
  // The value arrives as the raw integer. For example, data 00012345 with units '0' gives 12.345
  // m, and with units '6' gives 1.2345 m. An unknown units digit returns false, and the caller
  // then treats the whole line as Unknown.
  switch (units) {
    case '0':
    case '.':
    case ' ':
      value /= 1000;
      return true;
    case '1':
      value = value / 1000 * kFoot;
      return true;
    case '6':
      value /= 10000;
      return true;
    case '7':
      value = value / 10000 * kFoot;
      return true;
    case '8':
      value /= 100000;
      return true;
    default:
      return false;
  }
}

// An angle in radians from its units digit: gon, decimal degrees, degrees-minutes-seconds with
// tenths of a second (DDDMMSSs), mil.
bool toAngle(char units, double& value) {
  constexpr double degree = std::numbers::pi / 180;
  switch (units) {
    case '2':
      // Gon with five decimals: 10000000 gives 100 gon, which times π/200 is π/2.
      value = value / 100000 * std::numbers::pi / 200;
      return true;
    case '3':
      value = value / 100000 * degree;
      return true;
    // 12345678 splits into 123°, 45′ and 678 tenths of a second (67.8″). That gives 123 + 0.75 +
    // 0.018833 = 123.768833°. Seconds of 60.0″ or more, or minutes of 60 or more, reject the line.
    case '4': {
      const bool negative = value < 0;
      const auto whole = static_cast<std::int64_t>(negative ? -value : value);
      const std::int64_t seconds = whole % 1000;  // with tenths
      const std::int64_t minutes = whole / 1000 % 100;
      if (seconds >= 600 || minutes >= 60) return false;
      const double degrees =
          static_cast<double>(whole / 100000) + minutes / 60.0 + seconds / 36000.0;
      value = (negative ? -degrees : degrees) * degree;
      return true;
    }
    case '5':
      // Mils: the raw value is divided by 10000, and 3200 mils are π.
      value = value / 10000 * std::numbers::pi / 3200;
      return true;
    default:
      return false;
  }
}

// A point name: the data without the zeros that pad it.
std::string nameOf(std::string_view data) {
  // "00000P12" gives "P12". All zeros give "0", so a point named zero keeps a name; empty data
  // gives an empty name.
  const std::size_t first = data.find_first_not_of('0');
  if (first == std::string_view::npos) return data.empty() ? std::string() : std::string("0");
  return std::string(data.substr(first));
}

// Whether any word of the file gives a station's easting (index 84): a word starts after a blank
// and has its sign six characters on.
bool hasStationCoordinates(std::string_view text) {
  for (std::size_t at = text.find(" 84"); at != std::string_view::npos;
       at = text.find(" 84", at + 3)) {
    // The blank sits at `at`, the index at at+1..at+2, the four information characters at
    // at+3..at+6 and the sign at at+7, which is word[6] in parseGsiLine.
    if (at + 7 < text.size() && (text[at + 7] == '+' || text[at + 7] == '-')) return true;
  }
  return false;
}

}  // namespace

GsiLine parseGsiLine(std::string_view line, InstrumentRecord& record) {
  std::size_t p = line.find_first_not_of(' ');
  if (p == std::string_view::npos) return GsiLine::Unknown;
  std::size_t width = 8;
  // A leading "*" marks GSI-16: each word becomes 7 + 16 characters instead of 7 + 8.
  if (line[p] == '*') {
    width = 16;
    ++p;
  }
  // Reset before parsing, so no field of the previous line survives into this one.
  record = InstrumentRecord{};
  bool first = true;
  bool codeBlock = false;
  std::optional<std::string> stationName;
  std::optional<double> stationEast, stationNorth, stationHeight;
  while (true) {
    p = line.find_first_not_of(' ', p);
    if (p == std::string_view::npos) break;
    if (line.size() - p < 7 + width) return GsiLine::Unknown;
    const std::string_view word = line.substr(p, 7 + width);
    p += 7 + width;
    // A word must end at a blank or at the line's end; a longer run of characters breaks the
    // format.
    if (p < line.size() && line[p] != ' ') return GsiLine::Unknown;
    if (word[0] < '0' || word[0] > '9' || word[1] < '0' || word[1] > '9') return GsiLine::Unknown;
    if (word[6] != '+' && word[6] != '-') return GsiLine::Unknown;
    const int index = (word[0] - '0') * 10 + (word[1] - '0');
    const std::string_view data = word.substr(7);
    const char units = word[5];
    if (first) {
      // Only a point line (11) or a code block (41) may start a record. A code block turns on word
      // 43 as the instrument height.
      if (index != 11 && index != 41) return GsiLine::Unknown;
      codeBlock = index == 41;
      first = false;
    }
    if (index == 11 || index == 42) {
      (index == 11 ? record.name : stationName.emplace()) = nameOf(data);
      continue;
    }
    const bool length =
        (index >= 31 && index <= 33) || (index >= 81 && index <= 88) || (codeBlock && index == 43);
    const bool angle = index == 21 || index == 22;
    // Skipped words are never checked for digits, so their contents cannot make the line Unknown.
    if (!length && !angle) continue;  // codes, constants and words the reduction does not use
    double value = 0;
    const Value read = readDigits(data, word[6] == '-', value);
    if (read == Value::Broken) return GsiLine::Unknown;
    if (read == Value::Missing) continue;
    if (!(length ? toLength(units, value) : toAngle(units, value))) return GsiLine::Unknown;
    switch (index) {
      case 21:
        record.horizontalAngle = value;
        break;
      case 22:
        record.zenithAngle = value;
        break;
      case 31:
        record.slopeDistance = value;
        break;
      case 32:
        record.horizontalDistance = value;
        break;
      case 33:
        record.heightDifference = value;
        break;
      case 43:
        record.instrumentHeight = value;
        break;
      case 81:
        record.east = value;
        break;
      case 82:
        record.north = value;
        break;
      case 83:
        record.height = value;
        break;
      case 84:
        stationEast = value;
        break;
      case 85:
        stationNorth = value;
        break;
      case 86:
        stationHeight = value;
        break;
      case 87:
        record.reflectorHeight = value;
        break;
      case 88:
        record.instrumentHeight = value;
        break;
      default:
        break;
    }
  }
  // True only for a line holding nothing after its "*".
  if (first) return GsiLine::Unknown;
  if (codeBlock) {
    // A code block without a station name (42) is passed over; with one, it becomes a station that
    // keeps any instrument height read from word 43.
    if (!stationName) return GsiLine::CodeBlock;
    record.kind = InstrumentRecordKind::Station;
    record.name = *stationName;
    return GsiLine::Record;
  }
  // A station easting or northing turns the line into a station setup. The station's coordinates
  // replace the point's, even when they are empty, and the horizontal angle is dropped so
  // hasObservation is false.
  if (stationEast || stationNorth) {
    record.kind = InstrumentRecordKind::Station;
    record.east = stationEast;
    record.north = stationNorth;
    record.height = stationHeight;
    record.horizontalAngle.reset();
  }
  return GsiLine::Record;
}

bool readGsi(std::string_view text, PolarReduction& reduction, const InstrumentHooks& hooks) {
  TextLines lines(text);
  std::string_view line;
  std::uintmax_t nextProgress = hooks.progressEvery;
  InstrumentRecord record;
  // Decided once over the whole text, before any record reaches the reduction.
  if (!hasStationCoordinates(text)) reduction.allowLocalStation();
  while (lines.next(line)) {
    // The next call is scheduled from the current position, not from the previous mark. When the
    // hook says stop, the reduction keeps whatever it already received.
    if (hooks.progress && lines.position() >= nextProgress) {
      nextProgress = lines.position() + hooks.progressEvery;
      if (hooks.progress(lines.position())) return false;
    }
    // Blank lines are skipped without any call on the reduction.
    if (line.find_first_not_of(' ') == std::string_view::npos) continue;
    switch (parseGsiLine(line, record)) {
      case GsiLine::Record:
        // Set after parsing, because parseGsiLine resets the record.
        record.line = lines.number();
        reduction.add(record);
        break;
      case GsiLine::CodeBlock:
        reduction.passOtherLine();
        break;
      case GsiLine::Unknown:
        reduction.passUnknownLine();
        break;
    }
  }
  return true;
}

}  // namespace merilon
