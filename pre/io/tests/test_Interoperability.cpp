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

#include <cmath>
#include <cstdlib>
#include <sys/wait.h>

#ifndef VOREX_VTK_CHECK_SCRIPT
#error "VOREX_VTK_CHECK_SCRIPT must name check_vtk.py"
#endif

namespace
{

// The checker's exit status: 0 pass, 1 fail, 77 VTK missing.
int RunChecker(const std::string& arguments)
{
    const std::string command = std::string("/usr/bin/python3 ") + VOREX_VTK_CHECK_SCRIPT + " " + arguments;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
    const std::string command = std::string("/usr/bin/python3 ") + VOREX_DXF_CHECK_SCRIPT + " " +
                                Path("a.dxf").string() + " 0.1 1e-05 1234567.25 -2 0.33333333333333331 2 3 4";
    const int status = std::system(command.c_str());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
    const std::string command = std::string("/usr/bin/python3 ") + VOREX_DXF_MAKE_SCRIPT + " " + dir.string();
    const int status = std::system(command.c_str());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
                                        ? "未读取的图元: TEXT 1个, POINT 1个, POLYLINE 1个"
                                        : "未读取的图元: TEXT 1个, POINT 1个, LWPOLYLINE 1个, SPLINE 1个";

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
