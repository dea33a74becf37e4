#!/usr/bin/python3
# Writes height_blocks_R2000.dxf and height_blocks_R2018.dxf, base maps of height blocks with
# attributes (rotated, scaled, nested, an array, one seen from below) and spot-height texts inside
# blocks, and next to each the records expected of it (height_blocks_*.txt), computed from the
# library's own expansion of the blocks (virtual_entities), sorted. Run once; the files are kept.
import ezdxf
from ezdxf.math import Vec3


def fixed(v):
    return f"{v:.2f}".replace("-0.00", "0.00")


def records_of(entities, out):
    for e in entities:
        kind = e.dxftype()
        if kind == "POINT":
            p = Vec3(e.dxf.location)
            out.append(f"{fixed(p.x)},{fixed(p.y)},{fixed(p.z)}")
        elif kind == "TEXT":
            p = e.ocs().to_wcs(Vec3(e.dxf.insert))
            out.append(f"{fixed(p.x)},{fixed(p.y)},{fixed(float(e.dxf.text))}")
        elif kind == "LINE":
            a, b = Vec3(e.dxf.start), Vec3(e.dxf.end)
            out.append(f"{fixed(a.x)},{fixed(a.y)},{fixed(a.z)},1")
            out.append(f"{fixed(b.x)},{fixed(b.y)},{fixed(b.z)},0")
        elif kind == "INSERT":
            expand(e, out)


def expand(insert, out):
    for cell in insert.multi_insert() if insert.mcount > 1 else [insert]:
        records_of(cell.virtual_entities(), out)
    for attrib in insert.attribs:
        p = attrib.ocs().to_wcs(Vec3(attrib.dxf.insert))
        out.append(f"{fixed(p.x)},{fixed(p.y)},{fixed(float(attrib.dxf.text.replace(',', '.')))}")


def write(version):
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    height = doc.blocks.new("PIKIETA", base_point=(1, 2, 0))
    height.add_point((1, 2, 0))
    height.add_circle((1, 2), 0.5)
    height.add_attdef("RZ", (1.5, 2.5), dxfattribs={"height": 0.8})
    label = doc.blocks.new("OPIS", base_point=(0, 0, 0))
    label.add_text("101.25", dxfattribs={"insert": (3, 1, 0), "height": 1})
    label.add_line((0, 0, 0), (4, 0, 2))
    group = doc.blocks.new("GRUPA", base_point=(10, 0, 0))
    group.add_blockref("OPIS", (12, 3, 0), dxfattribs={"rotation": 30, "xscale": 2, "yscale": 2})
    group.add_point((11, 1, 7.5))
    placements = [
        ((5000.5, 6000.25, 0), 0, 1, "123.45"),
        ((5010.0, 6003.0, 0), 37.5, 2, "124,10"),
        ((5020.0, 5990.0, 0), 270, 0.5, "122.05"),
    ]
    for point, rotation, scale, text in placements:
        ref = msp.add_blockref(
            "PIKIETA", point, dxfattribs={"rotation": rotation, "xscale": scale, "yscale": scale}
        )
        ref.add_auto_attribs({"RZ": text})
    msp.add_blockref("GRUPA", (7000, 8000, 5), dxfattribs={"rotation": 120, "zscale": 2})
    below = msp.add_blockref("OPIS", (300, 400, 0), dxfattribs={"extrusion": (0, 0, -1)})
    below.dxf.rotation = 15
    array = msp.add_blockref("OPIS", (100, 100, 0), dxfattribs={"rotation": 90})
    array.grid(size=(2, 3), spacing=(20, 10))
    name = f"height_blocks_{version}"
    doc.saveas(f"{name}.dxf")
    read = ezdxf.readfile(f"{name}.dxf")
    out = []
    for e in read.modelspace():
        records_of([e], out)
    with open(f"{name}.txt", "w", newline="\n") as f:
        f.write("\n".join(sorted(out)) + "\n")


for v in ("R2000", "R2018"):
    write(v)
