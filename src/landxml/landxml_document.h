// A LandXML file parsed once for every reader of it (alignments, points, surfaces): its text as
// UTF-8 whatever its encoding, the element tree, and the line of any element for messages.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "landxml/landxml_lists.h"

namespace merilon {

// An element's name without its namespace prefix.
std::string_view landXmlLocalName(const char* name);

struct LandXmlDocument {
  std::string text;  // UTF-8, whatever the file's encoding
  pugi::xml_document xml;
  // Where each line after the first begins, so that the line of an element is a binary search
  // and listing many elements stays linear in the file's size. With lists read from the text,
  // these are the lines of the copy the tree is parsed from; the lists count their own.
  std::vector<std::size_t> lineStarts;
  // Lists of points and faces read straight from `text` when it need not be kept as written,
  // from this many bytes up (SIZE_MAX leaves every list to the parser): the tree holds their
  // containers without content. The tree is then parsed from a copy of the text without them,
  // and `text` stays as written; `pieces` says where each piece of that copy stands in it.
  std::size_t smallestTakenList = 0;
  std::vector<LandXmlList> lists;
  std::string skeleton;
  struct Piece {
    std::size_t inCopy, inText;
    std::size_t listLines;  // the line ends of the lists before it
  };
  std::vector<Piece> pieces;

  // Reads the file's bytes, refusing what is no regular file: false with a message.
  static bool readBytes(const std::filesystem::path& path, std::string& bytes, std::string& error);
  // Decodes and parses the bytes; false with a message when they are not well-formed XML or its
  // root element is not LandXML. Entities of a document type declaration are never expanded.
  // Without `keepText` the tree is parsed in `text` itself, which it then no longer holds as
  // written (a file of a million points need not be held twice); or, when lists are read from
  // the text, from a copy of the rest.
  bool parse(std::string_view bytes, std::string& error, bool keepText = true);
  // The same without keeping the text, parsed in the bytes themselves: a UTF-8 file of a
  // million points is then held once.
  bool parseInPlace(std::string&& bytes, std::string& error);

  // Where an element's name stands in `text`.
  std::size_t offsetOf(pugi::xml_node node) const;
  int lineOf(pugi::xml_node node) const { return lineAt(offsetOf(node)); }
  int lineAt(std::size_t offset) const;
  // The same for places met in document order: `at` (0 at first) walks on through the lines
  // instead of searching them, for a list of a million points.
  int lineAt(std::size_t offset, std::size_t& at) const;
  // The list read from the text for that container element; null when the tree holds its
  // content.
  const LandXmlList* listOf(pugi::xml_node container) const;

 private:
  bool parseText(std::string& error, bool keepText);
  bool parseWithoutLists();
  void indexLines(std::string_view of);
};

// Where an element stands, to name its line in a message: its node in the tree, or the line of
// an element of a list read from the text. Looking up a node's line is left until a message
// needs it.
struct LandXmlPlace {
  pugi::xml_node node;
  std::size_t listedLine = 0;

  int line(const LandXmlDocument& doc) const {
    return node ? doc.lineOf(node) : static_cast<int>(listedLine);
  }
};

// One element of a container: a node of the tree, or an element of a list read from the text.
struct LandXmlItem {
  pugi::xml_node node;
  LandXmlListItem listed;

  std::string_view text() const { return node ? node.child_value() : listed.text; }
  std::optional<std::string_view> attribute(const char* name) const;
  LandXmlPlace place() const { return {node, listed.line}; }
  int line(const LandXmlDocument& doc) const { return place().line(doc); }
};

// Calls `each(item)` for every child element of that local name of `container`, in order.
template <class Each>
void forEachLandXmlItem(const LandXmlDocument& doc, pugi::xml_node container, std::string_view name,
                        Each&& each) {
  LandXmlItem item;
  if (const LandXmlList* list = doc.listOf(container)) {
    forEachLandXmlListItem(doc.text, *list, -1, [&](const LandXmlListItem& listed) {
      item.listed = listed;
      each(item);
    });
    return;
  }
  for (auto c = container.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element || landXmlLocalName(c.name()) != name) continue;
    item.node = c;
    each(item);
  }
}

// The first child element of that local name.
pugi::xml_node landXmlChild(pugi::xml_node parent, std::string_view name);
// The elements of that local name below `top`, in document order, without looking into them,
// looking only into elements named `container` (any element when it is empty), so that the
// millions of a surface's points and faces are not walked for a list of survey points. Walked
// without recursion, since a file may nest its elements a million deep.
// A container for which `readApart` says yes is listed among the elements found instead of
// being looked into (a list read from the text).
std::vector<pugi::xml_node> landXmlElements(
    pugi::xml_node top, std::string_view name, std::string_view container = {},
    const std::function<bool(pugi::xml_node)>& readApart = {});

}  // namespace merilon
