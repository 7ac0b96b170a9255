// CGL2DBond: the bond shapes of the "Bond" layer with the bond stages and the shared colour-bar
// value stage.
#include "CGL2DBond.h"

#include "CGL2DBondGeometry.h"
#include "CGL2DBondShapes.h"
#include "CGL2DSegmentThickLine.h"
#include "CGL2DShaderProgram.h"
#include "GL2DColorMap.h"
#include "GL2DLineShaderSources.h"

#include <string>

namespace VOREX2DView
{

namespace
{

// Takes ownership of the raw program pointers and keeps their order, because Render picks a
// program by its position in the set.
CGL2DBondShapes::Programs BuildPrograms(const std::string& fragment, const std::string& geometry)
{
    CGL2DBondShapes::Programs programs;
    for (CGL2DShaderProgram* program : BuildColorMapPrograms(ShaderText::bond_vert, fragment, geometry))
        programs.emplace_back(program);
    return programs;
}

std::unique_ptr<CGL2DBondShapes> MakeBonds()
{
    CGL2DColorBarState colorBar;
    colorBar.unselectedColor = {0.5f, 0.5f, 0.5f};
    // Both sets come from the same builder with the same vertex stage, so one program index serves
    // filled and thick-line drawing alike.
    return std::make_unique<CGL2DBondShapes>(
        "CGL2DBond", kBondFloats, kBondVertexFloats, BuildPrograms(ShaderText::bond_fill_frag, std::string()),
        BuildPrograms(ColoredThickLineFragmentText(), ColoredThickLineGeometryText()), colorBar);
}

// Each case returns a CGL2DBondGeometry, which the lambda needs for a single return type.
// CentreLines leaves the switch and takes the final return.
void Rebuild(CGL2DBondShapes& bonds)
{
    bonds.Rebuild([](const float* records, size_t count, const CGL2DBondShow& show) {
        switch (show.geometry)
        {
        case CGL2DBondShapeKind::ContactQuads: return BuildBondQuads(records, count);
        case CGL2DBondShapeKind::ScaledRectangles:
            return BuildScaledBondQuads(records, count, show.lengthScale, show.widthScale);
        case CGL2DBondShapeKind::CentreLines: break;
        }
        return BuildBondLines(records, count);
    });
}

} // namespace

CGL2DBond::CGL2DBond() : m_bonds(MakeBonds()) {}

CGL2DBond::~CGL2DBond() = default;

void CGL2DBond::LoadViewData(int floatCount, const float* data)
{
    // The result can be ignored: on failure no record is kept, and Rebuild then clears the old
    // shape and stops at a count of zero.
    m_bonds->KeepRecords(floatCount, data);
    Rebuild(*m_bonds);
}

void CGL2DBond::LoadTestData()
{
    // The value floats are all 0 in the first bond and 1 in the second, apart from the equal group
    // and selection, so colouring by a quantity can tell the two apart.
    const float bonds[2 * kBondFloats] = {0, 0, 0.5f, 1, 0, 0.5f, 0, 0, 0, 0, 0, 1,
                                          1, 0, 0.5f, 2, 0, 0.5f, 1, 1, 1, 1, 0, 1};
    LoadViewData(2 * kBondFloats, bonds);
}

void CGL2DBond::RenderBond(glm::mat4& projection, glm::mat4& model) { m_bonds->Render(projection, model); }

void CGL2DBond::SetShowBond(int mode, float lengthFactor, float widthFactor)
{
    // Hiding the bonds or switching between fill and outline returns false, because the vertices
    // and both index lists already in place still fit.
    if (m_bonds->Show().SetShowBond(mode, lengthFactor, widthFactor))
        Rebuild(*m_bonds);
}

// The width is a uniform sent at each Render, so no geometry is rebuilt.
void CGL2DBond::SetLineWidth(float pixels) { m_bonds->SetLineWidth(pixels); }

float CGL2DBond::GetLineWidth() const { return m_bonds->LineWidth(); }

void CGL2DBond::SetViewPortSize(const glm::vec2& size) { m_bonds->SetViewPortSize(size); }

void CGL2DBond::SetSelectedShow(const glm::vec3& color, bool show)
{
    // Selection colours and flags live in the colour-bar state, which Render sends with its
    // uniforms; a change shows at the next draw.
    m_bonds->ColorBar().selectedColor = color;
    m_bonds->ColorBar().showSelected = show;
}

void CGL2DBond::GetSelectedShow(glm::vec3& color, bool& show) const
{
    color = m_bonds->ColorBar().selectedColor;
    show = m_bonds->ColorBar().showSelected;
}

void CGL2DBond::SetUnselectedShow(const glm::vec3& color, bool show)
{
    m_bonds->ColorBar().unselectedColor = color;
    m_bonds->ColorBar().showUnselected = show;
}

void CGL2DBond::GetUnSelectedShow(glm::vec3& color, bool& show) const
{
    color = m_bonds->ColorBar().unselectedColor;
    show = m_bonds->ColorBar().showUnselected;
}

void CGL2DBond::SetColorBarMode(int colorMap, int valueType, int segmentNums, int segmentMode)
{
    // No rebuild is needed, since each vertex already carries all six value floats of its bond.
    m_bonds->ColorBar().SetColorBarMode(colorMap, valueType, segmentNums, segmentMode);
}

void CGL2DBond::SetColorBarValue(float min, float max) { m_bonds->ColorBar().SetColorBarValue(min, max); }

float CGL2DBond::GetBarValueMin() const { return m_bonds->ColorBar().barMin; }

float CGL2DBond::GetBarValueMax() const { return m_bonds->ColorBar().barMax; }

// Returns the stored index as it is; Render clamps its own copy to the size of the program set.
int CGL2DBond::GetColorType() const { return m_bonds->ColorBar().programIndex; }

void CGL2DBond::SetBondMode(int, bool) {}

void CGL2DBond::OpenRandomColor(bool) {}

} // namespace VOREX2DView
