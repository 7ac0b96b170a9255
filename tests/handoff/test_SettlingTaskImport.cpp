// The example's files in the pre-processor: a settling task written by vorex_make_settling_task
// and run by vorex_run_task leaves a final model file that the pre-processor's model import takes,
// with the groups and materials the pre-processor itself would have written: every disk in one
// material group and one free group, the four walls in one fixed-line group, and materials that
// carry the generator's values.
#include "CPreDiskStoreImpl.h"
#include "CPreFixedLineStoreImpl.h"
#include "CPreMaterialStoreImpl.h"
#include "CPreModel.h"
#include "CPreModelContext.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs a tool with its output in `log`; the exit code.
int RunTool(const std::string& program, const std::vector<std::string>& args, const fs::path& log)
{
    std::string command = Quoted(program);
    for (const std::string& a : args)
        command += " " + Quoted(a);
    command += " >" + Quoted(log.string()) + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The value after "final model file: " in the runner's summary.
std::string FinalModelOf(const std::string& output)
{
    const std::string mark = "final model file: ";
    const std::size_t at = output.rfind(mark);
    if (at == std::string::npos)
        return {};
    return output.substr(at + mark.size(), output.find('\n', at) - at - mark.size());
}

std::vector<int> Ids(const auto& elements)
{
    std::vector<int> ids;
    for (const auto* e : elements)
        ids.push_back(e->Id);
    std::sort(ids.begin(), ids.end());
    return ids;
}
} // namespace

TEST(SettlingTaskImport, TheFinalModelOpensInThePreProcessorWithItsGroupsAndMaterials)
{
    const fs::path dir = fs::temp_directory_path() / "vorex_handoff_settling";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path task = dir / "pile.Sol2";
    ASSERT_EQ(RunTool(VOREX_MAKE_SETTLING_TASK,
                      {task.string(), "9", "--density", "2000", "--stiffness", "2e8", "--friction", "0.3"},
                      dir / "make.txt"),
              0)
        << ReadAll(dir / "make.txt");
    ASSERT_EQ(RunTool(VOREX_RUN_TASK, {task.string(), "--steps", "3", "--process", (dir / "pile.VXFP2").string()},
                      dir / "run.txt"),
              0)
        << ReadAll(dir / "run.txt");
    const std::string modelFile = FinalModelOf(ReadAll(dir / "run.txt"));
    ASSERT_TRUE(fs::is_regular_file(modelFile)) << ReadAll(dir / "run.txt");

    CPreModel model;
    ASSERT_TRUE(model.ImportModelFile(modelFile));
    const CPreModelContext& context = *model.GetContext();
    const CPreDiskStoreImpl& disks = *context.disks;
    ASSERT_EQ(disks.GetDiskCount(), 9);
    std::vector<int> all(9);
    for (int i = 0; i < 9; ++i)
        all[static_cast<std::size_t>(i)] = i;

    const CPreGroupList materialGroups = disks.ListMaterialGroups();
    ASSERT_EQ(materialGroups.size(), 1u);
    const int materialGroup = materialGroups[0].first;
    EXPECT_EQ(Ids(disks.GetDisksOfMaterialGroup(materialGroup)), all);
    const CPreDiskMaterial* diskMaterial = context.diskMaterials->Find(disks.GetMaterialGroupMaterialId(materialGroup));
    ASSERT_NE(diskMaterial, nullptr);
    EXPECT_EQ(diskMaterial->DistributionMode, 1);
    EXPECT_DOUBLE_EQ(diskMaterial->Density, 2000.0);
    EXPECT_DOUBLE_EQ(diskMaterial->YoungModulus, 2e8);
    EXPECT_DOUBLE_EQ(diskMaterial->FrictionalCoefficient, 0.3);

    const CPreGroupList freeGroups = disks.ListFreeGroups();
    ASSERT_EQ(freeGroups.size(), 1u);
    EXPECT_EQ(Ids(disks.GetDisksOfFreeGroup(freeGroups[0].first)), all);

    const CPreFixedLineStoreImpl& lines = *context.fixedLines;
    const auto lineGroups = lines.ListGroups();
    ASSERT_EQ(lineGroups.size(), 1u);
    EXPECT_EQ(Ids(lines.GetGroupMembers(lineGroups[0].first)), (std::vector<int>{0, 1, 2, 3}));
    // A wall contact's stiffness is 2·min(E_wall, E_disk): the walls carry half the disks' modulus.
    const CPreLineMaterial* lineMaterial =
        context.lineMaterials->Find(lines.GetGroupMaterialEntry(lineGroups[0].first));
    ASSERT_NE(lineMaterial, nullptr);
    EXPECT_DOUBLE_EQ(lineMaterial->YoungModulus, 1e8);
    EXPECT_DOUBLE_EQ(lineMaterial->FrictionalCoefficient, 0.3);
    fs::remove_all(dir);
}
