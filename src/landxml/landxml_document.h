// A LandXML file parsed once for every reader of it (alignments, points, surfaces): its text as
// UTF-8 whatever its encoding, the element tree, and the line of any element for messages.
#pragma once

#include <cstddef>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace merilon {

struct LandXmlDocument {
  std::string text;  // UTF-8, whatever the file's encoding
  pugi::xml_document xml;
  // Where each line after the first begins, so that the line of an element is a binary search
  // and listing many elements stays linear in the file's size.
  std::vector<std::size_t> lineStarts;

  // Reads the file's bytes, refusing what is no regular file: false with a message.
  static bool readBytes(const std::filesystem::path& path, std::string& bytes, std::string& error);
  // Decodes and parses the bytes; false with a message when they are not well-formed XML or its
  // root element is not LandXML. Entities of a document type declaration are never expanded.
  // Without `keepText` the tree is parsed in `text` itself, which it then no longer holds as
  // written (a file of a million points need not be held twice).
  bool parse(std::string_view bytes, std::string& error, bool keepText = true);
  // The same without keeping the text, parsed in the bytes themselves: a UTF-8 file of a
  // million points is then held once.
  bool parseInPlace(std::string&& bytes, std::string& error);

  int lineOf(pugi::xml_node node) const;
  // The same for elements met in document order: `at` (0 at first) walks on through the lines
  // instead of searching them, for a list of a million points.
  int lineOf(pugi::xml_node node, std::size_t& at) const;
  void indexLines();

 private:
  bool parseText(std::string& error, bool keepText);
};

// An element's name without its namespace prefix.
std::string_view landXmlLocalName(const char* name);
// The first child element of that local name.
pugi::xml_node landXmlChild(pugi::xml_node parent, std::string_view name);
// The elements of that local name below `top`, in document order, without looking into them,
// looking only into elements named `container` (any element when it is empty), so that the
// millions of a surface's points and faces are not walked for a list of survey points. Walked
// without recursion, since a file may nest its elements a million deep.
std::vector<pugi::xml_node> landXmlElements(pugi::xml_node top, std::string_view name,
                                            std::string_view container = {});

}  // namespace merilon
