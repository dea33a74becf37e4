#include "landxml/landxml_lists.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstring>

#include "platform/two_halves.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace merilon {
namespace {

// A list shorter than this is checked on the calling thread: starting another costs more.
constexpr std::size_t kBytesWorthAThread = std::size_t{4} << 20;
// Elements of a list checked on the calling thread before the rest is split.
constexpr int kFirstElements = 64;

// What each byte may be, looked up once per byte.
enum : unsigned char {
  kBlank = 1,
  kNameStart = 2,
  kNameChar = 4,
  // Text the parser gives back byte for byte: no entity, no CR (it makes line ends LF), no other
  // control character, and not the '<' that ends it.
  kText = 8,
  // The same in an attribute's value, where the parser also makes tabs and line ends blanks;
  // not a quote either.
  kValue = 16,
};

constexpr std::array<unsigned char, 256> kByteClass = [] {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c) {
    unsigned char k = 0;
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') k |= kBlank;
    if (letter || c == '_' || c == ':') k |= kNameStart | kNameChar;
    if ((c >= '0' && c <= '9') || c == '.' || c == '-') k |= kNameChar;
    if (c != '&' && c != '<' && (c >= 0x20 || c == '\t' || c == '\n')) k |= kText;
    if (c != '&' && c != '<' && c >= 0x20 && c != '"' && c != '\'') k |= kValue;
    t[static_cast<std::size_t>(c)] = k;
  }
  return t;
}();

bool is(char c, unsigned char what) { return kByteClass[static_cast<unsigned char>(c)] & what; }
bool blank(char c) { return is(c, kBlank); }

// The bits set in a mask of sixteen bytes; rarely any in an element's text. (Without a
// processor option std::popcount is a library call.)
std::size_t ones(unsigned mask) {
  std::size_t n = 0;
  for (; mask; mask &= mask - 1) ++n;
  return n;
}

// The end of the plain text from `p` on: the first byte that is no kText (or `end`), with the
// line ends before it counted. Sixteen bytes at a time where the processor has the means: an
// element's text is most of a list.
const char* plainTextEnd(const char* p, const char* end, std::size_t& lines) {
#ifdef __SSE2__
  const __m128i lt = _mm_set1_epi8('<'), amp = _mm_set1_epi8('&'), lf = _mm_set1_epi8('\n'),
                tab = _mm_set1_epi8('\t'), lastControl = _mm_set1_epi8(0x1F);
  for (; end - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i newline = _mm_cmpeq_epi8(v, lf);
    const __m128i control = _mm_andnot_si128(_mm_or_si128(newline, _mm_cmpeq_epi8(v, tab)),
                                             _mm_cmpeq_epi8(_mm_min_epu8(v, lastControl), v));
    const __m128i stop =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lt), _mm_cmpeq_epi8(v, amp)), control);
    const auto stops = static_cast<unsigned>(_mm_movemask_epi8(stop));
    const auto newlines = static_cast<unsigned>(_mm_movemask_epi8(newline));
    if (stops) {
      const int at = std::countr_zero(stops);
      lines += ones(newlines & ((1u << at) - 1));
      return p + at;
    }
    lines += ones(newlines);
  }
#endif
  for (; p < end && is(*p, kText); ++p) lines += *p == '\n';
  return p;
}

// The bytes at `at` are `what` (short: an element's name).
bool namesAt(std::string_view text, std::size_t at, std::string_view what) {
  for (std::size_t i = 0; i < what.size(); ++i) {
    if (text[at + i] != what[i]) return false;
  }
  return true;
}

bool startsWith(std::string_view text, std::size_t at, std::size_t end, std::string_view what) {
  return end - at >= what.size() && text.compare(at, what.size(), what) == 0;
}

// `</name` blanks `>` at `at`; `at` past it, and `lines` counts its line ends.
bool endTag(std::string_view text, std::size_t& at, std::size_t end, std::string_view name,
            std::size_t& lines) {
  if (end - at < name.size() + 3 || text[at] != '<' || text[at + 1] != '/' ||
      !namesAt(text, at + 2, name)) {
    return false;
  }
  std::size_t p = at + 2 + name.size();
  for (; p < end && blank(text[p]); ++p) lines += text[p] == '\n';
  if (p == end || text[p] != '>') return false;
  at = p + 1;
  return true;
}

std::string_view localName(std::string_view name) {
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The child elements of the containers that are taken as lists.
std::string_view childOf(std::string_view container) {
  const std::string_view local = localName(container);
  if (local == "CgPoints") return "CgPoint";
  if (local == "Pnts") return "P";
  if (local == "Faces") return "F";
  return {};
}

// Where an element read from the list stands.
LandXmlListEntry entryOf(std::string_view text, const LandXmlList& list,
                         const LandXmlListItem& item) {
  const auto attributesEnd =
      static_cast<std::size_t>(item.attributes.data() - text.data()) + item.attributes.size();
  // An empty element's text ends where it begins, just after its attributes.
  const std::size_t textEnd =
      item.text.empty()
          ? attributesEnd + 1
          : static_cast<std::size_t>(item.text.data() - text.data()) + item.text.size();
  return {static_cast<std::uint32_t>(item.offset - list.begin),
          static_cast<std::uint32_t>(attributesEnd - list.begin),
          static_cast<std::uint32_t>(textEnd - list.begin), static_cast<std::uint32_t>(item.line)};
}

// Whether [from, to) of the list holds nothing but plain elements of its child's name; where
// each stands goes to `entries`, and `lines` counts on.
bool plainItems(std::string_view text, const LandXmlList& list, std::size_t from, std::size_t to,
                std::vector<LandXmlListEntry>& entries, std::size_t& lines) {
  LandXmlListItem item;
  for (;;) {
    switch (nextLandXmlListItem(text, from, to, list.childName, item, lines)) {
      case LandXmlListStep::Item:
        entries.push_back(entryOf(text, list, item));
        break;
      case LandXmlListStep::End:
        return true;
      case LandXmlListStep::Unfit:
        return false;
    }
  }
}

// Where `what` first stands in `text` at or after `from`; kNone when nowhere. A long text is
// searched on two cores, in pieces taken in turn, the search ending at the first piece with a
// find: the end of a list of a million points lies a hundred megabytes on.
std::size_t firstOf(std::string_view text, const std::string& what, std::size_t start) {
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  constexpr std::size_t kNone = std::string_view::npos;
  const auto search = [&](std::size_t begin, std::size_t size) {
    const void* at = memmem(text.data() + begin, size, what.data(), what.size());
    return at ? static_cast<std::size_t>(static_cast<const char*>(at) - text.data()) : kNone;
  };
  // The first pieces on the calling thread: most lists are short, and a file of many short ones
  // must not start a thread for each.
  const std::size_t head = std::min(text.size() - start, 4 * kPiece);
  if (const std::size_t at = search(start, head); at != kNone || head == text.size() - start) {
    return at;
  }
  // The rest overlaps the head by what a find across the boundary needs.
  const std::size_t from = start + head - (what.size() - 1);
  const std::size_t pieces = (text.size() - from) / kPiece + 1;
  const auto searchPiece = [&](std::size_t k) {
    const std::size_t begin = from + k * kPiece;
    if (begin >= text.size()) return kNone;
    // Pieces overlap by what a find across their boundary needs.
    return search(begin, std::min(kPiece + what.size() - 1, text.size() - begin));
  };
  std::atomic<std::size_t> firstFound{pieces};  // the first piece known to hold a find
  std::array<std::size_t, 2> found{kNone, kNone};
  const auto searchInTurn = [&](int half) {
    for (auto k = static_cast<std::size_t>(half); k < pieces && k < firstFound.load(); k += 2) {
      if (const std::size_t at = searchPiece(k); at != kNone) {
        found[static_cast<std::size_t>(half)] = at;
        for (std::size_t seen = firstFound.load(); k < seen;) {
          if (firstFound.compare_exchange_weak(seen, k)) break;
        }
        return;
      }
    }
  };
  sideBySide(
      true, [&] { searchInTurn(0); }, [&] { searchInTurn(1); });
  return std::min(found[0], found[1]);
}

// Where "</name" first stands at or after a place, for the names of containers in document
// order. A name's search goes on from where its last one ended, so nested containers of one name
// do not search the same text again; and only a few names are searched for, so that a file of
// many namespace prefixes cannot make the scan long.
class CloseTags {
 public:
  static constexpr std::size_t kNone = std::string_view::npos;

  std::size_t find(std::string_view text, std::string_view name, std::size_t from) {
    Search* search = nullptr;
    for (Search& s : searches_) {
      if (s.name == name) search = &s;
    }
    if (!search) {
      if (searches_.size() == kMostNames) return kNone;
      search = &searches_.emplace_back(Search{std::string(name), 0});
    } else if (search->found == kNone || from <= search->found) {
      return search->found;
    }
    search->found = firstOf(text, "</" + search->name, from);
    return search->found;
  }

 private:
  static constexpr std::size_t kMostNames = 8;
  struct Search {
    std::string name;
    std::size_t found;  // kNone: nowhere after the last search's start
  };
  std::vector<Search> searches_;
};

// Checks the content of a container found at `list`, in two halves when it is long; false when
// it holds anything but plain elements.
bool checkList(std::string_view text, LandXmlList& list) {
  // A few elements first, on the calling thread: a container that holds anything else (groups
  // nested in groups) is given up at once, without starting a thread.
  std::size_t at = list.begin;
  LandXmlListItem item;
  for (int k = 0; k < kFirstElements; ++k) {
    switch (nextLandXmlListItem(text, at, list.end, list.childName, item, list.halfLines[0])) {
      case LandXmlListStep::Item:
        list.halves[0].push_back(entryOf(text, list, item));
        break;
      case LandXmlListStep::End:
        list.items = list.halves[0].size();
        return true;
      case LandXmlListStep::Unfit:
        return false;
    }
  }
  // The rest from the first element's start at or after its middle; in a list that passes,
  // every '<' starts a tag.
  const std::string open = "<" + list.childName;
  std::size_t split = list.end;
  for (std::size_t from = text.find(open, at + (list.end - at) / 2); from < list.end;
       from = text.find(open, from + 1)) {
    const std::size_t after = from + open.size();
    if (after < list.end && (blank(text[after]) || text[after] == '>' || text[after] == '/')) {
      split = from;
      break;
    }
  }
  // Room for the elements of a half written as tightly as files write them (<F>1 2 3</F> and
  // a line end, 20 bytes); room that is not used is never touched.
  const std::size_t guess = (list.end - at) / 40 + 16;
  std::array<bool, 2> plain{false, false};
  sideBySide(
      list.end - at >= kBytesWorthAThread,
      [&] {
        list.halves[0].reserve(guess);
        plain[0] = plainItems(text, list, at, split, list.halves[0], list.halfLines[0]);
      },
      [&] {
        list.halves[1].reserve(guess);
        plain[1] = plainItems(text, list, split, list.end, list.halves[1], list.halfLines[1]);
      });
  list.items = list.halves[0].size() + list.halves[1].size();
  return plain[0] && plain[1];
}

}  // namespace

LandXmlListStep nextLandXmlListItem(std::string_view text, std::size_t& at, std::size_t end,
                                    std::string_view childName, LandXmlListItem& item,
                                    std::size_t& lineCount) {
  // Counted in a local: a count held by reference would be stored at every byte, since the
  // text's bytes may alias it.
  std::size_t lines = lineCount;
  std::size_t p = at;
  auto skipBlanks = [&] {
    for (; p < end && blank(text[p]); ++p) lines += text[p] == '\n';
  };
  skipBlanks();
  if (p == end) {
    at = p;
    lineCount = lines;
    return LandXmlListStep::End;
  }
  if (text[p] != '<' || end - p < childName.size() + 2 || !namesAt(text, p + 1, childName)) {
    return LandXmlListStep::Unfit;
  }
  item.offset = p + 1;
  item.line = lines;
  p += 1 + childName.size();
  const std::size_t attributes = p;
  // Attributes: blanks, then name="value" or name='value'.
  bool empty = false;
  for (;;) {
    const std::size_t before = p;
    skipBlanks();
    if (p == end) return LandXmlListStep::Unfit;
    if (text[p] == '>') break;
    if (text[p] == '/') {
      if (p + 1 == end || text[p + 1] != '>') return LandXmlListStep::Unfit;
      empty = true;
      break;
    }
    if (p == before || !is(text[p], kNameStart)) return LandXmlListStep::Unfit;
    while (p < end && is(text[p], kNameChar)) ++p;
    if (end - p < 3 || text[p] != '=' || (text[p + 1] != '"' && text[p + 1] != '\'')) {
      return LandXmlListStep::Unfit;
    }
    const char quote = text[p + 1];
    p += 2;
    const char other = quote == '"' ? '\'' : '"';
    while (p < end && (is(text[p], kValue) || text[p] == other)) ++p;
    if (p == end || text[p] != quote) return LandXmlListStep::Unfit;
    ++p;
  }
  item.attributes = text.substr(attributes, p - attributes);
  if (empty) {
    item.text = {};
    at = p + 2;
    lineCount = lines;
    return LandXmlListStep::Item;
  }
  const std::size_t content = ++p;
  p = static_cast<std::size_t>(plainTextEnd(text.data() + p, text.data() + end, lines) -
                               text.data());
  item.text = text.substr(content, p - content);
  if (!endTag(text, p, end, childName, lines)) return LandXmlListStep::Unfit;
  at = p;
  lineCount = lines;
  return LandXmlListStep::Item;
}

std::optional<std::string_view> landXmlListAttribute(std::string_view attributes,
                                                     std::string_view name) {
  // The attributes passed the list's check: names, '=', a quoted value without its quote.
  std::size_t p = 0;
  for (;;) {
    while (p < attributes.size() && blank(attributes[p])) ++p;
    if (p >= attributes.size() || !is(attributes[p], kNameStart)) return std::nullopt;
    const std::size_t nameBegin = p;
    while (p < attributes.size() && is(attributes[p], kNameChar)) ++p;
    const std::string_view found = attributes.substr(nameBegin, p - nameBegin);
    const char quote = attributes[p + 1];
    const std::size_t value = p + 2;
    const std::size_t close = attributes.find(quote, value);
    if (found == name) return attributes.substr(value, close - value);
    p = close + 1;
  }
}

std::vector<LandXmlList> findLandXmlLists(std::string_view text, std::size_t smallest) {
  std::vector<LandXmlList> lists;
  CloseTags closeTags;
  const std::size_t end = text.size();
  std::size_t p = 0;
  while (p < end) {
    const char* lt = static_cast<const char*>(std::memchr(text.data() + p, '<', end - p));
    if (!lt) break;
    p = static_cast<std::size_t>(lt - text.data());
    auto skipTo = [&](std::string_view close, std::size_t from) {
      const std::size_t at = text.find(close, from);
      p = at == std::string_view::npos ? end : at + close.size();
    };
    if (startsWith(text, p, end, "<!--")) {
      skipTo("-->", p + 4);
    } else if (startsWith(text, p, end, "<![CDATA[")) {
      skipTo("]]>", p + 9);
    } else if (startsWith(text, p, end, "<?")) {
      skipTo("?>", p + 2);
    } else if (startsWith(text, p, end, "<!")) {
      // A document type declaration: its quoted texts may hold anything.
      return {};
    } else if (startsWith(text, p, end, "</")) {
      skipTo(">", p + 2);
    } else {
      // A start tag: its name, then attributes whose quoted values may hold '>'.
      const std::size_t nameBegin = p + 1;
      std::size_t q = nameBegin;
      while (q < end && !blank(text[q]) && text[q] != '/' && text[q] != '>') ++q;
      const std::string_view name = text.substr(nameBegin, q - nameBegin);
      while (q < end && text[q] != '>') {
        if (text[q] == '"' || text[q] == '\'') {
          q = text.find(text[q], q + 1);
          if (q == std::string_view::npos) return lists;
        }
        ++q;
      }
      if (q == end) return lists;
      p = q + 1;
      const std::string_view child = childOf(name);
      if (text[q - 1] == '/' || child.empty()) continue;
      LandXmlList list;
      list.childName =
          std::string(name.substr(0, name.size() - localName(name).size())) + std::string(child);
      const std::size_t close = closeTags.find(text, name, p);
      // Offsets within a list are kept in 32 bits.
      if (close == CloseTags::kNone || close - p < smallest || close - p > 0xFFFFFFF0u) continue;
      list.nameOffset = nameBegin;
      list.begin = p;
      list.end = close;
      std::size_t after = close;
      std::size_t tagLines = 0;
      if (!endTag(text, after, end, name, tagLines) || !checkList(text, list)) continue;
      lists.push_back(std::move(list));
      p = after;
    }
  }
  return lists;
}

}  // namespace merilon
