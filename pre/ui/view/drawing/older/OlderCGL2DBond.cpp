// Older bond drawing: quads from the given corners, filled and outlined through the
// drawing library's thick-line stage.
#include "older/OlderCGL2DBond.h"

#include "CGL2DSegmentLayout.h"
#include "CGL2DSegmentThickLine.h"
#include "CGL2DShaderProgram.h"
#include "GL2DObjects.h"
#include "OlderShaderSources.h"
#include "older/OlderBondData.h"

#include <iostream>
#include <new>

namespace VOREX2DView::Older
{

namespace
{

// Keeps a CPU copy of the bond records and draws them as indexed quads in up to two passes, filled
// triangles and then outline bands. LoadViewData stores the records and Rebuild expands and
// uploads them. The chosen value is baked into the vertices, so a new value type also goes through
// Rebuild, while colours, bar limits, widths and show flags are plain state that RenderBond sends
// as uniforms. A bond count of zero is the signal that nothing may be drawn.
constexpr GLsizei kVertexStride = kOlderBondVertexFloats * sizeof(float);

// Joins the vertex text and the ramp text into one vertex source. An empty geometry string means
// the program gets no geometry stage, as for the fill. A failed link prints the log and
// construction carries on.
void LinkProgram(CGL2DShaderProgram& program, const std::string& fragment, const std::string& geometry)
{
    program.AddShaderFromSourceCode(CGL2DShaderType::Vertex,
                                    std::string(ShaderText::older_bond_vert) + ShaderText::older_ramp_glsl);
    program.AddShaderFromSourceCode(CGL2DShaderType::Fragment, fragment);
    if (!geometry.empty())
        program.AddShaderFromSourceCode(CGL2DShaderType::Geometry, geometry);
    if (!program.Link())
        program.PrintLog();
}

// Replaces the whole buffer content. For GL_ELEMENT_ARRAY_BUFFER the binding is recorded in the
// current vertex array, so the matching vertex array must be bound before this is called.
template <typename T> void Upload(GLenum target, const GL2DBuffer& buffer, const std::vector<T>& values)
{
    buffer.Bind(target);
    glBufferData(target, static_cast<GLsizeiptr>(values.size() * sizeof(T)), values.data(), GL_STATIC_DRAW);
}

} // namespace

// GL objects and draw state behind the class. Fill and outline each own a vertex array with its
// buffers, because a vertex array remembers a single index buffer; the same vertices are therefore
// uploaded twice.
struct CGL2DBond::Impl
{
    GL2DVertexArray fillVertexArray;
    GL2DBuffer fillVertexBuffer;
    GL2DBuffer fillIndexBuffer;
    GL2DVertexArray lineVertexArray;
    GL2DBuffer lineVertexBuffer;
    GL2DBuffer lineIndexBuffer;
    // Bonds now in the buffers, not records in data; it stays 0 when Rebuild gives up.
    int bondCount = 0;
    bool showLine = false;
    bool showBond = true;
    float lineWidth = 1.0f;
    glm::vec2 viewportSize{1.0f, 1.0f};
    CGL2DShaderProgram fillProgram;
    CGL2DShaderProgram lineProgram;
    int colorType = 0;
    int valueType = 0;
    float barValueMin = 0.0f;
    float barValueMax = 0.0f;
    // Kept after the upload so that SetColorBarMode can recompute the values without a new load.
    std::vector<float> data;
    bool selectedShow = true;
    bool unselectedShow = true;
    glm::vec3 selectedColor{1.0f, 0.0f, 0.0f};
    glm::vec3 unselectedColor{0.5f, 0.5f, 0.5f};

    Impl()
    {
        LinkProgram(fillProgram, ShaderText::older_bond_fill_frag, std::string());
        LinkProgram(lineProgram, ColoredThickLineFragmentText(), ColoredThickLineGeometryText());
    }

    void Rebuild();
    void SendUniforms(CGL2DShaderProgram& program, glm::mat4& projection, glm::mat4& model) const;
};

// Regenerates both vertex arrays from data and valueType. It issues GL calls, so each caller needs
// the context current.
void CGL2DBond::Impl::Rebuild()
{
    const size_t count = data.size() / kOlderBondFloats;
    // Cleared before anything can fail, so that each early return leaves RenderBond with nothing
    // to draw, even if the buffers still hold an earlier load.
    bondCount = 0;
    if (count == 0)
        return;
    OlderBondArrays arrays;
    try
    {
        arrays = BuildOlderBondArrays(data.data(), count, valueType);
    }
    catch (const std::bad_alloc&)
    {
        std::cout << "CGL2DBond: not enough memory for " << count << " bonds; they are not drawn" << std::endl;
        return;
    }
    // The first round fills the triangle set, the second the outline set; they differ in the
    // target buffers and the indices.
    for (const GL2DVertexArray* vertexArray : {&fillVertexArray, &lineVertexArray})
    {
        const bool fill = vertexArray == &fillVertexArray;
        vertexArray->Bind();
        Upload(GL_ARRAY_BUFFER, fill ? fillVertexBuffer : lineVertexBuffer, arrays.vertices);
        // Four attributes of one float each, at byte offsets 0, 4, 8 and 12 of a 16-byte vertex:
        // x, y, value, select.
        for (GLuint attribute = 0; attribute < kOlderBondVertexFloats; ++attribute)
            GL2DFloatAttribute(attribute, 1, kVertexStride, attribute * sizeof(float));
        Upload(GL_ELEMENT_ARRAY_BUFFER, fill ? fillIndexBuffer : lineIndexBuffer,
               fill ? arrays.fillIndices : arrays.outlineIndices);
    }
    // Unbound so that a later index buffer binding elsewhere cannot change the outline's vertex
    // array.
    glBindVertexArray(0);
    // Set last, once both uploads have been issued.
    bondCount = static_cast<int>(count);
}

// Sends the uniforms common to both passes and leaves the program bound, so the caller can add its
// own uniforms and draw.
void CGL2DBond::Impl::SendUniforms(CGL2DShaderProgram& program, glm::mat4& projection, glm::mat4& model) const
{
    program.Bind();
    program.SetUniformValue("Projection", projection);
    program.SetUniformValue("Model", model);
    program.SetUniformValue("ColorType", colorType);
    program.SetUniformValue("BarValueMin", static_cast<double>(barValueMin));
    program.SetUniformValue("BarValueMax", static_cast<double>(barValueMax));
    program.SetUniformValue("ShowSelected", selectedShow);
    program.SetUniformValue("ShowUnselected", unselectedShow);
    program.SetUniformValue("SelectedColor", selectedColor);
    program.SetUniformValue("UnselectedColor", unselectedColor);
}

CGL2DBond::CGL2DBond() : m_impl(std::make_unique<Impl>()) {}

CGL2DBond::~CGL2DBond() = default;

void CGL2DBond::LoadViewData(int floatCount, const float* data)
{
    Impl& d = *m_impl;
    const size_t count = LayerRecordCount(floatCount, data, kOlderBondFloats);
    try
    {
        // Copies whole bonds and drops a trailing partial one: 30 floats give 2 bonds, and 28
        // floats are kept.
        d.data.assign(data, data + count * kOlderBondFloats);
    }
    catch (const std::bad_alloc&)
    {
        std::cout << "CGL2DBond: not enough memory for " << count << " bonds; they are not drawn" << std::endl;
        // With no records left, the Rebuild below sets the bond count to 0 rather than showing the
        // previous load.
        d.data.clear();
    }
    d.Rebuild();
}

void CGL2DBond::RenderBond(glm::mat4& projection, glm::mat4& model)
{
    Impl& d = *m_impl;
    if (d.bondCount == 0)
        return;
    // The fill goes first so that the outline is drawn after it.
    if (d.showBond)
    {
        d.SendUniforms(d.fillProgram, projection, model);
        d.fillVertexArray.Bind();
        glDrawElements(GL_TRIANGLES, 6 * d.bondCount, GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
        d.fillProgram.UnBind();
    }
    if (d.showLine)
    {
        d.SendUniforms(d.lineProgram, projection, model);
        // These two belong to the outline pass alone and must follow SendUniforms, which binds the
        // program.
        d.lineProgram.SetUniformValue("u_viewportSize", d.viewportSize);
        d.lineProgram.SetUniformValue("u_thickness", static_cast<double>(d.lineWidth));
        d.lineVertexArray.Bind();
        // Eight indices make four separate lines per bond, which the geometry stage widens into
        // bands.
        glDrawElements(GL_LINES, 8 * d.bondCount, GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
        d.lineProgram.UnBind();
    }
}

void CGL2DBond::SetColorBarMode(unsigned short colorType, unsigned short valueType, int)
{
    m_impl->colorType = colorType;
    m_impl->valueType = valueType;
    // The value type changes the vertex data itself, so the arrays are built and uploaded again,
    // even when just the colour type differs.
    m_impl->Rebuild();
}

// Needs no rebuild: the limits reach the shaders as uniforms at the next RenderBond.
void CGL2DBond::SetColorBarValue(float min, float max)
{
    m_impl->barValueMin = min;
    m_impl->barValueMax = max;
}

void CGL2DBond::SetShowBondAndLine(bool showBond, bool showLine)
{
    m_impl->showBond = showBond;
    m_impl->showLine = showLine;
}

// The show flag also hides the outline of selected bonds, since both programs receive it.
void CGL2DBond::SetSelectedShow(const glm::vec3& color, bool show)
{
    m_impl->selectedColor = color;
    m_impl->selectedShow = show;
}

void CGL2DBond::GetSelectedShow(glm::vec3& color, bool& show) const
{
    color = m_impl->selectedColor;
    show = m_impl->selectedShow;
}

void CGL2DBond::SetUnselectedShow(const glm::vec3& color, bool show)
{
    m_impl->unselectedColor = color;
    m_impl->unselectedShow = show;
}

void CGL2DBond::GetUnSelectedShow(glm::vec3& color, bool& show) const
{
    color = m_impl->unselectedColor;
    show = m_impl->unselectedShow;
}

void CGL2DBond::SetLineWidth(float pixels) { m_impl->lineWidth = pixels; }

float CGL2DBond::GetLineWidth() const { return m_impl->lineWidth; }

// Used by the outline pass; the fill does not depend on it.
void CGL2DBond::SetViewPortSize(const glm::vec2& size) { m_impl->viewportSize = size; }

int CGL2DBond::GetColorType() const { return m_impl->colorType; }

float CGL2DBond::GetBarValueMin() const { return m_impl->barValueMin; }

float CGL2DBond::GetBarValueMax() const { return m_impl->barValueMax; }

void CGL2DBond::OpenRandomColor(bool) {}

} // namespace VOREX2DView::Older
