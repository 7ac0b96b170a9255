// The colour-map programs drawn through CGL2DDisk and read back: each map against the
// CPU reference, group and selection colours, discrete segments, and the degenerate
// settings that must still give valid colours.
#include "CGL2DDisk.h"
#include "ColorMapReference.h"
#include "DiskTestData.h"
#include "GLTestContext.h"

#include <cmath>
#include <limits>

using VOREX2DView::CGL2DDisk;
using namespace VOREXTest;

namespace
{

// Draws small disks through CGL2DDisk and compares the pixel at each disk's centre with a colour
// worked out on the CPU. Every GL test sets the colour mode, and the range where it needs one, on
// the disk first, then calls Draw, which loads the records, clears and renders; the pixels are
// read last. Positions are in framebuffer pixels with y downwards, so a disk's centre coordinates
// are also the coordinates given to Pixel.
constexpr int kSamples = 11;
const glm::vec3 kClearColor(0.3f, 0.7f, 0.2f);

// Eleven disks in a row, disk i with Vx = i / 10, centres 11 pixels apart on y = 64.
std::vector<TestDisk> SampleRow()
{
    std::vector<TestDisk> disks;
    for (int i = 0; i < kSamples; ++i)
    {
        // Centres run from 6 to 116, so with radius 5 the row spans 1 to 121 and fits the 128
        // pixel frame, with one pixel between neighbours.
        TestDisk d{6.0f + 11.0f * i, 64.0f, 5.0f};
        d.vx = static_cast<float>(i) / 10.0f;
        disks.push_back(d);
    }
    return disks;
}

class ColorMapGL : public GLDrawingTest
{
protected:
    // Draws the layer with the disk's current settings over the clear colour.
    void Draw(CGL2DDisk& disk, const std::vector<TestDisk>& disks)
    {
        // This local vector lives until after RenderDisk, so the layer's floats are valid for the
        // whole load and draw.
        const std::vector<float> layer = DiskLayer(disks);
        disk.LoadViewData(static_cast<int>(layer.size()), layer.data());
        ClearTo(kClearColor);
        glm::mat4 projection = WidgetPixelProjection(kWidth, kHeight);
        glm::mat4 model(1.0f);
        disk.RenderDisk(projection, model);
    }
};

// The parameter is the colour map code as SetColorBarMode takes it, 1 to 7.
class ColorMapProgram : public ColorMapGL, public testing::WithParamInterface<int>
{
};

TEST_P(ColorMapProgram, MatchesReferenceAtElevenValues)
{
    const int code = GetParam();
    // Codes 1 to 7 give programs 2 to 8, which are the cases ReferenceColor handles.
    const int program = code + 1;
    for (bool inverted : {false, true})
    {
        CGL2DDisk disk;
        // A negative code asks for the inverted map, so code 0 could not be tested this way. Value
        // type 4 colours by Vx, and segment mode 0 is continuous.
        disk.SetColorBarMode(inverted ? -code : code, 4, 10, 0);
        disk.SetColorBarValue(0.0f, 1.0f);
        ASSERT_EQ(disk.GetColorType(), program);
        Draw(disk, SampleRow());
        for (int i = 0; i < kSamples; ++i)
        {
            const float v = static_cast<float>(i) / 10.0f;
            // Inversion is expected to mirror the ratio: value 0.3 must show the map's colour at
            // 0.7.
            const glm::vec3 expected = ReferenceColor(program, inverted ? 1.0f - v : v);
            EXPECT_TRUE(PixelNear(Context().Pixel(6 + 11 * i, 64), expected))
                << "program " << program << (inverted ? " inverted" : "") << " value " << v;
        }
    }
}

std::string MapName(const testing::TestParamInfo<int>& info)
{
    // Indexed by code; the empty first entry only fills index 0, which the range below does not
    // produce. GoogleTest needs these names to be unique and made of letters, digits or
    // underscores.
    static const char* const names[] = {"", "Jet", "BlueToRed", "Turbo", "HSV", "Hot", "Gray", "ColdToHot"};
    return names[info.param];
}

// The end of Range is exclusive, so this runs codes 1 to 7. A new map needs a larger end and
// another entry in MapName.
INSTANTIATE_TEST_SUITE_P(Maps, ColorMapProgram, testing::Range(1, 8), MapName);

// Checks the reference itself and needs no GL context. Jet at 0.5, for example, gives channels
// 0.5, 1 and 0.5, which round to 128, 255 and 128.
TEST(ColorMapReference, KnownValuesOfTheFormulas)
{
    // Spot values the formulas are known to give.
    EXPECT_TRUE(PixelNear({128, 255, 128, 255}, ReferenceColor(2, 0.5f)));
    EXPECT_TRUE(PixelNear({64, 64, 64, 255}, ReferenceColor(7, 0.25f)));
    EXPECT_TRUE(PixelNear({255, 128, 0, 255}, ReferenceColor(6, 0.5f)));
    EXPECT_TRUE(PixelNear({0, 0, 128, 255}, ReferenceColor(8, 0.5f)));
}

TEST_F(ColorMapGL, DiscreteSegmentsTakeEvenlySpreadColours)
{
    struct Case
    {
        float value;
        float ratio;
    };
    // With ten segments over [0, 10], segment k is expected to show ratio k / 9: 5.5 falls in
    // segment 5 and gives 5/9. The upper end 10 belongs to the last segment, and values outside
    // the range take the nearest end segment.
    const Case cases[] = {{10.0f, 1.0f},       {9.99f, 1.0f}, {0.5f, 0.0f},
                          {5.5f, 5.0f / 9.0f}, {-3.0f, 0.0f}, {25.0f, 1.0f}};
    CGL2DDisk disk;
    disk.SetColorBarMode(6, 4, 10, 1); // Gray, Vx, ten segments
    disk.SetColorBarValue(0.0f, 10.0f);
    std::vector<TestDisk> disks;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        TestDisk d{10.0f + 20.0f * i, 64.0f, 8.0f};
        d.vx = cases[i].value;
        disks.push_back(d);
    }
    Draw(disk, disks);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(PixelNear(Context().Pixel(10 + 20 * int(i), 64), glm::vec3(cases[i].ratio)))
            << "value " << cases[i].value;
}

TEST_F(ColorMapGL, DegenerateSettingsStillGiveValidColours)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        int segments;
        int segmentMode;
        bool setRange;
        float vx;
        float ratio; // Gray shows the ratio
    };
    // The spread k / (n - 1) has no value for a single segment, so the first three rows expect the
    // plain ratio, such as 3 of 10 giving 0.3. An unset range and a NaN value are expected to give
    // the ratio 0, which is black in Gray.
    const Case cases[] = {
        {"one discrete segment falls back to continuous", 1, 1, true, 3.0f, 0.3f},
        {"zero discrete segments fall back to continuous", 0, 1, true, 7.0f, 0.7f},
        {"negative segment count", -4, 1, true, 5.0f, 0.5f},
        {"range never set ([0, 0])", 10, 0, false, 3.0f, 0.0f},
        {"NaN value", 10, 0, true, nan, 0.0f},
    };
    for (const Case& c : cases)
    {
        // A new disk for each case keeps the row without a range from inheriting the range of an
        // earlier row.
        CGL2DDisk disk;
        disk.SetColorBarMode(6, 4, c.segments, c.segmentMode);
        if (c.setRange)
            disk.SetColorBarValue(0.0f, 10.0f);
        TestDisk d{64.0f, 64.0f, 20.0f};
        d.vx = c.vx;
        Draw(disk, {d});
        EXPECT_TRUE(PixelNear(Context().Pixel(64, 64), glm::vec3(c.ratio))) << c.what;
    }
}

TEST_F(ColorMapGL, GroupColoursDependOnlyOnTheGroupNumber)
{
    CGL2DDisk disk;
    disk.SetColorBarMode(0, 1, 10, 0);
    ASSERT_EQ(disk.GetColorType(), 1);
    // Groups 3, 3, 8 and 3 again with other velocities and selection.
    std::vector<TestDisk> disks{{20, 30, 10}, {60, 30, 10}, {100, 30, 10}, {20, 90, 10}};
    disks[0].group = 3;
    disks[1].group = 3;
    disks[1].vx = 9;
    disks[2].group = 8;
    disks[3].group = 3;
    disks[3].select = 1;
    Draw(disk, disks);
    const Rgba8 a = Context().Pixel(20, 30), b = Context().Pixel(60, 30), c = Context().Pixel(100, 30),
                d = Context().Pixel(20, 90);
    // Compares exactly, without PixelNear's tolerance, because one group must give identical
    // bytes; alpha is left out.
    auto same = [](Rgba8 p, Rgba8 q) { return p.r == q.r && p.g == q.g && p.b == q.b; };
    EXPECT_TRUE(same(a, b));
    EXPECT_TRUE(same(a, d));
    EXPECT_FALSE(same(a, c));
    // The two equalities above would also hold if none of the group 3 disks had been drawn and all
    // three pixels showed the clear colour.
    EXPECT_FALSE(PixelNear(a, kClearColor, 0)) << "the disk was not drawn";
}

} // namespace
