// Offscreen OpenGL context for the drawing tests (test code only).
#include "GLTestContext.h"

#include "GL2DLoader.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <fstream>

namespace VOREXTest
{

namespace
{

// Mesa's software renderer otherwise starts a pool of rasteriser threads (one per processor) and
// a shader-cache thread in every test process. Drawing on the calling thread, without the disk
// cache, keeps the test processes small on a busy machine and leaves the leak check at exit one
// thread to stop; a value the user set is kept.
void KeepTheRendererOnTheCallingThread()
{
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
}

// One display for the whole test program; contexts come and go per test.
EGLDisplay SharedDisplay(std::string& error)
{
    // The statics keep the outcome of the first attempt, so after a failure each later context
    // gets the same error without a new try.
    static EGLDisplay display = EGL_NO_DISPLAY;
    static std::string initError;
    static bool tried = false;
    if (!tried)
    {
        tried = true;
        // Has to come before eglInitialize, since the renderer reads these variables from the
        // environment as it starts.
        KeepTheRendererOnTheCallingThread();
        // Asking with EGL_NO_DISPLAY queries the client extensions, which can be done before any
        // display exists. The surfaceless platform may only be requested when it is listed there.
        if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
            display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
        {
            display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
            if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
            {
                // Callers test only for EGL_NO_DISPLAY, so a display that failed to initialise
                // must not be returned.
                display = EGL_NO_DISPLAY;
                initError = "no EGL display could be initialised";
            }
        }
    }
    error = initError;
    return display;
}

} // namespace

// Each failing step sets m_error and returns, and IsValid is true only while m_error is empty.
// Members are filled as the objects are made, so the destructor can release a partly built
// context.
CGLTestContext::CGLTestContext(int width, int height) : m_width(width), m_height(height)
{
    EGLDisplay display = SharedDisplay(m_error);
    if (display == EGL_NO_DISPLAY)
        return;
    // EGL starts out bound to OpenGL ES, so without this call eglCreateContext would not make a
    // desktop context.
    if (!eglBindAPI(EGL_OPENGL_API))
    {
        m_error = "EGL offers no desktop OpenGL";
        return;
    }
    const EGLint attributes[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT)
    {
        m_error = "no OpenGL 3.3 core context (EGL error " + std::to_string(eglGetError()) + ")";
        return;
    }
    // Stored before the context is made current, so that the destructor destroys it even if one of
    // the next steps fails.
    m_display = display;
    m_context = context;
    // There is no window surface and hence no default framebuffer to draw to; the framebuffer
    // object made below takes its place.
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
    {
        m_error = "the context cannot be made current";
        return;
    }
    if (GL2DInitialization() == 0)
    {
        m_error = "GL2DInitialization failed";
        return;
    }

    glGenFramebuffers(1, &m_framebuffer);
    // This binding is left in place, so drawing, clearing and read-back all use this framebuffer
    // until a test binds another.
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glGenRenderbuffers(1, &m_colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorBuffer);
    glGenRenderbuffers(1, &m_depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        m_error = "the offscreen framebuffer is incomplete";
        return;
    }
    GL2DViewport(0, 0, width, height);
}

CGLTestContext::~CGLTestContext()
{
    if (m_context == nullptr)
        return;
    // GL deletes act on the current context, which may be another one by now. Names still 0 after
    // an early return are ignored by the glDelete calls.
    MakeCurrent();
    glDeleteRenderbuffers(1, &m_colorBuffer);
    glDeleteRenderbuffers(1, &m_depthBuffer);
    glDeleteFramebuffers(1, &m_framebuffer);
    // A context that is still current would only be marked for deletion, so it is released first.
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(m_display, m_context);
}

void CGLTestContext::MakeCurrent()
{
    if (m_context != nullptr)
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context);
}

std::vector<Rgba8> CGLTestContext::ReadPixels() const
{
    // Rgba8 is four bytes in the order of GL_RGBA with GL_UNSIGNED_BYTE, so GL can write straight
    // into the vector.
    std::vector<Rgba8> bottomUp(static_cast<size_t>(m_width) * m_height);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<Rgba8> topDown(bottomUp.size());
    // GL returns the bottom row first. At height 128, output row 0 is copied from row 127 and row
    // 127 from row 0.
    for (int row = 0; row < m_height; ++row)
        std::copy_n(bottomUp.begin() + static_cast<ptrdiff_t>(m_height - 1 - row) * m_width, m_width,
                    topDown.begin() + static_cast<ptrdiff_t>(row) * m_width);
    return topDown;
}

Rgba8 CGLTestContext::Pixel(int x, int y) const
{
    Rgba8 pixel;
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Turns the y counted from the top into GL's y from the bottom: y = 0 reads row 127 of 128.
    // The caller must keep x and y inside the frame.
    glReadPixels(x, m_height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
}

// Writes binary PPM: the uint8_t channels go out as single raw bytes, not as digits, and alpha is
// dropped. A file that cannot be opened or written gives false.
bool CGLTestContext::SavePpm(const std::filesystem::path& path) const
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << m_width << ' ' << m_height << "\n255\n";
    for (const Rgba8& p : ReadPixels())
        out << p.r << p.g << p.b;
    return static_cast<bool>(out);
}

::testing::AssertionResult PixelNear(const Rgba8& actual, const glm::vec3& expected, int tolerance)
{
    // Rounds to the nearest step, so 0.5 becomes 127.5 and then 128. Expected values outside 0 to
    // 1 are clamped first, and alpha is not compared.
    const int want[3] = {int(std::lround(std::clamp(expected.r, 0.0f, 1.0f) * 255.0f)),
                         int(std::lround(std::clamp(expected.g, 0.0f, 1.0f) * 255.0f)),
                         int(std::lround(std::clamp(expected.b, 0.0f, 1.0f) * 255.0f))};
    const int got[3] = {actual.r, actual.g, actual.b};
    for (int i = 0; i < 3; ++i)
    {
        if (std::abs(got[i] - want[i]) > tolerance)
        {
            return ::testing::AssertionFailure()
                   << "pixel (" << got[0] << ", " << got[1] << ", " << got[2] << ") expected (" << want[0] << ", "
                   << want[1] << ", " << want[2] << ") within " << tolerance;
        }
    }
    return ::testing::AssertionSuccess();
}

void GLDrawingTest::SetUp()
{
    m_context = std::make_unique<CGLTestContext>(kWidth, kHeight);
    // A fatal failure here makes GoogleTest skip the test body but still run TearDown, which
    // therefore checks the context again.
    ASSERT_TRUE(m_context->IsValid()) << m_context->Error();
}

void GLDrawingTest::TearDown()
{
    const bool keepFrame = HasFailure() || std::getenv("VOREX_SAVE_TEST_FRAMES") != nullptr;
    if (keepFrame && m_context && m_context->IsValid())
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name() + ".ppm";
        // Names of parameterised tests contain slashes, which would be taken as directories:
        // "Maps/ColorMapProgram" becomes "Maps_ColorMapProgram".
        std::replace(name.begin(), name.end(), '/', '_');
        m_context->SavePpm(name);
    }
    // Comes after the frame is saved, as SavePpm reads from this context. Disks local to a test
    // body are already destroyed by now, while their context still existed.
    m_context.reset();
}

bool GLDrawingTest::DepthTestEnabled() { return glIsEnabled(GL_DEPTH_TEST) == GL_TRUE; }

void GLDrawingTest::ClearTo(const glm::vec3& color)
{
    glClearColor(color.r, color.g, color.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

} // namespace VOREXTest
