// Disks and lines meet only through contacts the step's solve holds: a step that carries a disk
// further than the contact lists reach is taken again, so no two disks end a step overlapped, and no
// disk ends a step in or past a line, without a contact in that step's solve.
#include "LineContactRun.h"
#include "ScopedThreadCount.h"
#include "SettlingBoxTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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
    return FreeRunningTask(timeStep, 1e-12, 0, 0, 4, 4);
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


struct CHeadOnCase
{
    double Speed;    // m/s, each disk towards the other
    double TimeStep; // s
    double YoungModulus;
    // Which steps keep their contacts: a step taken again without them starts from the contacts
    // its first solve left, and must miss nothing all the same.
    EStepContactCopy Copy = EStepContactCopy::WhereTheStepMayPassTheReach;
};

void PrintTo(const CHeadOnCase& c, std::ostream* os)
{
    *os << c.Speed << " m/s each, step " << c.TimeStep << " s (" << c.Speed * c.TimeStep / kRadius
        << " radii a step), E " << c.YoungModulus << (c.Copy == EStepContactCopy::Never ? ", no step keeps its contacts" : "");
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
    run.Sequence().SetStepContactCopy(c.Copy);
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
    {
        EXPECT_LT(largestOverlap, 0.1 * kRadius);
    }
    if (c.Copy == EStepContactCopy::Never)
    {
        EXPECT_GT(run.Sequence().RepeatFromSolvedContactsCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadOnPair,
                         ::testing::Values(CHeadOnCase{2, 1e-3, 1e9}, CHeadOnCase{8, 1e-3, 1e8},
                                           CHeadOnCase{20, 1e-3, 1e10}, CHeadOnCase{5, 5e-3, 1e9},
                                           CHeadOnCase{30, 1e-3, 1e11}, CHeadOnCase{15, 1e-3, 1e12},
                                           CHeadOnCase{20, 1e-3, 1e10, EStepContactCopy::Never},
                                           CHeadOnCase{8, 1e-3, 1e8, EStepContactCopy::Never}),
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
    task.TaskMovableLines = {StraightMovingLine(Line(2.5, plateY, 1.5, plateY, 0.5e9), 0, c.Speed)};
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
            task.TaskMovableLines = {StraightMovingLine(shape, 0, 0)};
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

// A disk at rest 9 cm above a fixed line falls through more than a grid cell (4 cm) in each long
// step: it stops on the line, whichever cells it passes on the way.
TEST(ContactReach, ADiskFallingMoreThanACellInAStepStopsOnAFixedLine)
{
    const double lineY = 1.0;
    for (const double dt : {0.1, 0.15, 0.2})
    {
        SCOPED_TRACE("step " + std::to_string(dt) + " s");
        CTaskModel task = Task(dt);
        CTaskDisk disk = Disk(2.0, lineY + 0.09, 0, 0, 0.5e9);
        disk.GravityY = -9.8;
        task.TaskDisks = {disk};
        task.TaskFixedLines = {Line(2.5, lineY, 1.5, lineY, 0.5e9)};
        CLineContactRun run(task);
        const CSolverArrays& a = run.Arrays();
        double lowest = 1e9, farthest = 0, last = a.DiskY[0];
        for (int k = 0; k < 6; ++k)
        {
            run.Step();
            lowest = std::min(lowest, a.DiskY[0] - lineY);
            farthest = std::max(farthest, std::abs(a.DiskY[0] - last));
            last = a.DiskY[0];
        }
        EXPECT_GT(farthest, run.Arrays().GridCellSize) << "the fixture moves the disk less than a cell in a step";
        EXPECT_GT(lowest, 0.5 * kRadius) << "the disk sank into the line or passed it";
    }
}

// A first step taken again applies the initial point loads once: a disk at rest thrown by its
// load into a disk 2.5 cm away (beyond the contact lists' reach) within the first step. The pair
// then carries the momentum of the load's impulse over the sub-step that took it, as a lone disk
// with that load does in a step of that length.
TEST(ContactReach, AFirstStepTakenAgainKeepsItsInitialPointLoads)
{
    const double dt = 1e-3, load = 1e5;
    CTaskModel task = Task(dt);
    task.TaskDisks = {Disk(1.0, 2.0, 0, 0, 1e10), Disk(1.0 + 2 * kRadius + 0.025, 2.0, 0, 0, 1e10)};
    task.TaskDisks[0].InitPointLoadX = load;
    CLineContactRun run(task);
    run.Step();
    ASSERT_EQ(run.Sequence().RepeatedStepCount(), 1) << "the first step is to be taken again, once";
    const double subStep = dt / static_cast<double>(run.Sequence().RepeatSubStepCount());
    const CSolverArrays& a = run.Arrays();
    const double mass = kDensity * M_PI * kRadius * kRadius;
    const double momentum = mass * (a.DiskVelocityX[0] + a.DiskVelocityX[1]);

    CTaskModel lone = Task(subStep);
    lone.TaskDisks = {Disk(1.0, 2.0, 0, 0, 1e10)};
    lone.TaskDisks[0].InitPointLoadX = load;
    CLineContactRun alone(lone);
    alone.Step();
    const double impulse = mass * alone.Arrays().DiskVelocityX[0];
    ASSERT_GT(impulse, 0.0);
    EXPECT_NEAR(momentum, impulse, 1e-6 * impulse);
}

namespace
{

// Pairs of disks overlapped beyond round-off at the end of the last step that have no contact in
// the kernels' lists (which hold the contacts of the step's solve, the frame before's contacts and
// those the step's re-detection found), by a search over all pairs; the deepest such overlap, as a
// share of the smaller radius, in `deepest`.
int UnlistedOverlaps(const CKernelArrays& k, double& deepest)
{
    int found = 0;
    for (int32_t i = 0; i < k.d_DiskCount; ++i)
        for (int32_t j = i + 1; j < k.d_DiskCount; ++j)
        {
            const double sum = k.d_DiskRadius[i] + k.d_DiskRadius[j];
            const double depth = sum - std::hypot(k.d_DiskX[j] - k.d_DiskX[i], k.d_DiskY[j] - k.d_DiskY[i]);
            if (!(depth > 1e-9 * sum))
                continue;
            const int32_t end = k.d_DiskContactStart[i] + k.d_DiskContactCount[i];
            bool listed = false;
            for (int32_t c = k.d_DiskContactStart[i]; c < end; ++c)
                listed = listed || k.d_ContactOtherDisk[c] == j;
            if (!listed)
            {
                ++found;
                deepest = std::max(deepest, depth / std::min(k.d_DiskRadius[i], k.d_DiskRadius[j]));
            }
        }
    return found;
}

// A pile as the settling benchmark lays it out (radii 1 to 3 cm on a jittered 6.5 cm grid, in a
// box of fixed lines twice its height, density 2600, friction 0.5, no damping), its bottom row
// 5 cm above the floor and every disk falling at `speed` (4.43 m/s: after a drop of a metre).
CTaskModel DroppedPileTask(int count, int columns, double stiffness, double speed, double timeStep)
{
    const double spacing = 0.065, drop = 0.05;
    const int rows = (count + columns - 1) / columns;
    const double width = columns * spacing, height = 2.0 * rows * spacing + drop;
    std::uint32_t seed = 12345;
    const auto unit = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
    };
    CTaskModel task = Task(timeStep);
    task.Settings.SolverError = 1e-8;
    task.Settings.UVI = 100;
    for (int k = 0; k < count; ++k)
    {
        const double radius = 0.01 + 0.02 * unit();
        const double room = 0.9 * (0.5 * spacing - radius);
        const double x = spacing * (k % columns + 0.5) + room * (2 * unit() - 1);
        const double y = spacing * (k / columns + 0.5) + room * (2 * unit() - 1) + drop;
        CTaskDisk d = Disk(x, y, 0, -speed, stiffness);
        d.Radius = radius, d.Density = 2600, d.FrictionalCoefficient = 0.5, d.GravityY = -9.8;
        task.TaskDisks.push_back(d);
    }
    const auto wall = [&](double x1, double y1, double x2, double y2) {
        CTaskFixedLine l = Line(x1, y1, x2, y2, 0.5 * stiffness);
        l.FrictionalCoefficient = 0.5;
        return l;
    };
    task.TaskFixedLines = LineContactTest::ClosedBox(width, height, wall);
    task.Settings.CAX1 = -spacing, task.Settings.CAY1 = -spacing;
    task.Settings.CAX2 = width + spacing, task.Settings.CAY2 = height + spacing;
    return task;
}

struct CPileCase
{
    double Speed;     // m/s, every disk falling at the start
    double Stiffness; // N/m, the disks' normal contact stiffness
    EStepContactCopy Copy = EStepContactCopy::WhereTheStepMayPassTheReach;
};

void PrintTo(const CPileCase& c, std::ostream* os)
{
    *os << c.Speed << " m/s, kn " << c.Stiffness
        << (c.Copy == EStepContactCopy::Never    ? ", no step keeps its contacts"
            : c.Copy == EStepContactCopy::Always ? ", every step keeps its contacts"
                                                 : "");
}

class PileAtALongStep : public ::testing::TestWithParam<CPileCase>
{
};

} // namespace

// A pile of 100 disks lands on its floor at a 2 ms step and packs: no pair ever ends a step
// overlapped beyond round-off without a contact in that step's solve. A step taken again starts
// from the contacts it kept when it kept them, and from those its first solve left only otherwise.
TEST_P(PileAtALongStep, OverlapsOnlyThroughItsContacts)
{
    const CPileCase& c = GetParam();
    CLineContactRun run(DroppedPileTask(100, 10, c.Stiffness, c.Speed, 2e-3));
    run.Sequence().SetStepContactCopy(c.Copy);
    int unseen = 0, firstStep = 0;
    double deepest = 0;
    for (int k = 0; k < 60; ++k)
    {
        run.Step();
        const int now = UnlistedOverlaps(run.Sequence().Kernel, deepest);
        if (now > 0 && firstStep == 0)
            firstStep = k + 1;
        unseen += now;
    }
    std::printf("%lld steps taken again\n", static_cast<long long>(run.Sequence().RepeatedStepCount()));
    EXPECT_EQ(unseen, 0) << "the first in step " << firstStep << ", the deepest " << deepest
                         << " of the smaller radius";
    if (c.Copy == EStepContactCopy::Never)
    {
        EXPECT_GT(run.Sequence().RepeatFromSolvedContactsCount(), 0);
    }
    if (c.Copy == EStepContactCopy::Always)
    {
        EXPECT_GT(run.Sequence().RepeatedStepCount(), 0) << "no step was taken again";
        EXPECT_EQ(run.Sequence().RepeatFromSolvedContactsCount(), 0) << "a step that kept its contacts was taken "
                                                                        "again from those its solve left";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PileAtALongStep,
                         ::testing::Values(CPileCase{3.0, 1e10}, CPileCase{4.0, 1e10}, CPileCase{4.43, 1e10},
                                           CPileCase{4.43, 1e11}, CPileCase{4.43, 1e11, EStepContactCopy::Never},
                                           CPileCase{4.43, 1e10, EStepContactCopy::Always}),
                         [](const ::testing::TestParamInfo<CPileCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

namespace
{

// The disks and their contacts of two runs, bit for bit.
void ExpectTheSameBits(const CKernelArrays& a, const CKernelArrays& b)
{
    EXPECT_EQ(a.d_DiskX, b.d_DiskX);
    EXPECT_EQ(a.d_DiskY, b.d_DiskY);
    EXPECT_EQ(a.d_DiskVelocityX, b.d_DiskVelocityX);
    EXPECT_EQ(a.d_DiskVelocityY, b.d_DiskVelocityY);
    EXPECT_EQ(a.d_ContactState, b.d_ContactState);
    EXPECT_EQ(a.d_ContactShearDisplacement, b.d_ContactShearDisplacement);
}

} // namespace

// Steps taken again give the same bits with one and eight threads: a pile wide enough that the
// kernels' loops form a team of eight, in the steps where it lands.
TEST(ContactReach, StepsTakenAgainGiveTheSameBitsWithOneAndEightThreads)
{
    const auto run = [](int threads) {
        const VorexParallel::Testing::CScopedThreadCount count(threads);
        auto pile = std::make_unique<CLineContactRun>(DroppedPileTask(3600, 120, 1e10, 4.43, 2e-3), threads);
        CKernelArrays& k = pile->Sequence().Kernel;
        int32_t smallestTeam = threads;
        for (int step = 0; step < 12; ++step)
        {
            k.d_LargestTeam = 0;
            pile->Step();
            smallestTeam = std::min(smallestTeam, k.d_LargestTeam);
        }
        EXPECT_EQ(smallestTeam, threads) << "the team did not form in every step";
        EXPECT_GT(pile->Sequence().RepeatedStepCount(), 0) << "no step was taken again";
        return pile;
    };
    const auto one = run(1);
    const auto eight = run(8);
    const CKernelArrays& a = one->Sequence().Kernel;
    const CKernelArrays& b = eight->Sequence().Kernel;
    EXPECT_EQ(one->Sequence().RepeatedStepCount(), eight->Sequence().RepeatedStepCount());
    EXPECT_EQ(one->Sequence().RepeatSubStepCount(), eight->Sequence().RepeatSubStepCount());
    ExpectTheSameBits(a, b);
}

namespace
{

// A disk 0 that the step's start does not show travelling far: the first solve carries it many
// radii, past or into what lies on its way.
enum class EPathKind
{
    VelocityJump, // a time-dependent velocity condition jumping from 0 to Speed after the first step
    ConstantLoad, // from rest, pushed by a constant load that moves it Travel radii in its first step
    HeadOn,       // disk 1 flying at disk 0 as fast
    ShortLine,    // a 2 cm fixed line across the way
    Corner,       // the outer corner of two 10 cm fixed lines (an L), the disk heading at it slantwise
    Glancing,     // disk 1 flying at disk 0 as fast, centres 1.9 radii apart sideways (0.1 radii overlap)
    LineEnd,      // from rest beside the end of a 20 cm fixed line, pushed down by a constant load past it
};

struct CPathCase
{
    EPathKind Kind;
    double Speed;    // m/s (VelocityJump, HeadOn, ShortLine, Corner)
    double TimeStep; // s
    double Gap;      // m, surface to surface (or to the line; LineEnd: to the line's level) at the start
    int Steps;
    double Travel = 0;          // radii in the first step (ConstantLoad, LineEnd)
    int RepeatDepthLimit = -1;  // levels of taking a step again (-1: the solver's own)
    double Beyond = 0.5;        // LineEnd: radii from the line's end to the centre along the line
};

void PrintTo(const CPathCase& c, std::ostream* os)
{
    static const char* const kinds[] = {"velocity condition", "constant load", "head-on pair", "short line",
                                        "corner", "glancing pair", "line end"};
    *os << kinds[static_cast<int>(c.Kind)] << ", step " << c.TimeStep << " s, " << c.Gap / kRadius
        << " radii apart, ";
    if (c.Kind == EPathKind::LineEnd)
        *os << c.Beyond << " radii beyond the end, ";
    if (c.Kind == EPathKind::ConstantLoad || c.Kind == EPathKind::LineEnd)
        *os << c.Travel << " radii in the first step";
    else
        *os << c.Speed * c.TimeStep / kRadius << " radii a step";
    if (c.RepeatDepthLimit >= 0)
        *os << ", taken again " << c.RepeatDepthLimit << " levels deep at most";
}

class PathThroughAStep : public ::testing::TestWithParam<CPathCase>
{
};

constexpr double kMass = kDensity * M_PI * kRadius * kRadius;
constexpr double kLineX = 5.0, kPathY = 2.0;
// Glancing: the sideways offset of the centres, in radii.
constexpr double kGlancingOffset = 1.9;

CTaskModel PathTask(const CPathCase& c)
{
    CTaskModel task = FreeRunningTask(c.TimeStep, 1e-12, 0, 0, 10, 4);
    const double stiff = 1e12;
    const double x0 = kLineX - kRadius - c.Gap;
    switch (c.Kind)
    {
    case EPathKind::VelocityJump:
        task.TaskDisks = {Disk(x0, kPathY, 0, 0, stiff), Disk(x0 + 2 * kRadius + c.Gap, kPathY, 0, 0, stiff)};
        task.TimeDependentVelocities = {
            {.DiskIds = {0}, .DirectionX = 1, .DirectionY = 0, .Times = {0, c.TimeStep, 100}, .Values = {0, c.Speed, c.Speed}}};
        break;
    case EPathKind::ConstantLoad:
        // From rest a load F moves a disk F·Δt²/(2m) in the first step.
        task.TaskDisks = {Disk(x0, kPathY, 0, 0, stiff), Disk(x0 + 2 * kRadius + c.Gap, kPathY, 0, 0, stiff)};
        task.TaskDisks[0].ConstantPointLoadX = c.Travel * kRadius * 2 * kMass / (c.TimeStep * c.TimeStep);
        break;
    case EPathKind::HeadOn:
        task.TaskDisks = {Disk(x0, kPathY, c.Speed, 0, stiff), Disk(x0 + 2 * kRadius + c.Gap, kPathY, -c.Speed, 0, stiff)};
        break;
    case EPathKind::ShortLine:
        task.TaskDisks = {Disk(x0, kPathY, c.Speed, 0, stiff)};
        task.TaskFixedLines = {Line(kLineX, kPathY - kRadius, kLineX, kPathY + kRadius, stiff)};
        break;
    case EPathKind::Corner:
    {
        // Along the diagonal, from the lower left, at the corner point (kLineX, kPathY).
        const double along = (kRadius + c.Gap) / std::sqrt(2.0), v = c.Speed / std::sqrt(2.0);
        task.TaskDisks = {Disk(kLineX - along, kPathY - along, v, v, stiff)};
        task.TaskFixedLines = {Line(kLineX, kPathY, kLineX, kPathY + 0.1, stiff),
                               Line(kLineX + 0.1, kPathY, kLineX, kPathY, stiff)};
        break;
    }
    case EPathKind::Glancing:
        task.TaskDisks = {Disk(x0, kPathY, c.Speed, 0, stiff),
                          Disk(x0 + 2 * kRadius + c.Gap, kPathY + kGlancingOffset * kRadius, -c.Speed, 0, stiff)};
        break;
    case EPathKind::LineEnd:
        // Beyond the end (kLineX, kPathY) of a line along the x axis, the load downwards.
        task.TaskDisks = {Disk(kLineX + c.Beyond * kRadius, kPathY + kRadius + c.Gap, 0, 0, stiff)};
        task.TaskDisks[0].ConstantPointLoadY = -c.Travel * kRadius * 2 * kMass / (c.TimeStep * c.TimeStep);
        task.TaskFixedLines = {Line(kLineX - 0.2, kPathY, kLineX, kPathY, stiff)};
        // A disk placed across the end starts, as the pre-processor exports it, with a record of the
        // line whose reference distance is the centre's distance from the end (here a hair less, so
        // that the record does not touch at the start whatever the rounding).
        if (const double start = std::hypot(c.Beyond * kRadius, kRadius + c.Gap); start < kRadius)
        {
            CTaskDiskFixedLineContact record;
            record.Line = 0;
            record.ReferenceDistance = start * (1 - 1e-9);
            task.TaskDisks[0].DiskFixedLineContacts = {record};
        }
        break;
    }
    return task;
}

double KineticEnergy(const CSolverArrays& a)
{
    double e = 0;
    for (std::size_t i = 0; i < a.DiskX.size(); ++i)
        e += 0.5 * kMass * (a.DiskVelocityX[i] * a.DiskVelocityX[i] + a.DiskVelocityY[i] * a.DiskVelocityY[i]);
    return e;
}

} // namespace

// A disk whose path through a step crosses another disk or a line meets it in that step's solve
// (the step is taken again until it does): it never passes through, a struck disk moves on ahead,
// no collision gains kinetic energy and a disk driven at a speed throws no disk faster than twice
// that speed. Where the levels of taking a step again run out first, the step is counted and said.
TEST_P(PathThroughAStep, MeetsWhatLiesOnItsWay)
{
    const CPathCase& c = GetParam();
    CLineContactRun run(PathTask(c));
    if (c.RepeatDepthLimit >= 0)
        run.Sequence().SetRepeatDepthLimit(c.RepeatDepthLimit);
    const CSolverArrays& a = run.Arrays();
    const bool pair = c.Kind == EPathKind::VelocityJump || c.Kind == EPathKind::ConstantLoad || c.Kind == EPathKind::HeadOn;
    const double startEnergy = KineticEnergy(a);
    bool passed = false;
    double fastest = 0;
    for (int k = 0; k < c.Steps; ++k)
    {
        run.Step();
        const bool beyond = c.Kind == EPathKind::Corner ? a.DiskX[0] > kLineX && a.DiskY[0] > kPathY : a.DiskX[0] > kLineX;
        // A glancing pair or a disk beside the line's end passes by once it is struck: passing
        // untouched is passing through.
        const bool untouched = c.Kind == EPathKind::Glancing ? a.DiskVelocityY[0] == 0.0 : a.DiskVelocityX[0] == 0.0;
        if (c.Kind == EPathKind::Glancing)
            passed = passed || (a.DiskX[1] < a.DiskX[0] && untouched);
        else if (c.Kind == EPathKind::LineEnd)
            passed = passed || (a.DiskY[0] < kPathY && untouched);
        else
            passed = passed || (pair ? a.DiskX[1] < a.DiskX[0] : beyond);
        for (std::size_t i = 0; i < a.DiskX.size(); ++i)
            fastest = std::max(fastest, std::hypot(a.DiskVelocityX[i], a.DiskVelocityY[i]));
    }
    const std::int64_t unseen = run.Sequence().UnseenContactStepCount();
    std::printf("%s, disk 0 at %.4g m (line or partner at %.4g m), fastest %.6g m/s, kinetic energy %.6g J from "
                "%.6g J, %lld steps taken again in %lld sub-steps, %lld steps left with contacts unseen\n",
                passed ? "passed through" : "met", a.DiskX[0] - kLineX, pair ? a.DiskX[1] - kLineX : 0.0, fastest,
                KineticEnergy(a), startEnergy, static_cast<long long>(run.Sequence().RepeatedStepCount()),
                static_cast<long long>(run.Sequence().RepeatSubStepCount()), static_cast<long long>(unseen));
    if (c.RepeatDepthLimit == 0)
    {
        // Nothing may be taken again: the pass is counted, in the cap row and the timing report.
        EXPECT_GT(unseen, 0);
        EXPECT_NE(run.Text(kIterationCapKey).find("，" + std::to_string(unseen) + " 时步留有未检出接触"),
                  std::string::npos)
            << run.Text(kIterationCapKey);
        EXPECT_NE(run.Sequence().RepeatedStepsLine().find("; " + std::to_string(unseen) + " steps still left"),
                  std::string::npos)
            << run.Sequence().RepeatedStepsLine();
        return;
    }
    EXPECT_FALSE(passed);
    EXPECT_EQ(unseen, 0);
    EXPECT_EQ(run.Text(kIterationCapKey).find("未检出接触"), std::string::npos) << run.Text(kIterationCapKey);
    if (pair)
    {
        EXPECT_GT(a.DiskVelocityX[1], 0.0) << "the partner was never struck";
    }
    if (c.Kind == EPathKind::VelocityJump)
    {
        EXPECT_LE(fastest, 2 * c.Speed * (1 + 1e-6));
    }
    if (c.Kind == EPathKind::Glancing)
    {
        EXPECT_LT(a.DiskVelocityY[0], 0.0) << "disk 0 was not pushed away from disk 1";
        EXPECT_GT(a.DiskVelocityY[1], 0.0) << "disk 1 was not pushed away from disk 0";
    }
    if (c.Kind == EPathKind::LineEnd)
    {
        EXPECT_GT(a.DiskVelocityX[0], 0.0) << "the line's end did not push the disk away";
    }
    if (c.Kind == EPathKind::HeadOn || c.Kind == EPathKind::ShortLine || c.Kind == EPathKind::Corner ||
        c.Kind == EPathKind::Glancing)
    {
        EXPECT_LE(KineticEnergy(a), startEnergy * (1 + 1e-9)) << "a collision gained energy";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathThroughAStep,
    ::testing::Values(CPathCase{EPathKind::VelocityJump, 300, 1e-3, 0.18, 4},
                      CPathCase{EPathKind::VelocityJump, 100, 10e-3, 0.18, 4},
                      CPathCase{EPathKind::ConstantLoad, 0, 1e-3, 2.5 * kRadius, 3, 8},
                      CPathCase{EPathKind::HeadOn, 2000, 1e-3, 0.5, 2},
                      CPathCase{EPathKind::ShortLine, 2000, 1e-3, 0.5, 2},
                      CPathCase{EPathKind::Corner, 2000, 1e-3, 0.5, 2},
                      CPathCase{EPathKind::HeadOn, 2000, 1e-3, 0.5, 2, 0, 0},
                      // Past the sub-step cap (64 sub-steps of 1.5625 and of 1.25 radii), no sub-step
                      // ends with the pair overlapped at 1000 m/s; one does at 800 m/s.
                      CPathCase{EPathKind::Glancing, 1000, 1e-3, 0.5, 2},
                      CPathCase{EPathKind::Glancing, 800, 1e-3, 0.5, 2},
                      // Within the search's tolerance of the line (it holds a record of it), and 3
                      // radii above it (it does not).
                      CPathCase{EPathKind::LineEnd, 0, 1e-3, 0.05 * kRadius, 3, 2.1},
                      CPathCase{EPathKind::LineEnd, 0, 1e-3, 2 * kRadius, 3, 2.1},
                      // Placed across the end (0.2 radii beyond it, 0.3 above its level: the end 64 %
                      // of a radius inside), passing it 80 % deep at less than the search's tolerance
                      // a step, and at more; grazing it 5 % deep (0.95 radii beyond, 0.25 above); and
                      // passing it with no step taken again, counted and said.
                      CPathCase{EPathKind::LineEnd, 0, 1e-3, -0.7 * kRadius, 3, 0.9, -1, 0.2},
                      CPathCase{EPathKind::LineEnd, 0, 1e-3, -0.7 * kRadius, 3, 1.2, -1, 0.2},
                      CPathCase{EPathKind::LineEnd, 0, 1e-3, -0.75 * kRadius, 3, 0.6, -1, 0.95},
                      CPathCase{EPathKind::LineEnd, 0, 1e-3, -0.7 * kRadius, 3, 0.9, 0, 0.2}),
    [](const ::testing::TestParamInfo<CPathCase>& info) { return "Case" + std::to_string(info.index); });

// A step taken again from the contacts its first solve left (the step did not keep them) starts
// from the friction state the step began with: a locked contact that slid in the discarded passes
// keeps its shear displacement. The dropped pile with friction, whose landing steps are taken
// again, gives the same bits whether its steps keep their contacts or not.
TEST(ContactReach, AStepTakenAgainFromItsSolvedContactsStartsFromTheFrictionItBeganWith)
{
    const auto run = [](EStepContactCopy copy) {
        auto pile = std::make_unique<CLineContactRun>(DroppedPileTask(100, 10, 1e10, 4.43, 2e-3));
        pile->Sequence().SetStepContactCopy(copy);
        pile->Steps(40);
        EXPECT_GT(pile->Sequence().RepeatedStepCount(), 0) << "no step was taken again";
        return pile;
    };
    const auto kept = run(EStepContactCopy::Always);
    const auto solved = run(EStepContactCopy::Never);
    EXPECT_EQ(solved->Sequence().RepeatFromSolvedContactsCount(), solved->Sequence().RepeatedStepCount());
    const CKernelArrays& a = kept->Sequence().Kernel;
    const CKernelArrays& b = solved->Sequence().Kernel;
    EXPECT_EQ(kept->Sequence().RepeatedStepCount(), solved->Sequence().RepeatedStepCount());
    EXPECT_EQ(kept->Sequence().SolveIterationCount(), solved->Sequence().SolveIterationCount());
    ExpectTheSameBits(a, b);
}
