// Interoperability: the VTK files written here open in VTK's legacy reader (Debian's python3-vtk9),
// the DXF files in ezdxf (python3-ezdxf), and the DXF drawings ezdxf writes import here. Without
// the package a check is skipped.
// VTK: a disk file has n points and its nine named arrays, a line file 2n points and n lines.
#include "FormatTestSupport.h"

#include "CPreDiskFileFormats.h"
#include "CPreFixedLineStoreImpl.h"
#include "CPreLineFileFormats.h"
#include "DxfEntities.h"
#include "GeometryExchange.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <sys/wait.h>

#ifndef VOREX_DXF_READING_SCRIPT
#error "VOREX_DXF_READING_SCRIPT must name ezdxf_reading.py"
#endif
#ifndef VOREX_VTK_CHECK_SCRIPT
#error "VOREX_VTK_CHECK_SCRIPT must name check_vtk.py"
#endif

namespace
{

// Runs python3 with the given script and arguments and returns its exit code (-1 when it did not
// exit); the scripts exit with 77 when the Python package they need (VTK, ezdxf) is missing.
int RunPython(const std::string& arguments)
{
    const int status = std::system(("/usr/bin/python3 " + arguments).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The checker's exit status: 0 pass, 1 fail, 77 VTK missing.
int RunChecker(const std::string& arguments)
{
    return RunPython(std::string(VOREX_VTK_CHECK_SCRIPT) + " " + arguments);
}

} // namespace

TEST_F(FormatTest, VtkFilesOpenInVtk)
{
    const int g = model.GetDiskStore().AddMaterialGroup("rock");
    for (int k = 0; k < 3; ++k)
        model.GetDiskStore().AddDisk(k * 0.1, 2, 0.1 + k, g);
    CPreDiskVTKFileIO().Export(Path("d.vtk"), model.GetContext(),
                               model.GetContext()->disks->GetDisksOfMaterialGroup(g));
    const int disks = RunChecker("disks " + Path("d.vtk").string() + " 3 0.10000000000000001");
    if (disks == 77)
        GTEST_SKIP() << "python3-vtk9 is not installed";
    EXPECT_EQ(disks, 0);

    CPreFixedLineStoreImpl& lines = *model.GetContext()->fixedLines;
    const int lg = lines.GetOrAddGroup("l");
    lines.AddFixedLineToGroup(0, 0, 1, 1, lg);
    lines.AddFixedLineToGroup(0.1, 1e-5, 3, 4, lg);
    CPreFixedLineVTKFileIO().Export(Path("l.vtk"), model.GetContext(), lines.GetGroupMembers(lg));
    EXPECT_EQ(RunChecker("lines " + Path("l.vtk").string() + " 2"), 0);
}

// A DXF file written here reads in ezdxf (Debian's python3-ezdxf) without audit errors, with LINE
// entities holding the written coordinates exactly.
TEST_F(FormatTest, DxfFilesReadInEzdxf)
{
    CPreFixedLineStoreImpl& lines = *model.GetContext()->fixedLines;
    const int g = lines.GetOrAddGroup("l");
    lines.AddFixedLineToGroup(0.1, 1e-5, 1234567.25, -2, g);
    lines.AddFixedLineToGroup(1.0 / 3.0, 2, 3, 4, g);
    CPreFixedLineDXFFileIO().Export(Path("a.dxf"), model.GetContext(), lines.GetGroupMembers(g));
    const int code = RunPython(std::string(VOREX_DXF_CHECK_SCRIPT) + " " + Path("a.dxf").string() +
                               " 0.1 1e-05 1234567.25 -2 0.33333333333333331 2 3 4");
    if (code == 77)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    EXPECT_EQ(code, 0);
}

namespace
{

// The chords the readers cut from an arc, computed here from the rule: steps of at most 10
// degrees, angles in radians as degrees / 180 * 3.141592654.
void AppendExpectedChords(double cx, double cy, double r, double start, double span, std::vector<double>& out)
{
    const int m = static_cast<int>(std::ceil(span / 10.0));
    for (int k = 0; k < m; ++k)
    {
        const double a0 = (start + k * span / m) / 180.0 * 3.141592654;
        const double a1 = (k + 1 == m ? start + span : start + (k + 1) * span / m) / 180.0 * 3.141592654;
        out.insert(out.end(),
                   {cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1), cy + r * std::sin(a1)});
    }
}

void ExpectSegmentsNear(const std::vector<double>& actual, const std::vector<double>& expected, const std::string& what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t k = 0; k < actual.size(); ++k)
        EXPECT_NEAR(actual[k], expected[k], 1e-9) << what << " value " << k;
}

} // namespace

// Drawings that ezdxf (Debian's python3-ezdxf) writes in four versions, with lines (one with a
// thickness, one of zero length), an arc across 0 degrees with its radii, a square, a circle as the
// last entity and kinds the readers skip (make_dxf.py), read through both readers and the
// fixed-line import; each gives the drawing's segments and tells what it passed over.
TEST_F(FormatTest, EzdxfDrawingsReadThroughBothReadersAndTheLineImport)
{
    const int code = RunPython(std::string(VOREX_DXF_MAKE_SCRIPT) + " " + dir.string());
    if (code == 77)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    ASSERT_EQ(code, 0);

    const double s60 = 0.86602540378443871;
    std::vector<double> read = {1,  2, 3,  4, 5,  5, 5,  5, 0,  0, 0.5, -s60, 0.5, s60, 0,  0,
                                20, 0, 24, 0, 24, 0, 24, 4, 24, 4, 20,  4,    20,  4,   20, 0};
    AppendExpectedChords(0, 0, 1, 300, 120, read);
    AppendExpectedChords(10, 0, 2, 0, 360, read);
    std::vector<double> merged = read;
    merged.erase(merged.begin() + 4, merged.begin() + 8); // the zero-length line

    CPreFixedLineStoreImpl& lines = *model.GetContext()->fixedLines;
    LogObserver lineLog;
    model.GetFixedLineStore().AddObserver(&lineLog);
    for (const char* version : {"R12", "R2000", "R2010", "R2018"})
    {
        const std::string name = std::string("drawing_") + version + ".dxf";
        const std::string text = ReadBytes(Path(name));
        const std::string skipped = std::string(version) == "R12"
                                        ? "未读取的图元: TEXT 1个, POINT 1个, POLYLINE 1个（含线段2条）"
                                        : "未读取的图元: TEXT 1个, POINT 1个, LWPOLYLINE 1个（含线段2条）, SPLINE 1个";

        std::vector<double> segments;
        PreFormats::SegmentParseError error;
        PreFormats::DxfImportReport report;
        ASSERT_TRUE(PreFormats::ReadGeometryDxf(text, segments, &error, &report)) << version << " " << error.reason;
        ExpectSegmentsNear(segments, read, std::string(version) + " geometry reader");
        EXPECT_EQ(report.Text(), skipped) << version;

        bool found = false;
        const std::vector<double> parsed = PreFormats::ParseDXFSegments(text, found, &error, &report);
        EXPECT_TRUE(found) << version;
        ExpectSegmentsNear(parsed, merged, std::string(version) + " line parser");
        EXPECT_EQ(report.Text(), skipped + "；舍弃的记录: 长度为零的线段 1条") << version;
        // The square, the sector closed by its radii and the circle.
        EXPECT_EQ(PreFormats::PolygonsFromSegments(parsed).size(), 3u) << version;

        lineLog.log.clear();
        model.GetFixedLineStore().ImportFile(Path(name));
        ASSERT_FALSE(lines.ListGroups().empty());
        const int g = lines.ListGroups().back().first;
        std::vector<double> imported;
        for (const CPreFixedLine* l : lines.GetGroupMembers(g))
            imported.insert(imported.end(), {l->X1, l->Y1, l->X2, l->Y2});
        ExpectSegmentsNear(imported, merged, std::string(version) + " fixed-line import");
        EXPECT_EQ(lineLog.log, (std::vector<std::string>{"GroupCreated " + std::to_string(g),
                                                         "Notice " + Path(name).string() + ": " + skipped +
                                                             "；舍弃的记录: 长度为零的线段 1条"}))
            << version;
    }

    // A circle that is the last entity, the file cut right after its section's ENDSEC.
    std::vector<double> circle;
    AppendExpectedChords(10, 0, 2, 0, 360, circle);
    const std::string cut = ReadBytes(Path("last_circle_R2000.dxf"));
    ASSERT_EQ(cut.substr(cut.size() - 6), "ENDSEC");
    std::vector<double> segments;
    ASSERT_TRUE(PreFormats::ReadGeometryDxf(cut, segments));
    ExpectSegmentsNear(segments, circle, "last circle, geometry reader");
    bool found = false;
    ExpectSegmentsNear(PreFormats::ParseDXFSegments(cut, found), circle, "last circle, line parser");
}

namespace
{

// ezdxf's reading of a DXF file, as ezdxf_reading.py prints it.
struct EzdxfReading
{
    std::vector<double> lines;              // x1, y1, x2, y2 each
    std::vector<std::vector<double>> arcs;  // chord points, counter-clockwise on the page
    std::vector<std::string> tilted;        // kinds
    int badRadius = 0;
    std::vector<PreFormats::DxfSkippedKind> skipped;
    int paper = 0;
    int model = 0;
    int blockEntities = 0;

    // The segments the drawing means: the lines, then the chords of each arc in turn.
    std::vector<double> Segments() const
    {
        std::vector<double> out = lines;
        for (const std::vector<double>& points : arcs)
            for (std::size_t k = 0; k + 3 < points.size(); k += 2)
                out.insert(out.end(), {points[k], points[k + 1], points[k + 2], points[k + 3]});
        return out;
    }
    // The kinds the readers pass over: the skipped ones, then those tilted out of the plane.
    std::vector<PreFormats::DxfSkippedKind> SkippedKinds() const
    {
        std::vector<PreFormats::DxfSkippedKind> out = skipped;
        for (const std::string& kind : tilted)
        {
            const std::string name = kind + "（不在XY平面）";
            auto found = std::find_if(out.begin(), out.end(), [&](const auto& k) { return k.name == name; });
            if (found == out.end())
                out.push_back({name, 1, 0});
            else
                ++found->count;
        }
        return out;
    }
};

// Runs ezdxf_reading.py on the file; false when ezdxf is not installed (or the script failed).
bool ReadWithEzdxf(const std::filesystem::path& path, EzdxfReading& reading)
{
    const std::string command = std::string("/usr/bin/python3 ") + VOREX_DXF_READING_SCRIPT + " " + path.string();
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return false;
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    const int status = ::pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream in(line);
        std::string fact;
        in >> fact;
        if (fact == "LINE")
        {
            for (double v; in >> v;)
                reading.lines.push_back(v);
        }
        else if (fact == "ARC")
        {
            int chords = 0;
            in >> chords;
            std::vector<double> points;
            for (double v; in >> v;)
                points.push_back(v);
            EXPECT_EQ(points.size(), std::size_t(2 * chords + 2)) << line;
            reading.arcs.push_back(points);
        }
        else if (fact == "TILTED")
        {
            std::string kind;
            in >> kind;
            reading.tilted.push_back(kind);
        }
        else if (fact == "BADRADIUS")
        {
            ++reading.badRadius;
        }
        else if (fact == "SKIPPED")
        {
            PreFormats::DxfSkippedKind kind;
            in >> kind.name >> kind.count >> kind.segments;
            reading.skipped.push_back(kind);
        }
        else if (fact == "PAPER")
        {
            in >> reading.paper;
        }
        else if (fact == "MODEL")
        {
            in >> reading.model;
        }
        else if (fact == "BLOCK")
        {
            std::string name;
            int count = 0;
            in >> name >> count;
            reading.blockEntities += count;
        }
    }
    return true;
}

} // namespace

// Drawings written by ezdxf in R12 and R2000 (make_dxf.py) read through both readers and the
// fixed-line import as ezdxf reads them (ezdxf_reading.py): arcs and circles drawn with the
// extrusion -Z at their world place with their sweep on the page, those tilted out of the plane
// skipped; paper-space entities and circles of a radius not positive skipped and counted; the
// segments of skipped polylines and inserts counted as the file states them.
TEST_F(FormatTest, EzdxfDrawingsReadAsTheyAreDrawn)
{
    const int code = RunPython(std::string(VOREX_DXF_MAKE_SCRIPT) + " " + dir.string());
    if (code == 77)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    ASSERT_EQ(code, 0);

    struct Case
    {
        const char* drawing;
        std::string text; // the report's text, checked against ezdxf's numbers below as well
    } cases[] = {
        {"extrusion", "未读取的图元: ARC（不在XY平面） 1个, CIRCLE（不在XY平面） 1个"},
        {"paper_space", "未读取的图元: 图纸空间图元 4个"},
        {"bad_radius", "舍弃的记录: 半径无效的圆/圆弧 2个"},
        {"skipped_geometry", ""},
    };
    CPreFixedLineStoreImpl& lines = *model.GetContext()->fixedLines;
    LogObserver lineLog;
    model.GetFixedLineStore().AddObserver(&lineLog);
    for (const Case& c : cases)
    {
        for (const char* version : {"R12", "R2000"})
        {
            const std::string name = std::string(c.drawing) + "_" + version + ".dxf";
            EzdxfReading ezdxf;
            ASSERT_TRUE(ReadWithEzdxf(Path(name), ezdxf)) << name;
            const std::vector<double> expected = ezdxf.Segments();
            ASSERT_FALSE(expected.empty()) << name;
            const std::string text = ReadBytes(Path(name));

            std::vector<double> segments;
            PreFormats::SegmentParseError error;
            PreFormats::DxfImportReport report;
            ASSERT_TRUE(PreFormats::ReadGeometryDxf(text, segments, &error, &report)) << name << " " << error.reason;
            // The readers' chords take pi as 3.141592654: a few 1e-9 off ezdxf's points.
            ASSERT_EQ(segments.size(), expected.size()) << name;
            for (std::size_t k = 0; k < segments.size(); ++k)
                EXPECT_NEAR(segments[k], expected[k], 1e-7) << name << " value " << k;
            EXPECT_EQ(report.skippedKinds, ezdxf.SkippedKinds()) << name;
            EXPECT_EQ(report.paperSpace, ezdxf.paper) << name;
            EXPECT_EQ(report.badRadius, ezdxf.badRadius) << name;
            EXPECT_EQ(report.incomplete, 0) << name;
            if (std::string(c.drawing) != "skipped_geometry")
            {
                EXPECT_EQ(report.Text(), c.text) << name;
            }

            bool found = false;
            PreFormats::DxfImportReport lineReport;
            const std::vector<double> parsed = PreFormats::ParseDXFSegments(text, found, &error, &lineReport);
            EXPECT_TRUE(found) << name;
            ASSERT_EQ(parsed.size(), expected.size()) << name; // nothing here overlaps
            for (std::size_t k = 0; k < parsed.size(); ++k)
                EXPECT_NEAR(parsed[k], expected[k], 1e-7) << name << " value " << k;
            EXPECT_EQ(lineReport.Text(), report.Text()) << name;

            lineLog.log.clear();
            model.GetFixedLineStore().ImportFile(Path(name));
            ASSERT_FALSE(lines.ListGroups().empty()) << name;
            const int g = lines.ListGroups().back().first;
            EXPECT_EQ(lines.GetGroupMembers(g).size(), expected.size() / 4) << name;
            EXPECT_EQ(lineLog.log, (std::vector<std::string>{"GroupCreated " + std::to_string(g),
                                                             "Notice " + Path(name).string() + ": " + report.Text()}))
                << name;
        }
    }
    // What the skipped polylines and inserts held, as the import tells it.
    std::vector<double> segments;
    PreFormats::DxfImportReport report;
    ASSERT_TRUE(PreFormats::ReadGeometryDxf(ReadBytes(Path("skipped_geometry_R2000.dxf")), segments, nullptr, &report));
    EXPECT_EQ(report.Text(),
              "未读取的图元: LWPOLYLINE 2个（含线段8条）, POLYLINE 1个（含线段3条）, INSERT 2个（含线段47条）");
}

// A binary DXF file and a file of block definitions only, which ezdxf reads, are refused by both
// readers and the fixed-line import with the reason.
TEST_F(FormatTest, EzdxfFilesRefusedWithTheirReason)
{
    const int code = RunPython(std::string(VOREX_DXF_MAKE_SCRIPT) + " " + dir.string());
    if (code == 77)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    ASSERT_EQ(code, 0);

    EzdxfReading binary, blocks;
    ASSERT_TRUE(ReadWithEzdxf(Path("binary_R2000.dxf"), binary));
    EXPECT_EQ(binary.lines, (std::vector<double>{1, 2, 3, 4}));
    ASSERT_TRUE(ReadWithEzdxf(Path("blocks_only_R2000.dxf"), blocks));
    EXPECT_EQ(blocks.model, 0);
    EXPECT_EQ(blocks.blockEntities, 3);

    CPreFixedLineStoreImpl& lines = *model.GetContext()->fixedLines;
    LogObserver lineLog;
    model.GetFixedLineStore().AddObserver(&lineLog);
    for (const auto& [name, reason] : {std::pair<std::string, std::string>{"binary_R2000.dxf",
                                                                           "二进制DXF文件无法读取，请另存为文本DXF"},
                                       {"blocks_only_R2000.dxf", "文件只含图块定义，没有图元"}})
    {
        const std::string text = ReadBytes(Path(name));
        std::vector<double> segments;
        PreFormats::SegmentParseError error;
        EXPECT_FALSE(PreFormats::ReadGeometryDxf(text, segments, &error)) << name;
        EXPECT_TRUE(segments.empty()) << name;
        EXPECT_EQ(error.line, 0u) << name;
        EXPECT_EQ(error.reason, reason) << name;

        bool found = true;
        PreFormats::SegmentParseError lineError;
        EXPECT_TRUE(PreFormats::ParseDXFSegments(text, found, &lineError).empty()) << name;
        EXPECT_FALSE(found) << name;
        EXPECT_EQ(lineError.reason, reason) << name;

        lineLog.log.clear();
        model.GetFixedLineStore().ImportFile(Path(name));
        EXPECT_TRUE(lines.ListGroups().empty()) << name;
        ASSERT_EQ(lineLog.log.size(), 1u) << name;
        EXPECT_NE(lineLog.log[0].find("文件数据错误:" + Path(name).string() + ": " + reason), std::string::npos)
            << lineLog.log[0];
    }
}
