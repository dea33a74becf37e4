#!/usr/bin/python3
# Writes breaklines_R2000.dxf and breaklines_R12.dxf, drawings of lines with heights for the
# terrain model (LINE, 3D POLYLINE, 2D POLYLINE at an elevation, LWPOLYLINE at an elevation and
# seen from below, a block placed turned and raised, layers switched off and frozen, 2D lines),
# and next to each the lines expected of it (breaklines_*.txt: "LAYER x,y,z x,y,z ..."), taken
# from the library's own reading (its paths in world coordinates, its expansion of the blocks).
# Run once; the files are kept.
import ezdxf
from ezdxf import path
from ezdxf.math import Vec3


def fixed(v):
    return f"{v:.6f}".replace("-0.000000", "0.000000")


def vertices_of(e):
    if e.dxftype() == "LINE":
        return [Vec3(e.dxf.start), Vec3(e.dxf.end)]
    return list(path.make_path(e).control_vertices())


def lines_of(entities, layer, out, doc):
    for e in entities:
        if e.dxftype() == "INSERT":
            ref_layer = e.dxf.layer
            if not doc.layers.get(ref_layer).is_on() or doc.layers.get(ref_layer).is_frozen():
                continue
            lines_of(e.virtual_entities(), ref_layer, out, doc)
            continue
        if e.dxftype() not in ("LINE", "POLYLINE", "LWPOLYLINE"):
            continue
        name = e.dxf.layer if e.dxf.layer != "0" or layer is None else layer
        entry = doc.layers.get(name)
        if entry is not None and (not entry.is_on() or entry.is_frozen()):
            continue
        points = vertices_of(e)
        out.append(name + " " + " ".join(f"{fixed(p.x)},{fixed(p.y)},{fixed(p.z)}" for p in points))


def write(version):
    doc = ezdxf.new(version)
    for name in ("KRAWEZNIKI", "SKARPY", "ROWY", "WYLACZONA", "ZAMROZONA", "PLASKIE"):
        doc.layers.add(name)
    doc.layers.get("WYLACZONA").off()
    doc.layers.get("ZAMROZONA").freeze()
    msp = doc.modelspace()
    msp.add_line((1000.5, 2000.25, 101.5), (1010.5, 2003.75, 102.25), dxfattribs={"layer": "KRAWEZNIKI"})
    msp.add_polyline3d(
        [(1000, 2010, 100.1), (1005, 2011, 100.6), (1011, 2012.5, 99.85)], dxfattribs={"layer": "SKARPY"}
    )
    msp.add_polyline2d(
        [(1000, 2020), (1004, 2021), (1009, 2019)],
        dxfattribs={"layer": "ROWY", "elevation": (0, 0, 98.75)},
    )
    below = msp.add_polyline2d(
        [(-1000, 2030), (-1006, 2031)],
        dxfattribs={"layer": "ROWY", "elevation": (0, 0, -97.5), "extrusion": (0, 0, -1)},
    )
    below.close(True)
    if version != "R12":
        msp.add_lwpolyline(
            [(1000, 2040), (1003, 2042), (1007, 2041)],
            dxfattribs={"layer": "SKARPY", "elevation": 101.25},
        )
        msp.add_lwpolyline(
            [(-1000, 2050), (-1002, 2052)],
            dxfattribs={"layer": "KRAWEZNIKI", "elevation": -102.5, "extrusion": (0, 0, -1)},
        )
    msp.add_line((1000, 2060, 5), (1001, 2061, 6), dxfattribs={"layer": "WYLACZONA"})
    msp.add_polyline3d([(1000, 2070, 5), (1001, 2071, 6)], dxfattribs={"layer": "ZAMROZONA"})
    msp.add_line((1000, 2080, 0), (1001, 2081, 0), dxfattribs={"layer": "PLASKIE"})
    edge = doc.blocks.new("KRAWEDZ", base_point=(1, 2, 0))
    edge.add_polyline3d([(1, 2, 0.5), (4, 2, 0.75), (6, 3, 1.0)])
    edge.add_line((1, 2, 0), (1, 5, 2), dxfattribs={"layer": "SKARPY"})
    msp.add_blockref("KRAWEDZ", (1100, 2100, 100), dxfattribs={"layer": "ROWY", "rotation": 30})
    msp.add_blockref("KRAWEDZ", (1200, 2100, 100), dxfattribs={"layer": "WYLACZONA"})
    name = f"breaklines_{version}"
    doc.saveas(f"{name}.dxf")
    read = ezdxf.readfile(f"{name}.dxf")
    out = []
    lines_of(read.modelspace(), None, out, read)
    with open(f"{name}.txt", "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


for v in ("R12", "R2000"):
    write(v)
