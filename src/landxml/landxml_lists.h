// Long lists of plain elements read straight from a LandXML file's text: the survey points of a
// <CgPoints>, a surface's <Pnts> and <Faces>. The XML parser then builds no node for each of
// their millions of elements, and two cores read one list. A list is taken only when every
// element in it is written in the plain form the parser would read in the same way: a start
// tag with attributes in quotes, text without entities, the end tag, blanks between; no
// comments, no other elements. Any other list is left to the parser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace merilon {

// One element of a list.
struct LandXmlListItem {
  std::size_t offset = 0;       // of its name in the text, where the parser counts an element
  std::string_view attributes;  // as written between its name and the end of its start tag
  std::string_view text;        // its text as written (empty for <X/>)
  std::size_t line = 0;         // of its start tag
};

// Where an element of a list stands, from the start of the list's content: its name, the end of
// its attributes, the end of its text (which begins just after the attributes' end), and its
// line from the start of its half of the list.
struct LandXmlListEntry {
  std::uint32_t name, attributesEnd, textEnd, line;
};

struct LandXmlList {
  std::size_t nameOffset = 0;      // of the container's name, as the parser counts the element
  std::size_t begin = 0, end = 0;  // the container's content in the text
  std::size_t items = 0;
  std::string childName;  // with the container's namespace prefix
  // Its elements in two halves, found side by side on two cores and read so, and the line ends
  // in each half.
  std::vector<LandXmlListEntry> halves[2];
  std::size_t halfLines[2] = {0, 0};
  std::size_t firstLine = 1;  // the line its content begins on, which the document counts

  LandXmlListItem item(std::string_view text, const LandXmlListEntry& e, int half) const {
    const std::size_t at = begin + e.name;
    const std::size_t attributes = at + childName.size();
    return LandXmlListItem{
        at, text.substr(attributes, begin + e.attributesEnd - attributes),
        text.substr(begin + e.attributesEnd + 1, e.textEnd - e.attributesEnd - 1),
        firstLine + (half == 1 ? halfLines[0] : 0) + e.line};
  }
  std::size_t lineEnds() const { return halfLines[0] + halfLines[1]; }
};

enum class LandXmlListStep { Item, End, Unfit };

// Reads the element at `at` (after blanks) within [at, end): Item and `at` past it, End when
// only blanks are left, Unfit when anything else stands there. `lines` counts the line ends
// passed; the item's line is that count when its start tag is met.
LandXmlListStep nextLandXmlListItem(std::string_view text, std::size_t& at, std::size_t end,
                                    std::string_view childName, LandXmlListItem& item,
                                    std::size_t& lines);

// The value of the first attribute of that name among an item's attributes.
std::optional<std::string_view> landXmlListAttribute(std::string_view attributes,
                                                     std::string_view name);

// The lists of the document with at least `smallest` bytes of content, in document order. None
// when the document has anything the scan does not follow (a document type declaration).
std::vector<LandXmlList> findLandXmlLists(std::string_view text, std::size_t smallest);

// Calls `each(item)` for the elements of one half of the list (0 or 1), or of both (-1).
template <class Each>
void forEachLandXmlListItem(std::string_view text, const LandXmlList& list, int half, Each&& each) {
  for (int h = 0; h < 2; ++h) {
    if (half >= 0 && h != half) continue;
    for (const LandXmlListEntry& e : list.halves[h]) each(list.item(text, e, h));
  }
}

}  // namespace merilon
