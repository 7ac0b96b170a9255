// Colour-bar settings shared by the colour-mapped drawing classes: program choice,
// inversion, segments and the value range.
#include "GL2DColorMap.h"

#include <gtest/gtest.h>

#include <climits>

using VOREX2DView::CGL2DColorBarState;

namespace
{

TEST(ColorBarState, ModeChoosesProgramInversionAndSegments)
{
    struct Case
    {
        int colorMap, valueType, segments, segmentMode;
        int program;
        bool invert, gradient;
    };
    const Case cases[] = {
        {3, 2, 10, 0, 4, false, true}, // Turbo, speed, continuous
        {-1, 4, 5, 1, 2, true, false}, // Jet inverted, five discrete segments
        {5, 0, 10, 0, 0, false, true}, // value type 0: selection colours whatever the map
        {5, 1, 10, 0, 1, false, true}, // value type 1: group colours
        {0, 3, 10, 0, 1, false, true}, // code 0 with a quantity: group colour program
        {7, 2, 10, 0, 8, false, true}, // ColdToHot
        {-7, 2, 10, 0, 8, true, true},
        // Codes past the last map stay on it instead of indexing past the programs.
        {8, 2, 10, 0, 8, false, true},
        {1000, 2, 10, 0, 8, false, true},
        {INT_MIN, 2, 10, 0, 8, true, true},
        {INT_MAX, 5, 10, 0, 8, false, true},
    };
    for (const Case& c : cases)
    {
        CGL2DColorBarState state;
        state.SetColorBarMode(c.colorMap, c.valueType, c.segments, c.segmentMode);
        SCOPED_TRACE(testing::Message() << "code " << c.colorMap << " value type " << c.valueType);
        EXPECT_EQ(state.programIndex, c.program);
        EXPECT_GE(state.programIndex, 0);
        EXPECT_LT(state.programIndex, VOREX2DView::kColorMapProgramCount);
        EXPECT_EQ(state.valueType, c.valueType);
        EXPECT_EQ(state.invert, c.invert);
        EXPECT_EQ(state.segmentNums, c.segments);
        EXPECT_EQ(state.gradient, c.gradient);
    }
}

TEST(ColorBarState, EmptyRangeIsWidenedReversedRangeKept)
{
    struct Case
    {
        float min, max, storedMin, storedMax;
    };
    const Case cases[] = {{2, 2, 2, 3}, {5, 1, 5, 1}, {0, 10, 0, 10}, {-1e-9f, 1e-9f, -1e-9f, 1 - 1e-9f}};
    for (const Case& c : cases)
    {
        CGL2DColorBarState state;
        state.SetColorBarValue(c.min, c.max);
        EXPECT_FLOAT_EQ(state.barMin, c.storedMin);
        EXPECT_FLOAT_EQ(state.barMax, c.storedMax);
    }
}

} // namespace
