// CGL2DBackground: a full-viewport quad whose top and bottom vertices carry the two colours.
#include "CGL2DBackground.h"

#include "CGL2DShaderProgram.h"
#include "GL2DObjects.h"
#include "GL2DShaderSources.h"

#include <cstddef>
#include <cstdint>

namespace VOREX2DView
{

namespace
{

// Corner of the quad in normalised device coordinates; kind 0 takes the top colour, 1 the bottom.
struct BackgroundVertex
{
    float x;
    float y;
    int32_t kind;
};
// The corner array is uploaded as raw bytes, so the struct must have no padding: two 4-byte floats
// and one 4-byte integer make the 12-byte stride.
static_assert(sizeof(BackgroundVertex) == 12);

constexpr BackgroundVertex kCorners[4] = {{1, 1, 0}, {1, -1, 1}, {-1, -1, 1}, {-1, 1, 0}};
// The corners run clockwise from the top right, and the two triangles 0-1-3 and 1-2-3 share the
// diagonal from bottom right to top left.
constexpr uint32_t kIndices[6] = {0, 1, 3, 1, 2, 3};

} // namespace

struct CGL2DBackground::Impl
{
    GL2DVertexArray vertexArray;
    GL2DBuffer vertexBuffer;
    GL2DBuffer indexBuffer;
    CGL2DShaderProgram program;
    glm::vec3 topColor{0.529f, 0.8078f, 0.92157f};
    glm::vec3 bottomColor{1.0f, 1.0f, 1.0f};
};

CGL2DBackground::CGL2DBackground() : m_impl(std::make_unique<Impl>())
{
    auto& program = m_impl->program;
    program.AddShaderFromSourceCode(CGL2DShaderType::Vertex, ShaderText::background_vert);
    program.AddShaderFromSourceCode(CGL2DShaderType::Fragment, ShaderText::background_frag);
    if (!program.Link())
        program.PrintLog();
    // Uniforms are set on the program in use, so it is bound first.
    program.Bind();
    program.SetUniformValue("TopColor", m_impl->topColor.r, m_impl->topColor.g, m_impl->topColor.b);
    program.SetUniformValue("BottomColor", m_impl->bottomColor.r, m_impl->bottomColor.g, m_impl->bottomColor.b);
    program.UnBind();

    m_impl->vertexArray.Bind();
    m_impl->vertexBuffer.Bind(GL_ARRAY_BUFFER);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kCorners), kCorners, GL_STATIC_DRAW);
    // The vertex array remembers the index buffer bound while it is bound itself, which is why
    // RenderBackground binds only the vertex array before drawing.
    m_impl->indexBuffer.Bind(GL_ELEMENT_ARRAY_BUFFER);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(kIndices), kIndices, GL_STATIC_DRAW);
    GL2DFloatAttribute(0, 2, sizeof(BackgroundVertex), offsetof(BackgroundVertex, x));
    // The kind is read as the full 32-bit integer it is stored as.
    GL2DIntAttribute(1, GL_INT, sizeof(BackgroundVertex), offsetof(BackgroundVertex, kind));
    // The attributes have already recorded their vertex buffer, so this unbinding loses nothing.
    // The index buffer is not unbound here, since that would detach it from the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

// Defined here because deleting the Impl needs its complete type.
CGL2DBackground::~CGL2DBackground() = default;

void CGL2DBackground::RenderBackground()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // With the test off the quad writes no depth either, so the cleared depth stays as it is for
    // whatever is drawn next. A later draw that needs depth must enable the test.
    glDisable(GL_DEPTH_TEST);
    auto& program = m_impl->program;
    program.Bind();
    // The setters only store the colours, so they are sent again in each frame.
    program.SetUniformValue("TopColor", m_impl->topColor);
    program.SetUniformValue("BottomColor", m_impl->bottomColor);
    m_impl->vertexArray.Bind();
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    program.UnBind();
}

void CGL2DBackground::SetBackgroundColor(const glm::vec3& top, const glm::vec3& bottom)
{
    // No GL call is made here; the new colours show at the next RenderBackground.
    m_impl->topColor = top;
    m_impl->bottomColor = bottom;
}

void CGL2DBackground::SetBackgroundColor(const glm::vec3& color) { SetBackgroundColor(color, color); }

void CGL2DBackground::SetTopColor(const glm::vec3& color) { m_impl->topColor = color; }

void CGL2DBackground::SetBottomColor(const glm::vec3& color) { m_impl->bottomColor = color; }

glm::vec3 CGL2DBackground::GetTopColor() const { return m_impl->topColor; }

glm::vec3 CGL2DBackground::GetBottomColor() const { return m_impl->bottomColor; }

} // namespace VOREX2DView
