// Later open-close passes solved first near the contacts the pass before changed: a settling pile
// ends its step where passes solved over all its disks at once end it, within the solver's error.
#include "LineContactRun.h"
#include "SettlingBoxTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

using namespace DiskDDASolver;
using namespace LineContactTest;

namespace
{

// columns x rows disks of radius 1 to 3 cm on a jittered 6.5 cm grid in a closed box, at rock
// stiffness and with friction, falling under gravity: the rows meet the floor and each other in the
// first steps, and a step's later passes close, lock and free a few contacts.
CTaskModel FallingPile(int columns, int rows)
{
    const double pitch = 0.065, width = columns * pitch, height = 2 * rows * pitch;
    CTaskModel task = FreeRunningTask(1e-4, 1e-8, -1, -1, width + 1, height + 1);
    std::mt19937 random(5);
    std::uniform_real_distribution<double> size(0.02, 0.03), unit(-1.0, 1.0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            CTaskDisk d;
            d.Selected = 1;
            d.Radius = size(random);
            const double room = 0.9 * (0.5 * pitch - d.Radius);
            d.X = pitch * (c + 0.5) + room * unit(random);
            d.Y = pitch * (r + 0.5) + room * unit(random);
            d.Density = 2600, d.YoungModulus = 1e10, d.FrictionalCoefficient = 0.5;
            d.AntiRollingCoefficient = 0, d.VelocityReductionIndex = 0;
            d.GravityX = 0, d.GravityY = -9.8;
            task.TaskDisks.push_back(d);
        }
    const auto wall = [](double x1, double y1, double x2, double y2) {
        CTaskFixedLine line = FixedLineBetween(x1, y1, x2, y2);
        line.YoungModulus = 5e9, line.FrictionalCoefficient = 0.5;
        line.VelocityReductionIndex = 0, line.AntiRollingCoefficient = 0;
        return line;
    };
    task.TaskFixedLines = LineContactTest::ClosedBox(width, height, wall);
    return task;
}

} // namespace

// The two runs take the same steps with every pass solved whole until the first step whose later
// passes the other run solves near their changes; that step ends where the whole solves end it,
// within the solver's error (1e-8 of g·z: some 1e-4 of the step's motion), with as many passes.
TEST(LaterPasses, ASettlingPileSolvedNearItsChangesEndsItsStepAsSolvedWhole)
{
    CLineContactRun whole(FallingPile(64, 32)), near(FallingPile(64, 32));
    whole.Sequence().Kernel.d_SolveLocalPasses = 0;
    int step = 0;
    for (; step < 1500 && near.Sequence().LocalSolveCount() == 0; ++step)
    {
        whole.Step();
        near.Step();
    }
    ASSERT_GT(near.Sequence().LocalSolveCount(), 0) << "no later pass in " << step << " steps";
    EXPECT_EQ(whole.Sequence().LocalSolveCount(), 0);
    EXPECT_EQ(near.Sequence().LastOpenCloseIterations(), whole.Sequence().LastOpenCloseIterations());
    double apart = 0.0, move = 0.0;
    const CSolverArrays &a = whole.Arrays(), &b = near.Arrays();
    for (std::int32_t i = 0; i < a.DiskCount; ++i)
    {
        apart = std::max(apart, std::hypot(a.DiskX[i] - b.DiskX[i], a.DiskY[i] - b.DiskY[i]));
        move = std::max(move, std::hypot(a.DiskDisplacementIncrementX[i], a.DiskDisplacementIncrementY[i]));
    }
    std::printf("step %d: the disks end at most %.3g m apart, of a largest move of %.3g m\n", step, apart, move);
    EXPECT_GT(apart, 0.0) << "solved otherwise";
    EXPECT_LT(apart, 1e-4 * move);
}
