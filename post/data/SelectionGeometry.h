// Geometric hit tests of the post-processor's selections, free functions on doubles.
//
// A polygon is a list of edges, four doubles per edge (x1, y1, x2, y2); trailing values that
// make no complete edge are ignored.
#pragma once

#include <vector>

struct SegmentEnds
{
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// The pick rectangle of two opposite corners given in any order: left, right and bottom
// edges belong to it, the top edge does not (xmin <= x <= xmax, ymin <= y < ymax).
struct PickRectangle
{
    double XMin, YMin, XMax, YMax;
    PickRectangle(double xa, double ya, double xb, double yb);
    bool Contains(double x, double y) const { return XMin <= x && x <= XMax && YMin <= y && y < YMax; }
};

// True if the point lies inside the closed polygon (even-odd crossing count) or within the
// tolerance of one of its edges. Edges of squared length at most 1e-12 only count crossings.
bool IsPointInPickPolygon(double px, double py, const std::vector<double>& edges, double tolerance);

// True if the point lies within the tolerance of the segment. A segment of zero length is
// treated as its end point.
bool IsPointNearSegment(const SegmentEnds& segment, double px, double py, double tolerance);

// True if either end of the segment lies at most the distance from the point.
bool IsEndPointWithin(const SegmentEnds& segment, double px, double py, double distance);

// True if either end of the segment passes IsPointInPickPolygon.
bool IsSegmentEndInPolygon(const SegmentEnds& segment, const std::vector<double>& edges, double tolerance);
