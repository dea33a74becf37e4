/*
 * Turns a stream of instrument records into points, one station at a time. process sends each
 * record by kind. setUpStation opens a station and closes the previous one. backsight and orient
 * fix the orientation constant. point reduces an observation to coordinates, or checks it against
 * coordinates the record already carries. The current station, the last reflector height, the
 * lazily filled name lookups and the counters persist across calls, and finish must follow the
 * last record so the last station's check summary is logged.
 */
#include "instrument/polar_reduction.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/number_text.h"

namespace merilon {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Radians times 200 over pi, so pi/2 becomes 100 gon.
double toGon(double radians) { return radians * 200 / std::numbers::pi; }

std::string stationLabel(const std::string& name) {
  return name.empty() ? "Stanowisko bez nazwy" : "Stanowisko " + name;
}

}  // namespace

double azimuthBetween(double eastFrom, double northFrom, double eastTo, double northTo) {
  const double azimuth = std::atan2(eastTo - eastFrom, northTo - northFrom);
  // atan2 of the east and north differences gives an angle from north clockwise in (-pi, pi]; for
  // example (0,0) to (-1,0) gives -pi/2, which becomes 3pi/2.
  return azimuth < 0 ? azimuth + kTwoPi : azimuth;
}

void PolarReduction::finish() {
  closeStation();
  log("Stanowiska: " + formatInt(static_cast<long long>(stations_)) +
      ", punkty odczytane: " + formatInt(static_cast<long long>(pointsRead_)) +
      ", punkty obliczone: " + formatInt(static_cast<long long>(pointsReduced_)));
  // The skipped-lines summary is logged only when some line was skipped, and the "other" count
  // only when it is nonzero.
  if (withoutCoordinates_ + unknownLines_ + otherLines_ > 0) {
    std::string text = "Pominięte wiersze: bez współrzędnych " +
                       formatInt(static_cast<long long>(withoutCoordinates_)) +
                       ", nieznany format " + formatInt(static_cast<long long>(unknownLines_));
    if (otherLines_ > 0) text += ", inne " + formatInt(static_cast<long long>(otherLines_));
    log(text);
  }
}

void PolarReduction::process(const InstrumentRecord& record) {
  switch (record.kind) {
    case InstrumentRecordKind::Station:
      setUpStation(record);
      break;
    case InstrumentRecordKind::Backsight:
      backsight(record);
      break;
    case InstrumentRecordKind::TargetHeight:
      // The reflector height stays in force for later points, across stations too, until another
      // record changes it.
      if (record.reflectorHeight) reflectorHeight_ = *record.reflectorHeight;
      break;
    case InstrumentRecordKind::Point:
      point(record);
      break;
  }
}

void PolarReduction::setUpStation(const InstrumentRecord& record) {
  // Closing first logs the previous station's check summary before this one replaces it.
  closeStation();
  ++stations_;
  Station station;
  station.name = record.name;
  station.instrumentHeight = record.instrumentHeight.value_or(0);
  if (record.reflectorHeight) reflectorHeight_ = *record.reflectorHeight;
  if (record.east && record.north) {
    // Coordinates in the record win; storing them by name lets a later set-up of the same name
    // without coordinates find them.
    station.position = {*record.east, *record.north, record.height};
    station.known = true;
    station.fromCheckedCoordinates = true;
    if (!record.name.empty()) stationPositions_[record.name] = station.position;
  } else if (const auto found = findKnown(record.name); found) {
    station.position = *found;
    station.known = true;
  } else if (localAllowed_) {
    station.position = {0, 0, 0.0};
    station.known = true;
    station.local = true;
    if (!record.name.empty()) stationPositions_[record.name] = station.position;
    log(stationLabel(record.name) +
        ": brak współrzędnych stanowisk w pliku, obliczenia od lokalnego stanowiska 0, 0, 0");
  } else {
    log(stationLabel(record.name) + ": brak współrzędnych, obserwacje z niego pominięte");
  }
  // An unknown station is still kept, so its backsights and observations are counted as without
  // coordinates instead of being taken from the previous station.
  station_ = station;
}

void PolarReduction::backsight(const InstrumentRecord& record) {
  if (!station_ || !station_->known) {
    ++withoutCoordinates_;
    return;
  }
  // A missing horizontal angle is taken as 0.
  const double angle = record.horizontalAngle.value_or(0);
  // A target with known coordinates is preferred over the recorded backsight azimuth.
  if (orient(record.target, angle)) return;
  if (record.backsightAzimuth) {
    station_->orientation = *record.backsightAzimuth - angle;
    log(stationLabel(station_->name) + ": orientacja z azymutu nawiązania na " + record.target +
        ", stała orientacji " + formatFixed(toGon(*station_->orientation), 4) + " g");
    station_->orientationReported = true;
    return;
  }
  log(stationLabel(station_->name) + ": punkt nawiązania " + record.target + " bez współrzędnych");
}

bool PolarReduction::orient(const std::string& target, double horizontalAngle) {
  // Sighting the station's own name gives no direction.
  if (target == station_->name) return false;
  const auto found = findKnown(target);
  if (!found) return false;
  const double azimuth =
      azimuthBetween(station_->position.east, station_->position.north, found->east, found->north);
  // fmod keeps the sign of its dividend, hence the correction: azimuth 0.5 with angle 1.0 gives
  // -0.5, then 2pi - 0.5.
  double orientation = std::fmod(azimuth - horizontalAngle, kTwoPi);
  if (orientation < 0) orientation += kTwoPi;
  station_->orientation = orientation;
  station_->orientationReported = true;
  log(stationLabel(station_->name) + ": orientacja na punkt " + target + ", stała orientacji " +
      formatFixed(toGon(orientation), 4) + " g");
  return true;
}

void PolarReduction::reportOrientation() {
  // Runs only when a point is reduced; the first reduced point with no orientation yet fixes it at
  // 0, logged once per station.
  if (station_->orientationReported) return;
  station_->orientationReported = true;
  station_->orientation = 0;
  log(stationLabel(station_->name) +
      ": brak nawiązania, kąt poziomy przyjęty jako azymut (stanowisko zorientowane w terenie)");
}

void PolarReduction::closeStation() {
  if (!station_) return;
  // The largest difference is logged only when at least one point was checked.
  if (station_->checks > 0) {
    log(stationLabel(station_->name) +
        ": największa różnica współrzędnych instrumentu i obliczonych " +
        formatFixed(station_->largestCheck, 3) +
        " m (punkty: " + formatInt(static_cast<long long>(station_->checks)) + ")");
  }
  station_.reset();
}

std::optional<PolarReduction::Known> PolarReduction::findKnown(const std::string& name) {
  if (name.empty()) return std::nullopt;
  // Station positions take precedence over points of the same name.
  if (const auto station = stationPositions_.find(name); station != stationPositions_.end()) {
    return station->second;
  }
  // Only points added since the last lookup are indexed; a later point with a repeated name
  // overwrites the index, so the latest point wins.
  for (; indexedPoints_ < points_.size(); ++indexedPoints_) {
    pointIndex_[points_[indexedPoints_].name] = indexedPoints_;
  }
  const auto found = pointIndex_.find(name);
  if (found == pointIndex_.end()) return std::nullopt;
  const InstrumentPoint& point = points_[found->second];
  return Known{point.east, point.north, point.height};
}

void PolarReduction::point(const InstrumentRecord& record) {
  if (record.reflectorHeight) reflectorHeight_ = *record.reflectorHeight;
  // An observation before any station opens an unnamed local station, which setUpStation places at
  // the origin.
  if (record.hasObservation() && !station_ && localAllowed_) {
    InstrumentRecord local;
    local.kind = InstrumentRecordKind::Station;
    local.instrumentHeight = record.instrumentHeight;
    setUpStation(local);
  }
  if (record.instrumentHeight && station_) station_->instrumentHeight = *record.instrumentHeight;

  std::optional<Known> reduced;
  bool usedAsBacksight = false;
  if (record.hasObservation() && station_ && station_->known) {
    const Station& st = *station_;
    // Until the orientation is fixed, a point without its own coordinates whose name is already
    // known serves as a backsight instead of a new point.
    if (!st.orientationReported && !(record.east && record.north)) {
      usedAsBacksight = orient(record.name, *record.horizontalAngle);
    }
    if (!usedAsBacksight) {
      std::optional<double> horizontal, rise;
      if (record.slopeDistance && record.zenithAngle) {
        // A slope distance of 100 at zenith angle pi/2 gives horizontal 100 and a rise near 0.
        horizontal = *record.slopeDistance * std::sin(*record.zenithAngle);
        rise = *record.slopeDistance * std::cos(*record.zenithAngle);
      } else if (record.horizontalDistance) {
        horizontal = *record.horizontalDistance;
        rise = record.heightDifference;
      }
      // A horizontal distance below zero is a face-two sighting (zenith angle over 200 gon)
      // and gives the same point as face one.
      if (horizontal && *horizontal != 0) {
        reportOrientation();
        const double azimuth = *record.horizontalAngle + *station_->orientation;
        reduced = Known{st.position.east + *horizontal * std::sin(azimuth),
                        st.position.north + *horizontal * std::cos(azimuth), std::nullopt};
        if (st.position.height && rise) {
          // For example a station at 100 with instrument height 1.5, rise 2 and reflector 1.8
          // gives 101.7.
          reduced->height = *st.position.height + st.instrumentHeight + *rise - reflectorHeight_;
        }
      }
    }
  }

  InstrumentPoint out;
  out.name = record.name;
  out.line = record.line;
  // Coordinates from the instrument are kept; the reduction then serves only as a check.
  if (record.east && record.north) {
    out.east = *record.east;
    out.north = *record.north;
    out.height = record.height;
    ++pointsRead_;
    if (reduced && !station_->local) {
      // The check difference is the larger of the horizontal distance and the height difference:
      // 0.003 across and 0.010 in height gives 0.010.
      double difference = std::hypot(reduced->east - out.east, reduced->north - out.north);
      if (reduced->height && out.height) {
        difference = std::max(difference, std::abs(*reduced->height - *out.height));
      }
      out.checkEast = reduced->east;
      out.checkNorth = reduced->north;
      out.checkHeight = reduced->height;
      out.checkDifference = difference;
      station_->largestCheck = std::max(station_->largestCheck, difference);
      ++station_->checks;
    }
  } else if (reduced) {
    out.east = reduced->east;
    out.north = reduced->north;
    out.height = reduced->height;
    out.reduced = true;
    ++pointsReduced_;
  } else {
    // A record used as a backsight is not counted as skipped.
    if (!usedAsBacksight) ++withoutCoordinates_;
    return;
  }
  // Numbers beyond any survey (a broken file) make no point.
  if (!std::isfinite(out.east) || !std::isfinite(out.north)) {
    // Undoes the count made above, since the point is dropped.
    --(out.reduced ? pointsReduced_ : pointsRead_);
    ++withoutCoordinates_;
    return;
  }
  // A non-finite height is dropped, but the point is kept.
  if (out.height && !std::isfinite(*out.height)) out.height.reset();
  points_.push_back(std::move(out));
}

}  // namespace merilon
