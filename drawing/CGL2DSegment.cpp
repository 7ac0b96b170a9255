// CGL2DSegment: planar upload of the segment layer, bands and end squares on the GPU.
#include "CGL2DSegment.h"

#include "CGL2DSegmentLayout.h"
#include "CGL2DSegmentThickLine.h"
#include "CGL2DShaderProgram.h"
#include "GL2DLineShaderSources.h"
#include "GL2DObjects.h"

#include <iostream>
#include <new>

namespace VOREX2DView
{

namespace
{

// The band (4 vertices) and two end squares (4 each); 16 leaves room as the views expect.
constexpr int kSegmentGeometryVertices = 16;

} // namespace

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
    glm::vec2 boundsMin{1e30f, 1e30f};
    glm::vec2 boundsMax{-1e30f, -1e30f};
    bool showEndSquares = false;

    Impl()
    {
        program.AddShaderFromSourceCode(CGL2DShaderType::Vertex, ShaderText::segment_vert);
        program.AddShaderFromSourceCode(CGL2DShaderType::Fragment, ColoredThickLineFragmentText());
        program.AddShaderFromSourceCode(CGL2DShaderType::Geometry,
                                        ThickLineGeometryText(kSegmentGeometryVertices,
                                                              ShaderText::thickline_color_io_glsl,
                                                              ShaderText::segment_main_glsl));
        if (!program.Link())
            program.PrintLog();
    }
};

CGL2DSegment::CGL2DSegment() : m_impl(std::make_unique<Impl>()) {}

CGL2DSegment::~CGL2DSegment() = default;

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
                  << " segments; the layer is left empty" << std::endl;
        layout = CGL2DSegmentLayout();
    }
    m_impl->segmentCount = static_cast<int>(layout.segmentCount);
    if (layout.segmentCount == 0)
        return;
    m_impl->boundsMin = layout.boundsMin;
    m_impl->boundsMax = layout.boundsMax;

    m_impl->vertexArray.Bind();
    m_impl->vertexBuffer.Bind(GL_ARRAY_BUFFER);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(layout.planar.size() * sizeof(float)), layout.planar.data(),
                 GL_STATIC_DRAW);
    GL2DFloatAttribute(0, 2, 2 * sizeof(float), 0);                                        // aPos
    GL2DFloatAttribute(1, 1, sizeof(float), layout.ValuesOffsetFloats() * sizeof(float));  // Value
    GL2DFloatAttribute(2, 1, sizeof(float), layout.SelectsOffsetFloats() * sizeof(float)); // Select
}

void CGL2DSegment::LoadData(std::vector<glm::vec2>&) {}

void CGL2DSegment::LoadTestData()
{
    const float segment[kSegmentFloats] = {0.0f, 0.0f, 50.0f, 50.0f, 0.0f, 0.0f};
    LoadViewData(kSegmentFloats, segment);
}

void CGL2DSegment::RenderSegment(glm::mat4& projection, glm::mat4& model)
{
    Impl& d = *m_impl;
    if (d.segmentCount == 0)
        return;
    d.program.Bind();
    d.program.SetUniformValue("Projection", projection);
    d.program.SetUniformValue("Model", model);
    d.program.SetUniformValue("u_viewportSize", d.viewportSize);
    d.program.SetUniformValue("u_thickness", static_cast<double>(d.lineWidth));
    d.program.SetUniformValue("OpenRandomColor", d.randomColor);
    d.program.SetUniformValue("ShowSelected", d.showSelected);
    d.program.SetUniformValue("ShowUnselected", d.showUnselected);
    d.program.SetUniformValue("SelectedColor", d.selectedColor);
    d.program.SetUniformValue("UnselectedColor", d.unselectedColor);
    d.program.SetUniformValue("ShowVertRect", d.showEndSquares);
    d.vertexArray.Bind();
    glDrawArrays(GL_LINES, 0, 2 * d.segmentCount);
    d.program.UnBind();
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

void CGL2DSegment::OpenRandomColor(bool open) { m_impl->randomColor = open; }

bool CGL2DSegment::GetOpenRandom() const { return m_impl->randomColor; }

void CGL2DSegment::SetVertShow(bool show) { m_impl->showEndSquares = show; }

bool CGL2DSegment::GetVertShow() const { return m_impl->showEndSquares; }

void CGL2DSegment::SetViewPortSize(const glm::vec2& size) { m_impl->viewportSize = size; }

void CGL2DSegment::GetAABB(glm::vec2& minimum, glm::vec2& maximum) const
{
    minimum = m_impl->boundsMin;
    maximum = m_impl->boundsMax;
}

} // namespace VOREX2DView
