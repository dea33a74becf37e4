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

namespace merilon::terrain_detail {

struct VertexInfo {
  // The height of the surface at the vertex.
  double z = std::numeric_limits<double>::quiet_NaN();
  // The height the vertex has of its own without a point on it: a breakline vertex's given
  // height, or the height of a crossing of two breaklines; NaN for a vertex of a point only.
  double lineZ = std::numeric_limits<double>::quiet_NaN();
  // The store index of the point that gives the vertex its height; 0 for none.
  std::int32_t pointIndex = 0;
  // Where the vertex stands in the last mesh snapshot.
  std::uint32_t meshIndex = 0;

  bool onLine() const { return !std::isnan(lineZ); }
};

struct FaceInfo {
  // False for a border triangle taken away by the maximum edge length.
  bool inside = true;
};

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
 protected:
  VertexHandle intersect(FaceHandle f, int i, VertexHandle vaa, VertexHandle vbb) override {
    const VertexHandle vc = f->vertex(cw(i));
    const VertexHandle vd = f->vertex(ccw(i));
    const VertexHandle vi = Cdt::intersect(f, i, vaa, vbb);
    VertexInfo& info = vi->info();
    if (std::isnan(info.z)) {
      info.z = info.lineZ = heightOnEdge(vc, vd, vi->point());
    }
    return vi;
  }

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
