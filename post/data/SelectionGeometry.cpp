// Geometric hit tests of the post-processor's selections.
#include "SelectionGeometry.h"

#include <algorithm>
#include <cmath>

// Sorting the corners here is what lets Contains compare against fixed lower and upper bounds.
PickRectangle::PickRectangle(double xa, double ya, double xb, double yb)
    : XMin(std::min(xa, xb)), YMin(std::min(ya, yb)), XMax(std::max(xa, xb)), YMax(std::max(ya, yb))
{
}

bool IsPointInPickPolygon(double px, double py, const std::vector<double>& edges, double tolerance)
{
    const std::size_t edgeCount = edges.size() / 4;
    bool inside = false;
    for (std::size_t e = 0; e < edgeCount; ++e)
    {
        const double x1 = edges[4 * e], y1 = edges[4 * e + 1], x2 = edges[4 * e + 2], y2 = edges[4 * e + 3];
        const double dx = x2 - x1, dy = y2 - y1;
        const double lengthSquared = dx * dx + dy * dy;
        // Shorter edges skip the distance test, which divides by the squared length.
        if (lengthSquared > 1e-12)
        {
            // The clamp keeps the nearest point on the edge itself, so beyond an end the distance
            // is measured to that vertex.
            const double s = std::clamp(((px - x1) * dx + (py - y1) * dy) / lengthSquared, 0.0, 1.0);
            const double fx = x1 + s * dx - px, fy = y1 + s * dy - py;
            if (fx * fx + fy * fy <= tolerance * tolerance)
                return true;
        }
        // Counting one end as strictly above and the other not makes a ray through a vertex shared
        // by a rising pair of edges cross once, and horizontal edges never.
        if ((y1 > py) != (y2 > py))
        {
            const double crossX = x1 + (py - y1) * dx / (dy + 1e-20);
            // Only crossings to the right count: from (0.5, 0.5) in the unit square, x = 1 counts
            // and x = 0 does not, so the point is inside.
            if (crossX > px)
                inside = !inside;
        }
    }
    return inside;
}

bool IsPointNearSegment(const SegmentEnds& s, double px, double py, double tolerance)
{
    const double dx = s.X2 - s.X1, dy = s.Y2 - s.Y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Written as a negation so that a NaN length also avoids the divisions below.
    if (!(length > 0))
        return std::hypot(px - s.X1, py - s.Y1) <= tolerance;
    // Distance from the supporting line: |a·x + b·y + c| with the unit normal (a, b).
    const double a = dy / length, b = -dx / length, c = (s.X2 * s.Y1 - s.X1 * s.Y2) / length;
    if (std::fabs(a * px + b * py + c) > tolerance)
        return false;
    // u runs from 0 at the first end to 1 at the second. For (0, 0) to (10, 0), point (12, 0) and
    // tolerance 1, the line distance is 0 but u = 1.2, so the end distance 2 rejects it.
    const double u = ((px - s.X1) * dx + (py - s.Y1) * dy) / (length * length);
    if (u < 0)
        return std::hypot(px - s.X1, py - s.Y1) <= tolerance;
    if (u > 1)
        return std::hypot(px - s.X2, py - s.Y2) <= tolerance;
    return true;
}

bool IsEndPointWithin(const SegmentEnds& s, double px, double py, double distance)
{
    return std::hypot(px - s.X1, py - s.Y1) <= distance || std::hypot(px - s.X2, py - s.Y2) <= distance;
}

// Only the ends are tested; a segment crossing the polygon with both ends outside is no hit.
bool IsSegmentEndInPolygon(const SegmentEnds& s, const std::vector<double>& edges, double tolerance)
{
    return IsPointInPickPolygon(s.X1, s.Y1, edges, tolerance) || IsPointInPickPolygon(s.X2, s.Y2, edges, tolerance);
}
