// CGL2DPostSegment: the segment band with the selectable-line stages, squares in the segment's
// colour.
#include "CGL2DPostSegment.h"

#include "CGL2DSegmentBand.h"
#include "CGL2DSegmentLayout.h"

namespace VOREX2DView
{

namespace
{

// An empty load empties the box too: a closed file must not be fitted.
CGL2DBandConfig PostSegmentConfig()
{
    // Starts from the configuration shared by the selectable-line layers and overrides only what
    // differs here, so a change to the shared one reaches this layer too.
    CGL2DBandConfig config = SelectLineBandConfig("CGL2DPostSegment", "VertColor[0]");
    config.unselectedColor = {0.0f, 1.0f, 0.0f};
    config.emptyLoadKeepsBox = false;
    return config;
}

} // namespace

CGL2DPostSegment::CGL2DPostSegment() : CGL2DBandLayer(PostSegmentConfig()) {}

CGL2DPostSegment::~CGL2DPostSegment() = default;

void CGL2DPostSegment::LoadViewData(int floatCount, const float* data) { m_band->LoadSegmentLayer(floatCount, data); }

void CGL2DPostSegment::RenderSegment(glm::mat4& projection, glm::mat4& model) { m_band->Render(projection, model); }

void CGL2DPostSegment::SetSegmentColor(const glm::vec3& selected, const glm::vec3& unselected)
{
    // Both colours go into the band's style. The order of the arguments matters: swapped, selected
    // segments would show in the unselected colour.
    m_band->Style().selectedColor = selected;
    m_band->Style().unselectedColor = unselected;
}

// With one colour for both states, only the squares still tell a selected segment from the others.
void CGL2DPostSegment::SetSegmentColor(const glm::vec3& colour) { SetSegmentColor(colour, colour); }

void CGL2DPostSegment::SetSegmentShow(bool show) { m_band->Style().visible = show; }

bool CGL2DPostSegment::GetSegmentShow() const { return m_band->Style().visible; }

int CGL2DPostSegment::SegmentCount() const { return m_band->SegmentCount(); }

void CGL2DPostSegment::LoadData(std::vector<glm::vec2>&) {}

void CGL2DPostSegment::LoadTestData()
{
    // The last two numbers are the value and the select flag; 0 is not above 0.5, so the segment
    // is unselected and has no squares.
    const float segment[kSegmentFloats] = {0.0f, 0.0f, 50.0f, 50.0f, 0.0f, 0.0f};
    LoadViewData(kSegmentFloats, segment);
}

} // namespace VOREX2DView
