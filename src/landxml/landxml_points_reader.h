// The survey points of a LandXML file (<CgPoints>, also nested in groups): name, code and
// "northing easting [height]", with pntRef references to other named points resolved, turned
// into the text records of the preview pane.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "landxml/landxml_document.h"

namespace merilon {

struct LandXmlPoint {
  std::string name, code;
  double east = 0, north = 0;
  double height = 0;  // NO_VALUE_F for a 2D point
  int line = 0;       // of the <CgPoint> element
};

// Every <CgPoint> of the document in the file's order. A point whose coordinates do not read
// (or lie beyond a million kilometres), or whose pntRef names no point with coordinates, is
// left out with a log line naming its line.
std::vector<LandXmlPoint> readLandXmlPoints(const LandXmlDocument& doc,
                                            const std::function<void(const std::string&)>& log);

// The named points with coordinates of their own or through references, by name (the first of a
// name), for references from surfaces and other points.
using LandXmlPointIndex = std::unordered_map<std::string, std::size_t>;
LandXmlPointIndex indexLandXmlPoints(const std::vector<LandXmlPoint>& points);

// Reads "northing easting [height]": true with the height NO_VALUE_F when only two numbers are
// given; false when the text holds anything else or a number beyond a million kilometres.
bool readLandXmlCoordinates(std::string_view text, double& east, double& north, double& height);

// "east,north,height,NAME" records, or "east,north,height,CODE,NAME" for a point with a code, so
// that the code becomes the point's symbol. Four decimals, as LandXML files are written, so that
// survey points come through unrounded; the missing height for a 2D point.
std::vector<std::string> landXmlPointRecords(const std::vector<LandXmlPoint>& points);

}  // namespace merilon
