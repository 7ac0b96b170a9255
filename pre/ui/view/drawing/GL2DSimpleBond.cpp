// GL2DSimpleBond: the drawing library's bond shapes with this processor's bond stages, value
// table and geometry builder, and the group's box.
#include "GL2DSimpleBond.h"

#include "CGL2DBondShapes.h"
#include "CGL2DSegmentLayout.h"
#include "CGL2DSegmentThickLine.h"
#include "CGL2DShaderProgram.h"
#include "GL2DSimpleBondGeometry.h"
#include "GL2DSimpleColorMap.h"
#include "GL2DSimpleShaderSources.h"

#include <new>
#include <vector>

namespace VOREX2DView
{

namespace
{

// Builds the shared shapes object with two program sets, one for filled quads and one for thick
// lines. Both use the Bond value table, so a bond is coloured by the same rule in either form.
std::unique_ptr<CGL2DBondShapes> MakeBonds()
{
    return std::make_unique<CGL2DBondShapes>(
        "GL2DSimpleBond", kSimpleBondFloats, kSimpleBondVertexFloats,
        BuildSimpleColorMapSet(ShaderText::simple_bond_fill_vert, ShaderText::simple_vertcolor_frag, std::string(),
                               GL2DSimpleValueTable::Bond),
        BuildSimpleColorMapSet(ShaderText::simple_bond_line_vert, ColoredThickLineFragmentText(),
                               ColoredThickLineGeometryText(), GL2DSimpleValueTable::Bond),
        MakeSimpleColorBarState({1.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}));
}

// Geometry of the same kind and scales: arrays built for one serve the other.
bool SameGeometry(const GL2DSimpleBondShow& a, const GL2DSimpleBondShow& b)
{
    if (a.geometry != b.geometry)
        return false;
    // The scales shape only the scaled rectangles. Contact quads or centre lines prepared under
    // one pair of scales therefore serve any other pair.
    return a.geometry != GL2DSimpleBondGeometryKind::ScaledRectangles ||
           (a.lengthScale == b.lengthScale && a.widthScale == b.widthScale);
}

// Hands the builder to the shapes object, which calls it with its records and show setting, so the
// result follows the current mode and scales.
void Rebuild(CGL2DBondShapes& bonds)
{
    bonds.Rebuild([](const float* records, size_t count, const CGL2DBondShow& show) {
        return BuildSimpleBondArrays(records, count, show.geometry, show.lengthScale, show.widthScale);
    });
}

} // namespace

GL2DSimpleBond::GL2DSimpleBond() : m_bonds(MakeBonds()) {}

GL2DSimpleBond::~GL2DSimpleBond() = default;

void GL2DSimpleBond::LoadViewData(int floatCount, const float* data)
{
    // Without the memory for the copy the box stays that of the last load.
    if (m_bonds->KeepRecords(floatCount, data))
        SimpleBondBox(m_bonds->Records(), m_bonds->RecordCount(), m_aabbMin, m_aabbMax);
    // Runs whether or not the copy succeeded, so the geometry is renewed from the records now
    // held.
    Rebuild(*m_bonds);
}

// The result tells LoadPreparedData how far the work got: no bonds gives a zero count, a failed
// copy gives a count with empty data, and a failed build gives data and box with built still
// false.
GL2DSimpleBondPrepared GL2DSimpleBond::PrepareViewData(int floatCount, const float* data,
                                                       const GL2DSimpleBondShow& show)
{
    GL2DSimpleBondPrepared prepared;
    prepared.show = show;
    prepared.bondCount = LayerRecordCount(floatCount, data, kSimpleBondFloats);
    if (prepared.bondCount == 0)
        return prepared;
    try
    {
        // Copies whole records only, 22 floats for 2 bonds. The box and geometry below are made
        // from this copy, so the caller's array is not needed after the return.
        prepared.data.assign(data, data + prepared.bondCount * kSimpleBondFloats);
    }
    catch (const std::bad_alloc&)
    {
        return prepared;
    }
    SimpleBondBox(prepared.data.data(), prepared.bondCount, prepared.aabbMin, prepared.aabbMax);
    try
    {
        prepared.arrays = BuildSimpleBondArrays(prepared.data.data(), prepared.bondCount, show.geometry,
                                                show.lengthScale, show.widthScale);
        prepared.built = true;
    }
    catch (const std::bad_alloc&)
    {
        // Clears whatever the failed build left, while the copy and its box stay valid for a later
        // rebuild.
        prepared.arrays = GL2DSimpleBondArrays{};
    }
    return prepared;
}

// Takes over the records and box first, then picks one of three ways on: rebuild for a different
// geometry, report a failed build, or take the prepared arrays.
void GL2DSimpleBond::LoadPreparedData(GL2DSimpleBondPrepared&& prepared)
{
    const size_t count = prepared.bondCount;
    if (count != 0 && prepared.data.empty())
    {
        // As a load without the memory for its copy: no bond, the box that of the last load.
        m_bonds->TakeRecords({});
        m_bonds->ReportNoMemory(count);
        return;
    }
    m_bonds->TakeRecords(std::move(prepared.data));
    m_aabbMin = prepared.aabbMin;
    m_aabbMax = prepared.aabbMax;
    // The show setting may have changed since the data was prepared, and the arrays would then
    // have the wrong shape. The rebuild reads the records taken above, so they must be handed over
    // before this test.
    if (!SameGeometry(prepared.show, m_bonds->Show()))
        return Rebuild(*m_bonds);
    // Preparing zero bonds also leaves built false, so the count separates an empty load from a
    // failed one. The empty load goes on and replaces the old geometry with empty arrays.
    if (count != 0 && !prepared.built)
        return m_bonds->ReportNoMemory(count);
    m_bonds->TakeBuilt(std::move(prepared.arrays));
}

bool GL2DSimpleBond::UploadPiece(size_t maxBytes) { return m_bonds->UploadPiece(maxBytes); }

void GL2DSimpleBond::RenderBond(glm::mat4& projection, glm::mat4& model) { m_bonds->Render(projection, model); }

void GL2DSimpleBond::SetShowBond(int mode, float lengthScale, float widthScale)
{
    if (m_bonds->Show().SetShowBond(mode, lengthScale, widthScale))
        Rebuild(*m_bonds);
}

// Changes colour bar state only. Each vertex already carries its bond's five values, so no
// geometry has to be rebuilt.
void GL2DSimpleBond::SetColorBarMode(int colorMap, int valueType, int segmentNums, int segmentMode)
{
    SetSimpleColorBarMode(m_bonds->ColorBar(), colorMap, valueType, segmentNums, segmentMode);
}

void GL2DSimpleBond::SetColorBarValue(float min, float max) { m_bonds->ColorBar().SetColorBarValue(min, max); }

void GL2DSimpleBond::SetSelectedColor(const glm::vec3& color) { m_bonds->ColorBar().selectedColor = color; }

void GL2DSimpleBond::SetUnSelectedColor(const glm::vec3& color) { m_bonds->ColorBar().unselectedColor = color; }

void GL2DSimpleBond::SetLineWidth(float pixels) { m_bonds->SetLineWidth(pixels); }

void GL2DSimpleBond::SetViewPortSize(const glm::vec2& size) { m_bonds->SetViewPortSize(size); }

void GL2DSimpleBond::SetGeoShow(bool show) { m_bonds->Show().geoShow = show; }

bool GL2DSimpleBond::GetGeoShow() const { return m_bonds->Show().geoShow; }

int GL2DSimpleBond::GetColorType() const { return m_bonds->ColorBar().programIndex; }

// Asks for records, not geometry, so it does not tell whether pieces are still waiting for
// UploadPiece.
bool GL2DSimpleBond::HasData() const { return m_bonds->RecordCount() != 0; }

// Gives the zero box until a load has set one.
void GL2DSimpleBond::GetAABB(glm::vec2& min, glm::vec2& max) const
{
    min = m_aabbMin;
    max = m_aabbMax;
}

void GL2DSimpleBond::OpenRandomColor(bool) {}

// The bonds run from (0, 0) to (1, 0) and from (1, 0) to (2, 0), with values 0 and 1, so they
// touch end to end and differ in colour value. They go through the normal load as 22 floats.
void GL2DSimpleBond::LoadTestData()
{
    std::vector<float> data;
    for (int i = 0; i < 2; ++i)
    {
        const float f = static_cast<float>(i);
        data.insert(data.end(), {f, 0.0f, 0.5f, f + 1.0f, 0.0f, 0.5f, f, f, f, f, 1.0f});
    }
    LoadViewData(static_cast<int>(data.size()), data.data());
}

} // namespace VOREX2DView
