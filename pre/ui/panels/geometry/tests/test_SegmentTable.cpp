// The segment table's plain functions: clean-up, merge, check, and the stored-coordinate texts.
#include "geometry/SegmentTableChecks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace
{
// Turns records into the flat text cells, four to a row, that the clean-up and check functions
// take, so the tests can state their input as numbers. Seventeen significant digits bring each
// double back unchanged, which lets the last test compare the text-based check with
// SegmentsCoincide on the same values. The tests cover merging and coincidence at three scales,
// then the clean-up, the order of the messages and the stored floats.
QStringList Cells(const std::vector<SegmentRecord>& segs, double scale = 1.0)
{
    QStringList c;
    for (const SegmentRecord& s : segs)
        for (double v : {s.x1, s.y1, s.x2, s.y2})
            c << QString::number(v * scale, 'g', 17);
    return c;
}

} // namespace

TEST(SegmentTable, MergeGivesTheSameAnswersAtEveryScale)
{
    struct Case
    {
        const char* name;
        std::vector<SegmentRecord> in;
        std::vector<double> out; // unscaled
    };
    // The first segment of a line sets its direction: with 2 to 3 first, the row 1 to 0 is turned
    // to 0 to 1 and sorted ahead of it. Overlapping and touching segments become one, so 0 to 2
    // and 3 to 1 give 0 to 3. An offset of 0.4 or a crossing keeps both.
    const Case cases[] = {
        {"overlap, other line", {{0, 0, 2, 0}, {3, 0, 1, 0}, {5, 5, 6, 6}}, {0, 0, 3, 0, 5, 5, 6, 6}},
        {"turned and ordered along the reference", {{2, 0, 3, 0}, {1, 0, 0, 0}}, {0, 0, 1, 0, 2, 0, 3, 0}},
        {"touching ends merge", {{0, 0, 1, 0}, {1, 0, 2, 0}}, {0, 0, 2, 0}},
        {"parallel lines apart stay", {{0, 0, 2, 0}, {0.5, 0.4, 2.5, 0.4}}, {0, 0, 2, 0, 0.5, 0.4, 2.5, 0.4}},
        {"crossing lines stay", {{0, 0, 2, 2}, {0, 2, 2, 0}}, {0, 0, 2, 2, 0, 2, 2, 0}},
    };
    // The tolerance has to follow the size of the segments: at scale 1e-3 the parallel lines lie
    // only 0.0004 apart and must still stay two.
    for (const Case& c : cases)
        for (double scale : {1.0, 1e-3, 1e3})
        {
            SCOPED_TRACE(testing::Message() << c.name << " scale " << scale);
            std::vector<SegmentRecord> in;
            for (const SegmentRecord& r : c.in)
                in.push_back({r.x1 * scale, r.y1 * scale, r.x2 * scale, r.y2 * scale});
            std::vector<double> got;
            for (const SegmentRecord& r : MergeCollinearSegments(in))
                got.insert(got.end(), {r.x1, r.y1, r.x2, r.y2});
            // Fatal, because the loop below indexes both lists by the same position.
            ASSERT_EQ(got.size(), c.out.size());
            for (size_t n = 0; n < got.size(); ++n)
                EXPECT_NEAR(got[n], c.out[n] * scale, 1e-6 * scale) << n;
        }
}

TEST(SegmentTable, CleanUpDropsIncompleteRowsAndWritesStoredFloats)
{
    // The first two rows merge to 0 to 3, the third has no length and goes, and the last is kept
    // as it is.
    EXPECT_EQ(CleanSegmentCells(Cells({{0, 0, 2, 0}, {3, 0, 1, 0}, {0, 1, 0, 1}, {5, 5, 6, 6}})),
              (QStringList{"0", "0", "3", "0", "5", "5", "6", "6"}));
    EXPECT_EQ(CleanSegmentCells(Cells({{2, 0, 3, 0}, {1, 0, 0, 0}})),
              (QStringList{"0", "0", "1", "0", "2", "0", "3", "0"}));
    // One row for each reason to drop: an empty cell, a text that is no number, and a length of
    // 0.0005.
    EXPECT_TRUE(CleanSegmentCells({"1", "", "2", "2", "x", "0", "1", "1", "0", "0", "0", "0.0005"}).isEmpty());
    // Values are written as the shortest text of the stored float: no six-digit rounding.
    const QStringList out = CleanSegmentCells({"123.456789", "0", "123456.7", "0"});
    ASSERT_EQ(out.size(), 4);
    EXPECT_EQ(out[0], QString("123.45679"));
    EXPECT_EQ(out[2], QString("123456.7"));
    // Reading the text back and narrowing it to float gives the very float that was stored;
    // "123.457" would not.
    EXPECT_EQ(static_cast<float>(out[0].toDouble()), 123.456789f);
}

TEST(SegmentTable, CheckMessagesInOrder)
{
    struct Case
    {
        const char* name;
        QStringList cells;
        bool ok;
        bool critical;
        const char* title;
        const char* text;
    };
    // Empty cells are looked for in the whole table before any segment is judged: the blank in row
    // 2 is reported although row 1 has no length. A cell holding only a space counts as empty.
    // Touching ends pass here, though the merge joins them, and "x" is read as 0, though the
    // clean-up drops its row.
    const Case cases[] = {
        {"overlap", {"0", "0", "2", "0", "1", "0", "3", "0"}, false, true, "提示", " 1 号边与2号边重合"},
        {"touching", {"0", "0", "1", "0", "1", "0", "2", "0"}, true, false, "", ""},
        {"zero length", {"1", "1", "1.0005", "1", "0", "0", "1", "0"}, false, false, "提示", " 1 号线段的边长为0"},
        {"zero length reversed", {"1.0005", "1", "1", "1"}, false, false, "提示", " 1 号线段的边长为0"},
        {"empty cell before segments", {"1", "1", "1", "1", "0", "0", " ", "0"}, false, true, "错误", "第2行3列值为空"},
        {"third overlaps first",
         {"0", "0", "4", "0", "0", "1", "1", "1", "3", "0", "5", "0"},
         false,
         true,
         "提示",
         " 1 号边与3号边重合"},
        {"no number counts as 0", {"x", "0", "1", "0", "0", "5", "0", "6"}, true, false, "", ""},
        {"0.4 mm apart", {"0", "0", "0.002", "0", "0.0005", "0.0004", "0.0025", "0.0004"}, true, false, "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const SegmentCheckResult r = CheckSegmentCells(c.cells);
        EXPECT_EQ(r.ok, c.ok);
        // The remaining fields carry meaning only for a refused table.
        if (!c.ok)
        {
            EXPECT_EQ(r.critical, c.critical);
            EXPECT_EQ(r.title, QString::fromUtf8(c.title));
            EXPECT_EQ(r.text, QString::fromUtf8(c.text));
        }
    }
}

TEST(SegmentTable, CoincidenceIsScaleFree)
{
    struct Case
    {
        SegmentRecord a, b;
        bool coincide;
    };
    // Coinciding needs a shared stretch, so meeting at x = 1 is not enough, while direction does
    // not matter. Rising 0.01 over a length of 2 already makes two different lines.
    const Case cases[] = {
        {{0, 0, 2, 0}, {1, 0, 3, 0}, true},          {{0, 0, 1, 0}, {1, 0, 2, 0}, false},
        {{0, 0, 2, 0}, {3, 0, 1, 0}, true},          {{0, 0, 2, 2}, {1, 1, 3, 3}, true},
        {{0, 0, 2, 0}, {0.5, 0.4, 2.5, 0.4}, false}, {{0, 0, 2, 0}, {1, 0, 3, 0.01}, false},
    };
    for (double scale : {1.0, 1e-3, 1e3})
        for (const Case& c : cases)
        {
            auto s = [&](SegmentRecord r) {
                return SegmentRecord{r.x1 * scale, r.y1 * scale, r.x2 * scale, r.y2 * scale};
            };
            EXPECT_EQ(SegmentsCoincide(s(c.a), s(c.b)), c.coincide) << scale << " " << c.b.x1;
            // The answer must not depend on which segment comes first.
            EXPECT_EQ(SegmentsCoincide(s(c.b), s(c.a)), c.coincide) << scale << " " << c.b.x1;
        }
}

TEST(SegmentTable, StoredVertDataRoundTripsBitForBit)
{
    // Covers a value near the float limit, one that needs an exponent, a negative one and zero, as
    // fixed decimals or six digits would lose some of them.
    const QList<float> stored = {123.456789f, 123456.7f, -0.1f, 1e-7f, 3.4e38f, 0.0f, 1234.5678f, 7.0f};
    const QStringList cells = SegmentCellsFromVertData(QVariant::fromValue(stored));
    EXPECT_EQ(cells.mid(0, 2), (QStringList{"123.45679", "123456.7"}));
    const QList<float> back = SegmentVertDataFromCells(cells);
    ASSERT_EQ(back.size(), stored.size());
    EXPECT_EQ(std::memcmp(back.data(), stored.data(), sizeof(float) * stored.size()), 0);
    // Another list form reads the same; a trailing partial row is not shown.
    QVariantList list;
    // The same values as a list of doubles; the ninth value added after the loop starts a row that
    // is never completed, so it must yield no cells.
    for (float f : stored)
        list << double(f);
    list << 1.0;
    EXPECT_EQ(SegmentCellsFromVertData(list), cells);
}

// The check names the same first pair as comparing every pair in row order.
TEST(SegmentTable, CheckAgreesWithThePairwiseScan)
{
    // The fixed seed repeats the same tables on each run with a given standard library.
    std::mt19937 random(7);
    // A grid of only 13 by 13 points makes shared lines and overlaps likely.
    std::uniform_int_distribution<int> coordinate(0, 12);
    for (int round = 0; round < 40; ++round)
    {
        std::vector<SegmentRecord> segs;
        for (int n = 0; n < 30; ++n)
        {
            SegmentRecord s{double(coordinate(random)), double(coordinate(random)), double(coordinate(random)),
                            double(coordinate(random))};
            // A segment without length would bring up its own message instead of a pair. Leaving
            // it out here also keeps the index in segs equal to the table row.
            if (!SegmentIsDegenerate(s))
                segs.push_back(s);
        }
        QString expected;
        // Both loops stop at the first hit, so the expected pair has the lowest first row and, for
        // that row, the lowest second. The message counts rows from 1.
        for (size_t j = 0; j < segs.size() && expected.isEmpty(); ++j)
            for (size_t k = j + 1; k < segs.size() && expected.isEmpty(); ++k)
                if (SegmentsCoincide(segs[j], segs[k]))
                    expected = QStringLiteral(" %1 号边与%2号边重合").arg(j + 1).arg(k + 1);
        const SegmentCheckResult r = CheckSegmentCells(Cells(segs));
        EXPECT_EQ(r.ok, expected.isEmpty()) << round;
        // For an accepted table this also requires an empty text.
        EXPECT_EQ(r.text, expected) << round;
    }
}
