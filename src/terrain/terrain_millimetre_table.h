// Which model vertex stands at a position rounded to whole millimetres: the model keeps one
// vertex for each millimetre of X, Y. Private to src/terrain/*.cpp.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace merilon::terrain_detail {

struct MillimetreKey {
  std::int64_t x = 0, y = 0;
  bool operator==(const MillimetreKey&) const = default;
};

// Whole millimetres, so that binary differences below a millimetre never tell points apart.
// Coordinates are within the model's range (|v| <= 1e9 m), so the product fits.
inline MillimetreKey millimetreKey(double x, double y) {
  return {std::llround(x * 1000.0), std::llround(y * 1000.0)};
}

struct MillimetreKeyHash {
  std::size_t operator()(const MillimetreKey& k) const {
    std::uint64_t h = static_cast<std::uint64_t>(k.x) * 0x9E3779B97F4A7C15ULL;
    h ^= static_cast<std::uint64_t>(k.y) + 0x632BE59BD9B4E019ULL + (h << 6) + (h >> 2);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 32;
    return static_cast<std::size_t>(h);
  }
};

// An open-addressing table of non-zero ids with a 32-bit fingerprint of their key. The full key
// of an id is asked from the caller only when the fingerprints agree, so that a slot is eight
// bytes (the keys live in the vertices themselves) and a miss reads nothing else.
class MillimetreTable {
 public:
  template <class KeyOf>
  std::int32_t find(const MillimetreKey& key, const KeyOf& keyOf) const {
    if (slots_.empty()) return 0;
    const std::uint32_t fp = fingerprint(key);
    for (std::size_t s = fp & mask();; s = (s + 1) & mask()) {
      if (slots_[s].id == 0) return 0;
      if (slots_[s].fp == fp && keyOf(slots_[s].id) == key) return slots_[s].id;
    }
  }

  void prefetch(const MillimetreKey& key) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[fingerprint(key) & mask()]);
  }

  // Adds an id whose key is not in the table yet.
  void add(const MillimetreKey& key, std::int32_t id) {
    if ((count_ + 1) * 2 > slots_.size()) grow(slots_.empty() ? 1024 : slots_.size() * 2);
    const std::uint32_t fp = fingerprint(key);
    std::size_t s = fp & mask();
    while (slots_[s].id != 0) s = (s + 1) & mask();
    slots_[s] = Slot{fp, id};
    ++count_;
  }

  // Puts `id` in the place of `old` under the same key.
  void replace(const MillimetreKey& key, std::int32_t old, std::int32_t id) {
    const std::size_t s = slotHolding(key, old);
    if (s != kNone) slots_[s].id = id;
  }

  // Takes `id` out, moving later entries of its run back so that no search stops short.
  void remove(const MillimetreKey& key, std::int32_t id) {
    std::size_t s = slotHolding(key, id);
    if (s == kNone) return;
    slots_[s] = Slot{};
    --count_;
    for (std::size_t n = (s + 1) & mask(); slots_[n].id != 0; n = (n + 1) & mask()) {
      const std::size_t home = slots_[n].fp & mask();
      // The entry at n stays when its home lies in (s, n] (cyclically).
      const bool stays = s <= n ? (home > s && home <= n) : (home > s || home <= n);
      if (!stays) {
        slots_[s] = slots_[n];
        slots_[n] = Slot{};
        s = n;
      }
    }
  }

  void reserve(std::size_t count) {
    std::size_t size = slots_.empty() ? 1024 : slots_.size();
    while (size < count * 2) size *= 2;
    if (size > slots_.size()) grow(size);
  }

  void clear() {
    slots_.clear();
    slots_.shrink_to_fit();
    count_ = 0;
  }

 private:
  struct Slot {
    std::uint32_t fp = 0;
    std::int32_t id = 0;  // 0: empty
  };
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  static std::uint32_t fingerprint(const MillimetreKey& key) {
    return static_cast<std::uint32_t>(MillimetreKeyHash{}(key));
  }
  std::size_t mask() const { return slots_.size() - 1; }

  std::size_t slotHolding(const MillimetreKey& key, std::int32_t id) const {
    if (slots_.empty()) return kNone;
    for (std::size_t s = fingerprint(key) & mask();; s = (s + 1) & mask()) {
      if (slots_[s].id == id) return s;
      if (slots_[s].id == 0) return kNone;
    }
  }

  void grow(std::size_t size) {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(size, Slot{});
    for (const Slot& e : old) {
      if (e.id == 0) continue;
      std::size_t s = e.fp & mask();
      while (slots_[s].id != 0) s = (s + 1) & mask();
      slots_[s] = e;
    }
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

}  // namespace merilon::terrain_detail
