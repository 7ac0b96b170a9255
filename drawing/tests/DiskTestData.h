// Disk layers for the drawing tests, in the pixel coordinates of the test framebuffer.
#pragma once

#include "GLTestContext.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <vector>

namespace VOREXTest
{

struct TestDisk
{
    float cx, cy, r;
    float vx = 0, vy = 0, dx = 0, dy = 0, group = 0, select = 0;
};

inline std::vector<float> DiskLayer(const std::vector<TestDisk>& disks)
{
    std::vector<float> floats;
    for (const TestDisk& d : disks)
        floats.insert(floats.end(), {d.cx, d.cy, d.r, d.vx, d.vy, d.dx, d.dy, d.group, d.select});
    return floats;
}

// Model units are pixels, x to the right and y downwards from the top-left corner.
inline glm::mat4 WidgetPixelProjection(int width, int height)
{
    return glm::ortho(0.0f, float(width), float(height), 0.0f, -1.0f, 1.0f);
}

// A fitted large model in a 128 × 128 frame: a kSubPixelGridSide² grid of disk centres on unit
// spacing (from (0, 0)), half a pixel apart, covering pixels kSubPixelGridFirst..kSubPixelGridLast
// in x and y. Each centre lies a quarter pixel off the pixel centres, so a disk of radius below
// 0.5 model units (a quarter pixel) reaches none of them when cut to its circle.
inline constexpr int kSubPixelGridSide = 192;
inline constexpr int kSubPixelGridFirst = 16;
inline constexpr int kSubPixelGridLast = 111;

inline glm::mat4 SubPixelGridProjection()
{
    // Model x = -32.5 at pixel 0 and 223.5 at pixel 128: disk i sits at pixel 16.25 + i / 2.
    return glm::ortho(-32.5f, 223.5f, 223.5f, -32.5f, -1.0f, 1.0f);
}

// How many pixels of the square first..last (in x and in y) of a top-down frame of the given
// width show the colour.
inline int CountPixelsInSquare(const std::vector<Rgba8>& frame, int width, int first, int last, const glm::vec3& color)
{
    int count = 0;
    for (int y = first; y <= last; ++y)
        for (int x = first; x <= last; ++x)
            count += PixelNear(frame[static_cast<size_t>(y) * width + x], color) ? 1 : 0;
    return count;
}

} // namespace VOREXTest
