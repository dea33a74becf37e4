// Polar observations reduced to coordinates, station by station. Each station takes its
// coordinates from its own record or from an earlier point of the same name; a file with no
// station coordinates at all is reduced from a local station at 0, 0, 0. The orientation comes
// from a backsight to a point of known coordinates, or else the horizontal angle is taken as the
// azimuth (a station oriented in the field). Points the instrument computed itself keep the
// instrument's coordinates, and the reduction of their observations checks the set-up.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "instrument/instrument_record.h"

namespace merilon {

struct InstrumentPoint {
  std::string name;
  double east = 0;
  double north = 0;
  std::optional<double> height;
  std::size_t line = 0;
  bool reduced = false;
  // For a point with both the instrument's coordinates and an observation from a station of known
  // coordinates: the reduction of the observation, and the larger of its horizontal distance
  // and its height difference from the instrument's coordinates.
  std::optional<double> checkEast, checkNorth, checkHeight;
  std::optional<double> checkDifference;
};

class PolarReduction {
 public:
  explicit PolarReduction(std::function<void(const std::string&)> log) : log_(std::move(log)) {}

  // A file with no station coordinates at all is reduced from a local station at 0, 0, 0; the
  // reader tells so before the first record.
  void allowLocalStation() { localAllowed_ = true; }
  void add(const InstrumentRecord& record) { process(record); }
  // A line that is not of the file's format.
  void passUnknownLine() { ++unknownLines_; }
  // A line read but carrying nothing the reduction uses (a code block, a note).
  void passOtherLine() { ++otherLines_; }
  // Writes the closing log lines.
  void finish();

  const std::vector<InstrumentPoint>& points() const { return points_; }
  std::size_t stationCount() const { return stations_; }
  std::size_t pointsRead() const { return pointsRead_; }
  std::size_t pointsReduced() const { return pointsReduced_; }
  std::size_t withoutCoordinates() const { return withoutCoordinates_; }
  std::size_t unknownLines() const { return unknownLines_; }

 private:
  struct Known {
    double east, north;
    std::optional<double> height;
  };
  struct Station {
    std::string name;
    bool known = false;
    bool local = false;
    Known position{};
    double instrumentHeight = 0;
    std::optional<double> orientation;
    bool orientationReported = false;
    bool fromCheckedCoordinates = false;
    double largestCheck = 0;
    std::size_t checks = 0;
  };

  void process(const InstrumentRecord& record);
  void setUpStation(const InstrumentRecord& record);
  void backsight(const InstrumentRecord& record);
  void point(const InstrumentRecord& record);
  bool orient(const std::string& target, double horizontalAngle);
  void reportOrientation();
  void closeStation();
  void log(const std::string& text) {
    if (log_) log_(text);
  }

  std::function<void(const std::string&)> log_;
  bool localAllowed_ = false;
  std::optional<Station> station_;
  double reflectorHeight_ = 0;
  // Coordinates by name: of station records, and of the points made so far, indexed only when a
  // name is looked up (a station set up, a backsight), so that a long file of sightings from
  // one station does not fill an index it never reads.
  std::optional<Known> findKnown(const std::string& name);
  std::unordered_map<std::string, Known> stationPositions_;
  std::unordered_map<std::string, std::size_t> pointIndex_;
  std::size_t indexedPoints_ = 0;
  std::vector<InstrumentPoint> points_;
  std::size_t stations_ = 0;
  std::size_t pointsRead_ = 0;
  std::size_t pointsReduced_ = 0;
  std::size_t withoutCoordinates_ = 0;
  std::size_t unknownLines_ = 0;
  std::size_t otherLines_ = 0;
};

// The azimuth from one point to another, in radians from north clockwise, 0..2π.
double azimuthBetween(double eastFrom, double northFrom, double eastTo, double northTo);

}  // namespace merilon
