// The group codes of a block reference (INSERT, MINSERT) as every reader of entities takes them:
// the block's name, and where, how scaled and turned, in which plane and in how many cells the
// reference places it.
#pragma once

#include <string>

#include "dxf/dxf_block_table.h"
#include "dxf/dxf_insert_transform.h"
#include "dxf/dxf_pair_reader.h"
#include "platform/number_text.h"

namespace merilon {

struct DxfInsertReference {
  // The first value of a group code; one that does not read leaves the default.
  struct Number {
    double value = 0;
    bool seen = false;
  };

  std::string name;  // as the drawing writes it
  bool named = false;
  Number x, y, z, scaleX{1}, scaleY{1}, scaleZ{1}, rotation, columns{1}, rows{1}, columnSpacing,
      rowSpacing, normalX, normalY, normalZ{1};

  // Takes a pair of the reference's entity; `badNumber` is called with the pair of a number
  // that does not read.
  template <class BadNumber>
  void take(const DxfPair& p, BadNumber badNumber) {
    if (p.code == 2) {
      if (!named) name.assign(p.value);
      named = true;
      return;
    }
    if (Number* n = number(p.code); n != nullptr && !n->seen) {
      n->seen = true;
      if (const auto d = parseDouble(p.value)) {
        n->value = *d;
      } else {
        badNumber(p);
      }
    }
  }

  InsertPlacement placement(const DxfBlock& block) const {
    return {x.value,          y.value,       z.value,        scaleX.value,
            scaleY.value,     scaleZ.value,  rotation.value, columnSpacing.value,
            rowSpacing.value, normalX.value, normalY.value,  normalZ.value,
            block.baseX,      block.baseY,   block.baseZ};
  }
  long long columnCount() const { return insertCells(columns.value); }
  long long rowCount() const { return insertCells(rows.value); }

 private:
  Number* number(int code) {
    switch (code) {
      case 10:
        return &x;
      case 20:
        return &y;
      case 30:
        return &z;
      case 41:
        return &scaleX;
      case 42:
        return &scaleY;
      case 43:
        return &scaleZ;
      case 50:
        return &rotation;
      case 70:
        return &columns;
      case 71:
        return &rows;
      case 44:
        return &columnSpacing;
      case 45:
        return &rowSpacing;
      case 210:
        return &normalX;
      case 220:
        return &normalY;
      case 230:
        return &normalZ;
      default:
        return nullptr;
    }
  }
};

}  // namespace merilon
