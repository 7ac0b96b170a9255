// Value types of the geometry kernel.
#include "Geometry2D.h"

#include "GeometryDiagnostics.h"

#include <algorithm>
#include <cmath>

namespace Geometry2D
{

double PrecisionTableEntry(int level)
{
    // Levels 0 and 1 both give 0.1; from there each level is ten times finer, down to 1e-14 at 14
    // and above.
    if (level <= 0)
        return 0.1;
    if (level > 14)
        level = 14;
    return std::pow(10.0, -level);
}

double Point2D::operator[](int i) const
{
    if (!(i >= 0 && i < 2))
    {
        WriteAssertion("(i >= 0 && i < 2)", 98, "Geometry2D/Point2D");
        return 0.0;
    }
    return i == 0 ? x : y;
}

void Vector2D::Normalize()
{
    const double len = x * x + y * y;
    if (!(len >= 0))
    {
        WriteAssertion("(len >= 0)", 247, "Geometry2D/Vector2D");
        return;
    }
    if (len > 0)
    {
        const double root = std::sqrt(len);
        x /= root;
        y /= root;
    }
}

double Vector2D::Length() const { return std::hypot(x, y); }

Box2D Box2D::FromPoints(Point2D a, Point2D b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool Box2D::OverlapsWithTolerance(const Box2D& other, int level) const
{
    const double t = PrecisionTableEntry(level);
    // A gap equal to the tolerance still counts as overlap, as do touching boxes.
    return !(minX - other.maxX > t || minY - other.maxY > t || other.minX - maxX > t || other.minY - maxY > t);
}

void Box2D::Add(Point2D p)
{
    // Four separate tests without else: the first point added to an empty box (1e30 to -1e30) must
    // set both its minimum and its maximum.
    if (p.x < minX)
        minX = p.x;
    if (p.y < minY)
        minY = p.y;
    if (p.x > maxX)
        maxX = p.x;
    if (p.y > maxY)
        maxY = p.y;
}

Segment2D::Segment2D(Point2D s, Point2D e, uint32_t segmentId, int segmentSide)
    : id(segmentId), start(s), end(e), side(segmentSide)
{
    direction = {e.x - s.x, e.y - s.y};
    direction.Normalize();
    bounds = Box2D::FromPoints(s, e);
}

void SegmentPolygon2D::SetSegments(std::vector<Point2D>& points)
{
    if (points.empty() || points.size() % 2 != 0)
    {
        count = 0;
        return;
    }
    // After the swap the caller's list holds the previous endpoints of this polygon.
    endpoints.swap(points);
    count = static_cast<int>(endpoints.size() / 2);
    // Without the reset the box would still cover the old endpoints, as Add only grows it.
    bounds = Box2D{};
    for (const Point2D& p : endpoints)
        bounds.Add(p);
}

double ComputeVertDataArea(const std::vector<float>& vertData)
{
    double sum = 0.0;
    const size_t groups = vertData.size() / 4;
    for (size_t k = 0; k < groups; ++k)
    {
        const float* g = vertData.data() + 4 * k;
        const float term = g[0] * g[3] - g[2] * g[1];
        sum += term;
    }
    // The sign is dropped only at the end, so loops of opposite direction subtract: an outer
    // square of side 10 gives 200, a clockwise hole of side 2 gives -8, and the area is 96.
    return std::fabs(sum) * 0.5;
}

bool SegmentKeyLess::operator()(const double* a, const double* b) const
{
    for (int i = 0; i < 4; ++i)
    {
        // With tolerance 1e-6, the values 0, 0.8e-6 and 1.6e-6 show why this cannot sort: each
        // equals its neighbour, yet the first is less than the last.
        if (std::fabs(a[i] - b[i]) > tolerance)
            return a[i] < b[i];
    }
    return false;
}

} // namespace Geometry2D
