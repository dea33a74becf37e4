// The terrain model as the drawing window keeps it: built as a long command from the settings of
// "Model terenu", kept in step with single-point edits, dropped when the points are replaced,
// and its height grid saved as an ASC file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "terrain/terrain_line.h"


namespace merilon {

class Program;
struct ContourSet;
struct DxfTerrainContent;

// The code lines drawn and the underlay's layers offered, as last gathered, with what they came
// from, so that they are gathered again only after a change.
struct TerrainLineCache {
  std::vector<TerrainLine> codeLines;
  std::uint64_t codeLinesKey = ~std::uint64_t{0};
  // What the model was last built with: the underlay's breaklines, and whether the lines from
  // point codes were breaklines too (then an edit of a coded point joins them again and builds
  // the model with the new lines).
  std::vector<TerrainLine> modelDrawingLines;
  bool modelCodeLines = false;
  // The codes of the model's lines from point codes (UTF-8).
  std::unordered_set<std::string> modelLineCodes;
  std::vector<std::string> layers;
  std::filesystem::path layersFile;
  std::uint64_t layersKey = ~std::uint64_t{0};
};

enum class TerrainBuildOutcome { Built, NotBuilt, Aborted };

// Builds the model from the points and the breaklines the terrain settings name: busy cursor,
// progress on the main window's bar and on the drawing window's status line, "Przerwij" with a
// question, the log lines. A model that could not be built or was aborted leaves none.
TerrainBuildOutcome buildTerrainModel(Program& program);

// True when a model exists and matches the points; a model whose points were replaced or
// changed other than through updateTerrainPoint is dropped here.
bool terrainCurrent(Program& program);
// Forgets the model, its contours and its lines (a new point set, an import, an opened file).
void dropTerrain(Program& program);
// After point `index` was edited, appended or taken away (undo of an append) in the drawing
// window, `oldSymbol` being its symbol before (empty for a new point): the model follows it
// vertex by vertex instead of being built again. When the lines from point codes are breaklines
// and the point's old or new symbol takes part in them, the lines are joined again and the
// model is built with them, as a surveyor expects the breakline to follow the point.
void updateTerrainPoint(Program& program, int index, std::string_view oldSymbol);

// The lines from point codes with the last settings, for drawing (made again when the points
// or the alignment change).
const std::vector<TerrainLine>& currentCodeLines(Program& program);

// The underlay's layers that carry lines with heights, for "Model terenu" (reads the underlay's
// file again when it changed).
std::vector<std::string> underlayBreaklineLayers(Program& program);

// "Zapisz siatkę wysokości (ASC)…": the cell size asked in its dialog, then the save dialog and
// the grid over the model's extent.
void saveHeightGridCommand(Program& program);

// What "Generuj DXF3D" asks for its boxes "Warstwice" and "Linie z kodów": the contours of the
// model (built first when there is none, with the settings of "Model terenu") into `contours`,
// and the lines from point codes. False when the model could not be had (the build said why, or
// was stopped): the export then writes nothing.
bool terrainExportContent(Program& program, bool wantContours, bool wantCodeLines,
                          ContourSet& contours, DxfTerrainContent& content);

}  // namespace merilon
