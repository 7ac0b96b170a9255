// Disk-group summary (box, value extremes), value-range merging and the colour-bar rules
// of the pre-processor's colour-mapped classes.
#include "CGL2DSegmentLayout.h"
#include "GL2DSimpleColorMap.h"
#include "GL2DSimpleDiskData.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace VOREX2DView;

namespace
{

// Cx, Cy, R, Vx, Vy, Dx, Dy, Select
const std::vector<float> kThreeDisks = {
    0,  0,  1,    3,  -4, 0,  0, 0, // speed 5
    10, 2,  2,    -1, 0,  6,  8, 1, // displacement 10
    4,  -5, 0.5f, 0,  2,  -2, 0, 0,
};

// A disk record takes 8 floats, so 17 floats hold two disks and one left-over float, and 7 hold
// none. A negative count or a null pointer must give 0 rather than a record count that a caller
// would then read through.
TEST(SimpleDiskData, RecordCountTakesWholeDisksOnly)
{
    std::vector<float> floats(17, 1.0f);
    EXPECT_EQ(LayerRecordCount(17, floats.data(), kSimpleDiskFloats), 2u);
    EXPECT_EQ(LayerRecordCount(7, floats.data(), kSimpleDiskFloats), 0u);
    EXPECT_EQ(LayerRecordCount(-8, floats.data(), kSimpleDiskFloats), 0u);
    EXPECT_EQ(LayerRecordCount(16, nullptr, kSimpleDiskFloats), 0u);
}

TEST(SimpleDiskData, BoxAndTwelveExtremes)
{
    const GL2DSimpleDiskSummary s = SummarizeSimpleDisks(kThreeDisks.data(), 3);
    // The box covers the circles, not just their centres. The left edge is 0 - 1 = -1 from the
    // first disk, the bottom is -5 - 0.5 = -5.5 from the third, and the right and top are 10 + 2 =
    // 12 and 2 + 2 = 4 from the second.
    EXPECT_EQ(s.aabbMin, glm::vec2(-1.0f, -5.5f));
    EXPECT_EQ(s.aabbMax, glm::vec2(12.0f, 4.0f));
    // Six minimum/maximum pairs in the order Vx, Vy, speed, Dx, Dy, displacement magnitude. The
    // speeds are 5, 1 and 2, so the third pair is 1 and 5; the displacements are 0, 10 and 2, so
    // the last pair is 0 and 10.
    const GL2DSimpleValueRange expected = {-1, 3, -4, 2, 1, 5, -2, 6, 0, 8, 0, 10};
    for (int i = 0; i < kSimpleValueRangeFloats; ++i)
        EXPECT_FLOAT_EQ(s.valueRange[i], expected[i]) << "place " << i;
}

TEST(SimpleDiskData, MergeIntoNeutralShortAndFilledVectors)
{
    const GL2DSimpleValueRange own = SummarizeSimpleDisks(kThreeDisks.data(), 3).valueRange;
    // Minima sit at even places and maxima at odd ones. Starting them at 1e30 and -1e30 lets the
    // first merged value win at each place.
    std::vector<float> neutral;
    for (int i = 0; i < kSimpleValueRangeFloats; ++i)
        neutral.push_back(i % 2 == 0 ? 1e30f : -1e30f);

    struct Case
    {
        const char* what;
        std::vector<float> start;
    };
    // In the five-float case the first pair is already wider than the disks' own values and must
    // survive, while places 2 to 4 must take them. Places 5 to 11 do not exist yet and have to be
    // appended.
    const Case cases[] = {
        {"neutral", neutral}, {"empty vector", {}}, {"five floats", {-1e30f, 1e30f, 1e30f, -1e30f, 1e30f}}};
    for (const Case& c : cases)
    {
        std::vector<float> range = c.start;
        MergeSimpleValueRange(own, range);
        // The size is asserted, not just expected, because the loop below indexes all twelve
        // places.
        ASSERT_EQ(range.size(), size_t(kSimpleValueRangeFloats)) << c.what;
        for (int i = 0; i < kSimpleValueRangeFloats; ++i)
        {
            // Places the caller already held keep the wider of the two values.
            const float expected = i < int(c.start.size())
                                       ? (i % 2 == 0 ? std::min(c.start[i], own[i]) : std::max(c.start[i], own[i]))
                                       : own[i];
            EXPECT_EQ(range[i], expected) << c.what << " place " << i;
        }
    }

    // Entries past the twelve belong to the caller: the merge must neither cut the vector down nor
    // touch them.
    std::vector<float> longer(14, 0.0f);
    longer[13] = 42.0f;
    MergeSimpleValueRange(own, longer);
    EXPECT_EQ(longer.size(), 14u);
    EXPECT_EQ(longer[13], 42.0f);
    EXPECT_EQ(longer[0], -1.0f); // min Vx below 0
    EXPECT_EQ(longer[1], 3.0f);
}

TEST(SimpleColorBar, ModeChoosesTheLegendMapForEveryScheme)
{
    // The sign of the colour map code carries the inversion and its magnitude picks the scheme.
    // Value types 0 and 1 have programs 0 and 1 whatever the scheme; from 2 on, code n gives
    // program n + 1, so code 3 gives 4. Code 0 falls to program 1, and codes beyond 7 stay at
    // program 8. INT_MIN is in the table because its magnitude does not fit an int.
    struct Case
    {
        int colorMap, valueType;
        int program;
        bool invert;
    };
    // The colour-bar dialog passes scheme position + 1: Jet, BlueToRed, Turbo, HSV, Hot,
    // Gray, ColdToHot; each lands on the program of that name.
    const Case cases[] = {
        {1, 2, 2, false},       {-1, 2, 2, true},      {2, 3, 3, false}, {3, 4, 4, false}, {4, 5, 5, false},
        {5, 6, 6, false},       {6, 7, 7, false},      {7, 2, 8, false}, {-7, 2, 8, true}, {8, 2, 8, false},
        {INT_MAX, 2, 8, false}, {INT_MIN, 2, 8, true}, {3, 0, 0, false}, {-3, 0, 0, true}, {6, 1, 1, false},
        {0, 2, 1, false},       {1, 65536, 0, false}, // value types are 16-bit: 65536 is 0
        {1, 65537, 1, false},
    };
    for (const Case& c : cases)
    {
        // A new state for each case, so that no result can be left over from the one before.
        CGL2DColorBarState state = MakeSimpleColorBarState({1, 0, 0}, {0, 0, 1});
        SetSimpleColorBarMode(state, c.colorMap, c.valueType, 10, 0);
        SCOPED_TRACE(testing::Message() << "code " << c.colorMap << " value type " << c.valueType);
        EXPECT_EQ(state.programIndex, c.program);
        EXPECT_LT(state.programIndex, kColorMapProgramCount);
        EXPECT_EQ(state.invert, c.invert);
        EXPECT_EQ(state.valueType, c.valueType & 0xFFFF);
    }
}

TEST(SimpleColorBar, DefaultsSegmentsAndRange)
{
    CGL2DColorBarState state = MakeSimpleColorBarState({1, 0, 0}, {0.5f, 0.5f, 0.5f});
    EXPECT_EQ(state.programIndex, 0);
    EXPECT_TRUE(state.invert);
    EXPECT_TRUE(state.gradient);
    EXPECT_EQ(state.segmentNums, 10);
    EXPECT_FALSE(state.sendShowFlags);
    EXPECT_EQ(state.unselectedColor, glm::vec3(0.5f));

    // The fourth argument is the number of segments, and a 1 in the fifth turns the smooth
    // gradient off.
    SetSimpleColorBarMode(state, 2, 3, 7, 1);
    EXPECT_FALSE(state.gradient);
    EXPECT_EQ(state.segmentNums, 7);

    // A range of zero width would leave nothing to scale by, so equal ends are spread to one unit:
    // 5 and 5 become 5 and 6. Ends that differ are kept as given.
    state.SetColorBarValue(5.0f, 5.0f);
    EXPECT_EQ(state.barMin, 5.0f);
    EXPECT_EQ(state.barMax, 6.0f);
    state.SetColorBarValue(-2.0f, 3.0f);
    EXPECT_EQ(state.barMin, -2.0f);
    EXPECT_EQ(state.barMax, 3.0f);
}

} // namespace
