// CGL2DMicroCrack: planar upload of the crack layer; colour, visibility and length factor
// are applied on the GPU at every draw, so changing them never re-uploads.
#include "CGL2DMicroCrack.h"

#include "CGL2DMicroCrackLayout.h"
#include "CGL2DSegmentThickLine.h"
#include "CGL2DShaderProgram.h"
#include "GL2DLineShaderSources.h"
#include "GL2DObjects.h"

#include <cmath>
#include <iostream>
#include <new>

namespace VOREX2DView
{

// Uploads crack end points and kinds once, then draws them as thick lines whose colours,
// visibility, width and scale are uniforms. LoadViewData builds the layout on the CPU and Upload
// copies it into one buffer; RenderMicroCrack sends the current settings with every draw. The
// setters therefore only store values, which show at the next draw. A vertex count of zero means
// nothing to draw, and both an empty load and a failed one end there.
struct CGL2DMicroCrack::Impl
{
    GL2DVertexArray vertexArray;
    GL2DBuffer vertexBuffer;
    CGL2DShaderProgram program;
    bool showOriginal = true;
    bool showShear = true;
    bool showTensile = true;
    glm::vec3 originalColor{1.0f, 0.0f, 0.0f};
    glm::vec3 shearColor{0.0f, 1.0f, 0.0f};
    glm::vec3 tensileColor{0.0f, 0.0f, 1.0f};
    float lineWidth = 1.0f;
    float scale = 1.0f;
    int vertexCount = 0;
    // Stays 1 x 1 until SetViewPortSize is called; the program receives it together with the line
    // width at each draw.
    glm::vec2 viewportSize{1.0f, 1.0f};

    Impl()
    {
        program.AddShaderFromSourceCode(CGL2DShaderType::Vertex, ShaderText::microcrack_vert);
        program.AddShaderFromSourceCode(CGL2DShaderType::Fragment, ColoredThickLineFragmentText());
        // The lines are widened in a geometry stage, so the buffer holds just the two end points
        // of each crack.
        program.AddShaderFromSourceCode(
            CGL2DShaderType::Geometry,
            ThickLineGeometryText(4, ShaderText::thickline_color_io_glsl, ShaderText::microcrack_main_glsl));
        if (!program.Link())
            program.PrintLog();
    }

    void Upload(const CGL2DMicroCrackLayout& layout);
};

void CGL2DMicroCrack::Impl::Upload(const CGL2DMicroCrackLayout& layout)
{
    // Stored before the early return, so loading an empty layer also hides the cracks loaded
    // earlier.
    vertexCount = static_cast<int>(layout.vertexCount);
    if (vertexCount == 0)
        return;
    const auto v = static_cast<GLsizeiptr>(layout.vertexCount);
    vertexArray.Bind();
    vertexBuffer.Bind(GL_ARRAY_BUFFER);
    // Reserves 12 bytes a vertex: 4 each for x, y and kind. The space is filled in two steps
    // because the layout keeps coordinates and kinds in separate arrays.
    glBufferData(GL_ARRAY_BUFFER, 12 * v, nullptr, GL_STATIC_DRAW);
    // Reads two floats a vertex, all x values first and then all y values, so the layout must hold
    // at least twice vertexCount coordinates.
    glBufferSubData(GL_ARRAY_BUFFER, 0, 8 * v, layout.coordinates.data());
    glBufferSubData(GL_ARRAY_BUFFER, 8 * v, 4 * v, layout.kinds.data());
    GL2DFloatAttribute(0, 1, sizeof(float), 0);                  // PosX
    // The values are stored in blocks, so each stride is a single value and the offset selects the
    // block. Three cracks give 6 vertices and 72 bytes: x starts at 0, y at 24 and the kinds at
    // 48.
    GL2DFloatAttribute(1, 1, sizeof(float), 4 * size_t(v));      // PosY
    GL2DIntAttribute(2, GL_INT, sizeof(int32_t), 8 * size_t(v)); // Kind
}

CGL2DMicroCrack::CGL2DMicroCrack() : m_impl(std::make_unique<Impl>()) {}

CGL2DMicroCrack::~CGL2DMicroCrack() = default;

void CGL2DMicroCrack::LoadViewData(int floatCount, const float* data)
{
    try
    {
        // The layout is a temporary that lives until Upload returns, which is long enough because
        // glBufferSubData copies the data during the call.
        m_impl->Upload(BuildMicroCrackLayout(floatCount, data));
    }
    catch (const std::bad_alloc&)
    {
        std::cout << "CGL2DMicroCrack: not enough memory for " << floatCount / kMicroCrackFloats
                  << " cracks; none is drawn" << std::endl;
        // Also stops the drawing of earlier cracks, so a failed load never leaves old data on
        // screen as if it were new.
        m_impl->vertexCount = 0;
    }
}

void CGL2DMicroCrack::LoadTestData()
{
    // Three records whose first floats are 0, 1 and 2. The rest of each is the point 0, 0 followed
    // by 5, 5, then -5, 5, then 5, -5, so the three lines leave the origin in different
    // directions.
    const float cracks[3 * kMicroCrackFloats] = {0, 0, 0, 5, 5, 1, 0, 0, -5, 5, 2, 0, 0, 5, -5};
    LoadViewData(3 * kMicroCrackFloats, cracks);
}

void CGL2DMicroCrack::RenderMicroCrack(glm::mat4& projection, glm::mat4& model)
{
    Impl& d = *m_impl;
    if (d.vertexCount == 0)
        return;
    d.program.Bind();
    d.program.SetUniformValue("Projection", projection);
    d.program.SetUniformValue("Model", model);
    d.program.SetUniformValue("u_viewportSize", d.viewportSize);
    d.program.SetUniformValue("u_thickness", static_cast<double>(d.lineWidth));
    d.program.SetUniformValue("Scale", static_cast<double>(d.scale));
    d.program.SetUniformValue("OriginalMCColor", d.originalColor);
    d.program.SetUniformValue("ShearMCColor", d.shearColor);
    d.program.SetUniformValue("TensileMCColor", d.tensileColor);
    d.program.SetUniformValue("ShowOriginalMC", d.showOriginal);
    d.program.SetUniformValue("ShowShearMC", d.showShear);
    d.program.SetUniformValue("ShowTensileMC", d.showTensile);
    d.vertexArray.Bind();
    // GL_LINES takes the vertices in pairs, one pair for each crack, so the count is in vertices
    // and not in cracks.
    glDrawArrays(GL_LINES, 0, d.vertexCount);
    d.program.UnBind();
}

// The colour is stored even when show is false, so it is in place when the kind is shown again.
void CGL2DMicroCrack::SetOriginalMicroCrackShow(const glm::vec3& color, bool show)
{
    m_impl->originalColor = color;
    m_impl->showOriginal = show;
}

void CGL2DMicroCrack::SetShearMicroCrackShow(const glm::vec3& color, bool show)
{
    m_impl->shearColor = color;
    m_impl->showShear = show;
}

void CGL2DMicroCrack::SetTensileMicroCrackShow(const glm::vec3& color, bool show)
{
    m_impl->tensileColor = color;
    m_impl->showTensile = show;
}

// Changes the three colours and leaves the visibility flags alone; SetMicroCrackShow does the
// reverse. The arguments are only read.
void CGL2DMicroCrack::SetMicroCrackColor(glm::vec3& original, glm::vec3& shear, glm::vec3& tensile)
{
    m_impl->originalColor = original;
    m_impl->shearColor = shear;
    m_impl->tensileColor = tensile;
}

void CGL2DMicroCrack::GetMicroCrackColor(glm::vec3& original, glm::vec3& shear, glm::vec3& tensile)
{
    original = m_impl->originalColor;
    shear = m_impl->shearColor;
    tensile = m_impl->tensileColor;
}

void CGL2DMicroCrack::SetMicroCrackShow(bool original, bool shear, bool tensile)
{
    m_impl->showOriginal = original;
    m_impl->showShear = shear;
    m_impl->showTensile = tensile;
}

void CGL2DMicroCrack::GetMicroCrackShow(bool& original, bool& shear, bool& tensile)
{
    original = m_impl->showOriginal;
    shear = m_impl->showShear;
    tensile = m_impl->showTensile;
}

// The sign is dropped, so -2 gives the same length factor as 2.
void CGL2DMicroCrack::SetScale(float factor) { m_impl->scale = std::fabs(factor); }

void CGL2DMicroCrack::SetLineWidth(float pixels) { m_impl->lineWidth = pixels; }

float CGL2DMicroCrack::GetLineWidth() const { return m_impl->lineWidth; }

void CGL2DMicroCrack::SetViewPortSize(const glm::vec2& size) { m_impl->viewportSize = size; }

} // namespace VOREX2DView
