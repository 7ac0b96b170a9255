// Loops, fill triangles and edges of the pre-processor's polygons and meshes on the CPU.
// The polygon fill comes from the geometry kernel's triangulator; these tests give the
// builder a recording stand-in that returns fixed triangles.
#include "GL2DSimpleAreaData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace VOREX2DView;

namespace
{

// Segments of the closed loop through `corners`, in the given order.
std::vector<float> LoopSegments(const std::vector<glm::vec2>& corners)
{
    // The pieces are four floats each, x1 y1 x2 y2, which is the layout that the builder and the
    // loop extraction read.
    std::vector<float> out;
    for (size_t i = 0; i < corners.size(); ++i)
    {
        // The modulo joins the last corner to the first, so n corners give n segments and the
        // 4-corner square gives 16 floats.
        const glm::vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
        out.insert(out.end(), {a.x, a.y, b.x, b.y});
    }
    return out;
}

// Takes `a` by value, so the shared inputs stay unchanged. The order counts: the outline must come
// first, because the tests read loops[0] as the outline and loops[1] as the hole.
std::vector<float> Join(std::vector<float> a, const std::vector<float>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each shape exists in both directions, so a test can feed the wrong one on purpose. The signed
// areas are +16 and -16 for the square, -4 and +4 for the hole, and the hole lies strictly inside
// the square.
const std::vector<glm::vec2> kSquareCcw = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
const std::vector<glm::vec2> kSquareCw = {{0, 0}, {0, 4}, {4, 4}, {4, 0}};
const std::vector<glm::vec2> kHoleCw = {{1, 1}, {1, 3}, {3, 3}, {3, 1}};
const std::vector<glm::vec2> kHoleCcw = {{1, 1}, {3, 1}, {3, 3}, {1, 3}};

// Shoelace formula: half the sum of the cross products of neighbouring corners, positive for
// counter-clockwise input. For the counter-clockwise square the terms are 0, 16, 16 and 0, so the
// result is 16. The modulo supplies the closing side, so the first point must not be repeated at
// the end.
double SignedArea(const std::vector<glm::dvec2>& p)
{
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i)
        a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return a / 2;
}

// Adds up unsigned areas, so winding does not matter, but overlapping triangles count twice and
// push the sum above the true area. A trailing group of fewer than six floats is skipped here,
// which is why the callers check the array size separately.
double TriangleAreaSum(const std::vector<float>& t)
{
    double sum = 0;
    for (size_t i = 0; i + 6 <= t.size(); i += 6)
        sum += std::fabs((t[i + 2] - t[i]) * (t[i + 5] - t[i + 1]) - (t[i + 4] - t[i]) * (t[i + 3] - t[i + 1])) / 2;
    return sum;
}

TEST(SimplePolygonLoops, OrientedBySignedAreaWhateverTheInputDirection)
{
    struct Case
    {
        const char* what;
        std::vector<float> segments;
        size_t loops;
    };
    const Case cases[] = {
        {"ccw square", LoopSegments(kSquareCcw), 1},
        {"cw square", LoopSegments(kSquareCw), 1},
        {"ccw outline, cw hole", Join(LoopSegments(kSquareCcw), LoopSegments(kHoleCw)), 2},
        {"cw outline, ccw hole", Join(LoopSegments(kSquareCw), LoopSegments(kHoleCcw)), 2},
    };
    for (const Case& c : cases)
    {
        // The count is in segments, not floats: the square's 16 floats are passed as 4.
        const auto loops = ExtractPolygonLoops(c.segments.data(), c.segments.size() / 4);
        // This has to be an ASSERT, since the lines below index into the result.
        ASSERT_EQ(loops.size(), c.loops) << c.what;
        EXPECT_FALSE(loops[0].hole);
        EXPECT_EQ(loops[0].points.size(), 4u) << c.what;
        // Both input directions must end at +16, so a clockwise outline has to come back reversed.
        // The hole is held to the opposite sign, -4, in the same way.
        EXPECT_NEAR(SignedArea(loops[0].points), 16.0, 1e-9) << c.what;
        if (c.loops == 2)
        {
            EXPECT_TRUE(loops[1].hole);
            EXPECT_NEAR(SignedArea(loops[1].points), -4.0, 1e-9) << c.what;
        }
    }
}

TEST(SimplePolygonLoops, ClosureRules)
{
    // The square closes on its fourth segment; a trailing open run is dropped.
    std::vector<float> segments = Join(LoopSegments(kSquareCcw), {10, 10, 11, 10, 11, 10, 11, 11});
    // Six segments go in: four of the square and two that run (10, 10), (11, 10), (11, 11) without
    // returning to their start.
    auto loops = ExtractPolygonLoops(segments.data(), segments.size() / 4);
    ASSERT_EQ(loops.size(), 1u);
    // The third point is still the third input corner, because a loop that is already
    // counter-clockwise keeps its order.
    EXPECT_EQ(loops[0].points[2], glm::dvec2(4, 4));

    // Within 1e-6 of the start closes; a single segment back to its own start does not.
    const float nearStart[] = {0, 0, 2, 0, 2, 0, 1, 2, 1, 2, 5e-7f, -5e-7f};
    // The last end misses (0, 0) by 5e-7 on each axis, so an exact comparison would leave this
    // triangle open.
    EXPECT_EQ(ExtractPolygonLoops(nearStart, 3).size(), 1u);
    const float selfLoop[] = {3, 3, 3, 3};
    EXPECT_TRUE(ExtractPolygonLoops(selfLoop, 1).empty());

    // The test data of the polygon class: two unconnected segments, no loop.
    const float unconnected[] = {5, 0, 6, 0, 6, 1, 5, 1};
    // The segments (5, 0)-(6, 0) and (6, 1)-(5, 1) share no end point, so no chain can form.
    EXPECT_TRUE(ExtractPolygonLoops(unconnected, 2).empty());
}

// Records what the builder passes and answers with fixed triangle points.
struct RecordingTriangulator
{
    // A pointer lets the const call operator write the record, and lets the caller read it after a
    // temporary or copied triangulator is gone. The vector must outlive the call.
    std::vector<GL2DPolygonLoop>* seen;
    std::vector<glm::dvec2> answer;
    // Independent of `answer`, so a test can hand back points and still report failure.
    bool result = true;
    bool operator()(const std::vector<GL2DPolygonLoop>& loops, std::vector<glm::dvec2>& triangles) const
    {
        *seen = loops;
        triangles.insert(triangles.end(), answer.begin(), answer.end());
        return result;
    }
};

// The ring between the 4 x 4 square and the 2 x 2 hole as eight triangles.
std::vector<glm::dvec2> RingTriangles()
{
    // Corner i of the hole faces corner i of the square, which is what makes the strips below
    // valid.
    const glm::dvec2 o[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    const glm::dvec2 h[4] = {{1, 1}, {3, 1}, {3, 3}, {1, 3}};
    std::vector<glm::dvec2> t;
    for (int i = 0; i < 4; ++i)
    {
        // Each side of the ring is a trapezoid o[i], o[j], h[j], h[i], cut along the diagonal
        // o[i]-h[j]. One trapezoid has area (4 + 2) / 2 * 1 = 3, so the four give 12.
        const int j = (i + 1) % 4;
        t.insert(t.end(), {o[i], o[j], h[j], o[i], h[j], h[i]});
    }
    return t;
}

TEST(SimplePolygonArrays, TriangulatorSeesOrientedLoopsAndFillsTheRing)
{
    std::vector<GL2DPolygonLoop> seen;
    // Both loops run opposite to the direction the triangulator must see, so the sign checks below
    // fail unless the builder turns them round.
    const std::vector<float> segments = Join(LoopSegments(kSquareCw), LoopSegments(kHoleCcw));
    const GL2DSimpleAreaArrays a =
        BuildSimplePolygonArrays(int(segments.size()), segments.data(), RecordingTriangulator{&seen, RingTriangles()});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_GT(SignedArea(seen[0].points), 0.0);
    EXPECT_LT(SignedArea(seen[1].points), 0.0);
    EXPECT_TRUE(seen[1].hole);
    // Eight triangles of three points with two floats each, 48 floats.
    EXPECT_EQ(a.triangles.size(), 8u * 6);
    // The square's 16 less the hole's 4.
    EXPECT_NEAR(TriangleAreaSum(a.triangles), 12.0, 1e-9);
    // The edges keep the order and direction of the input; only the loops given to the
    // triangulator are reoriented.
    EXPECT_EQ(a.edges, segments); // every segment is an edge
    EXPECT_EQ(a.aabbMin, glm::vec2(0, 0));
    EXPECT_EQ(a.aabbMax, glm::vec2(4, 4));
}

TEST(SimplePolygonArrays, EdgesWithoutFill)
{
    const std::vector<float> square = LoopSegments(kSquareCcw);
    std::vector<GL2DPolygonLoop> seen;
    struct Case
    {
        const char* what;
        std::vector<float> segments;
        GL2DPolygonTriangulator triangulate;
        // Counts of floats: 16 edge floats are the four sides of the square, at four floats a
        // segment.
        size_t triangleFloats, edgeFloats;
    };
    // The last two cases use a triangulator that would succeed, so zero triangles there shows that
    // its answer never reaches the arrays. Five floats are not a whole number of segments, and the
    // first four are not kept either.
    const Case cases[] = {
        {"no triangulator", square, nullptr, 0, 16},
        {"failing triangulator", square, RecordingTriangulator{&seen, {}, false}, 0, 16},
        {"no closed loop", {5, 0, 6, 0, 6, 1, 5, 1}, RecordingTriangulator{&seen, RingTriangles()}, 0, 8},
        {"five floats", {0, 0, 1, 1, 2}, RecordingTriangulator{&seen, RingTriangles()}, 0, 0},
    };
    for (const Case& c : cases)
    {
        const GL2DSimpleAreaArrays a =
            BuildSimplePolygonArrays(int(c.segments.size()), c.segments.data(), c.triangulate);
        EXPECT_EQ(a.triangles.size(), c.triangleFloats) << c.what;
        EXPECT_EQ(a.edges.size(), c.edgeFloats) << c.what;
    }
    // A null pointer with a positive count must give empty arrays and a zero box instead of being
    // read.
    const GL2DSimpleAreaArrays none = BuildSimplePolygonArrays(16, nullptr, nullptr);
    EXPECT_TRUE(none.edges.empty());
    EXPECT_EQ(none.aabbMax, glm::vec2(0));
}

TEST(SimplePolygonArrays, PartialOrNonFiniteTrianglesAreDropped)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<GL2DPolygonLoop> seen;
    // Eight points: one finite triangle, one with a NaN corner, and two points left over that make
    // no triangle. Only the first may survive.
    std::vector<glm::dvec2> answer = {{0, 0}, {4, 0}, {4, 4}, {0, 0}, {nan, 1}, {0, 4}, {1, 1}, {2, 2}};
    const std::vector<float> square = LoopSegments(kSquareCcw);
    // A failure after the first triangle keeps it.
    const GL2DSimpleAreaArrays a =
        BuildSimplePolygonArrays(int(square.size()), square.data(), RecordingTriangulator{&seen, answer, false});
    EXPECT_EQ(a.triangles, (std::vector<float>{0, 0, 4, 0, 4, 4}));
}

TEST(SimpleMeshArrays, CellsFansEdgesBoxAndInvalidIndices)
{
    // Four points as x, y pairs: (0, 5), (2, 1), (4, 3) and (0, 0), so the valid indices are 0 to
    // 3.
    const float points[] = {0, 5, 2, 1, 4, 3, 0, 0};
    struct Case
    {
        const char* what;
        std::vector<std::vector<int>> cells;
        size_t triangles, edges;
    };
    // A cell of n indices gives n edges and, from three indices on, n - 2 triangles. Thus {0, 1}
    // gives two edges, there and back, and {2} adds one, which makes 3. A bad index drops its
    // whole cell but not the next one. 2147483647 is the largest 32-bit int, so doubling it in int
    // to find a float offset would overflow.
    const Case cases[] = {
        {"triangle", {{0, 1, 2}}, 1, 3},
        {"quad", {{0, 1, 2, 3}}, 2, 4},
        {"two and one indices", {{0, 1}, {2}}, 0, 3},
        {"empty cell", {{}}, 0, 0},
        {"index past the points", {{0, 1, 4}, {0, 1, 2}}, 1, 3},
        {"negative index", {{-1, 0, 1}}, 0, 0},
        {"huge index", {{0, 1, 2, 2147483647}}, 0, 0},
    };
    for (const Case& c : cases)
    {
        // The 8 counts floats, so it stands for four points.
        const GL2DSimpleAreaArrays a = BuildSimpleMeshArrays(8, points, c.cells);
        EXPECT_EQ(a.triangles.size(), 6 * c.triangles) << c.what;
        EXPECT_EQ(a.edges.size(), 4 * c.edges) << c.what;
    }
    // A one-index cell gives one degenerate edge from the point to itself.
    const GL2DSimpleAreaArrays single = BuildSimpleMeshArrays(8, points, {{2}});
    EXPECT_EQ(single.edges, (std::vector<float>{4, 3, 4, 3}));

    // Six floats take in the first three points only, so (0, 0) stays out of the box and the
    // minimum y is 1. The box comes from the points even with no cells.
    const GL2DSimpleAreaArrays box = BuildSimpleMeshArrays(6, points, {});
    EXPECT_EQ(box.aabbMin, glm::vec2(0, 1));
    EXPECT_EQ(box.aabbMax, glm::vec2(4, 5));
    // An odd count builds nothing, and the box is zero instead of covering the two whole points.
    const GL2DSimpleAreaArrays tooFew = BuildSimpleMeshArrays(5, points, {{0, 1, 2}});
    EXPECT_TRUE(tooFew.triangles.empty());
    EXPECT_EQ(tooFew.aabbMax, glm::vec2(0));
}

} // namespace
