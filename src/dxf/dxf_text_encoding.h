// How the texts of a drawing are turned into the UTF-8 the program holds: drawings of release
// 2007 and later ($ACADVER AC1021 on) keep UTF-8, earlier ones the code page their header names
// in $DWGCODEPAGE (code page 1250 when it names none the program knows); "\U+XXXX" escapes are
// the characters they stand for in either.
#pragma once

#include <string>
#include <string_view>

namespace merilon {

class DxfTextEncoding {
 public:
  // The value of $ACADVER ("AC1015", "AC1032").
  void setVersion(std::string_view version);
  // The value of $DWGCODEPAGE ("ANSI_1250", "ANSI_1252", "DOS850"), in any case.
  void setCodePage(std::string_view name);

  bool isUtf8() const { return utf8_; }
  // The raw bytes of a text as UTF-8. In a UTF-8 drawing, bytes that are no UTF-8 are taken as
  // code page 1250, as earlier releases wrote them.
  std::string decode(std::string_view raw) const;

 private:
  bool utf8_ = false;
  // The characters of the bytes 0x80 to 0xFF; none for code page 1250.
  const char32_t* upperHalf_ = nullptr;
};

// "\U+0142" is the character U+0142; anything else, a surrogate included, stays as it is.
std::string decodeUnicodeEscapes(std::string text);

}  // namespace merilon
