// The planar arrangement: construction, the boundary test and the edges cut from split segments.
#include "PlanarGraph2D.h"

#include "GeometryDiagnostics.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Geometry2D
{

namespace
{
// Turns split segments into directed edges between numbered vertices and decides which edges
// survive where several segments cover the same vertex pair. BuildEdges walks the splits of each
// segment, uses ClassifyPoint to drop pieces outside the boundary, numbers the ends through
// PointNumber and passes crowded vertex pairs to FilterValidEdge. The segments, their splits and
// the boundary must be in place before it runs. LoopOutline and RegionOutline go the other way,
// from edges back to a polygon that ClassifyPoint can test.
bool SameWithin(Point2D a, Point2D b, double eps) { return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps; }
uint64_t PairKey(int a, int b)
{
    // Ordering the two numbers makes the key independent of direction: 2 to 5 and 5 to 2 share one
    // group.
    const uint32_t lo = static_cast<uint32_t>(std::min(a, b));
    const uint32_t hi = static_cast<uint32_t>(std::max(a, b));
    return (static_cast<uint64_t>(lo) << 32) | hi;
}
} // namespace

// Casts a ray from m towards larger x and counts the segments it crosses; an odd count means
// inside. For a square from 0 to 4 and m = (1, 1), the left side is skipped and the right side is
// crossed at x = 4, so one crossing gives Inside.
OutlinePosition ClassifyPoint(Point2D m, const SegmentPolygon2D& outline, double eps)
{
    // Each segment takes two endpoints, so the count is limited to the pairs present; a negative
    // count acts as zero and the result is Outside.
    const size_t count = std::min(static_cast<size_t>(std::max(outline.count, 0)), outline.endpoints.size() / 2);
    int crossings = 0;
    for (size_t k = 0; k < count; ++k)
    {
        const Point2D q = outline.endpoints[2 * k];
        const Point2D p = outline.endpoints[2 * k + 1];
        if (SameWithin(m, q, eps) || SameWithin(m, p, eps))
            return OutlinePosition::OnOutline;
        // The strict comparison on both ends makes a vertex shared by two segments on either side
        // of the ray count once. It also rejects horizontal segments, so the division below never
        // has a zero divisor.
        if (!(m.x > q.x && m.x > p.x) && ((m.y < q.y) != (m.y < p.y)))
        {
            const double x = (p.x - q.x) * (m.y - q.y) / (p.y - q.y) + q.x;
            if (std::fabs(m.x - x) <= eps)
                return OutlinePosition::OnOutline;
            if (m.x < x)
                ++crossings;
        }
    }
    return crossings % 2 == 1 ? OutlinePosition::Inside : OutlinePosition::Outside;
}

PlanarGraph2D::PlanarGraph2D() : m_pointGrid(KernelTolerance) {}

// The grid needs its tolerance at construction, before the assignment can move the other grid in.
PlanarGraph2D::PlanarGraph2D(PlanarGraph2D&& other) noexcept : m_pointGrid(KernelTolerance)
{
    *this = std::move(other);
}

PlanarGraph2D& PlanarGraph2D::operator=(PlanarGraph2D&& other) noexcept
{
    if (this == &other)
        return *this;
    points = std::move(other.points);
    edges = std::move(other.edges);
    danglingEdges = std::move(other.danglingEdges);
    outerLoops = std::move(other.outerLoops);
    innerLoops = std::move(other.innerLoops);
    regions = std::move(other.regions);
    segments = std::move(other.segments);
    boundary = std::move(other.boundary);
    m_pointGrid = std::move(other.m_pointGrid);
    m_dropCounts = other.m_dropCounts;
    // Regions point at the points member of their own graph, whose address does not move with the
    // contents, so they must be redirected to this object.
    for (Region2D& r : regions)
        r.points = &points;
    return *this;
}

PlanarGraph2D PlanarGraph2D::CreateUnbounded()
{
    // BuildEdges keeps no piece of a segment whose side is not 1 unless a boundary exists. This
    // square, reaching 1e10 each way from the origin, serves as that boundary; its corners are
    // listed as start and end pairs, one per side.
    PlanarGraph2D graph;
    const double r = 1e10;
    std::vector<Point2D> corners{{-r, -r}, {r, -r}, {r, -r}, {r, r}, {r, r}, {-r, r}, {-r, r}, {-r, -r}};
    SegmentPolygon2D square;
    square.SetSegments(corners);
    graph.boundary = std::make_unique<SegmentPolygon2D>(std::move(square));
    return graph;
}

int PlanarGraph2D::PointNumber(Point2D p)
{
    // The next free index is offered to the grid. Getting it back means the point is new and must
    // be appended at once, since grid numbers and positions in points have to stay in step.
    const int number = m_pointGrid.FindOrInsert(p, static_cast<int>(points.size()));
    if (number == static_cast<int>(points.size()))
        points.push_back(p);
    return number;
}

void PlanarGraph2D::BuildEdges()
{
    const double eps = KernelTolerance;
    // Edges are gathered flat with the number of their vertex-pair group (groups numbered in order
    // of first appearance), then ordered group by group without one list per group.
    std::vector<Edge2D> raw;
    std::vector<int> groupOfEdge;
    std::unordered_map<uint64_t, int> groupOf;
    groupOf.reserve(segments.size() * 2);
    m_pointGrid.Reserve(points.size() + segments.size() * 2);
    const auto addEdge = [&](const Edge2D& e) {
        const auto [it, fresh] = groupOf.try_emplace(PairKey(e.from, e.to), static_cast<int>(groupOf.size()));
        raw.push_back(e);
        groupOfEdge.push_back(it->second);
    };
    for (const Segment2D& s : segments)
    {
        // The running start is kept here; the segment itself is left as it was given.
        Point2D running = s.start;
        for (const SegmentSplitPoint& split : s.splits)
        {
            const Point2D p = split.position;
            // The running start stays put when a split is skipped, so several tiny steps add up
            // until one exceeds the tolerance. Nothing is made beyond the last split, so the
            // splits must run in order up to the segment's end.
            if (SameWithin(p, running, eps))
                continue;
            bool keep = true;
            if (s.side != 1)
            {
                // The midpoint speaks for the whole piece, which holds only if the segment is
                // split wherever it crosses the boundary. Pieces on the outline are kept.
                const Point2D mid = 0.5 * (running + p);
                keep =
                    boundary && boundary->count >= 1 && ClassifyPoint(mid, *boundary, eps) != OutlinePosition::Outside;
            }
            if (keep)
            {
                const int a = PointNumber(running);
                const int b = PointNumber(p);
                // Two ends merged into one vertex make no edge.
                if (a != b)
                {
                    // A segment of side 1 gives one edge in its own direction, others give one
                    // each way. Edges store the segment's address, so the elements of segments
                    // must stay where they are while edges are in use.
                    addEdge({a, b, +1, &s});
                    if (s.side != 1)
                        addEdge({b, a, -1, &s});
                }
            }
            running = p;
        }
    }
    // Counting sort by group, keeping the order within each group.
    const size_t groups = groupOf.size();
    // After the running sum, start[g] is the first slot of group g and start[g + 1] its end.
    // Groups 0, 1, 0 give start = 0, 2, 3, and the three edges land in slots 0, 2 and 1.
    std::vector<size_t> start(groups + 1, 0);
    for (int g : groupOfEdge)
        ++start[static_cast<size_t>(g) + 1];
    for (size_t g = 0; g < groups; ++g)
        start[g + 1] += start[g];
    std::vector<Edge2D> sorted(raw.size());
    std::vector<size_t> fill(start.begin(), start.end() - 1);
    for (size_t k = 0; k < raw.size(); ++k)
        sorted[fill[static_cast<size_t>(groupOfEdge[k])]++] = raw[k];
    edges.reserve(edges.size() + sorted.size());
    std::vector<Edge2D> group;
    for (size_t g = 0; g < groups; ++g)
    {
        const size_t count = start[g + 1] - start[g];
        // One or two edges need no choice, such as a lone outline edge or the two directions of
        // one segment.
        if (count <= 2)
        {
            edges.insert(edges.end(), sorted.begin() + static_cast<std::ptrdiff_t>(start[g]),
                         sorted.begin() + static_cast<std::ptrdiff_t>(start[g + 1]));
            continue;
        }
        group.assign(sorted.begin() + static_cast<std::ptrdiff_t>(start[g]),
                     sorted.begin() + static_cast<std::ptrdiff_t>(start[g + 1]));
        const std::vector<Edge2D> kept = FilterValidEdge(group);
        edges.insert(edges.end(), kept.begin(), kept.end());
    }
}

std::vector<Edge2D> PlanarGraph2D::FilterValidEdge(const std::vector<Edge2D>& group)
{
    if (group.size() <= 2)
        return group;
    if (group.size() % 2 == 0)
    {
        // The lowest side wins, and the first edge on a tie. Two coincident segments of side -1
        // bring four edges, of which one edge and its reverse remain.
        const Edge2D* chosen = nullptr;
        for (const Edge2D& e : group)
            if (!chosen || e.segment->side < chosen->segment->side)
                chosen = &e;
        // Without a segment of side -1 the whole group is dropped and counted as refused.
        if (chosen->segment->side != -1)
        {
            WriteDiagnosticOut("错误！！！！");
            ++m_dropCounts.refusedEdgeGroups;
            return {};
        }
        return {*chosen, Edge2D{chosen->to, chosen->from, -chosen->direction, chosen->segment}};
    }
    // Odd group: an ordinary segment lying along an outline segment leaves one edge in the
    // outline's direction. Segment groups are visited in the order of the segment list.
    std::vector<const Segment2D*> order;
    for (const Edge2D& e : group)
        if (std::find(order.begin(), order.end(), e.segment) == order.end())
            order.push_back(e.segment);
    // std::less gives a total order even for pointers into different objects, which the plain
    // operator does not promise.
    std::sort(order.begin(), order.end(), std::less<const Segment2D*>());
    const Edge2D* pairFirst = nullptr;
    const Edge2D* pairSecond = nullptr;
    const Edge2D* single = nullptr;
    for (const Segment2D* seg : order)
    {
        std::vector<const Edge2D*> mine;
        for (const Edge2D& e : group)
            if (e.segment == seg)
                mine.push_back(&e);
        if (mine.size() == 2)
        {
            pairFirst = mine[0];
            pairSecond = mine[1];
        }
        else
        {
            single = mine[0];
        }
    }
    // Three edges of side 1 from three segments contain no pair, so such a group is refused as
    // well.
    if (!pairFirst || !single)
    {
        WriteDiagnosticOut("FilterValidEdge== 1！！！！");
        ++m_dropCounts.refusedEdgeGroups;
        return {};
    }
    // With a single edge 4 to 7 and a pair 4 to 7 and 7 to 4, the pair's 4 to 7 is kept. The
    // result therefore refers to the pair's segment, not to the single one.
    return {pairFirst->from == single->from ? *pairFirst : *pairSecond};
}

SegmentPolygon2D PlanarGraph2D::LoopOutline(const Loop2D& loop) const
{
    std::vector<Point2D> ends;
    ends.reserve(loop.edges.size() * 2);
    for (const Edge2D& e : loop.edges)
    {
        // Both ends are written for every edge, repeating shared corners, because the outline is
        // read as independent endpoint pairs.
        ends.push_back(points[static_cast<size_t>(e.from)]);
        ends.push_back(points[static_cast<size_t>(e.to)]);
    }
    SegmentPolygon2D outline;
    outline.SetSegments(ends);
    return outline;
}

SegmentPolygon2D PlanarGraph2D::RegionOutline(const Region2D& region) const
{
    // All loops go into one list without separators. Under the crossing count of ClassifyPoint, a
    // point enclosed by two nested loops comes out as Outside.
    std::vector<Point2D> ends;
    for (const Loop2D* loop : region.loops)
    {
        for (const Edge2D& e : loop->edges)
        {
            ends.push_back(points[static_cast<size_t>(e.from)]);
            ends.push_back(points[static_cast<size_t>(e.to)]);
        }
    }
    SegmentPolygon2D outline;
    outline.SetSegments(ends);
    return outline;
}

} // namespace Geometry2D
