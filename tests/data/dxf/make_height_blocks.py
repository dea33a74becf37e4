#!/usr/bin/python3
# Writes height_blocks_<release>.dxf for R12, R2000, R2013 and R2018: base maps of height blocks
# with attributes (rotated, scaled, nested, an array, one seen from below), spot-height texts
# inside blocks, MTEXT heights with formatting, 2D contour polylines at the elevation of their
# header, LWPOLYLINE contours with bulges, and texts and a height block on layers switched off or
# frozen. Next to each goes the records expected of it (height_blocks_<release>.txt), computed
# from the library's own reading of the written file (virtual_entities for the blocks), sorted.
# R12 has no LWPOLYLINE and no MTEXT, so its drawing leaves those two out.
# Run once with the system python (it has ezdxf); the files are kept.
import re

import ezdxf
from ezdxf.math import Vec3

# A spot height: an optional prefix of letters and "=", "." or ":", one decimal number with a
# point or a comma, an optional "m".
SPOT_HEIGHT = re.compile(r"^\s*(?:[^\W\d_]+\s*[=.:]\s*)?([+-]?\d+[.,]\d+)\s*(?:m\s*)?$")


def fixed(v):
    return f"{v:.2f}".replace("-0.00", "0.00")


def height_of(text):
    m = SPOT_HEIGHT.match(text)
    return float(m.group(1).replace(",", ".")) if m else None


class Records:
    def __init__(self, doc):
        self.hidden = {l.dxf.name.upper() for l in doc.layers if l.is_off() or l.is_frozen()}
        self.out = []

    def text(self, where, text):
        h = height_of(text)
        if h is not None:
            self.out.append(f"{fixed(where.x)},{fixed(where.y)},{fixed(h)}")

    def vertices(self, points):
        for k, p in enumerate(points):
            self.out.append(f"{fixed(p.x)},{fixed(p.y)},{fixed(p.z)},{1 if k == 0 else 0}")

    # `layer` stands for layer 0 inside a block: the layer of the reference.
    def entities(self, entities, layer=None):
        for e in entities:
            own = e.dxf.layer
            if layer is not None and own == "0":
                own = layer
            if own.upper() in self.hidden:
                continue
            kind = e.dxftype()
            if kind == "POINT":
                p = Vec3(e.dxf.location)
                self.out.append(f"{fixed(p.x)},{fixed(p.y)},{fixed(p.z)}")
            elif kind == "TEXT":
                self.text(e.ocs().to_wcs(Vec3(e.dxf.insert)), e.dxf.text)
            elif kind == "MTEXT":
                self.text(Vec3(e.dxf.insert), e.plain_text())
            elif kind == "LINE":
                self.vertices([Vec3(e.dxf.start), Vec3(e.dxf.end)])
            elif kind == "LWPOLYLINE":
                z = e.dxf.elevation
                self.vertices([Vec3(x, y, z) for x, y in e.get_points("xy")])
            elif kind == "POLYLINE":
                # A 2D polyline lies at the elevation of its header.
                z = e.dxf.elevation.z
                self.vertices([Vec3(v.dxf.location.x, v.dxf.location.y, z) for v in e.vertices])
            elif kind == "INSERT":
                self.insert(e, own)

    def insert(self, insert, layer):
        for cell in insert.multi_insert() if insert.mcount > 1 else [insert]:
            self.entities(cell.virtual_entities(), layer)
        for attrib in insert.attribs:
            if attrib.dxf.layer.upper() not in self.hidden:
                self.text(attrib.ocs().to_wcs(Vec3(attrib.dxf.insert)), attrib.dxf.text)


def write(version):
    doc = ezdxf.new(version)
    modern = version != "R12"
    msp = doc.modelspace()
    doc.layers.add("WYLACZONA").off()
    doc.layers.add("ZAMROZONA").freeze()
    doc.layers.add("WARSTWICE")
    height = doc.blocks.new("PIKIETA", base_point=(1, 2, 0))
    height.add_point((1, 2, 0))
    height.add_circle((1, 2), 0.5)
    height.add_attdef("RZ", (1.5, 2.5), dxfattribs={"height": 0.8})
    label = doc.blocks.new("OPIS", base_point=(0, 0, 0))
    label.add_text("101.25", dxfattribs={"insert": (3, 1, 0), "height": 1})
    label.add_line((0, 0, 0), (4, 0, 2))
    if modern:
        label.add_mtext("{\\H0.7x;\\fArial|b1;Rz=}99,80", dxfattribs={"insert": (1, 4, 0)})
    group = doc.blocks.new("GRUPA", base_point=(10, 0, 0))
    group.add_blockref("OPIS", (12, 3, 0), dxfattribs={"rotation": 30, "xscale": 2, "yscale": 2})
    group.add_point((11, 1, 7.5))
    placements = [
        ((5000.5, 6000.25, 0), 0, 1, "123.45", "0"),
        ((5010.0, 6003.0, 0), 37.5, 2, "124,10", "0"),
        ((5020.0, 5990.0, 0), 270, 0.5, "122.05", "0"),
        ((5030.0, 5995.0, 0), 0, 1, "130.00", "WYLACZONA"),
        ((5040.0, 5995.0, 0), 0, 1, "131.00", "ZAMROZONA"),
    ]
    for point, rotation, scale, text, layer in placements:
        ref = msp.add_blockref(
            "PIKIETA",
            point,
            dxfattribs={"rotation": rotation, "xscale": scale, "yscale": scale, "layer": layer},
        )
        ref.add_auto_attribs({"RZ": text})
    msp.add_blockref("GRUPA", (7000, 8000, 5), dxfattribs={"rotation": 120, "zscale": 2})
    below = msp.add_blockref("OPIS", (300, 400, 0), dxfattribs={"extrusion": (0, 0, -1)})
    below.dxf.rotation = 15
    array = msp.add_blockref("OPIS", (100, 100, 0), dxfattribs={"rotation": 90})
    array.grid(size=(2, 3), spacing=(20, 10))
    msp.add_text("rz. 117,35", dxfattribs={"insert": (400, 410, 0), "height": 1})
    msp.add_text("P12", dxfattribs={"insert": (401, 411, 0), "height": 1})
    msp.add_text("140.00", dxfattribs={"insert": (402, 412, 0), "layer": "WYLACZONA"})
    msp.add_text("141.00", dxfattribs={"insert": (403, 413, 0), "layer": "ZAMROZONA"})
    msp.add_polyline2d(
        [(600, 600), (610, 605), (620, 603)],
        dxfattribs={"layer": "WARSTWICE", "elevation": (0, 0, 152.5)},
    )
    if modern:
        msp.add_mtext("\\A1;{\\H1.2;\\C1;h: 118,20}", dxfattribs={"insert": (410, 420, 0)})
        msp.add_mtext("Łąka 12", dxfattribs={"insert": (411, 421, 0)})
        msp.add_lwpolyline(
            [(700, 700, 0, 0, 0.5), (710, 700, 0, 0, -1), (720, 705, 0, 0, 0)],
            format="xyseb",
            dxfattribs={"layer": "WARSTWICE", "elevation": 153.5},
        )
    name = f"height_blocks_{version}"
    doc.saveas(f"{name}.dxf")
    read = ezdxf.readfile(f"{name}.dxf")
    records = Records(read)
    records.entities(read.modelspace())
    with open(f"{name}.txt", "w", newline="\n") as f:
        f.write("\n".join(sorted(records.out)) + "\n")


for v in ("R12", "R2000", "R2013", "R2018"):
    write(v)
