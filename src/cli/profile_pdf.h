// merilon-cli profile to a PDF file: the longitudinal profile on as many A4 landscape pages as
// the range needs at 1 : N along the axis, drawn by the profile window's printout as vector
// pages with their texts as text.
#pragma once

#include <string>
#include <vector>

#include "alignment/profile_picture.h"
#include "alignment/surface_profile.h"

namespace merilon::cli {

inline constexpr double kLargestProfileScale = 1000000;
inline constexpr double kLargestProfileExaggeration = 1000;

struct ProfilePdf {
  int scale = 1000;
  double exaggeration = 10;
  double from = 0, to = 0;
  std::string heading;
};

// Writes the pages into `out` (whole or not at all): kExitOk or the status of the message
// printed (more pages than a profile may take, a file that could not be written).
int writeProfilePdf(const std::string& out, const std::vector<ProfilePoint>& points,
                    const std::vector<ProfileMainPoint>& mainPoints, const ProfilePdf& drawing);

}  // namespace merilon::cli
