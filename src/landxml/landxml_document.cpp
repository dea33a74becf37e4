/*
 * Parses a LandXML file once and maps places in its tree back to lines of the text for messages.
 * readBytes loads the file, and parse or parseInPlace decode it into `text` as UTF-8 before
 * parseText builds the tree. Without kept text, parseWithoutLists first cuts long point and face
 * lists out into `skeleton`, which the parser reads; if the tree it gets does not match the scan,
 * everything is reset and the whole text is parsed. `pieces` maps offsets between skeleton and
 * text, and `lineStarts` indexes whichever of the two was parsed; offsetOf, lineAt and listOf
 * translate through both.
 */
#include "landxml/landxml_document.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/file_kind.h"
#include "platform/number_text.h"
#include "platform/two_halves.h"
#include "platform/xml_encoding.h"

namespace merilon {
namespace {

// Smaller files are indexed on the calling thread: starting another costs more.
constexpr std::size_t kLinesWorthAThread = std::size_t{8} << 20;

}  // namespace

// Each half records the offset just after every '\n' in [from, to); the upper half goes to its own
// list and is appended afterwards, so lineStarts stays ascending as the binary searches need.
void LandXmlDocument::indexLines(std::string_view all) {
  // A large file's halves are indexed side by side, each into its own list.
  std::vector<std::size_t> upper;
  lineStarts.clear();
  inTwoHalves(all.size(), kLinesWorthAThread, [&](std::size_t from, std::size_t to, int half) {
    std::vector<std::size_t>& starts = half == 0 ? lineStarts : upper;
    // find returns npos when no '\n' is left, which is never below `to`, so the loop ends.
    for (std::size_t at = all.find('\n', from); at < to; at = all.find('\n', at + 1)) {
      starts.push_back(at + 1);
    }
  });
  lineStarts.insert(lineStarts.end(), upper.begin(), upper.end());
}

std::size_t LandXmlDocument::offsetOf(pugi::xml_node node) const {
  // pugixml gives -1 when a node's offset is unknown; that is clamped to 0.
  const auto at = static_cast<std::size_t>(std::max<std::ptrdiff_t>(node.offset_debug(), 0));
  // Without pieces the tree was parsed from `text` itself, so its offsets are already offsets in
  // `text`.
  if (pieces.empty()) return at;
  // The last piece of the copy that begins at or before it.
  const auto piece = std::upper_bound(pieces.begin(), pieces.end(), at,
                                      [](std::size_t a, const Piece& p) { return a < p.inCopy; });
  if (piece == pieces.begin()) return at;
  // Shifts by the piece's start in each string: a piece at 100 in the copy and 5100 in the text
  // maps copy offset 130 to 5130.
  return std::prev(piece)->inText + (at - std::prev(piece)->inCopy);
}

int LandXmlDocument::lineAt(std::size_t offset) const {
  std::size_t inIndex = offset, listLines = 0;
  if (!pieces.empty()) {
    // The last piece of the text that begins at or before it.
    const auto next = std::upper_bound(pieces.begin(), pieces.end(), offset,
                                       [](std::size_t a, const Piece& p) { return a < p.inText; });
    // k is the last piece starting at or before the offset; the subtraction is skipped when the
    // search stops at the first piece.
    const auto k = static_cast<std::size_t>(next - pieces.begin()) - (next != pieces.begin());
    // List k lies in the text between piece k and piece k+1, so an offset past its begin is inside
    // it; the last piece has no list after it.
    if (k < lists.size() && offset >= lists[k].begin) {
      // Within a list, whose lines its elements carry; counted here for any other place.
      const LandXmlList& list = lists[k];
      const auto from = text.begin() + static_cast<std::ptrdiff_t>(list.begin);
      // Offsets in the closing tag are counted only up to the list's end.
      const auto to = text.begin() + static_cast<std::ptrdiff_t>(std::min(offset, list.end));
      return static_cast<int>(list.firstLine) + static_cast<int>(std::count(from, to, '\n'));
    }
    // Otherwise the offset is moved into the copy, and the line ends of the lists cut before it
    // are added back.
    inIndex = pieces[k].inCopy + (offset - pieces[k].inText);
    listLines = pieces[k].listLines;
  }
  const auto before = std::upper_bound(lineStarts.begin(), lineStarts.end(), inIndex);
  return 1 + static_cast<int>(before - lineStarts.begin()) + static_cast<int>(listLines);
}

int LandXmlDocument::lineAt(std::size_t offset, std::size_t& at) const {
  // Falls back to the binary search when lists were cut out, when `at` is out of range, or when
  // the offset lies before a line already passed.
  if (!pieces.empty() || at > lineStarts.size() || (at > 0 && lineStarts[at - 1] > offset)) {
    return lineAt(offset);
  }
  while (at < lineStarts.size() && lineStarts[at] <= offset) ++at;
  return 1 + static_cast<int>(at);
}

// Lists are found in text order, so their nameOffset values ascend; only an exact match with the
// container's name offset counts.
const LandXmlList* LandXmlDocument::listOf(pugi::xml_node container) const {
  if (lists.empty() || !container) return nullptr;
  const std::size_t at = offsetOf(container);
  const auto found =
      std::lower_bound(lists.begin(), lists.end(), at,
                       [](const LandXmlList& list, std::size_t a) { return list.nameOffset < a; });
  return found != lists.end() && found->nameOffset == at ? &*found : nullptr;
}

std::optional<std::string_view> LandXmlItem::attribute(const char* name) const {
  // An item without a node comes from a list; its attribute is looked up in the raw attribute
  // text.
  if (!node) return landXmlListAttribute(listed.attributes, name);
  const pugi::xml_attribute a = node.attribute(name);
  if (!a) return std::nullopt;
  return std::string_view(a.value());
}

bool LandXmlDocument::readBytes(const std::filesystem::path& path, std::string& bytes,
                                std::string& error) {
  if (std::string reason = irregularFileReason(path); !reason.empty()) {
    error = std::move(reason);
    return false;
  }
  // Opening at the end lets tellg report the size.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    error = "nie można otworzyć pliku";
    return false;
  }
  // Read in one piece: a file of a million points is a few hundred megabytes.
  const std::streamoff size = in.tellg();
  in.seekg(0);
  // tellg gives -1 on failure, which leaves the buffer empty.
  bytes.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Only what was actually read is kept. A short read sets eof and fail but not bad, so it still
  // succeeds below.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) {
    error = "błąd odczytu pliku";
    return false;
  }
  return true;
}

bool LandXmlDocument::parse(std::string_view bytes, std::string& error, bool keepText) {
  if (!decodeXmlDocument(bytes, text, error)) return false;
  return parseText(error, keepText);
}

bool LandXmlDocument::parseInPlace(std::string&& bytes, std::string& error) {
  text = std::move(bytes);
  if (!decodeXmlDocumentInPlace(text, error)) return false;
  return parseText(error, false);
}

namespace {

// The text of an element that holds only text is kept in the element itself, not in a node of
// its own: a million points and two million triangles are then half as many nodes.
// (child_value() finds it either way.)
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_embed_pcdata;

}  // namespace

bool LandXmlDocument::parseText(std::string& error, bool keepText) {
  // Clears what an earlier parse left in the same object.
  lists.clear();
  skeleton.clear();
  pieces.clear();
  // Lists are only tried when the text need not be kept; on success the tree and line index are
  // already built.
  if (!keepText && parseWithoutLists()) return true;
  // The lines are indexed before the in-place parse rewrites the text.
  indexLines(text);
  const auto parsed =
      keepText
          ? xml.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8)
          : xml.load_buffer_inplace(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
  if (!parsed) {
    // The error offset lies in `text`, whose lines were just indexed, since no pieces exist here.
    const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(parsed.offset, 0));
    error = "Błąd składni XML w wierszu " + formatInt(lineAt(offset)) + " (" +
            parsed.description() + ")";
    return false;
  }
  // Comparing the local name lets a prefixed root such as lx:LandXML pass.
  if (landXmlLocalName(xml.document_element().name()) != "LandXML") {
    error = "Plik nie jest plikiem LandXML";
    return false;
  }
  return true;
}

bool LandXmlDocument::parseWithoutLists() {
  lists = findLandXmlLists(text, smallestTakenList);
  if (lists.empty()) return false;
  std::size_t from = 0, listLines = 0;
  for (const LandXmlList& list : lists) {
    // Each piece records its start in the skeleton, its start in the text and the line ends of the
    // lists before it. A list at [200, 5200) with 100 line ends gives pieces {0, 0, 0} and {200,
    // 5200, 100}.
    pieces.push_back({skeleton.size(), from, listLines});
    // Copies the text up to the list's content, so the container's start tag stays and the tree
    // holds it empty.
    skeleton.append(text, from, list.begin - from);
    from = list.end;
    listLines += list.lineEnds();
  }
  pieces.push_back({skeleton.size(), from, listLines});
  skeleton.append(text, from);
  // Lines are counted before the parser writes into the copy.
  indexLines(skeleton);
  for (std::size_t k = 0; k < lists.size(); ++k) {
    const std::size_t cut = pieces[k + 1].inCopy;
    const auto before = std::upper_bound(lineStarts.begin(), lineStarts.end(), cut);
    lists[k].firstLine =
        1 + static_cast<std::size_t>(before - lineStarts.begin()) + pieces[k].listLines;
  }
  // Anything the tree does not hold as the scan found it (a fault of the file, which the
  // parser then reports from the whole text) leaves the lists to the parser.
  bool found = xml.load_buffer_inplace(skeleton.data(), skeleton.size(), kParseOptions,
                                       pugi::encoding_utf8) &&
               landXmlLocalName(xml.document_element().name()) == "LandXML";
  // Every container the scan took must appear in the tree as an element without children;
  // `matched` counts them against the list count.
  std::size_t matched = 0;
  // A preorder walk without recursion, climbing to the next sibling of an ancestor when a subtree
  // ends.
  for (pugi::xml_node node = xml.document_element(); found && node;) {
    if (node.type() == pugi::node_element) {
      if (listOf(node)) {
        ++matched;
        found = !node.first_child();
      }
    }
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && !node.next_sibling()) node = node.parent();
    if (node) node = node.next_sibling();
  }
  if (found && matched == lists.size()) return true;
  // The parsed skeleton is no longer usable, so everything is dropped and parseText parses the
  // whole text instead.
  lists.clear();
  skeleton.clear();
  pieces.clear();
  lineStarts.clear();
  xml.reset();
  return false;
}

std::string_view landXmlLocalName(const char* name) {
  std::string_view n(name);
  const auto colon = n.find(':');
  // Keeps what follows the first colon, or the whole name when there is none.
  return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

pugi::xml_node landXmlChild(pugi::xml_node parent, std::string_view name) {
  for (auto c : parent.children()) {
    if (c.type() == pugi::node_element && landXmlLocalName(c.name()) == name) return c;
  }
  // An empty node when no such child exists.
  return {};
}

std::vector<pugi::xml_node> landXmlElements(pugi::xml_node top, std::string_view name,
                                            std::string_view container,
                                            const std::function<bool(pugi::xml_node)>& readApart) {
  std::vector<pugi::xml_node> found;
  pugi::xml_node node = top.first_child();
  while (node) {
    const bool element = node.type() == pugi::node_element;
    bool match = element && landXmlLocalName(node.name()) == name;
    // Only elements that do not match are entered, and only those named `container` unless it is
    // empty.
    bool enter =
        element && !match && (container.empty() || landXmlLocalName(node.name()) == container);
    // readApart is only asked about elements that would be entered; a yes turns them into matches.
    if (enter && readApart && readApart(node)) {
      match = true;
      enter = false;
    }
    if (match) found.push_back(node);
    if (enter && node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node != top && !node.next_sibling()) node = node.parent();
    if (node == top) break;
    node = node.next_sibling();
  }
  return found;
}

}  // namespace merilon
