#!/usr/bin/python3
"""Reads a DXF file with ezdxf, audits it and compares its LINE entities with the given ends.

Usage: check_dxf.py <file> x1 y1 x2 y2 [x1 y1 x2 y2 ...]   (numbers exact, z must be 0)
Exit status 0 when the file reads without audit errors and the lines match, 1 otherwise, 77 when
ezdxf is not installed.
"""
import sys

try:
    import ezdxf
except ImportError:
    sys.exit(77)


def main():
    path = sys.argv[1]
    expected = [float(v) for v in sys.argv[2:]]
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    problems = ["audit: %s" % e for e in auditor.errors]
    found = []
    for line in doc.modelspace().query("LINE"):
        s, e = line.dxf.start, line.dxf.end
        if s.z != 0 or e.z != 0:
            problems.append("z not 0")
        found += [s.x, s.y, e.x, e.y]
    if found != expected:
        problems.append("lines %r" % found)
    if problems:
        print("; ".join(problems))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
