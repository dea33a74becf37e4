/*
 * Samples the terrain height along the alignment axis. The range is split at main points, and each
 * element is split into chords; chordLength picks the chord length from the element's smallest
 * radius. The model reports where each chord crosses triangle edges, and every crossing becomes a
 * profile point at an interpolated chainage. The range ends and the inner main points are added
 * with their own heights. The points are then sorted and reduced to one per centimetre. Separate
 * functions turn a status into a message and write the points as "chainage,height" text.
 */
#include "alignment/surface_profile.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "alignment/alignment.h"
#include "alignment/alignment_geometry.h"
#include "alignment/surface_sections.h"
#include "platform/number_text.h"
#include "platform/text_file.h"
#include "terrain/terrain_model.h"

namespace merilon {
namespace {

// The chord of a curve of radius R that lies at most this far from the arc: s = L² / 8R.
constexpr double kChordSagitta = 0.001;
// The chord length is kept between 5 cm and 20 m, however small or large the radius.
constexpr double kShortestChord = 0.05;
constexpr double kLongestChord = 20;

// With s = 0.001, R = 500 gives √(8·500·0.001) = 2 m, R = 100 gives about 0.89 m, and R = 100000
// gives about 28 m, which is cut to 20.
double chordLength(Alignment& alignment, int element) {
  const double radius = std::fabs(smallestRadius(alignment, element));
  // A zero radius gives an infinite chord, so surfaceProfile crosses that element in one piece.
  if (radius == 0) return std::numeric_limits<double>::infinity();
  return std::clamp(std::sqrt(8 * radius * kChordSagitta), kShortestChord, kLongestChord);
}

}  // namespace

// Compares the centimetres the file would show. With from = 10.004 and to = 10.001, both become
// 1000, so the range is empty.
bool surfaceProfileRangeEmpty(double from, double to) {
  return !(chainageCentimetres(to) > chainageCentimetres(from));
}

SurfaceProfileStatus surfaceProfile(const TerrainModel& model, Alignment& alignment, double from,
                                    double to, std::vector<ProfilePoint>& points) {
  points.clear();
  if (surfaceProfileRangeEmpty(from, to)) return SurfaceProfileStatus::EmptyRange;
  // A point whose position lies outside the model (no height) is simply left out, so gaps in the
  // model leave gaps in the profile.
  auto addAt = [&](double c, bool main) {
    double x, y, azimuth;
    pointAtChainage(alignment, c, x, y, azimuth);
    if (const auto z = model.heightAt(x, y)) points.push_back(ProfilePoint{c, *z, main});
  };
  addAt(from, true);
  std::vector<TerrainCrossing> crossings;
  // The elements in the range; before the first and beyond the last main point the axis runs
  // straight on.
  std::vector<double> breaks{from};
  // Only main points strictly inside the range become breaks. One equal to an end is already
  // covered by from or to.
  for (int k = alignment.first; k <= alignment.count; ++k) {
    const double c = alignment.chainage[static_cast<std::size_t>(k)];
    if (c > from && c < to) {
      breaks.push_back(c);
    }
  }
  breaks.push_back(to);
  for (std::size_t e = 0; e + 1 < breaks.size(); ++e) {
    const double start = breaks[e], end = breaks[e + 1];
    // The element running from this break: the one opened by the last main point at or before.
    int element = alignment.first - 1;
    for (int k = alignment.first; k < alignment.count; ++k) {
      if (alignment.chainage[static_cast<std::size_t>(k)] <= start) element = k;
    }
    // At or past the last main point the axis is treated as a straight extension, so no chord
    // length is taken.
    if (start >= alignment.chainage[static_cast<std::size_t>(alignment.count)]) {
      element = alignment.first - 1;
    }
    const double chord = element >= alignment.first ? chordLength(alignment, element)
                                                    : std::numeric_limits<double>::infinity();
    // A 30 m element with 2 m chords gives ceil(15) = 15 pieces. A straight section is crossed in
    // one.
    const int pieces =
        std::isinf(chord) ? 1 : std::max(1, static_cast<int>(std::ceil((end - start) / chord)));
    double x0, y0, a0;
    // Each chord starts where the previous one ended, so only its end point has to be computed in
    // the loop.
    pointAtChainage(alignment, start, x0, y0, a0);
    for (int i = 1; i <= pieces; ++i) {
      const double c0 = start + (end - start) * (i - 1) / pieces;
      const double c1 = i == pieces ? end : start + (end - start) * i / pieces;
      double x1, y1, a1;
      pointAtChainage(alignment, c1, x1, y1, a1);
      model.crossingsAlong(x0, y0, x1, y1, crossings);
      for (const TerrainCrossing& c : crossings) {
        // The chord's own ends are no crossings (the range ends and main points come apart).
        if (c.t <= 1e-9 || c.t >= 1 - 1e-9) continue;
        // The crossing's chainage is interpolated linearly along the chord. A crossing at t = 0.25
        // on a chord from 100 to 102 is put at 100.5.
        points.push_back(ProfilePoint{c0 + c.t * (c1 - c0), c.z, false});
      }
      x0 = x1;
      y0 = y1;
    }
    // Adds the inner breaks only. The last break is `to`, which is added once after the loop.
    if (e + 1 < breaks.size() - 1) addAt(end, true);
  }
  addAt(to, true);
  // Each centimetre once; a main point wins over a crossing at the same place.
  std::stable_sort(points.begin(), points.end(), [](const ProfilePoint& a, const ProfilePoint& b) {
    return a.chainage < b.chainage;
  });
  std::vector<ProfilePoint> unique;
  unique.reserve(points.size());
  for (const ProfilePoint& p : points) {
    if (!unique.empty() &&
        chainageCentimetres(unique.back().chainage) == chainageCentimetres(p.chainage)) {
      // Within one centimetre the first point stays, unless a later main point replaces a
      // crossing.
      if (p.mainPoint && !unique.back().mainPoint) unique.back() = p;
      continue;
    }
    unique.push_back(p);
  }
  points.swap(unique);
  // model.empty() is asked only here, when no point was found, to tell an empty model from an axis
  // that misses it.
  if (points.empty()) {
    return model.empty() ? SurfaceProfileStatus::EmptyModel : SurfaceProfileStatus::NoPoints;
  }
  return SurfaceProfileStatus::Done;
}

std::string surfaceProfileStatusMessage(SurfaceProfileStatus status, double from, double to) {
  switch (status) {
    case SurfaceProfileStatus::Done:
      return {};
    case SurfaceProfileStatus::EmptyRange:
      return "Pusty zakres pikietaży: " + formatFixed(from, 2) + " - " + formatFixed(to, 2);
    case SurfaceProfileStatus::EmptyModel:
      return "Model terenu nie ma trójkątów";
    case SurfaceProfileStatus::NoPoints:
      return "Oś trasy nie przechodzi przez model terenu w pikietażach " + formatFixed(from, 2) +
             " - " + formatFixed(to, 2);
  }
  return {};
}

std::vector<std::string> surfaceProfileText(const std::vector<ProfilePoint>& points) {
  std::vector<std::string> lines;
  lines.reserve(points.size());
  for (const ProfilePoint& p : points) {
    lines.push_back(formatFixed(p.chainage, 2) + "," + formatFixed(p.height, 2));
  }
  return lines;
}

bool writeSurfaceProfile(const std::filesystem::path& path, const std::vector<ProfilePoint>& points,
                         std::string& error) {
  return writeCp1250Lines(path, surfaceProfileText(points), error);
}

}  // namespace merilon
