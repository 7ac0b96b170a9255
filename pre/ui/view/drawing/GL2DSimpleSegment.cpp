// GL2DSimpleSegment: plain segments in one colour, widened by the drawing library's
// thick-line stage.
#include "GL2DSimpleSegment.h"

#include "CGL2DSegmentLayout.h"
#include "CGL2DSegmentThickLine.h"
#include "GL2DObjects.h"
#include "GL2DShaderTexts.h"
#include "GL2DSimpleLineData.h"
#include "GL2DSimpleThickLine.h"

namespace VOREX2DView
{

struct GL2DSimpleSegment::Impl
{
    GL2DVertexArray vertexArray;
    GL2DBuffer vertexBuffer;
    CGL2DShaderProgram program;
    float lineWidth = 5.0f;
    int segmentCount = 0;
    glm::vec3 color{0.0f, 0.0f, 0.0f};
    glm::vec2 viewportSize{1.0f, 1.0f};
    bool segmentShow = true;
    bool geoShow = true;
    glm::vec2 aabbMin{0.0f}, aabbMax{0.0f};

    Impl()
    {
        LinkThickLineProgram(program, PlainPositionVertexText(), PlainThickLineGeometryText(),
                             UniformColorFragmentText());
    }
};

GL2DSimpleSegment::GL2DSimpleSegment() : m_impl(std::make_unique<Impl>()) {}

GL2DSimpleSegment::~GL2DSimpleSegment() = default;

void GL2DSimpleSegment::LoadViewData(int floatCount, const float* data)
{
    Impl& d = *m_impl;
    const size_t count = LayerRecordCount(floatCount, data, kSimpleSegmentFloats);
    d.segmentCount = static_cast<int>(count);
    if (count == 0)
    {
        d.aabbMin = d.aabbMax = glm::vec2(0.0f);
        return;
    }
    const GL2DSimpleBox box = SegmentEndPointBox(data, count, kSimpleSegmentFloats);
    d.aabbMin = box.min;
    d.aabbMax = box.max;
    d.vertexArray.Bind();
    d.vertexBuffer.Bind(GL_ARRAY_BUFFER);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * kSimpleSegmentFloats * sizeof(float)), data,
                 GL_STATIC_DRAW);
    GL2DFloatAttribute(0, 2, 2 * sizeof(float), 0);
    glBindVertexArray(0);
}

void GL2DSimpleSegment::RenderSegment(glm::mat4& projection, glm::mat4& model)
{
    Impl& d = *m_impl;
    if (!d.geoShow || d.segmentCount == 0 || !d.segmentShow)
        return;
    BindThickLineProgram(d.program, projection, model, d.viewportSize, d.lineWidth);
    d.program.SetUniformValue("Color", d.color);
    d.vertexArray.Bind();
    glDrawArrays(GL_LINES, 0, 2 * d.segmentCount);
    glBindVertexArray(0);
    d.program.UnBind();
}

void GL2DSimpleSegment::SetSegmentColor(const glm::vec3& color) { m_impl->color = color; }

glm::vec3 GL2DSimpleSegment::GetSegmentColor() const { return m_impl->color; }

void GL2DSimpleSegment::SetLineWidth(float pixels) { m_impl->lineWidth = pixels; }

float GL2DSimpleSegment::GetLineWidth() const { return m_impl->lineWidth; }

void GL2DSimpleSegment::SetViewPortSize(const glm::vec2& size) { m_impl->viewportSize = size; }

void GL2DSimpleSegment::SetSegmentShow(bool show) { m_impl->segmentShow = show; }

bool GL2DSimpleSegment::GetSegmentShow() const { return m_impl->segmentShow; }

void GL2DSimpleSegment::SetGeoShow(bool show) { m_impl->geoShow = show; }

bool GL2DSimpleSegment::GetGeoShow() const { return m_impl->geoShow; }

bool GL2DSimpleSegment::HasData() const { return m_impl->segmentCount != 0; }

void GL2DSimpleSegment::GetAABB(glm::vec2& min, glm::vec2& max) const
{
    min = m_impl->aabbMin;
    max = m_impl->aabbMax;
}

void GL2DSimpleSegment::LoadTestData()
{
    const float segment[kSimpleSegmentFloats] = {0, 0, 5, 5};
    LoadViewData(kSimpleSegmentFloats, segment);
}

} // namespace VOREX2DView
