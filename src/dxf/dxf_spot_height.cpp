/*
 * Decides whether a label is a spot height by peeling parts off a string_view: outer blanks, an
 * optional "letters separator" prefix, a trailing "m", then a sign. What remains must be digits,
 * one point or comma, and digits. The number is rebuilt with a point for parseDouble, so
 * "Rz=123,45" gives 123.45.
 */
#include "dxf/dxf_spot_height.h"

#include <string>

#include "platform/number_text.h"

namespace merilon {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Bytes beyond ASCII count as letters too, so that "Rzędna:" is a prefix in either code page.
bool isLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
}
bool isSeparator(char c) { return c == '=' || c == '.' || c == ':'; }

void skipBlanks(std::string_view& s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
}

std::size_t countDigits(std::string_view s) {
  std::size_t n = 0;
  while (n < s.size() && isDigit(s[n])) ++n;
  return n;
}

// Removes "letters [blanks] separator [blanks]" from the front, when the text starts so.
void removeHeightPrefix(std::string_view& s) {
  std::size_t k = 0;
  while (k < s.size() && isLetter(s[k])) ++k;
  // No leading letters means no prefix: "12.5" is left whole.
  if (k == 0) return;
  while (k < s.size() && isBlank(s[k])) ++k;
  // Letters not followed by a separator are left in place, so "P12" keeps its "P" and fails below.
  if (k == s.size() || !isSeparator(s[k])) return;
  s.remove_prefix(k + 1);
  skipBlanks(s);
}

}  // namespace

bool heightFromText(std::string_view text, double& height) {
  std::string_view s = text;
  skipBlanks(s);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  removeHeightPrefix(s);
  // Only a lowercase "m" is removed, with blanks before it, so "123.4m" and "123.4 m" both read.
  if (!s.empty() && s.back() == 'm') {
    s.remove_suffix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  }
  std::string number;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    // A plus sign is dropped; only the minus is carried into the number.
    if (s.front() == '-') number += '-';
    s.remove_prefix(1);
  }
  const std::size_t whole = countDigits(s);
  // A whole number with no separator, like "12", fails here, as does ".5", which has no digit
  // before its point.
  if (whole == 0 || whole == s.size() || (s[whole] != '.' && s[whole] != ',')) return false;
  const std::size_t fraction = countDigits(s.substr(whole + 1));
  // The fraction digits must reach the end: "1.2.3" and "1,5x" fail.
  if (fraction == 0 || whole + 1 + fraction != s.size()) return false;
  number.append(s.substr(0, whole));
  number += '.';
  number.append(s.substr(whole + 1));
  const auto v = parseDouble(number);
  if (!v) return false;
  height = *v;
  return true;
}

}  // namespace merilon
