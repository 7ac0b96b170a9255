// Circle and ring outlines.
#include "CircleOutlines.h"
#include "Geometry2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Geometry2D;

namespace
{
// Checks the circle and ring generators against values worked out by hand: point counts, closed
// loops, areas, rotation and rejected input. The cases build their parameters with one helper that
// puts the centre at (2, -1), so expected coordinates are offsets from there unless a case moves
// it. Loops are checked for exact closure, while positions and areas are compared within
// float-sized tolerances.
ArcParameters Arc(double a, double b, int n, double rotation = 0.0)
{
    ArcParameters p;
    p.startAngle = a;
    p.endAngle = b;
    p.segmentCount = n;
    p.rotationAngle = rotation;
    p.locationX = 2.0;
    p.locationY = -1.0;
    return p;
}

// Every segment ends where the next starts, the last where the first starts (per loop).
void ExpectClosed(const std::vector<float>& v, size_t loopSegments)
{
    ASSERT_EQ(v.size() % 4, 0u);
    const size_t n = v.size() / 4;
    for (size_t first = 0; first < n; first += loopSegments)
        for (size_t i = 0; i < loopSegments; ++i)
        {
            const size_t j = first + (i + 1) % loopSegments;
            // Compared exactly, not nearly: the shared point has to be the same float on both
            // sides, or the outline would have a hairline gap.
            EXPECT_EQ(v[4 * (first + i) + 2], v[4 * j]);
            EXPECT_EQ(v[4 * (first + i) + 3], v[4 * j + 1]);
        }
}

// Area of a regular n-gon as n triangles of r * r * sin(2 * pi / n) / 2; n = 4 and r = 1 give 2.
// The outline is this polygon, so the circle's own area would be the wrong reference.
double PolygonArea(int n, double r) { return 0.5 * n * r * r * std::sin(2 * std::numbers::pi / n); }
} // namespace

TEST(CircleOutlines, CircleTable)
{
    const std::vector<float> full = MakeCircleVertData(Arc(0, 360, 36), 3.0);
    ASSERT_EQ(full.size(), 36u * 4);
    ExpectClosed(full, 36);
    // A sweep beyond one turn must give the same single loop, not a second one laid over it.
    EXPECT_EQ(MakeCircleVertData(Arc(0, 720, 36), 3.0), full);
    EXPECT_NEAR(ComputeVertDataArea(full), PolygonArea(36, 3.0), 1e-4);
    EXPECT_FLOAT_EQ(full[0], 5.0f);
    EXPECT_FLOAT_EQ(full[1], -1.0f);

    const std::vector<float> quarter = MakeCircleVertData(Arc(0, 90, 4), 1.0);
    // Four arc steps have five points, and the centre makes six, so the closed loop has six
    // segments.
    ASSERT_EQ(quarter.size(), 6u * 4);
    ExpectClosed(quarter, 6);
    EXPECT_FLOAT_EQ(quarter[0], 2.0f); // the centre first
    EXPECT_FLOAT_EQ(quarter[1], -1.0f);
    EXPECT_NEAR(quarter[4 * 5], 2.0f, 1e-6f); // the arc ends at 90 degrees
    EXPECT_NEAR(quarter[4 * 5 + 1], 0.0f, 1e-6f);

    // 300 to 60 degrees: the 120-degree sector through 0 degrees.
    const std::vector<float> through = MakeCircleVertData(Arc(300, 60, 4), 1.0);
    // The steps are 30 degrees, so segments 1 to 5 start at 300, 330, 0, 30 and 60 degrees.
    ASSERT_EQ(through.size(), 6u * 4);
    EXPECT_NEAR(through[4 * 1], 2.0 + std::cos(300 * std::numbers::pi / 180), 1e-6);
    EXPECT_NEAR(through[4 * 3], 3.0f, 1e-6f); // arc point 2 at 0 degrees
    EXPECT_NEAR(through[4 * 3 + 1], -1.0f, 1e-6f);
    EXPECT_NEAR(through[4 * 5], 2.0 + std::cos(60 * std::numbers::pi / 180), 1e-6);
    EXPECT_NEAR(through[4 * 5 + 1], -1.0 + std::sin(60 * std::numbers::pi / 180), 1e-6);
}

TEST(CircleOutlines, RingTable)
{
    const int n = 24;
    const std::vector<float> ring = MakeRingVertData(Arc(0, 360, n), 2.0, 1.0);
    ASSERT_EQ(ring.size(), 2u * n * 4);
    // A full ring is two separate loops of n segments, the outer one and the inner one.
    ExpectClosed(ring, n);
    EXPECT_NEAR(ComputeVertDataArea(ring), PolygonArea(n, 2.0) - PolygonArea(n, 1.0), 1e-4);
    const std::vector<float> sector = MakeRingVertData(Arc(10, 100, n), 2.0, 1.0);
    // A sector is a single loop instead: n + 1 points on each arc, here 25 + 25 = 50 segments.
    ASSERT_EQ(sector.size(), (2u * n + 2) * 4);
    ExpectClosed(sector, 2 * n + 2);
}

TEST(CircleOutlines, Rotation)
{
    const std::vector<float> plain = MakeCircleVertData(Arc(0, 360, 12), 1.0);
    // Exact equality holds only if a full turn is skipped, since the computed sine of 2 * pi is
    // not exactly 0.
    EXPECT_EQ(MakeCircleVertData(Arc(0, 360, 12, 360), 1.0), plain);
    EXPECT_EQ(MakeCircleVertData(Arc(0, 360, 12, -360), 1.0), plain);
    ArcParameters p = Arc(0, 360, 4, 90);
    p.locationX = 0;
    p.locationY = 0;
    const std::vector<float> turned = MakeCircleVertData(p, 1.0);
    EXPECT_NEAR(turned[0], 0.0f, 1e-7f); // (1, 0) becomes (0, 1)
    EXPECT_NEAR(turned[1], 1.0f, 1e-7f);
    p.rotationCenterX = 1.0;
    p.rotationCenterY = 1.0;
    const std::vector<float> aboutCentre = MakeCircleVertData(p, 1.0);
    EXPECT_NEAR(aboutCentre[0], 2.0f, 1e-6f); // (1, 0) about (1, 1) becomes (2, 1)
    EXPECT_NEAR(aboutCentre[1], 1.0f, 1e-6f);
}

TEST(CircleOutlines, BadCounts)
{
    EXPECT_TRUE(MakeCircleVertData(Arc(0, 360, -3), 1.0).empty());
    EXPECT_TRUE(MakeRingVertData(Arc(0, 360, -3), 2.0, 1.0).empty());
    EXPECT_TRUE(MakeRingVertData(Arc(0, 90, -3), 2.0, 1.0).empty());
    // A sector with a negative count still yields its centre, as one segment from (2, -1) to
    // itself, unlike the full circle and both ring forms above.
    const std::vector<float> centreOnly = MakeCircleVertData(Arc(0, 90, -3), 1.0);
    EXPECT_EQ(centreOnly, (std::vector<float>{2, -1, 2, -1}));
    // The values just outside the accepted range at either end; unlike -3, they leave the sector
    // empty too.
    for (int n : {0, kMaxArcSegments + 1})
    {
        EXPECT_TRUE(MakeCircleVertData(Arc(0, 360, n), 1.0).empty()) << n;
        EXPECT_TRUE(MakeCircleVertData(Arc(0, 90, n), 1.0).empty()) << n;
        EXPECT_TRUE(MakeRingVertData(Arc(0, 360, n), 2.0, 1.0).empty()) << n;
        EXPECT_TRUE(MakeRingVertData(Arc(0, 90, n), 2.0, 1.0).empty()) << n;
    }
    EXPECT_TRUE(MakeCircleVertData(Arc(NAN, 90, 8), 1.0).empty());
    EXPECT_TRUE(MakeRingVertData(Arc(0, INFINITY, 8), 2.0, 1.0).empty());
}
