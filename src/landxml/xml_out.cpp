/*
 * XmlOut gathers text in `text`, which callers append to directly and through its helpers. It
 * hands that text to the sink once a finished line brings it to a megabyte. finish hands over the
 * rest, so it must come last. appendXmlEscaped escapes markup characters and blanks and drops
 * other control bytes.
 */
#include "landxml/xml_out.h"

#include <utility>

namespace merilon {
namespace {
constexpr std::size_t kPiece = 1 << 20;
}

void appendXmlEscaped(std::string& out, std::string_view utf8) {
  for (const char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      // Blanks inside an attribute would be read back as spaces; other control characters
      // have no place in XML 1.0 and are left out.
      case '\t':
        out += "&#9;";
        break;
      case '\n':
        out += "&#10;";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20) out.push_back(c);
    }
  }
}

XmlOut::XmlOut(std::function<void(std::string_view)> sink) : sink_(std::move(sink)) {
  // The extra 4096 bytes let the last line that crosses the threshold usually fit without a new
  // allocation.
  text.reserve(kPiece + 4096);
}

void XmlOut::endLine() {
  text += "\r\n";
  // Flushed only at line ends, so no piece splits a line.
  if (text.size() >= kPiece) {
    sink_(text);
    text.clear();
  }
}

void XmlOut::indent(int depth) { text.append(static_cast<std::size_t>(2 * depth), ' '); }

void XmlOut::attribute(std::string_view name, std::string_view value) {
  text += ' ';
  text += name;
  text += "=\"";
  appendXmlEscaped(text, value);
  text += '"';
}

void XmlOut::open(int depth, std::string_view name) {
  indent(depth);
  text += '<';
  text += name;
  text += '>';
  endLine();
}

void XmlOut::close(int depth, std::string_view name) {
  indent(depth);
  text += "</";
  text += name;
  text += '>';
  endLine();
}

void XmlOut::finish() {
  if (!text.empty()) sink_(text);
  text.clear();
}

}  // namespace merilon
