// Offscreen OpenGL for drawing tests: an OpenGL 3.3 core context through EGL (Mesa's
// surfaceless platform, so no display server is needed; the default EGL display is the
// fallback) that renders into a framebuffer object of a fixed size, with pixel read-back.
#pragma once

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace VOREXTest
{

struct Rgba8
{
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

class CGLTestContext
{
public:
    // Creates the context, makes it current, runs GL2DInitialization, binds a colour and
    // depth framebuffer of the given size and sets the viewport to it.
    CGLTestContext(int width, int height);
    ~CGLTestContext();
    CGLTestContext(const CGLTestContext&) = delete;
    CGLTestContext& operator=(const CGLTestContext&) = delete;

    bool IsValid() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    void MakeCurrent();
    // Waits for the drawing and reads all pixels, top row first.
    std::vector<Rgba8> ReadPixels() const;
    // One pixel, x from the left and y from the top, as the widgets count.
    Rgba8 Pixel(int x, int y) const;
    bool SavePpm(const std::filesystem::path& path) const;

private:
    int m_width;
    int m_height;
    std::string m_error;
    void* m_display = nullptr;
    void* m_context = nullptr;
    unsigned int m_framebuffer = 0;
    unsigned int m_colorBuffer = 0;
    unsigned int m_depthBuffer = 0;
};

// Whether an 8-bit pixel matches a colour within `tolerance` steps of 1/255 per channel.
::testing::AssertionResult PixelNear(const Rgba8& actual, const glm::vec3& expected, int tolerance = 1);

// Fixture: a fresh context per test (ASSERTs that it exists); a failed test leaves its
// last frame as <suite>.<test>.ppm in the working directory for inspection (every test
// does when VOREX_SAVE_TEST_FRAMES is set).
class GLDrawingTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 128;

    void SetUp() override;
    void TearDown() override;
    CGLTestContext& Context() { return *m_context; }

    // Depth test state of the current context.
    static bool DepthTestEnabled();
    // Clears the frame to a colour (depth cleared too).
    static void ClearTo(const glm::vec3& color);

private:
    std::unique_ptr<CGLTestContext> m_context;
};

} // namespace VOREXTest
