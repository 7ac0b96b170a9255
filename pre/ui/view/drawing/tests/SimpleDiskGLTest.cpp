// GL2DSimpleDisk read back: circles cut from their squares, zero radius, visibility, disks
// narrower than a pixel, and the box, value ranges and colour-bar range it reports.
#include "GL2DSimpleDisk.h"
#include "SimpleDrawingTestData.h"

using namespace VOREX2DView;
using namespace VOREXTest;

namespace
{

using SimpleDiskGL = SimpleDrawingGL;

void Load(GL2DSimpleDisk& disk, const std::vector<SimpleDisk>& disks)
{
    const std::vector<float> floats = SimpleDiskFloats(disks);
    disk.LoadViewData(int(floats.size()), floats.data());
}

TEST_F(SimpleDiskGL, InsideTakesTheColourJustOutsideDoesNot)
{
    GL2DSimpleDisk disk;
    SimpleDisk selected{40, 64, 20};
    selected.select = 1;
    Load(disk, {selected, {100, 64, 10}, {64, 20, 0}});
    disk.SetColor({0, 1, 1});
    Frame([&] { disk.RenderDisk(projection, model); });
    EXPECT_TRUE(Shows(40, 64, {1, 0, 0}));
    EXPECT_TRUE(Shows(40 + 18, 64, {1, 0, 0}));
    EXPECT_TRUE(ShowsClear(40 + 21, 64));
    EXPECT_TRUE(ShowsClear(40 + 16, 64 + 16)); // in the square, outside the circle
    EXPECT_TRUE(Shows(100, 64, {0, 1, 1}));
    EXPECT_TRUE(ShowsClear(100 + 11, 64));
    EXPECT_TRUE(ShowsClear(64, 20)); // R = 0 draws nothing

    disk.SetGeoShow(false);
    EXPECT_FALSE(disk.GetGeoShow());
    Frame([&] { disk.RenderDisk(projection, model); });
    EXPECT_TRUE(ShowsClear(40, 64));
}

TEST_F(SimpleDiskGL, DisksNarrowerThanAPixelCoverAFittedModel)
{
    // A fitted large model: disks of radius 0.45 (0.225 pixels) half a pixel apart, each a
    // quarter pixel off the pixel centres, drawn one pixel wide, cover the whole area and
    // nothing beyond it.
    std::vector<SimpleDisk> grid;
    for (int j = 0; j < kSubPixelGridSide; ++j)
        for (int i = 0; i < kSubPixelGridSide; ++i)
            grid.push_back({float(i), float(j), 0.45f});
    GL2DSimpleDisk disk;
    Load(disk, grid);
    disk.SetColor({0, 1, 1});
    glm::mat4 fitted = SubPixelGridProjection();
    Frame([&] { disk.RenderDisk(fitted, model); });
    const std::vector<Rgba8> frame = Context().ReadPixels();
    const int side = kSubPixelGridLast - kSubPixelGridFirst + 1;
    EXPECT_EQ(CountPixelsInSquare(frame, kWidth, kSubPixelGridFirst, kSubPixelGridLast, {0, 1, 1}), side * side);
    EXPECT_EQ(CountPixelsInSquare(frame, kWidth, 0, kWidth - 1, {0, 1, 1}), side * side);
}

TEST_F(SimpleDiskGL, AnIsolatedTinyDiskIsOnePixel)
{
    GL2DSimpleDisk disk;
    SimpleDisk selected{90.9f, 64.1f, 0.1f};
    selected.select = 1;
    Load(disk, {{20.3f, 30.7f, 0.1f}, selected});
    Frame([&] { disk.RenderDisk(projection, model); });
    EXPECT_TRUE(Shows(20, 30, {0, 0, 1}));
    EXPECT_TRUE(Shows(90, 64, {1, 0, 0}));
    const std::vector<Rgba8> frame = Context().ReadPixels();
    EXPECT_EQ(CountPixelsInSquare(frame, kWidth, 0, kWidth - 1, kSimpleClear), kWidth * kHeight - 2);
}

TEST_F(SimpleDiskGL, LoadsBoxRangesAndEmptyLoads)
{
    GL2DSimpleDisk disk;
    EXPECT_FALSE(disk.HasData());
    std::vector<float> floats = SimpleDiskFloats({{0, 0, 1, 3, -4, 0, 0}, {10, 2, 2, -1, 0, 6, 8, 1}});
    floats.push_back(77.0f); // 17 floats: two disks
    disk.LoadViewData(17, floats.data());
    EXPECT_TRUE(disk.HasData());
    glm::vec2 min, max;
    disk.GetAABB(min, max);
    EXPECT_EQ(min, glm::vec2(-1, -1));
    EXPECT_EQ(max, glm::vec2(12, 4));

    std::vector<float> range;
    for (int i = 0; i < 12; ++i)
        range.push_back(i % 2 == 0 ? 1e30f : -1e30f);
    disk.GetValueRange(range);
    EXPECT_EQ(range, (std::vector<float>{-1, 3, -4, 0, 1, 5, 0, 6, 0, 8, 0, 10}));
    std::vector<float> shortRange(3, 0.0f);
    disk.GetValueRange(shortRange);
    ASSERT_EQ(shortRange.size(), 12u);
    EXPECT_EQ(shortRange[11], 10.0f);

    // An empty load draws nothing and zeroes the box; the ranges stay.
    disk.LoadViewData(7, floats.data());
    EXPECT_FALSE(disk.HasData());
    disk.GetAABB(min, max);
    EXPECT_EQ(min, glm::vec2(0));
    EXPECT_EQ(max, glm::vec2(0));
    std::vector<float> after(12, 0.0f);
    disk.GetValueRange(after);
    EXPECT_EQ(after[1], 3.0f);
    disk.LoadViewData(16, nullptr);
    EXPECT_FALSE(disk.HasData());

    disk.SetColorBarValue(5.0f, 5.0f);
    EXPECT_EQ(disk.GetBarValueMin(), 5.0f);
    EXPECT_EQ(disk.GetBarValueMax(), 6.0f);

    disk.LoadTestData();
    EXPECT_TRUE(disk.HasData());
    disk.GetAABB(min, max);
    EXPECT_EQ(min, glm::vec2(-3, -3));
    EXPECT_EQ(max, glm::vec2(93, 93));
}

} // namespace
