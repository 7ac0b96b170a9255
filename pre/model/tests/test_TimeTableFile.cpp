// Tests of the time-table file: the reader's cases and errors, hostile input, and the writer's
// text and round trip.
#include "TimeTableFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace
{
// One row of the table test: the text to parse, the expected error and, for a success, the
// expected unit direction and table. Failing rows leave the last three at their defaults, because
// the loop stops before comparing them.
struct ReadCase
{
    const char* name;
    std::string text;
    ETimeTableError error;
    double directionX = 0.0;
    double directionY = 0.0;
    // Flat list of rows: times at the even places, loads at the odd ones, so "0 1\n.5 -.5\n007
    // +5\n" yields {0.5, -0.5, 7, 5} after its direction line.
    std::vector<double> table = {};
};

TEST(TimeTableFile, ReadsDirectionAndRowsOrNamesTheFirstFailure)
{
    using E = ETimeTableError;
    // The first line with two usable numbers is the direction, scaled to length 1: "3 4" has
    // length 5 and gives 0.6, 0.8. Later lines count by their first two finite numbers, so "1e999
    // nan 1 2" is the row 1, 2. The byte-order mark is a literal of its own because a hex escape
    // takes every hex digit after it and would swallow the 0 of "0 1".
    const ReadCase cases[] = {
        {"four lines", "0 1\n0 0\n1 100\n2 100\n", E::None, 0, 1, {0, 0, 1, 100, 2, 100}},
        {"direction normalised", "3 4\n0 5\n", E::None, 0.6, 0.8, {0, 5}},
        {"comma and blank read alike", "1,2\n1 2\n", E::None, 1 / std::sqrt(5.0), 2 / std::sqrt(5.0), {1, 2}},
        {"comments, blanks, one-number lines, extra numbers",
         "# header 1 2\n\n   \n  # indented 3 4\n\xE3\x80\x80# wide space 5 6\n7\n0 1 99 99\nt=0.5 s, F=3 N\n",
         E::None,
         0,
         1,
         {0.5, 3}},
        {"equal times pass", "0 1\n0 1\n1 2\n1 3\n2 4\n", E::None, 0, 1, {0, 1, 1, 2, 1, 3, 2, 4}},
        {"leading point, leading zeros, plus sign", "0 1\n.5 -.5\n007 +5\n", E::None, 0, 1, {0.5, -0.5, 7, 5}},
        {"CR LF line ends and byte-order mark",
         "\xEF\xBB\xBF"
         "0 1\r\n1e-05 1e+14\r\n",
         E::None,
         0,
         1,
         {1e-05, 1e14}},
        {"no line end at the end", "0 1\n2 3", E::None, 0, 1, {2, 3}},
        {"1e999 and nan do not count", "0 1\n1e999 nan 1 2\n-1e999 inf 3 4\n", E::None, 0, 1, {1, 2, 3, 4}},
        {"empty file", "", E::NoData},
        {"only the direction", "0 1\n", E::NoData},
        {"only comments and single numbers", "# 1 2\n5\nabc\n", E::NoData},
        {"zero direction", "0 0\n1 2\n", E::BadDirection},
        {"zero direction before bad times", "0 0\n-1 2\n", E::BadDirection},
        {"negative time", "0 1\n-0.5 1\n", E::NegativeTime},
        {"negative time right after a larger one", "0 1\n3 1\n-0.5 1\n", E::NegativeTime},
        {"times out of order", "0 1\n0 1\n2 1\n1 1\n", E::TimeOutOfOrder},
        {"first failing row decides", "0 1\n2 1\n1 1\n-1 1\n", E::TimeOutOfOrder},
    };
    for (const ReadCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTimeTableData data;
        // Marks that no case expects. A failed read must leave them, and a successful one must
        // replace the table rather than append to it.
        data.directionX = 42.0;
        data.table = {9.0};
        ASSERT_EQ(ParseTimeTableText(c.text, data), c.error);
        if (c.error != E::None)
        {
            EXPECT_EQ(data.directionX, 42.0) << "a failed read leaves the result as it was";
            EXPECT_EQ(data.table, std::vector<double>{9.0});
            continue;
        }
        // Normalising divides by a rounded length, so the direction gets a tolerance; table values
        // must match exactly.
        EXPECT_NEAR(data.directionX, c.directionX, 1e-15);
        EXPECT_NEAR(data.directionY, c.directionY, 1e-15);
        EXPECT_EQ(data.table, c.table);
    }
}

TEST(TimeTableFile, HostileBytesEndInAMessageOrATable)
{
    // A 10 MB line without a line end, of digits (one huge token) and of separators.
    const std::string digits(10u << 20, '7');
    // A complete table whose last row trails 10 MiB of commas: the separators must add neither a
    // number nor a row.
    const std::string blanks = "0 1\n1 2 " + std::string(10u << 20, ',');
    CTimeTableData data;
    // With no separator the line holds one number at most, too few even for a direction.
    EXPECT_EQ(ParseTimeTableText(digits, data), ETimeTableError::NoData);
    EXPECT_EQ(ParseTimeTableText(blanks, data), ETimeTableError::None);
    EXPECT_EQ(data.table, (std::vector<double>{1, 2}));
    // Random bytes: whatever they read as, a success holds only finite pairs.
    std::mt19937 random(7);
    // The fixed seed gives the same 200 inputs on every run, so a failing round can be repeated.
    for (int round = 0; round < 200; ++round)
    {
        // Lengths run from 1 to 400 bytes. About one byte in four comes from the 17 characters
        // listed, the ones tables are made of, so that some inputs get past the direction line;
        // the modulus must match the length of that list.
        std::string bytes(1 + random() % 400, '\0');
        for (char& b : bytes)
            b = static_cast<char>(random() % 4 == 0 ? "0123456789 -.e\n#,"[random() % 17] : random());
        CTimeTableData read;
        // Any error is an acceptable answer to random bytes; only successes are checked further.
        if (ParseTimeTableText(bytes, read) != ETimeTableError::None)
            continue;
        ASSERT_EQ(read.table.size() % 2, 0u);
        for (double v : read.table)
            ASSERT_TRUE(std::isfinite(v));
    }
}

TEST(TimeTableFile, FileReadsFailWithAReasonAndLeaveTheResult)
{
    // The folder serves twice: as the home of the files and, passed itself as the path, as
    // something that exists but cannot be read as a file.
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "timetable_read";
    std::filesystem::create_directories(dir);
    CTimeTableData data;
    std::string reason;
    EXPECT_EQ(ReadTimeTableFile(dir / "missing.TimeLoad", data, reason), ETimeTableError::OpenFailed);
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(ReadTimeTableFile(dir, data, reason), ETimeTableError::OpenFailed) << "a folder";
    EXPECT_TRUE(data.table.empty());
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the read below.
    std::ofstream(dir / "ok.TimeLoad") << "3 4\n0 1\n";
    ASSERT_EQ(ReadTimeTableFile(dir / "ok.TimeLoad", data, reason), ETimeTableError::None);
    EXPECT_EQ(data.table, (std::vector<double>{0, 1}));
}

TEST(TimeTableFile, WriterTextsAreShortestAndReadBackEqual)
{
    // The text must be the shortest that reads back to the same double: 1e14 becomes "1e+14"
    // rather than fifteen digits, while 0.1 + 0.2 needs all seventeen to differ from 0.3.
    struct Case
    {
        double value;
        const char* text;
    };
    for (const Case& c : {Case{1e14, "1e+14"}, Case{-9.8, "-9.8"}, Case{0.5, "0.5"}, Case{1e-05, "1e-05"},
                          Case{0.0, "0"}, Case{100.0, "100"}, Case{0.1 + 0.2, "0.30000000000000004"}})
        EXPECT_EQ(FormatTimeTableNumber(c.value), c.text);

    std::string text;
    std::string error;
    ASSERT_TRUE(FormatTimeTable(0.6, 0.8, {0, 1.5, 2, -3, 7}, text, error));
    EXPECT_EQ(text, "0.6 0.8\n0 1.5\n2 -3\n") << "the unpaired last value is left out";

    // Three rows at the limits of double, among them the largest finite value and the smallest
    // subnormal. The times 0, 0.30000000000000004 and 1.8e308 rise, as the reader demands.
    const std::vector<double> precise = {
        0.0, 1.2345678901234567, 0.1 + 0.2, -9.876543210987654e-300, 1.7976931348623157e308, 4.9406564584124654e-324};
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "round.TimeLoad";
    ASSERT_TRUE(WriteTimeTableFile(file, 0.6, 0.8, precise, error)) << error;
    CTimeTableData back;
    ASSERT_EQ(ReadTimeTableFile(file, back, error), ETimeTableError::None);
    EXPECT_EQ(back.table, precise);
    // The reader normalises the direction again, which may change the last bits, so this
    // comparison allows a few units of rounding.
    EXPECT_DOUBLE_EQ(back.directionX, 0.6);
    EXPECT_DOUBLE_EQ(back.directionY, 0.8);

    // A value that could not be read back is refused and the existing file kept.
    EXPECT_FALSE(WriteTimeTableFile(file, 0.6, 0.8, {0, NAN}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadTimeTableFile(file, back, error), ETimeTableError::None);
    EXPECT_EQ(back.table, precise);
    EXPECT_FALSE(
        WriteTimeTableFile(std::filesystem::path(::testing::TempDir()) / "no_dir" / "x.TimeLoad", 0, 1, {0, 1}, error));
}
} // namespace
