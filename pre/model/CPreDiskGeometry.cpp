// Point, segment, rectangle and segment-crossing tests of the disk and bond selections.
#include "CPreDiskGeometry.h"

#include <algorithm>
#include <cmath>

bool DiskContainsPoint(double x, double y, double radius, double px, double py)
{
    return std::hypot(px - x, py - y) <= radius;
}

bool SegmentTouchesDisk(double x, double y, double radius, double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double lengthSquared = dx * dx + dy * dy;
    // The negated test also sends a NaN length to the point test, and it keeps a zero length out
    // of the divisions below.
    if (!(lengthSquared > 0.0))
        return DiskContainsPoint(x, y, radius, x1, y1);
    // The cross product over the length gives the distance to the endless line: centre (1, 3) and
    // segment (0, 0)-(4, 0) give 12 / 4 = 3.
    const double distanceToLine = std::abs(dy * x - dx * y + x2 * y1 - x1 * y2) / std::sqrt(lengthSquared);
    if (distanceToLine > radius)
        return false;
    const double t = ((x - x1) * dx + (y - y1) * dy) / lengthSquared;
    // Outside 0 to 1 the nearest point is an end point. For centre (5, 0), radius 0.5 and the
    // segment (0, 0)-(4, 0), the line distance is 0 but t is 1.25, so the end (4, 0) decides, at
    // distance 1: no touch.
    if (t < 0.0)
        return DiskContainsPoint(x, y, radius, x1, y1);
    if (t > 1.0)
        return DiskContainsPoint(x, y, radius, x2, y2);
    return true;
}

bool IsPointInRectangle(double x, double y, double xmin, double ymin, double xmax, double ymax)
{
    return xmin <= x && x <= xmax && ymin <= y && y < ymax;
}

namespace
{
// Twice the signed area of (p, q, r): positive when r lies left of p->q.
double Orientation(double px, double py, double qx, double qy, double rx, double ry)
{
    return (qx - px) * (ry - py) - (qy - py) * (rx - px);
}

int Sign(double v) { return (v > 0.0) - (v < 0.0); }
} // namespace

bool SegmentsIntersect(double a1x, double a1y, double a2x, double a2y, double b1x, double b1y, double b2x, double b2y)
{
    // The comparisons are strict, so boxes that only share a border do not count: (0, 0)-(4, 0)
    // and (2, 0)-(2, 3) meet at (2, 0) but fail on y.
    const bool overlapX = std::min(a1x, a2x) < std::max(b1x, b2x) && std::min(b1x, b2x) < std::max(a1x, a2x);
    const bool overlapY = std::min(a1y, a2y) < std::max(b1y, b2y) && std::min(b1y, b2y) < std::max(a1y, a2y);
    if (!overlapX || !overlapY)
        return false;
    const int sideA1 = Sign(Orientation(b1x, b1y, b2x, b2y, a1x, a1y));
    const int sideA2 = Sign(Orientation(b1x, b1y, b2x, b2y, a2x, a2y));
    const int sideB1 = Sign(Orientation(a1x, a1y, a2x, a2y, b1x, b1y));
    const int sideB2 = Sign(Orientation(a1x, a1y, a2x, a2y, b2x, b2y));
    // A zero-length b also ends here, since every orientation against it is 0.
    if (sideA1 == 0 && sideA2 == 0)
        return false;
    return sideA1 * sideA2 <= 0 && sideB1 * sideB2 <= 0;
}
