// CGL2DCoordinateAxes read back: arrows, origin square and letters, their switches,
// the zoom multiple, and how the letters follow a model matrix.
#include "CGL2DCoordinateAxes.h"
#include "GLTestContext.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

using VOREX2DView::CGL2DCoordinateAxes;
using namespace VOREXTest;

namespace
{

const glm::vec3 kClearColor(1, 1, 1);
const glm::vec3 kRed(1, 0, 0), kBlue(0, 0, 1), kPurple(0.5f, 0.2f, 0.5f);

class AxesGL : public GLDrawingTest
{
protected:
    // Symbol units from -4 to 12 on both axes: 8 pixels per unit, origin at pixel (32, 96).
    void Render(CGL2DCoordinateAxes& axes, glm::mat4 model = glm::mat4(1.0f), float low = -4, float high = 12)
    {
        ClearTo(kClearColor);
        glm::mat4 projection = glm::ortho(low, high, low, high, -1.0f, 1.0f);
        axes.RenderAxes(projection, model);
    }
    // Pixel of a point in symbol units (y up) for the view of Render.
    Rgba8 At(float x, float y, float low = -4, float high = 12)
    {
        const float scale = kWidth / (high - low);
        return Context().Pixel(int((x - low) * scale), int((high - y) * scale));
    }
};

TEST_F(AxesGL, ArrowsSquareAndLetters)
{
    CGL2DCoordinateAxes axes;
    EXPECT_TRUE(axes.IsLettersShow());
    EXPECT_FLOAT_EQ(axes.GetZoomMultiple(), 1.0f);
    Render(axes);
    EXPECT_TRUE(PixelNear(At(5, 0.1f), kRed)) << "X shaft";
    EXPECT_TRUE(PixelNear(At(9, 0.1f), kRed)) << "X head";
    EXPECT_TRUE(PixelNear(At(0.1f, 5), kBlue)) << "Y shaft";
    EXPECT_TRUE(PixelNear(At(0, 0), kPurple)) << "origin square";
    EXPECT_TRUE(PixelNear(At(11, 0), kRed)) << "X letter, where its strokes cross";
    EXPECT_TRUE(PixelNear(At(0, 10.7f), kBlue)) << "Y letter stem";
    EXPECT_TRUE(PixelNear(At(5, 3), kClearColor));
    EXPECT_TRUE(PixelNear(At(10.5f, 0), kClearColor)) << "gap between tip and letter";
}

TEST_F(AxesGL, SwitchesHideAxesOrLetters)
{
    CGL2DCoordinateAxes axes;
    axes.SetAxesShow(false); // hides everything, letters included
    Render(axes);
    for (const Rgba8& p : Context().ReadPixels())
        ASSERT_TRUE(PixelNear(p, kClearColor));

    axes.SetAxesShow(true);
    axes.SetLettersShow(false);
    EXPECT_FALSE(axes.IsLettersShow());
    Render(axes);
    EXPECT_TRUE(PixelNear(At(5, 0.1f), kRed));
    EXPECT_TRUE(PixelNear(At(0, 0), kPurple));
    EXPECT_TRUE(PixelNear(At(11, 0), kClearColor));
    EXPECT_TRUE(PixelNear(At(0, 10.7f), kClearColor));
}

TEST_F(AxesGL, ZoomScalesTheWholeSymbol)
{
    CGL2DCoordinateAxes axes;
    axes.SetZoomMultiple(2.0f);
    EXPECT_FLOAT_EQ(axes.GetZoomMultiple(), 2.0f);
    Render(axes, glm::mat4(1.0f), -8, 24);
    EXPECT_TRUE(PixelNear(At(18, 0.3f, -8, 24), kRed)) << "X head, now up to 20";
    EXPECT_TRUE(PixelNear(At(22, 0, -8, 24), kRed)) << "X letter at 22";
    EXPECT_TRUE(PixelNear(At(0, 21.4f, -8, 24), kBlue)) << "Y letter stem";

    axes.SetZoomMultiple(0.0f);
    Render(axes);
    EXPECT_TRUE(PixelNear(At(5, 0.1f), kClearColor));
}

TEST_F(AxesGL, LettersMoveWithTheModelButKeepSizeAndStayUpright)
{
    CGL2DCoordinateAxes axes;
    // Model scaled by 2: arrows twice as long, letters moved to 22 but still 1.2 wide.
    Render(axes, glm::scale(glm::mat4(1.0f), glm::vec3(2, 2, 1)), -8, 24);
    EXPECT_TRUE(PixelNear(At(12, 0.2f, -8, 24), kRed)) << "shaft beyond its unscaled length";
    EXPECT_TRUE(PixelNear(At(22, 0, -8, 24), kRed)) << "X letter centre";
    EXPECT_TRUE(PixelNear(At(23.0f, 0.8f, -8, 24), kClearColor)) << "a scaled glyph would reach here";

    // Model turned by 90 degrees: the X arrow points up, its letter sits upright above it.
    Render(axes, glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 0, 1)));
    EXPECT_TRUE(PixelNear(At(-0.1f, 5), kRed)) << "X shaft turned";
    EXPECT_TRUE(PixelNear(At(0, 11), kRed)) << "X letter centre turned";
    EXPECT_TRUE(PixelNear(At(-3, 0.1f), kBlue)) << "Y shaft turned";
}

TEST_F(AxesGL, DepthTestIsOffAfterwards)
{
    CGL2DCoordinateAxes axes;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    Render(axes);
    EXPECT_FALSE(DepthTestEnabled());
}

} // namespace
