// Bond drawing: the contact quads, gap bars and centre lines on the CPU, and one pixel
// test per shape with the selection and colour-map programs.
#include "CGL2DBond.h"
#include "CGL2DBondGeometry.h"

#include "test_LineDrawingHelpers.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>
#include <vector>

using namespace VOREX2DView;
using namespace VOREXTest;

namespace
{

const glm::vec3 kWhite{1, 1, 1};
const glm::vec3 kRed{1, 0, 0};
const glm::vec3 kGrey{0.5f, 0.5f, 0.5f};

// Builds one bond record in the order the drawing code reads it: centre and radius of each disk,
// five values, then the select flag, 12 floats in all. The bond data of these tests comes from
// here, so a change of the record layout has to be made here too.
std::array<float, kBondFloats> Bond(glm::vec2 c1, float r1, glm::vec2 c2, float r2, float select = 1,
                                    std::array<float, 5> values = {0, 0, 0, 0, 0})
{
    return {c1.x, c1.y, r1, c2.x, c2.y, r2, values[0], values[1], values[2], values[3], values[4], select};
}

glm::vec2 VertexPosition(const CGL2DBondGeometry& g, size_t vertex)
{
    return {g.vertices[kBondVertexFloats * vertex], g.vertices[kBondVertexFloats * vertex + 1]};
}

// The number of corners doubles as the number of vertices per bond, so a caller must list all
// corners of one bond in vertex order. With four corners, bond 2 would start at vertex 8.
void ExpectCorners(const CGL2DBondGeometry& g, size_t bond, const std::vector<glm::vec2>& corners)
{
    for (size_t k = 0; k < corners.size(); ++k)
    {
        const glm::vec2 v = VertexPosition(g, corners.size() * bond + k);
        EXPECT_NEAR(v.x, corners[k].x, 1e-6) << "bond " << bond << " vertex " << k;
        EXPECT_NEAR(v.y, corners[k].y, 1e-6) << "bond " << bond << " vertex " << k;
    }
}

TEST(BondGeometry, ContactQuadOfEqualDisksIsTheSquareBetweenTheirCentres)
{
    const auto bond = Bond({0, 0}, 0.5f, {1, 0}, 0.5f);
    const CGL2DBondGeometry g = BuildBondQuads(bond.data(), 1);
    // Equal radii give a harmonic length of 2 * 0.5 * 0.5 / 1 = 0.5. The quad reaches that far to
    // each side of the rim point (0.5, 0), which is exactly from centre to centre.
    ExpectCorners(g, 0, {{0, 0.5f}, {0, -0.5f}, {1, -0.5f}, {1, 0.5f}});
}

TEST(BondGeometry, ContactQuadUsesHarmonicLengthAndGeometricWidths)
{
    // Radii 1 and 0.25: H = 0.4, half widths 0.8 and 0.2, centred on the rim point (1, 0).
    const auto bond = Bond({0, 0}, 1.0f, {1.25f, 0}, 0.25f);
    const CGL2DBondGeometry g = BuildBondQuads(bond.data(), 1);
    // H = 2 * 1 * 0.25 / 1.25 puts the two ends at x = 1 - 0.4 and 1 + 0.4. The half widths are
    // 0.4 * sqrt(1 / 0.25) = 0.8 at the larger disk and 0.4 * sqrt(0.25 / 1) = 0.2 at the smaller
    // one.
    ExpectCorners(g, 0, {{0.6f, 0.8f}, {0.6f, -0.8f}, {1.4f, -0.2f}, {1.4f, 0.2f}});
}

TEST(BondGeometry, ContactQuadFollowsTheBondAxis)
{
    // Vertical bond: axis (0, 1), normal (-1, 0).
    const auto bond = Bond({2, 1}, 0.5f, {2, 2}, 0.5f);
    const CGL2DBondGeometry g = BuildBondQuads(bond.data(), 1);
    // The corner order is start on the normal's side, start opposite, end opposite, end on the
    // normal's side. The first is (2, 1) + 0.5 * (-1, 0) = (1.5, 1).
    ExpectCorners(g, 0, {{1.5f, 1}, {2.5f, 1}, {2.5f, 2}, {1.5f, 2}});
}

TEST(BondGeometry, GapBarSpansTheGapScaledByBothFactors)
{
    const auto bond = Bond({0, 0}, 0.5f, {1, 0}, 0.5f);
    struct Case
    {
        float lengthFactor, widthFactor, halfAlong, halfAcross;
    };
    // The length factor stretches the bar across the bond and the width factor stretches it along
    // the axis. For a radius sum of 1 the half sizes are 0.05 * widthFactor along and 0.15 *
    // lengthFactor across, so factors 2 and 3 give 0.15 along and 0.3 across. A length factor of 0
    // flattens the bar to a line on the axis.
    for (const Case c : {Case{1, 1, 0.05f, 0.15f}, Case{2, 3, 0.15f, 0.3f}, Case{0, 1, 0.05f, 0}})
    {
        const CGL2DBondGeometry g = BuildScaledBondQuads(bond.data(), 1, c.lengthFactor, c.widthFactor);
        const float a = c.halfAlong, b = c.halfAcross;
        // Gap bars list their corners in another order than contact quads: both corners on the
        // normal's side first, then the two opposite ones backwards.
        ExpectCorners(g, 0, {{0.5f - a, b}, {0.5f + a, b}, {0.5f + a, -b}, {0.5f - a, -b}});
    }
}

TEST(BondGeometry, GapBarSitsBetweenTheFacingRims)
{
    // Radii 1 and 0.5 with centres 3 apart: rims at 1 and 2.5, bar centred at 1.75.
    const auto bond = Bond({0, 0}, 1.0f, {3, 0}, 0.5f);
    const CGL2DBondGeometry g = BuildScaledBondQuads(bond.data(), 1, 1, 1);
    // The radius sum 1.5 gives half sizes 0.05 * 1.5 = 0.075 along and 0.15 * 1.5 = 0.225 across.
    ExpectCorners(g, 0, {{1.675f, 0.225f}, {1.825f, 0.225f}, {1.825f, -0.225f}, {1.675f, -0.225f}});
}

TEST(BondGeometry, CentreLinesJoinTheCentresAndCarryTheValues)
{
    const auto bond = Bond({0, 0}, 0.5f, {1, 0}, 0.5f, 1, {2, 3, 4, 5, 6});
    const CGL2DBondGeometry g = BuildBondLines(bond.data(), 1);
    ASSERT_EQ(g.vertices.size(), 2u * kBondVertexFloats);
    EXPECT_TRUE(g.fillIndices.empty());
    // Each vertex holds its position, the five values and the select flag, 8 floats. The bond's
    // values are repeated at both ends, so they do not vary along the line.
    const std::vector<float> expected = {0, 0, 2, 3, 4, 5, 6, 1, 1, 0, 2, 3, 4, 5, 6, 1};
    EXPECT_EQ(g.vertices, expected);
}

TEST(BondGeometry, QuadIndicesAndValuesPerBond)
{
    std::vector<float> layer;
    for (int i = 0; i < 3; ++i)
    {
        // The fifth value carries the bond's index and the select flag alternates, so the loop at
        // the end can tell from a vertex which bond it was copied from.
        const auto bond = Bond({float(i), 0}, 0.5f, {float(i + 1), 0}, 0.5f, float(i % 2), {1, 2, 3, 4, float(i)});
        layer.insert(layer.end(), bond.begin(), bond.end());
    }
    const CGL2DBondGeometry g = BuildBondQuads(layer.data(), 3);
    ASSERT_EQ(g.vertices.size(), 12u * kBondVertexFloats);
    ASSERT_EQ(g.fillIndices.size(), 18u);
    ASSERT_EQ(g.outlineIndices.size(), 24u);
    // Each quad takes 6 fill and 8 outline indices, and its indices are offset by 4 vertices per
    // bond. Bond 1 therefore fills with vertices 4 to 7 from index 6 on, and bond 2 outlines with
    // vertices 8 to 11 from index 16 on.
    const std::vector<uint32_t> fill1(g.fillIndices.begin() + 6, g.fillIndices.begin() + 12);
    EXPECT_EQ(fill1, (std::vector<uint32_t>{4, 5, 6, 4, 6, 7}));
    const std::vector<uint32_t> outline2(g.outlineIndices.begin() + 16, g.outlineIndices.end());
    EXPECT_EQ(outline2, (std::vector<uint32_t>{8, 9, 9, 10, 10, 11, 11, 8}));
    for (size_t v = 0; v < 12; ++v)
    {
        const float* attributes = g.vertices.data() + kBondVertexFloats * v + 2;
        const float bondIndex = float(v / 4);
        EXPECT_EQ(attributes[4], bondIndex);             // Group
        EXPECT_EQ(attributes[5], float(int(v / 4) % 2)); // Select
        EXPECT_EQ(attributes[0], 1.0f);                  // Vx
    }
}

TEST(BondGeometry, DegenerateBondsStayFinite)
{
    // These bonds would divide by a zero length or a zero radius sum, or take the root of a
    // negative radius ratio. One NaN or infinite vertex is enough to fail the check below.
    const std::vector<std::array<float, kBondFloats>> bonds = {
        Bond({1, 1}, 0.5f, {1, 1}, 0.5f), // zero length
        Bond({0, 0}, 0, {1, 0}, 0),       // no radii
        Bond({0, 0}, -1, {1, 0}, 0.5f),   // corrupt radius
    };
    for (const auto& bond : bonds)
    {
        for (const CGL2DBondGeometry& g : {BuildBondQuads(bond.data(), 1), BuildScaledBondQuads(bond.data(), 1, 1, 1)})
        {
            for (float value : g.vertices)
                EXPECT_TRUE(std::isfinite(value));
        }
    }
    // A zero-length contact quad lies along (0, 1).
    const CGL2DBondGeometry g = BuildBondQuads(bonds[0].data(), 1);
    // With the substitute axis the rim point is (1, 1) + 0.5 * (0, 1) = (1, 1.5), and the quad
    // reaches 0.5 from it in each direction.
    ExpectCorners(g, 0, {{0.5f, 1}, {1.5f, 1}, {1.5f, 2}, {0.5f, 2}});
}

// Two disks of radius 20 at (40, 64) and (80, 64) in pixel units.
class BondDrawing : public GLDrawingTest
{
protected:
    void SetUp() override
    {
        GLDrawingTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so this one has to stop
        // by itself before it creates the drawing object.
        if (HasFatalFailure())
            return;
        m_bond = std::make_unique<CGL2DBond>();
        m_bond->SetViewPortSize({kWidth, kHeight});
        m_bond->SetLineWidth(4);
        m_projection = PixelProjection(kWidth, kHeight);
        // The first two values, 3 and 4, give the speed 5 that the colour-map test relies on. The
        // select flag is 1, so the bond starts in the selected colour.
        Load(Bond({40, 64}, 20, {80, 64}, 20, 1, {3, 4, 0, 0, 7}));
    }
    void TearDown() override
    {
        // The drawing object goes before the base fixture is torn down, the reverse of SetUp. The
        // reset does nothing if SetUp stopped early and the pointer is still null.
        m_bond.reset();
        GLDrawingTest::TearDown();
    }
    // The count passed on is a number of floats, not of bonds.
    void Load(const std::array<float, kBondFloats>& bond) { m_bond->LoadViewData(kBondFloats, bond.data()); }
    std::vector<Rgba8> Draw(const glm::mat4& modelMatrix = glm::mat4(1.0f))
    {
        ClearTo(kWhite);
        glm::mat4 model = modelMatrix;
        m_bond->RenderBond(m_projection, model);
        return Context().ReadPixels();
    }
    bool Is(const std::vector<Rgba8>& frame, int x, int y, const glm::vec3& color)
    {
        return SameColor(PixelAt(frame, kWidth, x, y), color);
    }

    std::unique_ptr<CGL2DBond> m_bond;
    glm::mat4 m_projection{1.0f};
};

TEST_F(BondDrawing, FilledContactQuad)
{
    const auto frame = Draw();
    EXPECT_TRUE(Is(frame, 60, 64, kRed));
    // The quad covers x from 40 to 80 and y from 44 to 84. These two points sit just inside
    // opposite corners, while (36, 64) lies inside the left disk but outside the quad and must
    // stay white.
    EXPECT_TRUE(Is(frame, 42, 46, kRed));
    EXPECT_TRUE(Is(frame, 77, 81, kRed));
    EXPECT_TRUE(Is(frame, 36, 64, kWhite));
    EXPECT_TRUE(Is(frame, 60, 86, kWhite));
    EXPECT_EQ(CountColor(frame, kRed), 40 * 40);
}

TEST_F(BondDrawing, OutlinedContactQuad)
{
    m_bond->SetShowBond(1, 1, 1);
    const auto frame = Draw();
    EXPECT_TRUE(Is(frame, 60, 64, kWhite));
    EXPECT_EQ(CountInRow(frame, kWidth, 64, kRed), 8); // 4 pixels on each side
    // The bands are centred on the quad's edges at y = 44 and y = 84 and reach 2 pixels to each
    // side, so rows 44 and 83 are both covered.
    EXPECT_TRUE(Is(frame, 60, 44, kRed));
    EXPECT_TRUE(Is(frame, 60, 83, kRed));
}

TEST_F(BondDrawing, GapBarsFilledAndScaled)
{
    // Radius sum 40: 4 pixels along the axis and 12 across, centred at (60, 64).
    m_bond->SetShowBond(2, 1, 1);
    auto frame = Draw();
    EXPECT_EQ(CountInRow(frame, kWidth, 64, kRed), 4);
    EXPECT_EQ(CountInColumn(frame, kWidth, 60, kRed), 12);

    m_bond->SetShowBond(2, 2, 1.5f);
    frame = Draw();
    EXPECT_EQ(CountInRow(frame, kWidth, 64, kRed), 6);
    EXPECT_EQ(CountInColumn(frame, kWidth, 60, kRed), 24);

    // The width factor 1.5 matters here. Edges at x = 57 and 63 with 4-pixel bands leave a gap
    // from 59 to 61, whereas the unscaled edges at 58 and 62 would have bands that meet at 60 and
    // hide the hollow centre.
    m_bond->SetShowBond(3, 2, 1.5f);
    frame = Draw();
    EXPECT_TRUE(Is(frame, 60, 64, kWhite));
    EXPECT_TRUE(Is(frame, 60, 76, kRed)); // the bar's upper edge as a band
}

TEST_F(BondDrawing, CentreLineKeepsItsPixelWidthUnderZoom)
{
    m_bond->SetShowBond(4, 1, 1);
    auto frame = Draw();
    EXPECT_EQ(CountInColumn(frame, kWidth, 60, kRed), 4);
    EXPECT_EQ(CountInRow(frame, kWidth, 64, kRed), 40);

    // Zoom 2 about (60, 64): twice as long, as thick as before.
    const glm::mat4 zoom = glm::translate(glm::mat4(1.0f), glm::vec3(60, 64, 0)) *
                           glm::scale(glm::mat4(1.0f), glm::vec3(2, 2, 1)) *
                           glm::translate(glm::mat4(1.0f), glm::vec3(-60, -64, 0));
    frame = Draw(zoom);
    EXPECT_EQ(CountInColumn(frame, kWidth, 60, kRed), 4);
    EXPECT_EQ(CountInRow(frame, kWidth, 64, kRed), 80);
}

TEST_F(BondDrawing, HiddenModeAndSelectionColours)
{
    m_bond->SetShowBond(5, 1, 1);
    EXPECT_EQ(CountColor(Draw(), kRed), 0);
    m_bond->SetShowBond(0, 1, 1);
    EXPECT_EQ(CountColor(Draw(), kRed), 40 * 40);

    // Only the select flag changes to 0, so the same quad is now drawn in the unselected colour
    // and then hidden by the unselected switch.
    Load(Bond({40, 64}, 20, {80, 64}, 20, 0));
    EXPECT_TRUE(Is(Draw(), 60, 64, kGrey));
    m_bond->SetUnselectedShow(kGrey, false);
    EXPECT_TRUE(Is(Draw(), 60, 64, kWhite));
}

TEST_F(BondDrawing, ColourMapIgnoresTheSelectionState)
{
    // Speed 5 in the range [0, 10] is Jet 0.5.
    m_bond->SetColorBarMode(1, 2, 10, 0);
    m_bond->SetColorBarValue(0, 10);
    // Selected bonds are hidden here and the loaded bond is selected, so a coloured pixel shows
    // that the colour-map program does not look at the flag.
    m_bond->SetSelectedShow(kRed, false);
    EXPECT_EQ(m_bond->GetColorType(), 2);
    EXPECT_TRUE(Is(Draw(), 60, 64, glm::vec3(0.5f, 1, 0.5f)));
}

TEST_F(BondDrawing, EmptyAndPartialLayers)
{
    // SetUp has already loaded a bond, so an empty load has to clear it and not merely skip the
    // upload.
    m_bond->LoadViewData(0, nullptr);
    EXPECT_EQ(CountColor(Draw(), kRed), 0);
    m_bond->LoadViewData(-12, nullptr);
    EXPECT_EQ(CountColor(Draw(), kRed), 0);

    std::vector<float> layer;
    for (const auto& bond : {Bond({20, 30}, 10, {40, 30}, 10), Bond({20, 90}, 10, {40, 90}, 10)})
        layer.insert(layer.end(), bond.begin(), bond.end());
    // 11 floats are one short of a record, so no bond is drawn.
    m_bond->LoadViewData(11, layer.data());
    EXPECT_EQ(CountColor(Draw(), kRed), 0);
    layer.push_back(99); // the 25th float is ignored
    m_bond->LoadViewData(25, layer.data());
    const auto frame = Draw();
    EXPECT_EQ(CountColor(frame, kRed), 2 * 20 * 20);
}

TEST_F(BondDrawing, ColourMapCodesChooseOneOfTheNinePrograms)
{
    struct Case
    {
        int colorMap, valueType, program;
    };
    // Value types 0 and 1 choose programs 0 and 1 whatever the map. The others choose the size of
    // the map code plus 1, at most 8: -1 gives 2 and 99 gives 8. The smallest int has no positive
    // counterpart in int, so it checks that taking the size does not overflow.
    for (const Case c :
         {Case{3, 2, 4}, Case{-1, 4, 2}, Case{5, 0, 0}, Case{5, 1, 1}, Case{99, 2, 8}, Case{-2147483647 - 1, 3, 8}})
    {
        m_bond->SetColorBarMode(c.colorMap, c.valueType, 10, 0);
        EXPECT_EQ(m_bond->GetColorType(), c.program) << "code " << c.colorMap;
    }
    m_bond->SetColorBarValue(0, 10);
    EXPECT_GT(CountColor(Draw(), kWhite), 0); // drawing with the last map does not fail
}

} // namespace
