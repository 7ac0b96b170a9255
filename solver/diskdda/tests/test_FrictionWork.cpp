// Friction never drives the disks: a pile settling in a closed box gains no more kinetic energy
// than the potential energy it has released, checked after every step; a bonded pair of disks on
// an incline stays at rest below the friction angle and slides with g(sin α − μ cos α) above it.
#include "LineContactRun.h"
#include "SettlingBoxTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>

using namespace DiskDDASolver;
using namespace LineContactTest;

namespace
{

constexpr double kGravity = 9.8;

CTaskDisk Disk(double x, double y, double radius, double youngModulus, double friction)
{
    CTaskDisk d;
    d.Selected = 1;
    d.X = x, d.Y = y, d.Radius = radius;
    d.Density = 2600;
    d.YoungModulus = youngModulus;
    d.FrictionalCoefficient = friction;
    d.AntiRollingCoefficient = 0;
    d.VelocityReductionIndex = 0;
    d.GravityX = 0, d.GravityY = -kGravity;
    return d;
}

CTaskFixedLine Line(double x1, double y1, double x2, double y2, double youngModulus, double friction)
{
    CTaskFixedLine line = FixedLineBetween(x1, y1, x2, y2);
    line.YoungModulus = youngModulus;
    line.FrictionalCoefficient = friction;
    line.VelocityReductionIndex = 0;
    line.AntiRollingCoefficient = 0;
    return line;
}

CTaskModel Task(double timeStep, double width, double height)
{
    CTaskModel task;
    task.Settings.CalculationDynamicGrade = 2;
    task.Settings.TimeStep = timeStep;
    task.Settings.SaveIntervalTime = timeStep;
    task.Settings.CalSpanContMode = 1;
    task.Settings.ConvergenceValue = 1e9;
    task.Settings.UVI = 0;
    task.Settings.SolverError = 1e-10;
    task.Settings.CAX1 = -1, task.Settings.CAY1 = -1;
    task.Settings.CAX2 = width + 1, task.Settings.CAY2 = height + 1;
    return task;
}

// columns x rows disks of radius 0.01 to 0.03 m on a jittered grid of pitch 0.065 m, at rest in a
// box of four fixed lines as wide as the grid and twice as high; contacts of stiffness k.
CTaskModel PileTask(int columns, int rows, double k, double friction, double timeStep)
{
    const double pitch = 0.065, width = columns * pitch, height = 2 * rows * pitch;
    CTaskModel task = Task(timeStep, width, height);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> size(0.01, 0.03), unit(-1.0, 1.0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            const double radius = size(random), room = 0.9 * (0.5 * pitch - radius);
            task.TaskDisks.push_back(Disk(pitch * (c + 0.5) + room * unit(random),
                                          pitch * (r + 0.5) + room * unit(random), radius, k, friction));
        }
    // A wall contact's stiffness is 2·min(E_line, E_disk).
    task.TaskFixedLines = {Line(0, 0, width, 0, 0.5 * k, friction), Line(width, 0, width, height, 0.5 * k, friction),
                           Line(width, height, 0, height, 0.5 * k, friction), Line(0, height, 0, 0, 0.5 * k, friction)};
    return task;
}

struct CEnergy
{
    double Kinetic = 0, Potential = 0;
};

CEnergy EnergyOf(const CSolverArrays& a)
{
    CEnergy e;
    for (std::int32_t i = 0; i < a.DiskCount; ++i)
    {
        const double m = a.DiskMass[i], r = a.DiskRadius[i];
        e.Kinetic += 0.5 * m * (a.DiskVelocityX[i] * a.DiskVelocityX[i] + a.DiskVelocityY[i] * a.DiskVelocityY[i]) +
                     0.25 * m * r * r * a.DiskAngularVelocity[i] * a.DiskAngularVelocity[i];
        e.Potential += m * kGravity * a.DiskY[i];
    }
    return e;
}

} // namespace

// A tall pile at rock stiffness, whose contact periods (about 0.05 ms) are far below the step: the
// relative motion of its contacts reverses within a step all the time.
TEST(FrictionWork, SettlingPileNeverGainsMoreKineticEnergyThanItReleased)
{
    CLineContactRun run(PileTask(4, 30, 1e10, 0.5, 5e-4));
    const double start = EnergyOf(run.Arrays()).Potential;
    double worst = -1e300, peak = 0;
    std::int64_t worstStep = -1;
    run.Sequence().SetProbe([&](ERunEvent event, const CTimeStepSequence& s) {
        if (event != ERunEvent::StepStarted || s.StepCount() == 0)
            return;
        const CEnergy e = EnergyOf(s.Arrays);
        const double released = start - e.Potential;
        peak = std::max(peak, e.Kinetic);
        // A small allowance for round-off against the total potential energy.
        const double excess = e.Kinetic - released - 1e-9 * start;
        if (excess > worst)
            worst = excess, worstStep = s.StepCount();
    });
    run.Steps(700);
    std::printf("kinetic energy peak %.4g J; largest excess over the released energy %.4g J (step %lld)\n", peak, worst,
                static_cast<long long>(worstStep));
    EXPECT_LE(worst, 0.0) << "at step " << worstStep;
    EXPECT_GT(peak, 1.0) << "the pile fell";
    for (std::int32_t i = 0; i < run.Arrays().DiskCount; ++i)
        ASSERT_LT(run.Arrays().DiskY[i], 2 * 30 * 0.065) << "disk " << i << " left the box";
}

namespace
{

double MassOf(const CTaskDisk& d) { return d.Density * std::numbers::pi * d.Radius * d.Radius; }

// Two bonded disks of radius 0.1 side by side on a line inclined by α (friction μ), pressing on it
// with their static normal force: their displacement along the slope at two times.
struct CSlide
{
    double At1 = 0, At2 = 0, T1 = 0, T2 = 0;
};

CSlide BondedPairOnIncline(double alpha, double friction)
{
    const double sa = std::sin(alpha), ca = std::cos(alpha);
    CTaskModel task = Task(1e-4, 20, 20);
    const double x1 = 1, y1 = 15, length = 16;
    task.TaskFixedLines = {Line(x1, y1, x1 + length * ca, y1 - length * sa, 1e7, friction)};
    const double kn = 2e7, r = 0.1;
    const CTaskDisk probe = Disk(0, 0, r, 1e10, 0.9);
    const double settle = MassOf(probe) * kGravity * ca / kn;
    for (double along : {1.0, 1.0 + 2 * r})
    {
        CTaskDisk d = probe;
        d.X = x1 + along * ca + (r - settle) * sa;
        d.Y = y1 - along * sa + (r - settle) * ca;
        task.TaskDisks.push_back(d);
    }
    CTaskBond bond;
    bond.OtherDisk = 1;
    bond.BondLength = 2 * r;
    bond.BondState = 0; // never breaks
    bond.NormalStiffness = 1e8;
    bond.ShearStiffness = 4e7;
    task.TaskDisks[0].Bonds.push_back(bond);
    CLineContactRun run(task);
    const auto along = [&] {
        const CSolverArrays& a = run.Arrays();
        return ((a.DiskX[0] + a.DiskX[1]) * ca - (a.DiskY[0] + a.DiskY[1]) * sa) / 2;
    };
    const double start = along();
    CSlide slide;
    run.Steps(1000);
    slide.At1 = along() - start, slide.T1 = run.Time();
    run.Steps(2000);
    slide.At2 = along() - start, slide.T2 = run.Time();
    return slide;
}

} // namespace

TEST(FrictionWork, BondedPairRestsBelowTheFrictionAngleAndSlidesAboveIt)
{
    const double alpha = std::numbers::pi / 6; // tan α = 0.577
    {
        SCOPED_TRACE("μ 0.8, below the friction angle");
        const CSlide slide = BondedPairOnIncline(alpha, 0.8);
        // The pair, loaded all at once, settles elastically and rocks a little: it moves by less
        // than 2 % of the frictionless slide g·sin α·t²/2.
        const double frictionless = kGravity * std::sin(alpha) * slide.T2 * slide.T2 / 2;
        std::printf("at rest: %.3g m after %.3g s (frictionless %.3g m)\n", slide.At2, slide.T2, frictionless);
        EXPECT_LT(std::abs(slide.At2), 0.02 * frictionless);
    }
    {
        SCOPED_TRACE("μ 0.3, above the friction angle");
        const double mu = 0.3;
        const CSlide slide = BondedPairOnIncline(alpha, mu);
        // s(t) = a·t²/2 from rest: the acceleration from the two times.
        const double acceleration = 2 * (slide.At2 / slide.T2 - slide.At1 / slide.T1) / (slide.T2 - slide.T1);
        const double expected = kGravity * (std::sin(alpha) - mu * std::cos(alpha));
        EXPECT_NEAR(acceleration, expected, 0.01 * expected);
    }
}
