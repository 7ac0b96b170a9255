// Ear-clipping triangulation and hole joining.
#include "PolygonTriangulation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <queue>
#include <unordered_map>

namespace Geometry2D
{

namespace
{

// Cuts closed polygons into triangles by repeatedly clipping the ear with the sharpest tip, after
// holes have been spliced into their outer boundary. Triangulate keeps the vertices as a linked
// ring inside a flat array, ComputeEarState grades a vertex from its two neighbours, and either a
// grid with a heap or plain scans find the blockers and the next ear. Both routes must give the
// same triangles, so ties are settled alike in each. JoinPolygonHoles has to run first when there
// are holes, since the triangulation does not look at the hole flag. Orientation matters
// throughout: convex corners are those with a positive, counter-clockwise turn.
double Turn(double ux, double uy, double vx, double vy, double wx, double wy)
{
    return (wy - uy) * (vx - ux) - (wx - ux) * (vy - uy);
}

// One vertex of the ring. prev and next are positions in the record array, whereas index is the
// caller's number and goes only to the output. convex, ear and score are a cache filled by
// ComputeEarState, out of date as soon as a neighbour changes.
struct EarRecord
{
    bool active = true;
    bool convex = false;
    bool ear = false;
    double x = 0.0, y = 0.0;
    int index = 0;
    double score = 0.0;
    int prev = -1, next = -1;
};

// Exact comparison suffices because a bridge repeats a vertex with copied coordinates.
bool SamePoint(const EarRecord& a, const EarRecord& b) { return a.x == b.x && a.y == b.y; }

// K inside or on the triangle (P, V, N).
bool InTriangle(const EarRecord& p, const EarRecord& v, const EarRecord& n, const EarRecord& k)
{
    // Each line is a negated cross product, so <= 0 keeps points on or left of an edge. That means
    // "inside" only for a counter-clockwise triangle, which is why ComputeEarState turns away
    // non-convex corners first. For (0,0), (4,0), (0,4) and k = (1,1) the values are -4, -8 and
    // -4.
    return (v.y - p.y) * (k.x - p.x) - (v.x - p.x) * (k.y - p.y) <= 0 &&
           (k.x - v.x) * (n.y - v.y) - (k.y - v.y) * (n.x - v.x) <= 0 &&
           (p.y - n.y) * (k.x - n.x) - (p.x - n.x) * (k.y - n.y) <= 0;
}

// Uniform grid over every record's point (clipped records stay in it, as the plain scan also
// tests them), so an ear test looks only at the records near its triangle.
class RecordGrid
{
public:
    explicit RecordGrid(const std::vector<EarRecord>& r)
    {
        double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
        for (const EarRecord& e : r)
        {
            minX = std::min(minX, e.x);
            maxX = std::max(maxX, e.x);
            minY = std::min(minY, e.y);
            maxY = std::max(maxY, e.y);
        }
        m_minX = minX;
        m_minY = minY;
        const double extent = std::max(maxX - minX, maxY - minY);
        // Aims at about one record per cell for evenly spread points: 100 records over an extent
        // of 50 give 10 cells of size 5 along a side.
        const double cells = std::max(1.0, std::sqrt(static_cast<double>(r.size())));
        // CellOf divides by the cell size, so a zero or non-finite extent falls back to 1.
        m_cell = extent > 0 && std::isfinite(extent) ? extent / cells : 1.0;
        m_side = static_cast<int64_t>(cells) + 2;
        for (int i = 0; i < static_cast<int>(r.size()); ++i)
            m_cells[Key(CellOf(r[static_cast<size_t>(i)].x, m_minX), CellOf(r[static_cast<size_t>(i)].y, m_minY))]
                .push_back(i);
    }

    // Visits the cells the box touches until fn returns true. Those cells reach past the box, so
    // fn must make the exact test itself.
    template <class Fn> bool AnyInBox(double x0, double y0, double x1, double y1, Fn&& fn) const
    {
        const int64_t cx0 = CellOf(x0, m_minX), cx1 = CellOf(x1, m_minX);
        const int64_t cy0 = CellOf(y0, m_minY), cy1 = CellOf(y1, m_minY);
        for (int64_t cx = cx0; cx <= cx1; ++cx)
            for (int64_t cy = cy0; cy <= cy1; ++cy)
            {
                const auto it = m_cells.find(Key(cx, cy));
                if (it == m_cells.end())
                    continue;
                for (int k : it->second)
                    if (fn(k))
                        return true;
            }
        return false;
    }

private:
    int64_t CellOf(double v, double origin) const
    {
        const double c = std::floor((v - origin) / m_cell);
        if (!(c >= 0))
            return 0; // NaN and points below the origin share the first cell
        // The cap keeps the cast in range and the result at or below m_side, which Key relies on.
        return static_cast<int64_t>(std::min(c, static_cast<double>(m_side)));
    }
    // Cell numbers run from 0 to m_side inclusive, hence the stride of m_side + 1; with m_side
    // alone, (0, m_side) and (1, 0) would share a key.
    int64_t Key(int64_t cx, int64_t cy) const { return cx * (m_side + 1) + cy; }

    double m_minX = 0, m_minY = 0, m_cell = 1;
    int64_t m_side = 1;
    std::unordered_map<int64_t, std::vector<int>> m_cells;
};

// Refreshes the cached state of record vi from its present neighbours, so the links must be right
// before the call. A null grid selects the scan over all records.
void ComputeEarState(std::vector<EarRecord>& r, int vi, const RecordGrid* grid)
{
    EarRecord& v = r[static_cast<size_t>(vi)];
    const EarRecord& p = r[static_cast<size_t>(v.prev)];
    const EarRecord& n = r[static_cast<size_t>(v.next)];
    v.convex = (v.x - p.x) * (n.y - p.y) - (v.y - p.y) * (n.x - p.x) > 0;
    const auto unit = [](double x, double y) {
        const double l = std::hypot(x, y);
        return l > 0 ? std::pair{x / l, y / l} : std::pair{0.0, 0.0};
    };
    const auto a = unit(p.x - v.x, p.y - v.y), b = unit(n.x - v.x, n.y - v.y);
    // Cosine of the corner angle, so a sharper tip scores higher: 60 degrees gives 0.5, a right
    // angle 0. A zero-length side also gives 0.
    v.score = a.first * b.first + a.second * b.second;
    if (!v.convex)
    {
        v.ear = false;
        return;
    }
    const auto blocks = [&](int k) {
        const EarRecord& kr = r[static_cast<size_t>(k)];
        // Records at the same place as a corner must not block: a joined polygon holds both bridge
        // ends twice, and the twin would otherwise lie on the triangle and veto the ear.
        return !SamePoint(kr, v) && !SamePoint(kr, p) && !SamePoint(kr, n) && InTriangle(p, v, n, kr);
    };
    bool blocked = false;
    if (grid)
    {
        blocked = grid->AnyInBox(std::min({p.x, v.x, n.x}), std::min({p.y, v.y, n.y}), std::max({p.x, v.x, n.x}),
                                 std::max({p.y, v.y, n.y}), blocks);
    }
    else
    {
        for (int k = 0; k < static_cast<int>(r.size()) && !blocked; ++k)
            blocked = blocks(k);
    }
    v.ear = !blocked;
}

// Clips n - 3 ears and then emits the last three vertices, n - 2 triangles in all: a pentagon
// takes two clips plus the final triangle.
bool Triangulate(const TriangulationPolygon& polygon, std::vector<int>& out, bool useGrid)
{
    const int n = static_cast<int>(polygon.points.size());
    if (n < 3)
        return false;
    const auto& pts = polygon.points;
    if (n == 3)
    {
        out.insert(out.end(), {pts[0].index, pts[1].index, pts[2].index});
        return true;
    }
    std::vector<EarRecord> r(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        EarRecord& e = r[static_cast<size_t>(i)];
        e.x = pts[static_cast<size_t>(i)].x;
        e.y = pts[static_cast<size_t>(i)].y;
        e.index = pts[static_cast<size_t>(i)].index;
        e.prev = (i + n - 1) % n;
        e.next = (i + 1) % n;
    }
    std::unique_ptr<RecordGrid> grid = useGrid ? std::make_unique<RecordGrid>(r) : nullptr;
    // Needs the whole ring linked first, as each state reads both neighbours.
    for (int i = 0; i < n; ++i)
        ComputeEarState(r, i, grid.get());

    // Candidate ears by (highest score, then lowest index); entries made stale by a later
    // recomputation are skipped, so the choice equals a scan over the records.
    struct Entry
    {
        double score;
        int index;
        uint32_t version;
    };
    const auto worse = [](const Entry& a, const Entry& b) {
        // Puts the highest score on top and, on equal scores, the lower index, matching the plain
        // scan, whose strict comparison keeps the earlier record.
        return a.score < b.score || (a.score == b.score && a.index > b.index);
    };
    std::priority_queue<Entry, std::vector<Entry>, decltype(worse)> heap(worse);
    std::vector<uint32_t> version(static_cast<size_t>(n), 0);
    const auto offer = [&](int i) {
        // The version rises even if the record is no ear now, so that entries pushed for its
        // earlier state stop matching.
        ++version[static_cast<size_t>(i)];
        if (r[static_cast<size_t>(i)].ear)
            heap.push({r[static_cast<size_t>(i)].score, i, version[static_cast<size_t>(i)]});
    };
    if (useGrid)
        for (int i = 0; i < n; ++i)
            offer(i);

    for (int clip = 0; clip < n - 3; ++clip)
    {
        int best = -1;
        if (useGrid)
        {
            while (!heap.empty())
            {
                const Entry e = heap.top();
                heap.pop();
                const EarRecord& rec = r[static_cast<size_t>(e.index)];
                if (e.version == version[static_cast<size_t>(e.index)] && rec.active && rec.ear)
                {
                    best = e.index;
                    break;
                }
            }
        }
        else
        {
            for (int i = 0; i < n; ++i)
            {
                const EarRecord& rec = r[static_cast<size_t>(i)];
                if (rec.active && rec.ear && (best < 0 || rec.score > r[static_cast<size_t>(best)].score))
                    best = i;
            }
        }
        if (best < 0)
            return false;
        EarRecord& ear = r[static_cast<size_t>(best)];
        out.insert(out.end(),
                   {r[static_cast<size_t>(ear.prev)].index, ear.index, r[static_cast<size_t>(ear.next)].index});
        // The clipped record keeps its own prev and next; the steps below still read them after
        // the ring has closed around it.
        ear.active = false;
        r[static_cast<size_t>(ear.prev)].next = ear.next;
        r[static_cast<size_t>(ear.next)].prev = ear.prev;
        // After the last clip the three survivors are emitted untested, so their state is no
        // longer needed.
        if (clip < n - 4)
        {
            // Two updates are enough: the other states depend on links that did not change and on
            // the points of all records, clipped ones included.
            ComputeEarState(r, ear.prev, grid.get());
            ComputeEarState(r, ear.next, grid.get());
            if (useGrid)
            {
                offer(ear.prev);
                offer(ear.next);
            }
        }
    }
    // The three survivors form a ring, so the first active one describes the last triangle.
    for (int i = 0; i < n; ++i)
    {
        const EarRecord& rec = r[static_cast<size_t>(i)];
        if (!rec.active)
            continue;
        out.insert(out.end(),
                   {r[static_cast<size_t>(rec.prev)].index, rec.index, r[static_cast<size_t>(rec.next)].index});
        break;
    }
    return true;
}

double Side(double ax, double ay, double bx, double by, double px, double py)
{
    // Sign of the dot product of (p - a) with the perpendicular of (b - a).
    return (px - ax) * (-(by - ay)) + (py - ay) * (bx - ax);
}

bool SegmentsCross(const TriangulationPoint& h, const TriangulationPoint& p, const TriangulationPoint& e1,
                   const TriangulationPoint& e2)
{
    // Two ends strictly on one side of the other segment's line rule a crossing out. A zero never
    // does, so a mere touch blocks the bridge.
    const double s1 = Side(h.x, h.y, p.x, p.y, e1.x, e1.y), s2 = Side(h.x, h.y, p.x, p.y, e2.x, e2.y);
    if ((s1 > 0 && s2 > 0) || (s1 < 0 && s2 < 0))
        return false;
    const double t1 = Side(e1.x, e1.y, e2.x, e2.y, h.x, h.y), t2 = Side(e1.x, e1.y, e2.x, e2.y, p.x, p.y);
    if ((t1 > 0 && t2 > 0) || (t1 < 0 && t2 < 0))
        return false;
    return true;
}

bool Equal(const TriangulationPoint& a, const TriangulationPoint& b) { return a.x == b.x && a.y == b.y; }

} // namespace

bool TriangulatePolygon(const TriangulationPolygon& polygon, std::vector<int>& triangles)
{
    return Triangulate(polygon, triangles, true);
}

bool TriangulatePolygonPlainScan(const TriangulationPolygon& polygon, std::vector<int>& triangles)
{
    return Triangulate(polygon, triangles, false);
}

bool JoinPolygonHoles(const std::vector<TriangulationPolygon>& input, std::vector<TriangulationPolygon>& output)
{
    if (std::none_of(input.begin(), input.end(), [](const TriangulationPolygon& p) { return p.hole; }))
    {
        output.insert(output.end(), input.begin(), input.end());
        return true;
    }
    std::vector<TriangulationPolygon> work = input;
    for (;;)
    {
        // The hole point with the largest x of all goes first. The other holes then lie at or left
        // of h while the bridge runs to the right, which is why the visibility loop may pass over
        // holes.
        int holePoly = -1, holePoint = -1;
        for (int q = 0; q < static_cast<int>(work.size()); ++q)
        {
            if (!work[static_cast<size_t>(q)].hole)
                continue;
            const auto& pts = work[static_cast<size_t>(q)].points;
            for (int k = 0; k < static_cast<int>(pts.size()); ++k)
                if (holePoly < 0 || pts[static_cast<size_t>(k)].x >
                                        work[static_cast<size_t>(holePoly)].points[static_cast<size_t>(holePoint)].x)
                {
                    holePoly = q;
                    holePoint = k;
                }
        }
        if (holePoly < 0)
            break;
        const TriangulationPoint h = work[static_cast<size_t>(holePoly)].points[static_cast<size_t>(holePoint)];
        int bestPoly = -1, bestPoint = -1;
        double bestCos = -INFINITY;
        for (int q = 0; q < static_cast<int>(work.size()); ++q)
        {
            const auto& poly = work[static_cast<size_t>(q)];
            if (poly.hole)
                continue;
            const int m = static_cast<int>(poly.points.size());
            for (int k = 0; k < m; ++k)
            {
                const TriangulationPoint& p = poly.points[static_cast<size_t>(k)];
                if (!(p.x > h.x))
                    continue;
                const TriangulationPoint& a = poly.points[static_cast<size_t>((k + m - 1) % m)];
                const TriangulationPoint& b = poly.points[static_cast<size_t>((k + 1) % m)];
                // h must lie within the interior angle at p: left of both edges at a convex
                // corner, left of either one otherwise. Once a bridge has put p in the ring twice,
                // this tells the two copies apart.
                const double tAPH = Turn(a.x, a.y, p.x, p.y, h.x, h.y), tPBH = Turn(p.x, p.y, b.x, b.y, h.x, h.y);
                const bool inCone =
                    Turn(a.x, a.y, p.x, p.y, b.x, b.y) > 0 ? (tAPH > 0 && tPBH > 0) : (tAPH > 0 || tPBH > 0);
                if (!inCone)
                    continue;
                const double len = std::hypot(p.x - h.x, p.y - h.y);
                const double c = len > 0 ? (p.x - h.x) / len : 0.0;
                // Dropping worse-aligned points here saves the edge scan. An equal cosine goes on,
                // so among visible equals the last one wins.
                if (bestPoly >= 0 && c < bestCos)
                    continue;
                bool visible = true;
                for (const auto& other : work)
                {
                    if (other.hole || !visible)
                        continue;
                    const int on = static_cast<int>(other.points.size());
                    for (int e = 0; e < on && visible; ++e)
                    {
                        const TriangulationPoint& e1 = other.points[static_cast<size_t>(e)];
                        const TriangulationPoint& e2 = other.points[static_cast<size_t>((e + 1) % on)];
                        // Edges that end at h or p meet the bridge there anyway and would count as
                        // crossings.
                        if (Equal(e1, h) || Equal(e1, p) || Equal(e2, h) || Equal(e2, p))
                            continue;
                        if (SegmentsCross(h, p, e1, e2))
                            visible = false;
                    }
                }
                if (!visible)
                    continue;
                bestPoly = q;
                bestPoint = k;
                bestCos = c;
            }
        }
        if (bestPoly < 0)
            return false;
        const auto& outer = work[static_cast<size_t>(bestPoly)].points;
        const auto& holePts = work[static_cast<size_t>(holePoly)].points;
        TriangulationPolygon joined;
        const int nOuter = static_cast<int>(outer.size()), mHole = static_cast<int>(holePts.size());
        joined.points.reserve(static_cast<size_t>(nOuter + mHole + 2));
        for (int k = 0; k <= bestPoint; ++k)
            joined.points.push_back(outer[static_cast<size_t>(k)]);
        // Walks the whole hole and repeats its starting point, as the next loop repeats the outer
        // bridge point. With 4 outer and 4 hole points, bestPoint 1 and holePoint 2, the order is
        // o0 o1 h2 h3 h0 h1 h2 o1 o2 o3: 10 points.
        for (int k = 0; k <= mHole; ++k)
            joined.points.push_back(holePts[static_cast<size_t>((holePoint + k) % mHole)]);
        for (int k = bestPoint; k < nOuter; ++k)
            joined.points.push_back(outer[static_cast<size_t>(k)]);
        // The higher position is erased first so that the lower one stays valid. outer and holePts
        // must not be used from here on.
        const int first = std::max(bestPoly, holePoly), second = std::min(bestPoly, holePoly);
        work.erase(work.begin() + first);
        work.erase(work.begin() + second);
        // joined is not marked as a hole, so it can take in the next one; each round uses up one
        // hole, which ends the loop.
        work.push_back(std::move(joined));
    }
    output.insert(output.end(), work.begin(), work.end());
    return true;
}

} // namespace Geometry2D
