// Fuzz target: any bytes as a LandXML file, through the points (with their references) and their
// records, and each TIN surface made a terrain model, which must hold together and whose heights
// must then be finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "landxml/landxml_document.h"
#include "landxml/landxml_points_reader.h"
#include "landxml/landxml_surface_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  merilon::LandXmlDocument doc;
  std::string error;
  if (!doc.parse(std::string_view(reinterpret_cast<const char*>(data), size), error, false)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  const auto points = merilon::readLandXmlPoints(doc, [](const std::string& line) {
    if (line.empty()) __builtin_trap();
  });
  if (merilon::landXmlPointRecords(points).size() != points.size()) __builtin_trap();
  const auto surfaces = merilon::listLandXmlSurfaces(doc);
  for (std::size_t i = 0; i < surfaces.size() && i < 4; ++i) {
    merilon::TerrainModel model;
    const auto status =
        merilon::buildLandXmlSurfaceModel(doc, surfaces[i], points, model, nullptr, nullptr, error);
    if (status != merilon::TerrainBuildStatus::Built) {
      if (!model.empty()) __builtin_trap();
      continue;
    }
    // The triangulation holds together, whichever way it was made (taken as given or inserted).
    if (!model.holdsTogether()) __builtin_trap();
    const auto& mesh = model.mesh();
    if (mesh.triangles.empty()) __builtin_trap();
    for (const auto& t : mesh.triangles) {
      double x = 0, y = 0;
      for (const auto v : t) {
        x += mesh.x[v] / 3;
        y += mesh.y[v] / 3;
      }
      const auto z = model.heightAt(x, y);
      if (z && !std::isfinite(*z)) __builtin_trap();
    }
  }
  return 0;
}
