#include "dxf/dxf_block_table.h"

namespace merilon {

std::string DxfBlockTable::key(std::string_view name) {
  std::string k(name);
  for (char& c : k) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return k;
}

void DxfBlockTable::add(DxfBlock block) {
  std::string k = key(block.name);
  blocks_.insert_or_assign(std::move(k), std::move(block));
}

const DxfBlock* DxfBlockTable::find(std::string_view name) const {
  const auto found = blocks_.find(key(name));
  return found == blocks_.end() ? nullptr : &found->second;
}

bool DxfStoredPairReader::next(DxfPair& pair) {
  if (pushedBack_) {
    pushedBack_ = false;
    pair = last_;
    return true;
  }
  if (pairs_ == nullptr || at_ >= pairs_->size()) return false;
  const DxfStoredPair& stored = (*pairs_)[at_++];
  last_ = {stored.code, stored.value, stored.line};
  pair = last_;
  return true;
}

}  // namespace merilon
