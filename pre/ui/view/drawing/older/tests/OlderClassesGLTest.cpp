// The pre-processor's older drawing classes, alone in their own namespace and target:
// bond values and loads, the colour ramps read back, fill and outline switches, point-sprite
// disks, plain segments, and release of what they create. The target puts the older classes'
// folder ahead of the drawing library on its include path, so the library's headers below are
// found by their own names only while no older header shares one of them.
#include "CGL2DBond.h"
#include "CGL2DDisk.h"
#include "CGL2DSegment.h"
#include "CGL2DSegmentLayout.h"
#include "SimpleDrawingTestData.h"
#include "older/OlderCGL2DBond.h"
#include "older/OlderCGL2DDisk.h"
#include "older/OlderCGL2DSegment.h"
#include "older/OlderBondData.h"

#include <epoxy/gl.h>

#include <type_traits>

using namespace VOREX2DView::Older;
using namespace VOREXTest;

namespace
{

// The library's classes, declared by the library's headers, beside the older ones.
static_assert(std::is_member_function_pointer_v<decltype(&VOREX2DView::CGL2DBond::SetShowBond)>);
static_assert(std::is_member_function_pointer_v<decltype(&VOREX2DView::CGL2DDisk::SetDiskHollow)>);
static_assert(std::is_member_function_pointer_v<decltype(&VOREX2DView::CGL2DSegment::SetVertShow)>);
static_assert(!std::is_same_v<VOREX2DView::CGL2DBond, CGL2DBond> &&
              !std::is_same_v<VOREX2DView::CGL2DDisk, CGL2DDisk> &&
              !std::is_same_v<VOREX2DView::CGL2DSegment, CGL2DSegment>);

static_assert(!std::is_copy_constructible_v<CGL2DBond> && !std::is_copy_assignable_v<CGL2DBond>);
static_assert(!std::is_copy_constructible_v<CGL2DDisk> && !std::is_copy_assignable_v<CGL2DDisk>);
static_assert(!std::is_copy_constructible_v<CGL2DSegment> && !std::is_copy_assignable_v<CGL2DSegment>);

// The square (20, 20)-(60, 60) as a bond quad with Vx = vx.
std::vector<float> SquareBond(float vx, float select = 0.0f)
{
    return {20, 20, 60, 20, 60, 60, 20, 60, vx, 4, 3, -4, 99, select};
}

TEST(OlderBondData, ValuesAndWholeRecords)
{
    const std::vector<float> bond = SquareBond(3);
    const float expected[] = {0, 5, 5, 3, 4, 3, -4, 0};
    for (int type = 0; type < 8; ++type)
        EXPECT_FLOAT_EQ(OlderBondValue(bond.data(), type), expected[type]) << "value type " << type;
    EXPECT_EQ(VOREX2DView::LayerRecordCount(13, bond.data(), kOlderBondFloats), 0u);
    const OlderBondArrays a = BuildOlderBondArrays(bond.data(), 1, 1);
    EXPECT_EQ(a.vertices, (std::vector<float>{20, 20, 5, 0, 60, 20, 5, 0, 60, 60, 5, 0, 20, 60, 5, 0}));
    EXPECT_EQ(a.fillIndices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(a.outlineIndices, (std::vector<uint32_t>{0, 1, 1, 2, 2, 3, 3, 0}));
}

class OlderGL : public SimpleDrawingGL
{
protected:
    void DrawBond(CGL2DBond& bond)
    {
        bond.SetViewPortSize(viewport);
        Frame([&] { bond.RenderBond(projection, model); });
    }
};

TEST_F(OlderGL, BondRampsByColourType)
{
    struct Case
    {
        int colorType;
        float f;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {1, 0.875f, {1, 0, 0}}, // last Jet band: 0.5 + 0.125 / 0.25
        {1, 0.5f, {0.5f, 1, 0.5f}},
        {1, -0.5f, {0, 0, 0.5f}},
        {1, 1.5f, {0.5f, 0, 0}},
        {2, 0.4f, {1, 0.5f, 0}},
        {2, 2.0f, {1, 1, 1}},
        {3, 1.5f, {1, 1, 1}}, // the hue wheel whitens values off the bar
        {4, 0.25f, {0.25f, 0.25f, 0.25f}},
        {5, 0.0f, {0.5f, 0, 0}},
        {5, 0.5f, {0.5f, 1, 0.5f}},
    };
    for (const Case& c : cases)
    {
        CGL2DBond bond;
        const std::vector<float> floats = SquareBond(c.f);
        bond.LoadViewData(int(floats.size()), floats.data());
        bond.SetColorBarMode(static_cast<unsigned short>(c.colorType), 3, 0); // value Vx
        bond.SetColorBarValue(0.0f, 1.0f);
        DrawBond(bond);
        EXPECT_TRUE(Shows(40, 40, c.expected)) << "colour type " << c.colorType << " at " << c.f;
    }
}

TEST_F(OlderGL, BondFillAndOutlineSwitches)
{
    CGL2DBond bond;
    EXPECT_EQ(bond.GetLineWidth(), 1.0f);
    const std::vector<float> floats = SquareBond(0, 1);
    bond.LoadViewData(int(floats.size()), floats.data());
    bond.SetSelectedShow({1, 1, 0}, true);
    bond.SetLineWidth(6);
    struct Case
    {
        bool fill, line, inside, outline;
    };
    const Case cases[] = {
        {false, false, false, false}, {true, true, true, true}, {true, false, true, false}, {false, true, false, true}};
    for (const Case& c : cases)
    {
        bond.SetShowBondAndLine(c.fill, c.line);
        DrawBond(bond);
        EXPECT_EQ(bool(Shows(40, 40, {1, 1, 0})), c.inside) << c.fill << c.line;
        EXPECT_EQ(bool(Shows(18, 40, {1, 1, 0})), c.outline) << c.fill << c.line;
    }
    bond.SetSelectedShow({1, 1, 0}, false); // hidden selection hides fill and outline
    DrawBond(bond);
    EXPECT_TRUE(ShowsClear(40, 40));
    EXPECT_TRUE(ShowsClear(18, 40));

    const std::vector<float> short13(floats.begin(), floats.begin() + 13);
    bond.LoadViewData(13, short13.data());
    bond.SetSelectedShow({1, 1, 0}, true);
    DrawBond(bond);
    EXPECT_TRUE(ShowsClear(40, 40));
}

TEST_F(OlderGL, PointSpriteDisks)
{
    CGL2DDisk disk;
    disk.SetViewPortSize(viewport);
    // PosX, PosY, R, Vx, Vy, Dx, Dy, Group, Select
    const std::vector<float> floats = {40, 64, 15, 0, 0, 0, 0, 3, 1, 96, 64, 15, 0, 0, 0, 0, 3, 0};
    disk.LoadViewData(int(floats.size()), floats.data());
    Frame([&] { disk.RenderDisk(projection, model); });
    EXPECT_TRUE(Shows(40, 64, {1, 0, 0}));
    EXPECT_TRUE(Shows(40 + 13, 64, {1, 0, 0}));
    EXPECT_TRUE(ShowsClear(40 + 12, 64 + 12));
    EXPECT_TRUE(Shows(96, 64, {0, 0, 1}));
    EXPECT_TRUE(ShowsClear(64, 64));

    // Value type 7 colours by group: equal groups, equal colours.
    disk.SetColorBarMode(1, 7, 0);
    Frame([&] { disk.RenderDisk(projection, model); });
    const Rgba8 a = Context().Pixel(40, 64), b = Context().Pixel(96, 64);
    EXPECT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b);
    EXPECT_FALSE(ShowsClear(40, 64));
}

TEST_F(OlderGL, SegmentsWithoutBoundsOrSquares)
{
    CGL2DSegment segment;
    const float floats[] = {20, 64, 108, 64, 0, 1};
    segment.LoadViewData(6, floats);
    segment.SetViewPortSize(viewport);
    segment.SetLineWidth(4);
    Frame([&] { segment.RenderSegment(projection, model); });
    EXPECT_TRUE(Shows(64, 64, {1, 0, 0}));
    EXPECT_TRUE(ShowsClear(20, 68)); // no end square
    glm::vec2 min(7, 7), max(9, 9);
    segment.GetAABB(min, max);
    EXPECT_EQ(min, glm::vec2(7));
    EXPECT_EQ(max, glm::vec2(9));
}

TEST_F(OlderGL, ClassesReleaseWhatTheyCreate)
{
    auto live = [] {
        int count = 0;
        for (GLuint name = 1; name < 256; ++name)
            count += (glIsBuffer(name) ? 1 : 0) + (glIsVertexArray(name) ? 1 : 0) + (glIsProgram(name) ? 1 : 0);
        return count;
    };
    const int before = live();
    {
        CGL2DBond bond;
        CGL2DDisk disk;
        CGL2DSegment segment;
        const std::vector<float> floats = SquareBond(0.5f);
        bond.LoadViewData(int(floats.size()), floats.data());
        bond.SetShowBondAndLine(true, true);
        disk.LoadTestData();
        segment.LoadTestData();
        Frame([&] {
            bond.RenderBond(projection, model);
            disk.RenderDisk(projection, model);
            segment.RenderSegment(projection, model);
        });
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // bond 2 programs, 2 arrays, 4 buffers; disk 1, 1, 1; segment 1, 1, 1.
        EXPECT_EQ(live() - before, 8 + 3 + 3);
    }
    glUseProgram(0);
    EXPECT_EQ(live(), before);
}

} // namespace
