// The VTK files written here open in VTK's own legacy reader (Debian's python3-vtk9): a disk
// file with n points and its nine named arrays, a line file with 2n points and n lines.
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
