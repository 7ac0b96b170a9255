// GL2DSimpleFixedLine and GL2DSimpleSegment read back: selection colours and squares,
// short loads, and hiding.
#include "GL2DSimpleFixedLine.h"
#include "GL2DSimpleSegment.h"
#include "SimpleDrawingTestData.h"

using namespace VOREX2DView;
using namespace VOREXTest;

namespace
{

const glm::vec3 kBlack(0, 0, 0);

using SimpleLinesGL = SimpleDrawingGL;

// The same line is drawn selected and unselected, so the squares and the colour can be tied to the
// flag alone.
TEST_F(SimpleLinesGL, SelectedFixedLineShowsThreeBlackSquares)
{
    // A 4-pixel band on y = 64; squares of 4 * 4 / 2 = 8 pixels on x = 20, 64 and 108.
    for (float select : {1.0f, 0.0f})
    {
        GL2DSimpleFixedLine line;
        const float segment[] = {20, 64, 108, 64, select};
        line.LoadViewData(5, segment);
        line.SetLineWidth(4);
        line.SetViewPortSize(viewport);
        line.SetSelectedColor({1, 1, 0});
        line.SetUnSelectedColor({0, 1, 1});
        Frame([&] { line.RenderFixedLine(projection, model); });
        const glm::vec3 band = select > 0.5f ? glm::vec3(1, 1, 0) : glm::vec3(0, 1, 1);
        EXPECT_TRUE(Shows(40, 64, band)) << select;
        // The 4-pixel band spans y 62 to 66, so row 67 lies outside it. The squares reach 4 pixels
        // from their centres, to y 68, and do cover that row at x = 20, 64 and 108.
        EXPECT_TRUE(ShowsClear(40, 67)) << select;
        for (int x : {20, 64, 108})
        {
            if (select > 0.5f)
            {
                EXPECT_TRUE(Shows(x, 67, kBlack)) << "square at " << x;
                // Near a corner, 3 pixels across and 3 up, which shows that the mark is a square
                // and not a circle or a thicker line.
                EXPECT_TRUE(Shows(x + 3, 61, kBlack)) << "square at " << x;
            }
            else
            {
                EXPECT_TRUE(ShowsClear(x, 67)) << "no square at " << x;
            }
        }
        // Row 70 is past the square's lower edge at y 68 and bounds its size from above.
        EXPECT_TRUE(ShowsClear(64, 70));
    }
}

// A load too short for one record empties the line but leaves the box of the last good load. The
// segment class differs here: its box goes to zero, as the next test checks.
TEST_F(SimpleLinesGL, FixedLineShortLoadKeepsTheBox)
{
    GL2DSimpleFixedLine line;
    line.LoadTestData();
    EXPECT_TRUE(line.HasData());
    glm::vec2 min, max;
    line.GetAABB(min, max);
    EXPECT_EQ(min, glm::vec2(0));
    EXPECT_EQ(max, glm::vec2(5));

    const float segment[] = {20, 64, 108, 64, 0};
    line.LoadViewData(5, segment);
    line.SetViewPortSize(viewport);
    // Four floats are one short of a record, so the line must vanish although the same data drew a
    // line a moment ago.
    line.LoadViewData(4, segment);
    EXPECT_FALSE(line.HasData());
    line.GetAABB(min, max);
    EXPECT_EQ(min, glm::vec2(20, 64));
    EXPECT_EQ(max, glm::vec2(108, 64));
    Frame([&] { line.RenderFixedLine(projection, model); });
    EXPECT_TRUE(ShowsClear(40, 64));

    // Hiding must not drop the loaded data: after showing it again the line is drawn without a new
    // load, in the default unselected blue.
    line.LoadViewData(5, segment);
    line.SetGeoShow(false);
    Frame([&] { line.RenderFixedLine(projection, model); });
    EXPECT_TRUE(ShowsClear(40, 64));
    line.SetGeoShow(true);
    Frame([&] { line.RenderFixedLine(projection, model); });
    EXPECT_TRUE(Shows(40, 64, {0, 0, 1}));
}

TEST_F(SimpleLinesGL, SegmentSetColourShortLoadAndHiding)
{
    GL2DSimpleSegment segments;
    EXPECT_EQ(segments.GetLineWidth(), 5.0f);
    EXPECT_EQ(segments.GetSegmentColor(), glm::vec3(0));
    // Two segments, one level at y = 64 and one upright at x = 64 from y 10 to 30. Together they
    // span the box (20, 10) to (108, 64).
    const float floats[] = {20, 64, 108, 64, 64, 10, 64, 30};
    segments.LoadViewData(8, floats);
    segments.SetViewPortSize(viewport);
    segments.SetSegmentColor({1, 0, 1});
    glm::vec2 min, max;
    segments.GetAABB(min, max);
    EXPECT_EQ(min, glm::vec2(20, 10));
    EXPECT_EQ(max, glm::vec2(108, 64));
    Frame([&] { segments.RenderSegment(projection, model); });
    EXPECT_TRUE(Shows(40, 64, {1, 0, 1}));
    EXPECT_TRUE(Shows(64, 20, {1, 0, 1}));
    // At the default width of 5 the band ends near y 66.5, so row 70 stays clear.
    EXPECT_TRUE(ShowsClear(40, 70));

    // The segments have a switch of their own beside the general visibility flag. Turning it off
    // hides them while GetGeoShow still answers true.
    segments.SetSegmentShow(false);
    EXPECT_TRUE(segments.GetGeoShow());
    Frame([&] { segments.RenderSegment(projection, model); });
    EXPECT_TRUE(ShowsClear(40, 64));
    segments.SetSegmentShow(true);

    // Three floats make no segment, which clears the data and zeroes the box.
    segments.LoadViewData(3, floats);
    EXPECT_FALSE(segments.HasData());
    segments.GetAABB(min, max);
    EXPECT_EQ(min, glm::vec2(0));
    EXPECT_EQ(max, glm::vec2(0));
    Frame([&] { segments.RenderSegment(projection, model); });
    EXPECT_TRUE(ShowsClear(40, 64));
}

} // namespace
