/*
 * Builds the affine map a block reference applies to the points of its block, and gives the two
 * operations such maps need. insertTransform first builds the scale, the rotation and the cell's
 * offset in the reference's object coordinates. It then composes that with a matrix whose columns
 * are the object coordinate axes, using after() so the local map runs first. apply evaluates the
 * result for one point.
 */
#include "dxf/dxf_insert_transform.h"

#include <cmath>
#include <numbers>

#include "dxf/dxf_ocs.h"

namespace merilon {

void AffineTransform::apply(double x, double y, double z, double& wx, double& wy,
                            double& wz) const {
  // The results go into locals before the outputs are written, so the outputs may be the very
  // variables passed in, as in apply(x, y, z, x, y, z).
  const double rx = m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3];
  const double ry = m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3];
  const double rz = m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3];
  wx = rx, wy = ry, wz = rz;
}

AffineTransform AffineTransform::after(const AffineTransform& inner) const {
  AffineTransform out;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) {
      // Only the translation column starts from this map's own offset; the k-sum then adds this
      // map's linear part applied to inner's offset.
      double v = c == 3 ? m[r][3] : 0;
      for (int k = 0; k < 3; ++k) v += m[r][k] * inner.m[k][c];
      out.m[r][c] = v;
    }
  }
  return out;
}

bool insertTransform(const InsertPlacement& p, long long column, long long row,
                     AffineTransform& out) {
  double ax[3] = {1, 0, 0}, ay[3] = {0, 1, 0}, n[3] = {0, 0, 1};
  // The default extrusion (0,0,1) keeps the identity axes and skips arbitraryAxes.
  if (!(p.normalX == 0 && p.normalY == 0 && p.normalZ == 1)) {
    if (!arbitraryAxes(p.normalX, p.normalY, p.normalZ, ax, ay)) return false;
    const double length =
        std::sqrt(p.normalX * p.normalX + p.normalY * p.normalY + p.normalZ * p.normalZ);
    // The third column is the unit normal: an extrusion of (0,0,2) gives n = (0,0,1).
    n[0] = p.normalX / length, n[1] = p.normalY / length, n[2] = p.normalZ / length;
  }
  const double angle = p.rotationDegrees / 180 * std::numbers::pi;
  const double c = std::cos(angle), s = std::sin(angle);
  // In the reference's object coordinates: rotation of the scaled, shifted block point.
  const double ox = static_cast<double>(column) * p.columnSpacing;
  const double oy = static_cast<double>(row) * p.rowSpacing;
  AffineTransform local;
  local.m[0][0] = c * p.scaleX, local.m[0][1] = -s * p.scaleY, local.m[0][2] = 0;
  local.m[1][0] = s * p.scaleX, local.m[1][1] = c * p.scaleY, local.m[1][2] = 0;
  local.m[2][0] = 0, local.m[2][1] = 0, local.m[2][2] = p.scaleZ;
  // Example: rotation 90, scales 1, base (1,0), insertion (10,0) gives c=0, s=1, so m[0][3] = 10
  // and m[1][3] = -1. The base point then maps to (0·1 − 1·0 + 10, 1·1 + 0 − 1) = (10,0); the
  // offset ox, oy is turned but not scaled.
  local.m[0][3] = p.x + c * ox - s * oy - (local.m[0][0] * p.baseX + local.m[0][1] * p.baseY);
  local.m[1][3] = p.y + s * ox + c * oy - (local.m[1][0] * p.baseX + local.m[1][1] * p.baseY);
  local.m[2][3] = p.z - p.scaleZ * p.baseZ;
  AffineTransform ocs;
  for (int r = 0; r < 3; ++r) {
    ocs.m[r][0] = ax[r], ocs.m[r][1] = ay[r], ocs.m[r][2] = n[r], ocs.m[r][3] = 0;
  }
  out = ocs.after(local);
  return true;
}

}  // namespace merilon
