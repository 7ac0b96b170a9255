// Hit tests of the view picks: polygon with boundary tolerance, nearness to a segment, end
// points within a distance, and the pick rectangle's edges.
#include "SelectionGeometry.h"

#include <gtest/gtest.h>

namespace
{
// The unit square as a closed edge list.
const std::vector<double> kSquare{0, 0, 1, 0, 1, 0, 1, 1, 1, 1, 0, 1, 0, 1, 0, 0};

TEST(SelectionGeometry, PointInPolygonWithTolerance)
{
    struct Case
    {
        double x, y, tolerance;
        bool inside;
    } cases[] = {
        {0.5, 0.5, 0.001, true},     // interior
        {1.0005, 0.5, 0.001, true},  // 0.0005 outside the right edge: within the tolerance
        {0.5, -0.0009, 0.001, true}, // below the bottom edge, within
        {1.002, 0.5, 0.001, false},  // beyond the tolerance
        {1.0005, 0.5, 0.0, false},   // no tolerance: outside
        {-1, -1, 0.001, false},      {1.0007, 1.0007, 0.001, true}, // near a corner (distance 0.00099)
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPointInPickPolygon(c.x, c.y, kSquare, c.tolerance), c.inside) << c.x << ", " << c.y;

    // A concave polygon (an L): the notch is outside.
    const std::vector<double> l{0, 0, 2, 0, 2, 0, 2, 1, 2, 1, 1, 1, 1, 1, 1, 2, 1, 2, 0, 2, 0, 2, 0, 0};
    EXPECT_TRUE(IsPointInPickPolygon(0.5, 1.5, l, 0.001));
    EXPECT_FALSE(IsPointInPickPolygon(1.5, 1.5, l, 0.001));
    // No complete edge: nothing is inside.
    EXPECT_FALSE(IsPointInPickPolygon(0, 0, {}, 0.001));
    EXPECT_FALSE(IsPointInPickPolygon(0, 0, {0, 0, 1}, 0.001));
}

TEST(SelectionGeometry, PointNearSegment)
{
    const SegmentEnds s{0, 0, 1, 0};
    struct Case
    {
        double x, y;
        bool near;
    } cases[] = {
        {0.5, 0.002, true},   {0.5, -0.003, true},   {0.5, 0.004, false},      {1.002, 0.0, true},
        {1.0, 0.0031, false}, {-0.002, 0.002, true}, {-0.0025, 0.0025, false}, // 0.00354 from the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPointNearSegment(s, c.x, c.y, 0.003), c.near) << c.x << ", " << c.y;
    // A zero-length segment is its end point.
    EXPECT_TRUE(IsPointNearSegment({1, 1, 1, 1}, 1.002, 1, 0.003));
    EXPECT_FALSE(IsPointNearSegment({1, 1, 1, 1}, 1.004, 1, 0.003));
}

TEST(SelectionGeometry, EndPointsWithinDistanceAndInPolygon)
{
    const SegmentEnds s{0, 0, 3, 0};
    EXPECT_TRUE(IsEndPointWithin(s, 3, 1, 1.0));    // exactly at the distance
    EXPECT_FALSE(IsEndPointWithin(s, 1.5, 0, 1.0)); // the middle does not count
    EXPECT_TRUE(IsSegmentEndInPolygon({0.5, 0.5, 5, 5}, kSquare, 0.001));
    EXPECT_FALSE(IsSegmentEndInPolygon({-1, 0.5, 2, 0.5}, kSquare, 0.001)); // crossing, no end inside
}

TEST(SelectionGeometry, PickRectangleHasAnOpenTopEdge)
{
    const PickRectangle r(1, 1, 0, 0); // corners in any order
    EXPECT_TRUE(r.Contains(1, 0.5));
    EXPECT_TRUE(r.Contains(0, 0.5));
    EXPECT_TRUE(r.Contains(0.5, 0));
    EXPECT_FALSE(r.Contains(0.5, 1));
    EXPECT_FALSE(r.Contains(1.0001, 0.5));
}
} // namespace
