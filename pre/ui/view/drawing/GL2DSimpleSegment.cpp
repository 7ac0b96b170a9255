// GL2DSimpleSegment: the drawing library's segment band in one colour over the segments' own
// floats.
#include "GL2DSimpleSegment.h"

#include "CGL2DSegmentBand.h"
#include "CGL2DSegmentLayout.h"
#include "CGL2DSegmentThickLine.h"
#include "GL2DShaderTexts.h"
#include "GL2DSimpleLineData.h"

namespace VOREX2DView
{

namespace
{

// A load without a whole segment zeroes the box.
CGL2DBandConfig PlainSegmentConfig()
{
    // Draws plain segments in one colour by passing the caller's floats to the segment band
    // without rebuilding them. A load computes the box from the end points and uploads both
    // together. Two independent show flags are kept here, and the band is visible only while both
    // are set.
    CGL2DBandConfig config;
    config.name = "GL2DSimpleSegment";
    config.vertexText = PlainPositionVertexText();
    config.geometryText = PlainThickLineGeometryText();
    config.fragmentText = UniformColorFragmentText();
    // With a single colour, the band's unselected colour serves as the segment colour, which is
    // why the colour setter and getter use that field.
    config.singleColour = true;
    config.lineWidth = 5.0f;
    config.unselectedColor = glm::vec3(0.0f);
    config.boxMin = config.boxMax = glm::vec2(0.0f);
    // This makes an empty load reset the box, unlike the fixed lines, which keep theirs.
    config.emptyLoadKeepsBox = false;
    return config;
}

} // namespace

GL2DSimpleSegment::GL2DSimpleSegment() : CGL2DBandLayer(PlainSegmentConfig()) {}

GL2DSimpleSegment::~GL2DSimpleSegment() = default;

void GL2DSimpleSegment::LoadViewData(int floatCount, const float* data)
{
    const size_t count = LayerRecordCount(floatCount, data, kSimpleSegmentFloats);
    // For a count of zero the loop inside does not run, so data is not read.
    const GL2DSimpleBox box = SegmentEndPointBox(data, count, kSimpleSegmentFloats);
    // Each segment is already two x, y pairs, so the stride is two floats: three segments are 12
    // floats and six vertices. The float count is rebuilt from whole segments, which leaves out a
    // trailing partial one.
    m_band->Upload(count, data, count * kSimpleSegmentFloats, {{0, 2, 2, 0}}, box.min, box.max);
}

void GL2DSimpleSegment::RenderSegment(glm::mat4& projection, glm::mat4& model) { m_band->Render(projection, model); }

void GL2DSimpleSegment::SetSegmentColor(const glm::vec3& color) { m_band->Style().unselectedColor = color; }

glm::vec3 GL2DSimpleSegment::GetSegmentColor() const { return m_band->Style().unselectedColor; }

void GL2DSimpleSegment::SetSegmentShow(bool show)
{
    m_segmentShow = show;
    // Both setters recompute the combined value, so their order does not matter. After
    // SetSegmentShow(false), SetGeoShow(true) still leaves the segments hidden.
    m_band->Style().visible = m_segmentShow && m_geoShow;
}

bool GL2DSimpleSegment::GetSegmentShow() const { return m_segmentShow; }

void GL2DSimpleSegment::SetGeoShow(bool show)
{
    m_geoShow = show;
    m_band->Style().visible = m_segmentShow && m_geoShow;
}

// Returns this flag alone, so it can be true while the segments are hidden by the other one.
bool GL2DSimpleSegment::GetGeoShow() const { return m_geoShow; }

void GL2DSimpleSegment::LoadTestData()
{
    const float segment[kSimpleSegmentFloats] = {0, 0, 5, 5};
    LoadViewData(kSimpleSegmentFloats, segment);
}

} // namespace VOREX2DView
