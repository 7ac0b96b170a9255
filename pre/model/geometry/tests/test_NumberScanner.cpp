// The number scanner and the polygon file's line parsers.
#include "NumberScanner.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using namespace Geometry2D;

// Runs the scanner over text that mixes numbers with letters and separators. ScanNextNumber is
// called repeatedly on one position, which moves past each match until nothing is left; the two
// list parsers turn a whole line into values. A line without numbers is a success with an empty
// list, while a value out of range refuses the whole line.
TEST(NumberScanner, ParseNumberListTable)
{
    struct Case
    {
        std::string line;
        bool ok;
        std::vector<double> values;
    };
    // Exponent letters without digits are left out of the number, so "3e 4E" gives 3 and 4. Too
    // small a value becomes 0, too large a one fails, and the range is judged on the complete
    // number: 1e-30 written out with e330 is a valid 1e300.
    const std::vector<Case> cases = {
        {"", true, {}},
        {"V abc", true, {}},
        {"V 1.5 -2e3", true, {1.5, -2000}},
        {"x=3,y=-4.25e-1", true, {3, -0.425}},
        {".5", true, {0.5}},
        {"01", true, {1}},
        {"V .5 .25", true, {0.5, 0.25}},
        {"V 007 1", true, {7, 1}},
        {"+2 -.5e+2", true, {2, -50}},
        {"1. 2", true, {1, 2}},
        {"3e 4E", true, {3, 4}},
        {"- . -.", true, {}},
        {"1e308 -1.7976931348623157e308", true, {1e308, -1.7976931348623157e308}},
        {"1 2 1e-999", true, {1, 2, 0}},
        {"V 1 1e999", false, {}},
        {"-1e400", false, {}},
        {"0.000000000000000000000000000001e330", true, {1e300}},
        {"123456789012345678901234567890", true, {1.2345678901234568e29}},
    };
    for (const Case& c : cases)
    {
        // The leftover 99 shows that old contents are cleared, on failure as well.
        std::vector<double> values{99};
        EXPECT_EQ(ParseNumberList(c.line, values), c.ok) << c.line;
        ASSERT_EQ(values.size(), c.values.size()) << c.line;
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_DOUBLE_EQ(values[i], c.values[i]) << c.line;
    }
}

TEST(NumberScanner, ScanReportsMatchPositions)
{
    const std::string text = "V 12.5e1x-3";
    size_t pos = 0, begin = 0;
    double v = 0;
    ASSERT_EQ(ScanNextNumber(text, pos, v, &begin), ScanStatus::Number);
    EXPECT_EQ(begin, 2u);
    // One past the match "12.5e1" at 2 to 7, where the next scan resumes.
    EXPECT_EQ(pos, 8u);
    EXPECT_EQ(v, 125.0);
    ASSERT_EQ(ScanNextNumber(text, pos, v, &begin), ScanStatus::Number);
    EXPECT_EQ(v, -3.0);
    EXPECT_EQ(ScanNextNumber(text, pos, v), ScanStatus::None);
    EXPECT_EQ(pos, text.size());
}

TEST(NumberScanner, IndependentOfTheCLocale)
{
    const char* commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"};
    // Copied into a string because later setlocale calls may overwrite the returned buffer.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    bool switched = false;
    for (const char* name : commaLocales)
        if (std::setlocale(LC_NUMERIC, name))
        {
            switched = true;
            break;
        }
    std::vector<double> values;
    EXPECT_TRUE(ParseNumberList("V 1.5 2,5", values));
    std::setlocale(LC_NUMERIC, previous.c_str());
    // The comma separates numbers even where the locale makes it the decimal sign, so "2,5" is 2
    // and 5.
    EXPECT_EQ(values, (std::vector<double>{1.5, 2, 5}));
    if (!switched)
        GTEST_SKIP() << "no decimal-comma locale installed; checked under the C locale only";
}

TEST(NumberScanner, ParseIntegerListTable)
{
    struct Case
    {
        std::string line;
        bool ok;
        std::vector<int32_t> values;
    };
    // Only runs of digits count, so a minus or a dot just separates them. Results are sorted
    // without duplicates, and one value above 2147483647 discards the whole list, including the 1
    // before it.
    const std::vector<Case> cases = {
        {"L 5,4,3", true, {3, 4, 5}},
        {"L 0,0", true, {0}},
        {"L 3,1,2,1", true, {1, 2, 3}},
        {"-4", true, {4}},
        {"2.5", true, {2, 5}},
        {"", true, {}},
        {"L 2147483647", true, {2147483647}},
        {"L 1 2147483648", false, {}},
        {"L 4294967295", false, {}},
        {"L 99999999999999999999999999", false, {}},
        {"L 0002", true, {2}},
    };
    for (const Case& c : cases)
    {
        std::vector<int32_t> values{7};
        EXPECT_EQ(ParseIntegerList(c.line, values), c.ok) << c.line;
        EXPECT_EQ(values, c.values) << c.line;
    }
}
