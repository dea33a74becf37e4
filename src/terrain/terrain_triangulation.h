// The triangulation under the terrain model. Private to src/terrain/*.cpp: the rest of the
// program never compiles the triangulation library's templates.
#pragma once

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

namespace merilon::terrain_detail {

struct VertexInfo {
  // The height of the surface at the vertex; NaN until it is given.
  double z = std::numeric_limits<double>::quiet_NaN();
  // The store index of the point that gives the vertex its height; 0 for none.
  std::int32_t pointIndex = 0;
  // Where the vertex stands in the last mesh snapshot.
  std::uint32_t meshIndex = 0;
};

struct FaceInfo {
  // False for a border triangle taken away by the maximum edge length.
  bool inside = true;
};

// Coordinates and heights beyond this are no survey (they would overflow the millimetre keys and
// the interpolation along edges).
inline constexpr double kMaxCoordinate = 1e9;

inline bool usableCoordinate(double v) { return std::isfinite(v) && std::abs(v) <= kMaxCoordinate; }

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<VertexInfo, Kernel>;
using FaceBaseInfo = CGAL::Triangulation_face_base_with_info_2<FaceInfo, Kernel>;
using FaceBase = CGAL::Constrained_triangulation_face_base_2<Kernel, FaceBaseInfo>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_predicates_tag>;
using Point = Kernel::Point_2;
using VertexHandle = Cdt::Vertex_handle;
using FaceHandle = Cdt::Face_handle;

// The triangulation that gives the vertex made where two breaklines cross a height: linear on
// the constrained edge that was there first, that is on the breakline given first (its edge
// ends already carry heights linear along it).
class TerrainTriangulation : public Cdt {
 public:
  // The height a vertex of the breaklines has of its own, without a point on it: a breakline
  // vertex's given height, or the height of a crossing of two breaklines. Kept beside the
  // vertices (they are few), so that every vertex stays small.
  bool onLine(VertexHandle v) const { return lineHeights_.count(&*v) > 0; }
  double lineZ(VertexHandle v) const { return lineHeights_.at(&*v); }
  void setLineZ(VertexHandle v, double z) { lineHeights_[&*v] = z; }
  void forgetLineZ(VertexHandle v) { lineHeights_.erase(&*v); }

 protected:
  VertexHandle intersect(FaceHandle f, int i, VertexHandle vaa, VertexHandle vbb) override {
    const VertexHandle vc = f->vertex(cw(i));
    const VertexHandle vd = f->vertex(ccw(i));
    const VertexHandle vi = Cdt::intersect(f, i, vaa, vbb);
    VertexInfo& info = vi->info();
    if (std::isnan(info.z)) {
      info.z = heightOnEdge(vc, vd, vi->point());
      setLineZ(vi, info.z);
    }
    return vi;
  }

 private:
  std::unordered_map<const void*, double> lineHeights_;

 public:
  static double heightOnEdge(VertexHandle a, VertexHandle b, const Point& p) {
    const double dx = b->point().x() - a->point().x();
    const double dy = b->point().y() - a->point().y();
    const double len2 = dx * dx + dy * dy;
    double t =
        len2 > 0 ? ((p.x() - a->point().x()) * dx + (p.y() - a->point().y()) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return a->info().z + t * (b->info().z - a->info().z);
  }
};

}  // namespace merilon::terrain_detail
