// Display formatting: the precision search, trailing-zero removal and the wide-number fallback.
#include "DoubleToSmartString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using VOREXInterface::DoubleToSmartString;

namespace
{

// Checks the display texts against tables of values and expected strings, first for the
// one-argument form and then for the form with a digit count. The expectations pin down where the
// precision search stops, so a change to the width limit, the 0.001 threshold or the zero trimming
// shows up here.
struct CCase
{
    double value;
    const char* expected;
};

TEST(DoubleToSmartString, ShortestTextTable)
{
    // 0.0012345 needs eight characters at six decimals, so five are used: "0.00123". 0.000999 is
    // scientific: "9.99e-04" has eight characters, and one decimal rounds to "1.0e-03", trimmed to
    // "1e-03". The minus sign counts too: "-1234568" is too wide, which forces "-1e+06".
    const CCase cases[] = {
        {0.5, "0.5"},
        {100, "100"},
        {-2.5, "-2.5"},
        {3.14159265, "3.14159"},
        {0.0012345, "0.00123"},
        {0.001, "0.001"},
        {0.000999, "1e-03"},
        {1e-05, "1e-05"},
        {-0.000123456, "-1e-04"},
        {123456.789, "123457"},
        {1234567.0, "1234567"},
        // Too wide for fixed notation: the magnitude is kept in scientific notation.
        {12345678.9, "1.2e+07"},
        {1e10, "1e+10"},
        {-12345678.9, "-1e+07"},
        {-1234567.8, "-1e+06"},
    };
    for (const CCase& c : cases)
        EXPECT_EQ(DoubleToSmartString(c.value), c.expected) << "value " << c.value;
}

TEST(DoubleToSmartString, DigitCountTable)
{
    // With digit count 3 the search starts at five decimals. "0.50000" passes by its seven
    // characters, "1.23e-05" by its three digits although it has eight characters. "-1.50e-07"
    // counts four with the sign, so one decimal fewer is taken.
    const CCase cases[] = {
        {0.5, "0.50000"},     {2.0, "2.00000"},       {12345.678, "12345.7"},    {1.23456e-05, "1.23e-05"},
        {0.0001, "1.00e-04"}, {-1.5e-07, "-1.5e-07"}, {123456789.0, "1.23e+08"},
    };
    for (const CCase& c : cases)
        EXPECT_EQ(DoubleToSmartString(c.value, 3), c.expected) << "value " << c.value;
}

TEST(DoubleToSmartString, SpecialValuesInBothForms)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Special values are settled before the digit count is looked at, so even -5, which gives an
    // empty text for ordinary numbers, returns them.
    for (int digits : {-5, 0, 3, 12})
    {
        EXPECT_EQ(DoubleToSmartString(nan, digits), "nan");
        EXPECT_EQ(DoubleToSmartString(inf, digits), "inf");
        EXPECT_EQ(DoubleToSmartString(-inf, digits), "-inf");
        EXPECT_EQ(DoubleToSmartString(0.0, digits), "0");
        // Negative zero compares equal to zero, so its sign is dropped.
        EXPECT_EQ(DoubleToSmartString(-0.0, digits), "0");
    }
    EXPECT_EQ(DoubleToSmartString(nan), "nan");
    EXPECT_EQ(DoubleToSmartString(-inf), "-inf");
    EXPECT_EQ(DoubleToSmartString(-0.0), "0");
}

TEST(DoubleToSmartString, NegativeDigitCounts)
{
    // -3 + 2 is negative, so no precision is tried; -2 + 2 leaves precision 0 alone, which gives
    // "1".
    EXPECT_EQ(DoubleToSmartString(1.0, -3), "");
    EXPECT_EQ(DoubleToSmartString(1.0, -2), "1");
}

TEST(DoubleToSmartString, ExtremeValuesStayShortAndKeepMagnitude)
{
    // "1.8e+308" has eight characters, so the search goes down to no decimals and rounds up to 2.
    EXPECT_EQ(DoubleToSmartString(std::numeric_limits<double>::max()), "2e+308");
    EXPECT_EQ(DoubleToSmartString(-1e-300), "-1e-300");
    EXPECT_EQ(DoubleToSmartString(std::numeric_limits<double>::denorm_min()), "5e-324");
    // Huge digit counts are safe and keep every decimal asked for.
    EXPECT_EQ(DoubleToSmartString(0.5, 20), "0." + std::string(19, '0').replace(0, 1, "5"));
    // The precision is capped at 340, so the fixed text has 301 digits, a point and 340 decimals:
    // 642 characters, within the 700 of the buffer.
    EXPECT_FALSE(DoubleToSmartString(1e300, 1000000).empty());
}

} // namespace
