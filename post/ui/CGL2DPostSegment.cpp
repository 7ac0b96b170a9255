// CGL2DPostSegment: the segment band with its own stages (selection squares on both ends and
// the middle) and the selection colours.
#include "CGL2DPostSegment.h"

#include "CGL2DSegmentBand.h"
#include "CGL2DSegmentLayout.h"
#include "CGL2DSegmentThickLine.h"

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

// An empty load empties the box too: a closed file must not be fitted.
CGL2DBandConfig PostSegmentConfig()
{
    CGL2DBandConfig config;
    config.name = "CGL2DPostSegment";
    config.vertexText = kVertexText;
    config.geometryText = ThickLineGeometryText(kGeometryVertices, kGeometryIo, kGeometryMain);
    config.fragmentText = kFragmentText;
    config.uniforms = kBandSelectionColours;
    config.unselectedColor = {0.0f, 1.0f, 0.0f};
    config.emptyLoadKeepsBox = false;
    return config;
}

} // namespace

CGL2DPostSegment::CGL2DPostSegment() : m_band(std::make_unique<CGL2DSegmentBand>(PostSegmentConfig())) {}

CGL2DPostSegment::~CGL2DPostSegment() = default;

void CGL2DPostSegment::LoadViewData(int floatCount, const float* data) { m_band->LoadSegmentLayer(floatCount, data); }

void CGL2DPostSegment::RenderSegment(glm::mat4& projection, glm::mat4& model) { m_band->Render(projection, model); }

void CGL2DPostSegment::SetSegmentColor(const glm::vec3& selected, const glm::vec3& unselected)
{
    m_band->Style().selectedColor = selected;
    m_band->Style().unselectedColor = unselected;
}

void CGL2DPostSegment::SetSegmentColor(const glm::vec3& colour) { SetSegmentColor(colour, colour); }

void CGL2DPostSegment::SetSegmentShow(bool show) { m_band->Style().visible = show; }

bool CGL2DPostSegment::GetSegmentShow() const { return m_band->Style().visible; }

void CGL2DPostSegment::SetLineWidth(float pixels) { m_band->Style().lineWidth = pixels; }

float CGL2DPostSegment::GetLineWidth() const { return m_band->Style().lineWidth; }

void CGL2DPostSegment::SetViewPortSize(const glm::vec2& size) { m_band->Style().viewportSize = size; }

void CGL2DPostSegment::GetAABB(glm::vec2& minimum, glm::vec2& maximum) const { m_band->GetBox(minimum, maximum); }

bool CGL2DPostSegment::HasData() const { return m_band->SegmentCount() > 0; }

int CGL2DPostSegment::SegmentCount() const { return m_band->SegmentCount(); }

void CGL2DPostSegment::LoadData(std::vector<glm::vec2>&) {}

void CGL2DPostSegment::LoadTestData()
{
    const float segment[kSegmentFloats] = {0.0f, 0.0f, 50.0f, 50.0f, 0.0f, 0.0f};
    LoadViewData(kSegmentFloats, segment);
}

} // namespace VOREX2DView
