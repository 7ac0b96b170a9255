// The energy audit through whole steps of the solver: disks pressed into each other or into a line
// and let go, without gravity or damping, are pushed apart by their springs. Their kinetic energy
// rises, but only by what the springs give back: kinetic plus stored energy never rises beyond
// round-off (the scheme itself only takes energy out).
#include "EnergyAudit.h"
#include "LineContactRun.h"
#include "SettlingBoxTask.h"

#include <gtest/gtest.h>

#include <cmath>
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

} // namespace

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
