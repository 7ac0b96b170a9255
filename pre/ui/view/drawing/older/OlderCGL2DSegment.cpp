// Older segment drawing: the segment layers' planar upload and vertex stage of the drawing
// library, widened by the plain coloured band (no end squares).
#include "older/OlderCGL2DSegment.h"

#include "CGL2DSegmentLayout.h"
#include "CGL2DSegmentThickLine.h"
#include "CGL2DShaderProgram.h"
#include "GL2DObjects.h"
#include "GL2DShaderTexts.h"

#include <iostream>
#include <new>

namespace VOREX2DView::Older
{

// Draws segments as GL lines that a geometry stage widens into bands. LoadViewData has
// BuildSegmentLayout rearrange the records into separate runs of positions, values and selects,
// then uploads them as one buffer with three attributes. The setters store state that
// RenderSegment sends as uniforms, so they need no new load. A segment count of zero, from an
// empty load or a failed allocation, makes RenderSegment return at once.
struct CGL2DSegment::Impl
{
    GL2DVertexArray vertexArray;
    GL2DBuffer vertexBuffer;
    CGL2DShaderProgram program;
    float lineWidth = 1.0f;
    int segmentCount = 0;
    glm::vec2 viewportSize{1.0f, 1.0f};
    bool showSelected = true;
    bool showUnselected = true;
    glm::vec3 selectedColor{1.0f, 0.0f, 0.0f};
    glm::vec3 unselectedColor{0.0f, 0.0f, 1.0f};
    bool randomColor = false;

    // Links three stages: the library's segment vertex text and the coloured thick-line geometry
    // and fragment texts. The outline pass of the older bond class uses the same last two. A
    // failed link prints the log and construction carries on.
    Impl()
    {
        program.AddShaderFromSourceCode(CGL2DShaderType::Vertex, SegmentVertexText());
        program.AddShaderFromSourceCode(CGL2DShaderType::Fragment, ColoredThickLineFragmentText());
        program.AddShaderFromSourceCode(CGL2DShaderType::Geometry, ColoredThickLineGeometryText());
        if (!program.Link())
            program.PrintLog();
    }
};

CGL2DSegment::CGL2DSegment() : m_impl(std::make_unique<Impl>()) {}

CGL2DSegment::~CGL2DSegment() = default;

// Replaces the previous segments. The layout is a local, since nothing here needs the records
// again once glBufferData has copied them.
void CGL2DSegment::LoadViewData(int floatCount, const float* data)
{
    CGL2DSegmentLayout layout;
    try
    {
        layout = BuildSegmentLayout(floatCount, data);
    }
    catch (const std::bad_alloc&)
    {
        std::cout << "CGL2DSegment: not enough memory for " << floatCount / kSegmentFloats
                  << " segments; nothing is drawn" << std::endl;
        // An empty layout sends the failure down the same path as an empty load.
        layout = CGL2DSegmentLayout();
    }
    // Updated before the early return, so segments from an earlier load are no longer drawn even
    // though their buffer remains.
    m_impl->segmentCount = static_cast<int>(layout.segmentCount);
    if (layout.segmentCount == 0)
        return;
    m_impl->vertexArray.Bind();
    m_impl->vertexBuffer.Bind(GL_ARRAY_BUFFER);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(layout.planar.size() * sizeof(float)), layout.planar.data(),
                 GL_STATIC_DRAW);
    // The runs lie one after another rather than interleaved, so each stride is the size of its
    // own element: 8 bytes for a position, 4 for a value or a select.
    GL2DFloatAttribute(0, 2, 2 * sizeof(float), 0);
    // The layout gives offsets in floats, while GL wants bytes. Value and select advance once per
    // vertex, so both ends of a segment need an entry.
    GL2DFloatAttribute(1, 1, sizeof(float), layout.ValuesOffsetFloats() * sizeof(float));
    GL2DFloatAttribute(2, 1, sizeof(float), layout.SelectsOffsetFloats() * sizeof(float));
    glBindVertexArray(0);
}

void CGL2DSegment::LoadData(std::vector<glm::vec2>&) {}

// Goes through LoadViewData like real data, so it replaces whatever was loaded before and needs
// the context current.
void CGL2DSegment::LoadTestData()
{
    const float segment[kSegmentFloats] = {0, 0, 50, 50, 0, 0};
    LoadViewData(kSegmentFloats, segment);
}

void CGL2DSegment::RenderSegment(glm::mat4& projection, glm::mat4& model)
{
    Impl& d = *m_impl;
    if (d.segmentCount == 0)
        return;
    CGL2DShaderProgram& p = d.program;
    p.Bind();
    p.SetUniformValue("Projection", projection);
    p.SetUniformValue("Model", model);
    p.SetUniformValue("u_viewportSize", d.viewportSize);
    // The band's width, as set by SetLineWidth. The viewport size goes with it to the thick-line
    // stage, so a resize needs SetViewPortSize before the next draw.
    p.SetUniformValue("u_thickness", static_cast<double>(d.lineWidth));
    p.SetUniformValue("OpenRandomColor", d.randomColor);
    p.SetUniformValue("ShowSelected", d.showSelected);
    p.SetUniformValue("ShowUnselected", d.showUnselected);
    p.SetUniformValue("SelectedColor", d.selectedColor);
    p.SetUniformValue("UnselectedColor", d.unselectedColor);
    d.vertexArray.Bind();
    // Two vertices per segment without indices: 3 segments draw 6 vertices. GL_LINES keeps
    // neighbouring segments unconnected.
    glDrawArrays(GL_LINES, 0, 2 * d.segmentCount);
    glBindVertexArray(0);
    p.UnBind();
}

void CGL2DSegment::SetLineWidth(float pixels) { m_impl->lineWidth = pixels; }

float CGL2DSegment::GetLineWidth() const { return m_impl->lineWidth; }

void CGL2DSegment::SetSelectedShow(const glm::vec3& color, bool show)
{
    m_impl->selectedColor = color;
    m_impl->showSelected = show;
}

void CGL2DSegment::GetSelectedShow(glm::vec3& color, bool& show) const
{
    color = m_impl->selectedColor;
    show = m_impl->showSelected;
}

// Affects segments whose select is 0, such as the one from LoadTestData. Colour and flag are
// replaced together, so to change one, read both with GetUnSelectedShow first.
void CGL2DSegment::SetUnSelectedShow(const glm::vec3& color, bool show)
{
    m_impl->unselectedColor = color;
    m_impl->showUnselected = show;
}

void CGL2DSegment::GetUnSelectedShow(glm::vec3& color, bool& show) const
{
    color = m_impl->unselectedColor;
    show = m_impl->showUnselected;
}

// Takes effect at the next RenderSegment as a uniform; the selection colours stay stored
// meanwhile.
void CGL2DSegment::OpenRandomColor(bool open) { m_impl->randomColor = open; }

bool CGL2DSegment::GetOpenRandom() const { return m_impl->randomColor; }

void CGL2DSegment::SetViewPortSize(const glm::vec2& size) { m_impl->viewportSize = size; }

void CGL2DSegment::GetAABB(glm::vec2&, glm::vec2&) const {}

} // namespace VOREX2DView::Older
