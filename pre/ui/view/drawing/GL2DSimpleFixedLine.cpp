// GL2DSimpleFixedLine: segments with selection flags, widened by the drawing library's
// thick-line stage, with squares on selected segments.
#include "GL2DSimpleFixedLine.h"

#include "CGL2DSegmentLayout.h"
#include "CGL2DSegmentThickLine.h"
#include "GL2DObjects.h"
#include "GL2DSimpleLineData.h"
#include "GL2DSimpleShaderSources.h"
#include "GL2DSimpleThickLine.h"

#include <iostream>
#include <new>
#include <vector>

namespace VOREX2DView
{

struct GL2DSimpleFixedLine::Impl
{
    GL2DVertexArray vertexArray;
    GL2DBuffer vertexBuffer;
    CGL2DShaderProgram program;
    float lineWidth = 1.0f;
    int lineCount = 0;
    glm::vec3 selectedColor{1.0f, 0.0f, 0.0f};
    glm::vec3 unselectedColor{0.0f, 0.0f, 1.0f};
    glm::vec2 viewportSize{1.0f, 1.0f};
    bool geoShow = true;
    glm::vec2 aabbMin{0.0f}, aabbMax{0.0f};

    Impl()
    {
        LinkThickLineProgram(program, ShaderText::simple_fixedline_vert,
                             ThickLineGeometryText(16, "", ShaderText::simple_fixedline_geom_glsl),
                             ColoredThickLineFragmentText());
    }
};

GL2DSimpleFixedLine::GL2DSimpleFixedLine() : m_impl(std::make_unique<Impl>()) {}

GL2DSimpleFixedLine::~GL2DSimpleFixedLine() = default;

void GL2DSimpleFixedLine::LoadViewData(int floatCount, const float* data)
{
    Impl& d = *m_impl;
    const size_t count = LayerRecordCount(floatCount, data, kSimpleFixedLineFloats);
    d.lineCount = 0;
    if (count == 0)
        return;
    GL2DSimpleBox box;
    std::vector<float> vertices;
    try
    {
        vertices = BuildFixedLineVertices(data, count, box);
    }
    catch (const std::bad_alloc&)
    {
        std::cout << "GL2DSimpleFixedLine: not enough memory for " << count << " segments" << std::endl;
        return;
    }
    d.aabbMin = box.min;
    d.aabbMax = box.max;
    d.vertexArray.Bind();
    d.vertexBuffer.Bind(GL_ARRAY_BUFFER);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    constexpr GLsizei stride = kSimpleFixedLineVertexFloats * sizeof(float);
    GL2DFloatAttribute(0, 2, stride, 0);
    GL2DFloatAttribute(1, 1, stride, 2 * sizeof(float));
    glBindVertexArray(0);
    d.lineCount = static_cast<int>(count);
}

void GL2DSimpleFixedLine::RenderFixedLine(glm::mat4& projection, glm::mat4& model)
{
    Impl& d = *m_impl;
    if (!d.geoShow || d.lineCount == 0)
        return;
    BindThickLineProgram(d.program, projection, model, d.viewportSize, d.lineWidth);
    d.program.SetUniformValue("SelectedColor", d.selectedColor);
    d.program.SetUniformValue("UnselectedColor", d.unselectedColor);
    d.vertexArray.Bind();
    glDrawArrays(GL_LINES, 0, 2 * d.lineCount);
    glBindVertexArray(0);
    d.program.UnBind();
}

void GL2DSimpleFixedLine::SetSelectedColor(const glm::vec3& color) { m_impl->selectedColor = color; }

void GL2DSimpleFixedLine::SetUnSelectedColor(const glm::vec3& color) { m_impl->unselectedColor = color; }

void GL2DSimpleFixedLine::SetLineWidth(float pixels) { m_impl->lineWidth = pixels; }

float GL2DSimpleFixedLine::GetLineWidth() const { return m_impl->lineWidth; }

void GL2DSimpleFixedLine::SetViewPortSize(const glm::vec2& size) { m_impl->viewportSize = size; }

void GL2DSimpleFixedLine::SetGeoShow(bool show) { m_impl->geoShow = show; }

bool GL2DSimpleFixedLine::GetGeoShow() const { return m_impl->geoShow; }

bool GL2DSimpleFixedLine::HasData() const { return m_impl->lineCount != 0; }

void GL2DSimpleFixedLine::GetAABB(glm::vec2& min, glm::vec2& max) const
{
    min = m_impl->aabbMin;
    max = m_impl->aabbMax;
}

void GL2DSimpleFixedLine::LoadTestData()
{
    const float segment[kSimpleFixedLineFloats] = {0, 0, 5, 5, 1};
    LoadViewData(kSimpleFixedLineFloats, segment);
}

} // namespace VOREX2DView
