// The TIN surfaces of a LandXML file (<Surface> with <Definition surfType="TIN">): their list,
// and one of them made the terrain model itself, its points, triangles and breaklines as the
// file gives them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "landxml/landxml_document.h"
#include "landxml/landxml_points_reader.h"
#include "terrain/terrain_model.h"

namespace merilon {

struct LandXmlSurfaceEntry {
  std::string name;
  int line = 0;                               // of the <Surface> element
  std::size_t pointCount = 0, faceCount = 0;  // the elements of its <Pnts> and <Faces>
  pugi::xml_node node;
};

std::vector<LandXmlSurfaceEntry> listLandXmlSurfaces(const LandXmlDocument& doc);

// Index of the surface of that name (compared exactly); -1 when there is none.
int findLandXmlSurface(const std::vector<LandXmlSurfaceEntry>& surfaces, std::string_view name);

// The surface's <Pnts> (pntRef through `points`), <Faces> (invisible ones left out) and
// <Breakline>s. Points and faces that cannot be used are left out with a log line naming their
// line; the model then refuses what does not fit together. `faces` and `breaklines`: where
// each face read stands and the element of each breakline, for the line of one the model
// refuses.
struct LandXmlSurfaceData {
  TerrainSurface surface;
  std::vector<LandXmlPlace> faces;
  std::vector<pugi::xml_node> breaklines;
};
void readLandXmlSurface(const LandXmlDocument& doc, const LandXmlSurfaceEntry& entry,
                        const std::vector<LandXmlPoint>& points, LandXmlSurfaceData& out,
                        const std::function<void(const std::string&)>& log);

// Reads the surface and makes it `model`, with the log lines of what was left out and one line
// with the surface's name and its points, triangles and breaklines. Anything but Built leaves
// the model empty; `error` then says why (empty when stopped).
TerrainBuildStatus buildLandXmlSurfaceModel(const LandXmlDocument& doc,
                                            const LandXmlSurfaceEntry& entry,
                                            const std::vector<LandXmlPoint>& points,
                                            TerrainModel& model, const TerrainProgress& progress,
                                            const std::function<void(const std::string&)>& log,
                                            std::string& error);

}  // namespace merilon
