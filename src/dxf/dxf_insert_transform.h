// Where a block reference (INSERT, MINSERT) puts the entities of its block: the affine map from
// the block's coordinates to the coordinates the reference itself lies in.
#pragma once

namespace merilon {

// x' = m[r][0]·x + m[r][1]·y + m[r][2]·z + m[r][3] for each row r of X, Y, Z.
struct AffineTransform {
  double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

  void apply(double x, double y, double z, double& wx, double& wy, double& wz) const;
  // The map that applies `inner` first and then this one.
  AffineTransform after(const AffineTransform& inner) const;
};

// The placement read from an INSERT (one cell of a MINSERT array: column and row numbers).
struct InsertPlacement {
  double x = 0, y = 0, z = 0;                    // insertion point, object coordinates (10/20/30)
  double scaleX = 1, scaleY = 1, scaleZ = 1;     // 41/42/43
  double rotationDegrees = 0;                    // 50
  double columnSpacing = 0, rowSpacing = 0;      // 44/45
  double normalX = 0, normalY = 0, normalZ = 1;  // extrusion 210/220/230
  double baseX = 0, baseY = 0, baseZ = 0;        // the block's base point
};

// The block's base point goes to the insertion point; the block is scaled, then the cell's offset
// (column·44, row·45, not scaled) is added, the whole turned by the rotation and taken from the
// reference's object coordinates to the world's. False for a zero extrusion.
bool insertTransform(const InsertPlacement& p, long long column, long long row,
                     AffineTransform& out);

}  // namespace merilon
