// A movable line meets every disk its motion in a step sweeps over, translating or turning: the
// disk is in that step's solve, or the step is taken again in sub-steps. A disk struck by a line
// stays on the side it started on and never leaves faster than twice the line's speed at the point
// struck (an elastic bounce off a rigid wall).
#include "LineContactRun.h"
#include "SettlingBoxTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

using namespace DiskDDASolver;
using namespace LineContactTest;

namespace
{

constexpr double kRadius = 0.01;
constexpr double kDensity = 2650;
// A disk and a line of E 0.5e9 meet with kn = 1e9.
constexpr double kYoungModulus = 0.5e9;

CTaskModel Task(double timeStep) { return FreeRunningTask(timeStep, 1e-12, 0, 0, 4, 4); }

CTaskDisk RestingDisk(double x, double y) { return FreeDisk(x, y, kRadius, kDensity, kYoungModulus); }

// Distance from (x, y) to the segment of a movable line as it stands.
double DistanceToLine(const CSolverMovableLine& l, double x, double y)
{
    const double dx = l.X2 - l.X1, dy = l.Y2 - l.Y1;
    const double t = std::clamp(((x - l.X1) * dx + (y - l.Y1) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - (l.X1 + t * dx), y - (l.Y1 + t * dy));
}

struct CPlateCase
{
    const char* Name;
    double Speed;    // m/s, the plate moving up towards the disk
    double TimeStep; // s
    double Apart;    // m, from the plate to the disk's centre at the start
    int Steps;
};

void PrintTo(const CPlateCase& c, std::ostream* os) { *os << c.Name; }

class FastPlateOntoDisk : public ::testing::TestWithParam<CPlateCase>
{
};

} // namespace

// A plate moving up several radii a step towards a disk at rest above it: the disk is struck and
// stays above the plate, never faster than twice the plate's speed.
TEST_P(FastPlateOntoDisk, StrikesTheDiskAndKeepsItAhead)
{
    const CPlateCase& c = GetParam();
    const double plateY = 1.0;
    CTaskModel task = Task(c.TimeStep);
    task.TaskDisks = {RestingDisk(2.0, plateY + c.Apart)};
    task.TaskMovableLines = {StraightMovingLine(FrictionlessLine(2.5, plateY, 1.5, plateY, kYoungModulus), 0, c.Speed)};
    CLineContactRun run(task);
    const CSolverArrays& a = run.Arrays();
    double fastest = 0, deepest = 0, ahead = 0;
    int behindStep = 0;
    for (int k = 0; k < c.Steps; ++k)
    {
        run.Step();
        ahead = a.DiskY[0] - a.SolverMovableLines[0].Y1;
        if (!(ahead > 0) && behindStep == 0)
            behindStep = k + 1;
        deepest = std::max(deepest, kRadius - ahead);
        fastest = std::max(fastest, std::hypot(a.DiskVelocityX[0], a.DiskVelocityY[0]));
    }
    std::printf("%s: last speed %.4g m/s, fastest %.4g m/s, the disk %s the plate (%.4g m), deepest overlap "
                "%.4g of the radius, %lld steps taken again\n",
                c.Name, std::hypot(a.DiskVelocityX[0], a.DiskVelocityY[0]), fastest, ahead > 0 ? "ahead of" : "behind",
                ahead, deepest / kRadius, static_cast<long long>(run.Sequence().RepeatedStepCount()));
    EXPECT_EQ(behindStep, 0) << "the disk is behind the plate after step " << behindStep;
    EXPECT_GT(fastest, 0.5 * c.Speed) << "the plate never struck the disk";
    EXPECT_LE(fastest, 2 * c.Speed * (1 + 1e-6)) << "faster than an elastic bounce";
    EXPECT_LT(deepest, 0.1 * kRadius);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FastPlateOntoDisk,
    ::testing::Values(CPlateCase{"5 radii a step (50 m/s, 1 ms), 2.5 cm apart", 50, 1e-3, 0.025, 6},
                      CPlateCase{"8 radii a step (80 m/s, 1 ms), 2.5 cm apart", 80, 1e-3, 0.025, 6},
                      CPlateCase{"10 radii a step (20 m/s, 5 ms), 2.5 cm apart", 20, 5e-3, 0.025, 8},
                      CPlateCase{"10 radii a step (20 m/s, 5 ms), 5 cm apart", 20, 5e-3, 0.05, 8}),
    [](const ::testing::TestParamInfo<CPlateCase>& info) { return "Case" + std::to_string(info.index); });

// A 2 cm plate sweeping along its own line at 5 radii a step passes, within one step, a disk at rest
// whose centre is half a radius above that line: its end strikes the disk, which leaves no faster
// than twice the plate's speed and never lies across the plate.
TEST(MovableLineReach, APlateSweepingAlongItsLineStrikesADiskItPasses)
{
    const double speed = 50, dt = 1e-3, lineY = 1.0;
    CTaskModel task = Task(dt);
    task.TaskDisks = {RestingDisk(2.0, lineY + 0.5 * kRadius)};
    task.TaskMovableLines = {StraightMovingLine(FrictionlessLine(1.965, lineY, 1.985, lineY, kYoungModulus), speed, 0)};
    CLineContactRun run(task);
    const CSolverArrays& a = run.Arrays();
    double fastest = 0, deepest = 0;
    for (int k = 0; k < 3; ++k)
    {
        run.Step();
        deepest = std::max(deepest, kRadius - DistanceToLine(a.SolverMovableLines[0], a.DiskX[0], a.DiskY[0]));
        fastest = std::max(fastest, std::hypot(a.DiskVelocityX[0], a.DiskVelocityY[0]));
    }
    std::printf("last speed %.4g m/s, fastest %.4g m/s, the disk at (%.4g, %.4g), deepest overlap %.4g of the "
                "radius, %lld steps taken again\n",
                std::hypot(a.DiskVelocityX[0], a.DiskVelocityY[0]), fastest, a.DiskX[0], a.DiskY[0], deepest / kRadius,
                static_cast<long long>(run.Sequence().RepeatedStepCount()));
    EXPECT_GT(fastest, 0.1 * speed) << "the plate passed the disk untouched";
    EXPECT_LE(fastest, 2 * speed * (1 + 1e-6)) << "faster than an elastic bounce";
    EXPECT_GT(a.DiskY[0], lineY) << "the disk was pushed across the plate's line";
    EXPECT_LT(deepest, 0.1 * kRadius);
}

namespace
{

struct CTurningCase
{
    const char* Name;
    double TipTravel; // radii a step of the line's tips
};

void PrintTo(const CTurningCase& c, std::ostream* os) { *os << c.Name; }

class TurningLineOntoDisk : public ::testing::TestWithParam<CTurningCase>
{
};

} // namespace

// A 0.2 m line turning counter-clockwise about its centre (mode 3, 1 ms steps) towards a disk at
// rest 8 cm from the centre, 1 cm clear of the line: the disk is struck, stays ahead of the line
// while the line can reach it, and never leaves faster than twice the line's speed where it can
// touch the disk (ω times the disk's distance from the centre plus its radius).
TEST_P(TurningLineOntoDisk, StrikesTheDiskAndKeepsItAhead)
{
    const CTurningCase& c = GetParam();
    const double dt = 1e-3, cx = 2.0, cy = 2.0, half = 0.1, reach = 0.08;
    const double omega = c.TipTravel * kRadius / dt / half;
    const double angle = std::asin((2 * kRadius) / reach);
    CTaskModel task = Task(dt);
    task.TaskDisks = {RestingDisk(cx + reach * std::cos(angle), cy + reach * std::sin(angle))};
    CTaskMovableLine line;
    static_cast<CTaskFixedLine&>(line) = FrictionlessLine(cx - half, cy, cx + half, cy, kYoungModulus);
    line.MoveMode = 3;
    line.ModeParameter = {0, 0, 0, omega, cx, cy};
    line.End1VelocityX = 0, line.End1VelocityY = -omega * half;
    line.End2VelocityX = 0, line.End2VelocityY = omega * half;
    task.TaskMovableLines = {line};
    CLineContactRun run(task);
    const CSolverArrays& a = run.Arrays();
    double fastest = 0, bound = 0, deepest = 0;
    int behindStep = 0;
    bool ahead = true; // the last step that ended with the disk within the line's reach
    for (int k = 0; k < 8; ++k)
    {
        const double before = std::hypot(a.DiskX[0] - cx, a.DiskY[0] - cy);
        run.Step();
        const double after = std::hypot(a.DiskX[0] - cx, a.DiskY[0] - cy);
        const CSolverMovableLine& l = a.SolverMovableLines[0];
        // Ahead: counter-clockwise of the half of the line nearer the disk.
        const double cross = (l.X2 - l.X1) * (a.DiskY[0] - l.Y1) - (l.Y2 - l.Y1) * (a.DiskX[0] - l.X1);
        const bool nearEnd2 = (a.DiskX[0] - cx) * (l.X2 - l.X1) + (a.DiskY[0] - cy) * (l.Y2 - l.Y1) > 0;
        if (std::min(before, after) < half + kRadius)
        {
            ahead = nearEnd2 ? cross > 0 : cross < 0;
            if (!ahead && behindStep == 0)
                behindStep = k + 1;
            deepest = std::max(deepest, kRadius - DistanceToLine(l, a.DiskX[0], a.DiskY[0]));
        }
        const double speed = std::hypot(a.DiskVelocityX[0], a.DiskVelocityY[0]);
        fastest = std::max(fastest, speed);
        const double limit = 2 * omega * (std::min(std::max(before, after), half) + kRadius);
        bound = std::max(bound, limit);
        EXPECT_LE(speed, limit * (1 + 1e-6)) << "faster than an elastic bounce off the line, step " << k + 1;
    }
    std::printf("%s: last speed %.4g m/s, fastest %.4g m/s (twice the line's speed at the disk: %.4g m/s), the "
                "disk %s the line while within its reach, deepest overlap %.4g of the radius, %lld steps taken again\n",
                c.Name, std::hypot(a.DiskVelocityX[0], a.DiskVelocityY[0]), fastest, bound,
                ahead ? "ahead of" : "behind", deepest / kRadius,
                static_cast<long long>(run.Sequence().RepeatedStepCount()));
    EXPECT_EQ(behindStep, 0) << "the disk is behind the line after step " << behindStep;
    EXPECT_GT(fastest, 0.5 * omega * reach) << "the line never struck the disk";
    EXPECT_LT(deepest, 0.1 * kRadius);
}

INSTANTIATE_TEST_SUITE_P(Cases, TurningLineOntoDisk,
                         ::testing::Values(CTurningCase{"tips at 1 radius a step (10 m/s)", 1},
                                           CTurningCase{"tips at 3 radii a step (30 m/s)", 3}),
                         [](const ::testing::TestParamInfo<CTurningCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

namespace
{

struct CFarTurnCase
{
    const char* Name;
    double TipTravel;    // radii a step of the line's tips
    double TimeStep;     // s
    double YoungModulus; // of the line and of the disk
    double Reach;        // m, from the turning centre to the disk's centre
    double AngleAhead;   // degrees, the disk's polar angle about the centre, counter-clockwise of end 2
    int Steps;
};

void PrintTo(const CFarTurnCase& c, std::ostream* os) { *os << c.Name; }

class LineTurningFarInAStep : public ::testing::TestWithParam<CFarTurnCase>
{
};

} // namespace

// A 0.2 m line turning counter-clockwise about its centre (mode 3) by up to more than half a turn a
// step past a disk at rest, with no gravity and no friction. A frictionless line through the centre pushes
// the disk only forwards about the centre: the disk's angular momentum about the centre never turns
// negative, its polar angle never goes back, and it never leaves faster than twice the speed of the
// line's tips, the fastest points of the line.
TEST_P(LineTurningFarInAStep, PushesTheDiskOnlyForwards)
{
    const CFarTurnCase& c = GetParam();
    const double cx = 2.0, cy = 2.0, half = 0.1;
    const double tipSpeed = c.TipTravel * kRadius / c.TimeStep, omega = tipSpeed / half;
    const double start = c.AngleAhead * std::acos(-1.0) / 180;
    CTaskModel task = Task(c.TimeStep);
    task.TaskDisks = {
        FreeDisk(cx + c.Reach * std::cos(start), cy + c.Reach * std::sin(start), kRadius, kDensity, c.YoungModulus)};
    CTaskMovableLine line;
    static_cast<CTaskFixedLine&>(line) = FrictionlessLine(cx - half, cy, cx + half, cy, c.YoungModulus);
    line.MoveMode = 3;
    line.ModeParameter = {0, 0, 0, omega, cx, cy};
    line.End1VelocityX = 0, line.End1VelocityY = -omega * half;
    line.End2VelocityX = 0, line.End2VelocityY = omega * half;
    task.TaskMovableLines = {line};
    CLineContactRun run(task);
    const CSolverArrays& a = run.Arrays();
    // Angular momentum per unit mass; round-off of the solve: a share of what the tips can give.
    const double momentumTolerance = 1e-9 * c.Reach * 2 * tipSpeed;
    double angle = start, leastStep = 0, fastest = 0, leastMomentum = 0;
    std::string path = std::to_string(static_cast<int>(std::lround(c.AngleAhead)));
    // The step in which the line's half behind the disk passes the disk's first polar angle.
    const int passing = static_cast<int>(std::ceil(start / (omega * c.TimeStep)));
    for (int k = 0; k < c.Steps; ++k)
    {
        run.Step();
        const double rx = a.DiskX[0] - cx, ry = a.DiskY[0] - cy;
        const double vx = a.DiskVelocityX[0], vy = a.DiskVelocityY[0];
        // The polar angle unwrapped: the step's change taken within half a turn.
        const double turned = std::remainder(std::atan2(ry, rx) - angle, 2 * std::acos(-1.0));
        angle += turned;
        path += " " + std::to_string(static_cast<int>(std::lround(angle * 180 / std::acos(-1.0))));
        fastest = std::max(fastest, std::hypot(vx, vy));
        if (k + 1 == passing)
        {
            EXPECT_GT(fastest, 0.1 * omega * c.Reach) << "the line passed the disk unstruck in step " << passing;
        }
        // Until the disk can have reached the calculation area's edges, 2 m from the centre.
        if (!(std::hypot(rx, ry) < 1.0))
            continue;
        leastStep = std::min(leastStep, turned);
        const double momentum = rx * vy - ry * vx;
        leastMomentum = std::min(leastMomentum, momentum);
        EXPECT_GE(momentum, -momentumTolerance) << "angular momentum against the turn after step " << k + 1;
    }
    std::printf(
        "%s: polar angle %s deg, least angular momentum %.4g m2/s (per unit mass), fastest %.4g m/s (twice the tips' "
        "speed: %.4g m/s), %lld steps taken again, %lld left with contacts unseen\n",
        c.Name, path.c_str(), leastMomentum, fastest, 2 * tipSpeed,
        static_cast<long long>(run.Sequence().RepeatedStepCount()),
        static_cast<long long>(run.Sequence().UnseenContactStepCount()));
    EXPECT_GE(leastStep, -1e-9) << "the disk went back about the turning centre";
    EXPECT_LE(fastest, 2 * tipSpeed * (1 + 1e-6)) << "faster than an elastic bounce off the line's tip";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineTurningFarInAStep,
    ::testing::Values(
        CFarTurnCase{"tips at 30 radii a step (60 m/s, 5 ms, 172 deg a step), disk 8 cm out, 60 deg ahead", 30, 5e-3,
                     1e10, 0.08, 60, 6},
        CFarTurnCase{"tips at 30 radii a step (300 m/s, 1 ms, 172 deg a step), disk 8 cm out, 60 deg ahead", 30, 1e-3,
                     1e10, 0.08, 60, 6},
        CFarTurnCase{"tips at 12 radii a step (120 m/s, 1 ms, 69 deg a step), disk 8 cm out, 60 deg ahead", 12, 1e-3,
                     1e9, 0.08, 60, 6},
        CFarTurnCase{"tips at 5 radii a step (50 m/s, 1 ms), disk just beyond the tip, 60 deg ahead", 5, 1e-3, 1e9,
                     0.105, 60, 8},
        CFarTurnCase{"tips at 35 radii a step (70 m/s, 5 ms, 200 deg a step), disk 8 cm out, 60 deg ahead", 35, 5e-3,
                     1e10, 0.08, 60, 6}),
    [](const ::testing::TestParamInfo<CFarTurnCase>& info) { return "Case" + std::to_string(info.index); });

namespace
{

struct CSqueezeCase
{
    const char* Name;
    double YoungModulus; // of the plate and of the disk
};

void PrintTo(const CSqueezeCase& c, std::ostream* os) { *os << c.Name; }

class PlateSqueezingADiskIntoTheAreaEdge : public ::testing::TestWithParam<CSqueezeCase>
{
};

} // namespace

// A 2 m plate rising at 20 radii a step (200 m/s, 1 ms) carries a disk into the calculation area's
// top edge. Squeezed between a prescribed plate and a fixed edge, the disk cannot stay in front of
// the plate and clear of the edge: it ends in the plate, or is carried through the edge out of the
// area (and reported); the steps that leave it so are counted and said, in the cap row and in the
// timing report.
TEST_P(PlateSqueezingADiskIntoTheAreaEdge, IsCountedAndSaid)
{
    const CSqueezeCase& c = GetParam();
    const double speed = 200, dt = 1e-3, top = 4.0, plateY = 3.7;
    CTaskModel task = Task(dt);
    task.TaskDisks = {FreeDisk(2.0, 3.85, kRadius, kDensity, c.YoungModulus)};
    task.TaskMovableLines = {StraightMovingLine(FrictionlessLine(3.0, plateY, 1.0, plateY, c.YoungModulus), 0, speed)};
    CLineContactRun run(task);
    const CSolverArrays& a = run.Arrays();
    double deepest = 0;
    for (int k = 0; k < 3; ++k)
    {
        run.Step();
        deepest = std::max(deepest, kRadius - (a.DiskY[0] - a.SolverMovableLines[0].Y1));
    }
    const std::int64_t unseen = run.Sequence().UnseenContactStepCount();
    std::printf("%s: the disk at %.4g m below the edge, deepest in the plate %.4g of the radius, %lld steps taken "
                "again, %lld left with contacts unseen\n",
                c.Name, top - a.DiskY[0], deepest / kRadius, static_cast<long long>(run.Sequence().RepeatedStepCount()),
                static_cast<long long>(unseen));
    const bool carriedOut = a.DiskY[0] > top;
    ASSERT_TRUE(deepest > 0.5 * kRadius || carriedOut) << "the disk was not squeezed";
    if (carriedOut)
    {
        EXPECT_FALSE(run.Text(kEscapedDiskKey).empty()) << "the disk left the area unreported";
    }
    EXPECT_GT(unseen, 0);
    EXPECT_NE(run.Text(kIterationCapKey).find("，" + std::to_string(unseen) + " 时步留有未检出接触"), std::string::npos)
        << run.Text(kIterationCapKey);
    EXPECT_NE(run.Sequence().RepeatedStepsLine().find("; " + std::to_string(unseen) + " steps still left"),
              std::string::npos)
        << run.Sequence().RepeatedStepsLine();
}

INSTANTIATE_TEST_SUITE_P(Cases, PlateSqueezingADiskIntoTheAreaEdge,
                         ::testing::Values(CSqueezeCase{"E 1e10", 1e10}, CSqueezeCase{"E 1e9", 1e9}),
                         [](const ::testing::TestParamInfo<CSqueezeCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

namespace
{

struct CEdgeCase
{
    const char* Name;
    double DirectionX, DirectionY; // of the plate's motion
    double EdgeAhead;              // m, from the plate to the area's edge it moves towards
};

void PrintTo(const CEdgeCase& c, std::ostream* os) { *os << c.Name; }

class PlateEndingBeyondTheAreaEdge : public ::testing::TestWithParam<CEdgeCase>
{
};

} // namespace

// A 2 m plate moving at 30 radii a step (300 m/s, 1 ms) towards a disk at rest 3.5 cm ahead of it
// and towards an edge of the calculation area (0 to 4 m both ways). Where the plate ends its first
// step beyond the edge, its sweep still meets the disk: the disk is struck, or carried out of the
// area (and reported), and a step that leaves it behind the plate is counted and said.
TEST_P(PlateEndingBeyondTheAreaEdge, MeetsTheDiskItSweepsOver)
{
    const CEdgeCase& c = GetParam();
    const double speed = 300, dt = 1e-3, ahead = 0.035, centre = 2.0;
    const double ux = c.DirectionX, uy = c.DirectionY;
    const double px = centre + (centre - c.EdgeAhead) * ux, py = centre + (centre - c.EdgeAhead) * uy;
    CTaskModel task = Task(dt);
    task.TaskDisks = {FreeDisk(px + ahead * ux, py + ahead * uy, kRadius, kDensity, kYoungModulus)};
    task.TaskMovableLines = {StraightMovingLine(FrictionlessLine(px - uy, py + ux, px + uy, py - ux, kYoungModulus),
                                                speed * ux, speed * uy)};
    CLineContactRun run(task);
    const CSolverArrays& a = run.Arrays();
    run.Steps(2);
    const CSolverMovableLine& plate = a.SolverMovableLines[0];
    const double plateAlong = (plate.X1 - px) * ux + (plate.Y1 - py) * uy;
    const double diskAlong = (a.DiskX[0] - px) * ux + (a.DiskY[0] - py) * uy;
    const double speedAlong = a.DiskVelocityX[0] * ux + a.DiskVelocityY[0] * uy;
    const std::int64_t unseen = run.Sequence().UnseenContactStepCount();
    const bool said = run.UnseenStepsSaid();
    const bool carriedOut = !run.Text(kEscapedDiskKey).empty();
    std::printf("%s: plate at %.4g m, disk at %.4g m moving %.4g m/s along, %lld steps taken again, %lld left with "
                "contacts unseen, %s\n",
                c.Name, plateAlong, diskAlong, speedAlong, static_cast<long long>(run.Sequence().RepeatedStepCount()),
                static_cast<long long>(unseen), carriedOut ? "carried out of the area" : "inside the area");
    EXPECT_TRUE(speedAlong > 0 || carriedOut || said) << "the plate passed the disk untouched, unsaid";
    EXPECT_TRUE(diskAlong > plateAlong || said) << "the disk is behind the plate, unsaid";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlateEndingBeyondTheAreaEdge,
    ::testing::Values(CEdgeCase{"up, edge 0.2 m ahead", 0, 1, 0.2}, CEdgeCase{"down, edge 0.2 m ahead", 0, -1, 0.2},
                      CEdgeCase{"right, edge 0.2 m ahead", 1, 0, 0.2}, CEdgeCase{"left, edge 0.2 m ahead", -1, 0, 0.2},
                      CEdgeCase{"up, edge 1 m ahead", 0, 1, 1.0}),
    [](const ::testing::TestParamInfo<CEdgeCase>& info) { return "Case" + std::to_string(info.index); });
