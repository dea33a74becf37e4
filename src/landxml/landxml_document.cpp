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

void LandXmlDocument::indexLines() {
  // A large file's halves are indexed side by side, each into its own list.
  std::vector<std::size_t> upper;
  lineStarts.clear();
  const std::string_view all(text);
  inTwoHalves(all.size(), kLinesWorthAThread, [&](std::size_t from, std::size_t to, int half) {
    std::vector<std::size_t>& starts = half == 0 ? lineStarts : upper;
    for (std::size_t at = all.find('\n', from); at < to; at = all.find('\n', at + 1)) {
      starts.push_back(at + 1);
    }
  });
  lineStarts.insert(lineStarts.end(), upper.begin(), upper.end());
}

int LandXmlDocument::lineOf(pugi::xml_node node) const {
  const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(node.offset_debug(), 0));
  const auto before = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset);
  return 1 + static_cast<int>(before - lineStarts.begin());
}

int LandXmlDocument::lineOf(pugi::xml_node node, std::size_t& at) const {
  const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(node.offset_debug(), 0));
  if (at > lineStarts.size() || (at > 0 && lineStarts[at - 1] > offset)) return lineOf(node);
  while (at < lineStarts.size() && lineStarts[at] <= offset) ++at;
  return 1 + static_cast<int>(at);
}

bool LandXmlDocument::readBytes(const std::filesystem::path& path, std::string& bytes,
                                std::string& error) {
  if (std::string reason = irregularFileReason(path); !reason.empty()) {
    error = std::move(reason);
    return false;
  }
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    error = "nie można otworzyć pliku";
    return false;
  }
  // Read in one piece: a file of a million points is a few hundred megabytes.
  const std::streamoff size = in.tellg();
  in.seekg(0);
  bytes.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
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

bool LandXmlDocument::parseText(std::string& error, bool keepText) {
  indexLines();
  // The text of an element that holds only text is kept in the element itself, not in a node
  // of its own: a million points and two million triangles are then half as many nodes.
  // (child_value() finds it either way.)
  constexpr unsigned kOptions = pugi::parse_default | pugi::parse_embed_pcdata;
  const auto parsed =
      keepText ? xml.load_buffer(text.data(), text.size(), kOptions, pugi::encoding_utf8)
               : xml.load_buffer_inplace(text.data(), text.size(), kOptions, pugi::encoding_utf8);
  if (!parsed) {
    const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(parsed.offset, 0));
    const auto before = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset);
    error = "Błąd składni XML w wierszu " +
            formatInt(1 + static_cast<long long>(before - lineStarts.begin())) + " (" +
            parsed.description() + ")";
    return false;
  }
  if (landXmlLocalName(xml.document_element().name()) != "LandXML") {
    error = "Plik nie jest plikiem LandXML";
    return false;
  }
  return true;
}

std::string_view landXmlLocalName(const char* name) {
  std::string_view n(name);
  const auto colon = n.find(':');
  return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

pugi::xml_node landXmlChild(pugi::xml_node parent, std::string_view name) {
  for (auto c : parent.children()) {
    if (c.type() == pugi::node_element && landXmlLocalName(c.name()) == name) return c;
  }
  return {};
}

std::vector<pugi::xml_node> landXmlElements(pugi::xml_node top, std::string_view name,
                                            std::string_view container) {
  std::vector<pugi::xml_node> found;
  pugi::xml_node node = top.first_child();
  while (node) {
    const bool element = node.type() == pugi::node_element;
    const bool match = element && landXmlLocalName(node.name()) == name;
    if (match) found.push_back(node);
    const bool enter =
        element && !match && (container.empty() || landXmlLocalName(node.name()) == container);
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
