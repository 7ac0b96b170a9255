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
    return 0


if __name__ == "__main__":
    sys.exit(main())
