/*
 * Turns the bytes of an XML document into UTF-8 text. xmlBytes picks the decoding from a leading
 * byte-order mark, from a first '<' in either UTF-16 byte order, or from the encoding named in the
 * declaration, and decodeXmlDocument passes the bytes to the matching decoder or copies them.
 * decodeXmlDocumentInPlace asks xmlBytes first, so UTF-8 stays in its own buffer with only the
 * mark erased; every other kind goes through decodeXmlDocument, which runs xmlBytes a second time.
 */
#include "platform/xml_encoding.h"

#include <algorithm>
#include <initializer_list>

#include "platform/cp1250.h"

namespace merilon {
namespace {

// ISO-8859-2 from 0xA0 on; below it every byte is its own code point.
constexpr char16_t kLatin2High[96] = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E, 0x0164,
    0x0179, 0x00AD, 0x017D, 0x017B, 0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7,
    0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102,
    0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170,
    0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3,
    0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Each byte is its own code point, so byte 0xE9 becomes U+00E9, two bytes in UTF-8.
std::string decodeLatin1(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) appendUtf8(out, static_cast<unsigned char>(c));
  return out;
}

// Fails on a low surrogate that comes first or on a high surrogate not followed by a low one;
// `head` forgives only a character cut at the very end.
bool decodeUtf16(std::string_view bytes, bool bigEndian, bool head, std::string& out,
                 std::string& error) {
  out.clear();
  out.reserve(bytes.size() / 2);
  const auto unit = [&](std::size_t at) {
    const auto a = static_cast<unsigned char>(bytes[at]);
    const auto b = static_cast<unsigned char>(bytes[at + 1]);
    // Little-endian bytes 0x3C 0x00 give b << 8 | a = 0x003C, the character '<'.
    return static_cast<char32_t>(bigEndian ? a << 8 | b : b << 8 | a);
  };
  // Rounds the size down to even; a lone final byte counts as a cut character.
  const std::size_t end = bytes.size() & ~std::size_t{1};
  bool cut = end != bytes.size();
  for (std::size_t at = 0; at < end; at += 2) {
    char32_t c = unit(at);
    if (c >= 0xDC00 && c <= 0xDFFF) {
      error = "błędny tekst UTF-16 (niesparowany znak zastępczy)";
      return false;
    }
    if (c >= 0xD800 && c <= 0xDBFF) {
      // A high surrogate as the last unit has no partner to read, so it is treated as cut, not as
      // unpaired.
      if (at + 4 > end) {
        cut = true;
        break;
      }
      const char32_t low = unit(at + 2);
      if (low < 0xDC00 || low > 0xDFFF) {
        error = "błędny tekst UTF-16 (niesparowany znak zastępczy)";
        return false;
      }
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      // Skips the low unit; the loop step skips the high one.
      at += 2;
    }
    appendUtf8(out, c);
  }
  if (cut && !head) {
    error = "tekst UTF-16 urwany w środku znaku";
    return false;
  }
  return true;
}

// Folds ASCII letters only, which is enough for encoding names; other bytes stay as they are.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The encoding named in the declaration at the start of ASCII-compatible bytes, in lower case;
// empty when there is none.
std::string declaredEncoding(std::string_view bytes) {
  // The declaration must begin at byte 0. Without "?>" the search covers the whole buffer, since
  // substr takes everything up to npos. `<?xml version="1.0" encoding = 'UTF-8'?>` gives "utf-8".
  if (!bytes.starts_with("<?xml")) return {};
  const auto end = bytes.find("?>");
  const std::string_view declaration = bytes.substr(0, end);
  const auto key = declaration.find("encoding");
  if (key == std::string_view::npos) return {};
  std::string_view rest = declaration.substr(key + 8);
  // std::min turns npos (all whitespace) into the whole length, so rest becomes empty instead of
  // failing.
  rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(" \t\r\n")));
  if (rest.empty() || rest[0] != '=') return {};
  rest.remove_prefix(1);
  rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(" \t\r\n")));
  if (rest.empty() || (rest[0] != '"' && rest[0] != '\'')) return {};
  // The closing quote must be the same kind as the opening one.
  const auto close = rest.find(rest[0], 1);
  if (close == std::string_view::npos) return {};
  return lower(rest.substr(1, close - 1));
}

// An exact comparison: the names must already be in lower case, as declaredEncoding gives them.
bool isAnyOf(const std::string& name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::string decodeIso8859_2(std::string_view bytes) {
  // Pure ASCII reads the same in this encoding, so it is copied without the table.
  if (isAscii(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // Bytes below 0xA0 are their own code point; the table is indexed from 0xA0, so byte 0xA0
    // reads entry 0.
    appendUtf8(out, b < 0xA0 ? char32_t{b} : char32_t{kLatin2High[b - 0xA0]});
  }
  return out;
}

namespace {

// How the bytes of a document become UTF-8.
enum class XmlBytes {
  Utf8Bom,
  Utf16Le,
  Utf16LeBom,
  Utf16Be,
  Utf16BeBom,
  Cp1250,
  Iso8859_2,
  Latin1,
  Utf8,
  Unsupported
};

// `encoding` is filled only when no mark and no UTF-16 start matched; the Unsupported message
// quotes it.
XmlBytes xmlBytes(std::string_view bytes, std::string& encoding) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return XmlBytes::Utf8Bom;
  // A byte-order mark, else the first character '<' of either byte order, tells UTF-16.
  if (bytes.starts_with("\xFF\xFE")) return XmlBytes::Utf16LeBom;
  if (bytes.starts_with(std::string_view("<\0", 2))) return XmlBytes::Utf16Le;
  if (bytes.starts_with("\xFE\xFF")) return XmlBytes::Utf16BeBom;
  if (bytes.starts_with(std::string_view("\0<", 2))) return XmlBytes::Utf16Be;
  // The declaration is read as single bytes, which holds for every encoding that remains after the
  // UTF-16 checks.
  encoding = declaredEncoding(bytes);
  if (isAnyOf(encoding, {"windows-1250", "cp1250", "x-cp1250"})) return XmlBytes::Cp1250;
  if (isAnyOf(encoding, {"iso-8859-2", "iso8859-2", "iso_8859-2", "latin2", "l2", "iso-ir-101",
                         "csisolatin2"})) {
    return XmlBytes::Iso8859_2;
  }
  if (isAnyOf(encoding, {"iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "l1"})) {
    return XmlBytes::Latin1;
  }
  // A document declared UTF-16 but written in single bytes is read as the UTF-8 it then is. The
  // names are looked at before the bytes: a declared UTF-8 file may be hundreds of megabytes.
  if (encoding.empty() ||
      isAnyOf(encoding, {"utf-8", "utf8", "us-ascii", "ascii", "utf-16", "utf-16le", "utf-16be"}) ||
      isAscii(bytes)) {
    // Pure ASCII passes whatever name is declared: a file declared "koi8-r" holding only ASCII
    // bytes is copied unchanged.
    return XmlBytes::Utf8;
  }
  return XmlBytes::Unsupported;
}

}  // namespace

bool decodeXmlDocument(std::string_view bytes, std::string& utf8, std::string& error, bool head) {
  std::string encoding;
  switch (xmlBytes(bytes, encoding)) {
    case XmlBytes::Utf8Bom:
      // Only the three-byte mark is dropped; the rest is copied as it is.
      utf8.assign(bytes.substr(3));
      return true;
    case XmlBytes::Utf16LeBom:
      return decodeUtf16(bytes.substr(2), false, head, utf8, error);
    case XmlBytes::Utf16Le:
      return decodeUtf16(bytes, false, head, utf8, error);
    case XmlBytes::Utf16BeBom:
      return decodeUtf16(bytes.substr(2), true, head, utf8, error);
    case XmlBytes::Utf16Be:
      return decodeUtf16(bytes, true, head, utf8, error);
    case XmlBytes::Cp1250:
      utf8 = decodeCp1250(bytes);
      return true;
    case XmlBytes::Iso8859_2:
      utf8 = decodeIso8859_2(bytes);
      return true;
    case XmlBytes::Latin1:
      utf8 = decodeLatin1(bytes);
      return true;
    case XmlBytes::Utf8:
      utf8.assign(bytes);
      return true;
    case XmlBytes::Unsupported:
      break;
  }
  error = "nieobsługiwane kodowanie znaków \"" + encoding + "\"";
  return false;
}

// Calls decodeXmlDocument with `head` false, so a cut UTF-16 character fails here.
bool decodeXmlDocumentInPlace(std::string& bytes, std::string& error) {
  std::string encoding;
  switch (xmlBytes(bytes, encoding)) {
    case XmlBytes::Utf8:
      return true;
    case XmlBytes::Utf8Bom:
      bytes.erase(0, 3);
      return true;
    default:
      break;
  }
  // The decoded text goes to a separate string first, so on failure `bytes` keeps the original
  // document.
  std::string utf8;
  if (!decodeXmlDocument(bytes, utf8, error)) return false;
  bytes = std::move(utf8);
  return true;
}

}  // namespace merilon
