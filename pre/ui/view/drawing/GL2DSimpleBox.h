// Bounding box accumulated one point at a time, as the pre-processor's drawing classes
// report it for fitting the view.
#pragma once

#include <glm/glm.hpp>

#include <algorithm>

namespace VOREX2DView
{

struct GL2DSimpleBox
{
    glm::vec2 min{1e30f, 1e30f};
    glm::vec2 max{-1e30f, -1e30f};

    void Add(float x, float y)
    {
        min.x = std::min(min.x, x);
        min.y = std::min(min.y, y);
        max.x = std::max(max.x, x);
        max.y = std::max(max.y, y);
    }
    // The box of nothing is reported as (0, 0)-(0, 0).
    void ZeroIfEmpty()
    {
        if (min.x > max.x || min.y > max.y)
            min = max = glm::vec2(0.0f);
    }
};

} // namespace VOREX2DView
