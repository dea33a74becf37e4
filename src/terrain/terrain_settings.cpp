/*
 * Loads and saves the terrain settings as KEY,value lines in code page 1250. The reader checks
 * each number with the same range functions the header declares and keeps the earlier value for
 * any line it rejects. The writer puts the scalar settings first, in a fixed order, then one
 * WARSTWA line per breakline layer, and the reader appends those layers back in file order.
 */
#include "terrain/terrain_settings.h"

#include <cmath>

#include "platform/number_text.h"
#include "platform/text_file.h"
#include "points/numeric_helpers.h"

namespace merilon {

// Both bounds are inclusive: 0.01 and 1000 pass, 0.009 fails, and NaN fails both comparisons.
bool validContourInterval(double interval) {
  return interval >= kMinContourInterval && interval <= kMaxContourInterval;
}

bool validIndexEvery(int every) { return every >= 1 && every <= kMaxIndexEvery; }

// Zero is rejected here, so MAXBOK's 0 for no limit has to be let through by its caller
// separately.
bool validLength(double metres) { return std::isfinite(metres) && metres > 0; }

void readTerrainSettings(const std::filesystem::path& file, TerrainSettings& settings) {
  std::vector<std::string> lines;
  std::string error;
  // A missing or unreadable file returns before the layer list is cleared, so the caller's
  // settings stay whole; the read error is dropped.
  if (!fileExists(file) || !readCp1250Lines(file, lines, error)) return;
  settings.breaklineLayers.clear();
  for (const std::string& line : lines) {
    // KEY,value: the value is the rest of the line (layer names and code lists hold commas).
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos) continue;
    const std::string_view key = trimBlanks(std::string_view(line).substr(0, comma));
    const std::string_view value = std::string_view(line).substr(comma + 1);
    const auto number = parseSavedDouble(value);
    if (key == "WARSTWA") {
      // The layer name is kept untrimmed, exactly as written after the comma.
      if (!value.empty()) settings.breaklineLayers.emplace_back(value);
    } else if (key == "LINIEKODOW") {
      // Only exactly 0 or 1 is taken; 2 or 0.5 leaves codeLines as it was.
      if (number && (*number == 0 || *number == 1)) settings.codeLines = *number == 1;
    } else if (key == "KODYLINII") {
      settings.lineCodes = std::string(trimBlanks(value));
    } else if (key == "PRZERWA") {
      if (number && validLength(*number)) settings.lineGap = *number;
    } else if (key == "MAXBOK") {
      if (number && (*number == 0 || validLength(*number))) settings.maxBorderEdge = *number;
    } else if (key == "CIECIE") {
      if (number && validContourInterval(*number)) settings.contourInterval = *number;
    } else if (key == "OCZKO") {
      if (number && validLength(*number)) settings.gridCell = *number;
    } else if (key == "GLOWNA") {
      const auto every = parseInt32(value);
      if (every && validIndexEvery(*every)) settings.indexEvery = *every;
    }
  }
}

bool writeTerrainSettings(const std::filesystem::path& file, const TerrainSettings& settings,
                          std::string& error) {
  std::vector<std::string> lines = {
      "LINIEKODOW," + formatInt(settings.codeLines ? 1 : 0),
      "KODYLINII," + settings.lineCodes,
      "PRZERWA," + formatGeneral(settings.lineGap),
      "MAXBOK," + formatGeneral(settings.maxBorderEdge),
      "CIECIE," + formatGeneral(settings.contourInterval),
      "GLOWNA," + formatInt(settings.indexEvery),
      "OCZKO," + formatGeneral(settings.gridCell),
  };
  for (const std::string& layer : settings.breaklineLayers) lines.push_back("WARSTWA," + layer);
  return writeCp1250Lines(file, lines, error);
}

}  // namespace merilon
