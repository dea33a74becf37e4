/*
 * Writes terrain contours and point-code lines as DXF POLYLINE entities, and builds a whole
 * drawing of the contours alone. writeContourDrawing opens the file, takes the extents from the
 * contour vertices and levels, and then drives one DxfWriter through a fixed order: header,
 * extents, first support text, layer table, second support text, entities, section end, EOF. The
 * file is committed only after the writer's block has closed.
 */
#include "dxf/dxf_terrain_export.h"

#include <algorithm>
#include <cmath>

#include "dxf/dxf_export.h"
#include "dxf/dxf_support_texts.h"
#include "dxf/dxf_writer.h"
#include "platform/text_file.h"

namespace merilon {

void writeContourEntities(DxfWriter& writer, const ContourSet& contours, double labelHeight) {
  for (const ContourPolyline& line : contours.lines) {
    // Index contours go on WARSTGL and others on WARSTIN; the level is both the polyline's
    // elevation and every vertex's height.
    writer.beginPolyline(line.index ? "WARSTGL" : "WARSTIN", kDxfColourByLayer, false, line.closed,
                         line.level);
    // A line's vertices are a slice of the shared x/y arrays: first 10, count 3 reads 10, 11 and
    // 12.
    for (std::size_t k = line.first; k < line.first + line.count; ++k) {
      writer.writeVertex(contours.x[k], contours.y[k], line.level);
    }
    writer.endPolyline();
  }
  // The negated test also skips labels when labelHeight is NaN.
  if (!(labelHeight > 0)) return;
  for (const ContourLabel& label : contours.labels) {
    writer.writeCentredText("WARSTGL", label.text, kDxfColourByLayer, label.x, label.y, label.level,
                            labelHeight, label.angle);
  }
}

void writeCodeLineEntities(DxfWriter& writer, const std::vector<TerrainLine>& lines) {
  for (const TerrainLine& line : lines) {
    if (line.vertices.size() < 2) continue;
    writer.beginPolyline("LINIE", kDxfColourByLayer, true, line.closed, 0);
    for (const TerrainLineVertex& v : line.vertices) writer.writeVertex(v.x, v.y, v.z);
    writer.endPolyline();
  }
}

bool writeContourDrawing(const std::filesystem::path& path, const Settings& settings,
                         const std::filesystem::path& programFolder, const ContourSet& contours,
                         double labelHeight, std::string& error) {
  SafeFileWriter file(path);
  if (!file.open()) {
    error = file.error();
    return false;
  }
  // With no vertices, every extent stays 0.
  double minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
  if (!contours.x.empty()) {
    const auto [x0, x1] = std::minmax_element(contours.x.begin(), contours.x.end());
    const auto [y0, y1] = std::minmax_element(contours.y.begin(), contours.y.end());
    minX = *x0, maxX = *x1, minY = *y0, maxY = *y1;
    // Starting at ±infinity lets the first level set both Z bounds.
    minZ = INFINITY, maxZ = -INFINITY;
    for (const ContourPolyline& line : contours.lines) {
      minZ = std::min(minZ, line.level);
      maxZ = std::max(maxZ, line.level);
    }
  }
  {
    // The block ends the writer's life before commit runs.
    DxfWriter writer(file, settings);
    writer.writeHeader();
    writer.writeExtents(minX, minY, minZ, maxX, maxY, maxZ);
    writer.copySupportLines(loadSupportText(programFolder, "NMT_d1.bin"));
    writer.beginLayerTable(static_cast<int>(dxfLayers().size()));
    for (const DxfLayer& layer : dxfLayers()) writer.writeLayer(layer.name, layer.colour);
    writer.copySupportLines(loadSupportText(programFolder, "NMT_d2.bin"));
    writer.beginEntities();
    writeContourEntities(writer, contours, labelHeight);
    writer.endSection();
    writer.writeEof();
  }
  if (!file.commit()) {
    error = file.error();
    return false;
  }
  return true;
}

}  // namespace merilon
