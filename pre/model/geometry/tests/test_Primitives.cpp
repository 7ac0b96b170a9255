// Geometry primitives: assertions, VertData areas, segment polygons, tolerant lookups.
#include "Geometry2D.h"
#include "GeometryDiagnostics.h"
#include "TolerantPointGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Geometry2D;

TEST(GeometryPrimitives, AssertionTextsGoThroughTheSink)
{
    DiagnosticsCapture capture;
    const Point2D p{3, 4};
    EXPECT_EQ(p[0], 3);
    EXPECT_EQ(p[1], 4);
    EXPECT_EQ(capture.Out(), "");
    // An index out of range reports through the sink, then still returns 0.0, so execution goes on
    // after the assertion.
    EXPECT_EQ(p[2], 0.0);
    // The whole text is compared, line number and file name included, so a change to either one in
    // the message fails here.
    EXPECT_EQ(capture.Out(), "ERROR!! Assert (i >= 0 && i < 2) failed\n on line 98\n in file Geometry2D/Point2D\n");
    capture.Clear();
    // The NaN makes the length NaN, and NaN >= 0 is false, which is what trips the assertion. That
    // y is still 1.0 shows that the components were not divided by that length.
    Vector2D v{std::numeric_limits<double>::quiet_NaN(), 1.0};
    v.Normalize();
    EXPECT_EQ(capture.Out(), "ERROR!! Assert (len >= 0) failed\n on line 247\n in file Geometry2D/Vector2D\n");
    EXPECT_EQ(v.y, 1.0);
}

TEST(GeometryPrimitives, SegmentRecord)
{
    DiagnosticsCapture capture;
    // A segment without length gets the direction (0, 0) instead of the NaN that 0 / 0 would give,
    // and raises no assertion.
    const Segment2D zero({2, 3}, {2, 3}, 7, -1);
    EXPECT_EQ(zero.direction.x, 0.0);
    EXPECT_EQ(zero.direction.y, 0.0);
    EXPECT_EQ(zero.bounds.minX, 2.0);
    EXPECT_EQ(zero.bounds.maxX, 2.0);
    EXPECT_EQ(zero.bounds.minY, 3.0);
    EXPECT_EQ(zero.bounds.maxY, 3.0);
    EXPECT_EQ(capture.Out(), "");
    // A 3-4-5 triangle: the length is 5, so the direction is 3 / 5 and -4 / 5. The second endpoint
    // supplies the lower bound of y.
    const Segment2D s({0, 0}, {3, -4}, 1, 1);
    EXPECT_DOUBLE_EQ(s.direction.x, 0.6);
    EXPECT_DOUBLE_EQ(s.direction.y, -0.8);
    EXPECT_EQ(s.bounds.minY, -4.0);
    EXPECT_TRUE(s.splits.empty());
    EXPECT_DOUBLE_EQ(PrecisionTableEntry(kPrecisionLevel), KernelTolerance);
    EXPECT_DOUBLE_EQ(PrecisionTableEntry(0), 0.1);
    EXPECT_DOUBLE_EQ(PrecisionTableEntry(1), 0.1);
}

TEST(GeometryPrimitives, VertDataArea)
{
    // Four floats make one edge, x and y of its start and then of its end. Both lists describe a 2
    // by 3 rectangle, and the result is 6 for either direction of travel.
    const std::vector<float> ccw{0, 0, 2, 0, 2, 0, 2, 3, 2, 3, 0, 3, 0, 3, 0, 0};
    std::vector<float> cw{0, 0, 0, 3, 0, 3, 2, 3, 2, 3, 2, 0, 2, 0, 0, 0};
    EXPECT_DOUBLE_EQ(ComputeVertDataArea(ccw), 6.0);
    EXPECT_DOUBLE_EQ(ComputeVertDataArea(cw), 6.0);
    EXPECT_EQ(ComputeVertDataArea({}), 0.0);
    // 4k + 1 to 4k + 3 floats: the trailing group is ignored.
    const std::vector<float> firstTwo(ccw.begin(), ccw.begin() + 8);
    for (int extra = 1; extra <= 3; ++extra)
    {
        std::vector<float> data = ccw;
        for (int i = 0; i < extra; ++i)
            data.push_back(100.0f);
        EXPECT_DOUBLE_EQ(ComputeVertDataArea(data), 6.0) << extra;
        // The first two edges do not close a ring, so the result is compared with that of the bare
        // list instead of a fixed number.
        std::vector<float> partial = firstTwo;
        for (int i = 0; i < extra; ++i)
            partial.push_back(5.0f);
        EXPECT_DOUBLE_EQ(ComputeVertDataArea(partial), ComputeVertDataArea(firstTwo)) << extra;
    }
}

TEST(GeometryPrimitives, SegmentPolygonSetSegments)
{
    SegmentPolygon2D polygon;
    std::vector<Point2D> three{{0, 0}, {1, 0}, {1, 1}};
    // Three points cannot be paired into segments. The polygon stays empty and the caller's vector
    // keeps its content.
    polygon.SetSegments(three);
    EXPECT_EQ(polygon.count, 0);
    EXPECT_EQ(three.size(), 3u);
    EXPECT_TRUE(polygon.endpoints.empty());
    std::vector<Point2D> four{{0, 0}, {1, 0}, {1, 0}, {1, 2}};
    // Four points are two segments, and an accepted list is taken out of the caller's vector,
    // which is empty afterwards.
    polygon.SetSegments(four);
    EXPECT_EQ(polygon.count, 2);
    EXPECT_TRUE(four.empty());
    EXPECT_EQ(polygon.bounds.maxY, 2.0);
    std::vector<Point2D> none;
    // An empty list brings count from 2 to 0 while the four old endpoints remain, so count, not
    // the size of endpoints, tells how many segments are valid.
    polygon.SetSegments(none);
    EXPECT_EQ(polygon.count, 0);
    EXPECT_EQ(polygon.endpoints.size(), 4u); // former endpoints kept
}

TEST(GeometryPrimitives, SegmentKeyLessComparesPairs)
{
    const SegmentKeyLess less{1e-6};
    const double a[4] = {0, 0, 1, 1};
    // The differences from a are 5e-7 and 9e-7, both under 1e-6, so neither key is less than the
    // other and an ordered container treats them as one key. In c the 0.5 decides.
    const double b[4] = {0.0000005, 0, 1, 1.0000009};
    const double c[4] = {0, 0.5, 1, 1};
    EXPECT_FALSE(less(a, b));
    EXPECT_FALSE(less(b, a));
    EXPECT_TRUE(less(a, c));
    EXPECT_FALSE(less(c, a));
}

TEST(GeometryPrimitives, PointIndexMapEntries)
{
    PointIndexMap map;
    map[{1, 1}] = 5;
    EXPECT_EQ((map[{1.0000009, 1.0000005}]), 5);
    // A y that is 1.1e-6 off misses the entry. The lookup then creates one holding 0, which is why
    // the size is 2 afterwards; reading with brackets can grow the map.
    EXPECT_EQ((map[{1, 1.0000011}]), 0);
    EXPECT_EQ(map.size(), 2u);
    map[{2, 2}] = 9;
    EXPECT_EQ((map[{2.0000009, 1.9999995}]), 9);
    EXPECT_EQ(map.size(), 3u);
}

TEST(GeometryPrimitives, TolerantGridKeepsTheFirstPoint)
{
    // A chain of points each within the tolerance of the next: the first entered keeps its number,
    // and a point within the tolerance of two stored points finds the earlier one.
    TolerantPointGrid grid(1e-7);
    EXPECT_EQ(grid.FindOrInsert({0, 0}, 0), 0);
    EXPECT_EQ(grid.FindOrInsert({0.8e-7, 0}, 1), 0);
    // This point is 1.6e-7 from the first and gets a number of its own. Had the matched point at
    // 0.8e-7 been stored as well, it would have caught this one and returned 0.
    EXPECT_EQ(grid.FindOrInsert({1.6e-7, 0}, 1), 1);
    // Point 1 is nearer, 0.7e-7 against 0.9e-7, but the earlier number wins.
    EXPECT_EQ(grid.FindOrInsert({0.9e-7, 0}, 2), 0);
    EXPECT_EQ(grid.FindOrInsert({2.5e-7, 0}, 2), 1);
    // Across cell borders and at survey and far coordinates.
    const double bases[] = {-3.3e-7, 1e-7 * 7, 1.5e-7, 123456.789, -5.0e3};
    for (double base : bases)
    {
        TolerantPointGrid g(1e-7);
        g.Insert({base, base}, 0);
        // The tolerance holds for each coordinate separately: offsets of 0.98e-7 and 0.5e-7 are
        // about 1.1e-7 apart in a straight line and still match. One coordinate beyond 1e-7 is
        // enough for -1.
        EXPECT_EQ(g.Find({base + 0.98e-7, base - 0.5e-7}), 0) << base;
        EXPECT_EQ(g.Find({base - 0.98e-7, base + 0.97e-7}), 0) << base;
        EXPECT_EQ(g.Find({base + 2.1e-7, base}), -1) << base;
        EXPECT_EQ(g.Find({base, base - 1.2e-7}), -1) << base;
    }
}
