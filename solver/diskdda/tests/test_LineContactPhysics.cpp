// Whole time steps with disk-line contacts: a disk settling on a line, rolling and sliding down an
// inclined line, and an adaptive loading plate holding its force.
#include "LineContactOutput.h"
#include "LineContactPreparation.h"
#include "LineContactRun.h"
#include "SettlingBoxTask.h"
#include "MovableLineMotion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

using namespace DiskDDASolver;
using namespace LineContactTest;

namespace
{

constexpr double kGravity = 9.8;

CTaskDisk Disk(double x, double y, double radius, double youngModulus)
{
    CTaskDisk d;
    d.X = x, d.Y = y, d.Radius = radius;
    d.YoungModulus = youngModulus;
    d.AntiRollingCoefficient = 0;
    d.VelocityReductionIndex = 0;
    d.GravityX = 0, d.GravityY = -kGravity;
    return d;
}

CTaskFixedLine Line(double x1, double y1, double x2, double y2, double youngModulus, double friction)
{
    CTaskFixedLine line = FixedLineBetween(x1, y1, x2, y2);
    // A fresh export carries no direction (DX, DY 0); the loader fills it in.
    line.YoungModulus = youngModulus;
    line.FrictionalCoefficient = friction;
    line.VelocityReductionIndex = 0;
    line.AntiRollingCoefficient = 0;
    return line;
}

CTaskModel Task(int grade, double timeStep, double size = 20)
{
    CTaskModel task;
    task.Settings.CalculationDynamicGrade = grade;
    task.Settings.TimeStep = timeStep;
    task.Settings.SaveIntervalTime = timeStep;
    task.Settings.CalSpanContMode = 1;
    task.Settings.ConvergenceValue = 1e9;
    task.Settings.UVI = 0;
    task.Settings.CAX1 = 0, task.Settings.CAY1 = 0, task.Settings.CAX2 = size, task.Settings.CAY2 = size;
    return task;
}

double MassOf(const CTaskDisk& d) { return d.Density * std::numbers::pi * d.Radius * d.Radius; }

} // namespace

TEST(LineContactPhysics, DiskRestingOnALineSettlesToItsWeight)
{
    // On a fixed line (kn = 2·min(1e7, 1e7)) and on the area's bottom edge, whose modulus is the
    // last disk's when the task has no fixed line.
    for (bool onEdge : {false, true})
    {
        SCOPED_TRACE(onEdge ? "bottom edge" : "fixed line");
        CTaskModel task = Task(1, 1e-2);
        task.Settings.SolverError = 1e-24; // far below round-off: the solve runs to its floor
        const double base = onEdge ? 0.0 : 5.0;
        task.TaskDisks = {Disk(5, base + 0.1, 0.1, 1e7)};
        if (!onEdge)
            task.TaskFixedLines = {Line(1, 5, 9, 5, 1e7, 0.3)};
        const double weight = MassOf(task.TaskDisks[0]) * kGravity;
        const double kn = 2e7;
        CLineContactRun run(task);
        run.Steps(200);
        const double penetration = base + 0.1 - run.Arrays().DiskY[0];
        EXPECT_NEAR(penetration, weight / kn, 1e-5 * weight / kn);
        EXPECT_NEAR(run.Arrays().DiskX[0], 5.0, 1e-12);
        const auto& contacts = run.State().FixedContacts[0];
        ASSERT_EQ(contacts.size(), 1u);
        EXPECT_EQ(contacts[0].LineIndex, onEdge ? 0 : 0);
        EXPECT_NEAR(-contacts[0].NormalForce, weight, 1e-5 * weight);
        EXPECT_EQ(contacts[0].ContactState, onEdge ? 1 : 2) << "the area edges have no friction";
        EXPECT_EQ(run.Sequence().LineContactDisk, (std::vector<std::int32_t>{0}));
        // The contact point lies on the line, under the centre.
        EXPECT_NEAR(contacts[0].ContactX, 5.0, 1e-12);
        EXPECT_NEAR(contacts[0].ContactY, base, 1e-12);

        // What the outputs receive: the node under its disk and solver line, the task lines only.
        std::vector<CProcessFixedLineContact> fixed;
        std::vector<CProcessMovableLineContact> movable;
        GatherLineContactOutput(run.Arrays(), run.State(), fixed, movable);
        ASSERT_EQ(fixed.size(), 1u);
        EXPECT_EQ(fixed[0].Disk, 0);
        EXPECT_EQ(fixed[0].Line, onEdge ? 0 : 0);
        EXPECT_EQ(fixed[0].ContactState, contacts[0].ContactState);
        EXPECT_EQ(fixed[0].ReferenceDistance, 0.1);
        EXPECT_TRUE(movable.empty());
        std::vector<CProcessFixedLine> lines;
        GatherFixedLineOutput(run.Arrays(), static_cast<int>(task.TaskFixedLines.size()), lines);
        EXPECT_EQ(lines.size(), task.TaskFixedLines.size());
    }
}

namespace
{

// A disk of radius 0.1 on a line inclined by 30° (friction μ): measured acceleration along the
// slope between 0.1 s and 0.3 s.
double InclineAcceleration(double friction)
{
    const double alpha = std::numbers::pi / 6, sa = std::sin(alpha), ca = std::cos(alpha);
    CTaskModel task = Task(2, 1e-4);
    const double x1 = 1, y1 = 15, length = 16;
    task.TaskFixedLines = {Line(x1, y1, x1 + length * ca, y1 - length * sa, 1e7, friction)};
    CTaskDisk disk = Disk(0, 0, 0.1, 1e10);
    const double kn = 2e7;
    const double settle = MassOf(disk) * kGravity * ca / kn;
    // Foot one metre down the line; the centre above it along the normal (sin α, cos α), pressing
    // with the static normal force from the start.
    const double fx = x1 + ca, fy = y1 - sa;
    disk.X = fx + (0.1 - settle) * sa;
    disk.Y = fy + (0.1 - settle) * ca;
    task.TaskDisks = {disk};
    CLineContactRun run(task);
    const auto slopeSpeed = [&] { return run.Arrays().DiskVelocityX[0] * ca - run.Arrays().DiskVelocityY[0] * sa; };
    run.Steps(1000);
    const double v1 = slopeSpeed(), t1 = run.Time();
    run.Steps(2000);
    const double v2 = slopeSpeed(), t2 = run.Time();
    // The contact stayed on the line: the disk neither left it nor sank into it.
    const CSolverLine& line = run.Arrays().SolverLines[0];
    const double distance =
        std::abs(line.NormalX * run.Arrays().DiskX[0] + line.NormalY * run.Arrays().DiskY[0] + line.Offset);
    EXPECT_NEAR(distance, 0.1 - settle, 0.05 * settle);
    return (v2 - v1) / (t2 - t1);
}

} // namespace

TEST(LineContactPhysics, DiskRollsDownAnInclineWithEnoughFriction)
{
    const double expected = 2.0 / 3.0 * kGravity * 0.5;
    EXPECT_NEAR(InclineAcceleration(0.8), expected, 0.01 * expected);
}

TEST(LineContactPhysics, DiskSlidesDownAnInclineWithTooLittleFriction)
{
    const double mu = 0.1;
    const double expected = kGravity * (0.5 - mu * std::cos(std::numbers::pi / 6));
    EXPECT_NEAR(InclineAcceleration(mu), expected, 0.01 * expected);
}

TEST(LineContactPhysics, AdaptivePlateHoldsItsTargetForce)
{
    // A disk between a fixed floor and a plate above it that presses down towards 10 N.
    CTaskModel task = Task(1, 1e-2);
    CTaskDisk disk = Disk(5, 5.1, 0.1, 1e5);
    disk.GravityY = 0;
    disk.Density = 1;
    task.TaskDisks = {disk};
    task.TaskFixedLines = {Line(1, 5, 9, 5, 1e5, 0.3)};
    CTaskMovableLine plate;
    static_cast<CTaskFixedLine&>(plate) = Line(9, 5.2, 1, 5.2, 1e5, 0.3);
    plate.MoveMode = 5;
    const double target = 10.0;
    plate.ModeParameter = {1e-6, 0, -1, target, 0, 0};
    plate.MovePhase = true;
    // Start pressing with 98 % of the target: each contact spring (2e5 N/m) holds half the travel.
    const double start = 0.98 * target / 2e5;
    plate.Y1 = plate.Y2 = 5.2 - 2 * start;
    plate.Offset = -plate.NormalY * plate.Y1;
    task.TaskMovableLines = {plate};
    CLineContactRun run(task);
    run.Steps(400);
    int held = 0;
    for (int k = 0; k < 100; ++k)
    {
        run.Step();
        const double force = MovableLineNormalForce(run.Arrays(), run.State(), 0);
        held += std::abs(force - target) <= 1e-4 * target;
    }
    EXPECT_EQ(held, 100);
    const auto& fixedContacts = run.State().FixedContacts[0];
    ASSERT_EQ(fixedContacts.size(), 1u);
    EXPECT_NEAR(-fixedContacts[0].NormalForce, target, 2e-4 * target) << "the floor carries the plate's force";
    EXPECT_EQ(run.Arrays().SolverMovableLines[0].ContactDiskCount, 1);
    std::vector<CProcessMovableLine> lines;
    GatherMovableLineOutput(run.Arrays(), lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].MoveMode, 5);
    EXPECT_EQ(lines[0].ContactDiskCount, 1);
    EXPECT_EQ(lines[0].Y1, run.Arrays().SolverMovableLines[0].Y1);
}

TEST(LineContactPhysics, LineWithoutAnEquationGetsOneFromItsEndPoints)
{
    CSolverLine line;
    line.X1 = 1, line.Y1 = 2, line.X2 = 4, line.Y2 = 6;
    RepairLineEquation(line);
    EXPECT_DOUBLE_EQ(line.Length, 5);
    EXPECT_DOUBLE_EQ(line.NormalX, 0.8);
    EXPECT_DOUBLE_EQ(line.NormalY, -0.6);
    EXPECT_NEAR(line.NormalX * 4 + line.NormalY * 6 + line.Offset, 0, 1e-12);
    // A sound equation is kept as the task gives it; only a missing direction is filled in.
    CSolverLine kept = line;
    kept.Offset += 1e-3;
    kept.DX = kept.DY = 0;
    RepairLineEquation(kept);
    EXPECT_EQ(kept.Offset, line.Offset + 1e-3);
    EXPECT_EQ(kept.DX, 3);
    EXPECT_EQ(kept.DY, 4);
}

// A disk moves up to the re-detection distance (its radius here) and one step more between two
// re-detections. Thrown at a line from just beyond its radius, 3 mm a step, it reaches the line
// before the next re-detection: it must meet it as a contact and not pass into it, or the overlap
// found afterwards throws it back far faster than it came.
TEST(LineContactPhysics, DiskThrownFromBeyondItsRadiusMeetsTheLine)
{
    CTaskModel task = Task(2, 1e-3);
    task.Settings.SolverError = 1e-16;
    const double radius = 0.01, speed = 3.0;
    CTaskDisk thrown = Disk(5, 5 + radius + 1.05 * radius, radius, 1e8);
    thrown.Density = 2600;
    thrown.FrictionalCoefficient = 0;
    thrown.InitVelocityY = -speed;
    task.TaskDisks = {thrown};
    task.TaskFixedLines = {Line(1, 5, 9, 5, 0.5e8, 0)};
    CLineContactRun run(task);
    double deepest = 0, fastest = 0;
    for (int step = 0; step < 20; ++step)
    {
        run.Step();
        deepest = std::max(deepest, 5 + radius - run.Arrays().DiskY[0]);
        fastest = std::max(fastest, std::abs(run.Arrays().DiskVelocityY[0]));
    }
    EXPECT_GT(run.Arrays().DiskVelocityY[0], 0) << "the disk has rebounded";
    EXPECT_LT(fastest, speed + kGravity * run.Time()) << "no faster than it came";
    // The contact closes within the step it reaches the line: the spring (1e8 N/m against the
    // disk's 2m/dt² = 1.6e6 N/m) takes up nearly the whole approach.
    EXPECT_LT(deepest, 0.05 * speed * 1e-3);
}

namespace
{

struct CReboundCase
{
    double TimeStep;
    double StepsToContact; // the gap at the start, in steps of approach (the fraction is where it closes)
};

// A disk of radius 0.1 thrown at 1 m/s along +x, without gravity, friction or damping, at a wall at
// the given gap: a fixed vertical line (kn = 2·min(E_line, E_disk) = 1e8), or an equal disk held in
// place by its mass (kn = min(E)·sqrt(r·r)/(r + r)·2 = 1e8). Returns the rebound speed over the throw.
double Rebound(const CReboundCase& c, bool againstLine)
{
    CTaskModel task = Task(2, c.TimeStep, 20);
    task.Settings.SolverError = 1e-20;
    const double radius = 0.1, speed = 1.0, gap = speed * c.TimeStep * c.StepsToContact;
    CTaskDisk thrown = Disk(5, 5, radius, 1e8);
    thrown.Density = 2600;
    thrown.FrictionalCoefficient = 0;
    thrown.GravityY = 0;
    thrown.InitVelocityX = speed;
    task.TaskDisks = {thrown};
    if (againstLine)
        task.TaskFixedLines = {Line(5 + radius + gap, 4, 5 + radius + gap, 6, 0.5e8, 0)};
    else
    {
        CTaskDisk wall = thrown;
        wall.X = 5 + 2 * radius + gap;
        wall.Density = 2600e18;
        wall.InitVelocityX = 0;
        task.TaskDisks.push_back(wall);
    }
    CLineContactRun run(task);
    const int steps = static_cast<int>(c.StepsToContact) + 2 + static_cast<int>(std::ceil(3e-3 / c.TimeStep)) + 4;
    run.Steps(steps);
    EXPECT_LT(run.Arrays().DiskVelocityX[0], 0) << "the disk has rebounded";
    if (!againstLine)
    {
        EXPECT_NEAR(run.Arrays().DiskX[1], 5 + 2 * radius + gap, 1e-12) << "the heavy disk stays put";
    }
    return -run.Arrays().DiskVelocityX[0] / speed;
}

class ReboundOnLineAndDisk : public ::testing::TestWithParam<CReboundCase>
{
};

} // namespace

TEST_P(ReboundOnLineAndDisk, ClosingOnAFixedLineReboundsAsOnAnEqualFixedDisk)
{
    const double onLine = Rebound(GetParam(), true);
    const double onDisk = Rebound(GetParam(), false);
    std::printf("dt %g s, gap %.2f steps: restitution %.6f on a line, %.6f on a disk\n", GetParam().TimeStep,
                GetParam().StepsToContact, onLine, onDisk);
    EXPECT_NEAR(onLine, onDisk, 1e-9);
    EXPECT_GT(onLine, 0.2) << "the scheme damps a contact of a few steps, but not to nothing";
    EXPECT_LT(onLine, 1.0 + 1e-9);
}

// About three and about fifteen steps in contact; the contact closes at a third or two thirds of a step.
INSTANTIATE_TEST_SUITE_P(Steps, ReboundOnLineAndDisk,
                         ::testing::Values(CReboundCase{1e-3, 3.33}, CReboundCase{1e-3, 2.67},
                                           CReboundCase{2e-4, 4.5}));
