// A task with a rock bolt runs through the solver: its segments reach the model file with their
// bolt numbers, a follow-up run re-anchors them, and a degenerate bolt stops the run with a message.
#include "BoltPreparation.h"
#include "CDiskDDA.h"
#include "CTaskStreamReader.h"
#include "CalculationTestSupport.h"
#include "FileBytes.h"
#include "TaskTestWriter.h"

#include <gtest/gtest.h>

using namespace DiskDDASolver;

namespace
{

// Three touching disks of radius 0.1 on the x axis, the first held; a bolt through all three.
TaskTestWriter::CExportTask BoltedRow(double x1, double x2)
{
    TaskTestWriter::CExportTask task;
    for (int k = 0; k < 3; ++k)
    {
        // Gravity is switched off, which leaves the bolt's prestress as the load set here. The
        // large point modulus on disk 0 keeps the row from drifting.
        TaskTestWriter::CExportDisk disk;
        disk.x = 0.2 * k, disk.y = 0, disk.radius = 0.1;
        disk.gravity = {0, 0};
        if (k == 0)
            disk.pointModulus2 = 1e13;
        task.disks.push_back(disk);
    }
    TaskTestWriter::CExportBolt bolt;
    const double length = std::abs(x2 - x1);
    // The order is both end points, the normal, the offset and the length. The lower bound on the
    // divisor matters for a zero-length bolt: 0 / 0 would write NaN into the task, whereas this
    // writes a zero normal and lets the length be the reason for refusal.
    bolt.line = {x1, 0, x2, 0, 0, -(x2 - x1) / std::max(length, 1e-300), 0, length};
    bolt.boltType = 0;
    bolt.values[6] = 1e7; // prestress
    task.bolts = {bolt};
    task.settings.calSpanContMode = 1;
    task.settings.convergenceValue = 20;
    task.settings.timeStep = 1e-4;
    // One save interval spans ten time steps of 1e-4.
    task.settings.saveInterval = 1e-3;
    task.settings.uvi = 10;
    task.settings.solverError = 1e-12;
    return task;
}

// Returns the first match in directory order, which is unspecified, so the folder should hold one
// model file. The task file and the process file have other extensions and are passed over. An
// empty path means that no model was written.
std::filesystem::path ModelFileIn(const std::filesystem::path& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".VXF2")
            return entry.path();
    return {};
}

// Takes a task through writing, loading, starting and waiting, so a test can read the results as
// soon as the object exists. The solver is declared after the folder and is therefore destroyed
// before it.
struct CBoltRun
{
    CalculationTest::CTempFolder folder;
    CDiskDDA solver;

    explicit CBoltRun(const TaskTestWriter::CExportTask& task)
    {
        const auto path = folder.Path() / "bolt.Sol2";
        TaskTestWriter::WriteFile(path, TaskTestWriter::Write(task));
        // A failed load is reported but does not end the constructor, so the calculation is
        // started regardless.
        EXPECT_EQ(solver.LoadTaskFile(path), "Success");
        solver.StartCalculation(folder.Path() / "bolt (20261213100000).VXFP2");
        solver.WaitForCalculation();
    }
};

} // namespace

// The row covers x from -0.1 to 0.5 and the bolt runs past both ends, so its three disks give two
// segments.
TEST(BoltRun, SegmentsReachTheModelFileAndAreReanchoredNextTime)
{
    CBoltRun run(BoltedRow(-0.2, 0.6));
    ASSERT_FALSE(run.solver.Calculation().Failed()) << run.solver.Calculation().FailureText();
    const CSolverArrays& a = run.solver.Calculation().Sequence()->Arrays;
    ASSERT_EQ(a.BoltSegmentCount, 2);
    for (int s = 0; s < 2; ++s)
    {
        // A negative state would mean a broken segment; the positive force is the tension from the
        // prestress.
        EXPECT_GE(a.BoltSegmentState[s], 0);
        EXPECT_GT(a.BoltSegmentForce[s], 0.0);
    }

    const std::filesystem::path model = ModelFileIn(run.folder.Path());
    ASSERT_FALSE(model.empty());
    std::vector<char> bytes;
    std::string error;
    ASSERT_TRUE(ReadFileBytes(model, bytes, error)) << error;
    CDataStream stream;
    stream.Assign(std::move(bytes));
    CTaskModel saved;
    ASSERT_EQ(ReadTaskStream(stream, ETaskLayout::ModelFile, "KELMORATH.2D-Solver V1.1", saved), "Success");
    ASSERT_EQ(saved.TaskOldBolts.size(), 2u);
    for (const CTaskOldBolt& o : saved.TaskOldBolts)
    {
        // Both segments carry the number of the one bolt, and a value of 0 rather than ~0 says
        // that they are unbroken.
        EXPECT_EQ(o.BoltCode, 0);
        EXPECT_EQ(o.BoltType, 0);
        EXPECT_EQ(o.BoltValues[6], 1e7);
    }

    saved.MaxRadius = saved.MinRadius = 0.1;
    CSolverArrays next;
    CBoltLinks links;
    // The bolt definitions of the saved model are left as read, so a count of 2 also shows that
    // the bolt is not cut a second time beside its carried-over segments.
    BuildBoltArrays(saved, next, links);
    ASSERT_EQ(next.BoltSegmentCount, 2);
    EXPECT_EQ(next.BoltSegmentDisk1, (std::vector<int>{0, 1}));
    EXPECT_EQ(next.BoltSegmentDisk2, (std::vector<int>{1, 2}));
}

// The solver is used directly because CBoltRun expects the load to succeed. The number in the
// message counts bolts from 1.
TEST(BoltRun, AZeroLengthBoltIsRefusedAtLoad)
{
    CalculationTest::CTempFolder folder;
    const auto path = folder.Path() / "bolt.Sol2";
    TaskTestWriter::WriteFile(path, TaskTestWriter::Write(BoltedRow(0.2, 0.2)));
    CDiskDDA solver;
    EXPECT_EQ(solver.LoadTaskFile(path), "锚杆 1 定义无效：长度为零");
}

// The bolt starts at 1.0, beyond the row's end at 0.5. CBoltRun expects the load itself to
// succeed, so this failure has to come from the run and be readable in its failure text.
TEST(BoltRun, ABoltThatMeetsNoDiskStopsTheRunWithAMessage)
{
    CBoltRun run(BoltedRow(1.0, 2.0));
    ASSERT_TRUE(run.solver.Calculation().Failed());
    EXPECT_NE(run.solver.Calculation().FailureText().find("锚杆 1 定义无效"), std::string::npos)
        << run.solver.Calculation().FailureText();
}
