// GL2DSimpleDisk: the drawing library's disk instances with this processor's disk stages and
// value table, and the group's box and value ranges.
#include "GL2DSimpleDisk.h"

#include "CGL2DDiskInstances.h"
#include "CGL2DSegmentLayout.h"
#include "CGL2DShaderProgram.h"
#include "GL2DSimpleColorMap.h"
#include "GL2DSimpleDiskData.h"
#include "GL2DSimpleShaderSources.h"

namespace VOREX2DView
{

// Draws a disk group by handing its records to the library's instances, and keeps a separate CPU
// summary of box and value ranges for queries. A load fills both from the same records, so the
// summary needs no read-back from the graphics side. Colour and mode setters change the colour-bar
// state owned by the instances, which the next render reads, so no reload is needed after them.
GL2DSimpleDisk::GL2DSimpleDisk()
    : m_disks(std::make_unique<CGL2DDiskInstances>(
          kSimpleDiskFloats, false,
          BuildSimpleColorMapSet(ShaderText::simple_disk_vert, ShaderText::simple_disk_frag, std::string(),
                                 GL2DSimpleValueTable::Disk),
          MakeSimpleColorBarState({1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}))),
      m_summary(std::make_unique<GL2DSimpleDiskSummary>())
{
    // Until a load brings whole disks the extremes are zeros, and GetValueRange merges them like
    // real values: a caller's pair 3 to 9 becomes 0 to 9.
    m_summary->valueRange.fill(0.0f);
}

GL2DSimpleDisk::~GL2DSimpleDisk() = default;

void GL2DSimpleDisk::LoadViewData(int floatCount, const float* data)
{
    const size_t count = LayerRecordCount(floatCount, data, kSimpleDiskFloats);
    // Only the box is reset for an empty load, so GetValueRange goes on merging the extremes of
    // the last load that had disks.
    if (count == 0)
        m_summary->aabbMin = m_summary->aabbMax = glm::vec2(0.0f);
    else
        *m_summary = SummarizeSimpleDisks(data, count);
    // Runs for a count of zero too, so that the disks of an earlier load are no longer drawn.
    m_disks->Load(count, data);
}

void GL2DSimpleDisk::RenderDisk(glm::mat4& projection, glm::mat4& model) { m_disks->Render(projection, model); }

void GL2DSimpleDisk::SetColorBarMode(int colorMap, int valueType, int segmentNums, int segmentMode)
{
    SetSimpleColorBarMode(m_disks->ColorBar(), colorMap, valueType, segmentNums, segmentMode);
}

void GL2DSimpleDisk::SetColorBarValue(float min, float max) { m_disks->ColorBar().SetColorBarValue(min, max); }

void GL2DSimpleDisk::SetColor(const glm::vec3& color) { m_disks->ColorBar().unselectedColor = color; }

void GL2DSimpleDisk::SetSelectedColor(const glm::vec3& color) { m_disks->ColorBar().selectedColor = color; }

void GL2DSimpleDisk::SetGeoShow(bool show) { m_disks->SetVisible(show); }

bool GL2DSimpleDisk::GetGeoShow() const { return m_disks->Visible(); }

// This is the index of the chosen program, not the value type or colour map passed in: colour map
// 3 with value type 2 gives 4.
int GL2DSimpleDisk::GetColorType() const { return m_disks->ColorBar().programIndex; }

float GL2DSimpleDisk::GetBarValueMin() const { return m_disks->ColorBar().barMin; }

float GL2DSimpleDisk::GetBarValueMax() const { return m_disks->ColorBar().barMax; }

bool GL2DSimpleDisk::HasData() const { return m_disks->DiskCount() != 0; }

void GL2DSimpleDisk::GetAABB(glm::vec2& min, glm::vec2& max) const
{
    min = m_summary->aabbMin;
    max = m_summary->aabbMax;
}

void GL2DSimpleDisk::GetValueRange(std::vector<float>& range) const
{
    MergeSimpleValueRange(m_summary->valueRange, range);
}

void GL2DSimpleDisk::LoadTestData()
{
    std::vector<float> data;
    // Centres run from 0 to 90 with radius 3, so the box is (-3, -3) to (93, 93). Vx and Vy run
    // from 0 to 9, and speed peaks at about 12.73.
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            data.insert(data.end(), {10.0f * i, 10.0f * j, 3.0f, float(i), float(j), 0.0f, 0.0f, 0.0f});
    LoadViewData(static_cast<int>(data.size()), data.data());
}

} // namespace VOREX2DView
