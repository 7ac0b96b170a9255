// The energy audit through whole steps of the solver: disks pressed into each other or into a line
// and let go, without gravity or damping, are pushed apart by their springs. Their kinetic energy
// rises, but only by what the springs give back: kinetic plus stored energy never rises beyond
// round-off (the scheme itself only takes energy out).
#include "EnergyAudit.h"
#include "LineContactRun.h"
#include "SettlingBoxTask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace DiskDDASolver;

namespace
{

constexpr double kRadius = 0.01;

CTaskDisk Disk(double x, double y, double youngModulus, double friction)
{
    CTaskDisk d;
    d.Selected = 1;
    d.X = x, d.Y = y, d.Radius = kRadius;
    d.Density = 2650;
    d.YoungModulus = youngModulus;
    d.FrictionalCoefficient = friction;
    d.VelocityReductionIndex = 0;
    d.AntiRollingCoefficient = 0;
    d.GravityX = 0, d.GravityY = 0;
    return d;
}

struct CPressedCase
{
    std::string Name;
    std::vector<CTaskDisk> Disks;
    std::vector<CTaskFixedLine> Lines;
};

// Unit vector at the given angle (degrees).
double Cos(double degrees) { return std::cos(degrees * 3.14159265358979323846 / 180.0); }
double Sin(double degrees) { return std::sin(degrees * 3.14159265358979323846 / 180.0); }

// Two equal disks 3 % of a radius into each other along a line at the given angle, the second one
// moving across that line (so that a locked contact's shear spring winds up).
CPressedCase Pair(const std::string& name, double degrees, double acrossSpeed)
{
    const double apart = 2 * kRadius - 0.03 * kRadius;
    CTaskDisk a = Disk(5, 5, 1e8, 0.8);
    CTaskDisk b = Disk(5 + apart * Cos(degrees), 5 + apart * Sin(degrees), 1e8, 0.8);
    b.InitVelocityX = -acrossSpeed * Sin(degrees);
    b.InitVelocityY = acrossSpeed * Cos(degrees);
    return {name, {a, b}, {}};
}

// A disk 3 % of its radius into a horizontal fixed line, sliding along it at the given speed.
CPressedCase OnLine(const std::string& name, double alongSpeed)
{
    CTaskDisk d = Disk(5, 5 + kRadius * 0.97, 1e8, 0.8);
    d.InitVelocityX = alongSpeed;
    CTaskFixedLine line = LineContactTest::FixedLineBetween(4, 5, 6, 5);
    line.YoungModulus = 0.5e8;
    line.FrictionalCoefficient = 0.8;
    line.VelocityReductionIndex = 0;
    line.AntiRollingCoefficient = 0;
    return {name, {d}, {line}};
}

CTaskModel PressedTask(const CPressedCase& c)
{
    CTaskModel task = LineContactTest::FreeRunningTask(1e-5, 1e-20, 0, 0, 10, 10);
    task.TaskDisks = c.Disks;
    task.TaskFixedLines = c.Lines;
    return task;
}

// A pile of 100 disks (radii 1 to 3 cm, density 2600, E 1e10, friction 0.5) on a jittered 10 x 10
// grid of 6.5 cm, falling under gravity into a box of four fixed lines (E 5e9), Δt 5e-4 s, with the
// velocity reduction index `index` on disks and lines.
CTaskModel FallingPile(double index)
{
    constexpr int kColumns = 10;
    constexpr double kSpacing = 0.065, kWidth = kColumns * kSpacing, kHeight = 2 * kWidth;
    CTaskModel task = LineContactTest::FreeRunningTask(5e-4, 1e-8, -1, -1, kWidth + 1, kHeight + 1);
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> size(0.01, 0.03), unit(-1.0, 1.0);
    for (int k = 0; k < kColumns * kColumns; ++k)
    {
        const double radius = size(random);
        const double room = 0.9 * (0.5 * kSpacing - radius);
        CTaskDisk d = Disk(kSpacing * (k % kColumns + 0.5) + room * unit(random),
                           kSpacing * (k / kColumns + 0.5) + room * unit(random), 1e10, 0.5);
        d.Radius = radius;
        d.Density = 2600;
        d.GravityY = -9.8;
        d.VelocityReductionIndex = index;
        task.TaskDisks.push_back(d);
    }
    const double corners[5][2] = {{0, 0}, {kWidth, 0}, {kWidth, kHeight}, {0, kHeight}, {0, 0}};
    for (int w = 0; w < 4; ++w)
    {
        // Walls run clockwise, so that each one's normal points into the box.
        CTaskFixedLine line =
            LineContactTest::FixedLineBetween(corners[w + 1][0], corners[w + 1][1], corners[w][0], corners[w][1]);
        line.DX = line.X2 - line.X1, line.DY = line.Y2 - line.Y1;
        line.YoungModulus = 5e9;
        line.FrictionalCoefficient = 0.5;
        line.VelocityReductionIndex = index;
        line.AntiRollingCoefficient = 0;
        task.TaskFixedLines.push_back(line);
    }
    return task;
}

// Two 1 cm disks (density 2650, E 1e10, no friction) 1 mm apart meeting head-on at 1 m/s each, at
// Δt 2e-6 s, with the velocity reduction index `index`.
CTaskModel HeadOnPair(double index)
{
    CTaskModel task = LineContactTest::FreeRunningTask(2e-6, 1e-8, 0, 0, 10, 10);
    CTaskDisk a = Disk(5, 5, 1e10, 0), b = Disk(5 + 2 * kRadius + 1e-3, 5, 1e10, 0);
    a.InitVelocityX = 1, b.InitVelocityX = -1;
    a.VelocityReductionIndex = b.VelocityReductionIndex = index;
    task.TaskDisks = {a, b};
    return task;
}

} // namespace

// The velocity reduction index raises a contact spring's stiffness in the step's matrix while its
// force keeps the static stiffness; with the indexes 2, 30 and 152 at a long step the pile's solves
// kept errors the velocity update turned into kinetic energy (0.012 J, 1.5 J and 53 J in one step).
TEST(EnergyAudit, AVelocityReductionIndexMakesNoEnergyAtALongStep)
{
    for (const double index : {2.0, 30.0, 152.0})
    {
        SCOPED_TRACE("index " + std::to_string(index));
        LineContactTest::CLineContactRun run(FallingPile(index));
        CEnergyAudit audit;
        audit.Task = &run.Sequence().Task();
        audit.Watch(run.Sequence());
        for (int step = 0; step < 400; ++step)
        {
            run.Step();
            audit.Watch(run.Sequence());
        }
        EXPECT_GT(audit.StartPotential - audit.LastPotential, 1.0) << "the pile fell";
        EXPECT_LT(audit.TotalRise, 1e-10)
            << "step " << audit.TotalRiseStep << ": kinetic " << audit.RiseKinetic << " J, potential "
            << audit.RisePotential << " J, springs " << audit.RiseStored << " J";
        EXPECT_LT(audit.Excess, 1e-10) << "step " << audit.ExcessStep;
    }
}

// At a short step the index still takes relative velocity out of an impact, the more the larger it is.
TEST(EnergyAudit, AtAShortStepTheVelocityReductionIndexTakesVelocityOutOfAnImpact)
{
    const struct
    {
        double Index, Least, Most;
    } cases[] = {{0.0, 0.70, 0.78}, {1.0, 0.25, 0.33}, {10.0, 0.0, 0.02}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE("index " + std::to_string(c.Index));
        LineContactTest::CLineContactRun run(HeadOnPair(c.Index));
        for (int step = 0; step < 600; ++step)
            run.Step();
        const CSolverArrays& a = run.Sequence().Arrays;
        const double restitution = (a.DiskVelocityX[1] - a.DiskVelocityX[0]) / 2.0;
        EXPECT_GE(restitution, c.Least);
        EXPECT_LE(restitution, c.Most);
    }
}

TEST(EnergyAudit, ASpringThatPushesDisksApartGivesBackOnlyWhatItHeld)
{
    const std::vector<CPressedCase> cases = {
        Pair("a pair pressed together", 0.0, 0.0),
        Pair("a pair pressed together along a slant", 35.0, 0.0),
        Pair("a pair pressed together, one rolling across", 120.0, 0.3),
        OnLine("a disk pressed into a line", 0.0),
        OnLine("a disk pressed into a line, sliding along it", 0.3),
    };
    for (const CPressedCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        LineContactTest::CLineContactRun run(PressedTask(c));
        CEnergyAudit audit;
        audit.Task = &run.Sequence().Task();
        audit.Watch(run.Sequence());
        // What the spring holds at the start: kn = 1e8 N/m (2·min(E) for two disks of one size,
        // 2·min(E_line, E_disk) for the line) on 3 % of a radius.
        const double held = 0.5 * 1e8 * std::pow(0.03 * kRadius, 2);
        for (int step = 0; step < 60; ++step)
        {
            run.Step();
            audit.Watch(run.Sequence());
        }
        EXPECT_LT(StoredContactEnergy(run.Sequence()), 1e-12 * held) << "the disks have come apart";
        EXPECT_LT(audit.LastKinetic, held * (1 + 1e-9)) << "no more than the spring held";
        EXPECT_GT(audit.Rise, 0.05 * held) << "the spring threw the disks";
        EXPECT_LT(audit.TotalRise, 1e-9 * held)
            << "step " << audit.TotalRiseStep << ": kinetic " << audit.RiseKinetic << " J, potential "
            << audit.RisePotential << " J, springs " << audit.RiseStored << " J of " << held << " J held";
    }
}
