// CPU reference of the colour maps, written from the formulas in single precision, to
// check the GLSL colour bodies by pixel read-back.
#pragma once

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace VOREXTest
{

inline float GlslMod(float x, float y) { return x - y * std::floor(x / y); }

inline glm::vec3 HueColor(float h6)
{
    // h6 in [0, 6): the sextant chooses the order of (1, x, 0).
    const float x = 1.0f - std::fabs(GlslMod(h6, 2.0f) - 1.0f);
    if (h6 >= 0 && h6 < 1)
        return {1, x, 0};
    if (h6 >= 1 && h6 < 2)
        return {x, 1, 0};
    if (h6 >= 2 && h6 < 3)
        return {0, 1, x};
    if (h6 >= 3 && h6 < 4)
        return {0, x, 1};
    if (h6 >= 4 && h6 < 5)
        return {x, 0, 1};
    return {1, 0, x};
}

// Colour of ratio v in program index 2 (Jet) to 8 (ColdToHot).
inline glm::vec3 ReferenceColor(int program, float v)
{
    switch (program)
    {
    case 2: {
        auto channel = [](float x) { return std::clamp(std::min(1.5f - std::fabs(x), 1.0f), 0.0f, 1.0f); };
        return {channel(4 * v - 3), channel(4 * v - 2), channel(4 * v - 1)};
    }
    case 3: return HueColor(6.0f * (240.0f * (1.0f - v) / 360.0f));
    case 4: {
        const float t = std::clamp(v, 0.0f, 1.0f);
        const float r = 34.61f + t * (1172.33f + t * (-10793.56f + t * (33300.12f + t * (-38394.49f + t * 14825.05f))));
        const float g = 23.31f + t * (557.33f + t * (1225.33f + t * (-3574.96f + t * (1073.77f + t * 707.56f))));
        const float b = 27.2f + t * (3211.1f + t * (-15327.97f + t * (27814.0f + t * (-22569.18f + t * 6838.66f))));
        return glm::clamp(glm::vec3(r, g, b), 0.0f, 255.0f) / 255.0f;
    }
    case 5: return HueColor(6.0f * v);
    case 6:
        return {std::clamp(3 * v, 0.0f, 1.0f), std::clamp(3 * v - 1, 0.0f, 1.0f), std::clamp(3 * v - 2, 0.0f, 1.0f)};
    case 7: return {v, v, v};
    case 8: {
        const glm::vec3 cyan(0, 1, 1), blue(0, 0, 1), deepBlue(0, 0, 0.50196f), red(1, 0, 0), yellow(1, 1, 0);
        if (v < 0.45f)
            return glm::mix(cyan, blue, v / 0.45f);
        if (v < 0.5f)
            return glm::mix(blue, deepBlue, (v - 0.45f) / 0.05f);
        if (v < 0.55f)
            return glm::mix(deepBlue, red, (v - 0.5f) / 0.05f);
        return glm::mix(red, yellow, (v - 0.55f) / 0.45f);
    }
    default: return {0, 0, 0};
    }
}

} // namespace VOREXTest
