// IsPointInPolygon: inside, outside, the boundary tolerance and malformed edge lists.
#include "IsPointInPolygon.h"

#include <gtest/gtest.h>

namespace
{
// A closed square (0,0)-(2,2) as four edges.
const std::vector<double> kSquare = {0, 0, 2, 0, 2, 0, 2, 2, 2, 2, 0, 2, 0, 2, 0, 0};

struct Case
{
    const char* name;
    double x, y;
    std::vector<double> edges;
    double tolerance;
    bool inside;
};

TEST(IsPointInPolygon, Cases)
{
    std::vector<double> withRemainder = kSquare;
    // Edges take four values each, so these three leave an incomplete edge at the end of the list.
    withRemainder.insert(withRemainder.end(), {5.0, 5.0, 6.0});
    std::vector<double> withDegenerateEdge = kSquare;
    // Both ends are (3, 1), so this edge has no length, and a point tested on it must still count
    // as outside.
    withDegenerateEdge.insert(withDegenerateEdge.end(), {3.0, 1.0, 3.0, 1.0});
    // Distances to the side x = 2 decide the tolerance cases: 2.0009 is 0.0009 away and passes
    // 0.001, 2.002 does not. The corner point is 0.0008 past both sides, yet about 0.00113 from
    // the corner (2, 2), so it stays outside.
    const std::vector<Case> cases = {
        {"centre", 1, 1, kSquare, 0.001, true},
        {"outside", 3, 1, kSquare, 0.001, false},
        {"on an edge", 2, 1, kSquare, 0.0, true},
        {"just outside, within the tolerance", 2.0009, 1, kSquare, 0.001, true},
        {"just outside, beyond the tolerance", 2.002, 1, kSquare, 0.001, false},
        {"outside near a corner", 2.0008, 2.0008, kSquare, 0.001, false},
        {"trailing values are ignored", 1, 1, withRemainder, 0.001, true},
        {"a point on a degenerate edge is not near it", 3, 1, withDegenerateEdge, 0.001, false},
        {"no edges", 0, 0, {}, 0.001, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPointInPolygon(c.x, c.y, c.edges, c.tolerance), c.inside) << c.name;
}

TEST(IsPointInPolygon, ConcavePolygon)
{
    // A U shape: the notch between the arms is outside.
    const std::vector<double> u = {0, 0, 3, 0, 3, 0, 3, 3, 3, 3, 2, 3, 2, 3, 2, 1,
                                   2, 1, 1, 1, 1, 1, 1, 3, 1, 3, 0, 3, 0, 3, 0, 0};
    // All three points lie at y = 2.5, level with the arms (x from 0 to 1 and from 2 to 3) and the
    // notch between them.
    EXPECT_TRUE(IsPointInPolygon(0.5, 2.5, u, 0.001));
    EXPECT_TRUE(IsPointInPolygon(2.5, 2.5, u, 0.001));
    EXPECT_FALSE(IsPointInPolygon(1.5, 2.5, u, 0.001));
}
} // namespace
