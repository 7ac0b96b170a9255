// Load-time refusals of movable lines whose motion cannot be evaluated, and non-negative
// dashpots of non-reflecting boundaries.
#include "BoundaryTaskCheck.h"
#include "CSolverArrays.h"
#include "TaskLoadMessages.h"

#include <gtest/gtest.h>

#include <limits>

using namespace DiskDDASolver;

namespace
{

// The line runs from (0,0) to (2,0), so the cases start from a length of 2.
CTaskMovableLine Line(int mode, std::array<double, 6> p)
{
    CTaskMovableLine line;
    line.X1 = 0, line.Y1 = 0, line.X2 = 2, line.Y2 = 0;
    line.MoveMode = mode;
    line.ModeParameter = p;
    return line;
}

} // namespace

// In the start-to-end cases the gap of 2 closes at 1 m/s: a limit of 3 passes the closing time of
// 2 s and is refused, while 1.5 leaves a length of 0.5 and is accepted. When both ends approach,
// the gap closes after 1 s. Ends that move across the line in opposite directions keep their
// distance of 2 along x, so the length never reaches zero.
TEST(BoundaryTaskCheck, MovableLinesThatCannotMoveAreRefusedWithAMessage)
{
    struct CCase
    {
        const char* name;
        CTaskMovableLine line;
        const char* problem; // empty when accepted
    } cases[] = {
        {"default straight line", Line(1, {10, 0, -1, 0, 0, 0}), ""},
        {"zero length",
         [] {
             auto l = Line(1, {10, 0, -1, 0, 0, 0});
             // Moves end 2 onto end 1, so both lie at the origin.
             l.X2 = 0;
             return l;
         }(),
         "长度为零"},
        {"reciprocation interval 0", Line(2, {0, 1, 0, 0, 0, 0}), "时间间隔"},
        {"reciprocation interval negative", Line(2, {-1, 1, 0, 0, 0, 0}), "时间间隔"},
        {"reciprocation interval positive", Line(2, {0.5, 1, 0, 0, 0, 0}), ""},
        {"adaptive target 0", Line(5, {1, 0, -1, 0, 0, 0}), "目标力"},
        {"adaptive target positive", Line(5, {1, 0, -1, 100, 0, 0}), ""},
        // End 1 at rest, end 2 moving towards it at 1 m/s: it arrives after 2 s.
        {"start to end reaching zero length", Line(4, {0, -1, 0, 3, 0, 0}), "缩短为零"},
        {"start to end stopping short of it", Line(4, {0, -1, 0, 1.5, 0, 0}), ""},
        {"start to end passing through", Line(4, {1, 0, -1, 10, 0, 1}), ""},
        {"start to end crossing over", Line(4, {0, -1, 0, 5, 1, 0}), "缩短为零"},
        {"start to end never active", Line(4, {3, -1, 0, 1, 0, 0}), ""},
        {"not a number", Line(3, {1, 0, 0, std::numeric_limits<double>::quiet_NaN(), 0, 0}), "无效数值"},
        {"infinite end point",
         [] {
             auto l = Line(1, {1, 0, 0, 0, 0, 0});
             // The product exceeds the largest double, about 1.8e308, and becomes infinity.
             l.Y2 = 1e308 * 10;
             return l;
         }(),
         "无效数值"},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTaskModel task;
        // An acceptable line comes first, so the refused one has index 1. Movable lines are
        // counted from 0 in the message, unlike bolts, which are counted from 1.
        task.TaskMovableLines = {Line(1, {10, 0, -1, 0, 0, 0}), c.line};
        const std::string problem = CheckMovableLineValues(task);
        // Success is reported differently by the two checks: the first returns an empty text, this
        // one the load's success message. A refusal text is passed on unchanged.
        const std::string loaded = CheckAndTidyBoundaryTaskValues(task);
        if (std::string(c.problem).empty())
        {
            EXPECT_EQ(problem, "");
            EXPECT_EQ(loaded, TaskLoadMessages::kSuccess);
        }
        else
        {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
            // Searching backwards from position 0 can match just at the start, so this tests that
            // the message begins with the prefix and the line's index.
            EXPECT_EQ(problem.rfind(kBoundaryRefusalPrefix + "移动线 1", 0), 0u) << problem;
            EXPECT_EQ(loaded, problem);
        }
    }
}

TEST(BoundaryTaskCheck, DashpotsOfNonReflectingBoundariesAreNeverNegative)
{
    CTaskDisk disk;
    disk.Radius = 0.5;
    disk.Density = 2000;
    // Radius times π/2 times density, about 1570.8; a wave speed of 300 then gives a dashpot of
    // about 471239.
    const double q = 0.5 * 1.5707963267948966 * 2000;
    // The four sign combinations must give the same three dashpots, so the direction of the wave
    // velocity has no influence on the damping.
    for (auto [wx, wy] : {std::pair{300.0, 200.0}, {-300.0, 200.0}, {300.0, -200.0}, {-300.0, -200.0}})
    {
        disk.WaveVelocityX = wx, disk.WaveVelocityY = wy;
        const CNonReflectingDisk d = NonReflectingDampingOf(disk, 3);
        EXPECT_DOUBLE_EQ(d.DampingX, q * 300);
        EXPECT_DOUBLE_EQ(d.DampingY, q * 200);
        EXPECT_DOUBLE_EQ(d.DampingRotation, 500 * q * 0.25 * 0.25);
        EXPECT_EQ(d.Disk, 3);
    }
    CTaskModel task;
    // The tidying changes the task in place. Even a tiny negative speed is turned positive and not
    // rounded to zero.
    disk.WaveVelocityX = -300, disk.WaveVelocityY = -1e-15;
    task.TaskDisks = {disk};
    EXPECT_EQ(CheckAndTidyBoundaryTaskValues(task), TaskLoadMessages::kSuccess);
    EXPECT_EQ(task.TaskDisks[0].WaveVelocityX, 300);
    EXPECT_EQ(task.TaskDisks[0].WaveVelocityY, 1e-15);

    // What the solver arrays make of the tidied task: no negative dashpot.
    task.Settings.CAX2 = task.Settings.CAY2 = 10;
    CSolverArrays arrays;
    BuildSolverArrays(task, arrays);
    ASSERT_EQ(arrays.NonReflectingDisks.size(), 1u);
    EXPECT_GT(arrays.NonReflectingDisks[0].DampingX, 0);
    // The speed of 1e-15 makes this dashpot tiny, so zero is allowed here but a negative value is
    // not.
    EXPECT_GE(arrays.NonReflectingDisks[0].DampingY, 0);
    EXPECT_GT(arrays.NonReflectingDisks[0].DampingRotation, 0);
}
