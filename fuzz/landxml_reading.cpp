// Fuzz target: any bytes as a LandXML file, through the points (with their references) and their
// records, and each TIN surface made a terrain model, which must hold together and whose heights
// must then be finite. The file is read twice, once as the program reads it (plain lists of
// points and faces straight from the text) and once with every element left to the XML parser;
// both readings must give the same points, log lines, surfaces and models.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "landxml/landxml_document.h"
#include "landxml/landxml_points_reader.h"
#include "landxml/landxml_surface_reader.h"

namespace {

struct Reading {
  merilon::LandXmlDocument doc;
  bool parsed = false;
  std::string error;
  std::vector<merilon::LandXmlPoint> points;
  std::vector<std::string> log;
};

bool samePoints(const std::vector<merilon::LandXmlPoint>& a,
                const std::vector<merilon::LandXmlPoint>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
    if (a[i].name != b[i].name || a[i].code != b[i].code || a[i].line != b[i].line ||
        !same(a[i].east, b[i].east) || !same(a[i].north, b[i].north) ||
        !same(a[i].height, b[i].height)) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Reading listed, tree;
  listed.parsed = listed.doc.parseInPlace(std::string(bytes), listed.error);
  tree.doc.smallestTakenList = SIZE_MAX;
  tree.parsed = tree.doc.parse(bytes, tree.error, false);
  if (listed.parsed != tree.parsed || listed.error != tree.error) __builtin_trap();
  if (!tree.parsed) {
    if (tree.error.empty()) __builtin_trap();
    return 0;
  }
  for (Reading* r : {&listed, &tree}) {
    r->points = merilon::readLandXmlPoints(r->doc, [r](const std::string& line) {
      if (line.empty()) __builtin_trap();
      r->log.push_back(line);
    });
  }
  if (!samePoints(listed.points, tree.points) || listed.log != tree.log) __builtin_trap();
  if (merilon::landXmlPointRecords(listed.points).size() != listed.points.size()) __builtin_trap();
  const auto surfaces = merilon::listLandXmlSurfaces(listed.doc);
  const auto treeSurfaces = merilon::listLandXmlSurfaces(tree.doc);
  if (surfaces.size() != treeSurfaces.size()) __builtin_trap();
  for (std::size_t i = 0; i < surfaces.size() && i < 4; ++i) {
    if (surfaces[i].pointCount != treeSurfaces[i].pointCount ||
        surfaces[i].faceCount != treeSurfaces[i].faceCount) {
      __builtin_trap();
    }
    merilon::TerrainModel model, treeModel;
    std::vector<std::string> log, treeLog;
    std::string error, treeError;
    const auto status = merilon::buildLandXmlSurfaceModel(
        listed.doc, surfaces[i], listed.points, model, nullptr,
        [&](const std::string& line) { log.push_back(line); }, error);
    const auto treeStatus = merilon::buildLandXmlSurfaceModel(
        tree.doc, treeSurfaces[i], tree.points, treeModel, nullptr,
        [&](const std::string& line) { treeLog.push_back(line); }, treeError);
    if (status != treeStatus || log != treeLog || error != treeError) __builtin_trap();
    if (status != merilon::TerrainBuildStatus::Built) {
      if (!model.empty()) __builtin_trap();
      continue;
    }
    // The triangulation holds together, whichever way it was made (taken as given or inserted).
    if (!model.holdsTogether()) __builtin_trap();
    const auto& mesh = model.mesh();
    if (mesh.triangles.empty() || mesh.triangles != treeModel.mesh().triangles) __builtin_trap();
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
