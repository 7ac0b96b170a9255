// Colour-bar numbers shared by the 2D views: scheme code, automatic-range pair, label alignment.
#include "ViewColorBarNumbers.h"

#include <gtest/gtest.h>

using namespace VOREX2DView;

TEST(ViewColorBarNumbers, SchemeCode)
{
    struct Case
    {
        int quantity, index;
        bool inverted;
        int scheme;
    };
    // Quantity 1 gives code 0 whatever the index. The other quantities give index + 1, negated
    // when inverted, so {2, 2, true} gives -(2 + 1) = -3.
    const Case cases[] = {{1, 4, true, 0},  {1, 0, false, 0}, {2, 2, true, -3},
                          {0, 0, false, 1}, {3, 5, false, 6}, {7, 0, true, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(ColorBarScheme(c.quantity, c.index, c.inverted), c.scheme) << c.quantity << ' ' << c.index;
}

TEST(ViewColorBarNumbers, QuantityToPair)
{
    const int expected[] = {-1, -1, 2, 5, 0, 1, 3, 4, -1};
    for (int q = 0; q < 9; ++q)
        EXPECT_EQ(AutoRangePairIndex(q), expected[q]) << q;
    EXPECT_EQ(AutoRangePairIndex(-3), -1);
}

TEST(ViewColorBarNumbers, LabelLayoutIsClampedIntoTheTable)
{
    // The table has entries for layouts 0 to 3. Lower layouts take the first entry and higher ones
    // the last, so -7 reads like 0 and 1000 like 3.
    const int layouts[] = {-7, 0, 1, 2, 3, 4, 1000};
    const int alignments[] = {0x1, 0x1, 0x2, 0x20, 0x40, 0x40, 0x40};
    for (size_t i = 0; i < std::size(layouts); ++i)
        EXPECT_EQ(ColorBarLabelAlignment(layouts[i]), alignments[i]) << layouts[i];
}
