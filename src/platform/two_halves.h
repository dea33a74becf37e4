// Work that splits into independent parts: on a machine with a second core one part runs there,
// with the same results as on one thread. The caller's thread does its part and waits for the
// other; an exception from either part reaches the caller once both have ended.
#pragma once

#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>

namespace merilon {

// Runs `here` on the caller's thread and `there` on another, when `split` and another thread is
// to be had; otherwise `here` and then `there`, both on the caller's thread.
template <class Here, class There>
void sideBySide(bool split, Here&& here, There&& there) {
  std::thread other;
  std::exception_ptr failed;
  if (split && std::thread::hardware_concurrency() > 1) {
    try {
      other = std::thread([&] {
        try {
          there();
        } catch (...) {
          failed = std::current_exception();
        }
      });
    } catch (const std::system_error&) {
      // No thread to be had: both parts here.
    }
  }
  if (!other.joinable()) {
    here();
    there();
    return;
  }
  try {
    here();
  } catch (...) {
    other.join();
    throw;
  }
  other.join();
  if (failed) std::rethrow_exception(failed);
}

// `work(from, to, half)` does the items [from, to) of a range whose items are independent of
// each other; `half` is 0 for the lower half, 1 for the upper. Ranges shorter than `minimum`
// stay on the caller's thread.
template <class Work>
void inTwoHalves(std::size_t count, std::size_t minimum, Work&& work) {
  const std::size_t half = count / 2;
  sideBySide(
      count >= minimum, [&] { work(std::size_t{0}, half, 0); }, [&] { work(half, count, 1); });
}

}  // namespace merilon
