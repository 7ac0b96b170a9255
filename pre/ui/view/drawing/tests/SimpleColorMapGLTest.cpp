// The pre-processor's colour-map sets: every program links, each map drawn through
// GL2DSimpleDisk matches the drawing library's CPU reference, discrete segments, the
// program choice by value type, and no uniform the programs lack is ever sent.
#include "CGL2DSegmentThickLine.h"
#include "CGL2DShaderProgram.h"
#include "ColorMapReference.h"
#include "GL2DSimpleBond.h"
#include "GL2DSimpleColorMap.h"
#include "GL2DSimpleDisk.h"
#include "GL2DSimpleShaderSources.h"
#include "SimpleDrawingTestData.h"

using namespace VOREX2DView;
using namespace VOREXTest;

namespace
{

class SimpleColorMapGL : public SimpleDrawingGL
{
protected:
    // Eleven disks in a row on y = 64, disk i with Vx = i / 10, 11 pixels apart.
    void DrawStrip(GL2DSimpleDisk& disk)
    {
        std::vector<SimpleDisk> disks;
        for (int i = 0; i < 11; ++i)
        {
            // Radius 5 at a spacing of 11 leaves a one-pixel gap, so no disk covers its
            // neighbour's centre. The last centre is at x = 116.
            SimpleDisk d{6.0f + 11.0f * i, 64.0f, 5.0f};
            d.vx = float(i) / 10.0f;
            disks.push_back(d);
        }
        const std::vector<float> floats = SimpleDiskFloats(disks);
        disk.LoadViewData(int(floats.size()), floats.data());
        Frame([&] { disk.RenderDisk(projection, model); });
    }
};

TEST_F(SimpleColorMapGL, EveryProgramOfEverySetLinks)
{
    struct Set
    {
        const char* what;
        std::string vertex, fragment, geometry;
        GL2DSimpleValueTable table;
    };
    const Set sets[] = {
        {"disk", ShaderText::simple_disk_vert, ShaderText::simple_disk_frag, "", GL2DSimpleValueTable::Disk},
        {"bond fill", ShaderText::simple_bond_fill_vert, ShaderText::simple_vertcolor_frag, "",
         GL2DSimpleValueTable::Bond},
        {"bond line", ShaderText::simple_bond_line_vert, ColoredThickLineFragmentText(), ColoredThickLineGeometryText(),
         GL2DSimpleValueTable::Bond},
    };
    for (const Set& s : sets)
    {
        // Each set is built from one vertex and one fragment text, with a geometry text for the
        // thick bond lines only, so an error in a shared text shows up in every set that uses it.
        const GL2DProgramSet set = BuildSimpleColorMapSet(s.vertex, s.fragment, s.geometry, s.table);
        // The set must have one entry per colour-map program, since a drawable picks its program
        // by index.
        ASSERT_EQ(set.size(), size_t(kColorMapProgramCount)) << s.what;
        for (size_t i = 0; i < set.size(); ++i)
        {
            EXPECT_NE(set[i]->ProgramId(), 0u) << s.what << " program " << i;
            // An id alone is not enough: any text in the log fails the test too.
            EXPECT_EQ(set[i]->Log(), "") << s.what << " program " << i;
        }
    }
}

class SimpleColorMapStrip : public SimpleColorMapGL, public testing::WithParamInterface<int>
{
};

// Dialog scheme code c (1 Jet ... 7 ColdToHot) draws the library's map c + 1.
TEST_P(SimpleColorMapStrip, MatchesTheLegendMap)
{
    const int code = GetParam();
    for (bool inverted : {false, true})
    {
        GL2DSimpleDisk disk;
        // The sign of the code carries the inversion, so -3 is map 3 read backwards. The last
        // argument, 0, selects continuous colours, so the 10 segments have no effect here.
        disk.SetColorBarMode(inverted ? -code : code, 4, 10, 0);
        disk.SetColorBarValue(0.0f, 1.0f);
        // Programs 0 and 1 ignore the map, so the maps start at 2, and an inverted scheme uses the
        // same program as the plain one.
        ASSERT_EQ(disk.GetColorType(), code + 1);
        DrawStrip(disk);
        for (int i = 0; i < 11; ++i)
        {
            const float v = float(i) / 10.0f;
            // An inverted map is the same map read at 1 - v: the disk with value 0.2 must show the
            // colour at 0.8.
            EXPECT_TRUE(Shows(6 + 11 * i, 64, ReferenceColor(code + 1, inverted ? 1.0f - v : v)))
                << "code " << code << (inverted ? " inverted" : "") << " value " << v;
        }
    }
}

std::string SchemeName(const testing::TestParamInfo<int>& info)
{
    // The array is indexed by the scheme code itself; code 0 is no scheme, so its entry only fills
    // the place.
    static const char* const names[] = {"", "Jet", "BlueToRed", "Turbo", "HSV", "Hot", "Gray", "ColdToHot"};
    return names[info.param];
}

// The end of Range is excluded, so the codes are 1 to 7. A wider range needs another name in
// SchemeName, or its lookup reads past the array.
INSTANTIATE_TEST_SUITE_P(Schemes, SimpleColorMapStrip, testing::Range(1, 8), SchemeName);

TEST_F(SimpleColorMapGL, DiscreteSegmentsAndDegenerateCounts)
{
    struct Case
    {
        const char* what;
        int segments, segmentMode;
        float value, shown; // Gray shows the map value
    };
    // With N segments the value falls into segment floor(v * N), at most N - 1, and the colour is
    // taken at segment / (N - 1). For 0.55 and N = 10 that is segment 5 and 5/9; for 1.0 the
    // segment 10 is held at 9, which gives 1. At N = 1 the divisor would be zero, so counts below
    // 2 show the value unchanged.
    const Case cases[] = {
        {"N = 10, 0.05 is segment 0", 10, 1, 0.05f, 0.0f},
        {"N = 10, 1.0 is the last segment", 10, 1, 1.0f, 1.0f},
        {"N = 10, 0.55 is segment 5 of 0..9", 10, 1, 0.55f, 5.0f / 9.0f},
        {"N = 1 falls back to continuous", 1, 1, 0.3f, 0.3f},
        {"N = 0 falls back to continuous", 0, 1, 0.7f, 0.7f},
        {"negative N", -4, 1, 0.4f, 0.4f},
        {"continuous", 10, 0, 0.25f, 0.25f},
    };
    for (const Case& c : cases)
    {
        GL2DSimpleDisk disk;
        disk.SetColorBarMode(6, 4, c.segments, c.segmentMode); // Gray by Vx
        // With the range 0 to 1 the disk's value is also its position in the map.
        disk.SetColorBarValue(0.0f, 1.0f);
        SimpleDisk d{64, 64, 20};
        d.vx = c.value;
        const std::vector<float> floats = SimpleDiskFloats({d});
        disk.LoadViewData(int(floats.size()), floats.data());
        Frame([&] { disk.RenderDisk(projection, model); });
        EXPECT_TRUE(Shows(64, 64, glm::vec3(c.shown))) << c.what;
    }
}

TEST_F(SimpleColorMapGL, ValueTypesZeroAndOneIgnoreTheMap)
{
    struct Case
    {
        const char* what;
        int colorMap, valueType, program;
        glm::vec3 selected, unselected;
    };
    // Only program 0 receives the class colours; program 1 keeps the shader's own.
    const Case cases[] = {
        {"value type 0, Jet", 1, 0, 0, {1, 1, 0}, {0, 1, 1}},
        {"value type 0, ColdToHot inverted", -7, 0, 0, {1, 1, 0}, {0, 1, 1}},
        {"value type 1, Hot", 5, 1, 1, {1, 0, 0}, {0, 0, 1}},
        {"value type 1, Gray", 6, 1, 1, {1, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        GL2DSimpleDisk disk;
        // Yellow and cyan differ from the shader's red and blue, so the pixel tells which source
        // the colour came from. They are set in every case, also where program 1 must ignore them.
        disk.SetSelectedColor({1, 1, 0});
        disk.SetColor({0, 1, 1});
        disk.SetColorBarMode(c.colorMap, c.valueType, 10, 0);
        disk.SetColorBarValue(0.0f, 1.0f);
        // For these two value types the program equals the value type, whatever the map or its
        // sign.
        EXPECT_EQ(disk.GetColorType(), c.program) << c.what;
        SimpleDisk selected{32, 64, 20, 0.5f};
        selected.select = 1;
        // One selected and one unselected disk of radius 20, at x 32 and 96, so they do not
        // overlap and one frame checks both colours.
        const std::vector<float> floats = SimpleDiskFloats({selected, {96, 64, 20, 0.9f}});
        disk.LoadViewData(int(floats.size()), floats.data());
        Frame([&] { disk.RenderDisk(projection, model); });
        EXPECT_TRUE(Shows(32, 64, c.selected)) << c.what;
        EXPECT_TRUE(Shows(96, 64, c.unselected)) << c.what;
    }
}

TEST_F(SimpleColorMapGL, NoMissingUniformIsSent)
{
    GL2DSimpleDisk disk;
    GL2DSimpleBond bond;
    const std::vector<float> disks = SimpleDiskFloats({{64, 64, 10}});
    const std::vector<float> bonds = SimpleBondFloats({{20, 64, 5, 100, 64, 5}});
    // Loading comes before the capture, so only output from the settings and the drawing below is
    // judged.
    disk.LoadViewData(int(disks.size()), disks.data());
    bond.LoadViewData(int(bonds.size()), bonds.data());
    bond.SetViewPortSize(viewport);
    // The check sees only what is printed to stdout, so it depends on a missing uniform being
    // reported there. The capture runs until GetCapturedStdout ends it, and an early return in
    // between would leave stdout redirected.
    testing::internal::CaptureStdout();
    for (int colorMap : {1, 4})
    {
        // Value types 0 and 1 pick the two programs without a map and 2 picks a map program, so
        // each kind gets its uniforms sent.
        for (int valueType : {0, 1, 2})
        {
            disk.SetColorBarMode(colorMap, valueType, 10, 1);
            bond.SetColorBarMode(colorMap, valueType, 10, 1);
            // Filled quads, outlines and centre lines between them use both the fill and the line
            // programs of the bonds. With two maps and three value types that makes 18 frames.
            for (int mode : {0, 1, 4})
            {
                bond.SetShowBond(mode, 1, 1);
                Frame([&] {
                    disk.RenderDisk(projection, model);
                    bond.RenderBond(projection, model);
                });
            }
        }
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

} // namespace
