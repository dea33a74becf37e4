// The terrain's longitudinal profile drawn as chainage against height in a rectangle of a canvas:
// the terrain line over a reference height, heights exaggerated, and under it the bands of the
// main points with their kind, the terrain heights along the axis and the chainages with their
// hectometre and kilometre numbers. The screen fits the range to the rectangle; paper draws a
// stretch of it at 1:M along the axis.
#pragma once

#include <string>
#include <vector>

#include "alignment/surface_profile.h"
#include "platform/canvas.h"

namespace merilon {

class Alignment;

// A main point of the alignment in the profile's range, with its labels as the plan writes them
// ("PKP=120.00", "KKP=180.00  R=500").
struct ProfileMainPoint {
  double chainage = 0;
  std::string label;
};

std::vector<ProfileMainPoint> profileMainPoints(const Alignment& alignment, double from, double to);

// The reference height ("poziom porównawczy"): the whole metre at least a metre below the
// lowest point, so that the terrain line never sits on the band under it.
double profileReferenceHeight(double lowest);

struct ProfileFrame {
  int left = 0, top = 0, width = 0, height = 0;  // canvas pixels
  // Width of the column of captions at the left; 0: as wide as its texts need.
  int captionWidth = 0;
};

struct ProfilePictureOptions {
  double exaggeration = 10;  // vertical scale over horizontal scale
  // Paper: 1:scaleDenominator along the axis, the plot's left edge at chainage `from`; 0 fits
  // the whole profile to the frame.
  double scaleDenominator = 0;
  double from = 0;
};

// Where the profile went: the plot rectangle and the mapping of chainage and height to pixels.
struct ProfileGeometry {
  int plotLeft = 0, plotTop = 0, plotRight = 0, plotBottom = 0;
  double pixelsPerMetreX = 0, pixelsPerMetreY = 0;
  double chainageAtLeft = 0;
  double referenceHeight = 0;  // the height at plotBottom
  double x(double chainage) const {
    return plotLeft + (chainage - chainageAtLeft) * pixelsPerMetreX;
  }
  double y(double height) const {
    return plotBottom - (height - referenceHeight) * pixelsPerMetreY;
  }
};

// Draws the profile (points in chainage order). With no points only the frame's background is
// left, and the geometry is empty.
ProfileGeometry drawProfilePicture(Canvas& canvas, const std::vector<ProfilePoint>& points,
                                   const std::vector<ProfileMainPoint>& mainPoints,
                                   const ProfileFrame& frame, const ProfilePictureOptions& options);

}  // namespace merilon
