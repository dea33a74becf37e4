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

  void add(InstrumentRecord record);
  // A line that is not of the file's format.
  void passUnknownLine() { ++unknownLines_; }
  // A line read but carrying nothing the reduction uses (a code block, a note).
  void passOtherLine() { ++otherLines_; }
  // Reduces what still waits and writes the closing log lines.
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
  // Until a station with coordinates appears, every record waits: if none ever does, the file is
  // reduced from a local station.
  bool waiting_ = true;
  bool localAllowed_ = false;
  std::vector<InstrumentRecord> pending_;
  std::optional<Station> station_;
  double reflectorHeight_ = 0;
  std::unordered_map<std::string, Known> known_;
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
