// DXF read as group code and value pairs, entity by entity, through both readers: the line
// imports' ParseDXFSegments (merged) and the geometry import's ReadGeometryDxf (not merged), with
// what each passed over.
#include "DxfEntities.h"
#include "GeometryExchange.h"
#include "SegmentImport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace PreFormats;

namespace
{

std::string Entities(const std::string& entities)
{
    return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" +
           entities + "  0\nENDSEC\n  0\nEOF\n";
}

std::vector<double> Chord(double cx, double cy, double r, double a0, double a1)
{
    const auto x = [&](double a) { return cx + r * std::cos(a / 180.0 * 3.141592654); };
    const auto y = [&](double a) { return cy + r * std::sin(a / 180.0 * 3.141592654); };
    return {x(a0), y(a0), x(a1), y(a1)};
}

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected, const std::string& what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t k = 0; k < actual.size(); ++k)
        EXPECT_NEAR(actual[k], expected[k], 1e-9) << what << " value " << k;
}

const std::string kLine2D = "  0\nLINE\n  8\n0\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n";

} // namespace

TEST(DxfEntities, PairsInAnyVersionAndOrder)
{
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
         "未读取的图元: LWPOLYLINE 1个, TEXT 2个, POLYLINE 1个"},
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
        ASSERT_TRUE(ReadGeometryDxf(c.text, read, &error, &report)) << c.what << ": " << error.reason;
        EXPECT_EQ(read.size(), 4 * c.segments) << c.what;
        ExpectNear({read.begin(), read.begin() + 4}, c.firstSegment, c.what);
        EXPECT_EQ(report.Text(), c.report) << c.what;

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
    struct Case
    {
        const char* what;
        std::string text;
        std::string reason;
    } cases[] = {
        {"no ENTITIES section", "  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n  0\nEOF\n", "没有可读取的线段"},
        {"only skipped kinds", Entities("  0\nLWPOLYLINE\n 10\n0\n 20\n0\n  0\nSPLINE\n"),
         "没有可读取的线段（未读取的图元: LWPOLYLINE 1个, SPLINE 1个）"},
        {"only an incomplete LINE", Entities("  0\nLINE\n 10\n0\n 20\n0\n"),
         "没有可读取的线段（舍弃的记录: 缺少坐标或半径的图元 1个）"},
    };
    for (const Case& c : cases)
    {
        std::vector<double> read{1, 2, 3, 4};
        SegmentParseError error;
        EXPECT_FALSE(ReadGeometryDxf(c.text, read, &error)) << c.what;
        EXPECT_TRUE(read.empty()) << c.what;
        EXPECT_EQ(error.line, 0u) << c.what;
        EXPECT_EQ(error.reason, c.reason) << c.what;
        bool found = true;
        SegmentParseError lineError;
        EXPECT_TRUE(ParseDXFSegments(c.text, found, &lineError).empty()) << c.what;
        EXPECT_FALSE(found) << c.what;
        EXPECT_EQ(lineError.reason, c.reason) << c.what;
    }

    // A zero-length LINE and a circle of radius 0 are read, then dropped by the merge.
    const std::string text =
        Entities(kLine2D + "  0\nLINE\n 10\n5\n 20\n5\n 11\n5\n 21\n5\n" + "  0\nCIRCLE\n 10\n7\n 20\n7\n 40\n0\n");
    bool found = false;
    DxfImportReport report;
    EXPECT_EQ(ParseDXFSegments(text, found, nullptr, &report).size(), 4u);
    EXPECT_EQ(report.zeroLength, 37);
    EXPECT_EQ(report.Text(), "舍弃的记录: 长度为零的线段 37条");
}

// Hostile walks stay bounded: thousands of distinct skipped names are counted under "其他" after
// the first kMaxSkippedKinds; a value the reader needs that holds no number refuses the file.
TEST(DxfEntities, HostileInput)
{
    std::string many;
    for (int k = 0; k < 1000; ++k)
        many += "  0\nKIND" + std::to_string(k) + "\n";
    std::vector<double> read;
    DxfImportReport report;
    EXPECT_TRUE(ReadGeometryDxf(Entities(many + kLine2D), read, nullptr, &report));
    ASSERT_EQ(report.skippedKinds.size(), kMaxSkippedKinds + 1);
    EXPECT_EQ(report.skippedKinds.back(), (std::pair<std::string, int>("其他", 1000 - int(kMaxSkippedKinds))));

    SegmentParseError error;
    EXPECT_FALSE(ReadGeometryDxf(Entities("  0\nLINE\n 10\n1\n 20\nabc\n 11\n3\n 21\n4\n"), read, &error));
    EXPECT_EQ(error.line, 20u);
    EXPECT_EQ(error.reason, "数值行中没有数字");
    // An unused code's value is never converted.
    EXPECT_TRUE(ReadGeometryDxf(Entities("  0\nLINE\n 40\nabc\n 39\n1e999\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n"), read));
}
