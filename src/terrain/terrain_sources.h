// The breaklines a terrain model is built with, gathered from what the user chose: the lines
// with heights of a DXF drawing's layers and the lines of the point codes, with the log lines
// that say what was taken and what was left out. The dialog "Model terenu" and merilon-cli's
// terrain options both come through here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "terrain/code_lines.h"
#include "terrain/dxf_breaklines.h"
#include "terrain/terrain_line.h"

namespace merilon {

class Alignment;
class PointStore;

struct TerrainSourceSettings {
  // "Linie nieciągłości z podkładu DXF": the drawing (none when empty) and its layers to take;
  // no layer named: every layer that holds a line with a height.
  std::filesystem::path breaklineFile;
  DxfLayerFilter breaklineLayers;
  // "Linie z kodów punktów".
  bool codeLines = false;
  CodeLineSettings codeLineSettings;
};

struct TerrainSources {
  // Every line for the model: the drawing's first, then those of the codes. Lines drawn in 2D
  // (isFlatLine) are among them; the model leaves them out and counts them.
  std::vector<TerrainLine> breaklines;
  int drawingLines = 0, flatDrawingLines = 0, codeLines = 0;
  std::vector<std::string> log;
};

enum class TerrainSourcesStatus { Ok, CannotRead, Aborted };

struct TerrainSourceHooks {
  // Called now and then with the bytes of the drawing read so far; returns true to stop.
  std::function<bool(std::uintmax_t bytesRead)> progress;
  std::uintmax_t progressEvery = 1 << 16;
};

// Gathers the lines. CannotRead: the drawing could not be opened or is binary DXF, `error`
// tells why in a sentence for a message. The alignment (null or empty: none) places the lines
// along the road.
TerrainSourcesStatus collectTerrainSources(const PointStore& points, Alignment* alignment,
                                           const TerrainSourceSettings& settings,
                                           const TerrainSourceHooks& hooks, TerrainSources& out,
                                           std::string& error);

// The layers of the drawing that hold a line with a height, for the list of layers to tick (read
// from the file, as the underlay keeps no heights). CannotRead as for collectTerrainSources.
TerrainSourcesStatus readBreaklineLayers(const std::filesystem::path& file,
                                         const TerrainSourceHooks& hooks,
                                         std::vector<DxfBreaklineLayer>& layers,
                                         std::string& error);

// "KR, SK" or "A,B" of an option or a field: the names between commas, blanks around them
// ignored.
DxfLayerFilter parseLayerList(std::string_view text);

}  // namespace merilon
