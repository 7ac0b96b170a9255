// Disk-generation kernels of the enlargement solver.
#include "SeedKernels.h"

#include "ParallelTeam.h"
#include "PolygonTriangulation.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Geometry2D
{

namespace
{
// Turns an outline with obstacle segments into random seed points, and clears the flags of regions
// that lie within oriented strips. For seeds, a square grid over the outline's bounds is reduced
// to the cells inside it, a box tree finds the cells near each obstacle so that those it touches
// can be dropped, and points are sampled from what is left. For strips, each region is represented
// by one interior point taken from its triangulation. Results pass between the steps as flag
// arrays parallel to the cells or regions; the parallel loops write only their own elements of
// them.
constexpr int kMaxShrinkSteps = 400;     // 0.8^400 ~ 1e-39: far below any useful cell size
constexpr int kMaxSeedPoints = 10000000; // more requested points are refused
} // namespace

// Builds the strip's local frame around the segment from a to b. For (0,0) to (3,4) and width 2
// the direction is (0.6, 0.8), the normal (-0.8, 0.6), halfLength 2.5, area 10 and centre (1.5,
// 2). Coinciding points skip the division, leave the frame at its defaults and give area 0.
OrientedStrip2D::OrientedStrip2D(Point2D a, Point2D b, double width)
{
    const Point2D d = b - a;
    const double len = std::hypot(d.x, d.y);
    if (len != 0)
    {
        direction = {d.x / len, d.y / len};
        normal = {-d.y / len, d.x / len};
        halfLength = len / 2;
    }
    halfWidth = width / 2;
    area = len * width;
    centre = 0.5 * (a + b);
}

// Frees both subtrees and, if bit 0 of flags is set, the node itself, which must then come from
// new. Without the bit the node survives as one without children.
void Box2DTreeNode::DeleteTree(unsigned flags)
{
    if (left)
        left->DeleteTree(1u);
    if (right)
        right->DeleteTree(1u);
    left = right = nullptr;
    if (flags & 1u)
        delete this;
}

// Returns a, b, c with a*a + b*b = 1, so that a*x + b*y + c is a signed distance; the tree query
// and the corner test depend on this. Through (0,0) and (4,3) it gives (0.6, -0.8, 0), and (0,5)
// evaluates to -4.
Line2D LineThroughTwoPoints(double x1, double y1, double x2, double y2)
{
    // An infinite slope is avoided here; two equal points also end up as a vertical line.
    if (x1 == x2)
        return {1.0, 0.0, -x1};
    const double k = (y2 - y1) / (x2 - x1);
    const double s = std::sqrt(k * k + 1);
    return {k / s, -1 / s, (y1 - k * x1) / s};
}

std::vector<Box2D> BuildGridCells(const Box2D& bounds, double size)
{
    if (!(std::isfinite(size) && size > 0))
        return {};
    const double rowsD = std::ceil(std::fabs(bounds.maxY - bounds.minY) / size);
    const double colsD = std::ceil(std::fabs(bounds.maxX - bounds.minX) / size);
    // Tested as doubles before the casts, and negated so that NaN is refused too. A box without
    // width or height has a product of 0 and gets no cells.
    if (!(rowsD * colsD > 0) || !(rowsD * colsD <= kMaxGridCells))
        return {};
    const long long rows = static_cast<long long>(rowsD), cols = static_cast<long long>(colsD);
    std::vector<Box2D> cells(static_cast<size_t>(rows * cols));
#pragma omp parallel num_threads(VorexParallel::TeamFor(cols, 1)) if (cols > 16)
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(dynamic, 1) nowait
        // Cells are stored column by column, j running fastest. A 10 by 4 box with size 3 has 4
        // columns and 2 rows, so i = 2, j = 1 goes to position 5, and the last column reaches 2
        // past the box. Each slot is written once, so the threads need no lock.
        for (long long i = 0; i < cols; ++i)
            for (long long j = 0; j < rows; ++j)
                cells[static_cast<size_t>(i * rows + j)] = {bounds.minX + i * size, bounds.minY + j * size,
                                                            bounds.minX + (i + 1) * size, bounds.minY + (j + 1) * size};
    }
    return cells;
}

namespace
{

// The point test of MarkCellsInsidePolygon for every point of one height: the crossings of the
// segments straddling that height, sorted, each with the larger x of its segment, and the segment
// ends near that height. Same answers as testing the segments one by one (ClassifyPoint).
class HeightClassifier
{
public:
    HeightClassifier(double y, const SegmentPolygon2D& polygon, double eps) : m_eps(eps)
    {
        const size_t count = std::min(static_cast<size_t>(std::max(polygon.count, 0)), polygon.endpoints.size() / 2);
        for (size_t k = 0; k < count; ++k)
        {
            const Point2D q = polygon.endpoints[2 * k], p = polygon.endpoints[2 * k + 1];
            for (const Point2D& e : {q, p})
                if (std::fabs(e.y - y) <= eps)
                    m_nearEnds.push_back(e.x);
            // The half-open comparison counts a vertex exactly at y for only one of two segments
            // passing through it, and skips horizontal segments, so the division never meets a
            // zero. From (0,0) to (4,2) at y = 1 the entry is crossing 2 with larger x 4.
            if ((y < q.y) != (y < p.y))
                m_crossings.push_back({(p.x - q.x) * (y - q.y) / (p.y - q.y) + q.x, std::max(q.x, p.x)});
        }
        std::sort(m_crossings.begin(), m_crossings.end());
    }

    // Nearness to the outline is settled before parity, since a point within eps of a crossing
    // could fall on either side by rounding.
    OutlinePosition Classify(double x) const
    {
        for (double ex : m_nearEnds)
            if (std::fabs(ex - x) <= m_eps)
                return OutlinePosition::OnOutline;
        // Crossings within eps of x count as "on" unless their segment lies wholly left of x.
        auto it =
            std::lower_bound(m_crossings.begin(), m_crossings.end(), std::pair<double, double>{x - m_eps, -INFINITY});
        for (; it != m_crossings.end() && it->first <= x + m_eps; ++it)
            if (!(x > it->second))
                return OutlinePosition::OnOutline;
        // Counts the crossings strictly right of x; an odd number means inside. With crossings at
        // 0 and 4, x = 1 has one to its right and is inside, x = -1 has two and is outside.
        const auto right = m_crossings.end() - std::upper_bound(m_crossings.begin(), m_crossings.end(),
                                                                std::pair<double, double>{x, INFINITY});
        return right % 2 == 1 ? OutlinePosition::Inside : OutlinePosition::Outside;
    }

private:
    double m_eps;
    std::vector<std::pair<double, double>> m_crossings;
    std::vector<double> m_nearEnds;
};

} // namespace

// Sets the flag of a cell whose centre is inside and whose four corners are inside or on the
// outline. Flags are only ever raised here, so the caller must pass them zeroed.
void MarkCellsInsidePolygon(std::vector<int>& flags, const std::vector<Box2D>& cells, double size,
                            const SegmentPolygon2D& polygon)
{
    const size_t n = std::min(cells.size(), flags.size());
    const double eps = 1e-7;
    // Cells are handled in groups of equal minY (a grid row): the four heights a cell tests are
    // shared by the whole row, so each row's crossings are formed once.
    std::vector<size_t> order(n);
    for (size_t k = 0; k < n; ++k)
        order[k] = k;
    // Sorting positions instead of cells keeps flags and cells aligned; the tie on position makes
    // the order strict.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return cells[a].minY < cells[b].minY || (cells[a].minY == cells[b].minY && a < b);
    });
    std::vector<size_t> groupStart;
    for (size_t k = 0; k < n; ++k)
        if (k == 0 || !(cells[order[k]].minY == cells[order[k - 1]].minY))
            groupStart.push_back(k);
    // The end marker lets group g span groupStart[g] to groupStart[g + 1]. With no cells it is the
    // only entry and groups is 0.
    groupStart.push_back(n);
    const long long groups = static_cast<long long>(groupStart.size()) - 1;
#pragma omp parallel num_threads(VorexParallel::TeamFor(groups, 1)) if (groups > 8)
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(dynamic, 1) nowait
        for (long long g = 0; g < groups; ++g)
        {
            // Heights: minY, maxY, centre and minY + size; maxY and the centre may differ per cell
            // only through rounding, so classifiers are made per distinct height, on demand.
            std::vector<std::pair<double, HeightClassifier>> made;
            // The returned reference points into made and may dangle after the next call that adds
            // a height, so use it at once as below. NaN is matched explicitly because it never
            // equals itself and would add a new entry each time.
            const auto at = [&](double y) -> const HeightClassifier& {
                for (const auto& [height, c] : made)
                    if (height == y || (std::isnan(height) && std::isnan(y)))
                        return c;
                made.emplace_back(y, HeightClassifier(y, polygon, eps));
                return made.back().second;
            };
            for (size_t k = groupStart[static_cast<size_t>(g)]; k < groupStart[static_cast<size_t>(g) + 1]; ++k)
            {
                const size_t cell = order[k];
                const Box2D& c = cells[cell];
                const double cy = (c.minY + c.maxY) / 2;
                if (at(cy).Classify((c.minX + c.maxX) / 2) != OutlinePosition::Inside)
                    continue;
                if (at(c.maxY).Classify(c.maxX) == OutlinePosition::Outside)
                    continue;
                if (at(c.minY).Classify(c.minX) == OutlinePosition::Outside)
                    continue;
                if (at(c.minY).Classify(c.minX + size) == OutlinePosition::Outside)
                    continue;
                if (at(c.minY + size).Classify(c.minX) == OutlinePosition::Outside)
                    continue;
                flags[cell] = 1;
            }
        }
    }
}

// Each segment ends where the next edge starts, and the modulo closes the loop, so the edges' own
// to fields are not used. A loop of 3 edges yields 6 ends.
SegmentPolygon2D Region2D::ToSegmentPolygon() const
{
    std::vector<Point2D> ends;
    for (const Loop2D* loop : loops)
    {
        const size_t n = loop->edges.size();
        for (size_t i = 0; i < n; ++i)
        {
            ends.push_back((*points)[static_cast<size_t>(loop->edges[i].from)]);
            ends.push_back((*points)[static_cast<size_t>(loop->edges[(i + 1) % n].from)]);
        }
    }
    SegmentPolygon2D polygon;
    polygon.SetSegments(ends);
    return polygon;
}

// Finds a point inside the region from a single triangle, treating the first loop as the outer
// boundary and later ones as holes. point is written only on success.
bool Region2D::InteriorPoint(Point2D& point) const
{
    if (loops.empty() || !points)
        return false;
    const auto at = [&](int v) { return (*points)[static_cast<size_t>(v)]; };
    Point2D a, b, c;
    if (loops.size() == 1 && loops[0]->edges.size() == 3)
    {
        a = at(loops[0]->edges[0].from);
        // A lone triangle needs no triangulation; its corners follow from two edges, provided they
        // are chained.
        b = at(loops[0]->edges[0].to);
        c = at(loops[0]->edges[1].to);
    }
    else
    {
        std::vector<TriangulationPolygon> input;
        for (size_t l = 0; l < loops.size(); ++l)
        {
            TriangulationPolygon poly;
            poly.hole = l > 0;
            // The vertex number travels along as index, so the triangles can be looked up in
            // points again.
            for (const Edge2D& e : loops[l]->edges)
                poly.points.push_back({at(e.from).x, at(e.from).y, e.from});
            input.push_back(std::move(poly));
        }
        std::vector<TriangulationPolygon> joined;
        if (!JoinPolygonHoles(input, joined))
            return false;
        std::vector<int> triangles;
        // Only the first triangle is used, so a polygon that stops part way still serves if it
        // produced one.
        for (const TriangulationPolygon& poly : joined)
            if (!TriangulatePolygon(poly, triangles))
                break;
        if (triangles.size() < 3)
            return false; // no triangle: no point, the caller skips the region
        a = at(triangles[0]);
        b = at(triangles[1]);
        c = at(triangles[2]);
    }
    // Weights 0.6, 0.2 and 0.2 are positive and sum to 1, which keeps the point off the edges of a
    // proper triangle: (0,0), (5,0), (0,5) gives (1,1).
    point = a + 0.2 * (b - a) + 0.2 * (c - a);
    return true;
}

// Clears the flag of a region that lies in one of the strips its outer loop borders with side -1.
// Flags are never raised, so earlier exclusions stand.
void MarkFractureStripRegions(std::vector<int>& flags, const std::vector<Region2D>& regions,
                              const std::vector<OrientedStrip2D>& strips)
{
    const long long n = static_cast<long long>(std::min(regions.size(), flags.size()));
#pragma omp parallel num_threads(VorexParallel::TeamFor(n, 1)) if (n > 64)
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(static) nowait
        for (long long j = 0; j < n; ++j)
        {
            const Region2D& region = regions[static_cast<size_t>(j)];
            if (region.loops.empty())
                continue;
            // A set, because several edges may carry the same strip id and each strip needs one
            // test. The ids are positions in strips.
            std::set<uint32_t> ids;
            for (const Edge2D& e : region.loops[0]->edges)
                if (e.segment && e.segment->side == -1)
                    ids.insert(e.segment->id);
            if (ids.empty())
                continue;
            Point2D p;
            if (!region.InteriorPoint(p))
                continue;
            for (uint32_t g : ids)
            {
                if (g >= strips.size())
                    continue;
                const OrientedStrip2D& s = strips[g];
                const Point2D d = p - s.centre;
                // Projects the point onto the strip's axes. The area limit, with 1 percent of
                // slack, keeps a larger region whose sample point merely happens to fall in the
                // strip.
                if (region.area <= 1.01 * s.area && std::fabs(Dot(d, AsPoint(s.direction))) < s.halfLength &&
                    std::fabs(Dot(d, AsPoint(s.normal))) < s.halfWidth)
                {
                    flags[static_cast<size_t>(j)] = 0;
                    break;
                }
            }
        }
    }
}

// Reorders items in place, and leaves refer to them by position, so items must stay unchanged
// while the tree is in use. The caller owns the result and releases it with DeleteTree(1u). An
// empty range, such as last = -1, gives null.
Box2DTreeNode* BuildBox2DTree(std::vector<IndexedBox2D>& items, int first, int last, int leafSize)
{
    if (last < first || first < 0 || last >= static_cast<int>(items.size()))
        return nullptr;
    auto* node = new Box2DTreeNode;
    for (int i = first; i <= last; ++i)
    {
        node->bounds.Add({items[static_cast<size_t>(i)].box.minX, items[static_cast<size_t>(i)].box.minY});
        node->bounds.Add({items[static_cast<size_t>(i)].box.maxX, items[static_cast<size_t>(i)].box.maxY});
    }
    const int count = last - first + 1;
    // At least 1, so that a leafSize of 0 still ends the recursion.
    if (count <= std::max(leafSize, 1))
    {
        node->count = count;
        node->first = first;
        return node;
    }
    const bool byX = node->bounds.maxX - node->bounds.minX >= node->bounds.maxY - node->bounds.minY;
    // Only the split at the median matters (the order is a strict total one, so each half holds
    // the same items as after a full sort); partitioning keeps the build O(n log n).
    const int mid = (first + last) / 2;
    // Sums of min and max stand for doubled centres. For positions 0 to 9 the middle is 4, which
    // leaves 5 items on each side; with two or more items neither half is empty.
    std::nth_element(items.begin() + first, items.begin() + mid, items.begin() + last + 1,
                     [byX](const IndexedBox2D& a, const IndexedBox2D& b) {
                         const double ca = byX ? a.box.minX + a.box.maxX : a.box.minY + a.box.maxY;
                         const double cb = byX ? b.box.minX + b.box.maxX : b.box.minY + b.box.maxY;
                         return ca < cb || (ca == cb && a.index < b.index);
                     });
    node->left = BuildBox2DTree(items, first, mid, leafSize);
    node->right = BuildBox2DTree(items, mid + 1, last, leafSize);
    return node;
}

// Appends the numbers of boxes that may touch the segment whose box is query and whose line is
// line. This is a coarse filter, so the caller still checks corners, and it must empty hits
// between queries.
void QueryBox2DTree(const Box2D& query, const Line2D& line, const std::vector<IndexedBox2D>& items,
                    const Box2DTreeNode* node, std::vector<int>& hits)
{
    if (!node)
        return;
    // A positive count marks a leaf; inner nodes only lead on to their children.
    if (node->count > 0)
    {
        for (int i = node->first; i < node->first + node->count; ++i)
        {
            const Box2D& b = items[static_cast<size_t>(i)].box;
            if (!b.OverlapsWithTolerance(query, 3))
                continue;
            const double cx = (b.minX + b.maxX) / 2, cy = (b.minY + b.maxY) / 2;
            // The left side is half the diagonal of a square with the box's longer side, so a line
            // farther from the centre cannot reach the box. For a 2 by 2 box that is about 1.414:
            // distance 1.2 is kept, 1.5 dropped.
            if (std::max(b.maxX - b.minX, b.maxY - b.minY) * 0.7071067811865476 >
                std::fabs(line.a * cx + line.b * cy + line.c))
                hits.push_back(items[static_cast<size_t>(i)].index);
        }
        return;
    }
    if (node->left && node->left->bounds.OverlapsWithTolerance(query, kPrecisionLevel))
        QueryBox2DTree(query, line, items, node->left, hits);
    if (node->right && node->right->bounds.OverlapsWithTolerance(query, kPrecisionLevel))
        QueryBox2DTree(query, line, items, node->right, hits);
}

// radius is both input and output: it sets the first cell size and returns as half the spacing of
// the candidates actually used. Refused input leaves it unchanged.
std::vector<Point2D> GenerateRandomSeedPoints(const SegmentPolygon2D& outline,
                                              const std::vector<ObstacleSegment>& obstacles, double& radius, int n,
                                              std::mt19937* engine)
{
    if (n < 1 || n > kMaxSeedPoints || !(std::isfinite(radius) && radius > 0) || outline.count <= 0)
        return {};
    const Box2D& bounds = outline.bounds;
    const double width = std::fabs(bounds.maxX - bounds.minX), height = std::fabs(bounds.maxY - bounds.minY);
    if (!(std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0))
        return {};
    double h = 2 * radius;
    int shrink = 0;
    // Shrinks the cells until the box holds more than 2n of them, as some will be lost to the
    // outline and obstacles. For a 10 by 10 box, radius 1 and n = 20, h = 2 gives 25 cells, and h
    // = 1.6 gives 49, which exceeds 40.
    while (std::ceil(height / h) * std::ceil(width / h) <= 2.0 * n)
    {
        if (++shrink > kMaxShrinkSteps)
            return {};
        h *= 0.8;
    }
    const std::vector<Box2D> cells = BuildGridCells(bounds, h);
    if (cells.empty())
        return {};
    std::vector<int> flags(cells.size(), 0);
    MarkCellsInsidePolygon(flags, cells, h, outline);

    std::vector<IndexedBox2D> items;
    for (size_t k = 0; k < cells.size(); ++k)
        if (flags[k])
            items.push_back({static_cast<int>(k), cells[k]});
    // No cell left: no tree, and nothing for the obstacles to remove.
    Box2DTreeNode* root = BuildBox2DTree(items, 0, static_cast<int>(items.size()) - 1, 4);
    if (root)
    {
        std::vector<int> hits;
        hits.reserve(10);
        for (const ObstacleSegment& o : obstacles)
        {
            const Box2D q = Box2D::FromPoints({o.x1, o.y1}, {o.x2, o.y2});
            const Line2D line = LineThroughTwoPoints(o.x1, o.y1, o.x2, o.y2);
            hits.clear();
            QueryBox2DTree(q, line, items, root, hits);
            for (int cell : hits)
            {
                // An earlier obstacle may have removed the cell already; the tree is not updated
                // for that.
                if (!flags[static_cast<size_t>(cell)])
                    continue;
                const Box2D& c = cells[static_cast<size_t>(cell)];
                const Point2D corners[4] = {
                    {c.minX, c.minY}, {c.maxX, c.maxY}, {c.minX + h, c.minY}, {c.minX, c.minY + h}};
                int above = 0, below = 0;
                for (const Point2D& p : corners)
                {
                    const double v = line.a * p.x + line.b * p.y + line.c;
                    above += v > 1e-4;
                    below += v < -1e-4;
                }
                // A cell stays only if all four corners are clearly on one side. A line through
                // its middle gives two above and two below, and one along its edge leaves two
                // corners near 0; both remove it.
                if (above != 4 && below != 4)
                    flags[static_cast<size_t>(cell)] = 0;
            }
        }
        root->DeleteTree(1u);
    }
    long long v = 0;
    for (int f : flags)
        v += f;
    const long long flagged = v;
    // With 0 the subdivision loop below would never end. The result is still empty, as no cell is
    // flagged.
    if (v == 0)
        v = 1;

    std::vector<Point2D> candidates;
    if (v < n)
    {
        int k = 1;
        // Finds the smallest k >= 1 for which splitting each cell into 2^k by 2^k yields n
        // candidates. With v = 10 and n = 100, k = 1 gives 40 and k = 2 gives 160, so the spacing
        // is h / 4 and the radius h / 8.
        while ((1LL << (2 * k)) * v < n)
            ++k;
        const long long m = 1LL << k;
        const double sub = h / static_cast<double>(m);
        candidates.reserve(static_cast<size_t>(flagged * m * m));
        for (size_t c = 0; c < cells.size(); ++c)
        {
            if (!flags[c])
                continue;
            for (long long i = 0; i < m; ++i)
                for (long long j = 0; j < m; ++j)
                    candidates.push_back({cells[c].minX + (i + 0.5) * sub, cells[c].minY + (j + 0.5) * sub});
        }
        radius = sub / 2;
    }
    else
    {
        for (size_t c = 0; c < cells.size(); ++c)
            if (flags[c])
                candidates.push_back({(cells[c].minX + cells[c].maxX) / 2, (cells[c].minY + cells[c].maxY) / 2});
        radius = h / 2;
        // Exactly enough cells: all are taken, and a passed engine is not advanced.
        if (v == n)
            return candidates;
    }
    // Selection sampling keeps the candidate order and makes every subset equally likely.
    std::mt19937 own;
    if (!engine)
    {
        std::random_device device;
        own.seed(device());
    }
    // A passed engine is used by reference, so its state moves on and the caller controls
    // repeatability.
    std::mt19937& rng = engine ? *engine : own;
    std::vector<Point2D> result;
    long long wanted = std::min<long long>(n, static_cast<long long>(candidates.size()));
    result.reserve(static_cast<size_t>(wanted));
    long long left = static_cast<long long>(candidates.size());
    for (const Point2D& p : candidates)
    {
        if (wanted == 0)
            break;
        // Takes the candidate with probability wanted / left: for 2 out of 3, a draw of 0 or 1
        // from 0 to 2. Once wanted equals left every draw succeeds, so the full number is reached.
        if (std::uniform_int_distribution<long long>(0, left - 1)(rng) < wanted)
        {
            result.push_back(p);
            --wanted;
        }
        // Must drop for rejected candidates as well, or the later probabilities would be too low.
        --left;
    }
    return result;
}

} // namespace Geometry2D
