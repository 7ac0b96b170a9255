// The geometric tests behind the selections of disks and bonds and the cutting of bonds.
//
// Plain functions of coordinates in metres; they read nothing else, so the selections may call
// them from parallel loops.
#pragma once

// A point within this distance of a polygon edge counts as inside.
inline constexpr double kPolygonEdgeTolerance = 0.001;

// The point lies in the disk or on its rim.
bool DiskContainsPoint(double x, double y, double radius, double px, double py);

// The segment (x1, y1)-(x2, y2) comes within the radius of the centre (x, y). A segment of zero
// length touches the disk when its point lies in the disk.
bool SegmentTouchesDisk(double x, double y, double radius, double x1, double y1, double x2, double y2);

// xmin <= x <= xmax and ymin <= y < ymax: the upper y bound is excluded so that a point on the
// line between two stacked rectangles belongs to one of them only.
bool IsPointInRectangle(double x, double y, double xmin, double ymin, double xmax, double ymax);

// The segments a = (a1, a2) and b = (b1, b2) intersect. Their bounding boxes must overlap with
// positive width on both axes; then each segment's end points must lie on opposite sides of the
// other's line or on it, and the two may not lie along one line.
bool SegmentsIntersect(double a1x, double a1y, double a2x, double a2y, double b1x, double b1y, double b2x, double b2y);
