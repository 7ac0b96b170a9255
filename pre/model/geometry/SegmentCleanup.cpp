// Canonical segment lists and the merge of collinear overlapping segments.
#include "SegmentCleanup.h"

#include "Geometry2D.h"
#include "GeometryDiagnostics.h"
#include "TolerantPointGrid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <numbers>

namespace Geometry2D
{

// Two independent passes over flat coordinate lists, sharing no state. The first orients each
// segment, looks up already kept starts in a point grid to drop near-equal ones, then sorts what
// is left. The second turns the list into segments with a direction-free line angle and builds a
// read-only index over them. Each unused segment then acts as a seed: the index proposes
// candidates, an exact test accepts them, and the accepted ones become intervals along the seed
// whose union is written out.
std::vector<double> NormalizeAndDeduplicateSegments(const std::vector<double>& coordinates, double tolerance)
{
    if (coordinates.size() % 4 != 0)
    {
        WriteDiagnosticErr("输入数据长度不是4的倍数！\n");
        return {};
    }
    const size_t n = coordinates.size() / 4;
    std::vector<std::array<double, 4>> kept;
    kept.reserve(n);
    // Holds the starts of kept segments only, so a newcomer is never compared with a dropped one.
    // With tolerance 1, equal starts and end x values 5, 5.8 and 6.6, the second is dropped
    // against the first, while the third is 1.6 away from the first and stays.
    TolerantPointGrid starts(tolerance);
    std::vector<int> near;
    for (size_t k = 0; k < n; ++k)
    {
        std::array<double, 4> s{coordinates[4 * k], coordinates[4 * k + 1], coordinates[4 * k + 2],
                                coordinates[4 * k + 3]};
        // A segment and its reverse must look alike before the lookup, which matches starts with
        // starts: (3,0)-(1,0) becomes (1,0)-(3,0).
        if (s[0] > s[2] || (s[2] - s[0] <= 1e-12 && s[1] > s[3]))
        {
            std::swap(s[0], s[2]);
            std::swap(s[1], s[3]);
        }
        near.clear();
        starts.CollectEqual({s[0], s[1]}, near);
        bool duplicate = false;
        for (int other : near)
        {
            const auto& o = kept[static_cast<size_t>(other)];
            if (std::fabs(o[2] - s[2]) <= tolerance && std::fabs(o[3] - s[3]) <= tolerance)
            {
                duplicate = true;
                break;
            }
        }
        if (duplicate)
            continue;
        // The stored number is the segment's position in kept, so this must run before the
        // push_back.
        starts.Insert({s[0], s[1]}, static_cast<int>(kept.size()));
        kept.push_back(s);
    }
    // std::strong_order is total even for NaN, so the sort is well defined on any input.
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        for (int i = 0; i < 4; ++i)
        {
            const auto c = std::strong_order(a[static_cast<size_t>(i)], b[static_cast<size_t>(i)]);
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    std::vector<double> result;
    result.reserve(kept.size() * 4);
    for (const auto& s : kept)
        result.insert(result.end(), s.begin(), s.end());
    return result;
}

namespace
{

// Serves as a sine in the parallel test, but as an absolute length in the line distance test and
// for gaps along the line.
constexpr double kMergeTolerance = 1e-8;
// Sorted line angles closer than this form one cluster; parallel segments (sine of their angle at
// most 1e-8) always fall into the same cluster.
constexpr double kAngleGap = 4e-8;

struct MergeSegment
{
    Point2D start;
    Point2D end;
    double angle = 0.0; // line angle in [0, pi)
};

// The cross product of the directions is |ds|·|dq|·sine, and the second one divided by |dq| is the
// distance from the seed's start to q's line; multiplying the limits instead avoids dividing. For
// q from (0,0) to (10,0) and a seed starting at (3, 5e-9), 5e-8 is below 1e-7, so the distance
// test passes. The arguments are not interchangeable, since only the seed's start is measured.
bool Collinear(const MergeSegment& seed, const MergeSegment& q)
{
    const Point2D ds = seed.end - seed.start;
    const Point2D dq = q.end - q.start;
    const double ls = std::hypot(ds.x, ds.y);
    const double lq = std::hypot(dq.x, dq.y);
    return std::fabs(Cross(ds, dq)) <= kMergeTolerance * ls * lq &&
           std::fabs(Cross(seed.start - q.start, dq)) < kMergeTolerance * lq;
}

// Line angles wrap at pi: 0.01 and 3.13 differ by 3.12 as numbers but by about 0.02 as lines.
double AngleDistance(double a, double b)
{
    const double d = std::fabs(a - b);
    return std::min(d, std::numbers::pi - d);
}

// Candidate lookup for the merge: segments clustered by line angle, each cluster sorted by the
// offset of the start point across a reference direction. A segment collinear with a seed lies in
// the seed's cluster within a window of offsets bounded by the cluster's angle spread.
struct LineIndex
{
    std::vector<int> clusterOf;            // per segment
    std::vector<std::vector<int>> members; // per cluster, sorted by offset
    // Runs parallel to members: entry k is the offset of the segment in members[c][k].
    std::vector<std::vector<double>> offsets;
    // Per cluster, how far from a seed's offset the search must reach on either side.
    std::vector<double> window;
    std::vector<double> offsetOf; // per segment

    explicit LineIndex(const std::vector<MergeSegment>& segs)
    {
        const int n = static_cast<int>(segs.size());
        clusterOf.assign(static_cast<size_t>(n), -1);
        offsetOf.assign(static_cast<size_t>(n), 0.0);
        std::vector<int> order(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            order[static_cast<size_t>(i)] = i;
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            return segs[static_cast<size_t>(a)].angle < segs[static_cast<size_t>(b)].angle ||
                   (segs[static_cast<size_t>(a)].angle == segs[static_cast<size_t>(b)].angle && a < b);
        });
        std::vector<std::vector<int>> clusters;
        for (int k = 0; k < n; ++k)
        {
            const int i = order[static_cast<size_t>(k)];
            // The gap is measured to the previous angle, not to the cluster's first, so a chain
            // can grow wider than kAngleGap: 0, 3e-8 and 6e-8 form one cluster. That is why the
            // real spread is measured below.
            if (k == 0 || segs[static_cast<size_t>(i)].angle -
                                  segs[static_cast<size_t>(order[static_cast<size_t>(k - 1)])].angle >
                              kAngleGap)
                clusters.emplace_back();
            clusters.back().push_back(i);
        }
        // Lines just below pi are parallel to lines just above 0.
        if (clusters.size() > 1)
        {
            const double first = segs[static_cast<size_t>(clusters.front().front())].angle;
            const double last = segs[static_cast<size_t>(clusters.back().back())].angle;
            if (first + (std::numbers::pi - last) <= kAngleGap)
            {
                clusters.front().insert(clusters.front().end(), clusters.back().begin(), clusters.back().end());
                clusters.pop_back();
            }
        }
        members.resize(clusters.size());
        offsets.resize(clusters.size());
        window.resize(clusters.size());
        for (size_t c = 0; c < clusters.size(); ++c)
        {
            // One normal serves the whole cluster, so offsets keep a common sign even for segments
            // that run in opposite directions or have angles on both sides of the wrap. With
            // reference 0 the offset is simply the start's y.
            const double reference = segs[static_cast<size_t>(clusters[c].front())].angle;
            const Point2D normal{-std::sin(reference), std::cos(reference)};
            double spread = 0.0;
            double radius = 0.0;
            std::vector<std::pair<double, int>> keyed;
            keyed.reserve(clusters[c].size());
            for (int i : clusters[c])
            {
                const MergeSegment& s = segs[static_cast<size_t>(i)];
                spread = std::max(spread, AngleDistance(s.angle, reference));
                // Two starts are at most twice this radius apart, which bounds how much the angle
                // spread can shift their offsets.
                radius = std::max(radius, std::hypot(s.start.x, s.start.y));
                keyed.push_back({Dot(normal, s.start), i});
                offsetOf[static_cast<size_t>(i)] = keyed.back().first;
                clusterOf[static_cast<size_t>(i)] = static_cast<int>(c);
            }
            std::sort(keyed.begin(), keyed.end());
            for (const auto& [offset, i] : keyed)
            {
                offsets[c].push_back(offset);
                members[c].push_back(i);
            }
            // |offset difference| <= distance to the line + spread·|s - q| + rounding.
            window[c] = (kMergeTolerance + 2.0 * radius * (spread + 1e-15) + radius * 1e-14) * 1.001;
        }
    }
};

} // namespace

std::vector<double> MergeOverlappingSegments(const std::vector<double>& segments, MergeReport* report)
{
    std::vector<MergeSegment> segs;
    const size_t n = segments.size() / 4;
    segs.reserve(n);
    int dropped = 0;
    for (size_t k = 0; k < n; ++k)
    {
        const double* v = segments.data() + 4 * k;
        const bool finite = std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]) && std::isfinite(v[3]);
        // The length is checked too because finite ends can still overflow when subtracted, as
        // with x from -1e308 to 1e308. A zero length would leave the seed without a direction.
        if (!finite || (v[0] == v[2] && v[1] == v[3]) || !std::isfinite(std::hypot(v[2] - v[0], v[3] - v[1])))
        {
            ++dropped;
            continue;
        }
        MergeSegment s{{v[0], v[1]}, {v[2], v[3]}, 0.0};
        double angle = std::atan2(v[3] - v[1], v[2] - v[0]);
        if (angle < 0)
            angle += std::numbers::pi;
        // Not an else branch: a tiny negative angle plus pi can round to pi itself and must also
        // become 0.
        if (angle >= std::numbers::pi)
            angle -= std::numbers::pi;
        s.angle = angle;
        segs.push_back(s);
    }
    if (report)
        report->droppedSegments = dropped;

    const LineIndex index(segs);
    std::vector<char> used(segs.size(), 0);
    std::vector<std::pair<double, double>> intervals;
    std::vector<double> result;
    for (size_t s = 0; s < segs.size(); ++s)
    {
        if (used[s])
            continue;
        used[s] = 1;
        const MergeSegment& seed = segs[s];
        Point2D u = seed.end - seed.start;
        const double length = std::hypot(u.x, u.y);
        u = (1.0 / length) * u;
        // Sorting the two values copes with members that run against the seed: for a seed
        // (0,0)-(4,0), the segment (6,0)-(3,0) gives (3, 6).
        const auto project = [&](const MergeSegment& m) {
            const double a = Dot(m.start - seed.start, u);
            const double b = Dot(m.end - seed.start, u);
            return std::make_pair(std::min(a, b), std::max(a, b));
        };
        intervals.assign(1, project(seed));
        // The seed's own ends along u: a piece that ends there takes the seed's exact end point,
        // so a segment that merged with nothing comes back bit for bit.
        const double seedEnd = intervals.front().second;
        const size_t c = static_cast<size_t>(index.clusterOf[s]);
        const auto& offs = index.offsets[c];
        const auto& mem = index.members[c];
        const double w = index.window[c];
        const double own = index.offsetOf[s];
        for (auto it = std::lower_bound(offs.begin(), offs.end(), own - w); it != offs.end() && *it <= own + w; ++it)
        {
            const size_t q = static_cast<size_t>(mem[static_cast<size_t>(it - offs.begin())]);
            // The window only proposes; Collinear decides, always against the seed and not against
            // members already taken. A segment already used stays with the first seed that claimed
            // it.
            if (q <= s || used[q] || !Collinear(seed, segs[q]))
                continue;
            used[q] = 1;
            intervals.push_back(project(segs[q]));
        }
        std::sort(intervals.begin(), intervals.end());
        double low = intervals.front().first;
        double high = intervals.front().second;
        // The comparisons can be exact because the seed's start projects to exactly 0 and seedEnd
        // is the very value stored in its interval. Other ends are rebuilt on the seed's line, so
        // a member lying slightly off it is moved onto it.
        const auto emit = [&](double p, double q) {
            const Point2D a = p == 0.0 ? seed.start : seed.start + p * u;
            const Point2D b = q == seedEnd ? seed.end : seed.start + q * u;
            result.insert(result.end(), {a.x, a.y, b.x, b.y});
        };
        for (size_t k = 1; k < intervals.size(); ++k)
        {
            if (intervals[k].first <= high + kMergeTolerance)
            {
                // An interval may lie inside the current piece, so the end must not move back:
                // (0,4), (1,2), (3,6) keeps 4 and then reaches 6.
                high = std::max(high, intervals[k].second);
            }
            else
            {
                emit(low, high);
                low = intervals[k].first;
                high = intervals[k].second;
            }
        }
        // The last piece is still open after the loop; a seed that gathered no members is written
        // here.
        emit(low, high);
    }
    return result;
}

} // namespace Geometry2D
