// Triangulation of simple polygons with holes by ear clipping: holes are first joined into their
// outer polygon by bridge edges, then each polygon is cut into triangles reported as triples of
// the caller's vertex numbers.
#pragma once

#include <vector>

namespace Geometry2D
{

struct TriangulationPoint
{
    double x = 0.0;
    double y = 0.0;
    int index = 0; // the caller's number, reported in the output
};

// Implicitly closed; the outer boundary runs counter-clockwise, a hole clockwise.
struct TriangulationPolygon
{
    std::vector<TriangulationPoint> points;
    bool hole = false;
};

// Joins every hole into an outer polygon through a bridge from its rightmost point to the visible
// outer point best aligned with +x. On failure (a hole without a visible bridge point) output is
// left untouched and false is returned.
bool JoinPolygonHoles(const std::vector<TriangulationPolygon>& input, std::vector<TriangulationPolygon>& output);

// Appends (previous, ear, next) vertex indices per triangle. False for fewer than 3 points or when
// no ear is left (triangles found before stay appended). Nearby vertices of the ear test come from
// a grid; the triangles are those of the plain scan.
bool TriangulatePolygon(const TriangulationPolygon& polygon, std::vector<int>& triangles);
// The same clipping with plain scans over every record: the reference for tests.
bool TriangulatePolygonPlainScan(const TriangulationPolygon& polygon, std::vector<int>& triangles);

} // namespace Geometry2D
