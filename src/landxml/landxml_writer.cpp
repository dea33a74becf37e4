/*
 * Writes a LandXML 1.2 document through XmlOut: header, units and application, then alignments,
 * survey points and the TIN surface, in the schema's order. Progress counts every point, mesh
 * vertex and face written against their total and asks the caller's callback whether to go on. A
 * stop returns false at once, with the document unfinished. landXmlText collects the pieces into a
 * string; saveLandXml streams them through a SafeFileWriter, discarding the file on a stop and
 * committing it otherwise.
 */
#include "landxml/landxml_writer.h"

#include <ctime>

#include "landxml/landxml_alignment_writer.h"
#include "landxml/xml_out.h"
#include "platform/number_text.h"
#include "platform/text_file.h"
#include "points/no_value.h"
#include "points/point_store.h"
#include "terrain/terrain_model.h"

namespace merilon {
namespace {

// Coordinates and heights of points and of the surface: a tenth of a millimetre.
constexpr int kDecimals = 4;
// The progress is told after this many items (points, vertices, faces).
constexpr std::size_t kProgressStep = 1 << 16;

// Counts the items written against all there are to write and tells the progress.
class Progress {
 public:
  // A total of 0, when only an alignment is written, becomes 1 so the percentage never divides by
  // zero.
  Progress(const LandXmlProgress& progress, std::size_t total)
      : progress_(progress), total_(total ? total : 1) {}
  // False when the user asked to stop.
  bool advance(std::size_t items) {
    done_ += items;
    // The callback is asked only once per kProgressStep items or when the total is reached. With a
    // total of 100000 it is told 65 at 65536 and 100 at 100000; without a callback writing goes
    // on.
    if (!progress_ || (done_ - told_ < kProgressStep && done_ < total_)) return true;
    told_ = done_;
    return progress_(static_cast<int>(100 * done_ / total_));
  }

 private:
  const LandXmlProgress& progress_;
  std::size_t total_, done_ = 0, told_ = 0;
};

// Northing first, then easting, each to four decimals.
void appendNorthEast(std::string& out, double east, double north) {
  appendFixed(out, north, kDecimals);
  out += ' ';
  appendFixed(out, east, kDecimals);
}

// The store is indexed from 1 to pointCount; the number becomes the name and pointName the code. A
// height of NO_VALUE_F is left out, so the point reads back as 2D.
bool writePoints(XmlOut& out, const PointStore& points, Progress& progress) {
  out.open(1, "CgPoints");
  for (int i = 1; i <= points.pointCount(); ++i) {
    const auto k = static_cast<std::size_t>(i);
    std::string& t = out.text;
    t += "    <CgPoint name=\"";
    appendInt(t, i);
    t += '"';
    if (!points.pointName[k].empty()) {
      t += " code=\"";
      appendXmlEscaped(t, points.pointName[k].text());
      t += '"';
    }
    t += '>';
    appendNorthEast(t, points.pointX[k], points.pointY[k]);
    if (points.pointZ[k] != NO_VALUE_F) {
      t += ' ';
      appendFixed(t, points.pointZ[k], kDecimals);
    }
    t += "</CgPoint>";
    out.endLine();
    if (!progress.advance(1)) return false;
  }
  out.close(1, "CgPoints");
  return true;
}

// name and desc both carry the code. PntList3D is written each time, with heights.
void writeBreaklines(XmlOut& out, const std::vector<TerrainLine>& lines) {
  out.open(3, "SourceData");
  out.open(4, "Breaklines");
  for (const TerrainLine& line : lines) {
    out.indent(5);
    out.text += "<Breakline brkType=\"standard\"";
    out.attribute("name", line.code);
    out.attribute("desc", line.code);
    out.text += '>';
    out.endLine();
    out.indent(6);
    out.text += "<PntList3D>";
    const auto vertex = [&](const TerrainLineVertex& v, bool first) {
      if (!first) out.text += ' ';
      appendNorthEast(out.text, v.x, v.y);
      out.text += ' ';
      appendFixed(out.text, v.z, kDecimals);
    };
    for (std::size_t i = 0; i < line.vertices.size(); ++i) vertex(line.vertices[i], i == 0);
    // A closed line comes back to its first vertex.
    if (line.closed && !line.vertices.empty()) vertex(line.vertices.front(), false);
    out.text += "</PntList3D>";
    out.endLine();
    out.close(5, "Breakline");
  }
  out.close(4, "Breaklines");
  out.close(3, "SourceData");
}

// Vertex i is written as id i+1 and face corners add one to match, so triangle {0,1,2} becomes
// "<F>1 2 3</F>".
bool writeSurface(XmlOut& out, const TerrainModel& model, const std::string& name,
                  Progress& progress) {
  const TerrainMesh& mesh = model.mesh();
  out.open(1, "Surfaces");
  out.indent(2);
  out.text += "<Surface";
  out.attribute("name", name);
  out.text += '>';
  out.endLine();
  // The schema puts the source data (the breaklines) before the definition.
  if (!model.breaklines().empty()) writeBreaklines(out, model.breaklines());
  out.indent(3);
  out.text += "<Definition surfType=\"TIN\">";
  out.endLine();
  out.open(4, "Pnts");
  for (std::size_t i = 0; i < mesh.vertexCount(); ++i) {
    std::string& t = out.text;
    t += "          <P id=\"";
    appendInt(t, static_cast<long long>(i + 1));
    t += "\">";
    appendNorthEast(t, mesh.x[i], mesh.y[i]);
    t += ' ';
    appendFixed(t, mesh.z[i], kDecimals);
    t += "</P>";
    out.endLine();
    if (!progress.advance(1)) return false;
  }
  out.close(4, "Pnts");
  out.open(4, "Faces");
  // Counter-clockwise as seen from above on the map (east to the right, north up), as the model
  // keeps them.
  for (const auto& f : mesh.triangles) {
    std::string& t = out.text;
    t += "          <F>";
    appendInt(t, f[0] + 1LL);
    t += ' ';
    appendInt(t, f[1] + 1LL);
    t += ' ';
    appendInt(t, f[2] + 1LL);
    t += "</F>";
    out.endLine();
    if (!progress.advance(1)) return false;
  }
  out.close(4, "Faces");
  out.close(3, "Definition");
  out.close(2, "Surface");
  out.close(1, "Surfaces");
  return true;
}

}  // namespace

bool writeLandXml(const LandXmlContent& content, const std::function<void(std::string_view)>& sink,
                  const LandXmlProgress& progress) {
  // An empty model writes no surface and adds nothing to the total.
  const bool surface = content.surface && !content.surface->empty();
  std::size_t total = content.points ? static_cast<std::size_t>(content.points->pointCount()) : 0;
  if (surface) {
    total += content.surface->mesh().vertexCount() + content.surface->mesh().triangles.size();
  }
  Progress counter(progress, total);
  XmlOut out(sink);
  out.text += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  out.endLine();
  out.text += "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\"";
  out.attribute("date", content.date);
  out.attribute("time", content.time);
  out.text += " version=\"1.2\">";
  out.endLine();
  out.open(1, "Units");
  out.text +=
      "    <Metric areaUnit=\"squareMeter\" linearUnit=\"meter\" volumeUnit=\"cubicMeter\" "
      "temperatureUnit=\"celsius\" pressureUnit=\"milliBars\" angularUnit=\"radians\" "
      "directionUnit=\"radians\"/>";
  out.endLine();
  out.close(1, "Units");
  out.indent(1);
  out.text += "<Application name=\"Merilon\"";
  out.attribute("version", content.applicationVersion);
  out.text += "/>";
  out.endLine();
  // The root's children in the order of the schema: alignments, points, surfaces.
  if (content.alignment && content.alignment->count > content.alignment->first) {
    out.open(1, "Alignments");
    writeLandXmlAlignment(out, 2,
                          {content.alignment, content.alignmentName, content.profile,
                           content.sections, content.surfaceName});
    out.close(1, "Alignments");
  }
  if (content.points && content.points->pointCount() > 0 &&
      !writePoints(out, *content.points, counter)) {
    return false;
  }
  // A stop inside points or surface returns before the closing tag and before finish, so the sink
  // never receives the last piece.
  if (surface && !writeSurface(out, *content.surface, content.surfaceName, counter)) return false;
  out.text += "</LandXML>";
  out.endLine();
  out.finish();
  // Ensures a final 100 even when nothing was counted; its answer is ignored.
  if (progress) progress(100);
  return true;
}

std::string landXmlText(const LandXmlContent& content) {
  std::string text;
  // With no progress nothing can stop the writing, so the result is ignored.
  writeLandXml(
      content, [&](std::string_view piece) { text += piece; }, nullptr);
  return text;
}

LandXmlSaveStatus saveLandXml(const std::filesystem::path& path, const LandXmlContent& content,
                              const LandXmlProgress& progress, std::string& error) {
  SafeFileWriter writer(path);
  if (!writer.open()) {
    error = writer.error();
    return LandXmlSaveStatus::CannotWrite;
  }
  if (!writeLandXml(
          content, [&](std::string_view piece) { writer.writeBytes(piece); }, progress)) {
    writer.discard();
    // error stays untouched for a stopped save.
    return LandXmlSaveStatus::Aborted;
  }
  if (!writer.commit()) {
    error = writer.error();
    return LandXmlSaveStatus::CannotWrite;
  }
  return LandXmlSaveStatus::Saved;
}

void landXmlTimeStamp(std::string& date, std::string& time) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r is the POSIX thread-safe form. 16 bytes hold "YYYY-MM-DD" and "HH:MM:SS" with
  // their terminators.
  localtime_r(&now, &local);
  char buffer[16];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &local);
  date = buffer;
  std::strftime(buffer, sizeof buffer, "%H:%M:%S", &local);
  time = buffer;
}

}  // namespace merilon
