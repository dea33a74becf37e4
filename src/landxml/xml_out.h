// The text of an XML document as the LandXML writer makes it: escaped names and values,
// numbers through the program's own formatting, and the bytes handed on in large pieces so
// that a document of millions of elements never sits in memory whole.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace merilon {

// Appends `utf8` with &, <, >, " and ' written as entities, so that it is safe both in an
// attribute and as element text.
void appendXmlEscaped(std::string& out, std::string_view utf8);

class XmlOut {
 public:
  // `sink` receives the document in order, in pieces of about a megabyte.
  explicit XmlOut(std::function<void(std::string_view)> sink);

  // The text being built; callers append to it and then call `line` or `drain`.
  std::string text;

  // Ends the current line (CR LF) and hands the text on when enough has gathered.
  void endLine();
  // Spaces for a line at nesting level `depth`.
  void indent(int depth);
  // ` name="value"` with the value escaped.
  void attribute(std::string_view name, std::string_view value);
  // A line `<name>` or `</name>` at `depth`.
  void open(int depth, std::string_view name);
  void close(int depth, std::string_view name);
  // Hands on whatever is left.
  void finish();

 private:
  std::function<void(std::string_view)> sink_;
};

}  // namespace merilon
