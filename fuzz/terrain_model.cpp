// The terrain model: arbitrary bytes decoded into points (small whole numbers that repeat and
// line up, fractions, national-grid values, huge values, NaN, infinities, missing heights) and
// breaklines, built with and without a maximum edge, asked for heights, and updated point by
// point. Points and lines that are no numbers must be left out and counted, never crash.
#include "terrain/terrain_model.h"

#include <cmath>
#include <limits>
#include <vector>

#include "fuzz_bytes.h"
#include "fuzz_program.h"
#include "points/no_value.h"
#include "points/point_store.h"

using namespace merilon;
using namespace merilon::fuzzing;

namespace {

class Bytes : public FuzzBytes {
 public:
  using FuzzBytes::FuzzBytes;
  // A coordinate or a height: mostly small and repeating, sometimes hostile.
  double number() {
    const std::uint8_t kind = byte();
    const double v = static_cast<double>(static_cast<std::int8_t>(byte()));
    switch (kind % 12) {
      case 0:
        return NAN;
      case 1:
        return kind & 0x80 ? INFINITY : -INFINITY;
      case 2:
        return NO_VALUE_F;
      case 3:
        return v * 1e12;  // beyond any survey
      case 4:
        return 5500000 + v * 0.001;
      case 5:
        return v * 0.0003;  // within a millimetre of each other
      case 6:
        return rawDouble();
      case 7:
        return v + byte() / 256.0;
      default:
        return v;
    }
  }
};

// Writes the point's arrays as they stand (the store's own duplicate index is no part of this and
// takes no hostile numbers).
void put(PointStore& store, int i, double x, double y, double z) {
  const auto k = static_cast<std::size_t>(i);
  store.pointX[k] = x;
  store.pointY[k] = y;
  store.pointZ[k] = z;
  store.coordinatesChanged();
}

struct PointEdit {
  int index;
  double x, y, z;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuietPlatform platform;
  Bytes in(data, size);
  PointStore store(platform);
  if (!store.initialise()) return 0;
  const std::uint8_t flags = in.byte();
  const double maxEdge = (flags & 3) == 0 ? 0 : (flags & 3) * 7.5;
  std::vector<TerrainLine> lines;
  std::vector<PointEdit> edits;
  double lastX = 0, lastY = 0, stepX = 1, stepY = 1;
  while (in.more() && store.pointCount() < 3000 && lines.size() < 40 && edits.size() < 40) {
    const std::uint8_t op = in.byte();
    auto addPoint = [&](double x, double y, double z) {
      if (!store.reservePoint()) return;
      put(store, store.pointCount(), x, y, z);
      lastX = x;
      lastY = y;
    };
    switch (op % 6) {
      case 0:
      case 1: {
        const double x = in.number(), y = in.number();
        addPoint(x, y, in.number());
        break;
      }
      case 2:  // the same place again
        addPoint(lastX, lastY, in.number());
        break;
      case 3: {  // a run on one line
        stepX = in.number();
        stepY = in.number();
        const int n = in.byte() % 32;
        for (int k = 0; k < n; ++k) addPoint(lastX + stepX, lastY + stepY, k);
        break;
      }
      case 4: {
        TerrainLine line;
        line.closed = (op & 0x80) != 0;
        const int n = in.byte() % 8;
        for (int k = 0; k < n; ++k) {
          const double x = in.number(), y = in.number();
          line.vertices.push_back({x, y, in.number()});
        }
        lines.push_back(line);
        break;
      }
      case 5: {
        const int index = in.byte() % (store.pointCount() + 2) + 1;
        const double x = in.number(), y = in.number();
        edits.push_back({index, x, y, in.number()});
        break;
      }
    }
  }

  TerrainModel model;
  TerrainBuildReport report;
  const TerrainBuildStatus status =
      model.build(store, lines, TerrainOptions{maxEdge}, nullptr, report);
  if (status != TerrainBuildStatus::Built && status != TerrainBuildStatus::TooFewPoints) {
    propertyFailed("build neither built nor found too few points");
  }
  if (status == TerrainBuildStatus::TooFewPoints && !model.empty()) {
    propertyFailed("a model without enough points has triangles");
  }
  auto probe = [&] {
    const TerrainMesh& mesh = model.mesh();
    for (const auto& t : mesh.triangles) {
      for (const std::uint32_t v : t) {
        if (v >= mesh.vertexCount()) propertyFailed("triangle vertex out of range");
        if (!std::isfinite(mesh.z[v])) propertyFailed("vertex without a height");
      }
    }
    for (std::size_t k = 0; k < mesh.triangles.size() && k < 50; ++k) {
      const auto& t = mesh.triangles[k];
      const double x = (mesh.x[t[0]] + mesh.x[t[1]] + mesh.x[t[2]]) / 3;
      const double y = (mesh.y[t[0]] + mesh.y[t[1]] + mesh.y[t[2]]) / 3;
      model.heightAt(x, y);
      model.heightAt(mesh.x[t[0]], mesh.y[t[0]]);
    }
    model.heightAt(NAN, 0);
    model.heightAt(1e300, -1e300);
    // Lines from a vertex to another triangle's centre and from vertex to vertex (through
    // vertices exactly): crossings in order along the line, on it, with finite heights.
    std::vector<TerrainCrossing> crossings;
    const std::size_t n = mesh.triangles.size();
    for (std::size_t k = 0; k < n && k < 20; ++k) {
      const auto& t = mesh.triangles[k];
      const auto& u = mesh.triangles[(k * 7 + 3) % n];
      const double cx = (mesh.x[u[0]] + mesh.x[u[1]] + mesh.x[u[2]]) / 3;
      const double cy = (mesh.y[u[0]] + mesh.y[u[1]] + mesh.y[u[2]]) / 3;
      for (const auto& [x1, y1] : {std::pair{cx, cy}, std::pair{mesh.x[u[1]], mesh.y[u[1]]}}) {
        model.crossingsAlong(mesh.x[t[0]], mesh.y[t[0]], x1, y1, crossings);
        for (std::size_t c = 0; c < crossings.size(); ++c) {
          if (!(crossings[c].t >= 0 && crossings[c].t <= 1)) {
            propertyFailed("crossing off the line");
          }
          if (c > 0 && !(crossings[c].t > crossings[c - 1].t)) {
            propertyFailed("crossings out of order");
          }
          if (!std::isfinite(crossings[c].z)) propertyFailed("crossing without a height");
        }
      }
    }
    model.crossingsAlong(NAN, 0, 1, 1, crossings);
    if (!crossings.empty()) propertyFailed("crossings of a line that is no line");
  };
  probe();
  if (status != TerrainBuildStatus::Built) return 0;
  for (PointEdit e : edits) {
    if (e.index > store.pointCount()) {
      if (!store.reservePoint()) continue;
      e.index = store.pointCount();
    }
    put(store, e.index, e.x, e.y, e.z);
    model.updatePoint(store, e.index);
  }
  if (!edits.empty() && store.pointCount() > 0) {
    // An append undone.
    store.releaseLastPoint();
    model.updatePoint(store, store.pointCount() + 1);
  }
  probe();
  // Without breaklines and border the number of triangles depends only on the vertices and the
  // hull, whatever the order of insertion: the updated model has as many as a fresh one.
  if (!edits.empty() && lines.empty() && maxEdge == 0) {
    TerrainModel fresh;
    TerrainBuildReport freshReport;
    if (fresh.build(store, {}, {}, nullptr, freshReport) == TerrainBuildStatus::Built &&
        fresh.mesh().triangles.size() != model.mesh().triangles.size()) {
      propertyFailed("updated model differs from a fresh build");
    }
  }
  return 0;
}
