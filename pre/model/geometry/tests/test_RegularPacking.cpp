// Regular disk packing: the lattice table, hostile input and a property test of overlap and
// containment.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "RegularPacking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

using namespace Geometry2D;

namespace {
// Writes each edge as start x, start y, end x, end y, and the modulo adds the edge from the last
// point to the first. Four corners become 16 numbers.
std::vector<double> Outline(const std::vector<std::pair<double, double>>& pts) {
    std::vector<double> o;
    for (size_t i = 0; i < pts.size(); ++i) {
        const auto a = pts[i], b = pts[(i + 1) % pts.size()];
        o.insert(o.end(), {a.first, a.second, b.first, b.second});
    }
    return o;
}

// Counts the edges crossed by a ray towards larger x; an odd count means inside. For (1, 1) in the
// square 0 to 10 just the right edge is crossed. An edge counts when exactly one end lies above y,
// so a shared vertex is not counted twice, and horizontal edges drop out before the division by yj
// - yi.
bool InsideEvenOdd(const std::vector<std::pair<double, double>>& poly, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const auto [xi, yi] = poly[i];
        const auto [xj, yj] = poly[j];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}
} // namespace

TEST(RegularPacking, Table) {
    const auto square = Outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const auto mode1 = GenerateRegularPacking(square, 1.0, 1);
    // Centres lie one diameter apart at 1, 3, 5, 7 and 9 both ways, and each disk takes three
    // numbers: x, y, radius. The list runs row by row with x changing fastest.
    ASSERT_EQ(mode1.size(), 25u * 3);
    for (int j = 0, k = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i, k += 3) {
            EXPECT_DOUBLE_EQ(mode1[k], 1 + 2 * i);
            EXPECT_DOUBLE_EQ(mode1[k + 1], 1 + 2 * j);
            EXPECT_DOUBLE_EQ(mode1[k + 2], 1.0);
        }
    const auto mode3 = GenerateRegularPacking(square, 1.0, 3);
    // Rows are sqrt(3) apart and odd rows shift by one radius. The sixth row is at 5 * 1.732 =
    // 8.66 and a seventh at 10.39 would be outside. Even rows hold 0, 2, 4, 6 and 8: a centre on
    // the left edge counts, one on the right edge at 10 does not.
    ASSERT_EQ(mode3.size(), 30u * 3);
    for (int j = 0, k = 0; j < 6; ++j)
        for (int i = 0; i < 5; ++i, k += 3) {
            EXPECT_DOUBLE_EQ(mode3[k], (j % 2 ? 1 : 0) + 2 * i);
            EXPECT_NEAR(mode3[k + 1], j * std::sqrt(3.0), 1e-12);
        }
    const auto mode2 = GenerateRegularPacking(square, 1.0, 2);
    ASSERT_FALSE(mode2.empty());
    // For each centre the closest other centre must be exactly one diameter away, so no disk
    // overlaps another and none stands loose.
    for (size_t a = 0; a < mode2.size(); a += 3) {
        double nearest = INFINITY;
        for (size_t b = 0; b < mode2.size(); b += 3)
            if (a != b) nearest = std::min(nearest, std::hypot(mode2[a] - mode2[b], mode2[a + 1] - mode2[b + 1]));
        EXPECT_NEAR(nearest, 2.0, 1e-12);
    }
    const auto two = Outline({{0, 0}, {10, 0}});
    std::vector<double> thirteen = square;
    thirteen.push_back(1);
    // Thirteen numbers are three whole edges and one number over, a length that no list of
    // complete edges can have.
    thirteen.resize(13);
    // Each row breaks one precondition and must give an empty list: too few edges, a broken edge,
    // a radius that is not positive and finite, or a mode outside 1 to 5. The radius 1e-9 is
    // positive but would need about 5e9 disks in a row.
    for (const auto& [o, r, mode] : std::vector<std::tuple<std::vector<double>, double, int>>{
             {std::vector<double>(square.begin(), square.begin() + 8), 1.0, 1}, {thirteen, 1.0, 1}, {square, -1.0, 1},
             {square, 1.0, 0}, {square, 1.0, 6}, {square, 0.0, 1}, {square, 1e-9, 3}, {square, NAN, 2}, {square, INFINITY, 1}})
        EXPECT_TRUE(GenerateRegularPacking(o, r, mode).empty()) << r << " " << mode;
    // The lattice builders refuse such input themselves when called directly. A side of 1e9 with
    // radius 1e-3 would take 5e11 disks.
    EXPECT_TRUE(GenerateRhombicLattice(0, 0, 10, 10, 0).empty());
    EXPECT_TRUE(GenerateHexColumnLattice(0, 0, 1e9, 1e9, 1e-3).empty());
}

TEST(RegularPacking, NoOverlapAndCentresInside) {
    std::mt19937 rng(8);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<std::vector<std::pair<double, double>>> shapes;
    std::vector<std::pair<double, double>> convex, concave;
    for (int i = 0; i < 40; ++i) {
        const double a = 2 * std::numbers::pi * i / 40;
        convex.push_back({10 * std::cos(a), 6 * std::sin(a)});
        // The radius varies from 5 to 8 between neighbouring vertices, which dents the outline,
        // while the angles still rise steadily and keep it simple.
        const double rad = 5 + 3 * u(rng);
        concave.push_back({rad * std::cos(a) + 1, rad * std::sin(a) - 2});
    }
    shapes.push_back(convex);
    shapes.push_back(concave);
    for (size_t s = 0; s < shapes.size(); ++s)
        for (int mode = 1; mode <= 5; ++mode) {
            const auto disks = GenerateRegularPacking(Outline(shapes[s]), 0.37, mode);
            // More than 30 numbers means more than ten disks. Without this an empty result would
            // pass the loops below unchecked.
            ASSERT_GT(disks.size(), 30u) << s << " " << mode;
            for (size_t a = 0; a < disks.size(); a += 3) {
                EXPECT_TRUE(InsideEvenOdd(shapes[s], disks[a], disks[a + 1]));
                // Starting at a + 3 visits each pair once. Touching disks are 0.74 apart in exact
                // arithmetic, so the factor 1 - 1e-12 leaves room for rounding.
                for (size_t b = a + 3; b < disks.size(); b += 3)
                    EXPECT_GE(std::hypot(disks[a] - disks[b], disks[a + 1] - disks[b + 1]), 2 * 0.37 * (1 - 1e-12)) << mode;
            }
        }
    // A ring: outer circle counter-clockwise, inner circle clockwise; no centre in the hole.
    std::vector<std::pair<double, double>> outer, inner;
    for (int i = 0; i < 64; ++i) {
        const double a = 2 * std::numbers::pi * i / 64;
        outer.push_back({8 * std::cos(a), 8 * std::sin(a)});
        inner.push_back({4 * std::cos(-a), 4 * std::sin(-a)});
    }
    std::vector<double> ring = Outline(outer);
    const std::vector<double> hole = Outline(inner);
    // Each outline already closes on itself, so joining the lists adds no edge between the two
    // circles.
    ring.insert(ring.end(), hole.begin(), hole.end());
    for (int mode = 1; mode <= 5; ++mode) {
        const auto disks = GenerateRegularPacking(ring, 0.5, mode);
        ASSERT_GT(disks.size(), 30u) << mode;
        for (size_t a = 0; a < disks.size(); a += 3) {
            // InsideEvenOdd takes a single closed ring, so being in the ring area is checked as
            // inside the outer circle and not inside the inner one.
            EXPECT_TRUE(InsideEvenOdd(outer, disks[a], disks[a + 1])) << mode;
            EXPECT_FALSE(InsideEvenOdd(inner, disks[a], disks[a + 1])) << mode;
        }
    }
}
