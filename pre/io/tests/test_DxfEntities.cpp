// DXF read as group code and value pairs, entity by entity, through both readers: the line
// imports' ParseDXFSegments (merged) and the geometry import's ReadGeometryDxf (not merged), with
// what each passed over.
#include "DxfEntities.h"
#include "GeometryExchange.h"
#include "SegmentImport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace PreFormats;

namespace
{

std::string Entities(const std::string& entities)
{
    return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" +
           entities + "  0\nENDSEC\n  0\nEOF\n";
}

// One expected chord as x0, y0, x1, y1, with angles in degrees. Chord(10, 0, 2, 0, 10) starts at
// (12, 0) and ends at the circle's point at 10 degrees. Pi is rounded to 3.141592654; that shifts
// a point by under 1e-9 at the radii and angles used here, which is the tolerance of ExpectNear.
std::vector<double> Chord(double cx, double cy, double r, double a0, double a1)
{
    const auto x = [&](double a) { return cx + r * std::cos(a / 180.0 * 3.141592654); };
    const auto y = [&](double a) { return cy + r * std::sin(a / 180.0 * 3.141592654); };
    return {x(a0), y(a0), x(a1), y(a1)};
}

// The size check is an ASSERT so that a short list ends the helper before expected[k] or actual[k]
// is indexed out of range. It leaves the helper alone, and the calling test goes on with its next
// check.
void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected, const std::string& what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t k = 0; k < actual.size(); ++k)
        EXPECT_NEAR(actual[k], expected[k], 1e-9) << what << " value " << k;
}

// A LINE from (1, 2) to (3, 4) without z values. The four different numbers show a swapped
// coordinate at once, and many cases append it so that a file whose other entities are skipped
// still has one segment to read.
const std::string kLine2D = "  0\nLINE\n  8\n0\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n";

} // namespace

// Runs one table through both readers and expects the same segments and the same report text from
// each, so a rule changed for one import and not for the other fails here.
TEST(DxfEntities, PairsInAnyVersionAndOrder)
{
    // Chords span 10 degrees in these cases: a whole circle gives 36, and an arc from 300 to 60
    // runs 120 degrees through 0 and gives 12. Extrusion -Z mirrors x, so a centre at x = 3 moves
    // to -3 and angles 30 to 100 become 180 - 100 = 80 to 180 - 30 = 150: seven chords, the first
    // from 80 to 90. Extrusion +Z of any length, such as 2.5, leaves the arc as it is.
    struct Case
    {
        const char* what;
        std::string text;
        std::size_t segments;             // read, before the merge
        std::vector<double> firstSegment; // of the read list
        std::string report;               // DxfImportReport::Text of the geometry reader
    } cases[] = {
        {"R12 LINE without subclass markers",
         Entities("  0\nLINE\n  8\n0\n 10\n1\n 20\n2\n 30\n0\n 11\n3\n 21\n4\n 31\n0\n"),
         1,
         {1, 2, 3, 4},
         ""},
        {"2D LINE without z", Entities(kLine2D), 1, {1, 2, 3, 4}, ""},
        {"thickness between the marker and the coordinates",
         Entities("  0\nLINE\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n 39\n5\n 10\n1\n 20\n2\n 30\n0\n 11\n3\n 21\n4\n "
                  "31\n0\n"),
         1,
         {1, 2, 3, 4},
         ""},
        {"codes in any order, unused codes and a comment",
         Entities("999\nnote\n  0\nLINE\n 21\n4\n 62\n3\n 11\n3\n370\n-1\n 20\n2\n  6\nDASHED\n 10\n1\n"),
         1,
         {1, 2, 3, 4},
         ""},
        {"the system's own line layout", Entities("0\nAcDbLine\n\n1\n\n2\n\n\n\n3\n\n4\n"), 1, {1, 2, 3, 4}, ""},
        {"R12 CIRCLE last, nothing after ENDSEC",
         "  0\nSECTION\n  2\nENTITIES\n  0\nCIRCLE\n  8\n0\n 10\n10\n 20\n0\n 30\n0\n 40\n2\n  0\nENDSEC", 36,
         Chord(10, 0, 2, 0, 10), ""},
        {"ARC across 0 degrees", Entities("  0\nARC\n 10\n0\n 20\n0\n 40\n1\n 50\n300\n 51\n60\n"), 12,
         Chord(0, 0, 1, 300, 310), ""},
        {"ARC without angles is a whole circle", Entities("  0\nARC\n 10\n0\n 20\n0\n 40\n1\n 50\n300\n"), 36,
         Chord(0, 0, 1, 0, 10), ""},
        {"skipped kinds are counted by name",
         Entities("  0\nLWPOLYLINE\n 90\n2\n 10\n0\n 20\n0\n 10\n1\n 20\n1\n  0\nTEXT\n 10\n0\n 20\n0\n  1\nLINE\n" +
                  kLine2D +
                  "  0\nPOLYLINE\n 66\n1\n  0\nVERTEX\n 10\n0\n 20\n0\n  0\nVERTEX\n 10\n1\n 20\n0\n  0\nSEQEND\n" +
                  "  0\nTEXT\n  1\nx\n"),
         1,
         {1, 2, 3, 4},
         "未读取的图元: LWPOLYLINE 1个（含线段1条）, TEXT 2个, POLYLINE 1个（含线段1条）"},
        {"ARC drawn with the extrusion -Z: centre and angles mirrored in x",
         Entities("  0\nARC\n 10\n3\n 20\n4\n 40\n2\n 50\n30\n 51\n100\n210\n0\n220\n0\n230\n-1\n"),
         7,
         Chord(-3, 4, 2, 80, 90),
         ""},
        {"CIRCLE drawn with the extrusion -Z: its chords from 180 degrees on",
         Entities("  0\nCIRCLE\n 10\n3\n 20\n4\n 40\n2\n230\n-1.0\n"), 36, Chord(-3, 4, 2, -180, -170), ""},
        {"extrusion +Z written out, and a LINE's extrusion changes nothing",
         Entities("  0\nLINE\n210\n0\n220\n0\n230\n-1\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n"
                  "  0\nARC\n 10\n3\n 20\n4\n 40\n2\n 50\n30\n 51\n100\n210\n0\n220\n0\n230\n2.5\n"),
         8,
         {1, 2, 3, 4},
         ""},
        {"circles tilted out of the plane are skipped and counted",
         Entities("  0\nCIRCLE\n 10\n1\n 20\n1\n 40\n1\n210\n0.6\n220\n0\n230\n0.8\n"
                  "  0\nARC\n 10\n1\n 20\n1\n 40\n1\n 50\n0\n 51\n90\n210\n0\n220\n0\n230\n0\n" + kLine2D),
         1,
         {1, 2, 3, 4},
         "未读取的图元: CIRCLE（不在XY平面） 1个, ARC（不在XY平面） 1个"},
        {"paper-space entities of any kind are skipped and counted",
         Entities("  0\nLINE\n 67\n1\n 10\n9\n 20\n9\n 11\n8\n 21\n8\n  0\nCIRCLE\n 10\n1\n 40\n1\n 20\n1\n 67\n1\n"
                  "  0\nTEXT\n 67\n1\n  0\nLWPOLYLINE\n 67\n1\n 90\n4\n  0\nLINE\n 67\n0\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n"),
         1,
         {1, 2, 3, 4},
         "未读取的图元: 图纸空间图元 4个"},
        {"circles and arcs of a radius not positive are dropped and counted",
         Entities("  0\nCIRCLE\n 10\n1\n 20\n1\n 40\n-1\n  0\nARC\n 10\n1\n 20\n1\n 40\n0\n 50\n0\n 51\n90\n"
                  "0\nAcDbCircle\n10\n0\n20\n0\n40\n-2\n" + kLine2D),
         1,
         {1, 2, 3, 4},
         "舍弃的记录: 半径无效的圆/圆弧 3个"},
        {"a LINE without its end is dropped and counted",
         Entities("  0\nLINE\n 10\n1\n 20\n2\n 11\n3\n" + kLine2D),
         1,
         {1, 2, 3, 4},
         "舍弃的记录: 缺少坐标或半径的图元 1个"},
        {"a CIRCLE without its radius is dropped and counted",
         Entities("  0\nCIRCLE\n 10\n1\n 20\n2\n" + kLine2D),
         1,
         {1, 2, 3, 4},
         "舍弃的记录: 缺少坐标或半径的图元 1个"},
        {"an entity cut inside a pair is dropped and counted",
         "  0\nSECTION\n  2\nENTITIES\n" + kLine2D + "  0\nLINE\n 10",
         1,
         {1, 2, 3, 4},
         "舍弃的记录: 缺少坐标或半径的图元 1个"},
    };
    for (const Case& c : cases)
    {
        std::vector<double> read;
        SegmentParseError error;
        DxfImportReport report;
        // Stops the test when a read is refused, since the list is then empty and begin() + 4
        // below would run past its end.
        ASSERT_TRUE(ReadGeometryDxf(c.text, read, &error, &report)) << c.what << ": " << error.reason;
        EXPECT_EQ(read.size(), 4 * c.segments) << c.what;
        // The first segment is enough to show which geometry came first: straight lines precede
        // chords in the list, so mixed cases expect {1, 2, 3, 4} here even when arcs were read
        // too.
        ExpectNear({read.begin(), read.begin() + 4}, c.firstSegment, c.what);
        EXPECT_EQ(report.Text(), c.report) << c.what;

        // Starts as false, so the check below passes only if the parser sets it.
        bool found = false;
        DxfImportReport lineReport;
        const std::vector<double> merged = ParseDXFSegments(c.text, found, &error, &lineReport);
        EXPECT_TRUE(found) << c.what;
        EXPECT_EQ(merged.size(), 4 * c.segments) << c.what; // nothing here overlaps
        ExpectNear({merged.begin(), merged.begin() + 4}, c.firstSegment, c.what);
        EXPECT_EQ(lineReport.Text(), c.report) << c.what;
    }
}

// A file without a line to read is refused with what was passed over; zero-length segments are
// counted by the merge.
TEST(DxfEntities, RefusalsAndDroppedSegments)
{
    // Covers files that yield no segment. The reason depends on what was there instead: nothing at
    // all, line work inside block definitions, a binary file, or entities that were skipped or
    // dropped, whose report then follows in brackets. The binary sample is built with an explicit
    // length of 32 because it contains zero bytes, at the first of which a plain C string would
    // end.
    struct Case
    {
        const char* what;
        std::string text;
        std::string reason;
    } cases[] = {
        {"no ENTITIES section", "  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n  0\nEOF\n", "没有可读取的线段"},
        {"no ENTITIES section, empty block definitions",
         "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\n*Model_Space\n  0\nENDBLK\n  0\nENDSEC\n  0\nEOF\n",
         "没有可读取的线段"},
        {"no ENTITIES section, a block of line work",
         "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nPART\n" + kLine2D + "  0\nENDBLK\n  0\nENDSEC\n  0\nEOF\n",
         "文件只含图块定义，没有图元"},
        {"a binary DXF file", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0SECTION\0", 32),
         "二进制DXF文件无法读取，请另存为文本DXF"},
        {"only skipped kinds", Entities("  0\nLWPOLYLINE\n 10\n0\n 20\n0\n  0\nSPLINE\n"),
         "没有可读取的线段（未读取的图元: LWPOLYLINE 1个, SPLINE 1个）"},
        {"only an incomplete LINE", Entities("  0\nLINE\n 10\n0\n 20\n0\n"),
         "没有可读取的线段（舍弃的记录: 缺少坐标或半径的图元 1个）"},
    };
    for (const Case& c : cases)
    {
        // Filled beforehand, so the emptiness check proves that a refused read clears the caller's
        // list instead of leaving old segments in it.
        std::vector<double> read{1, 2, 3, 4};
        SegmentParseError error;
        EXPECT_FALSE(ReadGeometryDxf(c.text, read, &error)) << c.what;
        EXPECT_TRUE(read.empty()) << c.what;
        EXPECT_EQ(error.line, 0u) << c.what;
        EXPECT_EQ(error.reason, c.reason) << c.what;
        // Starts as true, the opposite of the outcome, so the parser has to reset it on a refusal.
        bool found = true;
        SegmentParseError lineError;
        EXPECT_TRUE(ParseDXFSegments(c.text, found, &lineError).empty()) << c.what;
        EXPECT_FALSE(found) << c.what;
        EXPECT_EQ(lineError.reason, c.reason) << c.what;
    }

    // A zero-length LINE is read, then dropped by the merge; a circle of radius 0 is not read.
    const std::string text =
        Entities(kLine2D + "  0\nLINE\n 10\n5\n 20\n5\n 11\n5\n 21\n5\n" + "  0\nCIRCLE\n 10\n7\n 20\n7\n 40\n0\n");
    bool found = false;
    DxfImportReport report;
    // Of three entities just the plain LINE remains, four values. The error argument may be null
    // while a report is still asked for.
    EXPECT_EQ(ParseDXFSegments(text, found, nullptr, &report).size(), 4u);
    EXPECT_EQ(report.zeroLength, 1);
    EXPECT_EQ(report.badRadius, 1);
    EXPECT_EQ(report.Text(), "舍弃的记录: 半径无效的圆/圆弧 1个, 长度为零的线段 1条");
}

namespace
{

// A complete BLOCKS section to put in front of the text from Entities(). It therefore stands
// before HEADER, which the reader has to accept.
std::string Blocks(const std::string& blocks)
{
    return "  0\nSECTION\n  2\nBLOCKS\n" + blocks + "  0\nENDSEC\n";
}

// One block definition with its name under code 2. The entities sit between the block's own pairs
// and ENDBLK and must end in a newline, as ENDBLK's code follows directly.
std::string Block(const std::string& name, const std::string& entities)
{
    return "  0\nBLOCK\n  8\n0\n  2\n" + name + "\n 70\n0\n" + entities + "  0\nENDBLK\n";
}

} // namespace

// Skipped polylines and inserts tell how many segments they held, as the file states them; counts
// and block references a file can make hostile stay bounded.
TEST(DxfEntities, SegmentsHeldBySkippedEntities)
{
    // States five vertices under code 90 and is closed by flag 1, but carries a single point. A
    // reported count of 5 can thus come from the stated number and not from counting points.
    const std::string lw5 = "  0\nLWPOLYLINE\n 90\n5\n 70\n1\n 10\n0\n 20\n0\n";
    const std::string vertex = "  0\nVERTEX\n 10\n0\n 20\n0\n";
    // The INSERT case adds up as 1 line + 36 circle chords + 5 for the 45 degree arc + 5 for lw5 +
    // 1 for the open polyline + 2 x 3 copies of the inner line = 54; the insert of a missing block
    // adds nothing but is still counted. Saturation is at 2^62: the INSERT reports exactly that,
    // the open LWPOLYLINE one less, because it has one segment fewer than vertices. An ARC with
    // unreadable angles counts as a circle, so 1 + 36 = 37.
    struct Case
    {
        const char* what;
        std::string text;
        std::string report;
    } cases[] = {
        {"LWPOLYLINE: its vertex count, closed", Entities(lw5 + kLine2D), "未读取的图元: LWPOLYLINE 1个（含线段5条）"},
        {"LWPOLYLINE without a vertex count: its points",
         Entities("  0\nLWPOLYLINE\n 90\nmany\n 10\n0\n 20\n0\n 10\n1\n 20\n0\n 10\n1\n 20\n1\n" + kLine2D),
         "未读取的图元: LWPOLYLINE 1个（含线段2条）"},
        {"POLYLINE: its vertices, a spline frame point aside, closed",
         Entities("  0\nPOLYLINE\n 66\n1\n 70\n1\n" + vertex + vertex + "  0\nVERTEX\n 70\n16\n" + vertex +
                  "  0\nSEQEND\n" + kLine2D),
         "未读取的图元: POLYLINE 1个（含线段3条）"},
        {"POLYLINE ended by the next entity, and a polyface mesh",
         Entities("  0\nPOLYLINE\n" + vertex + vertex + kLine2D + "  0\nPOLYLINE\n 70\n64\n" + vertex + vertex +
                  vertex + "  0\nSEQEND\n"),
         "未读取的图元: POLYLINE 2个（含线段1条）"},
        {"INSERT: its block's lines, circle, polylines and nested inserts, block names in any case",
         Blocks(Block("inner", kLine2D) +
                Block("Part", kLine2D + "  0\nCIRCLE\n 10\n0\n 20\n0\n 40\n1\n" +
                                  "  0\nARC\n 10\n0\n 20\n0\n 40\n1\n 50\n0\n 51\n45\n" + lw5 +
                                  "  0\nPOLYLINE\n" + vertex + vertex + "  0\nSEQEND\n" +
                                  "  0\nINSERT\n  2\nINNER\n 70\n2\n 71\n3\n")) +
             Entities("  0\nINSERT\n  2\nPART\n"
                      "  0\nINSERT\n  2\nmissing\n" + kLine2D),
         "未读取的图元: INSERT 2个（含线段54条）"},
        {"blocks that insert each other count each other once",
         Blocks(Block("A", kLine2D + "  0\nINSERT\n  2\nB\n") + Block("B", kLine2D + kLine2D + "  0\nINSERT\n  2\nA\n")) +
             Entities("  0\nINSERT\n  2\nA\n" + kLine2D),
         "未读取的图元: INSERT 1个（含线段3条）"},
        {"counts a file states beyond reason saturate",
         Blocks(Block("A", kLine2D)) +
             Entities("  0\nLWPOLYLINE\n 90\n1e300\n  0\nINSERT\n  2\nA\n 70\n1e18\n 71\n1e18\n" + kLine2D),
         "未读取的图元: LWPOLYLINE 1个（含线段4611686018427387903条）, INSERT 1个（含线段4611686018427387904条）"},
        {"block contents are counted, never read: a value without a number refuses nothing",
         Blocks(Block("A", "  0\nLINE\n 10\nabc\n  0\nARC\n 40\n1\n 50\nx\n 51\n1e999\n")) +
             Entities("  0\nINSERT\n  2\nA\n" + kLine2D),
         "未读取的图元: INSERT 1个（含线段37条）"},
        {"a paper-space INSERT counts as paper space only",
         Blocks(Block("A", kLine2D)) + Entities("  0\nINSERT\n 67\n1\n  2\nA\n" + kLine2D),
         "未读取的图元: 图纸空间图元 1个"},
    };
    for (const Case& c : cases)
    {
        std::vector<double> read;
        SegmentParseError error;
        DxfImportReport report;
        ASSERT_TRUE(ReadGeometryDxf(c.text, read, &error, &report)) << c.what << ": " << error.reason;
        // Each case holds one readable LINE, so four values prove that nothing from a skipped
        // entity or a block leaked into the geometry.
        EXPECT_EQ(read.size(), 4u) << c.what;
        EXPECT_EQ(report.Text(), c.report) << c.what;
    }

    // A chain of blocks deeper than the nesting limit, each inserting the next twice, stays quick.
    std::string chain;
    // Block k is reached 2^k times, so following every reference would double the work at each of
    // the 200 levels. The last block names B200, which is not defined.
    for (int k = 0; k < 200; ++k)
        chain += Block("B" + std::to_string(k), kLine2D + "  0\nINSERT\n  2\nB" + std::to_string(k + 1) +
                                                    "\n  0\nINSERT\n  2\nB" + std::to_string(k + 1) + "\n");
    std::vector<double> read;
    DxfImportReport report;
    ASSERT_TRUE(ReadGeometryDxf(Blocks(chain) + Entities("  0\nINSERT\n  2\nB0\n" + kLine2D), read, nullptr, &report));
    // Must hold before skippedKinds[0] is read below.
    ASSERT_EQ(report.skippedKinds.size(), 1u);
    // Counts the one INSERT in ENTITIES; inserts nested inside blocks add to the segments and not
    // to this number.
    EXPECT_EQ(report.skippedKinds[0].count, 1);
    EXPECT_EQ(report.skippedKinds[0].segments, (std::uint64_t(1) << 62)); // 2^65 - 1 lines, saturated
}

// Hostile walks stay bounded: thousands of distinct skipped names are counted under "其他" after
// the first kMaxSkippedKinds; a value the reader needs that holds no number refuses the file.
TEST(DxfEntities, HostileInput)
{
    std::string many;
    // A thousand different names, each seen once, so the list of kinds would grow with the file if
    // it had no limit.
    for (int k = 0; k < 1000; ++k)
        many += "  0\nKIND" + std::to_string(k) + "\n";
    std::vector<double> read;
    DxfImportReport report;
    EXPECT_TRUE(ReadGeometryDxf(Entities(many + kLine2D), read, nullptr, &report));
    ASSERT_EQ(report.skippedKinds.size(), kMaxSkippedKinds + 1);
    // The entry after the named kinds collects the rest: 1000 entities less the kMaxSkippedKinds
    // that got an entry of their own. Its segment count is 0, as these kinds hold none.
    EXPECT_EQ(report.skippedKinds.back(), (DxfSkippedKind{"其他", 1000 - int(kMaxSkippedKinds), 0}));

    SegmentParseError error;
    EXPECT_FALSE(ReadGeometryDxf(Entities("  0\nLINE\n 10\n1\n 20\nabc\n 11\n3\n 21\n4\n"), read, &error));
    EXPECT_EQ(error.line, 20u);
    EXPECT_EQ(error.reason, "数值行中没有数字");
    // An unused code's value is never converted.
    EXPECT_TRUE(ReadGeometryDxf(Entities("  0\nLINE\n 40\nabc\n 39\n1e999\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n"), read));
}
