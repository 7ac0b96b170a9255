// Interoperability: the VTK files written here open in VTK's legacy reader (Debian's python3-vtk9),
// the DXF files in ezdxf (python3-ezdxf). Without the package a check is skipped.
// VTK: a disk file has n points and its nine named arrays, a line file 2n points and n lines.
#include "FormatTestSupport.h"

#include "CPreDiskFileFormats.h"
#include "CPreFixedLineStoreImpl.h"
#include "CPreLineFileFormats.h"

#include <cstdlib>
#include <sys/wait.h>

#ifndef VOREX_VTK_CHECK_SCRIPT
#error "VOREX_VTK_CHECK_SCRIPT must name check_vtk.py"
#endif

namespace {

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
    CPreDiskVTKFileIO().Export(Path("d.vtk"), model.GetContext(), model.GetContext()->disks->GetDisksOfMaterialGroup(g));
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
    const std::string command = std::string("/usr/bin/python3 ") + VOREX_DXF_CHECK_SCRIPT + " " + Path("a.dxf").string() +
                                " 0.1 1e-05 1234567.25 -2 0.33333333333333331 2 3 4";
    const int status = std::system(command.c_str());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 77)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    EXPECT_EQ(code, 0);
}
