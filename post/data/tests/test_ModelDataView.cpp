// Tests of the view-layer packing against hand-computed floats.
#include "ModelDataFixture.h"

#include <algorithm>
#include <cmath>

using namespace ProcessFileTest;

using ModelDataView = ModelDataFixture;

namespace
{
// The size check comes first because the loop indexes both vectors by the length of actual. A
// failed ASSERT_EQ returns only from this helper, so the calling test carries on with its next
// check.
void ExpectFloats(const std::vector<float>& actual, const std::vector<float>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_FLOAT_EQ(actual[i], expected[i]) << "float " << i;
}

// Two disks, one bond, one crack record, a movable line shown for 0 <= t < 5 and a bolt of two
// segments, the second broken. Frame 0 is at t = 0, frame 1 at t = 5.
std::vector<char> TwoDiskFile()
{
    // Reference positions are chosen so displacement, current minus reference, is easy to verify:
    // disk 0 moves from (1, 2) to (1.5, 2.25), giving (0.5, 0.25), and disk 1 from (3, 4) to (3,
    // 5), giving (0, 1).
    Header h = MakeSampleHeader(2, AllQuantities());
    h.disks[0].referenceX = 1;
    h.disks[0].referenceY = 2;
    h.disks[0].group = 0;
    h.disks[1].referenceX = 3;
    h.disks[1].referenceY = 4;
    h.disks[1].group = 1;
    std::vector<Frame> frames;
    for (double t : {0.0, 5.0})
    {
        Frame f = MakeSampleFrame(h, 2);
        f.time = t;
        // Velocity (3, -4) gives a speed of exactly 5, so the expected speed range needs no
        // rounding.
        f.disks[0] = {1.5, 2.25, 0.5, 3, -4, 0, 0, 0};
        f.disks[1] = {3, 5, 0.25, 0, 1, 0, 0, 0};
        f.bonds = {{0, 1}};
        f.bondForces = {{0, 0, 0, 0}};
        // The leading 0 does not reach the packed MicroCrack layer, which holds only the five
        // values after it.
        f.microCracks = {{0, 2, 0.5, 0.25, 0.75, 1.0}};
        f.movableLines[0] = {};
        f.movableLines[0].x1 = 0.5;
        f.movableLines[0].y1 = 1.5;
        f.movableLines[0].x2 = 2.5;
        f.movableLines[0].y2 = 1.5;
        frames.push_back(f);
    }
    return WriteFile(h, frames);
}
} // namespace

TEST_F(ModelDataView, AllOnAnEmptyModelSendsElevenLayers)
{
    model.UpdateViewData("All");
    EXPECT_EQ(layerOrder, (std::vector<std::string>{"ColorBarAutoNumericalRange", "Disk", "CalculationArea",
                                                    "SelectionLine", "SelectionSquare", "FixedLine", "MovableLine",
                                                    "Bond", "MicroCrack", "CuttingLine", "Bolt"}));
    // Six minimum and maximum pairs, which stay zero when there are no disks to measure.
    EXPECT_EQ(layers.at("ColorBarAutoNumericalRange"), std::vector<float>(12, 0.0f));
    EXPECT_EQ(layers.at("CalculationArea"), std::vector<float>(24, 0.0f));
    for (const char* empty : {"Disk", "SelectionLine", "SelectionSquare", "FixedLine", "MovableLine", "Bond",
                              "MicroCrack", "CuttingLine", "Bolt"})
        EXPECT_TRUE(layers.at(empty).empty()) << empty;
}

// Checks which layers a request sends and in what order. Asking for Disk also sends the colour
// range ahead of it, and an unknown name sends nothing.
TEST_F(ModelDataView, EachRequestProducesItsLayers)
{
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {"CalculationArea", {"CalculationArea"}},
        {"Disk", {"ColorBarAutoNumericalRange", "Disk"}},
        {"FixedLine", {"FixedLine"}},
        {"ChangeableData", {"ColorBarAutoNumericalRange", "Disk", "MovableLine", "Bond", "MicroCrack", "Bolt"}},
        {"NoSuchLayer", {}},
    };
    for (const auto& [request, expected] : cases)
    {
        // Names accumulate across calls, so without this each case would also see the layers of
        // the previous ones.
        layerOrder.clear();
        model.UpdateViewData(request);
        EXPECT_EQ(layerOrder, expected) << request;
    }
}

TEST_F(ModelDataView, PackedLayersMatchHandComputedFloats)
{
    ASSERT_TRUE(Open(TwoDiskFile()));
    // Frame 0 is chosen explicitly because the movable line is hidden at t = 5.
    ASSERT_TRUE(model.LoadFrame(0));
    // Emptying the map makes at() throw for a layer that the update does not send, instead of
    // returning floats left from an earlier one.
    layers.clear();
    model.UpdateViewData("All");

    // Velocity x 3, 0; velocity y -4, 1; speed 5, 1; displacement (0.5, 0.25), (0, 1).
    ExpectFloats(layers.at("ColorBarAutoNumericalRange"),
                 {0, 3, -4, 1, 1, 5, 0, 0.5f, 0.25f, 1, std::sqrt(0.3125f), 1});
    // Nine floats per disk: x, y, radius, velocity x and y, displacement x and y, group, and a
    // final 0.
    ExpectFloats(layers.at("Disk"), {1.5f, 2.25f, 0.5f, 3, -4, 0.5f, 0.25f, 0, 0, //
                                     3, 5, 0.25f, 0, 1, 0, 1, 1, 0});
    // Twelve floats per bond: x, y and radius of both disks, then velocity, displacement and group
    // of the first disk, and a final 0.
    ExpectFloats(layers.at("Bond"), {1.5f, 2.25f, 0.5f, 3, 5, 0.25f, 3, -4, 0.5f, 0.25f, 0, 0});
    // Four edges of the square from -1 to 10, each as two end points followed by two zeros.
    ExpectFloats(layers.at("CalculationArea"), {-1, -1, 10, -1, 0, 0, 10, -1, 10, 10, 0, 0, //
                                                -1, 10, 10, 10, 0, 0, -1, -1, -1, 10, 0, 0});
    ExpectFloats(layers.at("FixedLine"), {0, 0, 4, 0, 3, 1, 0, 0, 0, 3, 4, 1});
    ExpectFloats(layers.at("MicroCrack"), {2, 0.5f, 0.25f, 0.75f, 1});
    ExpectFloats(layers.at("MovableLine"), {0.5f, 1.5f, 2.5f, 1.5f, 7, 1}); // drawn from its start time
    // Bolt 0 segment 0 intact (header flag 0), segment 1 broken (header flag 1): 18 floats.
    ExpectFloats(layers.at("Bolt"), {0, 1, 1, 1, 9, 0,    //
                                     1, 1, 1.4f, 1, 9, 1, //
                                     2, 1, 1.6f, 1, 9, 1});
}

TEST_F(ModelDataView, AMovableLineIsHiddenFromItsEndTime)
{
    ASSERT_TRUE(Open(TwoDiskFile()));
    // No frame is loaded here, so the check relies on Open having sent the layers for t = 5. A
    // hidden line keeps its six floats but collapses to the single point (10, 10).
    ExpectFloats(layers.at("MovableLine"), {10, 10, 10, 10, 7, 1});
}

TEST_F(ModelDataView, EqualVelocitiesGiveAnEqualSpeedRange)
{
    Header h = MakeSampleHeader(3, AllQuantities());
    Frame f = MakeSampleFrame(h, 1);
    for (DiskState& d : f.disks)
    {
        d.vx = 0.6;
        d.vy = 0.8;
    }
    ASSERT_TRUE(Open(WriteFile(h, {f})));
    const std::vector<float>& r = layers.at("ColorBarAutoNumericalRange");
    // Indices 4 and 5 are the minimum and maximum speed. They must match exactly, while the value
    // itself, the root of 0.36 + 0.64, may carry rounding and is compared with tolerance.
    EXPECT_EQ(r[4], r[5]);
    EXPECT_FLOAT_EQ(r[4], 1.0f);
}

TEST_F(ModelDataView, LargeLayersArePackedElementByElement)
{
    // Enough disks and bonds for the packing loops to run in parallel.
    const int n = 20000;
    const Header h = MakeSampleHeader(n, {"BasicData", "ParticleVelocity", "ParticleBondPosition"});
    ASSERT_TRUE(Open(WriteFile(h, {MakeSampleFrame(h, 1)})));
    const std::vector<float>& disks = layers.at("Disk");
    const std::vector<float>& bonds = layers.at("Bond");
    // These sizes guard the indexing below. There are n - 2 bonds because bond k joins disks k + 1
    // and k + 2, so the last, k = 19997, ends at disk 19999.
    ASSERT_EQ(disks.size(), 9u * n);
    ASSERT_EQ(bonds.size(), 12u * (n - 2));
    for (int i = 0; i < n; ++i)
    {
        const CPostDisk& d = model.Header().Disks[i];
        const float expected[9] = {float(d.X),
                                   float(d.Y),
                                   float(d.Radius),
                                   float(d.VelocityX),
                                   float(d.VelocityY),
                                   float(d.DisplacementX),
                                   float(d.DisplacementY),
                                   float(d.GroupId),
                                   0};
        // Exact comparison works because the expected values are the model's own, narrowed to
        // float. ASSERT stops at the first bad disk instead of reporting thousands.
        ASSERT_TRUE(std::equal(expected, expected + 9, disks.begin() + 9 * i)) << "disk " << i;
    }
    for (int k = 0; k < n - 2; ++k)
    {
        const CPostDisk& a = model.Header().Disks[k + 1];
        const CPostDisk& b = model.Header().Disks[k + 2];
        // Offsets 0, 3 and 10 within a bond's twelve floats are the first disk's x, the second
        // disk's x and the first disk's group, enough to expose a bond written to the wrong slot.
        ASSERT_EQ(bonds[12 * k], float(a.X)) << "bond " << k;
        ASSERT_EQ(bonds[12 * k + 3], float(b.X)) << "bond " << k;
        ASSERT_EQ(bonds[12 * k + 10], float(a.GroupId)) << "bond " << k;
    }
}
