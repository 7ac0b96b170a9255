// The size of one device pixel in model units, for the drawing classes that keep small
// shapes visible (a disk is never drawn narrower than one pixel).
#pragma once

#include <glm/glm.hpp>

namespace VOREX2DView
{

// Half a pixel in model units for a view's projection and model matrices over a viewport of
// viewportPixels device pixels. The matrices are affine (orthographic, w = 1): a model unit
// along x or y covers |clip shift| · viewport / 2 pixels; the smaller of the two axes decides,
// so a square of this half width is at least one pixel wide in both directions. 0 when the
// viewport is empty or the matrices give no finite, positive scale.
float HalfPixelInModelUnits(const glm::mat4& projection, const glm::mat4& model, const glm::vec2& viewportPixels);

// The same over the current OpenGL viewport (GL_VIEWPORT). Needs a current context.
float GL2DHalfPixelInModelUnits(const glm::mat4& projection, const glm::mat4& model);

} // namespace VOREX2DView
