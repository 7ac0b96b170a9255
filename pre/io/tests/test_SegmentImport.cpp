// Segment parsers and default group names: DXF records and arcs, GeoLine lines, the shared merge,
// conversion failures and cut-off records.
#include "FormatTestSupport.h"

#include "CPreDiskStore.h"
#include "DefaultGroupNames.h"
#include "SegmentImport.h"

#include <cmath>

using namespace PreFormats;

namespace
{

// Checks how drawing text becomes segments and how new groups get their default names. Segments
// travel as one flat list of doubles, four per segment in the order x1, y1, x2, y2, so sizes are
// compared in multiples of four. Small builders assemble DXF text from entities, and the parser
// tests read back the segments, the found flag and the error line. The parsers already return
// merged segments, while arc splitting and merging are also tested on their own. A value that
// cannot be converted refuses the whole file, but an entity cut off at the end is only dropped.
std::string Dxf(const std::string& entities)
{
    return "  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n";
}

// Entities as drawing programs write them: subclass markers, right-aligned codes, z values.
std::string DxfLine(double x1, double y1, double x2, double y2)
{
    // std::to_string writes six decimals, so 5 becomes 5.000000 and finer coordinates would be
    // lost; callers need values that fit.
    auto n = [](double v) { return std::to_string(v); };
    return "  0\nLINE\n100\nAcDbEntity\n100\nAcDbLine\n 10\n" + n(x1) + "\n 20\n" + n(y1) + "\n 30\n0\n 11\n" + n(x2) +
           "\n 21\n" + n(y2) + "\n 31\n0\n";
}

// The marker between radius and angles splits the entity as drawing programs do. The code50
// argument varies only the padding of that group code, to show that blanks and tabs around it do
// not matter.
std::string DxfArc(double cx, double cy, double r, double start, double end, const char* code50 = " 50")
{
    auto n = [](double v) { return std::to_string(v); };
    return "  0\nARC\n100\nAcDbCircle\n 10\n" + n(cx) + "\n 20\n" + n(cy) + "\n 30\n0\n 40\n" + n(r) +
           "\n100\nAcDbArc\n" + code50 + "\n" + n(start) + "\n 51\n" + n(end) + "\n";
}

std::string DxfCircle(double cx, double cy, double r)
{
    auto n = [](double v) { return std::to_string(v); };
    return "  0\nCIRCLE\n100\nAcDbCircle\n 10\n" + n(cx) + "\n 20\n" + n(cy) + "\n 30\n0\n 40\n" + n(r) + "\n";
}

void ExpectSegments(const std::vector<double>& actual, const std::vector<double>& expected, const std::string& what)
{
    // A fatal assertion in a helper leaves only the helper: it protects the indexing below, but
    // the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t k = 0; k < actual.size(); ++k)
        EXPECT_NEAR(actual[k], expected[k], 1e-12) << what << " value " << k;
}

std::size_t Chords(double start, double end)
{
    std::vector<double> segments;
    AppendArcChords(0, 0, 1, start, end, segments);
    return segments.size() / 4;
}

} // namespace

TEST(DefaultGroupNames, FillsGapsAndIgnoresOtherForms)
{
    // 1 and 3 are taken, so the gap 2 is filled. "BoltGroup01" does not count as a numbered name
    // because of its leading zero.
    const std::vector<std::pair<int, std::string>> groups = {
        {0, "BoltGroup1"}, {1, "BoltGroup3"}, {2, "BoltGroup01"}, {3, "Other"}};
    EXPECT_EQ(FirstFreeGroupName("BoltGroup", groups), "BoltGroup2");
    EXPECT_EQ(FirstFreeGroupName("BoltGroup", {}), "BoltGroup1");
    EXPECT_EQ(FirstFreeGroupName("FixedLineGroup", {{0, "FixedLineGroup1"}, {1, "FixedLineGroup2"}}),
              "FixedLineGroup3");
}

TEST(DefaultGroupNames, DiskFreeGroupDoesNotBlockMaterialGroupName)
{
    CPreModel model;
    // Only material groups reserve the name: the free group leaves number 1 available, and the
    // material group added next pushes the answer to 2.
    model.GetDiskStore().AddFreeGroup("DiskRegularGroup1");
    EXPECT_EQ(UniqueDiskRegularGroupName(*model.GetContext()->disks), "DiskRegularGroup1");
    model.GetDiskStore().AddMaterialGroup("DiskRegularGroup1");
    EXPECT_EQ(UniqueDiskRegularGroupName(*model.GetContext()->disks), "DiskRegularGroup2");
    model.GetBondStore().AddGroup("BondGroup1");
    EXPECT_EQ(UniqueBondGroupName(*model.GetContext()->bonds), "BondGroup2");
}

TEST(MergeImportedSegments, Examples)
{
    struct Case
    {
        std::vector<double> in;
        std::vector<double> out;
    };
    // Overlapping segments on one line join, as 0 to 2 and 1 to 3 give 0 to 3, and so do those
    // that only touch; a gap of 0.1 or a parallel offset keeps them apart. The result runs in the
    // direction of the first segment, so 2 to 0 with 3 to 1 gives 3 to 0.
    const Case cases[] = {
        {{0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1, 0}},
        {{0, 0, 1, 0, 1, 0, 0, 0}, {0, 0, 1, 0}},
        {{0, 0, 2, 0, 1, 0, 3, 0}, {0, 0, 3, 0}},
        {{0, 0, 1, 0, 1, 0, 2, 0}, {0, 0, 2, 0}},
        {{0, 0, 1, 0, 1.1, 0, 2, 0}, {0, 0, 1, 0, 1.1, 0, 2, 0}},
        {{0, 0, 1, 0, 0, 1, 1, 1}, {0, 0, 1, 0, 0, 1, 1, 1}},
        {{2, 0, 0, 0, 3, 0, 1, 0}, {3, 0, 0, 0}},
        // Coincident ends are dropped; tiny perpendicular segments stay apart.
        {{5, 5, 5, 5, 0, 0, 1, 0}, {0, 0, 1, 0}},
        {{0, 0, 5e-5, 0, 0, 0, 0, 5e-5}, {0, 0, 5e-5, 0, 0, 0, 0, 5e-5}},
    };
    for (const Case& c : cases)
    {
        const std::vector<double> out = MergeImportedSegments(c.in);
        ASSERT_EQ(out.size(), c.out.size());
        for (std::size_t k = 0; k < out.size(); ++k)
            EXPECT_NEAR(out[k], c.out[k], 1e-12) << k;
    }
    int dropped = 0;
    // The optional counter reports segments whose ends coincide, here the one at (1, 1).
    MergeImportedSegments({1, 1, 1, 1, 0, 0, 1, 0}, &dropped);
    EXPECT_EQ(dropped, 1);
}

TEST(ParseDXFSegments, ArcChordCounts)
{
    // One chord covers at most 10 degrees and the count is rounded up: 45 degrees need 5 chords,
    // and 350 to 10 is a span of 20 degrees, so 2. NaN gives none.
    EXPECT_EQ(Chords(0, 360), 36u);
    EXPECT_EQ(Chords(0, 45), 5u);
    EXPECT_EQ(Chords(350, 10), 2u);
    EXPECT_EQ(Chords(0, 5), 1u);
    EXPECT_EQ(Chords(0, NAN), 0u);
    // Across 0 degrees the arc runs on counter-clockwise; a turn or more is one whole turn, so a
    // forged span never allocates without bound.
    EXPECT_EQ(Chords(300, 60), 12u);
    EXPECT_EQ(Chords(0, -360), 36u);
    // -410 degrees is more than a turn and gives 36 chords; it is not reduced to the remaining 310
    // degrees, which would give 31.
    EXPECT_EQ(Chords(10, -400), 36u);
    EXPECT_EQ(Chords(0, 1e300), 36u);
    // The difference of these angles overflows to infinity, and that too must end as one whole
    // turn.
    EXPECT_EQ(Chords(-1e308, 1e308), 36u);
    // Equal angles are not taken for a whole turn: one chord, not 36.
    EXPECT_EQ(Chords(30, 30), 1u);
    std::vector<double> segments;
    AppendArcChords(0, 0, 1, 0, 45, segments);
    // The last chord ends exactly at the end angle, converted with the rounded pi.
    EXPECT_EQ(segments[segments.size() - 2], std::cos(45.0 / 180.0 * 3.141592654));
}

TEST(ParseDXFSegments, LineAndCircle)
{
    bool found = false;
    const auto segments = ParseDXFSegments(Dxf(DxfLine(5, 5, 6, 7) + DxfCircle(0, 0, 1)), found);
    EXPECT_TRUE(found);
    // One line and 36 chords. Neighbouring chords of the circle meet at an angle, so the merge
    // keeps them apart.
    EXPECT_EQ(segments.size(), 4u * 37);
    EXPECT_DOUBLE_EQ(segments[0], 5);
    EXPECT_DOUBLE_EQ(segments[3], 7);
}

TEST(ParseDXFSegments, EntitiesSectionAndMarkers)
{
    // The found flag needs a complete entity inside ENTITIES: a section holding only a cut-off
    // LINE reports false, while one finished LINE before the cut is enough for true.
    const struct
    {
        std::string text;
        std::size_t segments;
        bool found;
    } cases[] = {
        {DxfLine(0, 0, 1, 1), 0, false},                                                // no ENTITIES
        {"  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n" + DxfLine(0, 0, 1, 1), 0, false}, // after ENDSEC
        // The ENDSEC of a section before ENTITIES does not end the reading.
        {"  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n" + Dxf(DxfLine(0, 0, 1, 1)), 1, true},
        {Dxf(DxfArc(0, 0, 1, 0, 45)), 5, true},
        {Dxf(DxfArc(0, 0, 1, 0, 45, "50")), 5, true},
        {Dxf(DxfArc(0, 0, 1, 0, 45, "\t50 ")), 5, true},
        // 50 and 51 straight after the radius, without the subclass marker: still the arc.
        {Dxf("  0\nARC\n 10\n0\n 20\n0\n 30\n0\n 40\n1\n 50\n0\n 51\n45\n"), 5, true},
        // An entity cut off by the end of the file is dropped.
        {"  0\nSECTION\n  2\nENTITIES\n" + DxfLine(0, 0, 1, 1) + "  0\nLINE\n 10\n3\n 20\n", 1, true},
        {"  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n3\n", 0, false},
    };
    for (const auto& c : cases)
    {
        // Starts as the opposite of the expected value, so a parser that left the flag untouched
        // would fail.
        bool found = !c.found;
        SegmentParseError error;
        const auto segments = ParseDXFSegments(c.text, found, &error);
        EXPECT_EQ(segments.size(), 4 * c.segments) << c.text;
        EXPECT_EQ(found, c.found) << c.text;
        // Missing sections and cut-off entities are not errors; the line stays 0 unless a value
        // fails to convert.
        EXPECT_EQ(error.line, 0u);
    }
}

TEST(ParseDXFSegments, CadProgramFileWithPaddedCodesAndCrLf)
{
    // The text is read as pairs of code and value. Under code 8 the value is "0", which a reader
    // going line by line would take for the start of a new entity. Values such as 2A and 1F belong
    // to codes the segments do not need and must not be converted to numbers.
    std::string text = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
                       "  0\nSECTION\n  2\nENTITIES\n"
                       "  0\nLINE\n  5\n2A\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n"
                       " 10\n1.5\n 20\n2.5\n 30\n0.0\n 11\n3.5\n 21\n4.5\n 31\n0.0\n"
                       "  0\nARC\n  5\n2B\n330\n1F\n100\nAcDbEntity\n  8\n0\n100\nAcDbCircle\n"
                       " 10\n10.0\n 20\n0.0\n 30\n0.0\n 40\n2.0\n100\nAcDbArc\n 50\n0.0\n 51\n45.0\n"
                       "  0\nENDSEC\n  0\nEOF\n";
    std::string crlf;
    // With CRLF each code and value ends in a carriage return, which must not hinder matching or
    // conversion.
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    bool found = false;
    const auto segments = ParseDXFSegments(crlf, found);
    EXPECT_TRUE(found);
    // One line and the 5 chords of the 45 degree arc. The first chord starts at x = 10 + 2 *
    // cos(0) = 12.
    ASSERT_EQ(segments.size(), 4u * 6);
    ExpectSegments(std::vector<double>(segments.begin(), segments.begin() + 4), {1.5, 2.5, 3.5, 4.5}, "line");
    EXPECT_DOUBLE_EQ(segments[4], 12.0);
    EXPECT_NEAR(segments[segments.size() - 2], 10.0 + 2.0 * std::cos(45.0 / 180.0 * 3.141592654), 1e-12);
}

TEST(ParseDXFSegments, UnconvertibleValueRefusesFile)
{
    const struct
    {
        std::string text;
        std::size_t line;
    } cases[] = {
        {"  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nabc\n 20\n0\n 30\n0\n 11\n1\n 21\n1\n", 8},
        {"  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n1e999\n 20\n0\n 30\n0\n 11\n1\n 21\n1\n", 8},
        {"  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n1\n 20\n0\n 30\n0\n 11\n\n 21\n1\n", 14},
        {"  0\nSECTION\n  2\nENTITIES\n  0\nARC\n 10\n0\n 20\n0\n 30\n0\n 40\n1\n100\nAcDbArc\n 50\nx\n 51\n45\n", 18},
    };
    for (const auto& c : cases)
    {
        bool found = true;
        SegmentParseError error;
        EXPECT_TRUE(ParseDXFSegments(c.text, found, &error).empty());
        EXPECT_FALSE(found);
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_FALSE(error.reason.empty());
    }
}

TEST(ParseGeoLineSegments, Lines)
{
    // A minus sign starts a new number, so "1-2 5 6" holds four. Lines with fewer than four
    // numbers are skipped without an error, and the repeated line comes back once because the
    // parser merges.
    const struct
    {
        std::string text;
        std::vector<double> segments;
    } cases[] = {
        {"1,2,3,4\n", {1, 2, 3, 4}},
        {"(1, 2), (3, 4)\r\n", {1, 2, 3, 4}},
        {"  1 2 3 4  \n", {1, 2, 3, 4}},
        {"1-2 5 6\n", {1, -2, 5, 6}},
        {"# 1 2 3 4\n; 1 2 3 4\n", {}},
        {"1,2,3\n", {}},
        {"1,2,3,4,5\n", {1, 2, 3, 4}},
        {"p1 x 7 y 8\n", {}}, // three numbers: nothing
        {"", {}},
        {"1 2 3 4\n1 2 3 4\n", {1, 2, 3, 4}},
        {"1 2 3 4 1e999\n", {1, 2, 3, 4}}, // numbers after the fourth are not read
    };
    for (const auto& c : cases)
    {
        bool found = false;
        const auto segments = ParseGeoLineSegments(c.text, found);
        // True even for empty text: for this format the flag turns false on a failed conversion,
        // not on a lack of segments.
        EXPECT_TRUE(found) << c.text;
        const std::vector<double> expected = c.segments.size() == 4 ? c.segments : std::vector<double>{};
        ExpectSegments(segments, expected, c.text);
    }
}

TEST(ParseGeoLineSegments, OutOfRangeRefusesFile)
{
    bool found = true;
    SegmentParseError error;
    // The valid first line is not returned either, so a caller does not get part of a file.
    EXPECT_TRUE(ParseGeoLineSegments("0 0 1 1\n1e999 0 1 1\n", found, &error).empty());
    EXPECT_FALSE(found);
    EXPECT_EQ(error.line, 2u);
}

TEST(MergeImportedSegments, FuzzerFilesGiveOnlyFiniteSegmentsOfPositiveLength)
{
    // Circles with centres near 1e17, whose merged chords round to points (as a fuzzer found them);
    // GeoLine coordinates whose projections overflowed.
    for (const char* name : {"far_chords.dxf", "overflowing_merge.GeoLine"})
    {
        std::ifstream in(std::string(VOREX_FORMAT_TEST_DATA) + "/" + name, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // A file that could not be opened also reads as empty, and the loop below would then pass
        // without checking anything.
        ASSERT_FALSE(text.empty()) << name;
        bool found = false;
        const auto segments =
            std::string(name).ends_with(".dxf") ? ParseDXFSegments(text, found) : ParseGeoLineSegments(text, found);
        EXPECT_TRUE(found) << name;
        for (std::size_t k = 0; k < segments.size(); k += 4)
        {
            EXPECT_TRUE(std::isfinite(segments[k]) && std::isfinite(segments[k + 1]) &&
                        std::isfinite(segments[k + 2]) && std::isfinite(segments[k + 3]))
                << name << " " << k;
            // Compares exactly, without a tolerance. Near 1e17 neighbouring doubles lie 16 apart,
            // so both ends of a short chord can round to the same point and leave a segment of no
            // length.
            EXPECT_FALSE(segments[k] == segments[k + 2] && segments[k + 1] == segments[k + 3]) << name << " " << k;
        }
    }
}
