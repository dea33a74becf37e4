/*
 * Keeps the drawing's blocks under a case-folded name and counts how many entities a block's
 * expansion reads, with nested INSERT references and their MINSERT arrays included. `add` stores a
 * block and drops every cached count. `expandedCount` walks a block's stored pairs, recursing into
 * each nested reference it can find. It caches each result per block, so a later call with the
 * same block costs one lookup. Sums and products saturate at `kMostCounted`, so that repeated
 * placements cannot overflow.
 */
#include "dxf/dxf_block_table.h"

#include <algorithm>
#include <optional>

namespace merilon {
namespace {

// Both arguments are at most 2^60, so a + b is at most 2^61 and fits a long long before the
// minimum caps it; for example 2^60 + 5 gives 2^60.
long long addCounts(long long a, long long b) {
  return std::min(a + b, DxfBlockTable::kMostCounted);  // both at most 2^60: no overflow
}
long long multiplyCounts(long long a, long long b) {
  if (a == 0 || b == 0) return 0;
  // b > kMostCounted / a is true exactly when a * b would exceed the cap, so the test comes before
  // the multiplication. For example, a = 2^30 and b = 2^31 give a quotient of 2^30, which b
  // exceeds, so the result is 2^60.
  return b > DxfBlockTable::kMostCounted / a ? DxfBlockTable::kMostCounted : a * b;
}

}  // namespace

// Only the ASCII letters a–z are folded; other bytes stay as they are, so two names that differ
// only in a non-ASCII letter's case remain two blocks.
std::string DxfBlockTable::key(std::string_view name) {
  std::string k(name);
  for (char& c : k) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return k;
}

void DxfBlockTable::add(DxfBlock block) {
  // A replaced definition changes what its name expands to, and so changes the counts of every
  // block that references it; all cached counts are therefore dropped, not just this block's.
  counts_.clear();
  std::string k = key(block.name);
  blocks_.insert_or_assign(std::move(k), std::move(block));
}

const DxfBlock* DxfBlockTable::find(std::string_view name) const {
  const auto found = blocks_.find(key(name));
  return found == blocks_.end() ? nullptr : &found->second;
}

long long DxfBlockTable::expandedCount(const DxfBlock& block, long long cells) const {
  // Counts one placement, then multiplies: a block of 10 entities in 6 cells gives 60, saturated
  // at the cap.
  if (cells != 1) return multiplyCounts(cells, expandedCount(block));
  if (const auto known = counts_.find(&block); known != counts_.end()) {
    return known->second < 0 ? 0 : known->second;
  }
  // Marks the block as being counted. A nested reference that reaches it again reads the -1 as 0,
  // which ends the recursion, so a self-inserting block counts its own entities once.
  counts_[&block] = -1;
  const std::vector<DxfStoredPair>& pairs = block.pairs;
  long long total = 0;
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    // Each group-0 pair except ENDBLK is one entity; an INSERT is counted as an entity before its
    // nested block is added.
    if (pairs[k].code != 0 || pairs[k].value == "ENDBLK") continue;
    total = addCounts(total, 1);
    if (pairs[k].value != "INSERT") continue;
    // A nested reference: its name and array as the readers take them, the first of each.
    std::string_view name;
    bool named = false;
    std::optional<double> columns, rows;
    // Reads the entity's own pairs, up to the next group-0 pair, taking only the first code 2, 70
    // and 71; a 70 or 71 that does not parse as a number gives 1.
    for (std::size_t j = k + 1; j < pairs.size() && pairs[j].code != 0; ++j) {
      const DxfStoredPair& p = pairs[j];
      if (p.code == 2 && !named) {
        name = p.value;
        named = true;
      }
      if (p.code == 70 && !columns) columns = parseDouble(p.value).value_or(1);
      if (p.code == 71 && !rows) rows = parseDouble(p.value).value_or(1);
    }
    const DxfBlock* inner = find(name);
    // An unknown name adds only the INSERT itself.
    if (inner == nullptr) continue;
    // For example, columns 3 and rows 4 give 12 cells; with an inner block of 5 entities, 60 is
    // added.
    total = addCounts(total, expandedCount(*inner, multiplyCounts(insertCells(columns.value_or(1)),
                                                                  insertCells(rows.value_or(1)))));
  }
  // Replaces the -1 mark. The pointer key stays valid until `add` clears the cache.
  counts_[&block] = total;
  return total;
}

}  // namespace merilon
