// The terrain's longitudinal profile: its height along the alignment's axis at every crossing of
// a triangle edge and at every main point between two chainages, and its text file of
// "chainage,height" lines.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace merilon {

class Alignment;
class TerrainModel;

struct ProfilePoint {
  double chainage = 0;
  double height = 0;
  bool mainPoint = false;  // a main point of the alignment (or an end of the range)
};

enum class SurfaceProfileStatus { Done, EmptyRange, EmptyModel, NoPoints };

// True when the range holds no whole centimetre after `from` up to `to`.
bool surfaceProfileRangeEmpty(double from, double to);

// The profile from `from` to `to` (ascending chainage, each centimetre once). Curves are followed
// by chords short enough that no place lies more than a millimetre off the axis; a crossing
// found on a chord is put at the chord's chainage there. Parts outside the model have no points.
SurfaceProfileStatus surfaceProfile(const TerrainModel& model, Alignment& alignment, double from,
                                    double to, std::vector<ProfilePoint>& points);

std::string surfaceProfileStatusMessage(SurfaceProfileStatus status, double from, double to);

// The file's lines: "chainage,height" with two decimals.
std::vector<std::string> surfaceProfileText(const std::vector<ProfilePoint>& points);

// Writes the lines (code page 1250, CR LF) through the safe writer; false with the reason.
bool writeSurfaceProfile(const std::filesystem::path& path, const std::vector<ProfilePoint>& points,
                         std::string& error);

}  // namespace merilon
