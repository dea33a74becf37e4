// The lines of an instrument's file, whatever ends them: CR, LF or CR LF.
#pragma once

#include <cstddef>
#include <string_view>

namespace merilon {

class TextLines {
 public:
  explicit TextLines(std::string_view text) : text_(text) {}

  // The next line without its end; false at the end of the text.
  bool next(std::string_view& line) {
    if (position_ >= text_.size()) return false;
    std::size_t end = position_;
    while (end < text_.size() && text_[end] != '\r' && text_[end] != '\n') ++end;
    line = text_.substr(position_, end - position_);
    if (end < text_.size() && text_[end++] == '\r' && end < text_.size() && text_[end] == '\n') {
      ++end;
    }
    position_ = end;
    ++number_;
    return true;
  }

  std::size_t number() const { return number_; }
  std::size_t position() const { return position_; }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
  std::size_t number_ = 0;
};

}  // namespace merilon
