// The post-processor's model file of a loaded frame, read by the pre-processor's model-file
// import: it imports, and gives the same disks, bonds and lines as the solver's model file of
// the same state.
#include "TaskModelFixture.h"

#include "CDiskDDA.h"
#include "CModelData.h"
#include "CModelFileWriter.h"
#include "CPreModel.h"
#include "ProcessFileTestWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace
{
using DiskDDASolver::CTaskModel;

// Builds the solver's task from a pre-processor model and has a solver parse it, so the caller
// compares what the solver would really run with. The checks are EXPECT because gtest's ASSERT
// macros need a void function; after a failure the run goes on and the caller's own asserts must
// stop it.
CTaskModel TaskOf(CPreModel& model)
{
    CDataStream task;
    std::string error;
    EXPECT_TRUE(model.BuildSolverTask(CPreDiskDDASolverSettings{}, task, error)) << error;
    DiskDDASolver::CDiskDDA solver;
    EXPECT_EQ(solver.ParseTaskFile(task), "Success");
    // Returned by value, so the task outlives the local solver.
    return solver.Task();
}

// A process file holding the task's model as its header and one frame at the task's positions.
std::vector<char> ProcessFileOf(const CTaskModel& task)
{
    using namespace ProcessFileTest;
    Header h;
    h.quantities = {"BasicData", "ParticleBondPosition", "ParticleBondForce"};
    h.cax1 = task.Settings.CAX1, h.cay1 = task.Settings.CAY1, h.cax2 = task.Settings.CAX2, h.cay2 = task.Settings.CAY2;
    h.customData.assign(task.CustomData.Data(), task.CustomData.Data() + task.CustomData.Size());
    Frame f;
    for (std::size_t i = 0; i < task.TaskDisks.size(); ++i)
    {
        const auto& d = task.TaskDisks[i];
        Disk disk;
        disk.group = d.GroupId;
        // The reference position equals the frame position below, so the frame shows no
        // displacement.
        disk.referenceX = d.X, disk.referenceY = d.Y;
        h.disks.push_back(disk);
        DiskState s;
        s.x = d.X, s.y = d.Y, s.radius = d.Radius;
        f.disks.push_back(s);
        for (const auto& b : d.Bonds)
        {
            // Header bonds, frame bonds and bond forces grow together, so one index means the same
            // bond in all three. Disk 0 bonded to 1 and 2, then disk 1 to 2, gives (0,1), (0,2),
            // (1,2) in both lists.
            h.bonds.push_back({static_cast<int>(i),
                               b.OtherDisk,
                               b.BondType,
                               b.BondState,
                               {b.NormalStiffness, b.ShearStiffness, b.TensileStrength, b.InternalFrictionAngle,
                                b.Cohesion, b.VelocityReductionIndex}});
            f.bonds.emplace_back(static_cast<int>(i), b.OtherDisk);
            // A filler force: the test compares only which disks are bonded.
            f.bondForces.push_back({0.5, 0, 0, 0});
        }
    }
    for (const auto& l : task.TaskFixedLines)
        h.fixedLines.push_back({l.GroupId, l.X1, l.Y1, l.X2, l.Y2, l.YoungModulus, l.FrictionalCoefficient,
                                l.VelocityReductionIndex, l.AntiRollingCoefficient});
    for (const auto& l : task.TaskMovableLines)
    {
        // The header gets only the group and motion; the end points go to the frame state, and
        // lines and states must keep the same order.
        MovableLine m;
        m.group = l.GroupId;
        m.moveMode = l.MoveMode;
        m.modeParameters = l.ModeParameter;
        h.movableLines.push_back(m);
        MovableLineState s;
        s.x1 = l.X1, s.y1 = l.Y1, s.x2 = l.X2, s.y2 = l.Y2;
        f.movableLines.push_back(s);
    }
    return WriteFile(h, {f});
}

TEST(PostModelFile, ImportsAsTheSolversModelFileOfTheSameState)
{
    CPreModel worked;
    const WorkedModel build(worked);
    const CTaskModel task = TaskOf(worked);
    ASSERT_FALSE(task.TaskDisks.empty());
    ASSERT_FALSE(task.TaskMovableLines.empty()) << "the movable-line record is what this checks";

    // The solver's model file of the task.
    CDataStream solverFile;
    DiskDDASolver::WriteTaskModel(task, DiskDDASolver::ETaskLayout::ModelFile, "KELMORATH.2D-Solver V1.1",
                                  task.TaskOldBolts, solverFile);
    CPreModel fromSolver;
    ASSERT_TRUE(fromSolver.ImportModelFileBytes(solverFile.Data(), solverFile.Size(), "solver.VXF2"));

    // The post-processor's model file of a process file holding the same state.
    const auto path =
        std::filesystem::temp_directory_path() / ("vorex_handoff_post_" + std::to_string(::getpid()) + ".VXFP2");
    ProcessFileTest::SaveBytes(path, ProcessFileOf(task));
    CModelData post;
    ASSERT_TRUE(post.OpenFile(path.string()));
    std::filesystem::remove(path);
    CDataStream postFile;
    // Set before the writer runs, so that it holds for the whole stream.
    postFile.SetByteOrderFlag(1);
    post.WriteModelFile(postFile);
    CPreModel fromPost;
    ASSERT_TRUE(fromPost.ImportModelFileBytes(postFile.Data(), postFile.Size(), "post.VXF2"));

    // Both imports go through the same task builder, so the comparison covers what survives
    // import, not the raw bytes.
    const CTaskModel a = TaskOf(fromSolver), b = TaskOf(fromPost);
    // Fatal, because the loop indexes both lists by the first one's size.
    ASSERT_EQ(a.TaskDisks.size(), b.TaskDisks.size());
    for (std::size_t i = 0; i < a.TaskDisks.size(); ++i)
    {
        EXPECT_EQ(a.TaskDisks[i].X, b.TaskDisks[i].X) << i;
        EXPECT_EQ(a.TaskDisks[i].Y, b.TaskDisks[i].Y) << i;
        EXPECT_EQ(a.TaskDisks[i].Radius, b.TaskDisks[i].Radius) << i;
        std::vector<int> bondsA, bondsB;
        for (const auto& bond : a.TaskDisks[i].Bonds)
            bondsA.push_back(bond.OtherDisk);
        for (const auto& bond : b.TaskDisks[i].Bonds)
            bondsB.push_back(bond.OtherDisk);
        // Order counts too: {1, 2} against {2, 1} fails.
        EXPECT_EQ(bondsA, bondsB) << i;
    }
    // Also called with movable lines below, so their type must convert to CTaskFixedLine.
    auto ends = [](const DiskDDASolver::CTaskFixedLine& l) { return std::array<double, 4>{l.X1, l.Y1, l.X2, l.Y2}; };
    ASSERT_EQ(a.TaskFixedLines.size(), b.TaskFixedLines.size());
    for (std::size_t i = 0; i < a.TaskFixedLines.size(); ++i)
        EXPECT_EQ(ends(a.TaskFixedLines[i]), ends(b.TaskFixedLines[i]));
    ASSERT_EQ(a.TaskMovableLines.size(), b.TaskMovableLines.size());
    for (std::size_t i = 0; i < a.TaskMovableLines.size(); ++i)
    {
        EXPECT_EQ(ends(a.TaskMovableLines[i]), ends(b.TaskMovableLines[i]));
        EXPECT_EQ(a.TaskMovableLines[i].MoveMode, b.TaskMovableLines[i].MoveMode);
        // The process file got only end points, so normal and length are recomputed and may differ
        // by rounding.
        EXPECT_NEAR(a.TaskMovableLines[i].NormalY, b.TaskMovableLines[i].NormalY, 1e-12);
        EXPECT_NEAR(a.TaskMovableLines[i].Length, b.TaskMovableLines[i].Length, 1e-12);
    }
}
} // namespace
