// Contacts across a joint make no energy: a pack of touching disks resting on a floor, cut by a
// horizontal joint whose group covers every disk, gains no more kinetic energy than the potential
// energy it releases while it settles.
#include "LineContactRun.h"
#include "SettlingBoxTask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

using namespace DiskDDASolver;
using namespace LineContactTest;

namespace
{

constexpr double kGravity = 9.8;

// A horizontal joint across the pack at height Y (m), as the export writes it on the disks.
struct CJointCase
{
    double Y, Width, Friction, YoungModulus;
};

// columns x rows disks of radius r in a hexagonal pack, each touching its neighbours, the bottom
// row on the floor of a box; the disks within 2r + r of the joint carry its fields: side code ±11
// (+ below), face normal towards the joint, distance to the joint's face, friction and modulus.
CTaskModel JointedPack(int columns, int rows, double r, const CJointCase& joint, double timeStep)
{
    const double width = (columns + 0.5) * 2 * r, height = rows * std::sqrt(3.0) * r + 4 * r;
    CTaskModel task = FreeRunningTask(timeStep, 1e-10, -1, -1, width + 1, height + 1);
    for (int row = 0; row < rows; ++row)
        for (int c = 0; c < columns; ++c)
        {
            CTaskDisk d = FreeDisk((2 * c + 1 + row % 2) * r, r + row * std::sqrt(3.0) * r, r, 2600, 1e10);
            d.Selected = 1;
            d.FrictionalCoefficient = 0.5;
            d.GravityY = -kGravity;
            const double s = joint.Y - d.Y;
            if (std::fabs(s) <= 3 * r)
            {
                d.JointSide = s > 0 ? 11 : -11;
                d.JointNormalX = 0, d.JointNormalY = s > 0 ? 1 : -1;
                d.JointWidth = std::fabs(s) - 0.5 * joint.Width;
                d.JointFrictionFactor = joint.Friction;
                d.JointYoungModulus = joint.YoungModulus;
            }
            task.TaskDisks.push_back(d);
        }
    const auto wall = [](double x1, double y1, double x2, double y2) {
        CTaskFixedLine l = FrictionlessLine(x1, y1, x2, y2, 5e9);
        l.FrictionalCoefficient = 0.5;
        return l;
    };
    task.TaskFixedLines = {wall(0, 0, width, 0), wall(width, 0, width, height), wall(0, height, 0, 0)};
    return task;
}

double MechanicalEnergy(const CSolverArrays& a, double& kinetic)
{
    double potential = 0;
    kinetic = 0;
    for (std::int32_t i = 0; i < a.DiskCount; ++i)
    {
        const double m = a.DiskMass[i], r = a.DiskRadius[i];
        kinetic += 0.5 * m * (a.DiskVelocityX[i] * a.DiskVelocityX[i] + a.DiskVelocityY[i] * a.DiskVelocityY[i]) +
                   0.25 * m * r * r * a.DiskAngularVelocity[i] * a.DiskAngularVelocity[i];
        potential += m * kGravity * a.DiskY[i];
    }
    return potential;
}

} // namespace

// The disks across the joint touch without pressing (centre distance = sum of radii): their
// contacts start apart and must close in the step the disks come to overlap, not one step later
// with the whole step's overlap in their springs.
// The joint lies between two rows, closed (no opening), halfway up the pack.
TEST(JointedPackEnergy, NeverGainsMoreKineticEnergyThanItReleased)
{
    const CJointCase joint{0.01 + 7.5 * std::sqrt(3.0) * 0.01, 0.0, 0.3, 1e9};
    const double r = 0.01;
    CLineContactRun run(JointedPack(20, 15, r, joint, 5e-4));
    double kinetic = 0;
    const double start = MechanicalEnergy(run.Arrays(), kinetic);
    double worst = -1e300;
    std::int64_t worstStep = -1;
    for (int step = 1; step <= 60; ++step)
    {
        run.Step();
        const double potential = MechanicalEnergy(run.Arrays(), kinetic);
        const double excess = kinetic - (start - potential) - 1e-9 * start;
        if (excess > worst)
            worst = excess, worstStep = step;
    }
    std::printf("largest excess of the kinetic energy over the released energy %.4g J (step %lld)\n", worst,
                static_cast<long long>(worstStep));
    EXPECT_LE(worst, 0.0) << "at step " << worstStep;
    for (std::int32_t i = 0; i < run.Arrays().DiskCount; ++i)
        ASSERT_LT(run.Arrays().DiskY[i], 15 * std::sqrt(3.0) * r + 4 * r) << "disk " << i << " thrown out";
}
