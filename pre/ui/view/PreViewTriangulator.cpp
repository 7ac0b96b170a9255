// KernelPolygonTriangulator: loops → kernel polygons → triangles as points.
#include "PreViewTriangulator.h"

#include "PolygonTriangulation.h"

using namespace VOREX2DView;

// Turns polygon loops into a flat list of triangle corner points by way of the geometry kernel.
// Vertices are numbered across all loops, holes are joined to their outlines, and the indices that
// come back are looked up in that same numbering.
VOREX2DView::GL2DPolygonTriangulator KernelPolygonTriangulator()
{
    return [](const std::vector<GL2DPolygonLoop>& loops, std::vector<glm::dvec2>& triangles) {
        std::vector<Geometry2D::TriangulationPolygon> input;
        std::vector<glm::dvec2> points; // by the running vertex number handed to the kernel
        input.reserve(loops.size());
        for (const GL2DPolygonLoop& loop : loops)
        {
            Geometry2D::TriangulationPolygon polygon;
            polygon.hole = loop.hole;
            polygon.points.reserve(loop.points.size());
            for (const glm::dvec2& p : loop.points)
            {
                // The number is taken before the point is appended: after a first loop of 4
                // points, the second starts at 4.
                polygon.points.push_back({p.x, p.y, static_cast<int>(points.size())});
                points.push_back(p);
            }
            input.push_back(std::move(polygon));
        }
        std::vector<Geometry2D::TriangulationPolygon> joined;
        if (!Geometry2D::JoinPolygonHoles(input, joined))
            return false;
        bool ok = true;
        std::vector<int> indices;
        for (const Geometry2D::TriangulationPolygon& polygon : joined)
        {
            indices.clear();
            // The call comes before ok, so later polygons are still triangulated after one fails.
            ok = Geometry2D::TriangulatePolygon(polygon, indices) && ok;
            for (const int index : indices)
            {
                if (index < 0 || static_cast<size_t>(index) >= points.size())
                    return false;
                triangles.push_back(points[static_cast<size_t>(index)]);
            }
        }
        return ok;
    };
}
