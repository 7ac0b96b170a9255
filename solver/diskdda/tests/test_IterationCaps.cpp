// Steps whose solution is taken at a cap: solves stopped at the PCG iteration cap and open-close
// loops stopped at their pass cap are counted per run and reported in one text row. A step never
// ends on its first open-close pass's shorter solution.
#include "LineContactRun.h"
#include "SettlingBoxTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace DiskDDASolver;
using namespace LineContactTest;

namespace
{

using CRun = CLineContactRun;

// Two equal disks of radius 0.1 meeting head-on at 1 m/s each, without gravity, friction or
// damping; their gap closes in the second step.
CTaskModel Collision()
{
    CTaskModel task = LineContactTest::FreeRunningTask(1e-4, 1e-20, 0, 0, 10, 10);
    CTaskDisk d;
    d.Y = 5, d.Radius = 0.1, d.Density = 2600, d.YoungModulus = 1e8;
    d.FrictionalCoefficient = 0, d.VelocityReductionIndex = 0, d.AntiRollingCoefficient = 0;
    d.GravityX = 0, d.GravityY = 0;
    CTaskDisk a = d, b = d;
    a.X = 5, a.InitVelocityX = 1;
    b.X = 5.2 + 3e-4, b.InitVelocityX = -1;
    task.TaskDisks = {a, b};
    return task;
}

std::string CapRow(std::int64_t solves, std::int64_t loops)
{
    return "方程求解 " + std::to_string(solves) + " 次达到迭代上限，开闭迭代 " + std::to_string(loops) + " 次达到上限";
}

} // namespace

TEST(IterationCaps, ARunWithinItsCapsCountsNothingAndSendsNoRow)
{
    CRun run(Collision());
    run.Steps(20);
    EXPECT_GT(run.Sequence().SolveCount(), 20) << "the closing step solves again";
    EXPECT_EQ(run.Sequence().SolveCapStopCount(), 0);
    EXPECT_EQ(run.Sequence().OpenCloseCapStopCount(), 0);
    EXPECT_EQ(run.Text(kIterationCapKey), "");
    EXPECT_NE(run.Sequence().SolveStatisticsLine().find("0 solves at the iteration cap, 0 steps at the open-close cap"),
              std::string::npos);
}

TEST(IterationCaps, SolvesStoppedAtTheIterationCapAreCountedAndReported)
{
    // The second disk waits at rest with a third, smaller one just behind it: the closed chain of
    // three unequal disks is not solved by one preconditioned step, while free disks are.
    CTaskModel task = Collision();
    task.TaskDisks[1].InitVelocityX = 0;
    CTaskDisk c = task.TaskDisks[1];
    c.Radius = 0.06, c.X = task.TaskDisks[1].X + 0.1 + 0.06 + 1e-5;
    task.TaskDisks.push_back(c);
    CRun run(task);
    run.Sequence().Kernel.d_SolveIterationLimit = 1;
    run.Steps(20);
    const std::int64_t capped = run.Sequence().SolveCapStopCount();
    EXPECT_GE(capped, 1);
    EXPECT_LT(capped, run.Sequence().SolveCount()) << "the solves of the free disks converged";
    EXPECT_EQ(run.Text(kIterationCapKey), CapRow(capped, run.Sequence().OpenCloseCapStopCount()));
}

TEST(IterationCaps, AnOpenCloseLoopStoppedAtItsPassCapIsCountedAndReported)
{
    CRun run(Collision());
    run.Sequence().SetOpenCloseIterationLimit(1);
    run.Steps(5);
    const std::int64_t capped = run.Sequence().OpenCloseCapStopCount();
    EXPECT_GE(capped, 1) << "the closing step wanted a second pass";
    EXPECT_EQ(run.Sequence().SolveCapStopCount(), 0);
    EXPECT_EQ(run.Text(kIterationCapKey), CapRow(0, capped));
}

TEST(IterationCaps, AStepNeverEndsOnTheFirstPassShorterSolution)
{
    // Once the disks meet, a step's first pass changes no contact: its short solution is solved on.
    CTaskModel task = Collision();
    task.Settings.SolverError = 1e-12;
    CRun run(task);
    for (int step = 0; step < 20; ++step)
    {
        run.Step();
        const CSolveReport& last = run.Sequence().Kernel.d_LastSolve;
        ASSERT_EQ(last.Status, ESolveStatus::Converged);
        EXPECT_FALSE(last.LooseStop) << "step " << step;
        // The task's bound; steps the start already solves end at round-off.
        const double bound = 1e-12 * std::max(last.InitialProduct, run.Sequence().Kernel.d_SolveStepReference);
        EXPECT_LE(last.FinalProduct, std::max(bound, 1e-30)) << "step " << step;
    }
}
