// Circle and ring outlines.
#include "CircleOutlines.h"

#include "Geometry2D.h"

#include <cmath>
#include <numbers>

namespace Geometry2D
{

namespace
{

struct Arc
{
    bool full = false;
    double start = 0.0; // radians
    double step = 0.0;
    int n = 0;
};

// The common part: full or sector, start and step in radians. False when no outline is possible.
bool PrepareArc(const ArcParameters& p, Arc& arc)
{
    // A count of 0 would divide by zero in the step below.
    if (!std::isfinite(p.startAngle) || !std::isfinite(p.endAngle) || p.segmentCount == 0 ||
        p.segmentCount > kMaxArcSegments)
        return false;
    double a = p.startAngle, b = p.endAngle;
    // A span of a full turn or more, in either direction, is drawn from 0 to 360, whatever its
    // start: 90 to 450 starts at 0 too.
    arc.full = std::fabs(b - a) >= 360.0;
    if (arc.full)
    {
        a = 0.0;
        b = 360.0;
    }
    double start = a * std::numbers::pi / 180.0, end = b * std::numbers::pi / 180.0;
    // An end below the start means the arc passes through 0: 270 to 90 becomes 270 to 450, a sweep
    // of 180. One turn is enough, because the span is below 360 here.
    if (start > end)
        end += 2.0 * std::numbers::pi;
    arc.start = start;
    arc.n = p.segmentCount;
    arc.step = (end - start) / p.segmentCount;
    return true;
}

Point2D ArcPoint(const ArcParameters& p, const Arc& arc, double r, int k)
{
    // The angle is computed from k each time, so rounding does not build up along the arc.
    const double angle = arc.start + k * arc.step;
    return {p.locationX + r * std::cos(angle), p.locationY + r * std::sin(angle)};
}

void Rotate(const ArcParameters& p, std::vector<Point2D>& pts)
{
    const double t = p.rotationAngle;
    // The negated condition also skips a NaN angle, which would otherwise spoil every point.
    if (!(std::fabs(t) > 1e-4 && std::fabs(std::fabs(t) - 360.0) > 1e-4))
        return;
    const double angle = t * std::numbers::pi / 180.0, c = std::cos(angle), s = std::sin(angle);
    for (Point2D& q : pts)
    {
        const double dx = q.x - p.rotationCenterX, dy = q.y - p.rotationCenterY;
        q = {p.rotationCenterX + dx * c - dy * s, p.rotationCenterY + dx * s + dy * c};
    }
}

void AppendSegment(std::vector<float>& v, Point2D a, Point2D b)
{
    v.insert(v.end(),
             {static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x), static_cast<float>(b.y)});
}

void AppendLoop(std::vector<float>& v, const std::vector<Point2D>& pts, size_t first, size_t count)
{
    // The modulo joins the last point back to the first; a single point gives a segment from
    // itself to itself.
    for (size_t i = 0; i < count; ++i)
        AppendSegment(v, pts[first + i], pts[first + (i + 1) % count]);
}

} // namespace

std::vector<float> MakeCircleVertData(const ArcParameters& p, double radius)
{
    Arc arc;
    if (!PrepareArc(p, arc))
        return {};
    std::vector<Point2D> pts;
    if (arc.full)
    {
        // Point n would fall on point 0, so it is left out: n = 4 gives 0, 90, 180 and 270
        // degrees.
        for (int k = 0; k < arc.n; ++k)
            pts.push_back(ArcPoint(p, arc, radius, k));
    }
    else
    {
        pts.push_back({p.locationX, p.locationY});
        // A sector needs both ends of its arc. With n = 2 from 0 to 90 the loop is centre, 0, 45,
        // 90: four segments.
        for (int k = 0; k <= arc.n; ++k)
            pts.push_back(ArcPoint(p, arc, radius, k));
    }
    Rotate(p, pts);
    std::vector<float> v;
    v.reserve(pts.size() * 4);
    AppendLoop(v, pts, 0, pts.size());
    return v;
}

std::vector<float> MakeRingVertData(const ArcParameters& p, double outerRadius, double innerRadius)
{
    Arc arc;
    // A negative count must stop here, since -2 would turn into a huge size in the reserve below.
    if (!PrepareArc(p, arc) || arc.n < 0)
        return {};
    const int n = arc.n;
    std::vector<Point2D> pts;
    pts.reserve(2 * static_cast<size_t>(n) + 2);
    for (int k = 0; k <= n - (arc.full ? 1 : 0); ++k)
        pts.push_back(ArcPoint(p, arc, outerRadius, k));
    const size_t outerCount = pts.size();
    // Running the inner arc backwards lets a sector close as one loop, its end side joining the
    // two arc ends. In a full ring it makes the inner loop clockwise, so its signed area subtracts
    // from the outer one. Starting at n and stopping at 1 leaves out the repeated point.
    for (int k = n; k >= (arc.full ? 1 : 0); --k)
        pts.push_back(ArcPoint(p, arc, innerRadius, k));
    // The rotation works on doubles; the points are narrowed to float only when the segments are
    // written.
    Rotate(p, pts);
    std::vector<float> v;
    v.reserve(pts.size() * 4 + 8);
    if (arc.full)
    {
        AppendLoop(v, pts, 0, outerCount);
        AppendLoop(v, pts, outerCount, pts.size() - outerCount);
    }
    else
    {
        AppendLoop(v, pts, 0, pts.size()); // o_0 .. o_n, q_0 .. q_n, back to o_0
    }
    return v;
}

} // namespace Geometry2D
