// Geometry of the coordinate-axes symbol with its initial sizes.
#include "CGL2DCoordinateAxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using VOREX2DView::BuildAxesGeometry;
using VOREX2DView::CGL2DAxesDimensions;
using VOREX2DView::CGL2DAxisVertex;

namespace
{

// Starts inside out, with infinite limits, so the first point added sets all four sides. A box
// that received no point stays infinite and fails ExpectBox.
struct Box
{
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    void Add(float x, float y)
    {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
};

// The range from first to first + count must lie within the vector, because the indexing is
// unchecked.
Box BoxOf(const std::vector<CGL2DAxisVertex>& vertices, size_t first, size_t count)
{
    Box box;
    for (size_t i = first; i < first + count; ++i)
        box.Add(vertices[i].x, vertices[i].y);
    return box;
}

void ExpectBox(const Box& box, float minX, float minY, float maxX, float maxY)
{
    EXPECT_NEAR(box.minX, minX, 1e-5);
    EXPECT_NEAR(box.minY, minY, 1e-5);
    EXPECT_NEAR(box.maxX, maxX, 1e-5);
    EXPECT_NEAR(box.maxY, maxY, 1e-5);
}

// Every triangle of a list must cover area, or it draws nothing.
void ExpectNoDegenerateTriangle(const std::vector<CGL2DAxisVertex>& v)
{
    // Stops this helper before the loop could read past the end of an incomplete last triangle.
    ASSERT_EQ(v.size() % 3, 0u);
    for (size_t i = 0; i < v.size(); i += 3)
    {
        // This cross product is twice the signed area; fabs below makes the winding irrelevant.
        // The X head, 1.5 long and 1 wide, gives 1.5 in magnitude.
        const float area =
            (v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) - (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y);
        EXPECT_GT(std::fabs(area), 1e-4) << "triangle " << i / 3;
    }
}

// Each arrow is 9 vertices, 6 for the shaft and 3 for the head. The letters take 12 vertices for X
// and 18 for Y. The sizes are asserted first because the loops index up to them.
TEST(AxesGeometry, CountsAndAxisTypes)
{
    const auto g = BuildAxesGeometry(CGL2DAxesDimensions{});
    ASSERT_EQ(g.axes.size(), 18u);
    ASSERT_EQ(g.letters.size(), 30u);
    ASSERT_EQ(g.origin.size(), 6u);
    for (size_t i = 0; i < 18; ++i)
        EXPECT_EQ(g.axes[i].type, i < 9 ? 0 : 1) << i;
    for (size_t i = 0; i < 30; ++i)
        EXPECT_EQ(g.letters[i].type, i < 12 ? 0 : 1) << i;
    ExpectNoDegenerateTriangle(g.axes);
    ExpectNoDegenerateTriangle(g.letters);
}

TEST(AxesGeometry, ArrowsEndAtTenAndShaftsAreFourTenthsWide)
{
    const auto g = BuildAxesGeometry(CGL2DAxesDimensions{});
    ExpectBox(BoxOf(g.axes, 0, 6), 0, -0.2f, 8.5f, 0.2f);   // X shaft
    ExpectBox(BoxOf(g.axes, 6, 3), 8.5f, -0.5f, 10, 0.5f);  // X head
    ExpectBox(BoxOf(g.axes, 9, 6), -0.2f, 0, 0.2f, 8.5f);   // Y shaft
    ExpectBox(BoxOf(g.axes, 15, 3), -0.5f, 8.5f, 0.5f, 10); // Y head
    // The last vertex of each head is its tip, at 8.5 + 1.5 = 10 along its own axis.
    EXPECT_FLOAT_EQ(g.axes[8].x, 10.0f);
    EXPECT_FLOAT_EQ(g.axes[17].y, 10.0f);
}

TEST(AxesGeometry, GlyphsSitAroundTheLetterCentres)
{
    const CGL2DAxesDimensions d;
    // The centre lies 1 beyond the arrow tip at 10.
    EXPECT_FLOAT_EQ(d.LetterCentre(), 11.0f);
    const auto g = BuildAxesGeometry(d);
    ExpectBox(BoxOf(g.letters, 0, 12), 10.4f, -0.5f, 11.6f, 0.5f);  // X: 1.2 wide, 1.0 high
    ExpectBox(BoxOf(g.letters, 12, 18), -0.6f, 10.5f, 0.6f, 11.5f); // Y
}

TEST(AxesGeometry, OriginSquareSpansTheHalfSize)
{
    const auto g = BuildAxesGeometry(CGL2DAxesDimensions{});
    // Two triangles sharing the diagonal from (-0.21, -0.21) to (0.21, 0.21). The vectors are
    // compared exactly, so the vertex order counts as well as the values.
    const std::vector<glm::vec2> expected{{-0.21f, -0.21f}, {0.21f, -0.21f}, {0.21f, 0.21f},
                                          {-0.21f, -0.21f}, {0.21f, 0.21f},  {-0.21f, 0.21f}};
    EXPECT_EQ(g.origin, expected);
}

TEST(AxesGeometry, DimensionsScaleTheSymbol)
{
    CGL2DAxesDimensions d;
    d.shaftLength = 4;
    d.arrowheadLength = 1;
    d.letterGap = 0.5f;
    const auto g = BuildAxesGeometry(d);
    // The tip moves to 4 + 1 = 5 and the letter centre to 5 + 0.5 = 5.5, while the glyph keeps its
    // half width of 0.6.
    EXPECT_FLOAT_EQ(g.axes[8].x, 5.0f);
    ExpectBox(BoxOf(g.letters, 0, 12), 5.5f - 0.6f, -0.5f, 5.5f + 0.6f, 0.5f);
}

} // namespace
