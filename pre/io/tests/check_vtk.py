#!/usr/bin/python3
"""Opens legacy VTK files with VTK's own reader and checks their counts.

Usage: check_vtk.py disks <file> <n>      n points, the nine named point arrays
       check_vtk.py lines <file> <n>      2n points, n lines
Exit status 0 when every check holds, 1 otherwise, 77 when VTK is not installed.
"""
import sys

try:
    from vtkmodules.vtkIOLegacy import vtkPolyDataReader
except ImportError:
    sys.exit(77)

DISK_ARRAYS = ["radius", "Density", "YoungModulus", "Cohesion", "ContactStabilityIndex",
               "AntiRollingCoefficient", "RotationalVelocity", "Displacement", "TranslationalVelocity"]


def main():
    kind, path, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
    reader = vtkPolyDataReader()
    reader.SetFileName(path)
    reader.ReadAllScalarsOn()
    reader.ReadAllVectorsOn()
    reader.Update()
    data = reader.GetOutput()
    problems = []
    if kind == "disks":
        if data.GetNumberOfPoints() != n:
            problems.append("points %d" % data.GetNumberOfPoints())
        pd = data.GetPointData()
        names = [pd.GetArrayName(i) for i in range(pd.GetNumberOfArrays())]
        if sorted(names) != sorted(DISK_ARRAYS):
            problems.append("arrays %s" % names)
        for name in DISK_ARRAYS:
            array = pd.GetArray(name)
            if array is None or array.GetNumberOfTuples() != n:
                problems.append("array %s" % name)
        radius = pd.GetArray("radius")
        if radius is not None and n > 0 and radius.GetValue(0) != float(sys.argv[4]):
            problems.append("radius %r" % radius.GetValue(0))
    else:
        if data.GetNumberOfPoints() != 2 * n:
            problems.append("points %d" % data.GetNumberOfPoints())
        if data.GetNumberOfLines() != n:
            problems.append("lines %d" % data.GetNumberOfLines())
    if problems:
        print("; ".join(problems))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
