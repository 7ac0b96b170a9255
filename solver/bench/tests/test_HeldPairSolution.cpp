// Held pairs (bonds, cohesive contacts) whose step is not the one their start velocities predict:
// a bonded clump that lands on a slope at rock stiffness, where the disks' velocities reverse from
// one step to the next. The secant a held pair's springs act on is taken from where the step's
// solution puts the pair, so the bonds keep what they keep at a short step and hold no energy the
// disks' motion did not give them.
#include "AuditedRun.h"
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

// The 19 disks of a hexagonal clump (density 2600, E 1e9, friction 0.5, gravity), centres `pitch`
// apart, `drop` m above a fixed line (E 1e9, friction 0.5) sloping down by `slope` degrees, at the
// time step `timeStep`; their centres in the order of the disks.
CTaskModel HexClumpOnSlope(double slope, double timeStep, double pitch, double drop,
                           std::vector<std::pair<double, double>>& centres)
{
    CTaskModel task = LineContactTest::FreeRunningTask(timeStep, 1e-12, -0.5, -0.5, 5, 3.5);
    const double t = slope * M_PI / 180.0;
    const double x0 = 0.0, y0 = 4.0 * std::tan(t);
    // The clump's centre above the line at x = 0.2, its lowest disk `drop` clear of it.
    const double cx = 0.2, cy = y0 - cx * std::tan(t) + (pitch * std::sqrt(3.0) + kRadius) / std::cos(t) + drop;
    centres.clear();
    for (int a = -2; a <= 2; ++a)
        for (int b = -2; b <= 2; ++b)
            if (std::abs(a + b) <= 2)
                centres.emplace_back(cx + pitch * (a + 0.5 * b), cy + pitch * 0.5 * std::sqrt(3.0) * b);
    for (const auto& [x, y] : centres)
    {
        CTaskDisk d = LineContactTest::FreeDisk(x, y, kRadius, 2600, 1e9);
        d.Selected = 1;
        d.FrictionalCoefficient = 0.5;
        d.GravityY = -9.8;
        task.TaskDisks.push_back(d);
    }
    CTaskFixedLine line = LineContactTest::FrictionlessLine(x0, y0, 4.0, 0.0, 1e9);
    line.FrictionalCoefficient = 0.5;
    task.TaskFixedLines = {line};
    return task;
}

// The clump of 1 cm disks held by bonds, one between each two that touch (42 bonds, TouchingBond).
CTaskModel ClumpOnSlope(double slope, double timeStep, double bondStiffness, double strength, double drop = 0.05)
{
    std::vector<std::pair<double, double>> centres;
    CTaskModel task = HexClumpOnSlope(slope, timeStep, 2 * kRadius, drop, centres);
    for (size_t i = 0; i < centres.size(); ++i)
        for (size_t j = i + 1; j < centres.size(); ++j)
            if (std::hypot(centres[j].first - centres[i].first, centres[j].second - centres[i].second) < 2.01 * kRadius)
                task.TaskDisks[i].Bonds.push_back(TouchingBond(static_cast<int>(j), bondStiffness, strength));
    return task;
}

// `columns` x `rows` clusters of seven bonded 1 cm disks (a disk and the six around it, each two
// that touch bonded: bonds 1e10 N/m, 100 kPa) of density 2600, E 1e10, friction 1 and cohesion
// `cohesion` Pa, turned from cluster to cluster and falling under gravity into a box of lines
// (E 1e10, friction 1), at Δt 2e-3 s.
CTaskModel BondedClusterPile(int columns, int rows, double cohesion)
{
    const double pitch = 0.07, width = columns * pitch, floorY = 0.0;
    CTaskModel task = LineContactTest::FreeRunningTask(2e-3, 1e-12, -0.1, -0.1, width + 0.1, rows * pitch + 0.2);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            const double cx = pitch * (c + 0.5) + 0.005 * (r % 2), cy = floorY + 0.04 + pitch * r;
            const double turn = 0.3 * (r * columns + c);
            const int first = static_cast<int>(task.TaskDisks.size());
            for (int k = 0; k < 7; ++k)
            {
                const double a = turn + k * M_PI / 3.0, arm = k == 6 ? 0.0 : 2 * kRadius;
                CTaskDisk d =
                    LineContactTest::FreeDisk(cx + arm * std::cos(a), cy + arm * std::sin(a), kRadius, 2600, 1e10);
                d.Selected = 1;
                d.FrictionalCoefficient = 1.0;
                d.Cohesion = cohesion;
                d.GravityY = -9.8;
                task.TaskDisks.push_back(d);
            }
            for (int k = 0; k < 6; ++k)
            {
                task.TaskDisks[first + 6].Bonds.push_back(TouchingBond(first + k, 1e10, 1e5));
                task.TaskDisks[first + k].Bonds.push_back(TouchingBond(first + (k + 1) % 6, 1e10, 1e5));
            }
        }
    const auto line = [](double x1, double y1, double x2, double y2) {
        CTaskFixedLine l = LineContactTest::FrictionlessLine(x1, y1, x2, y2, 1e10);
        l.FrictionalCoefficient = 1.0;
        return l;
    };
    const double top = rows * pitch + 0.1;
    task.TaskFixedLines = {line(0, floorY, width, floorY), line(width, floorY, width, top), line(0, top, 0, floorY)};
    return task;
}

// The settings of a cohesive pile: Young's modulus (Pa), time step (s), friction, rolling-resistance
// coefficient and cohesion (Pa).
struct CPileSettings
{
    double Stiffness, TimeStep, Friction, Rolling, Cohesion;
};

// `count` disks of radius 0.01 to 0.03 m (drawn by `seed`) on a 0.065 m grid six columns wide, of
// density 2600 and the pile's settings, falling under gravity into a closed box of lines (half the
// modulus, the same friction) at the pile's time step.
CTaskModel CohesivePile(int count, const CPileSettings& p, unsigned seed)
{
    const int columns = 6, rows = (count + columns - 1) / columns;
    const double spacing = 0.065, width = columns * spacing, height = 2 * rows * spacing;
    CTaskModel task =
        LineContactTest::FreeRunningTask(p.TimeStep, 1e-8, -spacing, -spacing, width + spacing, height + spacing);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> size(0.01, 0.03), unit(-1.0, 1.0);
    for (int k = 0; k < count; ++k)
    {
        const double radius = size(random), room = 0.9 * (0.5 * spacing - radius);
        const double x = spacing * (k % columns + 0.5) + room * unit(random);
        const double y = spacing * (k / columns + 0.5) + room * unit(random);
        CTaskDisk d = LineContactTest::FreeDisk(x, y, radius, 2600, p.Stiffness);
        d.Selected = 1;
        d.FrictionalCoefficient = p.Friction, d.AntiRollingCoefficient = p.Rolling, d.Cohesion = p.Cohesion;
        d.GravityY = -9.8;
        task.TaskDisks.push_back(d);
    }
    const auto wall = [&p](double x1, double y1, double x2, double y2) {
        CTaskFixedLine l = LineContactTest::FrictionlessLine(x1, y1, x2, y2, 0.5 * p.Stiffness);
        l.FrictionalCoefficient = p.Friction;
        return l;
    };
    task.TaskFixedLines = LineContactTest::ClosedBox(width, height, wall);
    return task;
}

} // namespace

// At Δt 1e-3 s the clump lands with its velocities reversing from step to step: a secant taken
// towards where they point broke every bond of the clump on a 30° slope (none at Δt 1e-4 s).
TEST(HeldPairSolution, ABondedClumpThatLandsKeepsItsBonds)
{
    struct CCase
    {
        double Slope, TimeStep, Stiffness, Strength;
    };
    for (const CCase& c : {CCase{30, 1e-3, 5e10, 1e6}, CCase{10, 1e-3, 5e10, 1e6}, CCase{30, 1e-4, 5e10, 1e6}})
    {
        SCOPED_TRACE("slope " + std::to_string(c.Slope) + "°, Δt " + std::to_string(c.TimeStep));
        LineContactTest::CLineContactRun run(ClumpOnSlope(c.Slope, c.TimeStep, c.Stiffness, c.Strength));
        ASSERT_EQ(BondCount(run.Sequence().Kernel), 42);
        CEnergyAudit audit = WatchedAudit(run);
        AuditedSteps(run, audit, static_cast<int>(std::lround(0.2 / c.TimeStep)));
        EXPECT_GT(audit.StartPotential - audit.LastPotential, 0.01) << "the clump landed and slid";
        EXPECT_EQ(BondCount(run.Sequence().Kernel), 42) << "bonds kept";
    }
}

// Bonds that cannot break at 100 times the stiffness: a secant far from the solution left their
// springs with tens of joules for a step, which the next step took back. With the bonds' velocity
// reduction index at 1000 the rate factor raised their springs far above the disks' inertia terms,
// and the solves fell short of their rule on a matrix that stiff.
TEST(HeldPairSolution, AnUnbreakableClumpThatLandsHoldsNoSpringEnergyItWasNotGiven)
{
    for (const double index : {0.0, 1000.0})
    {
        SCOPED_TRACE("bonds' velocity reduction index " + std::to_string(index));
        CTaskModel task = ClumpOnSlope(30, 1e-3, 5e12, 1e12);
        for (CTaskDisk& d : task.TaskDisks)
            for (CTaskBond& b : d.Bonds)
                b.BondState = 0, b.VelocityReductionIndex = index;
        LineContactTest::CLineContactRun run(task);
        CEnergyAudit audit = WatchedAudit(run);
        AuditedSteps(run, audit, 200);
        EXPECT_EQ(BondCount(run.Sequence().Kernel), 42);
        EXPECT_LT(audit.TotalRise, 1e-6) << "step " << audit.TotalRiseStep << ": kinetic " << audit.RiseKinetic
                                         << " J, potential " << audit.RisePotential << " J, springs "
                                         << audit.RiseStored << " J";
    }
}

// The clump held by cohesion alone (1e8 Pa, its disks pressed 1 µm into each other) thrown at 5 m/s
// onto the slope at long steps: its contacts outgrow the contact slots the run starts with, and a
// contact in a slot beyond the step's secant records kept the secant towards where the velocities
// pointed, which the passes neither took again nor kept out of its spring (0.14 J in a step).
TEST(HeldPairSolution, ACohesiveClumpThrownOntoASlopeMakesNoEnergy)
{
    std::vector<std::pair<double, double>> centres;
    CTaskModel task = HexClumpOnSlope(30, 2e-3, 2 * kRadius - 1e-6, 0.01, centres);
    for (CTaskDisk& d : task.TaskDisks)
        d.Cohesion = 1e8, d.InitVelocityX = -2.5, d.InitVelocityY = -4.33;
    LineContactTest::CLineContactRun run(task);
    CEnergyAudit audit = WatchedAudit(run);
    AuditedSteps(run, audit, 100);
    EXPECT_GT(audit.StartPotential - audit.LastPotential, 0.1) << "the clump landed and slid";
    EXPECT_LT(audit.TotalRise, 1e-6) << "step " << audit.TotalRiseStep << ": kinetic " << audit.RiseKinetic
                                     << " J, potential " << audit.RisePotential << " J, springs " << audit.RiseStored
                                     << " J";
}

// A pile of bonded clusters whose disks also hold by cohesion, at a long step: as the clusters
// land on each other their contacts outgrow the slots the run starts with (4 J in a step, where a
// contact beyond the step's secant records kept its predicted secant).
TEST(HeldPairSolution, ABondedPileWithCohesionMakesNoEnergy)
{
    LineContactTest::CLineContactRun run(BondedClusterPile(4, 3, 1e9));
    CEnergyAudit audit = WatchedAudit(run);
    AuditedSteps(run, audit, 80);
    EXPECT_LT(audit.TotalRise, 1e-6) << "step " << audit.TotalRiseStep << ": kinetic " << audit.RiseKinetic
                                     << " J, potential " << audit.RisePotential << " J, springs " << audit.RiseStored
                                     << " J";
}

// Rolling resistance and cohesion at rock stiffness and a long step: the rolling terms that give and
// lock back in the passes swing their solutions far, and a cohesive contact whose secant the pass
// cap left where one of them took it threw its disks over the distance its spring left out (0.65 J
// in a step of 30 disks, 90 J in one of 300), or, compressed, kept a shortfall that lifted its
// reference distance above the radii sum, which its spring took back as stretch once in tension.
TEST(HeldPairSolution, ARollingCohesivePileAtRockStiffnessMakesNoEnergy)
{
    struct CCase
    {
        double Stiffness;
        unsigned Seed;
        int Steps;
    };
    for (const CCase& c : {CCase{1e13, 2, 80}, CCase{1e13, 4, 105}, CCase{1e12, 1, 105}})
    {
        SCOPED_TRACE("E " + std::to_string(c.Stiffness) + ", seed " + std::to_string(c.Seed));
        LineContactTest::CLineContactRun run(CohesivePile(30, {c.Stiffness, 5e-3, 0.5, 1.0, 1e7}, c.Seed));
        CEnergyAudit audit = WatchedAudit(run);
        AuditedSteps(run, audit, c.Steps);
        EXPECT_LT(audit.TotalRise, 1e-6) << "step " << audit.TotalRiseStep << ": kinetic " << audit.RiseKinetic
                                         << " J, potential " << audit.RisePotential << " J, springs "
                                         << audit.RiseStored << " J";
    }
}

// Cohesion without rolling resistance at rock stiffness and a long step: a compressed contact that
// kept a shortfall had its reference distance lifted above the radii sum, and once held in tension
// by its cohesion had it shortened back to the radii sum, its spring stretched by the difference
// from nothing (190 J in a step of 30 disks); and a secant the passes no longer took again after
// sixteen of them threw its disks over the distance its spring left out (3 mJ).
TEST(HeldPairSolution, ACohesivePileAtRockStiffnessMakesNoEnergy)
{
    struct CCase
    {
        CPileSettings Pile;
        unsigned Seed;
        int Steps;
    };
    for (const CCase& c : {CCase{{1e12, 5e-3, 0.5, 0.0, 1e9}, 1, 60}, CCase{{1e13, 5e-3, 0.0, 0.0, 1e9}, 2, 40},
                           CCase{{1e12, 5e-3, 0.0, 0.0, 1e9}, 4, 65}, CCase{{1e12, 5e-3, 0.5, 0.0, 1e9}, 5, 105}})
    {
        SCOPED_TRACE("E " + std::to_string(c.Pile.Stiffness) + ", friction " + std::to_string(c.Pile.Friction) +
                     ", seed " + std::to_string(c.Seed));
        LineContactTest::CLineContactRun run(CohesivePile(30, c.Pile, c.Seed));
        CEnergyAudit audit = WatchedAudit(run);
        AuditedSteps(run, audit, c.Steps);
        EXPECT_LT(audit.TotalRise, 1e-6) << "step " << audit.TotalRiseStep << ": kinetic " << audit.RiseKinetic
                                         << " J, potential " << audit.RisePotential << " J, springs "
                                         << audit.RiseStored << " J";
    }
}
