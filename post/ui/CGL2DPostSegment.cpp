// CGL2DPostSegment: planar upload, thick bands and selection squares.
#include "CGL2DPostSegment.h"

#include "CGL2DSegmentLayout.h"
#include "CGL2DSegmentThickLine.h"
#include "CGL2DShaderProgram.h"
#include "GL2DObjects.h"

#include <iostream>
#include <new>

namespace VOREX2DView
{

namespace
{

const char* const kVertexText = R"(#version 330 core
layout (location = 0) in vec2 aPos;
layout (location = 1) in float Value;
layout (location = 2) in float Select;

uniform mat4 Projection;
uniform mat4 Model;
uniform vec3 SelectedColor = vec3(1.0, 0.0, 0.0);
uniform vec3 UnselectedColor = vec3(0.0, 1.0, 0.0);

out vec3 VertColor;
out float SegementSelect;

void main()
{
    VertColor = (Select < 0.5) ? UnselectedColor : SelectedColor;
    SegementSelect = Select;
    gl_Position = Projection * Model * vec4(aPos, 0.0, 1.0);
}
)";

// Inputs and outputs of the geometry stage: every emitted vertex takes the first vertex's colour.
const char* const kGeometryIo = R"(
in vec3 VertColor[];
in float SegementSelect[];
out vec3 fColor;

void ThickLineVertexOutputs()
{
    fColor = VertColor[0];
}
)";

// The band, then for a selected segment three squares of side u_thickness * u_rectScale
// (half-pixel units, as the band's offset) on both ends and the middle.
const char* const kGeometryMain = R"(
uniform float u_rectScale = 4.0;

void EmitSquare(vec4 q)
{
    float h = u_thickness * u_rectScale * 0.5;
    vec2 c = (q.xy / q.w) * u_viewportSize;
    vec2 corners[4] = vec2[4](c + vec2(-h, h), c + vec2(-h, -h), c + vec2(h, h), c + vec2(h, -h));
    for (int i = 0; i < 4; ++i) {
        fColor = VertColor[0];
        gl_Position = vec4(corners[i] / u_viewportSize * q.w, q.z, q.w);
        EmitVertex();
    }
    EndPrimitive();
}

void main()
{
    vec4 p1 = gl_in[0].gl_Position;
    vec4 p2 = gl_in[1].gl_Position;
    EmitThickLine(p1, p2);
    if (SegementSelect[0] > 0.5) {
        EmitSquare(p1);
        EmitSquare(p2);
        EmitSquare((p1 + p2) * 0.5);
    }
}
)";

const char* const kFragmentText = R"(#version 330 core
in vec3 fColor;
out vec4 FragColor;

void main()
{
    FragColor = vec4(fColor, 1.0);
}
)";

// Band (4) and three squares (4 each).
constexpr int kGeometryVertices = 16;

} // namespace

struct CGL2DPostSegment::Impl
{
    GL2DVertexArray vertexArray;
    GL2DBuffer vertexBuffer;
    CGL2DShaderProgram program;
    float lineWidth = 1.0f;
    int segmentCount = 0;
    glm::vec2 viewportSize{1.0f, 1.0f};
    bool segmentShow = true;
    glm::vec3 unselectedColor{0.0f, 1.0f, 0.0f};
    glm::vec3 selectedColor{1.0f, 0.0f, 0.0f};
    glm::vec2 aabbMin{1e30f, 1e30f};
    glm::vec2 aabbMax{-1e30f, -1e30f};

    Impl()
    {
        program.AddShaderFromSourceCode(CGL2DShaderType::Vertex, kVertexText);
        program.AddShaderFromSourceCode(CGL2DShaderType::Fragment, kFragmentText);
        program.AddShaderFromSourceCode(CGL2DShaderType::Geometry,
                                        ThickLineGeometryText(kGeometryVertices, kGeometryIo, kGeometryMain));
        if (!program.Link())
            program.PrintLog();
    }
};

CGL2DPostSegment::CGL2DPostSegment() : m_impl(std::make_unique<Impl>()) {}

CGL2DPostSegment::~CGL2DPostSegment() = default;

void CGL2DPostSegment::LoadViewData(int floatCount, const float* data)
{
    Impl& d = *m_impl;
    CGL2DSegmentLayout layout;
    try
    {
        layout = BuildSegmentLayout(floatCount, data);
    }
    catch (const std::bad_alloc&)
    {
        std::cout << "CGL2DPostSegment: not enough memory for " << floatCount / kSegmentFloats
                  << " segments; the layer is left empty" << std::endl;
        layout = CGL2DSegmentLayout();
    }
    // An empty load empties the layer and its box: a closed file must not be fitted.
    d.segmentCount = static_cast<int>(layout.segmentCount);
    d.aabbMin = layout.boundsMin;
    d.aabbMax = layout.boundsMax;
    if (layout.segmentCount == 0)
        return;

    d.vertexArray.Bind();
    d.vertexBuffer.Bind(GL_ARRAY_BUFFER);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(layout.planar.size() * sizeof(float)), layout.planar.data(),
                 GL_STATIC_DRAW);
    GL2DFloatAttribute(0, 2, 2 * sizeof(float), 0);                                        // aPos
    GL2DFloatAttribute(1, 1, sizeof(float), layout.ValuesOffsetFloats() * sizeof(float));  // Value
    GL2DFloatAttribute(2, 1, sizeof(float), layout.SelectsOffsetFloats() * sizeof(float)); // Select
    glBindVertexArray(0);
}

void CGL2DPostSegment::RenderSegment(glm::mat4& projection, glm::mat4& model)
{
    Impl& d = *m_impl;
    if (d.segmentCount == 0 || !d.segmentShow)
        return;
    d.program.Bind();
    d.program.SetUniformValue("Projection", projection);
    d.program.SetUniformValue("Model", model);
    d.program.SetUniformValue("u_viewportSize", d.viewportSize);
    d.program.SetUniformValue("u_thickness", static_cast<double>(d.lineWidth));
    d.program.SetUniformValue("SelectedColor", d.selectedColor);
    d.program.SetUniformValue("UnselectedColor", d.unselectedColor);
    d.vertexArray.Bind();
    glDrawArrays(GL_LINES, 0, 2 * d.segmentCount);
    glBindVertexArray(0);
    d.program.UnBind();
}

void CGL2DPostSegment::SetSegmentColor(const glm::vec3& selected, const glm::vec3& unselected)
{
    m_impl->selectedColor = selected;
    m_impl->unselectedColor = unselected;
}

void CGL2DPostSegment::SetSegmentColor(const glm::vec3& colour) { SetSegmentColor(colour, colour); }

void CGL2DPostSegment::SetSegmentShow(bool show) { m_impl->segmentShow = show; }

bool CGL2DPostSegment::GetSegmentShow() const { return m_impl->segmentShow; }

void CGL2DPostSegment::SetLineWidth(float pixels) { m_impl->lineWidth = pixels; }

float CGL2DPostSegment::GetLineWidth() const { return m_impl->lineWidth; }

void CGL2DPostSegment::SetViewPortSize(const glm::vec2& size) { m_impl->viewportSize = size; }

void CGL2DPostSegment::GetAABB(glm::vec2& minimum, glm::vec2& maximum) const
{
    minimum = m_impl->aabbMin;
    maximum = m_impl->aabbMax;
}

bool CGL2DPostSegment::HasData() const { return m_impl->segmentCount > 0; }

int CGL2DPostSegment::SegmentCount() const { return m_impl->segmentCount; }

void CGL2DPostSegment::LoadData(std::vector<glm::vec2>&) {}

void CGL2DPostSegment::LoadTestData()
{
    const float segment[kSegmentFloats] = {0.0f, 0.0f, 50.0f, 50.0f, 0.0f, 0.0f};
    LoadViewData(kSegmentFloats, segment);
}

} // namespace VOREX2DView
