// CGL2DBackground read back: the vertical gradient, a plain colour, and the state it leaves.
#include "CGL2DBackground.h"
#include "GLTestContext.h"

#include <epoxy/gl.h>

using VOREX2DView::CGL2DBackground;
using namespace VOREXTest;

namespace
{

using BackgroundGL = GLDrawingTest;

// Compared with == against the initial top colour, so these literals must give exactly the same
// floats.
const glm::vec3 kTop(0.529f, 0.8078f, 0.92157f);
const glm::vec3 kWhite(1, 1, 1);

TEST_F(BackgroundGL, GradientRunsFromTopColourToWhite)
{
    CGL2DBackground background;
    EXPECT_EQ(background.GetTopColor(), kTop);
    EXPECT_EQ(background.GetBottomColor(), kWhite);
    background.RenderBackground();
    // Row y (from the top) is sampled at (y + 0.5) / height of the way down.
    for (int y : {0, kHeight / 4, kHeight / 2, kHeight - 1})
    {
        // Pixels are sampled at their centres, so even the edge rows are slightly mixed: row 0 has
        // t = 0.5 / kHeight. The three columns show that the colour does not vary across the
        // frame.
        const float t = (y + 0.5f) / kHeight;
        for (int x : {0, kWidth / 2, kWidth - 1})
            EXPECT_TRUE(PixelNear(Context().Pixel(x, y), glm::mix(kTop, kWhite, t))) << x << ", " << y;
    }
}

TEST_F(BackgroundGL, PlainColourAndSeparateSetters)
{
    CGL2DBackground background;
    const glm::vec3 plain(0.2f, 0.4f, 0.6f);
    // Sets both ends at once; with equal ends the gradient is constant over all rows.
    background.SetBackgroundColor(plain);
    EXPECT_EQ(background.GetTopColor(), plain);
    EXPECT_EQ(background.GetBottomColor(), plain);
    background.RenderBackground();
    for (int y : {0, kHeight / 2, kHeight - 1})
        EXPECT_TRUE(PixelNear(Context().Pixel(kWidth / 3, y), plain)) << y;

    background.SetTopColor(glm::vec3(0, 0, 0));
    background.SetBottomColor(glm::vec3(1, 0, 0));
    background.RenderBackground();
    // From black to red the red channel equals t itself: 0.5 / kHeight in the first row and 1 -
    // 0.5 / kHeight in the last.
    EXPECT_TRUE(PixelNear(Context().Pixel(5, 0), glm::vec3(0.5f / kHeight, 0, 0)));
    EXPECT_TRUE(PixelNear(Context().Pixel(5, kHeight - 1), glm::vec3(1 - 0.5f / kHeight, 0, 0)));
}

TEST_F(BackgroundGL, ClearsTheFrameAndLeavesDepthTestOff)
{
    CGL2DBackground background;
    background.SetBackgroundColor(glm::vec3(0, 1, 0));
    ClearTo(glm::vec3(1, 0, 1));
    glEnable(GL_DEPTH_TEST);
    // Set after ClearTo and different from the usual 1.0, so reading 0.25 back shows that
    // RenderBackground itself cleared the depth and left no other depth at that pixel.
    glClearDepth(0.25);
    background.RenderBackground();
    EXPECT_FALSE(DepthTestEnabled());
    EXPECT_TRUE(PixelNear(Context().Pixel(64, 64), glm::vec3(0, 1, 0)));
    float depth = 0;
    glReadPixels(64, 64, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_FLOAT_EQ(depth, 0.25f) << "depth was cleared";
    // The clear depth is context state that outlives this test's drawing, so it goes back to the
    // OpenGL default for later clears.
    glClearDepth(1.0);
}

} // namespace
