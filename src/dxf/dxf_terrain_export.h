// The terrain in DXF drawings: contours as 2D POLYLINE entities at their heights (intermediate on
// "WARSTIN", index on "WARSTGL" with their height labels), the lines joined from point codes as
// 3D POLYLINE on "LINIE", and the contour drawing `merilon-cli contours` writes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "terrain/contours.h"
#include "terrain/terrain_line.h"

namespace merilon {

class DxfWriter;
struct Settings;

// Entities take the colour of their layer.
inline constexpr int kDxfColourByLayer = 256;

// The polylines of `contours` and, with labelHeight above 0, the labels of the index contours.
void writeContourEntities(DxfWriter& writer, const ContourSet& contours, double labelHeight);

// One 3D polyline per line of two vertices or more.
void writeCodeLineEntities(DxfWriter& writer, const std::vector<TerrainLine>& lines);

// A whole release-12 drawing of the contours alone, with the program's header, support texts and
// layer table; false with the system's reason in `error`.
bool writeContourDrawing(const std::filesystem::path& path, const Settings& settings,
                         const std::filesystem::path& programFolder, const ContourSet& contours,
                         double labelHeight, std::string& error);

}  // namespace merilon
