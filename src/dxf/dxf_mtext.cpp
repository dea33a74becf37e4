/*
 * Turns MTEXT content into plain text in one pass. Braces are dropped and "%%" codes are expanded
 * by percentCode. Each backslash code is emitted, dropped together with its value up to ";", or,
 * when unknown, kept as written.
 */
#include "dxf/dxf_mtext.h"

#include "platform/cp1250.h"

namespace merilon {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Codes that carry a value up to ";": font, height, width, oblique, tracking, colour,
// alignment, paragraph.
bool takesValue(char c) {
  switch (c) {
    case 'f':
    case 'F':
    case 'H':
    case 'W':
    case 'Q':
    case 'T':
    case 'C':
    case 'c':
    case 'A':
    case 'p':
      return true;
    default:
      return false;
  }
}

// Underline, overline and strike-through switched on and off.
bool isSwitch(char c) {
  return c == 'L' || c == 'l' || c == 'O' || c == 'o' || c == 'K' || c == 'k';
}

// A "%%" code at text[k]; the characters used, 0 when it is none.
std::size_t percentCode(std::string_view text, std::size_t k, std::string& out) {
  // A third character must follow "%%"; a "%%" at the very end returns 0 and both characters are
  // copied as text.
  if (k + 2 >= text.size() || text.compare(k, 2, "%%") != 0) return 0;
  const char c = text[k + 2];
  switch (c) {
    case 'c':
    case 'C':
      out += "⌀";
      return 3;
    case 'd':
    case 'D':
      out += "°";
      return 3;
    case 'p':
    case 'P':
      out += "±";
      return 3;
    case '%':
      out += '%';
      return 3;
    case 'u':
    case 'U':
    case 'o':
    case 'O':
    case 'k':
    case 'K':
      // These switches show nothing, but their three characters are still consumed.
      return 3;
    default:
      break;
  }
  // Three digits such as "%%176" give one byte decoded through code page 1250; "%%300" exceeds 255
  // and falls through to 0, so the text stays as written.
  if (k + 5 <= text.size() && isDigit(text[k + 2]) && isDigit(text[k + 3]) &&
      isDigit(text[k + 4])) {
    const int byte = (text[k + 2] - '0') * 100 + (text[k + 3] - '0') * 10 + (text[k + 4] - '0');
    if (byte < 256) {
      const char b = static_cast<char>(byte);
      out += decodeCp1250(std::string_view(&b, 1));
      return 5;
    }
  }
  return 0;
}

}  // namespace

std::string mtextPlainText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '{' || c == '}') continue;
    if (c == '%') {
      if (const std::size_t used = percentCode(text, k, out)) {
        // One less than used, because the loop's ++k passes the last character.
        k += used - 1;
        continue;
      }
    }
    // A backslash that ends the text is kept as an ordinary character.
    if (c != '\\' || k + 1 == text.size()) {
      out += c;
      continue;
    }
    const char code = text[++k];
    if (code == 'P' || code == 'X' || code == '~') {
      out += ' ';
    } else if (code == '\\' || code == '{' || code == '}') {
      out += code;
    } else if (isSwitch(code)) {
      // nothing to show
    } else if (takesValue(code) || code == 'S') {
      const std::size_t end = text.find(';', k + 1);
      const std::string_view value =
          text.substr(k + 1, end == std::string_view::npos ? std::string_view::npos : end - k - 1);
      // A stacked fraction keeps its figures, over a slash.
      if (code == 'S') {
        for (char v : value) out += (v == '^' || v == '#') ? '/' : v;
      }
      // Without a ";" the rest of the text counts as the value and is dropped. Otherwise k lands
      // on the ";" and the loop step passes it, so "\S1^2;" yields "1/2".
      k = end == std::string_view::npos ? text.size() : end;
    } else {
      // Unknown codes are kept as written: "\Z" stays "\Z".
      out += '\\';
      out += code;
    }
  }
  return out;
}

}  // namespace merilon
