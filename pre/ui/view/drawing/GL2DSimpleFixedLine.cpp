// GL2DSimpleFixedLine: the drawing library's segment band with the selectable-line stages,
// black squares, over vertices of x, y and the select flag.
#include "GL2DSimpleFixedLine.h"

#include "CGL2DSegmentBand.h"
#include "CGL2DSegmentLayout.h"
#include "GL2DSimpleLineData.h"

#include <new>
#include <vector>

namespace VOREX2DView
{

namespace
{

// A load without a whole segment keeps the buffer's box.
CGL2DBandConfig FixedLineConfig()
{
    // Turns selectable line records into vertices and gives them to the segment band, which draws
    // them and holds the style. A load counts whole segments, builds vertices and box together,
    // then uploads both in one call. Colour and visibility setters write straight into the band's
    // style, so they need no new load.
    CGL2DBandConfig config = SelectLineBandConfig("GL2DSimpleFixedLine", "vec3(0.0)");
    // Until a first load with segments, the box is the single point (0, 0).
    config.boxMin = config.boxMax = glm::vec2(0.0f);
    return config;
}

} // namespace

GL2DSimpleFixedLine::GL2DSimpleFixedLine() : CGL2DBandLayer(FixedLineConfig()) {}

GL2DSimpleFixedLine::~GL2DSimpleFixedLine() = default;

void GL2DSimpleFixedLine::LoadViewData(int floatCount, const float* data)
{
    const size_t count = LayerRecordCount(floatCount, data, kSimpleFixedLineFloats);
    GL2DSimpleBox box;
    std::vector<float> vertices;
    // Building the vertices may run out of memory; catching that here keeps the class's promise
    // that no call throws.
    try
    {
        if (count != 0)
            vertices = BuildFixedLineVertices(data, count, box);
    }
    catch (const std::bad_alloc&)
    {
        // The count is taken before the try block so that it can still be reported here. Returning
        // skips the upload of incomplete vertices.
        m_band->ReportNoMemory(count);
        return;
    }
    constexpr int stride = kSimpleFixedLineVertexFloats;
    // Each vertex is three floats: position at offset 0 and select flag at offset 2. The stride
    // must follow the order written by BuildFixedLineVertices.
    m_band->Upload(count, vertices.data(), vertices.size(), {{0, 2, stride, 0}, {2, 1, stride, 2}}, box.min, box.max);
}

void GL2DSimpleFixedLine::RenderFixedLine(glm::mat4& projection, glm::mat4& model) { m_band->Render(projection, model); }

void GL2DSimpleFixedLine::SetSelectedColor(const glm::vec3& color) { m_band->Style().selectedColor = color; }

void GL2DSimpleFixedLine::SetUnSelectedColor(const glm::vec3& color) { m_band->Style().unselectedColor = color; }

void GL2DSimpleFixedLine::SetGeoShow(bool show) { m_band->Style().visible = show; }

bool GL2DSimpleFixedLine::GetGeoShow() const { return m_band->Style().visible; }

void GL2DSimpleFixedLine::LoadTestData()
{
    // Becomes the two vertices (0, 0, 1) and (5, 5, 1).
    const float segment[kSimpleFixedLineFloats] = {0, 0, 5, 5, 1};
    LoadViewData(kSimpleFixedLineFloats, segment);
}

} // namespace VOREX2DView
