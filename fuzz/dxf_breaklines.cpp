// Fuzz target: any bytes as a DXF drawing read for the terrain model's breaklines through the
// pair reader, with tight limits on blocks and vertices, then listed by layer as the dialog does.
#include "terrain/dxf_breaklines.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dxf/dxf_pair_reader.h"
#include "fuzz_program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace merilon;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  DxfPairReader reader;
  reader.openBytes(bytes);
  DxfBreaklineHooks hooks;
  hooks.log = [](const std::string&) {};
  hooks.progressEvery = 64;
  hooks.mostBlockEntities = 20'000;
  hooks.mostVertices = 50'000;
  // Stops now and then, as "Przerwij" answered Yes would.
  hooks.progress = [size](std::uintmax_t read) { return size > 0 && read * 7 / size == 5; };
  // Now and then only the layers "0" and "KR" are asked for.
  DxfLayerFilter filter;
  if (size > 0 && data[0] % 2 == 0) filter = {"0", "kr"};
  std::vector<TerrainLine> lines;
  readDxfBreaklines(reader, filter, hooks, lines);
  long long vertices = 0;
  for (const TerrainLine& line : lines) {
    if (line.vertices.size() < 2) fuzzing::propertyFailed("a line of fewer than two vertices");
    vertices += static_cast<long long>(line.vertices.size());
    const std::string key = layerNameKey(line.code);
    if (!filter.empty() && key != "0" && key != "KR") {
      fuzzing::propertyFailed("a line of a layer not asked for");
    }
    for (const TerrainLineVertex& v : line.vertices) {
      if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        fuzzing::propertyFailed("a vertex that is no number");
    }
  }
  if (vertices > hooks.mostVertices) fuzzing::propertyFailed("more vertices than the limit");
  long long listed = 0;
  for (const DxfBreaklineLayer& layer : breaklineLayers(lines)) {
    if (layer.lines < 1) fuzzing::propertyFailed("a layer listed without a line with a height");
    listed += layer.lines + layer.flatLines;
  }
  if (listed > static_cast<long long>(lines.size())) fuzzing::propertyFailed("lines counted twice");
  return 0;
}
