// CGL2DSelectFrame read back: the rectangle, circle and closed polygon outlines drawn as
// thick lines in widget pixels, and the cases that draw nothing.
#include "CGL2DSelectFrame.h"
#include "GLTestContext.h"

#include <epoxy/gl.h>

using VOREX2DView::CGL2DSelectFrame;
using namespace VOREXTest;

namespace
{

const glm::vec3 kClearColor(1, 1, 1);
const glm::vec3 kBlue(0, 0, 1);

class SelectFrameGL : public GLDrawingTest
{
protected:
    // Clearing first means that a pixel found in the frame colour comes from this call and not
    // from an earlier drawing.
    void Render(CGL2DSelectFrame& frame)
    {
        ClearTo(kClearColor);
        frame.RenderSelectFrame(kWidth, kHeight);
    }
    // Pixel positions count y downwards from the top, the same way as the points given to the
    // frame, so the tests can use one set of coordinates for both.
    bool Drawn(int x, int y, const glm::vec3& color = kBlue) { return PixelNear(Context().Pixel(x, y), color); }
    bool Clear(int x, int y) { return PixelNear(Context().Pixel(x, y), kClearColor); }
};

// The rectangle tests below rely on the default mode 2, and tests that check for blue rely on the
// default colour.
TEST_F(SelectFrameGL, DefaultsAndSetters)
{
    CGL2DSelectFrame frame;
    EXPECT_EQ(frame.GetSelectMode(), 2);
    EXPECT_FLOAT_EQ(frame.GetLineWidth(), 2.0f);
    EXPECT_EQ(frame.GetFrameColor(), kBlue);
    frame.SetSelectMode(4);
    frame.SetLineWidth(5.0f);
    frame.SetFrameColor(glm::vec3(1, 0, 0));
    EXPECT_EQ(frame.GetSelectMode(), 4);
    EXPECT_FLOAT_EQ(frame.GetLineWidth(), 5.0f);
    EXPECT_EQ(frame.GetFrameColor(), glm::vec3(1, 0, 0));
}

TEST_F(SelectFrameGL, RectangleIsDrawnAlongItsFourSides)
{
    CGL2DSelectFrame frame;
    frame.SetLineWidth(4.0f);
    frame.LoadFrist({20, 30});
    // An intermediate drag position. Mode 2 uses only the first and the last point, so it must
    // show up neither in the outline nor in the returned path.
    frame.AddPoint({50, 50});
    frame.AddPoint({100, 90});
    EXPECT_EQ(frame.GetOutline(), (std::vector<glm::vec2>{{20, 30}, {20, 90}, {100, 90}, {100, 30}}));
    EXPECT_EQ(frame.GetSelectPath(), (std::vector<glm::vec2>{{20, 30}, {100, 90}}));
    Render(frame);
    EXPECT_TRUE(Drawn(60, 30)); // top, y downwards
    EXPECT_TRUE(Drawn(60, 89)); // bottom
    EXPECT_TRUE(Drawn(20, 60)); // left
    EXPECT_TRUE(Drawn(99, 60)); // right
    EXPECT_TRUE(Clear(60, 60)); // inside
    // The top side lies at y = 30 and a width of 4 covers about 28 to 32, so y = 36 is already
    // outside it.
    EXPECT_TRUE(Clear(60, 36)); // beyond the band of 4 pixels
    EXPECT_TRUE(Clear(10, 10));
}

// The first point is the centre and the last one sets the radius: the offset (24, 32) has length
// 40.
TEST_F(SelectFrameGL, CircleIsDrawnAroundTheFirstPoint)
{
    CGL2DSelectFrame frame;
    frame.SetSelectMode(3);
    frame.SetLineWidth(4.0f);
    frame.SetFrameColor(glm::vec3(1, 0, 0));
    frame.LoadFrist({64, 64});
    frame.AddPoint({64 + 24, 64 + 32}); // radius 40
    EXPECT_EQ(frame.GetOutline().size(), 100u);
    Render(frame);
    // The rim passes 40 pixels from the centre, at 64 - 40 = 24 above and to the left. On the
    // right it is at 104, so pixel 103 lies within the 4-pixel band.
    EXPECT_TRUE(Drawn(64, 24, glm::vec3(1, 0, 0)));
    EXPECT_TRUE(Drawn(24, 64, glm::vec3(1, 0, 0)));
    EXPECT_TRUE(Drawn(103, 64, glm::vec3(1, 0, 0)));
    EXPECT_TRUE(Clear(64, 64));
    EXPECT_TRUE(Clear(64, 10));
}

// The path holds the four points as given, without repeating the first. The edge from (20, 100)
// back to (20, 20) must come from the drawing itself.
TEST_F(SelectFrameGL, PolygonIsClosedFromLastPointToFirst)
{
    CGL2DSelectFrame frame;
    frame.SetSelectMode(4);
    frame.SetLineWidth(4.0f);
    frame.LoadFrist({20, 20});
    frame.AddPoint({100, 20});
    frame.AddPoint({100, 100});
    frame.AddPoint({20, 100});
    EXPECT_EQ(frame.GetSelectPath().size(), 4u);
    Render(frame);
    EXPECT_TRUE(Drawn(60, 20));
    EXPECT_TRUE(Drawn(60, 100));
    EXPECT_TRUE(Drawn(20, 60)) << "the closing edge is missing";
    EXPECT_TRUE(Clear(60, 60));
}

// Each block uses a fresh frame, so mode and path never carry over from one case to the next.
TEST_F(SelectFrameGL, NothingIsDrawnWithoutAnOutline)
{
    {
        CGL2DSelectFrame frame; // mode 1: a point, no outline
        frame.SetSelectMode(1);
        frame.LoadFrist({30, 40});
        frame.AddPoint({100, 100});
        EXPECT_TRUE(frame.GetOutline().empty());
        EXPECT_EQ(frame.GetSelectPath(), (std::vector<glm::vec2>{{30, 40}}));
        Render(frame);
        // Besides the pressed point, this looks at the middle of the top and right sides that a
        // rectangle between the two points would have had.
        EXPECT_TRUE(Clear(30, 40) && Clear(65, 40) && Clear(100, 70));
    }
    {
        CGL2DSelectFrame frame; // mode 0: presses are ignored
        frame.SetSelectMode(0);
        frame.LoadFrist({30, 40});
        frame.AddPoint({100, 100});
        EXPECT_TRUE(frame.GetSelectPath().empty());
    }
    {
        CGL2DSelectFrame frame; // cleared after a drag
        frame.LoadFrist({20, 30});
        frame.AddPoint({100, 90});
        // Clear drops the path but leaves the frame usable: the same object takes a new drag
        // below.
        frame.Clear();
        EXPECT_TRUE(frame.GetSelectPath().empty());
        Render(frame);
        EXPECT_TRUE(Clear(60, 30));
        // A zero-sized drawing area is not an error.
        frame.LoadFrist({20, 30});
        frame.AddPoint({100, 90});
        // The path is filled again first, so these calls cannot pass merely because there is
        // nothing to draw.
        frame.RenderSelectFrame(0, 0);
        frame.RenderSelectFrame(-5, 10);
    }
    // OpenGL keeps an error flag until it is read, so this one check covers all the drawing calls
    // above.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// With three equal points every edge has length zero and no direction to widen it along. Such
// edges must vanish, so the whole image is searched and not just a few pixels.
TEST_F(SelectFrameGL, RepeatedPointsDrawNoStrayPixels)
{
    CGL2DSelectFrame frame;
    frame.SetSelectMode(4);
    frame.LoadFrist({20, 20});
    frame.AddPoint({20, 20});
    frame.AddPoint({20, 20});
    Render(frame);
    for (const Rgba8& p : Context().ReadPixels())
        ASSERT_TRUE(PixelNear(p, kClearColor));
}

} // namespace
