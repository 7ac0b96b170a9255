// The pair pass of the planar arrangement: where segments cross or overlap each other.
#include "PlanarGraph2D.h"
#include "ParallelTeam.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Geometry2D
{

namespace
{

// A split point found for one segment of a pair.
struct PairSplit
{
    int segment; // index into the segment list
    SegmentSplitPoint split;
};

bool Inside(double t, double eps) { return t - 0 > eps && t - 1 < -eps; }

// The test of one pair (a before b), appending its split points in the order the rule gives them.
// Tolerances are relative to the segment lengths where the quantity scales with them: the
// parallel test compares the sine of the angle between the segments with eps.
template <class Out> void PairSplits(const Segment2D& a, const Segment2D& b, Out&& out)
{
    const double eps = KernelTolerance;
    if ((a.side == 1 && b.side == 1) || (a.side == 0 && b.side == 0))
        return;
    if (a.bounds.minX - b.bounds.maxX > eps || a.bounds.minY - b.bounds.maxY > eps ||
        b.bounds.minX - a.bounds.maxX > eps || b.bounds.minY - a.bounds.maxY > eps)
        return;
    const Point2D d1 = a.end - a.start;
    const Point2D d2 = b.end - b.start;
    const double len1Sq = Dot(d1, d1);
    const double len2Sq = Dot(d2, d2);
    if (!(len1Sq > 0) || !(len2Sq > 0))
        return; // a zero-length segment splits nothing
    const double r = d2.x * d1.y - d1.x * d2.y;
    const Point2D w = b.start - a.start;
    if (std::fabs(r) <= eps * std::sqrt(len1Sq) * std::sqrt(len2Sq))
    {
        if (std::fabs(Cross(w, AsPoint(b.direction))) > eps)
            return;
        const double tA = Dot(w, d1) / len1Sq;
        const double tB = Dot(b.end - a.start, d1) / len1Sq;
        const double sA = Dot(a.start - b.start, d2) / len2Sq;
        const double sB = Dot(a.end - b.start, d2) / len2Sq;
        if (Inside(tA, eps))
            out(0, SegmentSplitPoint{b.start, tA});
        if (Inside(tB, eps))
            out(0, SegmentSplitPoint{b.end, tB});
        if (Inside(sA, eps))
            out(1, SegmentSplitPoint{a.start, sA});
        if (Inside(sB, eps))
            out(1, SegmentSplitPoint{a.end, sB});
        return;
    }
    const double s = (w.x * (b.start.y - b.end.y) - w.y * (b.start.x - b.end.x)) / r;
    const double t = (w.y * d1.x - w.x * d1.y) / r;
    if (s < -eps || s - 1 > eps || t < -eps || t - 1 > eps)
        return;
    const Point2D p = a.start + s * d1;
    if (Inside(s, eps))
        out(0, SegmentSplitPoint{p, s});
    if (Inside(t, eps))
        out(1, SegmentSplitPoint{p, t});
}

// A strict weak order even with NaN (sorted last), so hostile coordinates cannot break the sort.
bool TotalLess(double a, double b) { return !std::isnan(a) && (std::isnan(b) || a < b); }

bool SplitBefore(const SegmentSplitPoint& a, const SegmentSplitPoint& b)
{
    if (TotalLess(a.t, b.t))
        return true;
    if (TotalLess(b.t, a.t))
        return false;
    if (TotalLess(a.position.x, b.position.x))
        return true;
    if (TotalLess(b.position.x, a.position.x))
        return false;
    return TotalLess(a.position.y, b.position.y);
}

} // namespace

void PlanarGraph2D::IntersectSegmentPair(Segment2D& a, Segment2D& b)
{
    PairSplits(a, b, [&](int which, const SegmentSplitPoint& sp) { (which == 0 ? a : b).splits.push_back(sp); });
}

void PlanarGraph2D::IntersectSegmentsAllPairs()
{
    for (size_t i = 0; i < segments.size(); ++i)
        for (size_t j = i + 1; j < segments.size(); ++j)
            IntersectSegmentPair(segments[i], segments[j]);
    PairPassFinish();
}

void PlanarGraph2D::IntersectSegments()
{
    const int n = static_cast<int>(segments.size());
    // Sweep in x: segments sorted by the left side of their box; a segment can only meet those
    // that start (in x) before its box ends, so each one scans forward while that holds.
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::vector<double> minX(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const double v = segments[static_cast<size_t>(i)].bounds.minX;
        minX[static_cast<size_t>(i)] = std::isnan(v) ? -INFINITY : v;
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const double ma = minX[static_cast<size_t>(a)];
        const double mb = minX[static_cast<size_t>(b)];
        return ma < mb || (ma == mb && a < b);
    });
    // Boxes in sweep order, side by side, so the scan touches only these arrays until a pair's
    // boxes meet in y as well.
    std::vector<double> sMinX(static_cast<size_t>(n)), sMaxX(static_cast<size_t>(n)), sMinY(static_cast<size_t>(n)),
        sMaxY(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
    {
        const Box2D& b = segments[static_cast<size_t>(order[static_cast<size_t>(k)])].bounds;
        sMinX[static_cast<size_t>(k)] = minX[static_cast<size_t>(order[static_cast<size_t>(k)])];
        sMaxX[static_cast<size_t>(k)] = std::isnan(b.maxX) ? INFINITY : b.maxX;
        sMinY[static_cast<size_t>(k)] = std::isnan(b.minY) ? -INFINITY : b.minY;
        sMaxY[static_cast<size_t>(k)] = std::isnan(b.maxY) ? INFINITY : b.maxY;
    }

    // Each sweep position gathers the split points of its pairs in its own list; they are added
    // to the segments afterwards and sorted, so the result does not depend on the thread count.
    std::vector<std::vector<PairSplit>> found(static_cast<size_t>(n));
    const double eps = KernelTolerance;
#pragma omp parallel num_threads(VorexParallel::TeamFor(n, 1)) if (n > kParallelMinimum)
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(dynamic, 64) nowait
        for (int k = 0; k < n; ++k)
        {
            const int i = order[static_cast<size_t>(k)];
            const double reach = sMaxX[static_cast<size_t>(k)] + eps;
            const double low = sMinY[static_cast<size_t>(k)] - eps, high = sMaxY[static_cast<size_t>(k)] + eps;
            std::vector<PairSplit>& mine = found[static_cast<size_t>(k)];
            for (int m = k + 1; m < n && sMinX[static_cast<size_t>(m)] <= reach; ++m)
            {
                // Boxes apart in y by more than eps cannot meet (the pair test would skip them too).
                if (sMinY[static_cast<size_t>(m)] > high || sMaxY[static_cast<size_t>(m)] < low)
                    continue;
                const int j = order[static_cast<size_t>(m)];
                const int lo = std::min(i, j);
                const int hi = std::max(i, j);
                PairSplits(segments[static_cast<size_t>(lo)], segments[static_cast<size_t>(hi)],
                           [&](int which, const SegmentSplitPoint& sp) {
                               mine.push_back({which == 0 ? lo : hi, sp});
                           });
            }
        }
    }
    for (const auto& list : found)
        for (const PairSplit& ps : list)
            segments[static_cast<size_t>(ps.segment)].splits.push_back(ps.split);
    PairPassFinish();
}

void PlanarGraph2D::PairPassFinish()
{
    const int n = static_cast<int>(segments.size());
#pragma omp parallel num_threads(VorexParallel::TeamFor(n, 1)) if (n > kParallelMinimum)
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(dynamic, 1) nowait
        for (int i = 0; i < n; ++i)
        {
            Segment2D& s = segments[static_cast<size_t>(i)];
            s.splits.push_back({s.end, 1.0});
            std::sort(s.splits.begin(), s.splits.end(), SplitBefore);
        }
    }
}

} // namespace Geometry2D
