// Disk layers for the drawing tests, in the pixel coordinates of the test framebuffer.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <vector>

namespace VOREXTest {

struct TestDisk {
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

} // namespace VOREXTest
