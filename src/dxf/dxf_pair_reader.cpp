#include "dxf/dxf_pair_reader.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/file_kind.h"
#include "platform/number_text.h"

namespace merilon {
namespace {

constexpr std::size_t kBlockSize = 4 << 20;
constexpr std::string_view kBinarySignature = "AutoCAD Binary DXF";

// A group code: a whole number. Codes of up to four digits, nearly all, are read digit by digit.
bool readCode(std::string_view text, int& code) {
  if (!text.empty() && text.size() <= 4) {
    int value = 0;
    bool digits = true;
    for (const char c : text) {
      digits = digits && c >= '0' && c <= '9';
      value = value * 10 + (c - '0');
    }
    if (digits) {
      code = value;
      return true;
    }
  }
  const auto res = std::from_chars(text.data(), text.data() + text.size(), code);
  return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

}  // namespace

std::string_view trimDxf(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return text.substr(b, e - b);
}

bool DxfPairReader::open(const std::filesystem::path& path, std::string& error) {
  *this = DxfPairReader();
  FileHandle file = openRegularFile(path, error);
  if (!file) return false;
  file_.reset(file.release());
  std::error_code ec;
  size_ = std::filesystem::file_size(path, ec);
  if (ec) size_ = 0;
  buffer_.resize(kBlockSize);
  data_ = buffer_.data();
  eof_ = false;
  fill();
  checkBinary();
  return true;
}

void DxfPairReader::openBytes(std::string_view bytes) {
  *this = DxfPairReader();
  data_ = bytes.data();
  end_ = bytes.size();
  size_ = bytes.size();
  checkBinary();
}

void DxfPairReader::checkBinary() {
  binary_ = std::string_view(data_ + begin_, end_ - begin_).starts_with(kBinarySignature);
}

bool DxfPairReader::fill() {
  if (eof_ || !file_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // The buffer holds a whole block beyond the longest line readLine() accepts, so it is never
  // full here.
  const std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_.get());
  end_ += got;
  if (got == 0) {
    eof_ = true;
    if (std::ferror(file_.get())) readError_ = std::strerror(errno);
  }
  return got > 0;
}

bool DxfPairReader::readLine(std::string_view& line) {
  for (;;) {
    const char* p = data_ + begin_;
    const char* const stop = data_ + end_;
    // One comparison per byte: only bytes up to CR can end a line.
    while (p < stop && (static_cast<unsigned char>(*p) > '\r' || (*p != '\n' && *p != '\r'))) ++p;
    if (static_cast<std::size_t>(p - (data_ + begin_)) > kLongestLine) {
      status_ = Status::LongLine;
      errorLine_ = lines_ + 1;
      return false;
    }
    // A CR at the very end of the bytes at hand may be the first half of CR LF.
    const bool complete = p < stop && (*p == '\n' || p + 1 < stop || eof_);
    if (complete) {
      const std::size_t length = static_cast<std::size_t>(p - (data_ + begin_));
      line = std::string_view(data_ + begin_, length);
      std::size_t ending = 1;
      if (*p == '\r' && p + 1 < stop && p[1] == '\n') ending = 2;
      begin_ += length + ending;
      consumed_ += length + ending;
      ++lines_;
      return true;
    }
    if (eof_) {
      if (begin_ == end_) return false;
      // The last line has no line end.
      line = std::string_view(data_ + begin_, end_ - begin_);
      consumed_ += end_ - begin_;
      begin_ = end_;
      ++lines_;
      return true;
    }
    fill();
  }
}

std::string DxfPairReader::problem() const {
  const std::string line = formatInt(static_cast<long long>(errorLine_));
  switch (status_) {
    case Status::BadCode:
      return "Błędny kod grupy w wierszu " + line + " pliku DXF; dalsza część pliku pominięta";
    case Status::LongLine:
      return "Wiersz " + line + " pliku DXF jest dłuższy niż " +
             formatInt(static_cast<long long>(kLongestLine >> 20)) +
             " MB; dalsza część pliku pominięta";
    default:
      return readError_.empty() ? std::string() : "Błąd odczytu pliku DXF: " + readError_;
  }
}

bool DxfPairReader::nextInPlace(DxfPair& pair) {
  constexpr std::ptrdiff_t kMargin = 512;
  const char* const start = data_ + begin_;
  const char* const stop = data_ + end_;
  if (stop - start < kMargin) return false;
  // The code: a few blanks, one to four digits, the line end at once. Longer runs of blanks,
  // which may reach the end of the bytes at hand, are left to the line-by-line pass.
  const char* p = start;
  const char* const lastBlank = start + kMargin / 2;
  while (p < lastBlank && *p == ' ') ++p;
  const char* const digits = p;
  int code = 0;
  while (p < digits + 4 && *p >= '0' && *p <= '9') code = code * 10 + (*p++ - '0');
  if (p == digits || (*p != '\n' && *p != '\r')) return false;
  p += *p == '\r' && p[1] == '\n' ? 2 : 1;
  // The value: up to its line end, which must lie within the bytes at hand.
  const char* const value = p;
  const char* const limit =
      stop - value > static_cast<std::ptrdiff_t>(kLongestLine) ? value + kLongestLine : stop;
  while (p < limit && (static_cast<unsigned char>(*p) > '\r' || (*p != '\n' && *p != '\r'))) {
    ++p;
  }
  if (p == limit || stop - p < 2) return false;
  const std::string_view trimmed =
      trimDxf(std::string_view(value, static_cast<std::size_t>(p - value)));
  p += *p == '\r' && p[1] == '\n' ? 2 : 1;
  const std::size_t codeLine = lines_ + 1;
  lines_ += 2;
  begin_ += static_cast<std::size_t>(p - start);
  consumed_ += static_cast<std::uintmax_t>(p - start);
  pair.code = code;
  pair.value = trimmed;
  pair.line = codeLine;
  last_.code = code;
  last_.value = trimmed;
  last_.line = codeLine;
  return true;
}

bool DxfPairReader::next(DxfPair& pair) {
  if (pushedBack_) {
    pushedBack_ = false;
    pair = last_;
    return true;
  }
  if (status_ != Status::Reading) return false;
  if (nextInPlace(pair)) return true;
  std::string_view codeText;
  do {
    if (!readLine(codeText)) {
      if (status_ == Status::Reading) status_ = Status::End;
      return false;
    }
    codeText = trimDxf(codeText);
  } while (codeText.empty());
  const std::size_t codeLine = lines_;
  int code = 0;
  if (!readCode(codeText, code)) {
    status_ = Status::BadCode;
    errorLine_ = codeLine;
    return false;
  }
  std::string_view value;
  if (!readLine(value)) {
    if (status_ == Status::Reading) status_ = Status::End;
    return false;
  }
  // Both copies are written from the values, not one from the other: reading a pair just
  // written stalls on the store.
  const std::string_view trimmed = trimDxf(value);
  pair.code = code;
  pair.value = trimmed;
  pair.line = codeLine;
  last_.code = code;
  last_.value = trimmed;
  last_.line = codeLine;
  return true;
}

}  // namespace merilon
