"""Reads a LandXML 1.2 document with Python's own XML parser and prints what a test compares
against the program's values: namespace, element order, points north first, surface faces and
their turning, the alignment's element starts, sections and profile."""
import sys
import xml.etree.ElementTree as ET

NS = "{http://www.landxml.org/schema/LandXML-1.2}"

# Children in the order the schema allows them, for every element the writer makes.
ORDER = {
    "LandXML": ["Units", "CoordinateSystem", "Project", "Application", "Alignments", "CgPoints",
                "Surfaces"],
    "Units": ["Metric"],
    "Alignments": ["Alignment"],
    "Alignment": ["CoordGeom", "Profile", "CrossSects"],
    "CoordGeom": ["Line", "Curve", "Spiral"],
    "Line": ["Start", "End"],
    "Curve": ["Start", "Center", "End", "PI"],
    "Spiral": ["Start", "PI", "End"],
    "Profile": ["ProfSurf"],
    "ProfSurf": ["PntList2D"],
    "CrossSects": ["CrossSect"],
    "CrossSect": ["CrossSectSurf"],
    "CrossSectSurf": ["PntList2D"],
    "CgPoints": ["CgPoint"],
    "Surfaces": ["Surface"],
    "Surface": ["SourceData", "Definition"],
    "SourceData": ["Breaklines"],
    "Breaklines": ["Breakline"],
    "Breakline": ["PntList3D"],
    "Definition": ["Pnts", "Faces"],
    "Pnts": ["P"],
    "Faces": ["F"],
}
# Where CoordGeom's elements may come in any order.
ANY_ORDER = {"CoordGeom"}


def local(tag):
    if not tag.startswith(NS):
        print("namespace", tag)
        return tag
    return tag[len(NS):]


def check(element):
    name = local(element.tag)
    allowed = ORDER.get(name, [])
    last = 0
    for child in element:
        c = local(child.tag)
        if c not in allowed:
            print("order", name, c)
            continue
        at = allowed.index(c)
        if name not in ANY_ORDER and at < last:
            print("order", name, c)
        last = at
        check(child)


root = ET.parse(sys.argv[1]).getroot()
if root.tag != NS + "LandXML" or root.get("version") != "1.2":
    print("root", root.tag)
check(root)
metric = root.find(NS + "Units/" + NS + "Metric")
print("units", metric.get("linearUnit"), metric.get("areaUnit"), metric.get("volumeUnit"),
      metric.get("angularUnit"))
for p in root.iter(NS + "CgPoint"):
    v = [float(t) for t in p.text.split()]
    print("pt", p.get("name"), p.get("code", "-"), *("%.4f" % t for t in v))
pnts = {}
for p in root.iter(NS + "P"):
    n, e, z = (float(t) for t in p.text.split())
    pnts[p.get("id")] = (e, n, z)
    print("P", p.get("id"), "%.4f %.4f %.4f" % (n, e, z))
clockwise = 0
faces = 0
for f in root.iter(NS + "F"):
    a, b, c = (pnts[i] for i in f.text.split())
    faces += 1
    # Turning seen from above on the map: east to the right, north up.
    if (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]) <= 0:
        clockwise += 1
print("faces", faces, "clockwise", clockwise)
for b in root.iter(NS + "Breakline"):
    v = b.find(NS + "PntList3D").text.split()
    print("breakline", b.get("name"), len(v) // 3, "%.4f %.4f" % (float(v[0]), float(v[1])))
for a in root.iter(NS + "Alignment"):
    print("alignment", a.get("name"), a.get("staStart"), a.get("length"))
    for e in a.find(NS + "CoordGeom"):
        n, e_ = (float(t) for t in e.find(NS + "Start").text.split()[:2])
        print("element", local(e.tag), "%.6f %.6f" % (n, e_))
for s in root.iter(NS + "CrossSect"):
    v = s.find(NS + "CrossSectSurf/" + NS + "PntList2D").text.split()
    print("section", s.get("sta"), len(v) // 2)
for s in root.iter(NS + "ProfSurf"):
    print("profile", len(s.find(NS + "PntList2D").text.split()) // 2)
