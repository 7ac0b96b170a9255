// Disks and lines meet only through contacts the step's solve holds: a step that carries a disk
// further than the contact lists reach is taken again, so no two disks end a step overlapped, and no
// disk ends a step in or past a line, without a contact in that step's solve.
#include "LineContactRun.h"
#include "SettlingBoxTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

using namespace DiskDDASolver;
using namespace LineContactTest;

namespace
{

constexpr double kRadius = 0.01;
constexpr double kDensity = 2650;

CTaskModel Task(double timeStep)
{
    CTaskModel task;
    task.Settings.CalculationDynamicGrade = 2;
    task.Settings.TimeStep = timeStep;
    task.Settings.SaveIntervalTime = timeStep;
    task.Settings.CalSpanContMode = 1;
    task.Settings.ConvergenceValue = 1e9;
    task.Settings.UVI = 0;
    task.Settings.SolverError = 1e-12;
    task.Settings.CAX1 = 0, task.Settings.CAY1 = 0, task.Settings.CAX2 = 4, task.Settings.CAY2 = 4;
    return task;
}

// A disk of radius 1 cm without gravity, friction, damping or rolling resistance.
CTaskDisk Disk(double x, double y, double vx, double vy, double youngModulus)
{
    CTaskDisk d;
    d.X = x, d.Y = y, d.Radius = kRadius, d.Density = kDensity, d.YoungModulus = youngModulus;
    d.FrictionalCoefficient = 0, d.VelocityReductionIndex = 0, d.AntiRollingCoefficient = 0;
    d.GravityX = 0, d.GravityY = 0;
    d.InitVelocityX = vx, d.InitVelocityY = vy;
    return d;
}

CTaskFixedLine Line(double x1, double y1, double x2, double y2, double youngModulus)
{
    CTaskFixedLine line = FixedLineBetween(x1, y1, x2, y2);
    line.DX = x2 - x1, line.DY = y2 - y1;
    line.YoungModulus = youngModulus;
    line.FrictionalCoefficient = 0, line.VelocityReductionIndex = 0, line.AntiRollingCoefficient = 0;
    return line;
}

// A movable line in straight motion at (vx, vy).
CTaskMovableLine MovableLine(const CTaskFixedLine& shape, double vx, double vy)
{
    CTaskMovableLine line;
    static_cast<CTaskFixedLine&>(line) = shape;
    line.MoveMode = 1;
    line.ModeParameter = {1.0, vx, vy, 0, 0, 0};
    line.End1VelocityX = line.End2VelocityX = vx;
    line.End1VelocityY = line.End2VelocityY = vy;
    return line;
}

struct CHeadOnCase
{
    double Speed;    // m/s, each disk towards the other
    double TimeStep; // s
    double YoungModulus;
};

void PrintTo(const CHeadOnCase& c, std::ostream* os)
{
    *os << c.Speed << " m/s each, step " << c.TimeStep << " s (" << c.Speed * c.TimeStep / kRadius
        << " radii a step), E " << c.YoungModulus;
}

class HeadOnPair : public ::testing::TestWithParam<CHeadOnCase>
{
};

} // namespace

// Two disks 3 cm apart fly at each other: they never pass into or through each other, no disk
// moves faster than it came, and the pair keeps its momentum. (At steps far longer than the contact
// lasts the scheme leaves little of the rebound: restitution is bounded from above only.)
TEST_P(HeadOnPair, MeetsWithinItsSpringAndNoFasterApart)
{
    const CHeadOnCase& c = GetParam();
    CTaskModel task = Task(c.TimeStep);
    const double gap = 0.03;
    task.TaskDisks = {Disk(1.0, 2.0, c.Speed, 0, c.YoungModulus),
                      Disk(1.0 + 2 * kRadius + gap, 2.0, -c.Speed, 0, c.YoungModulus)};
    CLineContactRun run(task);
    const CSolverArrays& a = run.Arrays();
    // Two equal disks: kn = 2·E·g/R = E, the pair's mass m/2; an undamped spring meeting 2v stops it at
    // 2v·sqrt(m / (2·kn)).
    const double mass = kDensity * M_PI * kRadius * kRadius;
    const double springOverlap = 2 * c.Speed * std::sqrt(mass / 2 / c.YoungModulus);
    const int steps = static_cast<int>(std::ceil(gap / (2 * c.Speed * c.TimeStep))) + 12;
    double largestOverlap = 0, fastest = 0;
    for (int k = 0; k < steps; ++k)
    {
        run.Step();
        const double apart = a.DiskX[1] - a.DiskX[0];
        ASSERT_GT(apart, 0.0) << "the disks passed through each other in step " << k + 1;
        largestOverlap = std::max(largestOverlap, 2 * kRadius - apart);
        fastest = std::max({fastest, std::abs(a.DiskVelocityX[0]), std::abs(a.DiskVelocityX[1])});
        EXPECT_NEAR(a.DiskVelocityX[0] + a.DiskVelocityX[1], 0.0, 1e-9 * c.Speed) << "momentum, step " << k + 1;
    }
    const double restitution = (a.DiskVelocityX[1] - a.DiskVelocityX[0]) / (2 * c.Speed);
    std::printf("largest overlap %.4g of the radius (a spring gives %.4g), restitution %.6f, fastest %.6g m/s, "
                "%lld steps taken again\n",
                largestOverlap / kRadius, springOverlap / kRadius, restitution, fastest,
                static_cast<long long>(run.Sequence().RepeatedStepCount()));
    EXPECT_LE(restitution, 1.0 + 1e-9);
    EXPECT_LE(fastest, c.Speed * (1 + 1e-9)) << "a disk left faster than it came";
    EXPECT_LE(largestOverlap, 1.5 * springOverlap + 1e-3 * kRadius);
    if (c.YoungModulus >= 1e9)
        EXPECT_LT(largestOverlap, 0.1 * kRadius);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadOnPair,
                         ::testing::Values(CHeadOnCase{2, 1e-3, 1e9}, CHeadOnCase{8, 1e-3, 1e8},
                                           CHeadOnCase{20, 1e-3, 1e10}, CHeadOnCase{5, 5e-3, 1e9},
                                           CHeadOnCase{30, 1e-3, 1e11}, CHeadOnCase{15, 1e-3, 1e12}),
                         [](const ::testing::TestParamInfo<CHeadOnCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

namespace
{

struct CPlateCase
{
    double Speed; // m/s, the plate moving up towards the disk
};

void PrintTo(const CPlateCase& c, std::ostream* os) { *os << "plate at " << c.Speed << " m/s"; }

class PlateOntoDisk : public ::testing::TestWithParam<CPlateCase>
{
};

} // namespace

// A plate (a movable line) moving up at 1 to 3 radii a step towards a disk at rest 2.5 cm above it:
// the disk stays above the plate and never moves faster than an elastic bounce gives (twice the
// plate's speed).
TEST_P(PlateOntoDisk, PushesTheDiskAheadOfIt)
{
    const CPlateCase& c = GetParam();
    const double dt = 1e-3, plateY = 1.0;
    CTaskModel task = Task(dt);
    task.TaskDisks = {Disk(2.0, plateY + 0.025, 0, 0, 0.5e9)};
    task.TaskMovableLines = {MovableLine(Line(2.5, plateY, 1.5, plateY, 0.5e9), 0, c.Speed)};
    CLineContactRun run(task);
    const CSolverArrays& a = run.Arrays();
    double fastest = 0;
    for (int k = 0; k < 12; ++k)
    {
        run.Step();
        const double plate = a.SolverMovableLines[0].Y1;
        ASSERT_GT(a.DiskY[0], plate) << "the disk is behind the plate after step " << k + 1;
        fastest = std::max(fastest, std::hypot(a.DiskVelocityX[0], a.DiskVelocityY[0]));
    }
    std::printf("fastest %.6g m/s, %lld steps taken again\n", fastest,
                static_cast<long long>(run.Sequence().RepeatedStepCount()));
    EXPECT_LE(fastest, 2 * c.Speed * (1 + 1e-6));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlateOntoDisk, ::testing::Values(CPlateCase{10}, CPlateCase{20}, CPlateCase{30}),
                         [](const ::testing::TestParamInfo<CPlateCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

// A disk falling at 2 radii a step onto a fixed line and onto a movable line held still stops on it.
TEST(ContactReach, ADiskFallingFastOntoALineStopsOnIt)
{
    for (const bool movable : {false, true})
    {
        SCOPED_TRACE(movable ? "movable line held still" : "fixed line");
        const double dt = 1e-3, speed = 20, lineY = 1.0;
        CTaskModel task = Task(dt);
        task.TaskDisks = {Disk(2.0, lineY + 0.055, 0, -speed, 0.5e9)};
        const CTaskFixedLine shape = Line(2.5, lineY, 1.5, lineY, 0.5e9);
        if (movable)
            task.TaskMovableLines = {MovableLine(shape, 0, 0)};
        else
            task.TaskFixedLines = {shape};
        CLineContactRun run(task);
        const CSolverArrays& a = run.Arrays();
        double lowest = 1e9;
        for (int k = 0; k < 10; ++k)
        {
            run.Step();
            lowest = std::min(lowest, a.DiskY[0] - lineY);
            EXPECT_LE(std::abs(a.DiskVelocityY[0]), speed * (1 + 1e-9)) << "step " << k + 1;
        }
        EXPECT_GT(lowest, 0.5 * kRadius) << "the disk sank into the line";
    }
}

namespace
{

// Pairs of disks overlapped beyond round-off at the end of the last step that have no contact in
// the kernels' lists (which hold the contacts of the step's solve), by a search over all pairs.
int UnlistedOverlaps(const CKernelArrays& k)
{
    int found = 0;
    for (int32_t i = 0; i < k.d_DiskCount; ++i)
        for (int32_t j = i + 1; j < k.d_DiskCount; ++j)
        {
            const double sum = k.d_DiskRadius[i] + k.d_DiskRadius[j];
            if (!(sum - std::hypot(k.d_DiskX[j] - k.d_DiskX[i], k.d_DiskY[j] - k.d_DiskY[i]) > 1e-9 * sum))
                continue;
            const int32_t end = k.d_DiskContactStart[i] + k.d_DiskContactCount[i];
            bool listed = false;
            for (int32_t c = k.d_DiskContactStart[i]; c < end; ++c)
                listed = listed || k.d_ContactOtherDisk[c] == j;
            found += listed ? 0 : 1;
        }
    return found;
}

} // namespace

// A pile of rock-stiff disks dropped into a box at a long step: no pair ever ends a step overlapped
// without a contact in that step's solve.
TEST(ContactReach, APileAtALongStepOverlapsOnlyThroughItsContacts)
{
    const int columns = 12, rows = 16;
    CTaskModel task = SettlingBoxTask(columns, rows, 2e-3, 0);
    task.TaskMovableLines.clear();
    for (std::size_t k = 0; k < task.TaskDisks.size(); ++k)
    {
        CTaskDisk& d = task.TaskDisks[k];
        d.YoungModulus = 1e10;
        d.VelocityReductionIndex = 0;
        d.Y += 0.5 + 0.3 * ((k * 7) % 5) / 5.0; // dropped from half a metre and more, unevenly
        d.InitVelocityX = 0.5 * (static_cast<double>((k * 13) % 7) - 3.0);
    }
    for (CTaskFixedLine& l : task.TaskFixedLines)
        l.YoungModulus = 1e10;
    task.Settings.CAY2 += 1.0;
    CLineContactRun run(task);
    int unseen = 0, firstStep = 0;
    for (int k = 0; k < 150; ++k)
    {
        run.Step();
        const int now = UnlistedOverlaps(run.Sequence().Kernel);
        if (now > 0 && firstStep == 0)
            firstStep = k + 1;
        unseen += now;
    }
    std::printf("%lld steps taken again\n", static_cast<long long>(run.Sequence().RepeatedStepCount()));
    EXPECT_EQ(unseen, 0) << "the first in step " << firstStep;
}
