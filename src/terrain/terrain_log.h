// What a terrain model build tells the user: the log lines after a build and the message when
// no model came out of it (the drawing window and merilon-cli show the same texts).
#pragma once

#include <string>
#include <vector>

#include "terrain/terrain_model.h"

namespace merilon {

// "Model terenu: punkty N, trójkąty T, linie nieciągłości L", the time, and a line for each kind
// of input left out.
std::vector<std::string> terrainBuildLogLines(const TerrainBuildReport& report);

// The message for a build that gave no model; empty for Built.
std::string terrainBuildMessage(TerrainBuildStatus status);

}  // namespace merilon
