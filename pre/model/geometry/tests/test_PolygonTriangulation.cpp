// Polygon triangulation: the ear-clipping table, hole joining and a property test against the
// plain scan.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "PolygonTriangulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

using namespace Geometry2D;

namespace {
// Points are numbered upward from first, so a hole made with first = 4 carries on after an outer
// ring numbered 0 to 3. The triangulator reports these numbers and not positions in the list,
// hence 7, 8, 9 in the first case of the table.
TriangulationPolygon Poly(std::initializer_list<std::pair<double, double>> pts, bool hole = false, int first = 0) {
    TriangulationPolygon p;
    p.hole = hole;
    int i = first;
    for (auto [x, y] : pts) p.points.push_back({x, y, i++});
    return p;
}

// Shoelace sum: counter-clockwise rings come out positive and clockwise ones negative. The hole
// (1,1), (1,3), (3,3), (3,1) gives -4, so adding a hole's value to the outer ring's value takes
// the hole away.
double SignedArea(const TriangulationPolygon& p) {
    double a = 0;
    for (size_t i = 0; i < p.points.size(); ++i) {
        const auto& u = p.points[i];
        const auto& v = p.points[(i + 1) % p.points.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2;
}
} // namespace

TEST(PolygonTriangulation, Table) {
    std::vector<int> tris;
    EXPECT_TRUE(TriangulatePolygon(Poly({{5, 5}, {0, 0}, {9, 1}}, false, 7), tris));
    EXPECT_EQ(tris, (std::vector<int>{7, 8, 9}));
    tris.clear();
    EXPECT_TRUE(TriangulatePolygon(Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), tris));
    // Each triple reads previous, tip, next. The ear at vertex 0 goes first, between 3 and 1, and
    // what is left of the ring is 1, 2, 3, which gives 3, 1, 2.
    EXPECT_EQ(tris, (std::vector<int>{3, 0, 1, 3, 1, 2}));
    tris.clear();
    // The same square listed clockwise is refused, and nothing may have been appended to the
    // output by then.
    EXPECT_FALSE(TriangulatePolygon(Poly({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), tris));
    EXPECT_TRUE(tris.empty());
    EXPECT_FALSE(TriangulatePolygon(Poly({{0, 0}, {1, 0}}), tris));

    const std::vector<TriangulationPolygon> plain{Poly({{0, 0}, {1, 0}, {1, 1}})};
    std::vector<TriangulationPolygon> out;
    EXPECT_TRUE(JoinPolygonHoles(plain, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].points.size(), 3u);

    const std::vector<TriangulationPolygon> withHole{Poly({{0, 0}, {4, 0}, {4, 4}, {0, 4}}),
                                                     Poly({{1, 1}, {1, 3}, {3, 3}, {3, 1}}, true, 4)};
    out.clear();
    ASSERT_TRUE(JoinPolygonHoles(withHole, out));
    ASSERT_EQ(out.size(), 1u);
    // The bridge leaves the outer ring at (4,4), enters the hole at (3,3), goes round it and
    // returns over the same two points. That makes 4 + 4 + 2 = 10 points, and the bridge itself
    // encloses no area.
    const std::vector<std::pair<double, double>> expected{{0, 0}, {4, 0}, {4, 4}, {3, 3}, {3, 1},
                                                          {1, 1}, {1, 3}, {3, 3}, {4, 4}, {0, 4}};
    ASSERT_EQ(out[0].points.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(out[0].points[i].x, expected[i].first) << i;
        EXPECT_EQ(out[0].points[i].y, expected[i].second) << i;
    }
    EXPECT_FALSE(out[0].hole);
    tris.clear();
    ASSERT_TRUE(TriangulatePolygon(out[0], tris));
    double area = 0;
    for (size_t t = 0; t < tris.size(); t += 3) {
        const auto& a = out[0].points;
        // The joined ring lists the bridge ends twice, so this takes the first point with the
        // wanted index; an index that is not there falls back to the first point of the ring.
        const auto find = [&](int idx) { for (const auto& p : a) if (p.index == idx) return p; return a[0]; };
        const auto p = find(tris[t]), q = find(tris[t + 1]), r = find(tris[t + 2]);
        // Half the cross product keeps its sign, so a clockwise triangle would lower the sum. The
        // square gives 16 and the hole takes 4 from it.
        area += ((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
    EXPECT_DOUBLE_EQ(area, 12.0); // the ring only

    // A hole that no outer point can see fails and leaves the output untouched.
    const std::vector<TriangulationPolygon> blind{Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), Poly({{5, 5}, {5, 6}, {6, 6}}, true)};
    // The joined ring of the previous case is still in out and has to go before emptiness can
    // prove anything about the failing call.
    out.clear();
    EXPECT_FALSE(JoinPolygonHoles(blind, out));
    EXPECT_TRUE(out.empty());
}

TEST(PolygonTriangulation, StarShapedPolygonsWithHoles) {
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> u(0, 1);
    const int sizes[] = {10, 40, 200, 1000, 10000};
    for (int n : sizes) {
        for (int holes = 0; holes <= 3; ++holes) {
            // Star-shaped outer polygon around the origin; holes are small squares near it, where
            // every radius is at least 0.5.
            TriangulationPolygon outer;
            // One counter runs through the outer ring and all holes, so each index is unique and
            // can address the coordinate table directly.
            int next = 0;
            for (int i = 0; i < n; ++i) {
                // Vertex i stays between 0.2 and 0.8 of its own angular slot, so the angles
                // strictly increase and the ring is simple and counter-clockwise. With n = 10
                // neighbours are at most 1.6 slots apart, or 57.6 degrees, and a chord between two
                // radii of 0.6 stays 0.6 * cos(28.8 degrees), about 0.526, from the origin.
                const double a = 2 * std::numbers::pi * (i + 0.2 + 0.6 * u(rng)) / n;
                const double rad = 0.6 + 0.4 * u(rng);
                outer.points.push_back({rad * std::cos(a), rad * std::sin(a), next++});
            }
            std::vector<TriangulationPolygon> input{outer};
            double expected = SignedArea(outer);
            for (int h = 0; h < holes; ++h) {
                // The centres sit at x = -0.25, -0.05 and 0.15. Squares of side 0.08 therefore
                // keep a gap of 0.12, and the farthest corner, (-0.29, 0.14) at worst, is about
                // 0.32 from the origin, inside the outer ring.
                const double cx = -0.25 + 0.2 * h, cy = 0.2 * (u(rng) - 0.5), s = 0.04;
                TriangulationPolygon hole;
                hole.hole = true;
                // The corners run clockwise, against the outer ring, so SignedArea gives -0.0064
                // for each hole and the expected area shrinks by that much.
                for (auto [dx, dy] : {std::pair{-s, -s}, {-s, s}, {s, s}, {s, -s}}) hole.points.push_back({cx + dx, cy + dy, next++});
                expected += SignedArea(hole);
                input.push_back(hole);
            }
            std::vector<TriangulationPolygon> joined;
            ASSERT_TRUE(JoinPolygonHoles(input, joined)) << n << " " << holes;
            std::vector<std::pair<double, double>> coords(static_cast<size_t>(next));
            for (const auto& p : input)
                for (const auto& q : p.points) coords[static_cast<size_t>(q.index)] = {q.x, q.y};
            double area = 0;
            for (const auto& p : joined) {
                std::vector<int> tris;
                ASSERT_TRUE(TriangulatePolygon(p, tris)) << n << " " << holes;
                // A ring of m points yields m - 2 triangles. Ten outer points and one hole make 10
                // + 4 + 2 = 16 points, so 14 triangles and 42 indices.
                EXPECT_EQ(tris.size(), 3 * (p.points.size() - 2));
                // Both methods must cut the same ears in the same order, not merely cover the same
                // area. The 10000-point rings skip the plain scan and rest on the count,
                // orientation and area checks.
                if (n <= 1000) {
                    std::vector<int> plain;
                    ASSERT_TRUE(TriangulatePolygonPlainScan(p, plain));
                    EXPECT_EQ(tris, plain) << n << " " << holes;
                }
                for (size_t t = 0; t < tris.size(); t += 3) {
                    const auto [ax, ay] = coords[static_cast<size_t>(tris[t])];
                    const auto [bx, by] = coords[static_cast<size_t>(tris[t + 1])];
                    const auto [cx, cy] = coords[static_cast<size_t>(tris[t + 2])];
                    const double a = ((bx - ax) * (cy - ay) - (cx - ax) * (by - ay)) / 2;
                    // The total alone could hide a folded triangle cancelled by an overlap; with
                    // each area positive it cannot.
                    EXPECT_GT(a, 0) << n << " " << holes;
                    area += a;
                }
            }
            EXPECT_NEAR(area, expected, 1e-9 * expected) << n << " " << holes;
        }
    }
}
