// Loops, fill triangles and edges of the pre-processor's polygons and meshes.
#include "GL2DSimpleAreaData.h"

#include "GL2DSimpleBox.h"

#include <algorithm>
#include <cmath>

namespace VOREX2DView
{

namespace
{

// Shoelace sum, positive for counter-clockwise corners. The square (0,0), (1,0), (1,1), (0,1) sums
// to 2 and gives 1. The modulo joins the last corner back to the first, and an empty list gives 0
// without reaching it.
double SignedArea(const std::vector<glm::dvec2>& points)
{
    double twice = 0.0;
    for (size_t i = 0, n = points.size(); i < n; ++i)
    {
        const glm::dvec2& a = points[i];
        const glm::dvec2& b = points[(i + 1) % n];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5 * twice;
}

// A NaN coordinate fails both comparisons in Add and leaves the limits as they were, so it does
// not spoil the box.
GL2DSimpleBox PointBox(const float* floats, size_t pointCount)
{
    GL2DSimpleBox box;
    for (size_t i = 0; i < pointCount; ++i)
        box.Add(floats[2 * i], floats[2 * i + 1]);
    box.ZeroIfEmpty();
    return box;
}

// Appends one (x, y) pair. The index is not checked here, so the caller has to validate it first.
void AddPoint(std::vector<float>& out, const float* points, int index)
{
    out.push_back(points[2 * static_cast<size_t>(index)]);
    out.push_back(points[2 * static_cast<size_t>(index) + 1]);
}

} // namespace

// Walks the segments once, storing only start points, then orients the finished loops. Segments
// (0,0)-(1,0), (1,0)-(0,1), (0,1)-(0,0) close on the third and give three corners.
std::vector<GL2DPolygonLoop> ExtractPolygonLoops(const float* segments, size_t segmentCount)
{
    std::vector<GL2DPolygonLoop> loops;
    GL2DPolygonLoop current;
    float startX = 0.0f, startY = 0.0f;
    for (size_t i = 0; i < segmentCount; ++i)
    {
        const float* s = segments + kSimplePolygonSegmentFloats * i;
        // An empty point list marks the start of a new loop; its first point is kept as the
        // closing target.
        if (current.points.empty())
        {
            startX = s[0];
            startY = s[1];
            current.points.emplace_back(s[0], s[1]);
            continue; // the segment that starts a loop never closes it
        }
        current.points.emplace_back(s[0], s[1]);
        if (std::fabs(s[2] - startX) < 1e-6f && std::fabs(s[3] - startY) < 1e-6f)
        {
            current.hole = !loops.empty();
            loops.push_back(std::move(current));
            // A fresh loop has no points, which makes the next segment start a new one.
            current = GL2DPolygonLoop();
        }
    }
    for (GL2DPolygonLoop& loop : loops)
    {
        const double area = SignedArea(loop.points);
        // A loop of zero area has no direction and keeps the order it was drawn in.
        if ((loop.hole && area > 0.0) || (!loop.hole && area < 0.0))
            std::reverse(loop.points.begin(), loop.points.end());
    }
    return loops;
}

GL2DSimpleAreaArrays BuildSimplePolygonArrays(int floatCount, const float* segments,
                                              const GL2DPolygonTriangulator& triangulate)
{
    GL2DSimpleAreaArrays arrays;
    // This test also rejects negative counts before the cast to an unsigned size below.
    if (segments == nullptr || floatCount <= 5)
        return arrays;
    const size_t floats = static_cast<size_t>(floatCount);
    // The box takes points that belong to no whole segment as well: 10 floats give 5 points here
    // but only 2 edges.
    const GL2DSimpleBox box = PointBox(segments, floats / 2);
    arrays.aabbMin = box.min;
    arrays.aabbMax = box.max;

    const size_t segmentCount = floats / kSimplePolygonSegmentFloats;
    // Segments already have the edge layout, so they are copied as they are. This happens before
    // the loops are looked at, so the early return below still hands back the outline.
    arrays.edges.assign(segments, segments + segmentCount * kSimplePolygonSegmentFloats);

    const std::vector<GL2DPolygonLoop> loops = ExtractPolygonLoops(segments, segmentCount);
    if (loops.empty() || !triangulate)
        return arrays;
    std::vector<glm::dvec2> points;
    triangulate(loops, points); // a failure keeps the triangles found before it
    // Rounds down to whole triangles, so 7 points are read as 6.
    const size_t whole = points.size() / 3 * 3;
    arrays.triangles.reserve(2 * whole);
    for (size_t t = 0; t < whole; t += 3)
    {
        // One non-finite coordinate drops its whole triangle, which keeps the output at six floats
        // per triangle.
        const bool finite = std::all_of(points.begin() + t, points.begin() + t + 3,
                                        [](const glm::dvec2& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
        if (!finite)
            continue;
        for (size_t k = 0; k < 3; ++k)
        {
            arrays.triangles.push_back(static_cast<float>(points[t + k].x));
            arrays.triangles.push_back(static_cast<float>(points[t + k].y));
        }
    }
    return arrays;
}

GL2DSimpleAreaArrays BuildSimpleMeshArrays(int floatCount, const float* points,
                                           const std::vector<std::vector<int>>& cells)
{
    GL2DSimpleAreaArrays arrays;
    if (points == nullptr || floatCount <= 5)
        return arrays;
    const size_t pointCount = static_cast<size_t>(floatCount) / 2;
    const GL2DSimpleBox box = PointBox(points, pointCount);
    arrays.aabbMin = box.min;
    arrays.aabbMax = box.max;

    for (const std::vector<int>& cell : cells)
    {
        // The whole cell is checked before anything is appended, so a rejected cell leaves no
        // partial triangles or edges. An empty cell passes and adds nothing.
        const bool valid = std::all_of(cell.begin(), cell.end(), [pointCount](int index) {
            return index >= 0 && static_cast<size_t>(index) < pointCount;
        });
        if (!valid)
            continue;
        const size_t k = cell.size();
        // A cell of 4 corners gives the triangles (0, 1, 2) and (0, 2, 3). Testing k >= 3 keeps
        // smaller cells out of the fill.
        for (size_t t = 1; k >= 3 && t + 1 < k; ++t)
        {
            AddPoint(arrays.triangles, points, cell[0]);
            AddPoint(arrays.triangles, points, cell[t]);
            AddPoint(arrays.triangles, points, cell[t + 1]);
        }
        // Edges are added per cell, so one shared by two cells is stored twice. A cell of two
        // points gives its edge in both directions.
        for (size_t j = 0; j < k; ++j)
        {
            AddPoint(arrays.edges, points, cell[j]);
            AddPoint(arrays.edges, points, cell[(j + 1) % k]);
        }
    }
    return arrays;
}

} // namespace VOREX2DView
