// Half a device pixel in model units, from a view's matrices and its viewport.
#include "GL2DPixelSize.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace VOREX2DView
{

float HalfPixelInModelUnits(const glm::mat4& projection, const glm::mat4& model, const glm::vec2& viewportPixels)
{
    if (!(viewportPixels.x >= 1.0f) || !(viewportPixels.y >= 1.0f))
        return 0.0f;
    const glm::mat4 clipFromModel = projection * model;
    // Clip space spans 2 across the viewport: one clip unit is viewport / 2 pixels.
    const glm::vec2 pixelsPerClip = 0.5f * viewportPixels;
    const float pixelsPerUnitX = glm::length(glm::vec2(clipFromModel[0]) * pixelsPerClip);
    const float pixelsPerUnitY = glm::length(glm::vec2(clipFromModel[1]) * pixelsPerClip);
    const float pixelsPerUnit = std::min(pixelsPerUnitX, pixelsPerUnitY);
    if (!(pixelsPerUnit > 0.0f))
        return 0.0f;
    const float halfPixel = 0.5f / pixelsPerUnit;
    return std::isfinite(halfPixel) ? halfPixel : 0.0f;
}

float GL2DHalfPixelInModelUnits(const glm::mat4& projection, const glm::mat4& model)
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    return HalfPixelInModelUnits(projection, model,
                                 glm::vec2(static_cast<float>(viewport[2]), static_cast<float>(viewport[3])));
}

} // namespace VOREX2DView
