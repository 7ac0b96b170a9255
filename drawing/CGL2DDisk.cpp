// CGL2DDisk: the disk instances with the disk stages and the shared colour-bar value stage.
#include "CGL2DDisk.h"

#include "CGL2DDiskInstances.h"
#include "CGL2DShaderProgram.h"
#include "GL2DColorMap.h"
#include "GL2DShaderSources.h"

#include <iostream>
#include <new>
#include <vector>

namespace VOREX2DView
{

namespace
{

// Sets up the shared instanced disk drawing for nine-float disk records and forwards the layer's
// calls to it. MakeDisks builds the colour-map programs and the starting colour-bar state;
// LoadViewData turns a float count into whole records and uploads them; RenderDisk draws them. The
// colour setters write straight into the colour-bar state held by the instances, which is sent at
// the next draw, so changing a colour or range needs no new upload.
std::unique_ptr<CGL2DDiskInstances> MakeDisks()
{
    CGL2DDiskInstances::Programs programs;
    // Each raw pointer is taken over by a unique_ptr, so the programs are deleted together with
    // the disk instances.
    for (CGL2DShaderProgram* program :
         BuildColorMapPrograms(ShaderText::disk_vert, ShaderText::disk_frag, std::string()))
        programs.emplace_back(program);
    CGL2DColorBarState colorBar;
    colorBar.invert = true;
    // The true flag makes Render send the hollow switch; without it SetDiskHollow would have no
    // effect on the picture.
    return std::make_unique<CGL2DDiskInstances>(kDiskFloats, true, std::move(programs), colorBar);
}

} // namespace

CGL2DDisk::CGL2DDisk() : m_disks(MakeDisks()) {}

CGL2DDisk::~CGL2DDisk() = default;

void CGL2DDisk::LoadViewData(int floatCount, const float* data)
{
    // Integer division drops a trailing partial record: 20 floats give 2 disks and 5 give none. A
    // null array or a count of zero or less becomes 0 disks, which empties the layer.
    m_disks->Load((data != nullptr && floatCount > 0) ? static_cast<size_t>(floatCount / kDiskFloats) : 0, data);
}

void CGL2DDisk::RenderDisk(glm::mat4& projection, glm::mat4& model) { m_disks->Render(projection, model); }

void CGL2DDisk::SetColorBarMode(int colorMap, int valueType, int segmentNums, int segmentMode)
{
    m_disks->ColorBar().SetColorBarMode(colorMap, valueType, segmentNums, segmentMode);
}

void CGL2DDisk::SetColorBarValue(float min, float max) { m_disks->ColorBar().SetColorBarValue(min, max); }

// Returns the index as stored; Render clamps only its own use of it.
int CGL2DDisk::GetColorType() const { return m_disks->ColorBar().programIndex; }

float CGL2DDisk::GetBarValueMin() const { return m_disks->ColorBar().barMin; }

float CGL2DDisk::GetBarValueMax() const { return m_disks->ColorBar().barMax; }

void CGL2DDisk::SetSelectedShow(const glm::vec3& color, bool show)
{
    m_disks->ColorBar().selectedColor = color;
    m_disks->ColorBar().showSelected = show;
}

void CGL2DDisk::SetUnselectedShow(const glm::vec3& color, bool show)
{
    m_disks->ColorBar().unselectedColor = color;
    m_disks->ColorBar().showUnselected = show;
}

void CGL2DDisk::GetSelectedShow(glm::vec3& color, bool& show) const
{
    color = m_disks->ColorBar().selectedColor;
    show = m_disks->ColorBar().showSelected;
}

void CGL2DDisk::GetUnselectedShow(glm::vec3& color, bool& show) const
{
    color = m_disks->ColorBar().unselectedColor;
    show = m_disks->ColorBar().showUnselected;
}

void CGL2DDisk::SetDiskHollow(bool hollow) { m_disks->SetHollow(hollow); }

void CGL2DDisk::OpenRandomColor(bool open) { m_randomColor = open; }

bool CGL2DDisk::GetOpenRandom() const { return m_randomColor; }

void CGL2DDisk::SetViewPortSize(const glm::vec2&) {}

void CGL2DDisk::LoadTestData()
{
    constexpr int kSide = 1000;
    std::vector<float> data;
    try
    {
        // Reserves all 9,000,000 floats at once, so the inserts below never reallocate and this is
        // the one place where the memory can run out.
        data.reserve(static_cast<size_t>(kSide) * kSide * kDiskFloats);
    }
    catch (const std::bad_alloc&)
    {
        std::cout << "CGL2DDisk: not enough memory for the test disks" << std::endl;
        return;
    }
    for (int i = 0; i < kSide; ++i)
    {
        for (int j = 0; j < kSide; ++j)
        {
            const float x = static_cast<float>(i);
            const float y = static_cast<float>(j);
            // For i = 3, j = 2 the record is 3, 2, 0.5, 3, 2, -3, -2, 2, 1. Radius 0.5 on a unit
            // grid makes neighbours touch, the group follows the row j, and disks with odd i are
            // selected.
            data.insert(data.end(), {x, y, 0.5f, x, y, -x, -y, y, static_cast<float>(i % 2)});
        }
    }
    LoadViewData(static_cast<int>(data.size()), data.data());
}

} // namespace VOREX2DView
