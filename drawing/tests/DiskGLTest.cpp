// CGL2DDisk read back: selection colours and hiding, hollow rings, quantity colours,
// partial records and empty layers, disks narrower than a pixel.
#include "CGL2DDisk.h"
#include "DiskTestData.h"
#include "GLTestContext.h"

using VOREX2DView::CGL2DDisk;
using namespace VOREXTest;

namespace
{

const glm::vec3 kClearColor(0.3f, 0.7f, 0.2f);
const glm::vec3 kRed(1, 0, 0), kBlue(0, 0, 1);

class DiskGL : public GLDrawingTest
{
protected:
    void Load(CGL2DDisk& disk, const std::vector<TestDisk>& disks)
    {
        const std::vector<float> layer = DiskLayer(disks);
        disk.LoadViewData(static_cast<int>(layer.size()), layer.data());
    }
    void Render(CGL2DDisk& disk)
    {
        ClearTo(kClearColor);
        glm::mat4 projection = WidgetPixelProjection(kWidth, kHeight);
        glm::mat4 model(1.0f);
        disk.RenderDisk(projection, model);
    }
    bool ShowsClear(int x, int y) { return PixelNear(Context().Pixel(x, y), kClearColor); }
};

// A selected disk left, an unselected one right.
std::vector<TestDisk> SelectedAndUnselected()
{
    std::vector<TestDisk> disks{{32, 64, 20}, {96, 64, 20}};
    disks[0].select = 1;
    disks[0].vx = 3;
    disks[0].vy = 4;
    return disks;
}

TEST_F(DiskGL, SelectionColoursByDefault)
{
    CGL2DDisk disk;
    EXPECT_EQ(disk.GetColorType(), 0);
    Load(disk, SelectedAndUnselected());
    Render(disk);
    EXPECT_TRUE(PixelNear(Context().Pixel(32, 64), kRed));
    EXPECT_TRUE(PixelNear(Context().Pixel(96, 64), kBlue));
    // Inside the bounding square but outside the circle.
    EXPECT_TRUE(ShowsClear(32 + 17, 64 + 17));
    EXPECT_TRUE(ShowsClear(64, 64));
}

TEST_F(DiskGL, HiddenSelectionOnlyInSelectionMode)
{
    CGL2DDisk disk;
    Load(disk, SelectedAndUnselected());
    disk.SetSelectedShow(glm::vec3(1, 1, 0), false);
    disk.SetUnselectedShow(glm::vec3(1, 0, 1), true);
    glm::vec3 color;
    bool show = true;
    disk.GetSelectedShow(color, show);
    EXPECT_EQ(color, glm::vec3(1, 1, 0));
    EXPECT_FALSE(show);

    Render(disk);
    EXPECT_TRUE(ShowsClear(32, 64));
    EXPECT_TRUE(PixelNear(Context().Pixel(96, 64), glm::vec3(1, 0, 1)));

    disk.SetColorBarMode(1, 2, 10, 0); // Jet by speed: nothing is hidden
    disk.SetColorBarValue(0, 10);
    Render(disk);
    EXPECT_TRUE(PixelNear(Context().Pixel(32, 64), glm::vec3(0.5f, 1.0f, 0.5f)));
    EXPECT_FALSE(ShowsClear(96, 64));
}

TEST_F(DiskGL, SpeedInJetMatchesTheWorkedExample)
{
    CGL2DDisk disk;
    disk.SetColorBarMode(1, 2, 10, 0);
    disk.SetColorBarValue(0, 10);
    EXPECT_EQ(disk.GetColorType(), 2);
    EXPECT_FLOAT_EQ(disk.GetBarValueMin(), 0.0f);
    EXPECT_FLOAT_EQ(disk.GetBarValueMax(), 10.0f);
    TestDisk d{64, 64, 30};
    d.vx = 3;
    d.vy = 4;
    Load(disk, {d});
    Render(disk);
    EXPECT_TRUE(PixelNear(Context().Pixel(64, 64), glm::vec3(0.5f, 1.0f, 0.5f)));
}

TEST_F(DiskGL, DisplacementComponentsChooseTheValue)
{
    // Gray over [0, 10]: each value type reads its own input.
    struct Case
    {
        int valueType;
        float gray;
    };
    const Case cases[] = {{3, 0.5f}, {4, 0.1f}, {5, 0.2f}, {6, 0.3f}, {7, 0.4f}, {42, 0.0f}};
    TestDisk d{64, 64, 30};
    d.vx = 1;
    d.vy = 2;
    d.dx = 3;
    d.dy = 4;
    for (const Case& c : cases)
    {
        CGL2DDisk disk;
        disk.SetColorBarMode(6, c.valueType, 10, 0);
        disk.SetColorBarValue(0, 10);
        Load(disk, {d});
        Render(disk);
        EXPECT_TRUE(PixelNear(Context().Pixel(64, 64), glm::vec3(c.gray))) << "value type " << c.valueType;
    }
}

TEST_F(DiskGL, HollowDiskKeepsOnlyTheOuterRing)
{
    // Radius 1000 so that the ring (0.99 R to R) is ten pixels wide; the centre lies far
    // below the frame and the rim crosses (64, 24).
    const TestDisk big{64, 1024, 1000};
    for (bool hollow : {false, true})
    {
        CGL2DDisk disk;
        disk.SetDiskHollow(hollow);
        Load(disk, {big});
        Render(disk);
        EXPECT_TRUE(ShowsClear(64, 20)) << "outside";
        EXPECT_TRUE(PixelNear(Context().Pixel(64, 28), kBlue)) << "in the ring";
        EXPECT_EQ(ShowsClear(64, 60), hollow) << "inside the ring, hollow " << hollow;
    }
}

TEST_F(DiskGL, DisksNarrowerThanAPixelCoverAFittedModel)
{
    // A fitted large model: disks of radius 0.45 (0.225 pixels) half a pixel apart, each a
    // quarter pixel off the pixel centres. Drawn one pixel wide they cover the whole area, in
    // both the filled and the hollow form; beyond the area the frame stays clear.
    std::vector<TestDisk> grid;
    for (int j = 0; j < kSubPixelGridSide; ++j)
        for (int i = 0; i < kSubPixelGridSide; ++i)
            grid.push_back({float(i), float(j), 0.45f});
    CGL2DDisk disk;
    Load(disk, grid);
    for (bool hollow : {false, true})
    {
        disk.SetDiskHollow(hollow);
        ClearTo(kClearColor);
        glm::mat4 projection = SubPixelGridProjection();
        glm::mat4 model(1.0f);
        disk.RenderDisk(projection, model);
        const std::vector<Rgba8> frame = Context().ReadPixels();
        const int side = kSubPixelGridLast - kSubPixelGridFirst + 1;
        EXPECT_EQ(CountPixelsInSquare(frame, kWidth, kSubPixelGridFirst, kSubPixelGridLast, kBlue), side * side)
            << "hollow " << hollow;
        EXPECT_EQ(CountPixelsInSquare(frame, kWidth, 0, kWidth - 1, kBlue), side * side) << "hollow " << hollow;
    }
}

TEST_F(DiskGL, AnIsolatedTinyDiskIsOnePixel)
{
    // Radius 0.1 pixels: the pixel holding the centre, in the disk's colour, and nothing around.
    CGL2DDisk disk;
    std::vector<TestDisk> disks{{20.3f, 30.7f, 0.1f}, {90.9f, 64.1f, 0.1f}};
    disks[1].select = 1;
    Load(disk, disks);
    Render(disk);
    EXPECT_TRUE(PixelNear(Context().Pixel(20, 30), kBlue));
    EXPECT_TRUE(PixelNear(Context().Pixel(90, 64), kRed));
    const std::vector<Rgba8> frame = Context().ReadPixels();
    EXPECT_EQ(CountPixelsInSquare(frame, kWidth, 0, kWidth - 1, kClearColor), kWidth * kHeight - 2);
}

TEST_F(DiskGL, ThinHollowRingIsAtLeastAPixelWide)
{
    // Radius 19.6 pixels: the ring 0.99 R..R is 0.1 pixels wide and would miss the pixel
    // centres; drawn 1 pixel wide it holds the pixels 19 from the centre on both axes.
    CGL2DDisk disk;
    disk.SetDiskHollow(true);
    Load(disk, {{64.5f, 64.5f, 19.6f}});
    Render(disk);
    for (glm::ivec2 pixel :
         {glm::ivec2(64 + 19, 64), glm::ivec2(64 - 19, 64), glm::ivec2(64, 64 + 19), glm::ivec2(64, 64 - 19)})
        EXPECT_TRUE(PixelNear(Context().Pixel(pixel.x, pixel.y), kBlue)) << pixel.x << ", " << pixel.y;
    EXPECT_TRUE(ShowsClear(64, 64));
    EXPECT_TRUE(ShowsClear(64 + 17, 64));
    EXPECT_TRUE(ShowsClear(64 + 21, 64));
}

TEST_F(DiskGL, OnlyCompleteRecordsAreDrawn)
{
    CGL2DDisk disk;
    std::vector<float> layer = DiskLayer({{20, 64, 10}, {60, 64, 10}, {100, 64, 10}});
    disk.LoadViewData(20, layer.data()); // two disks and two floats of the third
    Render(disk);
    EXPECT_TRUE(PixelNear(Context().Pixel(20, 64), kBlue));
    EXPECT_TRUE(PixelNear(Context().Pixel(60, 64), kBlue));
    EXPECT_TRUE(ShowsClear(100, 64));
}

TEST_F(DiskGL, EmptyOrNegativeCountsEmptyTheLayer)
{
    struct Case
    {
        const char* what;
        int count;
        bool passData;
    };
    const Case cases[] = {
        {"zero", 0, false}, {"negative", -10, true}, {"less than one disk", 8, true}, {"null data", 9, false}};
    for (const Case& c : cases)
    {
        CGL2DDisk disk;
        std::vector<float> layer = DiskLayer({{64, 64, 20}});
        disk.LoadViewData(static_cast<int>(layer.size()), layer.data());
        disk.LoadViewData(c.count, c.passData ? layer.data() : nullptr);
        Render(disk);
        EXPECT_TRUE(ShowsClear(64, 64)) << c.what;
    }
}

TEST_F(DiskGL, StoredSettingsReadBack)
{
    CGL2DDisk disk;
    EXPECT_FALSE(disk.GetOpenRandom());
    disk.OpenRandomColor(true);
    EXPECT_TRUE(disk.GetOpenRandom());
    glm::vec3 color;
    bool show = false;
    disk.GetUnselectedShow(color, show);
    EXPECT_EQ(color, kBlue);
    EXPECT_TRUE(show);
    disk.GetSelectedShow(color, show);
    EXPECT_EQ(color, kRed);
    EXPECT_TRUE(show);
}

TEST_F(DiskGL, MillionDiskTestGridDrawsInOneCall)
{
    CGL2DDisk disk;
    disk.LoadTestData();
    ClearTo(kClearColor);
    // Disks of radius 0.5 on integer points: show the corner 0..8 magnified.
    glm::mat4 projection = glm::ortho(-0.5f, 7.5f, 7.5f, -0.5f, -1.0f, 1.0f);
    glm::mat4 model(1.0f);
    disk.RenderDisk(projection, model);
    // Disk (i, j) is selected when i is odd.
    EXPECT_TRUE(PixelNear(Context().Pixel(8, 8), kBlue));           // (0, 0)
    EXPECT_TRUE(PixelNear(Context().Pixel(8 + 16, 8), kRed));       // (1, 0)
    EXPECT_TRUE(PixelNear(Context().Pixel(8 + 32, 8 + 48), kBlue)); // (2, 3)
}

} // namespace
