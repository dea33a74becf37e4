/*
 * Holds the out-of-line parts of the entity walk. It logs lines from blocks once each and applies
 * the two header variables that set the text encoding. It reads the BLOCKS section through the
 * walk's own next and pushBack. It also prepares progress reporting for a long expansion and makes
 * the checks that let `expand` refuse a block or stop at the entity cap.
 */
#include "dxf/dxf_entity_walk.h"

#include <algorithm>

#include "platform/number_text.h"

namespace merilon {

void DxfEntityWalk::log(const std::string& text) {
  // At depth 0 every line passes; inside a block, a text already said is dropped.
  if (depth_ > 0 && !saidInBlocks_.insert(text).second) return;
  if (hooks_.log) hooks_.log(text);
}

void DxfEntityWalk::readHeaderVariable(std::string_view name) {
  const bool version = name == "$ACADVER";
  if (!version && name != "$DWGCODEPAGE") return;
  DxfPair pair;
  // A variable with no value pair: the group-0 pair is pushed back so the header loop still sees
  // it.
  if (!next(pair)) return;
  if (pair.code == 0) {
    pushBack();
  } else if (version) {
    encoding_.setVersion(pair.value);
  } else {
    encoding_.setCodePage(pair.value);
  }
}

void DxfEntityWalk::readBlocks() {
  blocks_.readSection([this](DxfPair& p) { return next(p); }, [this] { pushBack(); });
}

void DxfEntityWalk::startExpansion(const DxfBlock& block, long long cells) {
  // The total is capped by the entities still allowed: with a cap of 1000, 900 already expanded
  // and a block of 500, the total is 100.
  const long long total = std::min(blocks_.expandedCount(block, cells),
                                   std::max(0LL, hooks_.mostBlockEntities - expanded_));
  // At or below one step, the total is 0, which makes `reportExpansion` return at once.
  const bool reports = hooks_.expansionProgress && total > hooks_.expansionProgressEvery;
  expansionTotal_ = reports ? total : 0;
  expansionStart_ = expanded_;
  nextExpansionReport_ = expanded_ + hooks_.expansionProgressEvery;
}

bool DxfEntityWalk::mayExpand(const DxfBlock& block) {
  // The block is already on the stack of blocks being expanded, so this reference inserts it into
  // itself.
  if (std::find(expanding_.begin(), expanding_.end(), &block) != expanding_.end()) {
    if (selfReferencesLogged_.insert(&block).second) {
      log("Blok " + encoding_.decode(std::string_view(block.name).substr(0, kShownBytes)) +
          " wstawia sam siebie: tego wstawienia nie rozwinięto");
    }
    return false;
  }
  if (depth_ >= kDeepestNesting) {
    if (!nestingLogged_) {
      nestingLogged_ = true;
      log("Bloków zagnieżdżonych głębiej niż " + formatInt(kDeepestNesting) +
          " poziomów nie rozwinięto");
    }
    return false;
  }
  return true;
}

bool DxfEntityWalk::countEntity() {
  // `expanded_` runs across every expansion of the file. Because `expand` checks `limitReached_`
  // first, the line about the cap is logged once.
  if (++expanded_ <= hooks_.mostBlockEntities) return true;
  limitReached_ = true;
  log("Rozwijanie bloków przerwano po " + formatInt(hooks_.mostBlockEntities) + " obiektach");
  return false;
}

}  // namespace merilon
