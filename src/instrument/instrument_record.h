// One line of an instrument's file in a form common to every format: a station set up, a
// backsight, a point with its coordinates and/or its polar observation. Angles are in radians,
// lengths in metres; what the line does not give stays empty.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace merilon {

enum class InstrumentRecordKind { Point, Station, Backsight, TargetHeight };

struct InstrumentRecord {
  InstrumentRecordKind kind = InstrumentRecordKind::Point;
  std::size_t line = 0;
  // The point, or for a station and a backsight the station.
  std::string name;
  // The point a backsight aims at.
  std::string target;
  // Coordinates: of the point as the instrument computed them, or of the station.
  std::optional<double> east, north, height;
  std::optional<double> horizontalAngle, zenithAngle;
  std::optional<double> slopeDistance, horizontalDistance, heightDifference;
  std::optional<double> reflectorHeight, instrumentHeight;
  // An azimuth the backsight states itself, used when its target has no coordinates.
  std::optional<double> backsightAzimuth;

  bool hasObservation() const { return horizontalAngle.has_value(); }
};

}  // namespace merilon
