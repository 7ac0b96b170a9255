// The pre-processor's task export read by the solver's task loader, through the solver factory.
#include "TaskModelFixture.h"
#include "RecordingObserver.h"

#include "CDiskDDA.h"
#include "CPreModel.h"
#include "VOREXSolverFunctions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{

// Exports pre-processor models as solver tasks, loads them through the solver factory and compares
// the solver's records with what the model held. ExportAndLoad writes into a folder of the test's
// own and hands back the loaded solver, while TaskBytes builds the same kind of task in memory for
// comparing bytes. ModelFileOf closes the circle: it turns a loaded solver into a model file that
// a fresh model can import and export again.
class TaskHandoff : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Process id and test name keep tests that run at the same time in separate folders.
        m_folder =
            std::filesystem::temp_directory_path() / ("vorex_handoff_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left behind.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    // Runs after a failed assertion too, so the folder does not outlive a failing test.
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // Exports the model and loads the task through the factory; null on failure.
    std::unique_ptr<DiskDDASolver::CDiskDDA> ExportAndLoad(CPreModel& model, const CPreDiskDDASolverSettings& base,
                                                           const std::string& name)
    {
        // The caller's settings stay as they are; only this copy gets the file path.
        CPreDiskDDASolverSettings settings = base;
        settings.SetTaskFilePath(m_folder / name);
        // Callers must check for null before they use the solver.
        if (!model.ExportSolverTask(settings))
            return nullptr;
        // Runs on each call, and one test calls this helper twice, so registering has to tolerate
        // being repeated.
        DiskDDASolver::RegisterDiskDDASolver();
        std::string message;
        VOREXInterface::CVOREXSolverBase* solver = VOREXInterface::CreatVOREXSolver(m_folder / name, message);
        // An EXPECT, since a fatal assertion needs a function returning void. A null solver passes
        // through the cast below and reaches the caller as null.
        EXPECT_NE(solver, nullptr) << message;
        return std::unique_ptr<DiskDDASolver::CDiskDDA>(dynamic_cast<DiskDDASolver::CDiskDDA*>(solver));
    }

    std::filesystem::path m_folder;
};

TEST_F(TaskHandoff, EmptyModelLoads)
{
    CPreModel model;
    // Default settings and no disks at all: the task must still be written and accepted, with a
    // count of zero.
    const auto solver = ExportAndLoad(model, CPreDiskDDASolverSettings{}, "empty.Sol2");
    ASSERT_NE(solver, nullptr);
    EXPECT_EQ(solver->Task().TaskDiskCount(), 0);
}

TEST_F(TaskHandoff, WorkedModelReachesTheSolverRecords)
{
    CPreModel model;
    // Its constructor fills the model, so it has to stand before the export.
    const WorkedModel worked(model);
    CPreDiskDDASolverSettings settings;
    settings.SetOutputQuantitySet({"BasicData", "Velocity"});
    settings.SetTimeStep(2e-5);
    settings.SetCPLIT(0.25);
    const auto solver = ExportAndLoad(model, settings, "worked.Sol2");
    ASSERT_NE(solver, nullptr);
    const DiskDDASolver::CTaskModel& task = solver->Task();

    // Fatal, because the checks below index disks up to 7.
    ASSERT_EQ(task.TaskDiskCount(), 8);
    EXPECT_TRUE(task.OutputQuantitySet.count("BasicData"));
    EXPECT_DOUBLE_EQ(task.CPLIT, 0.25);
    EXPECT_DOUBLE_EQ(task.Settings.TimeStep, 2e-5);
    const auto& disks = task.TaskDisks;
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_DOUBLE_EQ(disks[i].Density, 2500.0);
        EXPECT_DOUBLE_EQ(disks[i].GravityY, -5.0);
        EXPECT_DOUBLE_EQ(disks[i].InitPointLoadX, 1.0);
        // The load differs from disk to disk: -10 - 1.25 = -11.25 for disk 0, and -10 - 2.75 =
        // -12.75 for disk 3.
        EXPECT_NEAR(disks[i].ConstantPointLoadY, -10.0 - (1.25 + 0.5 * i), 1e-12);
        ASSERT_EQ(disks[i].DiskFixedLineContacts.size(), 1u);
        EXPECT_NEAR(disks[i].DiskFixedLineContacts[0].ReferenceDistance, 0.45, 1e-12);
    }
    EXPECT_EQ(disks[0].ExtraValues, (std::vector<double>{1.5, 2.5}));
    // The bond of disks 0 and 1 is looked up on disk 0, with 1 as the other disk.
    ASSERT_EQ(disks[0].Bonds.size(), 1u);
    EXPECT_EQ(disks[0].Bonds[0].OtherDisk, 1);
    EXPECT_DOUBLE_EQ(disks[0].Bonds[0].NormalStiffness, 5e9);
    EXPECT_DOUBLE_EQ(disks[0].Bonds[0].ShearStiffness, 4e9);
    ASSERT_EQ(disks[1].DiskDiskContacts.size(), 1u);
    EXPECT_EQ(disks[1].DiskDiskContacts[0].OtherDisk, 2);
    ASSERT_EQ(disks[2].MicroCracks.size(), 1u);
    EXPECT_EQ(disks[2].MicroCracks[0].CrackType, 1);

    // The joint: opposite sides, one contact across it at the joint gap.
    EXPECT_EQ(std::abs(disks[4].JointSide), 11);
    EXPECT_EQ(disks[4].JointSide, -disks[5].JointSide);
    ASSERT_EQ(disks[4].DiskDiskContacts.size(), 1u);
    EXPECT_EQ(disks[4].DiskDiskContacts[0].JointType, 1);
    EXPECT_NEAR(disks[4].DiskDiskContacts[0].ReferenceDistance, 0.9, 1e-12);
    EXPECT_DOUBLE_EQ(disks[4].DisplacementConstraintStiffness, 2e6);
    EXPECT_DOUBLE_EQ(disks[4].DirectionalityConstraintStiffness, 6e6);
    EXPECT_DOUBLE_EQ(disks[4].WaveVelocityX, 300.0);
    EXPECT_TRUE(disks[4].DiskFixedLineContacts.empty());
    ASSERT_EQ(disks[5].DiskMovableLineContacts.size(), 1u);
    EXPECT_NEAR(disks[5].DiskMovableLineContacts[0].ReferenceDistance, 0.4, 1e-12);

    // A contact is stored once, with the lower-numbered disk: 6 names 7, and 7 has no entry for 6.
    ASSERT_EQ(disks[6].DiskDiskContacts.size(), 1u);
    EXPECT_EQ(disks[6].DiskDiskContacts[0].OtherDisk, 7);
    EXPECT_TRUE(disks[7].DiskDiskContacts.empty());

    // Lines carry DX, DY, so a contact point can move along them.
    ASSERT_EQ(task.TaskFixedLineCount(), 1);
    // The line's extent from end to end: 13 along x and 0 along y, so it is horizontal.
    EXPECT_DOUBLE_EQ(task.TaskFixedLines[0].DX, 13.0);
    EXPECT_DOUBLE_EQ(task.TaskFixedLines[0].DY, 0.0);
    EXPECT_DOUBLE_EQ(task.TaskFixedLines[0].YoungModulus, 2e9);
    ASSERT_EQ(task.TaskMovableLineCount(), 1);
    EXPECT_DOUBLE_EQ(task.TaskMovableLines[0].DX, 3.0);
    EXPECT_EQ(task.TaskBoltCount(), 1);
    EXPECT_EQ(task.TaskOldBoltCount(), 1);

    ASSERT_EQ(task.TimeDependentLoads.size(), 1u);
    // The loads name their disks by position in the task, here the two disks of the joint checked
    // above.
    EXPECT_EQ(task.TimeDependentLoads[0].DiskIds, (std::vector<int>{4, 5}));
    EXPECT_EQ(task.TimeDependentLoads[0].Values, (std::vector<double>{0.0, 100.0}));
    ASSERT_EQ(task.TimeDependentVelocities.size(), 1u);
    EXPECT_EQ(task.TimeDependentVelocities[0].Times, (std::vector<double>{0.0, 2.0}));
}

// The solver's model file of a loaded task.
std::vector<char> ModelFileOf(const DiskDDASolver::CDiskDDA& solver)
{
    CDataStream stream;
    solver.SerializeAutosaveModel(stream);
    // Copies the bytes out, because the stream ends with this function. Two pointers in the braces
    // select the vector's range constructor.
    return {stream.Data(), stream.Data() + stream.Size()};
}

std::vector<char> TaskBytes(CPreModel& model, const CPreDiskDDASolverSettings& settings)
{
    CDataStream task;
    std::string error;
    // A failed build is reported with its reason, but the function still returns whatever the
    // stream holds.
    EXPECT_TRUE(model.BuildSolverTask(settings, task, error)) << error;
    return {task.Data(), task.Data() + task.Size()};
}

TEST_F(TaskHandoff, ExportImportOfSolverModelFileIsStable)
{
    CPreModel original;
    const WorkedModel worked(original);
    CPreDiskDDASolverSettings settings;
    settings.SetOutputQuantitySet({"BasicData"});
    const auto first = ExportAndLoad(original, settings, "first.Sol2");
    ASSERT_NE(first, nullptr);
    // The pointer and the size come from two separate exports, which relies on both having the
    // same length. The bytes are gone after this statement, so the decoded task must own all it
    // keeps.
    const DecodedTask a = DecodeTask(TaskBytes(original, settings).data(), TaskBytes(original, settings).size());

    // Import the solver's model file and export again, twice.
    CPreModel second;
    std::vector<std::string> log;
    RecordingObserver observer("disks", log);
    // Attached before the import, so that the last logged entry can be printed if the import
    // fails.
    second.GetDiskStore().GetImpl()->AddObserver(&observer);
    std::vector<char> modelFile = ModelFileOf(*first);
    // Set to a path to keep this model file, e.g. as a seed for the import's fuzz target.
    if (const char* dump = std::getenv("VOREX_DUMP_MODEL_FILE"))
        std::ofstream(dump, std::ios::binary).write(modelFile.data(), static_cast<std::streamsize>(modelFile.size()));
    ASSERT_TRUE(second.ImportModelFileBytes(modelFile.data(), modelFile.size(), "first.VXF2"))
        << (log.empty() ? std::string() : log.back());
    // Exactly one set of settings must come back from the file; this guards the index below.
    ASSERT_EQ(second.GetSolverSettingsList().size(), 1u);
    // The second export uses the settings read from the file, not the original ones, so a setting
    // lost in the import can show in the comparisons.
    const CPreDiskDDASolverSettings imported = second.GetSolverSettingsList()[0];
    const auto again = ExportAndLoad(second, imported, "second.Sol2");
    ASSERT_NE(again, nullptr);
    const std::vector<char> taskB = TaskBytes(second, imported);

    CPreModel third;
    // The buffer is used again, now for the model file of the second solver.
    modelFile = ModelFileOf(*again);
    ASSERT_TRUE(third.ImportModelFileBytes(modelFile.data(), modelFile.size(), "second.VXF2"));
    const std::vector<char> taskC = TaskBytes(third, third.GetSolverSettingsList()[0]);
    // The second and third exports are compared, not the first: the first import turns bolts into
    // old bolts, so only from then on can the bytes stay the same.
    EXPECT_EQ(taskB, taskC);

    // The re-export carries what the first one handed to the solver: disks, loads, contacts,
    // bonds, joints, lines and materials.
    const DecodedTask b = DecodeTask(taskB.data(), taskB.size());
    // Both tasks must have decoded before any field is compared; whichever failed prints its
    // error.
    ASSERT_TRUE(a.ok && b.ok) << a.error << b.error;
    ASSERT_EQ(b.disks.size(), a.disks.size());
    for (std::size_t i = 0; i < a.disks.size(); ++i)
    {
        // Exact comparison of the disk's values, so a round trip that rounds any of them fails.
        EXPECT_EQ(b.disks[i].values, a.disks[i].values) << "disk " << i;
        EXPECT_EQ(b.disks[i].jointCode, a.disks[i].jointCode) << "disk " << i;
        EXPECT_EQ(b.disks[i].custom, a.disks[i].custom);
        // For contacts only the number per disk is compared, here and for both kinds of lines.
        EXPECT_EQ(b.disks[i].contacts.size(), a.disks[i].contacts.size()) << "disk " << i;
        EXPECT_EQ(b.disks[i].fixedContacts.size(), a.disks[i].fixedContacts.size()) << "disk " << i;
        EXPECT_EQ(b.disks[i].movableContacts.size(), a.disks[i].movableContacts.size()) << "disk " << i;
        // Fatal, since the loop below uses one index for both lists.
        ASSERT_EQ(b.disks[i].bonds.size(), a.disks[i].bonds.size());
        for (std::size_t k = 0; k < a.disks[i].bonds.size(); ++k)
            EXPECT_DOUBLE_EQ(b.disks[i].bonds[k].normalStiffness, a.disks[i].bonds[k].normalStiffness);
        EXPECT_EQ(b.disks[i].cracks, a.disks[i].cracks);
    }
    ASSERT_EQ(b.fixedLines.size(), 1u);
    EXPECT_EQ(b.fixedLines[0].values, a.fixedLines[0].values);
    EXPECT_EQ(b.movableLines[0].values, a.movableLines[0].values);
    // The bolts went into old bolts, so no bolt material is used any more.
    EXPECT_EQ(b.materialCounts, (std::array<int, 4>{a.materialCounts[0], a.materialCounts[1], a.materialCounts[2], 0}));
    // Group names and members must match in the same order, since groups are compared by index.
    ASSERT_EQ(b.materialGroups.size(), a.materialGroups.size());
    for (std::size_t g = 0; g < a.materialGroups.size(); ++g)
    {
        EXPECT_EQ(b.materialGroups[g].name, a.materialGroups[g].name);
        EXPECT_EQ(b.materialGroups[g].members, a.materialGroups[g].members);
    }
    EXPECT_EQ(b.oldBoltCount, a.oldBoltCount); // no run has cut the bolts into segments yet
    // The worked model hands one bolt to the solver, but after the import it counts among the old
    // bolts, so none is left here.
    EXPECT_EQ(b.boltCount, 0);
}

} // namespace
