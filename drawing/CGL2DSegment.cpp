// CGL2DSegment: the segment band with the segment stages (end squares drawn by the geometry
// stage) and every show flag.
#include "CGL2DSegment.h"

#include "CGL2DSegmentBand.h"
#include "CGL2DSegmentLayout.h"
#include "CGL2DSegmentThickLine.h"
#include "GL2DLineShaderSources.h"

namespace VOREX2DView
{

namespace
{

// The band (4 vertices) and two end squares (4 each); 16 leaves room as the views expect.
constexpr int kSegmentGeometryVertices = 16;

// Sets both the selection colours and the show flags, so the band sends SelectedColor,
// UnselectedColor and the four switches at each draw. The single colour stays off and Color is not
// sent. The box rule keeps its default: an empty load leaves the last bounds in place.
CGL2DBandConfig SegmentConfig()
{
    CGL2DBandConfig config;
    config.name = "CGL2DSegment";
    config.vertexText = ShaderText::segment_vert;
    config.geometryText = ThickLineSquaresGeometryText(
        kSegmentGeometryVertices, ShaderText::thickline_color_io_glsl, ShaderText::segment_main_glsl);
    config.fragmentText = ColoredThickLineFragmentText();
    config.selectionColours = true;
    config.showFlags = true;
    return config;
}

} // namespace

// The base constructor creates the band from this configuration, so m_band exists before any call
// below can use it. SegmentConfig is a free function and can therefore run before the base is
// built.
CGL2DSegment::CGL2DSegment() : CGL2DBandLayer(SegmentConfig()) {}

CGL2DSegment::~CGL2DSegment() = default;

void CGL2DSegment::LoadViewData(int floatCount, const float* data) { m_band->LoadSegmentLayer(floatCount, data); }

void CGL2DSegment::LoadData(std::vector<glm::vec2>&) {}

void CGL2DSegment::LoadTestData()
{
    // In record order: the ends (0, 0) and (50, 50), the value 0, then the select flag 0.
    const float segment[kSegmentFloats] = {0.0f, 0.0f, 50.0f, 50.0f, 0.0f, 0.0f};
    LoadViewData(kSegmentFloats, segment);
}

void CGL2DSegment::RenderSegment(glm::mat4& projection, glm::mat4& model) { m_band->Render(projection, model); }

// Writes only to the band's style, which is sent to the program at the next render, so a change
// needs no reload of the segments. The other style setters here work the same way.
void CGL2DSegment::SetSelectedShow(const glm::vec3& color, bool show)
{
    m_band->Style().selectedColor = color;
    m_band->Style().showSelected = show;
}

void CGL2DSegment::GetSelectedShow(glm::vec3& color, bool& show) const
{
    color = m_band->Style().selectedColor;
    show = m_band->Style().showSelected;
}

void CGL2DSegment::SetUnSelectedShow(const glm::vec3& color, bool show)
{
    m_band->Style().unselectedColor = color;
    m_band->Style().showUnselected = show;
}

void CGL2DSegment::GetUnSelectedShow(glm::vec3& color, bool& show) const
{
    color = m_band->Style().unselectedColor;
    show = m_band->Style().showUnselected;
}

void CGL2DSegment::OpenRandomColor(bool open) { m_band->Style().randomColor = open; }

bool CGL2DSegment::GetOpenRandom() const { return m_band->Style().randomColor; }

void CGL2DSegment::SetVertShow(bool show) { m_band->Style().endSquares = show; }

bool CGL2DSegment::GetVertShow() const { return m_band->Style().endSquares; }

} // namespace VOREX2DView
