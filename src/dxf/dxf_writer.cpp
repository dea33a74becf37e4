/*
 * Writes a release-12 DXF text file through an in-memory buffer that goes to the file writer once
 * it passes a megabyte, and again on destruction. Coordinates pass through the settings' output
 * mapping and are printed with fixed decimals, with separate counts for x/y and for z. Each
 * method's first line continues the previous one's last. For example, writeHeader ends on a "  9"
 * code and writeExtents starts with a variable name. Vertices reuse the layer and colour stored by
 * beginPolyline.
 */
#include "dxf/dxf_writer.h"

#include <charconv>

#include "platform/number_text.h"

namespace merilon {
namespace {

// Flushing waits until the buffer reaches this size. The constructor reserves 4096 bytes more, so
// the line that crosses the limit usually fits without reallocating.
constexpr std::size_t kFlushSize = 1 << 20;

}  // namespace

DxfWriter::DxfWriter(SafeFileWriter& file, const Settings& settings)
    : file_(file),
      mapping_(settings.dxfOut),
      xyDecimals_(settings.xyDecimals),
      zDecimals_(settings.zDecimals) {
  buffer_.reserve(kFlushSize + 4096);
}

// Writes whatever the last line() call left unflushed.
DxfWriter::~DxfWriter() { flush(); }

void DxfWriter::flush() {
  if (buffer_.empty()) return;
  file_.writeBytes(buffer_);
  buffer_.clear();
}

// Only this method checks the flush size, so text appended straight to buffer_ stays there until
// the next call. Every line ends in CRLF.
void DxfWriter::line(std::string_view text) {
  buffer_ += text;
  buffer_ += "\r\n";
  if (buffer_.size() >= kFlushSize) flush();
}

// The number is appended first; line("") then adds its CRLF and may flush.
void DxfWriter::xLine(double x) {
  appendFixed(buffer_, mapping_.toDxfX(x), xyDecimals_);
  line("");
}

void DxfWriter::yLine(double y) {
  appendFixed(buffer_, mapping_.toDxfY(y), xyDecimals_);
  line("");
}

void DxfWriter::zLine(double z) {
  appendFixed(buffer_, mapping_.toDxfZ(z), zDecimals_);
  line("");
}

// The empty check forces formatting on the first call, whatever lastHeight_ starts as. Heights and
// angles are both printed with zDecimals_.
void DxfWriter::heightLine(double v) {
  // Text heights and angles repeat from one label to the next.
  if (v != lastHeight_ || lastHeightText_.empty()) {
    lastHeight_ = v;
    lastHeightText_.clear();
    appendFixed(lastHeightText_, v, zDecimals_);
  }
  line(lastHeightText_);
}

// 24 chars hold any long long: 19 digits plus a sign.
void DxfWriter::intLine(long long v) {
  char digits[24];
  const auto res = std::to_chars(digits, digits + sizeof digits, v);
  line(std::string_view(digits, static_cast<std::size_t>(res.ptr - digits)));
}

// The list ends on a "  9" code, so the next line written must be a header variable name, as
// writeExtents' first line is.
void DxfWriter::writeHeader() {
  for (const char* l : {"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1009",
                        "  9", "$INSBASE", " 10", "0.0", " 20", "0.0", " 30", "0.0", "  9"}) {
    line(l);
  }
}

// Limits take only x and y. The trailing "  9" again leaves the next header variable to follow.
void DxfWriter::writeExtents(double xmin, double ymin, double zmin, double xmax, double ymax,
                             double zmax) {
  line("$EXTMIN");
  line(" 10");
  xLine(xmin);
  line(" 20");
  yLine(ymin);
  line(" 30");
  zLine(zmin);
  line("  9");
  line("$EXTMAX");
  line(" 10");
  xLine(xmax);
  line(" 20");
  yLine(ymax);
  line(" 30");
  zLine(zmax);
  line("  9");
  line("$LIMMIN");
  line(" 10");
  xLine(xmin);
  line(" 20");
  yLine(ymin);
  line("  9");
  line("$LIMMAX");
  line(" 10");
  xLine(xmax);
  line(" 20");
  yLine(ymax);
  line("  9");
}

void DxfWriter::copySupportLines(const std::vector<std::string>& cp1250Lines) {
  for (const auto& l : cp1250Lines) line(l);
}

// The entry count goes in group 70. The closing "  0" lets the first writeLayer start directly
// with LAYER.
void DxfWriter::beginLayerTable(int count) {
  line("TABLE");
  line("  2");
  line("LAYER");
  line("  70");
  intLine(count);
  line("  0");
}

// Each record ends with a "0" line, so the next record's type follows straight on.
void DxfWriter::writeLayer(std::string_view name, int colour) {
  line("LAYER");
  line("  2");
  line(name);
  line("  70");
  line("    64");
  line(" 62");
  // Padding written ahead of the number, giving "     7" for colour 7.
  buffer_ += "     ";
  intLine(colour);
  line("  6");
  line("CONTINUOUS");
  line("0");
}

void DxfWriter::beginEntities() {
  line("  0");
  line("SECTION");
  line("  2");
  line("ENTITIES");
  line("  0");
}

// headText_.empty() forces the first build. Callers pass both " 6" and "  6" as lineTypeCode, and
// a change between them rebuilds the head.
void DxfWriter::entityHead(std::string_view type, std::string_view layer,
                           std::string_view lineTypeCode, int colour) {
  // The head repeats from one entity to the next: it is put together once per run of entities.
  if (type != headType_ || layer != headLayer_ || lineTypeCode != headLineType_ ||
      colour != headColour_ || headText_.empty()) {
    headType_ = type;
    headLayer_ = layer;
    headLineType_ = lineTypeCode;
    headColour_ = colour;
    headText_.clear();
    for (std::string_view part : {type, std::string_view("  8"), layer, lineTypeCode,
                                  std::string_view("CONTINUOUS"), std::string_view("  62")}) {
      headText_ += part;
      headText_ += "\r\n";
    }
    headText_ += formatInt(colour);
    headText_ += "\r\n";
  }
  buffer_ += headText_;
}

// The second point uses codes 11/21/31 instead of 10/20/30.
void DxfWriter::position(bool second, double x, double y, double z) {
  buffer_ += second ? " 11\r\n" : " 10\r\n";
  appendFixed(buffer_, mapping_.toDxfX(x), xyDecimals_);
  buffer_ += second ? "\r\n 21\r\n" : "\r\n 20\r\n";
  appendFixed(buffer_, mapping_.toDxfY(y), xyDecimals_);
  buffer_ += second ? "\r\n 31\r\n" : "\r\n 30\r\n";
  appendFixed(buffer_, mapping_.toDxfZ(z), zDecimals_);
  buffer_ += "\r\n";
}

void DxfWriter::writePoint(std::string_view layer, int colour, double x, double y, double z) {
  entityHead("POINT", layer, " 6", colour);
  position(false, x, y, z);
  line(" 0");
}

void DxfWriter::writeText(std::string_view layer, std::string_view text, int colour, double x,
                          double y, double z, double height, double angle) {
  entityHead("TEXT", layer, " 6", colour);
  position(false, x, y, z);
  buffer_ += " 40\r\n";
  heightLine(height);
  buffer_ += " 1\r\n";
  buffer_ += text;
  buffer_ += "\r\n 50\r\n";
  heightLine(angle);
  line(" 0");
}

void DxfWriter::writeCentredText(std::string_view layer, std::string_view text, int colour,
                                 double x, double y, double z, double height, double angle) {
  entityHead("TEXT", layer, " 6", colour);
  position(false, x, y, z);
  buffer_ += " 40\r\n";
  heightLine(height);
  buffer_ += " 1\r\n";
  buffer_ += text;
  buffer_ += "\r\n 50\r\n";
  heightLine(angle);
  // Centred (72 = 1) on the middle of the letters (73 = 2) at the alignment point.
  buffer_ += " 72\r\n     1\r\n";
  // The alignment point repeats the insertion point's coordinates.
  position(true, x, y, z);
  buffer_ += " 73\r\n     2\r\n";
  line(" 0");
}

// The stored layer, colour and 3D flag are read by writeVertex and endPolyline until the next
// beginPolyline.
void DxfWriter::beginPolyline(std::string_view layer, int colour, bool threeD, bool closed,
                              double elevation) {
  polylineLayer_ = layer;
  polylineColour_ = colour;
  polyline3d_ = threeD;
  entityHead("POLYLINE", layer, "  6", colour);
  // Vertices follow; the head's point is always the origin but for its height.
  buffer_ += " 66\r\n     1\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 30\r\n";
  zLine(threeD ? 0.0 : elevation);
  buffer_ += " 70\r\n";
  buffer_ += "     ";
  // Flag 8 marks a 3D polyline and 1 a closed one, so a closed 3D polyline gets 9 and an open 2D
  // one gets 0.
  intLine((threeD ? 8 : 0) + (closed ? 1 : 0));
  line("  0");
}

void DxfWriter::writeVertex(double x, double y, double z) {
  entityHead("VERTEX", polylineLayer_, "  6", polylineColour_);
  position(false, x, y, z);
  // Vertex flag 32 marks a vertex of a 3D polyline.
  if (polyline3d_) buffer_ += " 70\r\n    32\r\n";
  line("  0");
}

void DxfWriter::endPolyline() {
  // SEQEND carries only the layer, not the colour or line type.
  buffer_ += "SEQEND\r\n  8\r\n";
  buffer_ += polylineLayer_;
  buffer_ += "\r\n";
  line("  0");
}

void DxfWriter::write3dLine(std::string_view layer, int colour, double x1, double y1, double z1,
                            double x2, double y2, double z2) {
  // Release 12 knows no 3DLINE entity (readers drop it); its LINE carries both heights.
  entityHead("LINE", layer, "  6", colour);
  position(false, x1, y1, z1);
  position(true, x2, y2, z2);
  line("  0");
}

void DxfWriter::endSection() { line("ENDSEC"); }

void DxfWriter::writeEof() {
  // The file ends with a " 0" code followed by EOF.
  line(" 0");
  line("EOF");
}

}  // namespace merilon
