#!/usr/bin/python3
"""Prints how ezdxf (Debian's python3-ezdxf) reads a DXF file, for the import tests to compare with.

Usage: ezdxf_reading.py <file>
Exit status 0 when read, 77 when ezdxf is not installed. One line per fact, numbers as repr:
  LINE x1 y1 x2 y2           a model-space LINE, world coordinates
  ARC k x0 y0 ... xk yk       a model-space ARC or CIRCLE lying in the drawing plane: the world
                              points at the k + 1 angles of its k chords (the arc from its start
                              to its end angle in steps of at most 10 degrees, a circle from 0 to
                              360), as ezdxf converts them from the entity's object coordinates,
                              in counter-clockwise order on the page
  TILTED kind                 an ARC or CIRCLE whose extrusion is not along z
  BADRADIUS kind              an ARC or CIRCLE whose radius is not positive
  SKIPPED kind count segments the other model-space kinds in order of first appearance: their
                              number and the segments they hold (polyline edges; an INSERT's
                              block contents times its rows and columns)
  PAPER n                     the entities of the active paper-space layout
  BLOCK name n                a block definition (not a layout's) with n entities
  MODEL n                     the model-space entities
"""
import math
import sys

try:
    import ezdxf
except ImportError:
    sys.exit(77)


def chord_angles(start, end):
    span = (end - start) % 360.0
    if span == 0.0:
        span = 360.0
    m = 1 if span <= 10.0 else math.ceil(span / 10.0)
    return [start + k * span / m for k in range(m)] + [start + span]


def arc_angles(e):
    if e.dxftype() == "ARC":
        return chord_angles(e.dxf.start_angle, e.dxf.end_angle)
    return chord_angles(0.0, 360.0)


def polyline_edges(e):
    if e.dxftype() == "LWPOLYLINE":
        n, closed = len(e), e.closed
    else:
        if e.is_poly_face_mesh or e.is_polygon_mesh:
            return 0
        n, closed = len(e.vertices), e.is_closed
    return 0 if n < 2 else n - 1 + (1 if closed else 0)


def held_segments(doc, e, depth=0):
    kind = e.dxftype()
    if kind == "LINE":
        return 1
    if kind in ("ARC", "CIRCLE"):
        return len(arc_angles(e)) - 1 if e.dxf.radius > 0 else 0
    if kind in ("LWPOLYLINE", "POLYLINE"):
        return polyline_edges(e)
    if kind == "INSERT" and depth < 64:
        block = doc.blocks.get(e.dxf.name)
        if block is None:
            return 0
        return e.mcount * sum(held_segments(doc, child, depth + 1) for child in block)
    return 0


def main():
    path = sys.argv[1]
    doc = ezdxf.readfile(path)
    out = []
    skipped = {}
    msp = doc.modelspace()
    for e in msp:
        kind = e.dxftype()
        if kind == "LINE":
            s, t = e.dxf.start, e.dxf.end
            out.append("LINE %r %r %r %r" % (s.x, s.y, t.x, t.y))
        elif kind in ("ARC", "CIRCLE"):
            z = e.dxf.extrusion
            if e.dxf.radius <= 0:
                out.append("BADRADIUS " + kind)
            elif abs(z.x) > 1e-9 or abs(z.y) > 1e-9:
                out.append("TILTED " + kind)
            else:
                points = list(e.vertices(arc_angles(e)))
                if z.z < 0:
                    points.reverse()
                out.append("ARC %d " % (len(points) - 1) + " ".join("%r %r" % (p.x, p.y) for p in points))
        else:
            count, segments = skipped.get(kind, (0, 0))
            skipped[kind] = (count + 1, segments + held_segments(doc, e))
    for kind, (count, segments) in skipped.items():
        out.append("SKIPPED %s %d %d" % (kind, count, segments))
    out.append("PAPER %d" % len(doc.layout()))
    for block in doc.blocks:
        if not block.is_any_layout:
            out.append("BLOCK %s %d" % (block.name, len(block)))
    out.append("MODEL %d" % len(msp))
    print("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
