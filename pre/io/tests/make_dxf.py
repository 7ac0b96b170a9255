#!/usr/bin/python3
"""Writes DXF drawings with ezdxf (Debian's python3-ezdxf) for the import tests.

Usage: make_dxf.py <directory>
Writes drawing_<version>.dxf for the versions R12, R2000, R2010 and R2018, and
last_circle_R2000.dxf. Exit status 0 when written, 77 when ezdxf is not installed.

Each drawing holds, in this order:
  - a LINE (1, 2)-(3, 4) with a thickness (code 39), a layer, a colour and a line type;
  - a LINE (5, 5)-(5, 5) of zero length;
  - an ARC about (0, 0), radius 1, from 300 to 60 degrees (across 0), with its two radii as LINEs
    (0, 0)-(0.5, -0.86602540378443871) and (0.5, 0.86602540378443871)-(0, 0);
  - a closed square of four LINEs (20, 0), (24, 0), (24, 4), (20, 4);
  - entities the importers skip: one TEXT, one POINT, one polyline (POLYLINE in R12, else
    LWPOLYLINE) and, from R2000 on, one SPLINE;
  - last, a CIRCLE about (10, 0), radius 2.
last_circle_R2000.dxf is an R2000 drawing with only that CIRCLE, cut right after the ENDSEC of
its ENTITIES section.

Drawings of what the readers must take as the drawing means it (read back by ezdxf_reading.py),
each in R12 and R2000 (<name>_<version>.dxf):
  - extrusion: arcs and circles drawn with the extrusion (0, 0, 1) and (0, 0, -1), two tilted out
    of the drawing plane, and a LINE that carries the extrusion (0, 0, -1);
  - paper_space: a LINE and a CIRCLE in model space; a LINE, a CIRCLE, a polyline and a TEXT in
    paper space;
  - bad_radius: a LINE, a CIRCLE of radius -1, an ARC of radius 0 and a CIRCLE of radius 2;
  - skipped_geometry: a LINE; open and closed polylines (2D and 3D); an INSERT of a block that
    holds lines, a circle, a polyline and an insert of another block, and a 2 x 3 MINSERT;
and, in R2000 only:
  - binary_R2000.dxf: a LINE, written as binary DXF;
  - blocks_only_R2000.dxf: a block of two LINEs and a CIRCLE, the ENTITIES section removed.
"""
import os
import sys

try:
    import ezdxf
except ImportError:
    sys.exit(77)

VERSIONS = ["R12", "R2000", "R2010", "R2018"]
SIN60 = 0.86602540378443871


def drawing(version):
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    msp.add_line((1, 2), (3, 4), dxfattribs={"thickness": 2.5, "layer": "Walls", "color": 3,
                                               "linetype": "CONTINUOUS"})
    msp.add_line((5, 5), (5, 5))
    msp.add_arc((0, 0), 1, 300, 60)
    msp.add_line((0, 0), (0.5, -SIN60))
    msp.add_line((0.5, SIN60), (0, 0))
    corners = [(20, 0), (24, 0), (24, 4), (20, 4)]
    for k in range(4):
        msp.add_line(corners[k], corners[(k + 1) % 4])
    msp.add_text("skipped", dxfattribs={"height": 0.5})
    msp.add_point((7, 7))
    if version == "R12":
        msp.add_polyline2d([(0, 10), (1, 11), (2, 10)])
    else:
        msp.add_lwpolyline([(0, 10), (1, 11), (2, 10)])
        msp.add_spline([(0, 20), (1, 21), (2, 19), (3, 20)])
    msp.add_circle((10, 0), 2)
    return doc


def extrusion(version):
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    down = {"extrusion": (0, 0, -1)}
    msp.add_line((1, 2), (3, 4), dxfattribs=down)
    msp.add_arc((3, 4), 2, 30, 100)
    msp.add_arc((3, 4), 2, 30, 100, dxfattribs=down)
    msp.add_arc((-5, 1), 1.5, 300, 60, dxfattribs=down)
    msp.add_arc((1954, -20), 10, 170, 190, dxfattribs=down)
    msp.add_circle((7, -2), 3)
    msp.add_circle((7, -2), 3, dxfattribs=down)
    msp.add_arc((1, 1), 1, 0, 90, dxfattribs={"extrusion": (0.6, 0, 0.8)})
    msp.add_circle((1, 1), 1, dxfattribs={"extrusion": (0, 1, 0)})
    return doc


def paper_space(version):
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    msp.add_line((0, 0), (1, 0))
    msp.add_circle((5, 5), 1)
    paper = doc.layout()
    paper.add_line((0, 0), (420, 0))
    paper.add_circle((10, 10), 5)
    if version == "R12":
        paper.add_polyline2d([(0, 0), (420, 0), (420, 297), (0, 297)], close=True)
    else:
        paper.add_lwpolyline([(0, 0), (420, 0), (420, 297), (0, 297)], close=True)
    paper.add_text("title", dxfattribs={"height": 5})
    return doc


def bad_radius(version):
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    msp.add_line((0, 0), (1, 0))
    msp.add_circle((1, 2), -1)
    msp.add_arc((3, 4), 0, 0, 90)
    msp.add_circle((10, 0), 2)
    return doc


def polyline(layout, version, points, close):
    if version == "R12":
        layout.add_polyline2d(points, close=close)
    else:
        layout.add_lwpolyline(points, close=close)


def skipped_geometry(version):
    doc = ezdxf.new(version)
    inner = doc.blocks.new("INNER")
    inner.add_line((0, 0), (0, 1))
    part = doc.blocks.new("Part")
    part.add_line((0, 0), (1, 0))
    part.add_line((1, 0), (1, 1))
    part.add_circle((0, 0), 0.5)
    polyline(part, version, [(0, 0), (2, 0), (2, 2)], False)
    part.add_blockref("inner", (3, 3))
    msp = doc.modelspace()
    msp.add_line((0, 0), (1, 0))
    polyline(msp, version, [(0, 10), (1, 11), (2, 10), (3, 11), (4, 10)], False)
    polyline(msp, version, [(0, 20), (1, 20), (1, 21), (0, 21)], True)
    msp.add_polyline3d([(0, 30, 0), (1, 30, 1), (1, 31, 0)], close=True)
    msp.add_blockref("Part", (50, 50))
    msp.add_blockref("INNER", (60, 60)).grid(size=(2, 3), spacing=(1, 1))
    return doc


def blocks_only(path):
    doc = ezdxf.new("R2000")
    block = doc.blocks.new("PART")
    block.add_line((0, 0), (1, 0))
    block.add_line((1, 0), (1, 1))
    block.add_circle((0, 0), 1)
    doc.saveas(path)
    with open(path, "r", encoding="utf-8", errors="replace") as f:
        lines = f.read().split("\n")
    start = next(i for i in range(len(lines) - 3)
                 if lines[i].strip() == "0" and lines[i + 1].strip() == "SECTION" and
                 lines[i + 2].strip() == "2" and lines[i + 3].strip() == "ENTITIES")
    end = next(i for i in range(start, len(lines)) if lines[i].strip() == "ENDSEC")
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("\n".join(lines[:start] + lines[end + 1:]))


def main():
    out = sys.argv[1]
    for version in VERSIONS:
        drawing(version).saveas(os.path.join(out, "drawing_%s.dxf" % version))
    doc = ezdxf.new("R2000")
    doc.modelspace().add_circle((10, 0), 2)
    path = os.path.join(out, "last_circle_R2000.dxf")
    doc.saveas(path)
    with open(path, "r", encoding="utf-8", errors="replace") as f:
        lines = f.read().split("\n")
    start = next(i for i in range(len(lines) - 1) if lines[i].strip() == "2" and lines[i + 1].strip() == "ENTITIES")
    end = next(i for i in range(start, len(lines)) if lines[i].strip() == "ENDSEC")
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("\n".join(lines[:end + 1]))

    for name, make in (("extrusion", extrusion), ("paper_space", paper_space), ("bad_radius", bad_radius),
                       ("skipped_geometry", skipped_geometry)):
        for version in ("R12", "R2000"):
            make(version).saveas(os.path.join(out, "%s_%s.dxf" % (name, version)))
    doc = ezdxf.new("R2000")
    doc.modelspace().add_line((1, 2), (3, 4))
    doc.saveas(os.path.join(out, "binary_R2000.dxf"), fmt="bin")
    blocks_only(os.path.join(out, "blocks_only_R2000.dxf"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
