// Polygon drawing: outline extraction on the CPU (shared, repeated and near-equal edges)
// and the fill and outline read back from an offscreen frame.
#include "GL2DPolygon.h"
#include "GL2DPolygonOutline.h"

#include "test_LineDrawingHelpers.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using namespace VOREX2DView;
using namespace VOREXTest;

namespace
{

using Edge = std::pair<glm::vec2, glm::vec2>;

// Turns the flat list of outline points into edges, two points each. The input holds 6 floats per
// triangle, and the count passed on is in triangles, not floats.
std::vector<Edge> Outline(const std::vector<float>& triangles)
{
    const std::vector<glm::vec2> points = ExtractPolygonOutline(triangles.data(), triangles.size() / 6);
    std::vector<Edge> edges;
    for (size_t i = 0; i + 1 < points.size(); i += 2)
        edges.emplace_back(points[i], points[i + 1]);
    return edges;
}

TEST(PolygonOutline, SquareOfTwoTrianglesLosesItsDiagonal)
{
    const std::vector<float> square = {0, 0, 0, 5, 5, 0, 5, 0, 0, 5, 5, 5};
    // Edges come out in a fixed order that these comparisons rely on: the end with the smaller x,
    // then smaller y, is first, and the edges are sorted the same way. The diagonal from (0, 5) to
    // (5, 0) belongs to both triangles and is missing.
    const std::vector<Edge> expected = {{{0, 0}, {0, 5}}, {{0, 0}, {5, 0}}, {{0, 5}, {5, 5}}, {{5, 0}, {5, 5}}};
    EXPECT_EQ(Outline(square), expected);
}

TEST(PolygonOutline, SingleTriangleHasThreeSides)
{
    const std::vector<Edge> expected = {{{0, 0}, {1, 2}}, {{0, 0}, {3, 0}}, {{1, 2}, {3, 0}}};
    // The input starts at (3, 0), yet the result starts at (0, 0), so the order does not depend on
    // how the triangle is listed.
    EXPECT_EQ(Outline({3, 0, 1, 2, 0, 0}), expected);
}

TEST(PolygonOutline, EdgeOfThreeTrianglesIsNotOutlined)
{
    // All three triangles contain the side from (0, 0) to (1, 0), the last one in reverse. An edge
    // is outlined only if a single triangle has it, so 9 - 3 = 6 sides remain. A rule that cancels
    // edges in pairs would wrongly keep the third copy.
    const std::vector<float> fan = {0, 0, 1, 0, 0.5f, 1, 0, 0, 1, 0, 0.5f, -1, 1, 0, 0, 0, 0.5f, 2};
    const std::vector<Edge> edges = Outline(fan);
    EXPECT_EQ(edges.size(), 6u);
    const Edge shared{{0, 0}, {1, 0}};
    EXPECT_EQ(std::count(edges.begin(), edges.end(), shared), 0);
}

TEST(PolygonOutline, NearlyEqualXIsTheSameCornerButAnyYDifferenceIsNot)
{
    // The second triangle's copy of (1, 1) has x 5e-7 larger: still the same corner.
    const std::vector<float> nearX = {0, 0, 1, 0, 1, 1, 0, 0, 1.0000005f, 1, 0, 1};
    // Two triangles have 6 sides, and the shared diagonal removes two of them.
    EXPECT_EQ(Outline(nearX).size(), 4u);
    // Here the copy of (1, 1) has y one step larger: a different corner, the diagonal stays.
    const float y = std::nextafter(1.0f, 2.0f);
    const std::vector<float> nearY = {0, 0, 1, 0, 1, 1, 0, 0, 1, y, 0, 1};
    EXPECT_EQ(Outline(nearY).size(), 6u);
}

TEST(PolygonOutline, JitteredGridKeepsOnlyItsBoundary)
{
    // A 4 x 4 grid of unit squares in which every triangle sees each corner with x moved by
    // up to one float step either way: all inner edges must still pair up.
    std::vector<float> triangles;
    int turn = 0;
    auto corner = [&](float x, float y) {
        // The turn counter cycles through no shift, one step up and one step down. Each cell uses
        // 6 corners, so its corner (x + 1, y + 1) is moved down in the first triangle and up in
        // the second, which puts the two copies two steps apart.
        const int jitter = turn++ % 3;
        const float jx = jitter == 0 ? x : std::nextafter(x, jitter == 1 ? 10.0f : -10.0f);
        triangles.push_back(jx);
        triangles.push_back(y);
    };
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            const float x = float(i), y = float(j);
            // The comma operator runs the calls from left to right, which keeps both the corner
            // order and the jitter sequence fixed.
            corner(x, y), corner(x + 1, y), corner(x + 1, y + 1);
            corner(x, y), corner(x + 1, y + 1), corner(x, y + 1);
        }
    }
    const std::vector<Edge> edges = Outline(triangles);
    // The 4 x 4 square has 4 unit edges on each of its 4 sides. An inner edge that failed to pair
    // would raise the count.
    ASSERT_EQ(edges.size(), 16u);
    for (const Edge& e : edges)
    {
        // Only x is rounded, because only x was moved; y is still exact.
        const bool onBoundary = (std::round(e.first.x) == std::round(e.second.x) &&
                                 (std::round(e.first.x) == 0 || std::round(e.first.x) == 4)) ||
                                (e.first.y == e.second.y && (e.first.y == 0 || e.first.y == 4));
        EXPECT_TRUE(onBoundary) << e.first.x << ", " << e.first.y << " - " << e.second.x << ", " << e.second.y;
    }
}

TEST(PolygonOutline, NonFiniteTrianglesHaveNoOutline)
{
    const float nan = std::nanf("");
    const std::vector<float> triangles = {0, 0, 1, 0, 0, 1, nan, 0, 1, 0, 0, INFINITY};
    // Every side of the second triangle has an end that is not finite, so only the three sides of
    // the first remain.
    EXPECT_EQ(Outline(triangles).size(), 3u);
    EXPECT_TRUE(ExtractPolygonOutline(nullptr, 3).empty());
}

// A square from (20, 20) to (100, 100) in pixel units, as two triangles.
class PolygonDrawing : public GLDrawingTest
{
protected:
    void SetUp() override
    {
        GLDrawingTest::SetUp();
        if (HasFatalFailure())
            return;
        m_polygon = std::make_unique<GL2DPolygon>();
        m_polygon->SetViewPortSize({kWidth, kHeight});
        // The fixture sets the edge width itself, so the 6 read back in the settings test comes
        // from here, while the colours and show flags there are the object's own.
        m_polygon->SetPolygonEdgeWidth(6);
        m_projection = PixelProjection(kWidth, kHeight);
        const std::vector<float> square = {20, 20, 20, 100, 100, 20, 100, 20, 20, 100, 100, 100};
        m_polygon->LoadViewData(int(square.size()), square.data());
    }
    void TearDown() override
    {
        m_polygon.reset();
        GLDrawingTest::TearDown();
    }
    std::vector<Rgba8> Draw()
    {
        ClearTo(kWhite);
        glm::mat4 model(1.0f);
        m_polygon->RenderPolygon(m_projection, model);
        return Context().ReadPixels();
    }
    bool Is(const std::vector<Rgba8>& frame, int x, int y, const glm::vec3& color)
    {
        return SameColor(PixelAt(frame, kWidth, x, y), color);
    }

    const glm::vec3 kWhite{1, 1, 1};
    const glm::vec3 kFill{1.0f, 0.9f, 0.7f};
    const glm::vec3 kEdge{0.8f, 0.4f, 0.0f};
    std::unique_ptr<GL2DPolygon> m_polygon;
    glm::mat4 m_projection{1.0f};
};

TEST_F(PolygonDrawing, DefaultSettings)
{
    EXPECT_EQ(m_polygon->GetPolygonFillColor(), kFill);
    EXPECT_EQ(m_polygon->GetPolygonEdgeColor(), kEdge);
    EXPECT_TRUE(m_polygon->GetPolygonFillShow());
    EXPECT_TRUE(m_polygon->GetPolygonEdgeShow());
    EXPECT_EQ(m_polygon->GetPolygonEdgeWidth(), 6.0f);
}

TEST_F(PolygonDrawing, FillAndOutlineWithoutTheDiagonal)
{
    const auto frame = Draw();
    EXPECT_TRUE(Is(frame, 60, 60, kFill)); // on the shared diagonal
    EXPECT_TRUE(Is(frame, 40, 70, kFill));
    // The edge bands are centred on the sides at x = 20 and x = 100, so they cover 17 to 23 and 97
    // to 103. An outlined diagonal would cross this row near x = 60 and raise the count above 12.
    EXPECT_EQ(CountInRow(frame, kWidth, 60, kEdge), 12); // 6 pixels at the left and right sides
    EXPECT_TRUE(Is(frame, 18, 60, kEdge));
    EXPECT_TRUE(Is(frame, 60, 101, kEdge));
    EXPECT_TRUE(Is(frame, 10, 60, kWhite));
}

TEST_F(PolygonDrawing, FillAndOutlineShowIndependently)
{
    m_polygon->SetPolygonFillShow(false);
    auto frame = Draw();
    EXPECT_TRUE(Is(frame, 60, 60, kWhite));
    EXPECT_TRUE(Is(frame, 18, 60, kEdge));

    m_polygon->SetPolygonFillShow(true);
    m_polygon->SetPolygonEdgeShow(false);
    frame = Draw();
    EXPECT_TRUE(Is(frame, 60, 60, kFill));
    EXPECT_TRUE(Is(frame, 18, 60, kWhite));
    // Pixel 21 was under the edge band and now shows the fill, which ends at the polygon's side at
    // x = 20. Pixel 18 lay only under the band and turns white.
    EXPECT_TRUE(Is(frame, 21, 60, kFill));
}

TEST_F(PolygonDrawing, EmptyLoadDrawsNothing)
{
    // SetUp has loaded the square, so each load must clear it. Five floats are one short of a
    // triangle, and the pointer is null even for that positive count.
    for (int count : {0, 5, -6})
    {
        m_polygon->LoadViewData(count, nullptr);
        EXPECT_EQ(CountColor(Draw(), kWhite), kWidth * kHeight) << "count " << count;
    }
}

} // namespace
