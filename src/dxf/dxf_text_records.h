// DXF to text records: the points, texts, lines and polylines of a drawing's ENTITIES section
// turned into "x,y,z" and "x,y,z,1|0" lines for the preview pane, so that the text import can take
// them as points. Block references (INSERT, MINSERT, also nested) give the records of their
// blocks' entities in their place, and their attributes are texts. Spot heights drawn as texts
// (TEXT, MTEXT or ATTRIB) become points with the number of the text as their height; other texts,
// objects on hidden layers and the labels of the program's own export give no record, and the log
// counts them and the kinds passed over.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dxf/dxf_pair_reader.h"
#include "shell/settings.h"

namespace merilon {

struct DxfTextHooks {
  // A line for the message log (OCS polylines, unreadable numbers, a broken file).
  std::function<void(const std::string&)> log;
  // Called now and then with the bytes read so far; returns true to stop the conversion.
  std::function<bool(std::uintmax_t bytesRead)> progress;
  // How many bytes may pass between two progress calls.
  std::uintmax_t progressEvery = 1 << 16;
  // How many entities the expansion of blocks may read in all, so that blocks inserting each
  // other many times over cannot make the reading run without end.
  long long mostBlockEntities = 8'000'000;
  // Called now and then during the expansion of a block reference that reads more than
  // expansionProgressEvery entities, with the entities read of it so far and in all; returns
  // true to stop, as progress does.
  std::function<bool(long long done, long long total)> expansionProgress;
  long long expansionProgressEvery = 1 << 14;
};

enum class DxfTextResult { Finished, Aborted };

// Reads the pairs to the end and appends one record per point, text, line end and vertex, in the
// order of the drawing. Entities start only at a group-0 pair inside ENTITIES; each takes its own
// group codes whatever their order; one that is cut off by the end of the file, or holds a number
// that does not read, gives no record (the latter with a log line naming the file's line).
// Coordinates go through the DXFWE mapping and are written with two decimals.
DxfTextResult convertDxfPairsToText(DxfPairReader& reader, const CoordinateMapping& mapping,
                                    std::vector<std::string>& records, const DxfTextHooks& hooks);

}  // namespace merilon
