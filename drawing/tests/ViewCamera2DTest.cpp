// Camera of the 2D views: fits, inverse projection, wheel, pan and keys.
#include "CViewCamera2D.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>

using VOREX2DView::CViewCamera2D;

namespace
{

// EXPECT is used because a googletest ASSERT returns without a value and does not compile in a
// function that returns one.
CViewCamera2D Camera800x600()
{
    CViewCamera2D camera;
    EXPECT_TRUE(camera.Resize(800, 600, 1.0));
    return camera;
}

// Device-pixel position of a world point under the camera's matrices.
glm::dvec2 WorldToScreen(const CViewCamera2D& camera, double x, double y)
{
    // The matrices give clip coordinates from -1 to 1. The return below scales them to the
    // viewport and flips y, since clip y points up and pixel y points down.
    const glm::vec4 clip = camera.Projection() * camera.Model() * glm::vec4(float(x), float(y), 0.0f, 1.0f);
    return {(clip.x / clip.w + 1.0) * camera.ViewportWidth() / 2.0,
            (1.0 - clip.y / clip.w) * camera.ViewportHeight() / 2.0};
}

struct FitCase
{
    const char* name;
    glm::vec2 minimum;
    glm::vec2 maximum;
    // When false, the fit must leave the view as it was, and the three expected values after it
    // are not read.
    bool changes;
    float zoom;
    float moveX;
    float moveY;
};

} // namespace

TEST(ViewCamera2D, FitTable)
{
    // Zoom is 1.95 times the smaller of width and height per unit: 1.95 * min(800/10, 600/10) =
    // 117, and 1.95 * min(800/200, 600/1) = 7.8. Move is minus the centre of the box. Minimum 1e30
    // with maximum -1e30 marks an area without content, unlike an ordinary inverted box, which is
    // refused.
    const FitCase cases[] = {
        {"10 x 10 area", {0.0f, 0.0f}, {10.0f, 10.0f}, true, 117.0f, -5.0f, -5.0f},
        {"empty area fits -10..10", {1e30f, 1e30f}, {-1e30f, -1e30f}, true, 58.5f, 0.0f, 0.0f},
        {"wide box limited by width", {-100.0f, 0.0f}, {100.0f, 1.0f}, true, 7.8f, 0.0f, -0.5f},
        {"zero-width box", {3.0f, 0.0f}, {3.0f, 10.0f}, false, 0, 0, 0},
        {"zero-height box", {0.0f, 2.0f}, {10.0f, 2.0f}, false, 0, 0, 0},
        {"inverted box", {5.0f, 5.0f}, {0.0f, 0.0f}, false, 0, 0, 0},
    };
    for (const FitCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CViewCamera2D camera = Camera800x600();
        // Starting values that no fit in the table produces, so that both a changed and an
        // untouched view can be recognised.
        camera.SetViewAngle(1.5f, -2.5f, 33.0f);
        EXPECT_EQ(camera.FitArea(c.minimum, c.maximum, 800, 600), c.changes);
        if (c.changes)
        {
            EXPECT_NEAR(camera.Zoom(), c.zoom, 1e-4f);
            EXPECT_FLOAT_EQ(camera.MoveX(), c.moveX);
            EXPECT_FLOAT_EQ(camera.MoveY(), c.moveY);
        }
        else
        {
            EXPECT_FLOAT_EQ(camera.Zoom(), 33.0f);
            EXPECT_FLOAT_EQ(camera.MoveX(), 1.5f);
            EXPECT_FLOAT_EQ(camera.MoveY(), -2.5f);
        }
    }
}

// 400 x 300 widget pixels at ratio 2 are 800 x 600 device pixels. The fit must give the same 117
// as the 10 x 10 case above, not half of it.
TEST(ViewCamera2D, FitUsesThePixelRatio)
{
    CViewCamera2D camera;
    ASSERT_TRUE(camera.Resize(400, 300, 2.0));
    EXPECT_EQ(camera.ViewportWidth(), 800);
    EXPECT_EQ(camera.ViewportHeight(), 600);
    ASSERT_TRUE(camera.FitArea({0, 0}, {10, 10}, 400, 300));
    EXPECT_NEAR(camera.Zoom(), 117.0f, 1e-4f);
}

TEST(ViewCamera2D, ResizeBelowOnePixelIsIgnored)
{
    CViewCamera2D camera;
    // Until the first accepted Resize the width is -1, which no real viewport can have.
    EXPECT_EQ(camera.ViewportWidth(), -1);
    ASSERT_TRUE(camera.Resize(640, 480, 1.0));
    // One side below 1 is enough to refuse the call, and then neither side changes.
    EXPECT_FALSE(camera.Resize(0, 480, 1.0));
    EXPECT_FALSE(camera.Resize(640, -3, 1.0));
    EXPECT_EQ(camera.ViewportWidth(), 640);
    EXPECT_EQ(camera.ViewportHeight(), 480);
}

TEST(ViewCamera2D, ScreenToWorldInvertsTheProjection)
{
    CViewCamera2D camera = Camera800x600();
    camera.SetViewAngle(3.0f, -7.0f, 40.0f);
    // With a turn, the round trip also checks that the inverse undoes the model matrix and not
    // only the projection.
    camera.PressKey(CViewCamera2D::Key::Rotate);
    for (const glm::dvec2 world : {glm::dvec2(0, 0), glm::dvec2(2.5, -1.0), glm::dvec2(-9.0, 6.0)})
    {
        const glm::dvec2 screen = WorldToScreen(camera, world.x, world.y);
        const glm::dvec2 back = camera.ScreenToWorld(screen.x, screen.y);
        EXPECT_NEAR(back.x, world.x, 1e-4);
        EXPECT_NEAR(back.y, world.y, 1e-4);
    }
    // The view centre is the world point -Move while the rotation is the identity.
    CViewCamera2D plain = Camera800x600();
    plain.SetViewAngle(3.0f, -7.0f, 40.0f);
    const glm::dvec2 centre = plain.ScreenToWorld(400, 300);
    EXPECT_NEAR(centre.x, -3.0, 1e-5);
    EXPECT_NEAR(centre.y, 7.0, 1e-5);
    // The top-left corner is w/Zoom left and h/Zoom up of the centre.
    const glm::dvec2 corner = plain.ScreenToWorld(0, 0);
    // With these numbers the corner is at -3 - 20 = -23 and 7 + 15 = 22. World y grows upwards,
    // hence the plus.
    EXPECT_NEAR(corner.x, -3.0 - 800.0 / 40.0, 1e-4);
    EXPECT_NEAR(corner.y, 7.0 + 600.0 / 40.0, 1e-4);
}

TEST(ViewCamera2D, WheelKeepsThePointUnderTheCursor)
{
    // A step of 120 multiplies the zoom by 1.1, so 50 becomes 55, and -2400 divides it by 1.1
    // twenty times to about 7.4. Large steps are included because Move has to make up for the
    // whole change at once.
    const double deltas[] = {120.0, -120.0, 360.0, -2400.0};
    for (const double delta : deltas)
    {
        SCOPED_TRACE(delta);
        CViewCamera2D camera = Camera800x600();
        camera.SetViewAngle(4.0f, 1.0f, 50.0f);
        const glm::dvec2 cursor(123.0, 456.0);
        const glm::dvec2 before = camera.ScreenToWorld(cursor.x, cursor.y);
        // The cursor is well away from the centre, where a zoom without a matching change of Move
        // would visibly shift the point.
        camera.Wheel(cursor, delta);
        EXPECT_NEAR(camera.Zoom(), 50.0 * std::pow(1.1, delta / 120.0), 1e-3);
        const glm::dvec2 after = camera.ScreenToWorld(cursor.x, cursor.y);
        EXPECT_NEAR(after.x, before.x, 1e-3);
        EXPECT_NEAR(after.y, before.y, 1e-3);
    }
}

TEST(ViewCamera2D, ZoomNeverFallsBelowItsMinimum)
{
    CViewCamera2D camera = Camera800x600();
    // Each step of -1200 divides the zoom by about 2.6, so fifty of them would take it far below
    // the limit.
    camera.SetViewAngle(0, 0, 2e-6f);
    for (int i = 0; i < 50; ++i)
        camera.Wheel({400, 300}, -1200.0);
    EXPECT_FLOAT_EQ(camera.Zoom(), CViewCamera2D::kMinimumZoom);
    EXPECT_TRUE(std::isfinite(camera.MoveX()));

    // Zero, negative, tiny and NaN values all end at the minimum. A plain less-than test is false
    // for NaN, so NaN needs care if the limit is rewritten.
    const float zooms[] = {0.0f, -5.0f, 1e-9f, std::nanf("")};
    for (const float zoom : zooms)
    {
        camera.SetViewAngle(1.0f, 2.0f, zoom);
        EXPECT_FLOAT_EQ(camera.Zoom(), CViewCamera2D::kMinimumZoom) << zoom;
    }
    // Infinity is ignored and not limited: the zoom set here must survive the next call.
    camera.SetViewAngle(1.0f, 2.0f, 7.0f);
    camera.SetViewAngle(1.0f, 2.0f, INFINITY);
    EXPECT_FLOAT_EQ(camera.Zoom(), 7.0f);
}

TEST(ViewCamera2D, PanFollowsTheCursor)
{
    CViewCamera2D camera = Camera800x600();
    camera.SetViewAngle(0, 0, 20.0f);
    // Only the difference of the two positions counts. The cursor goes 40 pixels right and 20 up,
    // which gives 4 and 2 units.
    camera.Pan({100, 100}, {140, 80});
    // 2·800/20 = 80 world units over 800 pixels: 0.1 per pixel.
    EXPECT_NEAR(camera.MoveX(), 4.0f, 1e-5f);
    EXPECT_NEAR(camera.MoveY(), 2.0f, 1e-5f); // 20 pixels up
}

TEST(ViewCamera2D, KeysMoveZoomAndTurn)
{
    CViewCamera2D camera = Camera800x600();
    camera.PressKey(CViewCamera2D::Key::Left);
    camera.PressKey(CViewCamera2D::Key::Up);
    camera.PressKey(CViewCamera2D::Key::Up);
    camera.PressKey(CViewCamera2D::Key::ZoomIn);
    // One press moves by 20 units, so a single Left gives -20 and two Ups give 40.
    EXPECT_FLOAT_EQ(camera.MoveX(), -20.0f);
    EXPECT_FLOAT_EQ(camera.MoveY(), 40.0f);
    EXPECT_FLOAT_EQ(camera.Zoom(), 153.95f);

    CViewCamera2D turned = Camera800x600();
    turned.SetViewAngle(5.0f, 0.0f, 50.0f);
    // Nine presses make a quarter turn, so one press turns by 10 degrees.
    for (int i = 0; i < 9; ++i)
        turned.PressKey(CViewCamera2D::Key::Rotate);
    // A quarter turn maps world (1, 0) to (0, 1) before the shift; the origin stays at Move.
    const glm::vec4 x = turned.Model() * glm::vec4(1, 0, 0, 1);
    EXPECT_NEAR(x.x, 5.0f, 1e-5f);
    EXPECT_NEAR(x.y, 1.0f, 1e-5f);
    const glm::vec4 origin = turned.Model() * glm::vec4(0, 0, 0, 1);
    EXPECT_NEAR(origin.x, 5.0f, 1e-6f);
    EXPECT_NEAR(origin.y, 0.0f, 1e-6f);
    // Only the shift is reset; the turn stays, as the last check shows.
    turned.ResetMove();
    EXPECT_FLOAT_EQ(turned.MoveX(), 0.0f);
    const glm::vec4 stillTurned = turned.Model() * glm::vec4(1, 0, 0, 1);
    EXPECT_NEAR(stillTurned.y, 1.0f, 1e-5f);
}

TEST(ViewCamera2D, ZoomHasACeilingSoTheProjectionStaysInvertible)
{
    CViewCamera2D camera = Camera800x600();
    camera.SetViewAngle(0, 0, 1e11f);
    // Each step multiplies by about 2.6, so without a ceiling 400 of them would overflow a float
    // to infinity.
    for (int i = 0; i < 400; ++i)
        camera.Wheel({100, 100}, 1200.0);
    EXPECT_FLOAT_EQ(camera.Zoom(), CViewCamera2D::kMaximumZoom);
    camera.PressKey(CViewCamera2D::Key::ZoomIn);
    EXPECT_FLOAT_EQ(camera.Zoom(), CViewCamera2D::kMaximumZoom);
    // A huge but finite zoom is limited to the maximum, whereas infinity is ignored.
    camera.SetViewAngle(0, 0, 3e38f);
    EXPECT_FLOAT_EQ(camera.Zoom(), CViewCamera2D::kMaximumZoom);
    // The box is tiny but not of zero size, so the fit is accepted and only its zoom is limited.
    EXPECT_TRUE(camera.FitBox({0, 0}, {1e-20f, 1e-20f}, 800, 600));
    EXPECT_FLOAT_EQ(camera.Zoom(), CViewCamera2D::kMaximumZoom);
    // Panning and the inverse projection are tried at the ceiling, where one pixel covers the
    // least world space and rounding matters most.
    camera.Pan({10, 10}, {700, 500});
    const glm::dvec2 world = camera.ScreenToWorld(10, 10);
    EXPECT_TRUE(std::isfinite(camera.MoveX()) && std::isfinite(camera.MoveY()));
    EXPECT_TRUE(std::isfinite(world.x) && std::isfinite(world.y));
}

TEST(ViewCamera2D, DepthRangeIsTheViewsOwn)
{
    CViewCamera2D camera = Camera800x600();
    glm::mat4 projection = camera.Projection();
    // glm::ortho puts -2 / (far - near) here, and far - near is 10 + 1 = 11.
    EXPECT_NEAR(projection[2][2], -2.0f / 11.0f, 1e-6f); // near −1, far 10
    // far - near is now 22/9, so the scale is -2 / (22/9) = -9/11. The offset is -(far + near) /
    // (far - near) = -(4/9) / (22/9) = -2/11.
    camera.SetDepthRange(-1.0f, 13.0f / 9.0f);
    projection = camera.Projection();
    EXPECT_NEAR(projection[2][2], -9.0f / 11.0f, 1e-6f);
    EXPECT_NEAR(projection[3][2], -2.0f / 11.0f, 1e-6f);
}

TEST(ViewCamera2D, PanAndWheelKeepTheModelPointUnderTheCursorInATurnedView)
{
    // At 10 degrees a press these are turns of 0, 40, 90 and 230 degrees. A mix-up of axes or
    // signs that stays hidden without a turn shows up in the others.
    for (int turns : {0, 4, 9, 23})
    {
        SCOPED_TRACE(turns);
        CViewCamera2D camera = Camera800x600();
        camera.SetViewAngle(3.0f, -2.0f, 40.0f);
        for (int i = 0; i < turns; ++i)
            camera.PressKey(CViewCamera2D::Key::Rotate);
        const glm::dvec2 grabbed = camera.ScreenToWorld(200, 150);
        // Move is added after the turn, so a drag changes it along the screen axes. The point
        // grabbed at the start must then lie under the cursor at the end.
        camera.Pan({200, 150}, {520, 410});
        const glm::dvec2 dropped = camera.ScreenToWorld(520, 410);
        EXPECT_NEAR(dropped.x, grabbed.x, 1e-4);
        EXPECT_NEAR(dropped.y, grabbed.y, 1e-4);

        const glm::dvec2 before = camera.ScreenToWorld(610, 90);
        camera.Wheel({610, 90}, 240.0);
        const glm::dvec2 after = camera.ScreenToWorld(610, 90);
        EXPECT_NEAR(after.x, before.x, 1e-4);
        EXPECT_NEAR(after.y, before.y, 1e-4);
    }
}

TEST(ViewCamera2D, FitFactorIsTheViewsOwn)
{
    CViewCamera2D camera;
    ASSERT_TRUE(camera.Resize(600, 400, 1.0));
    camera.SetFitFactor(1.5f);
    // The empty area falls back to -10..10, which is 20 units on each axis and centred on the
    // origin, so Move becomes 0.
    ASSERT_TRUE(camera.FitArea({1e30f, 1e30f}, {-1e30f, -1e30f}, 600, 400));
    EXPECT_FLOAT_EQ(camera.Zoom(), 30.0f); // 1.5 · min(600/20, 400/20)
    EXPECT_FLOAT_EQ(camera.MoveX(), 0.0f);
}
