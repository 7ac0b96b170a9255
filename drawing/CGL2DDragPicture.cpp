// CGL2DDragPicture: a single-sample copy of the view's last picture, drawn as one shifted quad.
#include "CGL2DDragPicture.h"

#include "CGL2DShaderProgram.h"
#include "GL2DObjects.h"
#include "GL2DShaderSources.h"

#include <algorithm>
#include <cmath>

namespace VOREX2DView
{

namespace
{

// Copies a finished frame into a texture and later draws that texture as one quad moved by the
// camera's shift. Keep blits the frame and remembers its matrix; CanDrawShifted checks that only
// the translation has changed since; DrawShifted repeats that check and draws. The kept flag
// decides whether the texture holds a usable picture, separately from whether the texture is
// allocated. These corners cover the whole clip space as a triangle strip.
constexpr float kQuadCorners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
// Linear parts of two matrices count as equal within this relative difference.
constexpr float kSameScale = 1e-6f;

// Compares the upper-left 2 x 2 entries, which hold zoom and turn. For 0.002 the allowed
// difference is about 2e-9; two zeros match, but a zero never matches a nonzero entry, however
// small.
bool SameLinearPart(const glm::mat4& a, const glm::mat4& b)
{
    for (int column = 0; column < 2; ++column)
    {
        for (int row = 0; row < 2; ++row)
        {
            const float scale = std::max(std::abs(a[column][row]), std::abs(b[column][row]));
            // Written as a negated comparison so that a NaN entry counts as different.
            if (!(std::abs(a[column][row] - b[column][row]) <= kSameScale * scale))
                return false;
        }
    }
    return true;
}

} // namespace

struct CGL2DDragPicture::Impl
{
    GL2DVertexArray vertexArray;
    GL2DBuffer quadBuffer;
    CGL2DShaderProgram program;
    GLuint framebuffer = 0;
    GLuint texture = 0;
    int width = 0;
    int height = 0;
    bool kept = false;
    glm::mat4 clipFromModel{1.0f};

    // The framebuffer and texture are bare GL names, so they need this explicit release, unlike
    // the wrapped members.
    ~Impl() { Release(); }

    void Release()
    {
        if (framebuffer != 0)
            glDeleteFramebuffers(1, &framebuffer);
        if (texture != 0)
            glDeleteTextures(1, &texture);
        // Zeroing the names makes a second Release harmless and forces the next Allocate to create
        // new objects.
        framebuffer = texture = 0;
        width = height = 0;
        kept = false;
    }

    // A single-sample colour texture of the given size behind its own framebuffer.
    bool Allocate(int w, int h)
    {
        // Reuses the texture while the size stays the same, so keeping every frame does not
        // allocate each time.
        if (framebuffer != 0 && width == w && height == h)
            return true;
        Release();
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps, and with a single level the texture would
        // be incomplete. Nearest sampling also avoids blending neighbouring pixels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        const bool complete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        width = w;
        height = h;
        // Release also clears the size just stored, so a later Keep tries the allocation again.
        if (!complete)
            Release();
        return complete;
    }
};

CGL2DDragPicture::CGL2DDragPicture() : m_impl(std::make_unique<Impl>())
{
    CGL2DShaderProgram& program = m_impl->program;
    program.AddShaderFromSourceCode(CGL2DShaderType::Vertex, ShaderText::picture_vert);
    program.AddShaderFromSourceCode(CGL2DShaderType::Fragment, ShaderText::picture_frag);
    if (!program.Link())
        program.PrintLog();
    m_impl->vertexArray.Bind();
    m_impl->quadBuffer.Bind(GL_ARRAY_BUFFER);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kQuadCorners), kQuadCorners, GL_STATIC_DRAW);
    GL2DFloatAttribute(0, 2, 2 * sizeof(float), 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

CGL2DDragPicture::~CGL2DDragPicture() = default;

void CGL2DDragPicture::Keep(unsigned int framebuffer, int width, int height, const glm::mat4& clipFromModel)
{
    Impl& d = *m_impl;
    // Cleared first, so each early return below leaves no picture instead of an outdated one.
    d.kept = false;
    if (width < 1 || height < 1)
        return;
    if (!d.Allocate(width, height))
    {
        // Allocate has changed the draw binding by now, so the caller's framebuffer is bound again
        // on failure too.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        return;
    }
    // A blit resolves a multisampled frame into the single-sample copy.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.framebuffer);
    // Source and destination rectangles are equal, as GL requires when resolving a multisampled
    // source.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    d.clipFromModel = clipFromModel;
    d.kept = true;
}

bool CGL2DDragPicture::CanDrawShifted(int width, int height, const glm::mat4& clipFromModel) const
{
    const Impl& d = *m_impl;
    return d.kept && d.width == width && d.height == height && SameLinearPart(d.clipFromModel, clipFromModel);
}

bool CGL2DDragPicture::DrawShifted(int width, int height, const glm::mat4& clipFromModel)
{
    if (!CanDrawShifted(width, height, clipFromModel))
        return false;
    Impl& d = *m_impl;
    // The same linear part: every model point moves by the difference of the translations.
    const glm::vec2 shift = glm::vec2(clipFromModel[3]) - glm::vec2(d.clipFromModel[3]);
    d.program.Bind();
    d.program.SetUniformValue("Shift", shift);
    // Sampler value 0 matches the texture unit activated on the next line.
    d.program.SetUniformValue("Picture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, d.texture);
    d.vertexArray.Bind();
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    d.program.UnBind();
    return true;
}

// Only the flag is dropped; the texture stays allocated for the next Keep of the same size.
void CGL2DDragPicture::Forget() { m_impl->kept = false; }

bool CGL2DDragPicture::HasPicture() const { return m_impl->kept; }

} // namespace VOREX2DView
