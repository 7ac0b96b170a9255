// GL2DSimplePolygon and GL2DSimpleMesh read back: a ring filled only between its loops,
// outlines that stay visible without a fill, mesh cells and edges.
#include "GL2DSimpleMesh.h"
#include "GL2DSimplePolygon.h"
#include "SimpleDrawingTestData.h"

using namespace VOREX2DView;
using namespace VOREXTest;

namespace
{

// The polygon tests set no colours, so both values must equal the class defaults. The mesh test
// sets its own fill but still expects kEdge as the default edge colour.
const glm::vec3 kFill(1.0f, 0.9f, 0.7f), kEdge(0.8f, 0.4f, 0.0f);

using SimpleAreaGL = SimpleDrawingGL;

std::vector<float> Loop(const std::vector<glm::vec2>& corners)
{
    std::vector<float> out;
    for (size_t i = 0; i < corners.size(); ++i)
    {
        // The modulo adds the closing side from the last corner back to the first.
        const glm::vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
        out.insert(out.end(), {a.x, a.y, b.x, b.y});
    }
    return out;
}

// Stand-in for the geometry kernel's triangulator: the ring between the square
// (24, 24)-(104, 104) and the hole (44, 44)-(84, 84) as eight triangles.
bool RingTriangles(const std::vector<GL2DPolygonLoop>& loops, std::vector<glm::dvec2>& t)
{
    // Any other loop count is reported as a failure with `t` untouched, so a wrongly extracted
    // outline or hole shows up as missing fill in the frame.
    if (loops.size() != 2)
        return false;
    const glm::dvec2 o[4] = {{24, 24}, {104, 24}, {104, 104}, {24, 104}};
    const glm::dvec2 h[4] = {{44, 44}, {84, 44}, {84, 84}, {44, 84}};
    for (int i = 0; i < 4; ++i)
    {
        // Each side of the ring is a trapezoid between outer side i-j and hole side i-j, split
        // into two triangles.
        const int j = (i + 1) % 4;
        t.insert(t.end(), {o[i], o[j], h[j], o[i], h[j], h[i]});
    }
    return true;
}

TEST_F(SimpleAreaGL, RingFillsOnlyBetweenItsLoops)
{
    GL2DSimplePolygon polygon;
    // The triangulator is in place before the segments are loaded. Without one, as in the next
    // test, only the outline is drawn.
    polygon.SetTriangulator(RingTriangles);
    std::vector<float> segments = Loop({{24, 24}, {104, 24}, {104, 104}, {24, 104}});
    const std::vector<float> hole = Loop({{44, 44}, {44, 84}, {84, 84}, {84, 44}});
    segments.insert(segments.end(), hole.begin(), hole.end());
    polygon.LoadViewData(int(segments.size()), segments.data());
    polygon.SetViewPortSize(viewport);
    EXPECT_TRUE(polygon.HasData());
    Frame([&] { polygon.RenderPolygon(projection, model); });
    // Each sample lies midway between an outer side and a hole side, x 24 and 44 here and y 84 and
    // 104 next, so it is 10 units clear of both edge lines.
    EXPECT_TRUE(Shows(34, 64, kFill));
    EXPECT_TRUE(Shows(64, 94, kFill));
    EXPECT_TRUE(ShowsClear(64, 64));   // the hole
    EXPECT_TRUE(Shows(24, 64, kEdge)); // outer edge
    EXPECT_TRUE(Shows(44, 64, kEdge)); // hole edge
    EXPECT_TRUE(ShowsClear(10, 64));

    // The settings carry over from frame to frame, so the order matters: first the fill goes and
    // the edges stay, then SetGeoShow hides the edges too.
    polygon.SetPolygonFillShow(false);
    Frame([&] { polygon.RenderPolygon(projection, model); });
    EXPECT_TRUE(ShowsClear(34, 64));
    EXPECT_TRUE(Shows(24, 64, kEdge));
    polygon.SetGeoShow(false);
    Frame([&] { polygon.RenderPolygon(projection, model); });
    EXPECT_TRUE(ShowsClear(24, 64));
}

TEST_F(SimpleAreaGL, OutlineWithoutFillStaysVisibleAndFits)
{
    struct Case
    {
        const char* what;
        std::vector<float> segments;
        glm::vec2 min, max;
    };
    // Both cases have a segment along y = 24 from x 24 to 104 and the same box, so one set of
    // sample points serves both. The open run has two segments and never returns to its start.
    const Case cases[] = {
        {"clockwise outline, no triangulator",
         Loop({{24, 24}, {24, 104}, {104, 104}, {104, 24}}),
         {24, 24},
         {104, 104}},
        {"open run", {24, 24, 104, 24, 104, 24, 104, 104}, {24, 24}, {104, 104}},
    };
    for (const Case& c : cases)
    {
        GL2DSimplePolygon polygon;
        polygon.LoadViewData(int(c.segments.size()), c.segments.data());
        polygon.SetViewPortSize(viewport);
        EXPECT_TRUE(polygon.HasData()) << c.what;
        glm::vec2 min, max;
        polygon.GetAABB(min, max);
        EXPECT_EQ(min, c.min) << c.what;
        EXPECT_EQ(max, c.max) << c.what;
        Frame([&] { polygon.RenderPolygon(projection, model); });
        EXPECT_TRUE(Shows(64, 24, kEdge)) << c.what;
        // The centre must stay clear in both cases, since neither polygon has a triangulator to
        // fill it.
        EXPECT_TRUE(ShowsClear(64, 64)) << c.what;
    }
    GL2DSimplePolygon empty;
    // Five floats are one segment and one float over; the load is refused as a whole, not cut down
    // to the one segment.
    const float five[] = {1, 2, 3, 4, 5};
    empty.LoadViewData(5, five);
    EXPECT_FALSE(empty.HasData());
}

TEST_F(SimpleAreaGL, MeshCellsFillAndEdgeOnlyCells)
{
    const float points[] = {24, 24, 104, 24, 104, 104, 24, 104};
    GL2DSimpleMesh mesh;
    mesh.SetViewPortSize(viewport);
    mesh.SetMeshFillColor({0, 1, 1});
    // Index 9 is past the four points, so the second cell is dropped while the quad before it is
    // still drawn.
    std::vector<std::vector<int>> cells{{0, 1, 2, 3}, {0, 9, 1}};
    mesh.LoadViewData(8, points, cells);
    EXPECT_TRUE(mesh.HasData());
    Frame([&] { mesh.RenderMesh(projection, model); });
    // The centre lies on both diagonals of the quad, so this also fails if a gap opens where its
    // two triangles meet.
    EXPECT_TRUE(Shows(64, 64, {0, 1, 1}));
    EXPECT_TRUE(Shows(64, 24, kEdge));

    // The second load must replace the first: the cyan fill has to vanish from the centre, while
    // edge 0-1 still draws along y = 24. The one-index cell only adds a zero-length edge.
    std::vector<std::vector<int>> edgesOnly{{0, 1}, {3}};
    mesh.LoadViewData(8, points, edgesOnly);
    EXPECT_TRUE(mesh.HasData());
    Frame([&] { mesh.RenderMesh(projection, model); });
    EXPECT_TRUE(ShowsClear(64, 64));
    EXPECT_TRUE(Shows(64, 24, kEdge));
    glm::vec2 min, max;
    mesh.GetAABB(min, max);
    EXPECT_EQ(min, glm::vec2(24, 24));
    EXPECT_EQ(max, glm::vec2(104, 104));

    // This box lies far from the points loaded before, so leftovers of the earlier load would
    // enlarge it.
    mesh.LoadTestData();
    mesh.GetAABB(min, max);
    EXPECT_EQ(min, glm::vec2(5, 0));
    EXPECT_EQ(max, glm::vec2(6, 1));
}

} // namespace
