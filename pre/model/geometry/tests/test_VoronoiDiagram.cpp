// Voronoi diagram generator: edge cases and invariants on random and degenerate site sets.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "VoronoiDiagram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

using namespace Geometry2D;

namespace {

// Checks the Voronoi generator on small hand-computed cases, on large random and degenerate site
// sets, and under failing allocations. Diagram ties a generated diagram to a scope: the
// constructor generates it, Cell walks one site's edge list, and the destructor frees it.
// CheckInvariants builds on that to test properties that hold for any input, first cell by cell,
// then over the whole box, then with random probe points. The allocation test calls the generator
// directly, because it needs its own allocator and the return value.
struct Diagram {
    VoronoiDiagram d;
    Diagram(const std::vector<VoronoiPoint>& pts, const VoronoiRect* box) {
        GenerateVoronoiDiagram(static_cast<int>(pts.size()), pts.data(), box, nullptr, nullptr, VoronoiAllocDefault,
                               VoronoiFreeDefault, &d);
    }
    ~Diagram() { FreeVoronoiDiagram(&d); }
    // The index counts the surviving sites in the generator's sweep order, not the input order;
    // VoronoiSite::index leads back to the input. The pointers refer to memory of the diagram and
    // end with it.
    std::vector<const VoronoiCellEdge*> Cell(int i) const {
        std::vector<const VoronoiCellEdge*> c;
        for (const VoronoiCellEdge* e = VoronoiSites(d)[i].edges; e; e = e->next) c.push_back(e);
        return c;
    }
};

// Twice the signed area of the triangle o, a, b, positive when b lies left of the line from o to
// a: (0,0), (1,0), (0,1) gives 1. The float coordinates are widened before subtracting, so the
// differences are not rounded to float.
double Cross(VoronoiPoint o, VoronoiPoint a, VoronoiPoint b) {
    return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

// Checks every cell of the diagram (closed, counter-clockwise, convex, holds its site), that the
// areas add up to the box, and that probe points lie in the cell of their nearest site.
void CheckInvariants(const std::vector<VoronoiPoint>& pts, const VoronoiRect& box, const char* name, int expectedSites) {
    Diagram dg(pts, &box);
    const VoronoiDiagram& d = dg.d;
    ASSERT_EQ(d.numSites, expectedSites) << name;
    const VoronoiSite* sites = VoronoiSites(d);
    const double scale = std::max({std::fabs(box.max.x), std::fabs(box.max.y), std::fabs(box.min.x), std::fabs(box.min.y), 1.0f});
    // A length tolerance that grows with the coordinates, as float rounding does: for a box up to
    // 100 it is 7.68e-4. Cross yields an area, so the side tests below multiply by scale once
    // more, giving 0.0768.
    const double tol = 64 * 1.2e-7 * scale;
    const double boxArea = (double(box.max.x) - box.min.x) * (double(box.max.y) - box.min.y);
    double areaSum = 0;
    // Ends the cell loop after five bad cells, so that one systematic error does not flood the
    // log. Cells left out are then missing from areaSum too.
    int bad = 0;
    for (int i = 0; i < d.numSites && bad < 5; ++i) {
        const auto cell = dg.Cell(i);
        if (cell.size() < 3) {
            ++bad;
            ADD_FAILURE() << name << ": cell " << i << " has " << cell.size() << " edges";
            continue;
        }
        double area = 0;
        for (size_t k = 0; k < cell.size(); ++k) {
            const VoronoiCellEdge* e = cell[k];
            const VoronoiCellEdge* n = cell[(k + 1) % cell.size()];
            if (std::fabs(e->pos[1].x - n->pos[0].x) > tol || std::fabs(e->pos[1].y - n->pos[0].y) > tol) {
                ++bad;
                ADD_FAILURE() << name << ": cell " << i << " not closed at edge " << k;
                break;
            }
            // Sums a fan of triangles around the site. Taking the next edge's start instead of
            // this edge's end makes the polygon close exactly, even where the two differ within
            // the tolerance.
            area += Cross(sites[i].p, e->pos[0], n->pos[0]) / 2;
            // Convex and counter-clockwise, with its site inside: every side has the site on its left.
            if (Cross(e->pos[0], e->pos[1], sites[i].p) < -tol * scale) {
                ++bad;
                ADD_FAILURE() << name << ": site " << i << " right of its cell edge " << k;
                break;
            }
        }
        EXPECT_GT(area, 0) << name << " cell " << i;
        areaSum += area;
    }
    // Cells that each pass could still overlap or leave gaps; the sum of their areas reveals that.
    EXPECT_NEAR(areaSum, boxArea, 1e-3 * boxArea) << name;
    // Probes away from cell borders lie in their nearest site's cell.
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> ux(box.min.x, box.max.x), uy(box.min.y, box.max.y);
    for (int probe = 0; probe < 200; ++probe) {
        const VoronoiPoint q{ux(rng), uy(rng)};
        int best = -1, second = -1;
        // With a single site secondD stays infinite, so no probe is skipped below.
        double bestD = INFINITY, secondD = INFINITY;
        for (int i = 0; i < d.numSites; ++i) {
            const double dd = std::hypot(double(q.x) - sites[i].p.x, double(q.y) - sites[i].p.y);
            if (dd < bestD) {
                second = best;
                secondD = bestD;
                best = i;
                bestD = dd;
            } else if (dd < secondD) {
                second = i;
                secondD = dd;
            }
        }
        (void)second;
        // On a border the two distances are equal, and their difference grows at most twice as
        // fast as the distance from it. With scale 100 a kept probe is therefore at least 0.05
        // from each bisector of its nearest site.
        if (secondD - bestD < 1e-3 * scale) continue; // too close to a cell border
        const auto cell = dg.Cell(best);
        bool inside = true;
        for (const VoronoiCellEdge* e : cell)
            if (Cross(e->pos[0], e->pos[1], q) < -tol * scale) inside = false;
        EXPECT_TRUE(inside) << name << ": probe " << q.x << "," << q.y;
    }
}

} // namespace

TEST(VoronoiDiagram, NoSiteAndOneSite) {
    const VoronoiRect box{{0, 0}, {4, 3}};
    Diagram none({}, &box);
    EXPECT_EQ(none.d.numSites, 0);
    Diagram one({{1, 1}}, &box);
    ASSERT_EQ(one.d.numSites, 1);
    const auto cell = one.Cell(0);
    ASSERT_EQ(cell.size(), 4u);
    // The edge list starts at the lower left corner and runs counter-clockwise. Edges on the box
    // have no neighbour.
    const VoronoiPoint starts[4] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(cell[k]->pos[0].x, starts[k].x) << k;
        EXPECT_EQ(cell[k]->pos[0].y, starts[k].y) << k;
        EXPECT_EQ(cell[k]->neighbour, nullptr);
    }
}

TEST(VoronoiDiagram, TwoSites) {
    const VoronoiRect box{{0, 0}, {4, 2}};
    Diagram two({{3, 1}, {1, 1}}, &box);
    ASSERT_EQ(two.d.numSites, 2);
    const VoronoiSite* s = VoronoiSites(two.d);
    EXPECT_EQ(s[0].index, 1); // sweep order: equal y, smaller x first
    EXPECT_EQ(s[1].index, 0);
    for (int i = 0; i < 2; ++i) {
        const auto cell = two.Cell(i);
        ASSERT_EQ(cell.size(), 4u) << i;
        int bisector = 0;
        double area = 0;
        for (size_t k = 0; k < cell.size(); ++k) {
            if (cell[k]->neighbour) {
                ++bisector;
                EXPECT_FLOAT_EQ(cell[k]->pos[0].x, 2.0f);
            }
            // The bisector x = 2 cuts the 4 by 2 box into two squares of side 2. Around a site in
            // the middle, four triangles of area 1 add up to 4.
            area += Cross(s[i].p, cell[k]->pos[0], cell[k]->pos[1]) / 2;
        }
        EXPECT_EQ(bisector, 1);
        EXPECT_NEAR(area, 4.0, 1e-5);
    }
}

TEST(VoronoiDiagram, PruningAndBox) {
    const VoronoiRect box{{0, 0}, {10, 10}};
    // Floats near 5 are about 4.8e-7 apart, so 5 + 5e-8f rounds to 5 and the second site is an
    // exact duplicate of the first.
    Diagram dup({{5, 5}, {5 + 5e-8f, 5}, {2, 2}}, &box);
    EXPECT_EQ(dup.d.numSites, 2);
    // Sites on the border or a corner of the box stay; the two outside it, at x = 11 and y = -0.5,
    // are dropped.
    Diagram border({{0, 5}, {10, 10}, {11, 5}, {5, -0.5f}, {5, 5}}, &box);
    EXPECT_EQ(border.d.numSites, 3);
    for (int i = 0; i < border.d.numSites; ++i) EXPECT_NE(VoronoiSites(border.d)[i].index, 2);
    // Sweep order with the input indices.
    Diagram order({{3, 2}, {1, 1}, {2, 1}, {0, 3}}, &box);
    ASSERT_EQ(order.d.numSites, 4);
    // Sorted by y, then x: (1,1), (2,1), (3,2), (0,3).
    const int expected[4] = {1, 2, 0, 3};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(VoronoiSites(order.d)[i].index, expected[i]);
    // Without a box: the bounds rounded outwards plus 10.
    Diagram free({{0.5f, -1.5f}, {3.2f, 2.7f}}, nullptr);
    // For x, 0.5 rounds down to 0 and 3.2 up to 4, giving -10 and 14; for y, -1.5 becomes -2 and
    // 2.7 becomes 3, giving -12 and 13.
    EXPECT_EQ(free.d.min.x, -10.0f);
    EXPECT_EQ(free.d.min.y, -12.0f);
    EXPECT_EQ(free.d.max.x, 14.0f);
    EXPECT_EQ(free.d.max.y, 13.0f);
    // A box without width or one that is not finite gives an empty diagram.
    const VoronoiRect flat{{0, 0}, {0, 10}};
    Diagram none({{0, 5}}, &flat);
    EXPECT_EQ(none.d.numSites, 0);
    EXPECT_EQ(VoronoiSites(none.d), nullptr);
    // Sites with a NaN or infinite coordinate are dropped one by one, which leaves (3,3).
    Diagram nanSites({{NAN, 1}, {1, INFINITY}, {3, 3}}, &box);
    EXPECT_EQ(nanSites.d.numSites, 1);
}

TEST(VoronoiDiagram, InvariantsOnRandomAndDegenerateSets) {
    // One generator feeds the random sets in turn, so inserting or reordering a set changes the
    // points of those after it.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(0, 1);
    struct Set {
        const char* name;
        VoronoiRect box;
        std::vector<VoronoiPoint> pts;
        int sites = 0; // expected survivors; 0: all
    };
    std::vector<Set> sets;
    for (auto [w, h] : {std::pair{100.0f, 100.0f}, {400.0f, 25.0f}, {10.0f, 1000.0f}}) {
        Set s{"uniform", {{0, 0}, {w, h}}, {}};
        for (int i = 0; i < 3000; ++i) s.pts.push_back({u(rng) * w, u(rng) * h});
        sets.push_back(s);
    }
    {
        Set s{"uniform 10^4", {{-50, -50}, {50, 50}}, {}};
        for (int i = 0; i < 10000; ++i) s.pts.push_back({u(rng) * 100 - 50, u(rng) * 100 - 50});
        sets.push_back(s);
    }
    {
        Set s{"jittered grid", {{0, 0}, {60, 30}}, {}};
        for (int i = 0; i < 60; ++i)
            for (int j = 0; j < 30; ++j) s.pts.push_back({i + 0.5f + (u(rng) - 0.5f) * 0.25f, j + 0.5f + (u(rng) - 0.5f) * 0.25f});
        sets.push_back(s);
    }
    {
        Set s{"exact grid", {{0, 0}, {40, 40}}, {}};
        for (int i = 0; i < 40; ++i)
            for (int j = 0; j < 40; ++j) s.pts.push_back({i + 0.5f, j + 0.5f});
        sets.push_back(s);
    }
    {
        Set s{"cocircular", {{-20, -20}, {20, 20}}, {}};
        // The step is 2 pi / 64, so the sites go once round a circle of radius 10 and many
        // bisectors nearly meet at its centre, where one more site is added.
        for (int i = 0; i < 64; ++i) s.pts.push_back({10 * std::cos(i * 0.0981748f), 10 * std::sin(i * 0.0981748f)});
        s.pts.push_back({0, 0});
        sets.push_back(s);
    }
    {
        Set s{"collinear rows", {{0, 0}, {100, 10}}, {}};
        for (int r = 0; r < 3; ++r)
            for (int i = 0; i < 100; ++i) s.pts.push_back({i + 0.5f, 2.0f + 3 * r});
        sets.push_back(s);
    }
    {
        Set s{"clusters", {{0, 0}, {50, 50}}, {}};
        for (int c = 0; c < 200; ++c) {
            const VoronoiPoint centre{1 + u(rng) * 48, 1 + u(rng) * 48};
            for (int k = 0; k < 3; ++k) s.pts.push_back({centre.x + k * 4e-7f, centre.y + (k % 2) * 3e-7f});
        }
        s.sites = 200; // each cluster keeps one site
        sets.push_back(s);
    }
    for (const Set& s : sets) CheckInvariants(s.pts, s.box, s.name, s.sites ? s.sites : static_cast<int>(s.pts.size()));
}

TEST(VoronoiDiagram, AllocationFailureLeavesAnEmptyDiagram) {
    struct Counter {
        int left;
        int live = 0;
    };
    const auto allocFn = [](void* ctx, size_t bytes) -> void* {
        auto* c = static_cast<Counter*>(ctx);
        // A budget of 2 lets two calls through and fails from the third on. Only successful
        // allocations count as live.
        if (c->left-- <= 0) return nullptr;
        ++c->live;
        return std::malloc(bytes);
    };
    const auto freeFn = [](void* ctx, void* p) {
        --static_cast<Counter*>(ctx)->live;
        std::free(p);
    };
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> u(0, 100);
    std::vector<VoronoiPoint> pts;
    for (int i = 0; i < 2000; ++i) pts.push_back({u(rng), u(rng)});
    const VoronoiRect box{{0, 0}, {100, 100}};
    for (int budget : {0, 1, 2, 5, 20}) {
        Counter c{budget};
        VoronoiDiagram d;
        EXPECT_FALSE(GenerateVoronoiDiagram(static_cast<int>(pts.size()), pts.data(), &box, nullptr, &c, allocFn, freeFn, &d));
        EXPECT_EQ(d.internal, nullptr);
        EXPECT_EQ(d.numSites, 0);
        // Nothing was freed by the caller here: after a failure the generator itself has to have
        // released what it had obtained.
        EXPECT_EQ(c.live, 0) << budget;
    }
    Counter plenty{1 << 30};
    VoronoiDiagram d;
    EXPECT_TRUE(GenerateVoronoiDiagram(static_cast<int>(pts.size()), pts.data(), &box, nullptr, &plenty, allocFn, freeFn, &d));
    EXPECT_EQ(d.numSites, 2000);
    EXPECT_GT(VoronoiPeakBytes(d), 16384u);
    // The call names neither allocator nor context, so the diagram has to remember both; plenty
    // must therefore outlive it.
    FreeVoronoiDiagram(&d);
    EXPECT_EQ(plenty.live, 0);
}
