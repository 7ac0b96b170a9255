// Test helpers for the planar arrangement: regions as sets of canonical vertex rings, since edge
// numbering (and so loop and region order) follows no geometric order.
#pragma once

#include "PlanarGraph2D.h"

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace GeometryTest
{

using Geometry2D::Point2D;
using Ring = std::vector<std::pair<double, double>>;

// A loop's vertex sequence (each edge's from point), rotated to start at its smallest point;
// the walking direction is kept.
inline Ring CanonicalRing(const Geometry2D::Loop2D& loop, const std::vector<Point2D>& points)
{
    Ring ring;
    for (const auto& e : loop.edges)
        ring.push_back({points[e.from].x, points[e.from].y});
    if (!ring.empty())
        std::rotate(ring.begin(), std::min_element(ring.begin(), ring.end()), ring.end());
    return ring;
}

// A region: its outer ring followed by its hole rings in sorted order.
inline std::vector<Ring> CanonicalRegion(const Geometry2D::Region2D& region)
{
    std::vector<Ring> rings;
    for (const auto* loop : region.loops)
        rings.push_back(CanonicalRing(*loop, *region.points));
    std::sort(rings.begin() + 1, rings.end());
    return rings;
}

inline std::set<std::vector<Ring>> RegionSet(const Geometry2D::PlanarGraph2D& graph)
{
    std::set<std::vector<Ring>> set;
    for (const auto& r : graph.regions)
        set.insert(CanonicalRegion(r));
    return set;
}

struct Seg
{
    double x1, y1, x2, y2;
};

// Runs the import pipeline (unbounded arrangement, ordinary segments) over the segments.
inline void RunUnbounded(Geometry2D::PlanarGraph2D& graph, const std::vector<Seg>& segs, bool allPairs = false,
                         bool matching = false)
{
    uint32_t id = 0;
    for (const Seg& s : segs)
        graph.AddSegment(Geometry2D::Segment2D({s.x1, s.y1}, {s.x2, s.y2}, id++, -1));
    if (allPairs)
        graph.IntersectSegmentsAllPairs();
    else
        graph.IntersectSegments();
    graph.BuildEdges();
    graph.SearchAndClassifyLoops();
    if (matching)
        graph.BuildRegionsByMatchingLoops(true);
    else
        graph.BuildRegions();
}

inline std::vector<Seg> Polygon(const std::vector<Point2D>& corners)
{
    std::vector<Seg> segs;
    for (size_t i = 0; i < corners.size(); ++i)
    {
        const Point2D a = corners[i];
        const Point2D b = corners[(i + 1) % corners.size()];
        segs.push_back({a.x, a.y, b.x, b.y});
    }
    return segs;
}

inline std::vector<Seg> Square(double x0, double y0, double side)
{
    return Polygon({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}});
}

inline std::vector<Seg> Concat(std::vector<Seg> a, const std::vector<Seg>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Random segments of length up to maxLength in [0, extent]^2, some of them collinear overlaps,
// shared ends and exact duplicates, to exercise every branch of the pair test.
inline std::vector<Seg> RandomSegments(int n, double extent, double maxLength, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<Seg> segs;
    for (int i = 0; i < n; ++i)
    {
        const int kind = static_cast<int>(u(rng) * 10);
        if (kind == 0 && !segs.empty())
        {
            Seg s = segs[static_cast<size_t>(u(rng) * segs.size())];
            segs.push_back(s); // duplicate
        }
        else if (kind == 1 && !segs.empty())
        {
            const Seg s = segs[static_cast<size_t>(u(rng) * segs.size())];
            const double a = u(rng) * 0.8, b = 0.5 + u(rng);
            segs.push_back({s.x1 + a * (s.x2 - s.x1), s.y1 + a * (s.y2 - s.y1), s.x1 + b * (s.x2 - s.x1),
                            s.y1 + b * (s.y2 - s.y1)}); // collinear overlap
        }
        else if (kind == 2 && !segs.empty())
        {
            const Seg s = segs[static_cast<size_t>(u(rng) * segs.size())];
            segs.push_back({s.x2, s.y2, u(rng) * extent, u(rng) * extent}); // shared end
        }
        else
        {
            const double x = u(rng) * extent, y = u(rng) * extent;
            const double angle = u(rng) * 6.283185307179586, len = u(rng) * maxLength;
            segs.push_back({x, y, x + len * std::cos(angle), y + len * std::sin(angle)});
        }
    }
    return segs;
}

} // namespace GeometryTest
