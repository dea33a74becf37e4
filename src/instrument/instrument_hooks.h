// What a reader of instrument files reports while it reads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace merilon {

struct InstrumentHooks {
  // A line for the message log (stations, orientation, lines passed over).
  std::function<void(const std::string&)> log;
  // Called now and then with the bytes read so far; returns true to stop reading.
  std::function<bool(std::uintmax_t bytesRead)> progress;
  // How many bytes may pass between two progress calls.
  std::uintmax_t progressEvery = 1 << 16;
};

}  // namespace merilon
