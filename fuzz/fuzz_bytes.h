// Arbitrary bytes read one at a time by the fuzz targets that build their input from them rather
// than read it as a file: zeros once the bytes run out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace merilon::fuzzing {

class FuzzBytes {
 public:
  FuzzBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  // The next eight bytes as a double as they lie: any value, NaNs and subnormals included.
  double rawDouble() {
    double d = 0;
    std::uint8_t raw[8];
    for (auto& b : raw) b = byte();
    std::memcpy(&d, raw, sizeof d);
    return d;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace merilon::fuzzing
