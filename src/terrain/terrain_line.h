// A 3D line the terrain work passes around: a breakline the model keeps as triangle edges (from
// the DXF underlay's layers or joined from point codes), drawn and exported as it stands.
#pragma once

#include <string>
#include <vector>

namespace merilon {

struct TerrainLineVertex {
  double x = 0, y = 0, z = 0;
};

struct TerrainLine {
  // Where the line came from: the point code ("KR1", "KR") or the DXF layer, UTF-8. A section
  // crossing the line is named after it.
  std::string code;
  std::vector<TerrainLineVertex> vertices;
  bool closed = false;
};

}  // namespace merilon
