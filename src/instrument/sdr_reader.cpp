#include "instrument/sdr_reader.h"

#include <algorithm>
#include <numbers>
#include <vector>

#include "instrument/text_lines.h"
#include "platform/number_text.h"

namespace merilon {
namespace {

constexpr double kFoot = 0.3048;

// Field text without the blanks and NUL bytes that pad it.
std::string_view trimField(std::string_view field) {
  const std::string_view padding(" \t\0", 3);
  const std::size_t first = field.find_first_not_of(padding);
  if (first == std::string_view::npos) return {};
  return field.substr(first, field.find_last_not_of(padding) - first + 1);
}

struct Settings {
  double angleToRadians = std::numbers::pi / 180;
  double lengthToMetres = 1;
  bool eastFirst = false;
  // Vertical angles measured up from the horizon instead of down from the zenith.
  bool fromHorizon = false;
  // The short layout: names of 4 characters, numbers of 10.
  bool shortLayout = false;
};

// Settings from the header's columns 41 to 45, after the date: the angle units (1 degrees,
// 2 gon, 4 mil), the length units (1 metres, 2 feet), pressure, temperature, and the order of the
// coordinates (1 northing first, 2 easting first).
Settings readHeader(std::string_view line) {
  Settings settings;
  // The station scan meets every "00" line, however short: a header cut short keeps the
  // defaults for what it lacks.
  settings.shortLayout = line.size() >= 4 && line.substr(4, 4) == "SDR2";
  if (line.size() < 45) return settings;
  const std::string_view units = line.substr(40, 5);
  if (units[0] == '2') settings.angleToRadians = std::numbers::pi / 200;
  if (units[0] == '4') settings.angleToRadians = std::numbers::pi / 3200;
  if (units[1] == '2') settings.lengthToMetres = kFoot;
  settings.eastFirst = units[4] == '2';
  return settings;
}

// The instrument record's column 51 tells where vertical angles start: 1 zenith, 2 horizon.
void readInstrument(std::string_view line, Settings& settings) {
  settings.fromHorizon = line.size() >= 51 && line[50] == '2';
}

class SdrRecord {
 public:
  SdrRecord(std::string_view body, const Settings& settings) : body_(body), settings_(settings) {}

  // The fields in order: names and numbers, each of its layout's width.
  std::string_view name() { return take(settings_.shortLayout ? 4 : 16); }
  std::string_view text() { return take(settings_.shortLayout ? 10 : 16); }
  // A number field: empty when blank; false when it holds something that is not a number.
  bool number(std::optional<double>& out, double scale) {
    const std::string_view field = text();
    if (field.empty()) return true;
    const std::optional<double> value = parseDouble(field);
    if (!value) return false;
    out = *value * scale;
    return true;
  }

 private:
  std::string_view take(std::size_t width) {
    const std::string_view field = body_.substr(std::min(position_, body_.size()), width);
    position_ += width;
    return trimField(field);
  }

  std::string_view body_;
  const Settings& settings_;
  std::size_t position_ = 0;
};

enum class SdrLine { Record, Passed, Other, Unknown };

SdrLine parseSdrLine(std::string_view line, const Settings& settings, InstrumentRecord& record) {
  record = InstrumentRecord{};
  SdrRecord fields(line.substr(4), settings);
  const double length = settings.lengthToMetres;
  const double angle = settings.angleToRadians;
  const std::string_view type = line.substr(0, 2);
  std::optional<double> first, second;
  bool ok = true;
  auto coordinates = [&] {
    ok = fields.number(first, length) && fields.number(second, length) &&
         fields.number(record.height, length);
    (settings.eastFirst ? record.east : record.north) = first;
    (settings.eastFirst ? record.north : record.east) = second;
  };
  if (type == "02") {
    record.kind = InstrumentRecordKind::Station;
    record.name = fields.name();
    coordinates();
    ok = ok && fields.number(record.instrumentHeight, length);
  } else if (type == "03") {
    record.kind = InstrumentRecordKind::TargetHeight;
    ok = fields.number(record.reflectorHeight, length) && record.reflectorHeight.has_value();
  } else if (type == "07") {
    record.kind = InstrumentRecordKind::Backsight;
    record.name = fields.name();
    record.target = fields.name();
    ok = fields.number(record.backsightAzimuth, angle) &&
         fields.number(record.horizontalAngle, angle);
  } else if (type == "08") {
    record.name = fields.name();
    coordinates();
  } else if (type == "09") {
    // From, to, slope distance, zenith angle, horizontal angle.
    fields.name();
    record.name = fields.name();
    ok = fields.number(record.slopeDistance, length) && fields.number(record.zenithAngle, angle) &&
         fields.number(record.horizontalAngle, angle);
    if (settings.fromHorizon && record.zenithAngle) {
      record.zenithAngle = std::numbers::pi / 2 - *record.zenithAngle;
    }
  } else if (type == "00" || type == "01" || type == "06" || type == "10" || type == "13") {
    // The header, the instrument, the job, the scale and notes in any code page.
    return SdrLine::Passed;
  } else {
    return SdrLine::Other;
  }
  return ok ? SdrLine::Record : SdrLine::Unknown;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether any station record (02) of the file gives the station's coordinates.
bool hasStationCoordinates(std::string_view text) {
  TextLines lines(text);
  std::string_view line;
  Settings settings;
  InstrumentRecord record;
  while (lines.next(line)) {
    if (line.substr(0, 2) == "00") settings = readHeader(line);
    if (line.substr(0, 2) == "01") readInstrument(line, settings);
    if (line.substr(0, 2) == "02" && line.size() >= 4 &&
        parseSdrLine(line, settings, record) == SdrLine::Record && record.east && record.north) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool readSdr(std::string_view text, PolarReduction& reduction, const InstrumentHooks& hooks) {
  TextLines lines(text);
  std::string_view line;
  std::uintmax_t nextProgress = hooks.progressEvery;
  Settings settings;
  InstrumentRecord record;
  if (!hasStationCoordinates(text)) reduction.allowLocalStation();
  while (lines.next(line)) {
    if (hooks.progress && lines.position() >= nextProgress) {
      nextProgress = lines.position() + hooks.progressEvery;
      if (hooks.progress(lines.position())) return false;
    }
    // Transfer programs frame the file with STX and ETX and a checksum.
    if (trimField(line).empty() || line[0] == '\x02' || line[0] == '\x03') continue;
    if (line.size() < 4 || !isDigit(line[0]) || !isDigit(line[1])) {
      reduction.passUnknownLine();
      continue;
    }
    if (line.substr(0, 2) == "00") settings = readHeader(line);
    if (line.substr(0, 2) == "01") readInstrument(line, settings);
    switch (parseSdrLine(line, settings, record)) {
      case SdrLine::Record:
        record.line = lines.number();
        reduction.add(record);
        break;
      case SdrLine::Passed:
        break;
      case SdrLine::Other:
        reduction.passOtherLine();
        break;
      case SdrLine::Unknown:
        reduction.passUnknownLine();
        break;
    }
  }
  return true;
}

}  // namespace merilon
