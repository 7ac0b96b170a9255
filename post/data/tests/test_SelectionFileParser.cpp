// The .SL/.CutL2 and .SS text parsers: the format's examples, numbers with exponents, joined
// lines, values out of range, and damaged input.
#include "SelectionFileParser.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace SelectionFileText;

std::vector<std::array<double, 4>> Ends(const SelectionLineFileContent& c)
{
    std::vector<std::array<double, 4>> out;
    for (const auto& l : c.Lines)
        out.push_back({l.X1, l.Y1, l.X2, l.Y2});
    return out;
}

TEST(SelectionFileParser, NumbersTakeExponentsAndSplitAtOtherCharacters)
{
    struct Case
    {
        std::string text;
        std::vector<double> numbers;
        bool outOfRange;
    } cases[] = {
        {"1.5e-3", {1.5e-3}, false},
        {"2E+2,-3e1", {200, -30}, false},
        {"x=1;y=2", {1, 2}, false},
        {"line 1 2", {1, 2}, false}, // an "e" in a word separates
        {"3e", {3}, false},          // an exponent without digits is not part of the number
        {"- . 1.2.3 4", {0, 0, 0, 4}, false},
        {"1e999 2", {0, 2}, true},
        {"1e-999", {0}, false}, // too small for a double reads as 0
        {"0." + std::string(400, '0') + "1", {0}, false},
        {"-1" + std::string(400, '0'), {0}, true},
    };
    for (const Case& c : cases)
    {
        bool outOfRange = false;
        EXPECT_EQ(ExtractSelectionFileNumbers(c.text, outOfRange), c.numbers) << c.text;
        EXPECT_EQ(outOfRange, c.outOfRange) << c.text;
    }
}

TEST(SelectionFileParser, PolylinesFollowTheFormatsExamples)
{
    {
        const auto c = ParseSelectionLineText("0,0, 1,0, 1,1\n;\n2 2 3 3\n");
        EXPECT_EQ(Ends(c), (std::vector<std::array<double, 4>>{{0, 0, 1, 0}, {1, 0, 1, 1}, {2, 2, 3, 3}}));
        EXPECT_TRUE(c.Warnings.empty());
        ASSERT_EQ(c.Lines.size(), 3u);
        const auto& l = c.Lines[1]; // (1,0)-(1,1): normal (1, 0), offset -1
        EXPECT_DOUBLE_EQ(l.NormalX, 1.0);
        EXPECT_DOUBLE_EQ(l.NormalY, 0.0);
        EXPECT_DOUBLE_EQ(l.LineOffset, -1.0);
        EXPECT_DOUBLE_EQ(l.Length, 1.0);
        EXPECT_EQ(l.Value, 0);
        EXPECT_EQ(l.Selected, 1);
    }
    {
        // A zero-length segment keeps the segments before it and drops the rest.
        const auto c = ParseSelectionLineText("0 0 1 0 1 0 2 0");
        EXPECT_EQ(Ends(c), (std::vector<std::array<double, 4>>{{0, 0, 1, 0}}));
        EXPECT_EQ(c.Warnings, std::vector<std::string>{kZeroLength});
    }
    {
        // Two lines of one polyline are joined with a separator, so "1" and "2" stay apart:
        // three vertices, two segments.
        const auto c = ParseSelectionLineText("0 0 1 1\n2 2\n");
        EXPECT_EQ(Ends(c), (std::vector<std::array<double, 4>>{{0, 0, 1, 1}, {1, 1, 2, 2}}));
        EXPECT_TRUE(c.Warnings.empty());
    }
}

TEST(SelectionFileParser, FaultyPolylinesWarnInFileOrderAndTheRestIsRead)
{
    const auto c = ParseSelectionLineText("# comment only\n   \n0 0 1\n;\n0 0 1 1 2\n;\n0 0 1e999 1\n;\n"
                                          "5 5 6 6 # tail\n;;\n;\n1.5e-3 0 1 0\n");
    EXPECT_EQ(c.Warnings, (std::vector<std::string>{kTooFewNumbers, kIncompleteCoordinates, kIncompleteCoordinates}));
    EXPECT_EQ(Ends(c), (std::vector<std::array<double, 4>>{{5, 5, 6, 6}, {1.5e-3, 0, 1, 0}}));
    // Coordinates too far apart for a double make the polyline faulty, not NaN lines.
    const auto far = ParseSelectionLineText("-1e308 0 1e308 0");
    EXPECT_TRUE(far.Lines.empty());
    EXPECT_EQ(far.Warnings, std::vector<std::string>{kIncompleteCoordinates});
    EXPECT_TRUE(ParseSelectionLineText("").Lines.empty());
    EXPECT_TRUE(ParseSelectionLineText("# 1 2 3\n \t \n").Warnings.empty());
}

TEST(SelectionFileParser, SquaresFollowTheFormatsExamples)
{
    struct Case
    {
        const char* text;
        std::vector<std::array<double, 4>> squares;
        const char* warning;
    } cases[] = {
        {"5 5", {{4.5, 4.5, 5.5, 5.5}}, ""},
        {"5 5 2 99\n1\n", {{4, 4, 6, 6}, {0.5, -0.5, 1.5, 0.5}}, ""},
        {"1e-3 0 2e0", {{-0.999, -1, 1.001, 1}}, ""},
        {"5 5\n5 5 0\n", {}, kNegativeSide},
        {"1 1 -2", {}, kNegativeSide},
        {"# 1 2 3\n  \n", {}, kNoSquareAdded},
        {"1 1 1\n1e999 0 1\n", {}, kNoSquareAdded},
        {"1.5e308 0 1e308", {}, kNoSquareAdded},
    };
    for (const Case& c : cases)
    {
        const auto content = ParseSelectionSquareText(c.text);
        std::vector<std::array<double, 4>> got;
        for (const auto& s : content.Squares)
            got.push_back({s.XMin, s.YMin, s.XMax, s.YMax});
        ASSERT_EQ(got.size(), c.squares.size()) << c.text;
        for (std::size_t i = 0; i < got.size(); ++i)
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(got[i][k], c.squares[i][k], 1e-12) << c.text;
        EXPECT_EQ(content.Warning, c.warning) << c.text;
    }
}
} // namespace
