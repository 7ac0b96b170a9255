// Records and frame helpers for the pixel tests of the pre-processor's drawing classes.
#pragma once

#include "DiskTestData.h"
#include "GLTestContext.h"

#include <glm/glm.hpp>

#include <vector>

namespace VOREXTest
{

const glm::vec3 kSimpleClear(0.3f, 0.7f, 0.2f);

struct SimpleDisk
{
    float cx, cy, r;
    float vx = 0, vy = 0, dx = 0, dy = 0, select = 0;
};

inline std::vector<float> SimpleDiskFloats(const std::vector<SimpleDisk>& disks)
{
    std::vector<float> out;
    for (const SimpleDisk& d : disks)
        out.insert(out.end(), {d.cx, d.cy, d.r, d.vx, d.vy, d.dx, d.dy, d.select});
    return out;
}

struct SimpleBond
{
    float x1, y1, r1, x2, y2, r2;
    float vx = 0, vy = 0, dx = 0, dy = 0, select = 0;
};

inline std::vector<float> SimpleBondFloats(const std::vector<SimpleBond>& bonds)
{
    std::vector<float> out;
    for (const SimpleBond& b : bonds)
        out.insert(out.end(), {b.x1, b.y1, b.r1, b.x2, b.y2, b.r2, b.vx, b.vy, b.dx, b.dy, b.select});
    return out;
}

// Fixture: model units are pixels, x right and y down from the top-left corner, so that
// Context().Pixel(x, y) is the pixel around model point (x, y).
class SimpleDrawingGL : public GLDrawingTest
{
protected:
    glm::mat4 projection = WidgetPixelProjection(kWidth, kHeight);
    glm::mat4 model{1.0f};
    const glm::vec2 viewport{float(kWidth), float(kHeight)};

    template <typename Draw> void Frame(Draw draw)
    {
        ClearTo(kSimpleClear);
        draw();
    }
    ::testing::AssertionResult Shows(int x, int y, const glm::vec3& color, int tolerance = 1)
    {
        return PixelNear(Context().Pixel(x, y), color, tolerance);
    }
    ::testing::AssertionResult ShowsClear(int x, int y) { return Shows(x, y, kSimpleClear); }
};

} // namespace VOREXTest
