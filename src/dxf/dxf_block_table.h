// The BLOCKS section of a drawing kept as pairs, so that every reference to a block can read its
// entities again as if they stood in the drawing, with the lines of the file they came from.
#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dxf/dxf_pair_reader.h"
#include "platform/number_text.h"

namespace merilon {

struct DxfStoredPair {
  int code = 0;
  std::string value;
  std::size_t line = 0;
};

struct DxfBlock {
  std::string name;  // as the drawing writes it
  double baseX = 0, baseY = 0, baseZ = 0;
  std::vector<DxfStoredPair> pairs;  // the entities after BLOCK, ending with ENDBLK
};

class DxfBlockTable {
 public:
  // Reads the section after its "2 BLOCKS" pair up to its ENDSEC (taken) or to the EOF pair
  // (pushed back). `next` gives the pairs; `pushBack` returns the last one. A block defined
  // again replaces the first definition; a base point that does not read is taken as 0.
  template <class Next, class PushBack>
  void readSection(Next next, PushBack pushBack);

  // The block of a name (compared without regard to the case of ASCII letters), or null.
  const DxfBlock* find(std::string_view name) const;
  bool empty() const { return blocks_.empty(); }
  // How many entities (group-0 pairs) the expansion of the block into `cells` places reads,
  // those of its nested references and their arrays included, at most kMostCounted; a block
  // inserting itself counts its own entities once. The counts are kept, so that asking again
  // costs nothing.
  long long expandedCount(const DxfBlock& block, long long cells = 1) const;
  static constexpr long long kMostCounted = 1LL << 60;

  static std::string key(std::string_view name);

 private:
  void add(DxfBlock block);
  std::unordered_map<std::string, DxfBlock> blocks_;
  // Counts made so far; -1 while a block is being counted.
  mutable std::unordered_map<const DxfBlock*, long long> counts_;
};

// The cells of a MINSERT array along one side: its count (70 or 71) when it reads as one.
inline long long insertCells(double count) {
  return count >= 1 && count < 1e9 ? static_cast<long long>(count) : 1;
}

// Gives the stored pairs of a block as a DxfPairReader gives the pairs of a file.
class DxfStoredPairReader {
 public:
  explicit DxfStoredPairReader(const std::vector<DxfStoredPair>* pairs = nullptr) : pairs_(pairs) {}
  // Inline: every placement of a block reads its pairs again.
  bool next(DxfPair& pair) {
    if (pushedBack_) {
      pushedBack_ = false;
      pair = last_;
      return true;
    }
    if (pairs_ == nullptr || at_ >= pairs_->size()) return false;
    const DxfStoredPair& stored = (*pairs_)[at_++];
    const std::string_view value = stored.value;
    // Both copies are written from the values: reading a pair just written stalls on the store.
    pair.code = stored.code;
    pair.value = value;
    pair.line = stored.line;
    last_.code = stored.code;
    last_.value = value;
    last_.line = stored.line;
    return true;
  }
  void pushBack() { pushedBack_ = true; }

 private:
  const std::vector<DxfStoredPair>* pairs_;
  std::size_t at_ = 0;
  bool pushedBack_ = false;
  DxfPair last_;
};

template <class Next, class PushBack>
void DxfBlockTable::readSection(Next next, PushBack pushBack) {
  DxfPair pair;
  DxfBlock block;
  bool inBlock = false, inHeader = false;
  while (next(pair)) {
    if (pair.code == 0 && (pair.value == "ENDSEC" || pair.value == "EOF")) {
      if (pair.value == "EOF") pushBack();
      break;
    }
    if (pair.code == 0 && pair.value == "BLOCK") {
      block = DxfBlock{};
      inBlock = inHeader = true;
      continue;
    }
    if (pair.code == 0 && pair.value == "ENDBLK") {
      // Kept as the end of the block's last entity.
      block.pairs.push_back({pair.code, std::string(pair.value), pair.line});
      if (inBlock) add(std::move(block));
      block = DxfBlock{};
      inBlock = inHeader = false;
      continue;
    }
    if (!inBlock) continue;
    if (pair.code == 0) inHeader = false;
    if (!inHeader) {
      block.pairs.push_back({pair.code, std::string(pair.value), pair.line});
      continue;
    }
    auto number = [&pair](double& v) {
      if (const auto d = parseDouble(pair.value); d && std::isfinite(*d)) v = *d;
    };
    if (pair.code == 2 && block.name.empty()) block.name = pair.value;
    if (pair.code == 10) number(block.baseX);
    if (pair.code == 20) number(block.baseY);
    if (pair.code == 30) number(block.baseZ);
  }
}

}  // namespace merilon
