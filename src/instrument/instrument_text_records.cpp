/*
 * Tells GSI from SDR by the first line with content, feeds the text to the matching reader and a
 * polar reduction, and writes each reduced point as the record "east,north,height,name". East and
 * north get two decimals and height three; a point without a height gets NO_VALUE_F. Commas and
 * control characters in names become "_", so every record keeps four fields.
 */
#include "instrument/instrument_text_records.h"

#include "instrument/gsi_reader.h"
#include "instrument/polar_reduction.h"
#include "instrument/sdr_reader.h"
#include "instrument/text_lines.h"
#include "platform/cp1250.h"
#include "platform/number_text.h"
#include "points/no_value.h"

namespace merilon {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool looksLikeGsi(std::string_view line) {
  std::size_t width = 8;
  if (!line.empty() && line[0] == '*') {
    line.remove_prefix(1);
    width = 16;
  }
  // Only the first word is tested: index 11 or 41, a sign at offset 6, and enough characters for a
  // whole word. For example, "110001+00000P12" has 15 characters, which is exactly 7 + 8.
  return line.size() >= 7 + width && isDigit(line[0]) && isDigit(line[1]) &&
         (line[6] == '+' || line[6] == '-') &&
         (line.substr(0, 2) == "11" || line.substr(0, 2) == "41");
}

bool looksLikeSdr(std::string_view line) {
  // The first SDR line must be "00" followed by two capital letters.
  return line.size() >= 4 && line.substr(0, 2) == "00" && line[2] >= 'A' && line[2] <= 'Z' &&
         line[3] >= 'A' && line[3] <= 'Z';
}

}  // namespace

InstrumentFormat detectInstrumentFormat(std::string_view text) {
  TextLines lines(text);
  std::string_view line;
  while (lines.next(line)) {
    // Transfer programs leave control characters (STX, NUL) before the first record.
    const std::size_t start = line.find_first_not_of(std::string_view(" \t\x02\x03\0", 5));
    if (start == std::string_view::npos) continue;
    line.remove_prefix(start);
    if (looksLikeGsi(line)) return InstrumentFormat::Gsi;
    if (looksLikeSdr(line)) return InstrumentFormat::Sdr;
    // Only the first line with content decides; no later line is looked at.
    return InstrumentFormat::Unknown;
  }
  return InstrumentFormat::Unknown;
}

InstrumentTextResult convertInstrumentText(std::string_view text, std::vector<std::string>& records,
                                           const InstrumentHooks& hooks) {
  // The format is detected again here, so this function does not depend on the caller having
  // checked it.
  const InstrumentFormat format = detectInstrumentFormat(text);
  if (format == InstrumentFormat::Unknown) return InstrumentTextResult::UnknownFormat;
  PolarReduction reduction(hooks.log);
  const bool read = format == InstrumentFormat::Gsi ? readGsi(text, reduction, hooks)
                                                    : readSdr(text, reduction, hooks);
  if (!read) return InstrumentTextResult::Aborted;
  // Must run before points() is read. Records are appended to whatever the vector already holds.
  reduction.finish();
  std::string record;
  records.reserve(records.size() + reduction.points().size());
  for (const InstrumentPoint& point : reduction.points()) {
    record.clear();
    appendFixed(record, point.east, 2);
    record.push_back(',');
    appendFixed(record, point.north, 2);
    record.push_back(',');
    appendFixed(record, point.height.value_or(NO_VALUE_F), 3);
    record.push_back(',');
    // Names are bytes of the instrument's code page; the program's own is 1250. A comma or a
    // control character would break the record's fields.
    std::string name = point.name;
    for (char& c : name) {
      if (c == ',' || (static_cast<unsigned char>(c) < 0x20)) c = '_';
    }
    // Pure ASCII names are kept as they are; any other name is decoded from code page 1250.
    record += isAscii(name) ? name : decodeCp1250(name);
    records.push_back(record);
  }
  return InstrumentTextResult::Finished;
}

}  // namespace merilon
