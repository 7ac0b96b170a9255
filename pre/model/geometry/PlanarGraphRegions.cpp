// Regions of the planar arrangement: holes found in their containers, dangling edges assigned.
#include "PlanarGraph2D.h"

#include "BoxPointIndex.h"
#include "GeometryDiagnostics.h"
#include "ParallelTeam.h"

#include <string>
#include <unordered_set>

namespace Geometry2D
{

namespace
{
// Both directions of an edge give the same key, with the smaller vertex number in the high half: 7
// to 3 and 3 to 7 both become (3 << 32) | 7. The twin test relies on this, because an outer loop
// and the outside walk of the same piece run along shared edges in opposite directions.
uint64_t UndirectedKey(const Edge2D& e)
{
    const uint32_t lo = static_cast<uint32_t>(std::min(e.from, e.to));
    const uint32_t hi = static_cast<uint32_t>(std::max(e.from, e.to));
    return (static_cast<uint64_t>(lo) << 32) | hi;
}

// Box k belongs to loop k, so the numbers a query on the index returns can be used directly as
// loop indices.
std::vector<Box2D> BoxesOf(const std::vector<Loop2D>& loops)
{
    std::vector<Box2D> boxes;
    boxes.reserve(loops.size());
    for (const Loop2D& l : loops)
        boxes.push_back(l.bounds);
    return boxes;
}
} // namespace

// For each inner loop, takes the outer loops whose box holds its first point, skips its twin (the
// loop bounding the same piece from within), and keeps the smallest of those that strictly contain
// the point. matchingTwins selects the twin test. The twin array is filled only when it is false
// and otherwise stays at -1. Results are parallel to innerLoops.
void PlanarGraph2D::FindContainers(bool matchingTwins, std::vector<int>& container, std::vector<int>& twin,
                                   std::vector<char>& lost) const
{
    const double eps = KernelTolerance;
    const int outerCount = static_cast<int>(outerLoops.size());
    const int innerCount = static_cast<int>(innerLoops.size());
    std::vector<SegmentPolygon2D> outlines(static_cast<size_t>(outerCount));
#pragma omp parallel num_threads(VorexParallel::TeamFor(outerCount, 1)) if (outerCount > kParallelMinimum)
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(dynamic, 1) nowait
        for (int o = 0; o < outerCount; ++o)
            outlines[static_cast<size_t>(o)] = LoopOutline(outerLoops[static_cast<size_t>(o)]);
    }
    const BoxPointIndex index(BoxesOf(outerLoops), eps);
    container.assign(static_cast<size_t>(innerCount), -1);
    twin.assign(static_cast<size_t>(innerCount), -1);
    // One char per loop rather than packed bits: the threads below write neighbouring elements at
    // the same time, which vector<bool> would turn into a race.
    lost.assign(static_cast<size_t>(innerCount), 0);

#pragma omp parallel num_threads(VorexParallel::TeamFor(innerCount, 1)) if (innerCount > 16)
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(dynamic, 1) nowait
        for (int i = 0; i < innerCount; ++i)
        {
            const Loop2D& inner = innerLoops[static_cast<size_t>(i)];
            if (inner.edges.empty())
            {
                WriteDiagnosticOut("Error GetStartPointNo\n");
                continue;
            }
            const Point2D p = points[static_cast<size_t>(inner.edges.front().from)];
            std::unordered_set<uint64_t> innerPairs;
            std::vector<int> candidates;
            // Every outer loop whose box can hold the inner loop holds its first point.
            index.Query(p, candidates);
            int best = -1;
            for (int o : candidates)
            {
                const Loop2D& outer = outerLoops[static_cast<size_t>(o)];
                if (!inner.bounds.LiesWithin(outer.bounds, eps))
                    continue;
                // Each box lies within the other, so they coincide within eps. Only then can the
                // two loops be twins, and only then is the set of inner edge pairs built, at most
                // once per inner loop as long as it has edges.
                if (outer.bounds.LiesWithin(inner.bounds, eps))
                {
                    if (innerPairs.empty())
                        for (const Edge2D& e : inner.edges)
                            innerPairs.insert(UndirectedKey(e));
                    bool isTwin;
                    if (matchingTwins)
                    {
                        // Strict test: every edge of the outer loop must also be in the inner one.
                        // In a square cut by its diagonal, both triangles have the square's box,
                        // yet neither is a twin of the outside walk because the diagonal is
                        // missing from it.
                        isTwin = true;
                        for (const Edge2D& e : outer.edges)
                            if (!innerPairs.count(UndirectedKey(e)))
                            {
                                isTwin = false;
                                break;
                            }
                    }
                    else
                    {
                        // Loose test: one shared edge is enough. Either triangle of the square cut
                        // by its diagonal would pass here through the sides it shares with the
                        // outside walk.
                        isTwin = false;
                        for (const Edge2D& e : outer.edges)
                            if (innerPairs.count(UndirectedKey(e)))
                            {
                                isTwin = true;
                                break;
                            }
                        if (isTwin)
                            twin[static_cast<size_t>(i)] = o;
                    }
                    // A loop must not become the container of its own outside walk, so a twin is
                    // left out before the point test.
                    if (isTwin)
                        continue;
                }
                // A container holds the inner loop's first point by the crossing rule, not only by
                // its box; a point on the outline does not count.
                if (ClassifyPoint(p, outlines[static_cast<size_t>(o)], eps) != OutlinePosition::Inside)
                    continue;
                // The smallest enclosing loop is the innermost one: between containers of area 100
                // and 25, the one of 25 wins. On equal areas the earlier candidate stays.
                if (best < 0 || outer.area < outerLoops[static_cast<size_t>(best)].area)
                    best = o;
            }
            container[static_cast<size_t>(i)] = best;
            if (best >= 0)
                continue;
            // No container: the outside walk of a piece that lies in no other loop (its vertices are
            // on or outside every other outline), or a hole whose first point fell on its container's
            // outline (another vertex lies strictly inside).
            for (int o : candidates)
            {
                const Loop2D& outer = outerLoops[static_cast<size_t>(o)];
                if (!inner.bounds.LiesWithin(outer.bounds, eps))
                    continue;
                for (const Edge2D& e : inner.edges)
                {
                    if (ClassifyPoint(points[static_cast<size_t>(e.from)], outlines[static_cast<size_t>(o)], eps) ==
                        OutlinePosition::Inside)
                    {
                        lost[static_cast<size_t>(i)] = 1;
                        break;
                    }
                }
                if (lost[static_cast<size_t>(i)])
                    break;
            }
        }
    }
}

// An outer loop becomes a region unless its twin inner loop has a container. Take a square of area
// 100 with a square hole of area 4: the hole's clockwise walk lies in the big square, so its
// counter-clockwise twin is unmarked, and one region of 100 - 4 = 96 results. Regions keep
// pointers into outerLoops, innerLoops, danglingEdges and points, so those lists must not grow or
// be rebuilt while the regions are in use.
void PlanarGraph2D::BuildRegions()
{
    regions.clear();
    // Only reported; the build goes on, since nothing below needs the two lists to have equal
    // length.
    if (outerLoops.size() != innerLoops.size())
        WriteDiagnosticOut("35");
    std::vector<int> container, twin;
    std::vector<char> lost;
    FindContainers(false, container, twin, lost);
    std::vector<char> marked(outerLoops.size(), 1);
    for (size_t i = 0; i < innerLoops.size(); ++i)
    {
        // Both conditions count: a twin without a container is the outline of a free-standing
        // piece and must stay a region.
        if (container[i] >= 0 && twin[i] >= 0)
            marked[static_cast<size_t>(twin[i])] = 0;
        if (lost[i])
            ++m_dropCounts.innerLoopsWithoutContainer;
    }
    for (size_t o = 0; o < outerLoops.size(); ++o)
    {
        if (!marked[o])
            continue;
        Region2D region;
        region.area = outerLoops[o].area;
        region.bounds = outerLoops[o].bounds;
        region.loops.push_back(&outerLoops[o]);
        for (size_t i = 0; i < innerLoops.size(); ++i)
        {
            if (container[i] != static_cast<int>(o))
                continue;
            region.loops.push_back(&innerLoops[i]);
            // Inner areas are zero or negative, so adding them subtracts the hole.
            region.area += innerLoops[i].area;
        }
        region.points = &points;
        regions.push_back(std::move(region));
    }
    AssignDanglingEdges();
}

// No outer loop is unmarked here, so the square of 100 with the inner square of 4 gives two
// regions, 96 and 4. The inner walk is a hole of the large one, while the small loop still stands
// as a region of its own.
void PlanarGraph2D::BuildRegionsByMatchingLoops(bool assignDangling)
{
    regions.clear();
    std::vector<int> container, twin;
    std::vector<char> lost;
    FindContainers(true, container, twin, lost);
    // Grouping the holes by container first spares a scan of all inner loops per region; each
    // group stays in ascending order.
    std::vector<std::vector<int>> holes(outerLoops.size());
    for (size_t i = 0; i < innerLoops.size(); ++i)
    {
        if (container[i] >= 0)
        {
            holes[static_cast<size_t>(container[i])].push_back(static_cast<int>(i));
        }
        else if (!innerLoops[i].edges.empty())
        {
            // Also written for the plain outside walk of a free-standing piece; only the lost ones
            // are counted as drops.
            WriteDiagnosticOut("124 Error" + std::to_string(i) + "\n");
            if (lost[i])
                ++m_dropCounts.innerLoopsWithoutContainer;
        }
    }
    for (size_t o = 0; o < outerLoops.size(); ++o)
    {
        Region2D region;
        region.area = outerLoops[o].area;
        region.bounds = outerLoops[o].bounds;
        region.loops.push_back(&outerLoops[o]);
        for (int i : holes[o])
        {
            region.loops.push_back(&innerLoops[static_cast<size_t>(i)]);
            region.area += innerLoops[static_cast<size_t>(i)].area;
        }
        region.points = &points;
        regions.push_back(std::move(region));
    }
    if (assignDangling)
        AssignDanglingEdges();
}

// Gives each dangling edge to the smallest region that holds its midpoint; an edge that fits none
// stays only in danglingEdges. It appends to the regions' lists without clearing them, so it
// should run once per build, after all regions exist.
void PlanarGraph2D::AssignDanglingEdges()
{
    const double eps = KernelTolerance;
    const int regionCount = static_cast<int>(regions.size());
    std::vector<SegmentPolygon2D> outlines(static_cast<size_t>(regionCount));
#pragma omp parallel num_threads(VorexParallel::TeamFor(regionCount, 1)) if (regionCount > kParallelMinimum)
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(dynamic, 1) nowait
        for (int r = 0; r < regionCount; ++r)
            outlines[static_cast<size_t>(r)] = RegionOutline(regions[static_cast<size_t>(r)]);
    }
    std::vector<Box2D> boxes;
    boxes.reserve(regions.size());
    for (const Region2D& r : regions)
        boxes.push_back(r.bounds);
    const BoxPointIndex index(boxes, eps);

    const int edgeCount = static_cast<int>(danglingEdges.size());
    std::vector<int> owner(static_cast<size_t>(edgeCount), -1);
#pragma omp parallel num_threads(VorexParallel::TeamFor(edgeCount, 1)) if (edgeCount > kParallelMinimum)
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(dynamic, 16) nowait
        for (int k = 0; k < edgeCount; ++k)
        {
            const Edge2D& e = danglingEdges[static_cast<size_t>(k)];
            const Point2D a = points[static_cast<size_t>(e.from)];
            const Point2D b = points[static_cast<size_t>(e.to)];
            const Box2D box = Box2D::FromPoints(a, b);
            const Point2D mid = 0.5 * (a + b);
            std::vector<int> candidates;
            index.Query(mid, candidates);
            int best = -1;
            for (int r : candidates)
            {
                const Region2D& region = regions[static_cast<size_t>(r)];
                // The edge's box must fit in the region's without covering it, so an edge running
                // corner to corner across the region's box is passed over.
                if (!box.LiesWithin(region.bounds, eps) || region.bounds.LiesWithin(box, eps))
                    continue;
                const SegmentPolygon2D& outline = outlines[static_cast<size_t>(r)];
                if (outline.count <= 0)
                    continue;
                // The outline includes the holes, so a midpoint inside a hole has an even number
                // of crossings to its right and counts as outside. Unlike the container test, a
                // midpoint on the outline is accepted.
                if (ClassifyPoint(mid, outline, eps) == OutlinePosition::Outside)
                    continue;
                // The areas compared are net of holes.
                if (best < 0 || region.area < regions[static_cast<size_t>(best)].area)
                    best = r;
            }
            owner[static_cast<size_t>(k)] = best;
        }
    }
    // Done on one thread because several edges may go to the same region's list; it also keeps
    // each list in ascending edge order whatever the thread count.
    for (int k = 0; k < edgeCount; ++k)
        if (owner[static_cast<size_t>(k)] >= 0)
            regions[static_cast<size_t>(owner[static_cast<size_t>(k)])].danglingEdges.push_back(
                &danglingEdges[static_cast<size_t>(k)]);
}

} // namespace Geometry2D
