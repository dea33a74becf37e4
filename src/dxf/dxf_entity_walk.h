// What every reader of a drawing's entities does alike: the pairs come from the file, or from a
// block while one of its references expands; the bar moves with the bytes read and with a long
// expansion; the texts are decoded as the header says; a line about an entity of a block is said
// once; and the expansion of blocks is capped, so that a hostile file (blocks inserting themselves,
// nested without end, placed each other many times over) cannot make the reading run without end.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "dxf/dxf_block_table.h"
#include "dxf/dxf_insert_transform.h"
#include "dxf/dxf_pair_reader.h"
#include "dxf/dxf_text_encoding.h"

namespace merilon {

struct DxfWalkHooks {
  const std::function<void(const std::string&)>& log;
  const std::function<bool(std::uintmax_t bytesRead)>& progress;
  std::uintmax_t progressEvery;
  long long mostBlockEntities;
  // Empty where the reader reports no expansion on its own.
  const std::function<bool(long long done, long long total)>& expansionProgress;
  long long expansionProgressEvery;
};

class DxfEntityWalk {
 public:
  // How much of a name or an unreadable value a log line shows.
  static constexpr std::size_t kShownBytes = 40;
  // Blocks nested deeper than this are not expanded.
  static constexpr int kDeepestNesting = 16;

  DxfEntityWalk(DxfPairReader& file, const DxfWalkHooks& hooks)
      : file_(file), hooks_(hooks), nextProgress_(hooks.progressEvery) {}

  // Inline: every pair of the drawing and of every placement of a block passes here.
  bool next(DxfPair& pair) {
    if (depth_ > 0) return stored_.next(pair);
    if (!file_.next(pair)) return false;
    if (file_.position() >= nextProgress_ && hooks_.progress) {
      nextProgress_ = file_.position() + hooks_.progressEvery;
      if (hooks_.progress(file_.position())) aborted_ = true;
    }
    return true;
  }
  void pushBack() {
    if (depth_ > 0) {
      stored_.pushBack();
    } else {
      file_.pushBack();
    }
  }

  bool aborted() const { return aborted_; }
  // The expansion of blocks read as many entities as it may.
  bool blockLimitReached() const { return limitReached_; }
  // How deep in blocks the pairs come from: 0 in the drawing's own sections.
  int depth() const { return depth_; }
  // The map from the block being read to the world.
  const AffineTransform& transform() const { return transform_; }
  const DxfTextEncoding& encoding() const { return encoding_; }
  DxfBlockTable& blocks() { return blocks_; }
  // Why the reading of the file ended early, for the log; empty when it did not.
  std::string fileProblem() const { return file_.problem(); }

  // A line about an entity of a block is said once, not once for every placement of the block,
  // which a drawing may hold a million times.
  void log(const std::string& text);
  // "$ACADVER" and "$DWGCODEPAGE" say how the texts are written.
  void readHeaderVariable(std::string_view name);
  // The BLOCKS section, after its "2 BLOCKS" pair.
  void readBlocks();

  // A reference of the drawing whose expansion reads many entities reports its progress.
  void startExpansion(const DxfBlock& block, long long cells);
  void endExpansion() { expansionTotal_ = 0; }

  // Reads the entities of a block placed by `cell` (in the place the reference lies in), giving
  // each group-0 pair to `onEntity` while `stopped()` is false; false when the block may not be
  // expanded (it inserts itself, lies too deep) or the cap on expanded entities was reached.
  template <class OnEntity, class Stopped>
  bool expand(const DxfBlock& block, const AffineTransform& cell, OnEntity onEntity,
              Stopped stopped);

 private:
  bool mayExpand(const DxfBlock& block);
  bool countEntity();
  void reportExpansion() {
    if (expansionTotal_ == 0 || expanded_ < nextExpansionReport_) return;
    nextExpansionReport_ = expanded_ + hooks_.expansionProgressEvery;
    // The total is counted from the blocks beforehand; where the walk expands more than that
    // count (a block reached again by another way), the total grows with it, so that progress
    // never passes its end.
    const long long done = expanded_ - expansionStart_;
    expansionTotal_ = std::max(expansionTotal_, done);
    if (hooks_.expansionProgress(done, expansionTotal_)) aborted_ = true;
  }

  DxfPairReader& file_;
  const DxfWalkHooks hooks_;
  std::uintmax_t nextProgress_ = 0;
  bool aborted_ = false;
  DxfTextEncoding encoding_;
  std::unordered_set<std::string> saidInBlocks_;
  // The blocks of the drawing, and the expansion under way: how deep, from where the pairs
  // come, where they go, the blocks on the way in.
  DxfBlockTable blocks_;
  int depth_ = 0;
  DxfStoredPairReader stored_;
  AffineTransform transform_;
  std::vector<const DxfBlock*> expanding_;
  long long expanded_ = 0;
  bool limitReached_ = false;
  // The progress of a long expansion: its entities in all, where it began, the next report.
  long long expansionTotal_ = 0, expansionStart_ = 0, nextExpansionReport_ = 0;
  bool nestingLogged_ = false;
  std::unordered_set<const DxfBlock*> selfReferencesLogged_;
};

template <class OnEntity, class Stopped>
bool DxfEntityWalk::expand(const DxfBlock& block, const AffineTransform& cell, OnEntity onEntity,
                           Stopped stopped) {
  if (!mayExpand(block)) return false;
  const DxfStoredPairReader outerPairs = stored_;
  const AffineTransform outerTransform = transform_;
  stored_ = DxfStoredPairReader(&block.pairs);
  transform_ = outerTransform.after(cell);
  expanding_.push_back(&block);
  ++depth_;
  DxfPair pair;
  while (!stopped() && next(pair)) {
    if (pair.code != 0) continue;
    if (pair.value == "ENDBLK" || limitReached_ || !countEntity()) break;
    reportExpansion();
    if (stopped()) break;
    onEntity(pair);
  }
  --depth_;
  expanding_.pop_back();
  stored_ = outerPairs;
  transform_ = outerTransform;
  return !limitReached_;
}

}  // namespace merilon
