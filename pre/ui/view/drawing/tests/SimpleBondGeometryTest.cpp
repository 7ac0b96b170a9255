// Bond geometries of the pre-processor on the CPU: corners, vertex values, indices, the
// box, thread independence, and the geometry choice of SetShowBond.
#include "GL2DSimpleBondGeometry.h"
#include "ScopedThreadCount.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace VOREX2DView;
using Kind = GL2DSimpleBondGeometryKind;

namespace
{

// The member order matters twice: the tables fill it by position, and the tests rely on the
// defaults when they give only the two centres and radii.
struct Bond
{
    float x1, y1, r1, x2, y2, r2;
    float vx = 0.5f, vy = -1.5f, dx = 2.5f, dy = 3.5f, select = 1.0f;
};

std::vector<float> Floats(const std::vector<Bond>& bonds)
{
    // Eleven floats per bond in exactly this order are the layout the builder reads: two centres
    // with their radii, then the five values carried to the vertices.
    std::vector<float> out;
    for (const Bond& b : bonds)
        out.insert(out.end(), {b.x1, b.y1, b.r1, b.x2, b.y2, b.r2, b.vx, b.vy, b.dx, b.dy, b.select});
    return out;
}

glm::vec2 Corner(const GL2DSimpleBondArrays& a, size_t vertex)
{
    // A vertex starts with x and y, and the five bond values follow them.
    return {a.vertices[kSimpleBondVertexFloats * vertex], a.vertices[kSimpleBondVertexFloats * vertex + 1]};
}

TEST(SimpleBondGeometry, QuadCornersTable)
{
    struct Case
    {
        const char* what;
        Bond bond;
        Kind kind;
        float lengthScale, widthScale;
        // Compared by position, so the vertex order is part of the contract; the index lists
        // depend on it.
        glm::vec2 corners[4];
    };
    // Contact quads go round from the +n side at the first centre: centre + Rn, centre - Rn, then
    // both moved by 2R along d. For centre (1, 1) with n = (-1, 0) that is (0, 1), (2, 1), (2, 3),
    // (0, 3). Scaled rectangles instead run along the +n side first. There the length scale
    // stretches across the centre line and the width scale along it: 1.5 - 0.45 = 1.05 and 1.5 +
    // 0.45 = 1.95.
    const Case cases[] = {
        // Equal radii R = 1: from the first centre to 2R beyond it along d, 2R wide.
        {"equal radii", {0, 0, 1, 3, 0, 1}, Kind::ContactQuads, 1, 1, {{0, 1}, {0, -1}, {2, -1}, {2, 1}}},
        // Coincident centres: d = (0, 1), n = (-1, 0).
        {"coincident centres", {1, 1, 1, 1, 1, 1}, Kind::ContactQuads, 1, 1, {{0, 1}, {2, 1}, {2, 3}, {0, 3}}},
        // Mean radius 1.5: half extents 0.3 * 1.5 * 2 = 0.9 across, 0.1 * 1.5 * 3 = 0.45 along,
        // centred midway between the rims (1, 0) and (2, 0).
        {"scaled rectangle",
         {0, 0, 1, 4, 0, 2},
         Kind::ScaledRectangles,
         2,
         3,
         {{1.05f, 0.9f}, {1.95f, 0.9f}, {1.95f, -0.9f}, {1.05f, -0.9f}}},
        // Coincident centres in geometry 1: no division by zero, a point-sized rectangle.
        {"scaled, coincident", {2, 2, 1, 2, 2, 1}, Kind::ScaledRectangles, 1, 1, {{2, 2}, {2, 2}, {2, 2}, {2, 2}}},
    };
    for (const Case& c : cases)
    {
        const std::vector<float> floats = Floats({c.bond});
        // The count is in bonds, not floats.
        const GL2DSimpleBondArrays a = BuildSimpleBondArrays(floats.data(), 1, c.kind, c.lengthScale, c.widthScale);
        ASSERT_EQ(a.vertices.size(), 4u * kSimpleBondVertexFloats) << c.what;
        for (size_t k = 0; k < 4; ++k)
        {
            // A tolerance is needed because factors such as 0.1 and 0.3 have no exact float value.
            EXPECT_NEAR(Corner(a, k).x, c.corners[k].x, 1e-5f) << c.what << " corner " << k;
            EXPECT_NEAR(Corner(a, k).y, c.corners[k].y, 1e-5f) << c.what << " corner " << k;
        }
    }
}

TEST(SimpleBondGeometry, VerticesCarryValuesAndIndicesFollowTheQuads)
{
    // The second bond has values of its own while the first keeps the defaults, so vertices that
    // took their values from the wrong bond would be noticed.
    const std::vector<float> floats = Floats({{0, 0, 1, 3, 0, 1}, {5, 5, 1, 5, 8, 2, 7, 8, 9, 10, 0}});
    const GL2DSimpleBondArrays a = BuildSimpleBondArrays(floats.data(), 2, Kind::ContactQuads, 1, 1);
    ASSERT_EQ(a.vertices.size(), 8u * kSimpleBondVertexFloats);
    // Vertices 4 to 7 belong to the second bond, and all four must repeat its five values.
    for (size_t v = 4; v < 8; ++v)
    {
        const float* p = &a.vertices[kSimpleBondVertexFloats * v];
        EXPECT_EQ(std::vector<float>(p + 2, p + 7), (std::vector<float>{7, 8, 9, 10, 0}));
    }
    // Each bond has six fill indices, two triangles sharing the diagonal 0-2, moved on by 4 per
    // bond. Skipping six leaves the second bond's.
    EXPECT_EQ(std::vector<uint32_t>(a.fillIndices.begin() + 6, a.fillIndices.end()),
              (std::vector<uint32_t>{4, 5, 6, 4, 6, 7}));
    // Eight outline indices per bond, four separate line segments, the last of which returns to
    // the first corner.
    EXPECT_EQ(std::vector<uint32_t>(a.outlineIndices.begin() + 8, a.outlineIndices.end()),
              (std::vector<uint32_t>{4, 5, 5, 6, 6, 7, 7, 4}));

    // Centre lines need only two vertices per bond, so the second bond sits at vertices 2 and 3,
    // and there is nothing to fill.
    const GL2DSimpleBondArrays lines = BuildSimpleBondArrays(floats.data(), 2, Kind::CentreLines, 1, 1);
    ASSERT_EQ(lines.vertices.size(), 4u * kSimpleBondVertexFloats);
    EXPECT_TRUE(lines.fillIndices.empty());
    EXPECT_EQ(Corner(lines, 2), glm::vec2(5, 5));
    EXPECT_EQ(Corner(lines, 3), glm::vec2(5, 8));
}

TEST(SimpleBondGeometry, BoxSpansTheCentresOnly)
{
    // The second bond has radius 4 at (-2, 5); if radii counted, the box would reach x = -6
    // instead of -2.
    const std::vector<float> floats = Floats({{0, 0, 1, 3, 0, 1}, {-2, 5, 4, 1, 7, 2}});
    glm::vec2 min, max;
    SimpleBondBox(floats.data(), 2, min, max);
    EXPECT_EQ(min, glm::vec2(-2, 0));
    EXPECT_EQ(max, glm::vec2(3, 7));
    // The variables still hold the box from above, so this shows that zero bonds write a zero box
    // and do not leave the old one.
    SimpleBondBox(floats.data(), 0, min, max);
    EXPECT_EQ(min, glm::vec2(0));
    EXPECT_EQ(max, glm::vec2(0));
}

TEST(SimpleBondGeometry, SameArraysAtOneAndManyThreads)
{
    // The fixed seed gives the same bonds on each run with the same library, so a failure can be
    // repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> position(-100, 100), radius(0.1f, 3);
    std::vector<Bond> bonds;
    // The braces evaluate the draws from left to right, so their order is fixed; the arguments of
    // a plain function call would have no such guarantee.
    for (int i = 0; i < 5000; ++i)
        bonds.push_back({position(random), position(random), radius(random), position(random), position(random),
                         radius(random), position(random), position(random), position(random), position(random),
                         float(i % 2)});
    const std::vector<float> floats = Floats(bonds);
    for (Kind kind : {Kind::ContactQuads, Kind::ScaledRectangles, Kind::CentreLines})
    {
        GL2DSimpleBondArrays one, many;
        const auto build = [&] { return BuildSimpleBondArrays(floats.data(), bonds.size(), kind, 1.5f, 0.5f); };
        // The team sizes are checked as well as the arrays. If the second run also stayed on one
        // thread, the comparison below would pass without testing anything.
        EXPECT_EQ(VorexParallel::Testing::LargestTeamAt(1, [&] { one = build(); }), 1);
        EXPECT_EQ(VorexParallel::Testing::LargestTeamAt(4, [&] { many = build(); }), 4)
            << "the arrays' team did not form";
        // The comparison is exact, so the floats may not depend on how the bonds are shared out
        // among the threads.
        EXPECT_EQ(one.vertices, many.vertices);
        EXPECT_EQ(one.fillIndices, many.fillIndices);
        EXPECT_EQ(one.outlineIndices, many.outlineIndices);
    }
}

TEST(SimpleBondShow, ModeSequenceTable)
{
    struct Step
    {
        int mode;
        float lengthScale, widthScale;
        // The expected return value of SetShowBond: true when the arrays must be built again for
        // the new geometry or scales.
        bool rebuild;
        Kind geometry;
        bool outline, geoShow;
    };
    // The rows form one sequence on one object, so each result depends on the rows before it and
    // they cannot be reordered. Switching between fill and outline needs no rebuild. Scales count
    // only in modes 2 and 3, and 1.0000001f, which differs from 1 as a float, is still close
    // enough to be treated as equal. Modes 5 and -1 hide the bonds and leave geometry and outline
    // as they were.
    const Step steps[] = {
        {0, 0, 0, false, Kind::ContactQuads, false, true}, // already contact quads
        {1, 0, 0, false, Kind::ContactQuads, true, true},
        {3, 1, 1, true, Kind::ScaledRectangles, true, true},
        {2, 1, 1, false, Kind::ScaledRectangles, false, true}, // fill without rebuilding
        {2, 1.0000001f, 1, false, Kind::ScaledRectangles, false, true},
        {2, 1.5f, 1, true, Kind::ScaledRectangles, false, true},
        {3, 1.5f, 0.25f, true, Kind::ScaledRectangles, true, true},
        {5, 0, 0, false, Kind::ScaledRectangles, true, false}, // hides, keeps the geometry
        {0, 0, 0, true, Kind::ContactQuads, false, true},      // shows again
        {4, 0, 0, true, Kind::CentreLines, false, true},
        {4, 9, 9, false, Kind::CentreLines, false, true},
        {-1, 0, 0, false, Kind::CentreLines, false, false},
        {1, 0, 0, true, Kind::ContactQuads, true, true},
    };
    // A new object must already stand for filled contact quads, or the first step would ask for a
    // rebuild.
    GL2DSimpleBondShow show;
    int index = 0;
    for (const Step& s : steps)
    {
        SCOPED_TRACE(testing::Message() << "step " << index++ << " mode " << s.mode);
        EXPECT_EQ(show.SetShowBond(s.mode, s.lengthScale, s.widthScale), s.rebuild);
        EXPECT_EQ(show.geometry, s.geometry);
        EXPECT_EQ(show.outline, s.outline);
        EXPECT_EQ(show.geoShow, s.geoShow);
    }
    // The zeros and nines passed with the other modes must not overwrite the scales.
    EXPECT_EQ(show.lengthScale, 1.5f); // stored by the last mode 2 or 3
    EXPECT_EQ(show.widthScale, 0.25f);
}

} // namespace
