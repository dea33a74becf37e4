// Work on a range whose items are independent of each other: on a machine with a second core the
// upper half runs there, with the same results as on one thread. The caller's thread does the
// lower half and waits for the other; an exception from either half reaches the caller.
#pragma once

#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>

namespace merilon {

// `work(from, to, half)` does the items [from, to); `half` is 0 for the lower half, 1 for the
// upper. Ranges shorter than `minimum` stay on the caller's thread.
template <class Work>
void inTwoHalves(std::size_t count, std::size_t minimum, Work&& work) {
  const std::size_t half = count / 2;
  std::thread other;
  std::exception_ptr failed;
  if (count >= minimum && std::thread::hardware_concurrency() > 1) {
    try {
      other = std::thread([&] {
        try {
          work(half, count, 1);
        } catch (...) {
          failed = std::current_exception();
        }
      });
    } catch (const std::system_error&) {
      // No thread to be had: both halves here.
    }
  }
  if (!other.joinable()) {
    work(std::size_t{0}, half, 0);
    work(half, count, 1);
    return;
  }
  try {
    work(std::size_t{0}, half, 0);
  } catch (...) {
    other.join();
    throw;
  }
  other.join();
  if (failed) std::rethrow_exception(failed);
}

}  // namespace merilon
