// The geometry exchange files: golden writer texts, the readers' rules, round trips and hostile
// input.
#include "GeometryExchange.h"
#include "PlanarGraph2D.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <tuple>

using namespace PreFormats;

namespace
{

// Serves twice: as the exact beginning the writers must produce and as the frame of the readers'
// input. A change to the spacing here therefore changes what the golden texts demand of the
// writers.
const std::string kHeader = "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
const std::string kTrailer = "0\nENDSEC\n0\nEOF\n";

// The entity text must end in a newline, or the trailer's "0" would join its last line.
std::string Dxf(const std::string& entities) { return kHeader + entities + kTrailer; }

// Gives the same text with CR LF line ends. It expects bare \n in the input; an existing \r would
// be doubled.
std::string CrLf(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        if (c == '\n')
            out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

// The size is asserted first so that the loop cannot index past the shorter list. A tolerance of 0
// is allowed and demands equal values.
void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance,
                const std::string& what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t k = 0; k < actual.size(); ++k)
        EXPECT_NEAR(actual[k], expected[k], tolerance) << what << " value " << k;
}

// A point on a circle about the origin. The rounded pi has to stay as it is: GoldenTexts compares
// results to 17 digits, and ArcPoint(1, 360) has y of about 8e-10 instead of 0, which the 1e-12
// tolerance in ChordsOfCirclesAndArcs would notice if the reader used another value.
std::vector<double> ArcPoint(double r, double degrees)
{
    const double t = degrees / 180.0 * 3.141592654;
    return {r * std::cos(t), r * std::sin(t)};
}

} // namespace

// Pins the writers' output byte for byte, including blank lines and number format, since a reading
// back alone would not show a change in the layout.
TEST(GeometryExchangeWriters, GoldenTexts)
{
    // Six values make one segment of four; the incomplete rest, 9 and 9, is left out. Numbers
    // carry six significant digits, so 1250000 becomes 1.25e+06 and 0.1f is written as 0.1. Blank
    // lines stand where the group codes would be, with an empty pair in place of z.
    EXPECT_EQ(GeometryDxfSegmentsText({0, 0, 1250000, 0.1f, 9, 9}),
              Dxf("0\nAcDbLine\n\n0\n\n0\n\n\n\n1.25e+06\n\n0.1\n"));
    // Without segments the sections are still written, which gives a well-formed file with an
    // empty ENTITIES section.
    EXPECT_EQ(GeometryDxfSegmentsText({}), kHeader + kTrailer);

    const std::string circle = "0\nAcDbCircle\n10\n1\n20\n-2.5\n30\n0.0\n40\n0.333333\n";
    // A sector's radii follow its arc, their arc ends to the last bit where the chords end.
    const auto radii = [](double start, double end) {
        // 17 significant digits are enough to bring any double back unchanged. std::to_chars
        // writes no terminating zero, so the string is built from the start of the buffer up to
        // the returned end pointer.
        const auto number = [](double v) {
            char text[40];
            return std::string(text, std::to_chars(text, text + sizeof text, v, std::chars_format::general, 17).ptr);
        };
        // Uses the radius as written, 0.333333, and not 1/3. A reader knows just the rounded
        // number and computes its chords from it, so radii based on 1/3 would miss the arc's ends.
        const auto a = ArcPoint(0.333333, start), b = ArcPoint(0.333333, end);
        // The first radius runs from the centre to the arc's start, the second from its end back
        // to the centre. With the chords between them the outline is one closed path in a single
        // direction.
        return "0\nAcDbLine\n\n1\n\n-2.5\n\n\n\n" + number(1 + a[0]) + "\n\n" + number(-2.5 + a[1]) + "\n" +
               "0\nAcDbLine\n\n" + number(1 + b[0]) + "\n\n" + number(-2.5 + b[1]) + "\n\n\n\n1\n\n-2.5\n";
    };
    // A span of 0 or of a full turn and more is written as a plain circle without angles or radii:
    // 10 to 400 is 390 degrees and counts as whole. 300 to 60 is a sector of 120 degrees through
    // 0, and its angles are written as given.
    struct ArcCase
    {
        double start, end;
        std::string angles;
    } arcs[] = {{0, 360, ""},
                {0, 0, ""},
                {-180, 180, ""},
                {0, -360, ""}, // a whole turn either way, as the circle is drawn
                {10, 400, ""},
                {30, 90, "50\n30\n51\n90\n" + radii(30, 90)},
                {300, 60, "50\n300\n51\n60\n" + radii(300, 60)}};
    for (const ArcCase& a : arcs)
        EXPECT_EQ(GeometryDxfCircleText(1, -2.5, 1.0 / 3.0, a.start, a.end), Dxf(circle + a.angles))
            << a.start << " " << a.end;

    // Nine values give two lines and the ninth is left out. Six digits round 1234567 to
    // 1.23457e+06, so large coordinates lose their last digits in this format.
    EXPECT_EQ(GeoLineText({0, 0, 5, 5, 1234567, 2.5e-5f, -1, 0.5f, 7}), "0 0 5 5\n1.23457e+06 2.5e-05 -1 0.5\n");
    EXPECT_EQ(GeoLineText({}), "");

    // Vertices are numbered through the whole block, not per ring: the outer ring of five takes 0
    // to 4 and the hole continues with 5 to 8. Each ring gets its own L line, here with a comma
    // after the last index.
    EXPECT_EQ(GeoPolygonText({{0, 0, 2, 0, 2, 2, 1, 3, 0, 2}, {0.5, 0.5, 0.5, 1, 1, 1, 1, 0.5}}),
              "*PolygonStart\nV 0 0\nV 2 0\nV 2 2\nV 1 3\nV 0 2\nV 0.5 0.5\nV 0.5 1\nV 1 1\nV 1 0.5\n"
              "L 0,1,2,3,4,\nL 5,6,7,8,\n*PolygonEnd\n");
    // The flag leaves out the comma after the last index; the vertices are written the same way.
    EXPECT_EQ(GeoPolygonText({{0, 0, 5, 0, 5, 5, 0, 5}}, true),
              "*PolygonStart\nV 0 0\nV 5 0\nV 5 5\nV 0 5\nL 0,1,2,3\n*PolygonEnd\n");
    // An empty ring still produces its L line, so the block has the usual frame but no vertices.
    EXPECT_EQ(GeoPolygonText({{}}), "*PolygonStart\nL \n*PolygonEnd\n");
}

TEST(GeometryExchangeDxf, RecordsAndSections)
{
    // The record without its leading "0", which the cases put in front themselves, so that one
    // text can be placed before, inside or after the ENTITIES section.
    const std::string line = "AcDbLine\n\n1\n\n2\n\n\n\n3\n\n4\n";
    // Values count four per chord, and the number of chords is the span divided by 10 degrees,
    // rounded up: 25 degrees give 3, 350 to 10 gives 2. Text may end without ENDSEC after a
    // complete circle, but not within a pair or a line. Numbers are held to the range of float:
    // 1e39 is refused although a double could hold it, while a radius of 3e38 is read.
    struct Case
    {
        const char* what;
        std::string text;
        bool ok;
        std::size_t values;
        bool unreadable = false;
    } cases[] = {
        {"one line in entities", Dxf("0\n" + line), true, 4},
        {"line before entities",
         "0\nSECTION\n2\nHEADER\n0\n" + line + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + kTrailer, false, 0, true},
        {"after the entities' end", Dxf("") + "0\n" + line, false, 0, true},
        {"comment and blank lines", Dxf("# note\n\n0\n" + line), true, 4},
        {"whole circle", Dxf("0\nAcDbCircle\n10\n0\n20\n0\n30\n0\n40\n1\n"), true, 36 * 4},
        {"circle only, at end of text", kHeader + "0\nAcDbCircle\n10\n0\n20\n0\n30\n0\n40\n1\n", true, 36 * 4},
        {"marker-padded arc", Dxf("0\nAcDbCircle\n 10\n0\n 20\n0\n 30\n0\n 40\n1\n100\nAcDbArc\n 50\n0\n 51\n25\n"),
         true, 3 * 4},
        {"arc 350 to 10 across 0: two chords", Dxf("0\nAcDbCircle\n10\n0\n20\n0\n30\n0\n40\n1\n50\n350\n51\n10\n"),
         true, 2 * 4},
        {"arc 0 to 10: one chord", Dxf("0\nAcDbCircle\n10\n0\n20\n0\n30\n0\n40\n1\n50\n0\n51\n10\n"), true, 4},
        {"arc span 1e30 cut to a turn", Dxf("0\nAcDbCircle\n10\n0\n20\n0\n30\n0\n40\n1\n50\n0\n51\n1e30\n"), true,
         36 * 4},
        // Unreadable files: nothing comes back.
        {"line cut short", kHeader + "0\nAcDbLine\n\n1\n\n2\n\n", false, 0, true},
        {"circle cut inside a pair", kHeader + "0\nAcDbCircle\n10\n0\n20\n0\n30\n0\n40\n1\n50\n", false, 0, true},
        {"value without number", Dxf("0\nAcDbLine\n\nx\n\n2\n\n\n\n3\n\n4\n"), false, 0, true},
        {"nan value", Dxf("0\nAcDbLine\n\nnan\n\n2\n\n\n\n3\n\n4\n"), false, 0, true},
        {"beyond double", Dxf("0\nAcDbLine\n\n1e999\n\n2\n\n\n\n3\n\n4\n"), false, 0, true},
        {"beyond float", Dxf("0\nAcDbLine\n\n1e39\n\n2\n\n\n\n3\n\n4\n"), false, 0, true},
        {"bad arc angle", Dxf("0\nAcDbCircle\n10\n0\n20\n0\n30\n0\n40\n1\n50\nabc\n51\n10\n"), false, 0, true},
        {"huge radius", Dxf("0\nAcDbCircle\n10\n0\n20\n0\n30\n0\n40\n3e38\n50\n0\n51\n90\n10\n3e38\n"), true, 9 * 4},
        {"empty text", "", false, 0, true},
    };
    for (const Case& c : cases)
    {
        // Holds old values so that the refused cases, which expect 0 values, also prove that the
        // list is cleared.
        std::vector<double> segments{1, 2, 3, 4};
        SegmentParseError error;
        EXPECT_EQ(ReadGeometryDxf(c.text, segments, &error), c.ok) << c.what;
        EXPECT_EQ(segments.size(), c.values) << c.what;
        // A file without a line to read, or one that cannot be read, names its reason.
        EXPECT_EQ(!error.reason.empty(), c.unreadable) << c.what;
        std::vector<double> twin;
        EXPECT_EQ(ReadGeometryDxf(CrLf(c.text), twin), c.ok) << c.what << " (CR LF)";
        // Compared exactly: line ends must not influence a single value, and a refused file must
        // come back empty in both forms.
        EXPECT_EQ(twin, segments) << c.what << " (CR LF)";
    }
}

TEST(GeometryExchangeDxf, ChordsOfCirclesAndArcs)
{
    std::vector<double> segments;
    // 25 degrees need three chords, and the span is divided evenly into 25 / 3 = 8.33 degrees
    // each, not into 10, 10 and 5.
    ASSERT_TRUE(ReadGeometryDxf(Dxf("0\nAcDbCircle\n10\n0\n20\n0\n30\n0\n40\n2\n50\n0\n51\n25\n"), segments));
    ASSERT_EQ(segments.size(), 12u);
    for (int j = 0; j < 3; ++j)
    {
        const auto a = ArcPoint(2, j * 25.0 / 3), b = ArcPoint(2, (j + 1) * 25.0 / 3);
        ExpectNear({segments.begin() + 4 * j, segments.begin() + 4 * j + 4}, {a[0], a[1], b[0], b[1]}, 1e-12, "chord");
    }
    // Lines first, chords after; tabs and blanks around markers are trimmed; 350 to 10 degrees runs
    // through 0.
    ASSERT_TRUE(ReadGeometryDxf(
        Dxf("0\n\tAcDbCircle \n10\n0\n20\n0\n30\n0\n40\n1\n50\n350\n51\n10\n0\nAcDbLine\n\n1\n\n2\n\n\n\n3\n\n4\n"),
        segments));
    // The end is expected at 10 degrees, not 370. With the rounded pi those two differ by about
    // 8e-10, far above the 1e-12 allowed, so the way the reader steps over 0 matters.
    const auto a = ArcPoint(1, 350), b = ArcPoint(1, 360), c = ArcPoint(1, 10);
    // Twelve values also show that the second read replaced the list from the first instead of
    // adding to it.
    ExpectNear(segments, {1, 2, 3, 4, a[0], a[1], b[0], b[1], b[0], b[1], c[0], c[1]}, 1e-12, "order");
}

TEST(GeometryExchangeDxf, WrittenFilesReadBack)
{
    // Segments, a whole circle and an arc (its "50"/"51" come back as an arc).
    const std::vector<float> square{0, 0, 1, 0, 1, 0, 1, 1, 1, 1, 0, 1, 0, 1, 0, 0};
    std::vector<double> segments;
    ASSERT_TRUE(ReadGeometryDxf(GeometryDxfSegmentsText(square), segments));
    // Small whole numbers survive the six digits of the writer unchanged, so no tolerance is
    // needed.
    ExpectNear(segments, std::vector<double>(square.begin(), square.end()), 0, "square");
    ASSERT_TRUE(ReadGeometryDxf(CrLf(GeometryDxfSegmentsText(square)), segments));
    EXPECT_EQ(segments.size(), square.size());

    ASSERT_TRUE(ReadGeometryDxf(GeometryDxfCircleText(1, 2, 3, 0, 360), segments));
    // No radii are written for a whole circle, which leaves the 36 chords alone.
    EXPECT_EQ(segments.size(), 36u * 4);
    // A sector: its two radii, then its chords; each radius meets the arc exactly.
    for (const auto& [start, end, chords] : {std::tuple{30.0, 90.0, 6}, std::tuple{300.0, 60.0, 12}})
    {
        ASSERT_TRUE(ReadGeometryDxf(GeometryDxfCircleText(1, 2, 3, start, end), segments));
        // Layout of the list: values 0 to 3 are the radius from the centre to the start, 4 to 7
        // the radius from the end to the centre, and the chords begin at 8.
        ASSERT_EQ(segments.size(), (2u + chords) * 4) << start;
        const auto first = ArcPoint(3, start), last = ArcPoint(3, end);
        EXPECT_EQ(segments[0], 1);
        EXPECT_EQ(segments[1], 2);
        EXPECT_NEAR(segments[2], 1 + first[0], 1e-9);
        EXPECT_NEAR(segments[3], 2 + first[1], 1e-9);
        // Exact equality on purpose. The radii come from written 17-digit numbers and the chords
        // are computed by the reader; a gap in the last bit would pass a tolerance and still leave
        // the outline open.
        EXPECT_EQ(segments[2], segments[8]);
        EXPECT_EQ(segments[3], segments[9]);
        EXPECT_NEAR(segments[4], 1 + last[0], 1e-9);
        EXPECT_NEAR(segments[5], 2 + last[1], 1e-9);
        // The last two values are the end point of the last chord, where the second radius begins.
        EXPECT_EQ(segments[4], segments[segments.size() - 2]);
        EXPECT_EQ(segments[5], segments[segments.size() - 1]);
        EXPECT_EQ(segments[6], 1);
        EXPECT_EQ(segments[7], 2);
        // The sector encloses one polygon.
        const std::vector<GeoPolygonRings> polygons = PolygonsFromSegments(MergeImportedSegments(segments));
        ASSERT_EQ(polygons.size(), 1u) << start;
        EXPECT_EQ(polygons[0].size(), 1u);
        // A closed ring has as many vertices as segments, with two values per vertex: 2 + 6
        // segments give 16 values, 2 + 12 give 28. A smaller size would mean that the merge had
        // joined or lost a piece.
        EXPECT_EQ(polygons[0][0].size(), (2u + chords) * 2) << start;
    }
}

TEST(GeometryExchangeGeoLine, Lines)
{
    // A line with fewer than four numbers is passed over, while a number out of range refuses the
    // file. The fifth number is not used as a coordinate but is still converted, so 1e999 in that
    // place refuses the line as well. Error lines count from 1, and 0 means no error.
    struct Case
    {
        const char* what;
        std::string text;
        bool ok;
        std::vector<double> segments;
        std::size_t errorLine = 0;
    } cases[] = {
        {"commas", "1,2,3,4\n", true, {1, 2, 3, 4}},
        {"five numbers", "1 2 3 4 5\n", true, {1, 2, 3, 4}},
        {"tabs and CR LF", "\t1\t2\t3\t4\r\n", true, {1, 2, 3, 4}},
        {"three numbers", "1 2 3\n", true, {}},
        {"comment lines", "# 1 2 3 4\n; 1 2 3 4\n  # 5 6 7 8\n", true, {}},
        {"two lines, no final line end", "0 0 5 5\n-1e3 .5 +2 3e-2", true, {0, 0, 5, 5, -1000, 0.5, 2, 0.03}},
        {"beyond double", "1 2 3 4\n1e999 2 3 4\n", false, {}, 2},
        {"beyond double after four", "1 2 3 4 1e999\n", false, {}, 1},
        {"beyond float", "1 2 3 1e39\n", false, {}, 1},
    };
    for (const Case& c : cases)
    {
        // The old value must be gone after each read, including those that succeed without finding
        // a segment.
        std::vector<double> segments{9};
        SegmentParseError error;
        EXPECT_EQ(ReadGeoLine(c.text, segments, &error), c.ok) << c.what;
        ExpectNear(segments, c.segments, 1e-12, c.what);
        EXPECT_EQ(error.line, c.errorLine) << c.what;
    }
    // Written and read again.
    std::vector<double> back;
    // The tolerance of 1e-6 covers the writer's six digits: 1/3 comes back as 0.333333.
    ASSERT_TRUE(ReadGeoLine(GeoLineText({0.1f, -2.5f, 1250000, 1.0f / 3}), back));
    ExpectNear(back, {0.1, -2.5, 1250000, 0.333333}, 1e-6, "round trip");
}

TEST(GeometryExchangeGeoPolygon, Blocks)
{
    const std::string triangle = "V 0 0\nV 1 0\nV 0 1\nL 0,1,2,\n";
    // A faulty block costs that block and the file is still accepted; a number beyond double
    // refuses the whole text. Indices start at 0, so 5 is out of range for five vertices.
    // 4294967296 would become 0 in 32 bits and turn the ring into a valid 0,1,2, hence the
    // expected count of 0. Vertices without an L line still form a polygon.
    struct Case
    {
        const char* what;
        std::string text;
        bool ok;
        std::size_t polygons;
    } cases[] = {
        {"three vertices and a ring", "*PolygonStart\n" + triangle + "*PolygonEnd\n", true, 1},
        {"three lines in all", "*PolygonStart\nV 0 0\nV 1 0\nL 0,1,2\n*PolygonEnd\n", true, 0},
        {"ring 0,0,1", "*PolygonStart\nV 0 0\nV 1 0\nV 0 1\nL 0,0,1\n*PolygonEnd\n", true, 0},
        {"index 5 of 5 vertices", "*PolygonStart\nV 0 0\nV 1 0\nV 1 1\nV 0 1\nV 0 2\nL 0,1,5\n*PolygonEnd\n", true, 0},
        {"index 4294967295", "*PolygonStart\nV 0 0\nV 1 0\nV 0 1\nL 0,1,4294967295\n*PolygonEnd\n", true, 0},
        {"index 4294967296 (wraps to 0)", "*PolygonStart\nV 0 0\nV 1 0\nV 0 1\nL 4294967296,1,2\n*PolygonEnd\n", true,
         0},
        {"vertex of one number", "*PolygonStart\nV 0\nV 1 0\nV 0 1\nL 0,1,2\n*PolygonEnd\n", true, 0},
        {"still open at the end", "*PolygonStart\n" + triangle, true, 0},
        {"vertices, no ring", "*PolygonStart\nV 0 0\nV 1 0\nV 0 1\nV 1 1\n*PolygonEnd\n", true, 1},
        {"a bad block between good ones",
         "*PolygonStart\n" + triangle + "*PolygonEnd\n*PolygonStart\nV 0 0\nL 0,1,3\nV 1 1\nV 2 2\n*PolygonEnd\n" +
             "x *PolygonStart x\n" + triangle + "\n# note\n*PolygonEnd\n",
         true, 2},
        {"vertex beyond double", "*PolygonStart\nV 1e999 0\nV 1 0\nV 0 1\nL 0,1,2\n*PolygonEnd\n", false, 0},
    };
    for (const Case& c : cases)
    {
        std::vector<GeoPolygonRings> polygons;
        EXPECT_EQ(ReadGeoPolygons(c.text, polygons), c.ok) << c.what;
        EXPECT_EQ(polygons.size(), c.polygons) << c.what;
        std::vector<GeoPolygonRings> twin;
        // The result is left unchecked because the comparison below covers what was read.
        ReadGeoPolygons(CrLf(c.text), twin);
        EXPECT_EQ(twin, polygons) << c.what << " (CR LF)";
    }
    // Ring indices are used ascending: "3,2,1,0" is the ring "0,1,2,3".
    std::vector<GeoPolygonRings> polygons;
    ASSERT_TRUE(ReadGeoPolygons("*PolygonStart\nv 0 0\nv 1 0\nv 1 1\nv 0 1\nl 3,2,1,0\n*PolygonEnd\n", polygons));
    ASSERT_EQ(polygons.size(), 1u);
    // With the indices put in ascending order the winding written in the file is lost: the ring
    // starts at vertex 0 and follows the order of the V lines.
    EXPECT_EQ(polygons[0], (GeoPolygonRings{{0, 0, 1, 0, 1, 1, 0, 1}}));
}

TEST(GeometryExchangeGeoPolygon, WrittenBlockReadsBack)
{
    // The hole's indices continue at 4 in the written block, so reading it back tests that each L
    // line takes its own vertices out of the shared numbering.
    const std::vector<std::vector<double>> rings{{0, 0, 4, 0, 4, 4, 0, 4}, {1, 1, 1, 2, 2, 2, 2, 1}};
    std::vector<GeoPolygonRings> polygons;
    ASSERT_TRUE(ReadGeoPolygons(GeoPolygonText(rings), polygons));
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0], (GeoPolygonRings{{0, 0, 4, 0, 4, 4, 0, 4}, {1, 1, 1, 2, 2, 2, 2, 1}}));
    // The form without the final comma must be read as well, and the earlier polygon with its hole
    // must be replaced.
    ASSERT_TRUE(ReadGeoPolygons(GeoPolygonText({{0, 0, 5, 0, 5, 5, 0, 5}}, true), polygons));
    EXPECT_EQ(polygons[0], (GeoPolygonRings{{0, 0, 5, 0, 5, 5, 0, 5}}));
}

TEST(GeometryExchangeDxf, PolygonsFromDrawnLines)
{
    // Four sides from (a, a) round to (a, a) as separate segments, each corner given twice, the
    // way an imported drawing delivers them.
    const auto square = [](double a, double b) {
        return std::vector<double>{a, a, b, a, b, a, b, b, b, b, a, b, a, b, a, a};
    };
    std::vector<double> nested = square(0, 4);
    const std::vector<double> inner = square(1, 2);
    nested.insert(nested.end(), inner.begin(), inner.end());
    const std::vector<GeoPolygonRings> polygons = PolygonsFromSegments(nested);
    // The inner square becomes a hole of the outer one and not a second polygon. Rings come outer
    // first, each with four corners and so eight values.
    ASSERT_EQ(polygons.size(), 1u);
    ASSERT_EQ(polygons[0].size(), 2u);
    EXPECT_EQ(polygons[0][0].size(), 8u);
    EXPECT_EQ(polygons[0][1].size(), 8u);
    // Checks the coordinates without fixing the hole's starting corner or direction.
    for (float v : polygons[0][1])
        EXPECT_TRUE(v == 1.0f || v == 2.0f);

    EXPECT_EQ(PolygonsFromSegments(square(0, 1)).size(), 1u);
    EXPECT_TRUE(PolygonsFromSegments({0, 0, 1, 0, 1, 0, 1, 1}).empty()); // open line work
    EXPECT_TRUE(PolygonsFromSegments({}).empty());
}

// The geometry readers count what they leave out, for the import's message: GeoLine lines with one
// to three numbers, GeoPolygon blocks dropped, and what the arrangement could not use.
TEST(GeometryExchangeDrops, ReadersCountWhatTheyLeaveOut)
{
    std::vector<double> segments;
    // -1 is no possible count, so the check fails if the reader leaves the variable alone.
    int shortLines = -1;
    // "1 2 3" and "7" are the two short lines. The comment lines, one of them a bare semicolon,
    // are not counted, and the line of five numbers is a complete segment.
    ASSERT_TRUE(ReadGeoLine("0 0 1 1\n1 2 3\n;\n7\n# 1\n2 2 3 3 4\n", segments, nullptr, &shortLines));
    EXPECT_EQ(segments.size(), 8u);
    EXPECT_EQ(shortLines, 2);

    std::vector<GeoPolygonRings> polygons;
    int dropped = -1;
    const std::string good = "*PolygonStart\nv 0 0\nv 1 0\nv 1 1\nl 0,1,2\n*PolygonEnd\n";
    const std::string tooShort = "*PolygonStart\nv 0 0\nl 0,1,2\n*PolygonEnd\n";
    const std::string badIndex = "*PolygonStart\nv 0 0\nv 1 0\nv 1 1\nl 0,1,7\n*PolygonEnd\n";
    ASSERT_TRUE(
        ReadGeoPolygons(good + tooShort + badIndex + good + "*PolygonStart\nv 0 0\n", polygons, nullptr, &dropped));
    // Both good blocks are kept. The three dropped are the one with a single vertex, the one with
    // index 7 of three vertices, and the last, which is still open when the text ends.
    EXPECT_EQ(polygons.size(), 2u);
    EXPECT_EQ(dropped, 3);

    Geometry2D::ArrangementDropCounts drops;
    // Set beforehand to show that PolygonsFromSegments starts its counts afresh; were they added
    // up, the sum below would be 5.
    drops.droppedLoops = 5;
    const std::vector<double> square = {0, 0, 1, 0, 1, 0, 1, 1, 1, 1, 0, 1, 0, 1, 0, 0};
    ASSERT_EQ(PolygonsFromSegments(square, &drops).size(), 1u);
    EXPECT_EQ(drops.discardedWalks + drops.droppedLoops + drops.refusedEdgeGroups + drops.innerLoopsWithoutContainer,
              0);
    EXPECT_EQ(ArrangementDropsText("p.dxf", drops), "");
    drops.discardedWalks = 2;
    drops.innerLoopsWithoutContainer = 1;
    // Counts of zero are left out of the message, so two of the four appear here, and with none at
    // all the text is empty.
    EXPECT_EQ(ArrangementDropsText("p.dxf", drops), "导入p.dxf时略去了2条无法闭合的环路、1个找不到所属多边形的孔洞");
}
