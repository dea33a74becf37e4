// Breaklines of the terrain model read from a DXF drawing: the LINE, 3DLINE, POLYLINE (2D at
// its elevation, and 3D) and LWPOLYLINE (at its elevation) entities with their heights, those of
// the blocks that INSERT entities place included, one line per entity named after its layer.
// The drawing is read again from its file: the underlay the drawing window holds keeps the plan
// only, without heights.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "dxf/dxf_pair_reader.h"
#include "terrain/terrain_line.h"

namespace merilon {

struct DxfBreaklineHooks {
  // A line for the message log (unreadable numbers, entities left out, a broken file).
  std::function<void(const std::string&)> log;
  // Called now and then with the bytes read so far; returns true to stop the reading.
  std::function<bool(std::uintmax_t bytesRead)> progress;
  std::uintmax_t progressEvery = 1 << 16;
  // How many entities the expansion of blocks may read in all, and how many vertices the lines
  // may hold in all, so that blocks placing each other many times over cannot make the reading
  // run or grow without end.
  long long mostBlockEntities = 8'000'000;
  long long mostVertices = 10'000'000;
};

enum class DxfBreaklineResult { Finished, Aborted };

// The layers to take, by name (UTF-8), compared as DXF compares them: without regard to the case
// of ASCII letters. Empty: every layer.
using DxfLayerFilter = std::set<std::string>;

// The lines of the drawing on the layers of `filter`, in the order of the file, each with its
// layer's name as the code (UTF-8, decoded as the drawing's release and code page say). Entities
// on a layer switched off or frozen, or marked invisible, are left out and counted in one log
// line; so are polygon and face meshes. A bulged segment is taken as its chord: a breakline's
// heights are linear between its vertices. Lines whose every height is 0 (drawn in 2D) are
// returned as well: the model leaves them out and counts them (isFlatLine).
DxfBreaklineResult readDxfBreaklines(DxfPairReader& reader, const DxfLayerFilter& filter,
                                     const DxfBreaklineHooks& hooks,
                                     std::vector<TerrainLine>& lines);

// A line drawn without heights: every vertex at height 0.
bool isFlatLine(const TerrainLine& line);

// A layer of the drawing that holds lines with heights, for the list of layers to tick.
struct DxfBreaklineLayer {
  std::string name;         // UTF-8, as the drawing writes it
  long long lines = 0;      // with a height somewhere
  long long flatLines = 0;  // every height 0
};

// The layers that hold at least one line with a height, sorted by name.
std::vector<DxfBreaklineLayer> breaklineLayers(const std::vector<TerrainLine>& lines);

// The key a layer name is compared by: ASCII letters in capitals.
std::string layerNameKey(std::string_view name);

}  // namespace merilon
