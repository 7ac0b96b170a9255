// Pixel helpers shared by the line-drawing tests: a pixel-unit projection and counts of
// pixels of one colour along a row or a column of the read-back frame.
#pragma once

#include "GLTestContext.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <vector>

namespace VOREXTest
{

// Model units are pixels, origin at the lower-left corner, y up.
inline glm::mat4 PixelProjection(int width, int height)
{
    return glm::ortho(0.0f, float(width), 0.0f, float(height), -1.0f, 1.0f);
}

inline bool SameColor(const Rgba8& pixel, const glm::vec3& color, int tolerance = 2)
{
    return std::abs(pixel.r - int(std::lround(color.r * 255))) <= tolerance &&
           std::abs(pixel.g - int(std::lround(color.g * 255))) <= tolerance &&
           std::abs(pixel.b - int(std::lround(color.b * 255))) <= tolerance;
}

// Pixels of `color` in column x (from the left) of a top-row-first frame.
inline int CountInColumn(const std::vector<Rgba8>& frame, int width, int x, const glm::vec3& color)
{
    const int height = int(frame.size()) / width;
    int count = 0;
    for (int row = 0; row < height; ++row)
        count += SameColor(frame[size_t(row) * width + x], color) ? 1 : 0;
    return count;
}

// Pixels of `color` in the row `yUp` counted from the bottom (model y), as drawn.
inline int CountInRow(const std::vector<Rgba8>& frame, int width, int yUp, const glm::vec3& color)
{
    const int height = int(frame.size()) / width;
    const size_t row = size_t(height - 1 - yUp);
    int count = 0;
    for (int x = 0; x < width; ++x)
        count += SameColor(frame[row * width + x], color) ? 1 : 0;
    return count;
}

// Pixel whose centre is at model point (x + 0.5, y + 0.5) under PixelProjection.
inline Rgba8 PixelAt(const std::vector<Rgba8>& frame, int width, int x, int yUp)
{
    const int height = int(frame.size()) / width;
    return frame[size_t(height - 1 - yUp) * width + x];
}

inline int CountColor(const std::vector<Rgba8>& frame, const glm::vec3& color)
{
    int count = 0;
    for (const Rgba8& pixel : frame)
        count += SameColor(pixel, color) ? 1 : 0;
    return count;
}

} // namespace VOREXTest
