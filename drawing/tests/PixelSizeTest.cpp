// Half a device pixel in model units, from a view's matrices and viewport.
#include "CViewCamera2D.h"
#include "GL2DPixelSize.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <limits>

using VOREX2DView::CViewCamera2D;
using VOREX2DView::HalfPixelInModelUnits;

namespace
{

// The result is half of model units per pixel. For 1280 units across 128 pixels that is 10 units a
// pixel, so 5.
TEST(PixelSize, HalfPixelFollowsScaleTurnAndViewport)
{
    const glm::mat4 identity(1.0f);
    const glm::mat4 turned = glm::rotate(identity, glm::radians(30.0f), glm::vec3(0, 0, 1));
    const glm::mat4 shifted = glm::translate(identity, glm::vec3(1e4f, -3e3f, 0.0f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        glm::mat4 projection;
        glm::mat4 model;
        glm::vec2 viewport;
        float halfPixel;
    };
    // Shift and turn leave lengths alone and so keep 0.5. In the uneven case x has 1 unit per
    // pixel and y has 256 / 128 = 2, and the larger half, 1.0, is returned. Input with no usable
    // scale gives 0 rather than infinity or NaN.
    const Case cases[] = {
        {"pixels as model units", glm::ortho(0.0f, 128.0f, 128.0f, 0.0f), identity, {128, 128}, 0.5f},
        {"ten units per pixel", glm::ortho(0.0f, 1280.0f, 1280.0f, 0.0f), identity, {128, 128}, 5.0f},
        {"shift changes nothing", glm::ortho(0.0f, 128.0f, 128.0f, 0.0f), shifted, {128, 128}, 0.5f},
        {"turn changes nothing", glm::ortho(0.0f, 128.0f, 128.0f, 0.0f), turned, {128, 128}, 0.5f},
        {"the denser axis decides", glm::ortho(0.0f, 128.0f, 256.0f, 0.0f), identity, {128, 128}, 1.0f},
        {"empty viewport", glm::ortho(0.0f, 128.0f, 128.0f, 0.0f), identity, {0, 128}, 0.0f},
        {"degenerate projection", glm::mat4(0.0f), identity, {128, 128}, 0.0f},
        {"not a number", glm::mat4(nan), identity, {128, 128}, 0.0f},
    };
    // The tolerance scales with the expected value, so the three cases that expect 0 must return
    // exactly 0.
    for (const Case& c : cases)
        EXPECT_NEAR(HalfPixelInModelUnits(c.projection, c.model, c.viewport), c.halfPixel, 1e-5f * c.halfPixel)
            << c.name;
}

TEST(PixelSize, ViewCameraZoomIsPixelsPerTwoUnits)
{
    // The camera shows 2·w/Zoom model units across w pixels: half a pixel is 1/Zoom units.
    CViewCamera2D camera;
    ASSERT_TRUE(camera.Resize(800, 600, 1.0));
    // Zoom 0.25 gives 1 / 0.25 = 4 units. The shift here and the turn below must not alter that.
    camera.SetViewAngle(3.0f, -2.0f, 0.25f);
    camera.PressKey(CViewCamera2D::Key::Rotate);
    EXPECT_NEAR(HalfPixelInModelUnits(camera.Projection(), camera.Model(), {800, 600}), 4.0f, 1e-4f);
}

} // namespace
