// Contacts across a joint make no energy: a pack of touching disks resting on a floor, cut by a
// horizontal joint whose group covers every disk, gains no more kinetic energy than the potential
// energy it releases while it settles (beyond what it starts with), and no step raises its kinetic, potential and contact
// spring energy beyond round-off, also when the disks turn and their joint faces with them, and when
// cohesion holds a pair whose faces turn off each other. A joint contact acts only where its disks
// touch and its faces meet.
#include "AuditedRun.h"
#include "EnergyAudit.h"
#include "LineContactRun.h"
#include "SettlingBoxTask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace DiskDDASolver;
using namespace LineContactTest;

namespace
{

constexpr double kGravity = 9.8;

// A horizontal joint across the pack at height Y (m), as the export writes it on the disks, and the
// spin (rad/s, alternating in sense from disk to disk) the disks above it start with.
struct CJointCase
{
    std::string Name;
    double Y, Width, Friction, YoungModulus, Spin;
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
            if (s < 0)
                d.InitRotationVelocity = c % 2 == 0 ? joint.Spin : -joint.Spin;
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

} // namespace

// The joint lies between two rows, closed (no opening), halfway up the pack.
// At rest: the disks across the joint touch without pressing (centre distance = sum of radii):
// their contacts start apart and must close in the step the disks come to overlap, not one step
// later with the whole step's overlap in their springs.
// Spinning: the disks above the joint turn, and their joint faces with them; the joint normal of
// a pressed contact turns, and the turn must not stretch or relax its spring (its terms give the
// turn no torque, so the step's work would not account for it).
TEST(JointedPackEnergy, NeverGainsMoreKineticEnergyThanItReleased)
{
    const double r = 0.01, y = r + 7.5 * std::sqrt(3.0) * r;
    const std::vector<CJointCase> cases = {
        {"a pack at rest", y, 0.0, 0.3, 1e9, 0.0},
        {"a pack whose disks above the joint spin", y, 0.0, 0.3, 1e9, 20.0},
    };
    for (const CJointCase& joint : cases)
    {
        SCOPED_TRACE(joint.Name);
        CLineContactRun run(JointedPack(20, 15, r, joint, 5e-4));
        CEnergyAudit audit = WatchedAudit(run);
        const double spin = audit.LastKinetic; // the spinning disks' energy at the start
        AuditedSteps(run, audit, 60);
        const double scale = 1e-9 * audit.StartPotential;
        EXPECT_LE(audit.Excess, spin + scale)
            << "kinetic energy above the released (and the spin's) at step " << audit.ExcessStep;
        EXPECT_LE(audit.TotalRise, scale)
            << "step " << audit.TotalRiseStep << ": kinetic " << audit.RiseKinetic << " J, potential "
            << audit.RisePotential << " J, springs " << audit.RiseStored << " J";
        for (std::int32_t i = 0; i < run.Arrays().DiskCount; ++i)
            ASSERT_LT(run.Arrays().DiskY[i], 15 * std::sqrt(3.0) * r + 4 * r) << "disk " << i << " thrown out";
    }
}

namespace
{

// Two disks of radius r (density 2600, E 1e10, cohesion `cohesion` Pa) across a horizontal joint
// at y = 0 of width `width` (m), friction 0.3 and E 1e9, as the export marks them: disk 0 below at
// (0, −below), side code 11, face normal (0, 1); disk 1 above at (x, above), side code −11, face
// normal (0, −1); each with its distance to the joint's face. No gravity; Δt 5e-4 s.
CTaskModel PairAcrossJoint(double r, double width, double below, double x, double above, double cohesion)
{
    CTaskModel task = FreeRunningTask(5e-4, 1e-12, -1, -1, 1, 1);
    const auto disk = [&](double dx, double dy, int side) {
        CTaskDisk d = FreeDisk(dx, dy, r, 2600, 1e10);
        d.Selected = 1;
        d.Cohesion = cohesion;
        d.FrictionalCoefficient = 0.5;
        d.JointSide = side;
        d.JointNormalX = 0, d.JointNormalY = side > 0 ? 1 : -1;
        d.JointWidth = std::fabs(dy) - 0.5 * width;
        d.JointFrictionFactor = 0.3;
        d.JointYoungModulus = 1e9;
        return d;
    };
    task.TaskDisks = {disk(0, -below, 11), disk(x, above, -11)};
    return task;
}

} // namespace

// The upper disk falls onto the lower one across the joint, spinning: cohesion holds the pressed
// pair while the upper disk's face turns off the joint, and the contact becomes an ordinary open
// one. It pressed only across the joint: as an ordinary contact it has not pressed yet, so its
// cohesion holds nothing until it does (holding the stretch the disks took while it was open, its
// spring would pull them back with energy from nowhere).
TEST(JointedPairEnergy, CohesionAcrossAJointMakesNoEnergyWhenTheFacesTurnOff)
{
    const double r = 0.01;
    for (const double spin : {10.0, 20.0, 40.0})
    {
        SCOPED_TRACE("spin " + std::to_string(spin) + " rad/s");
        CTaskModel task = PairAcrossJoint(r, 0.0, r, 0.0, r + 1e-5, 1e7);
        task.TaskDisks[1].InitVelocityY = -0.1;
        task.TaskDisks[1].InitRotationVelocity = spin;
        CLineContactRun run(task);
        CEnergyAudit audit = WatchedAudit(run);
        const double scale = 1e-9 * audit.LastKinetic; // of the start
        AuditedSteps(run, audit, 40);
        EXPECT_LE(audit.TotalRise, scale)
            << "step " << audit.TotalRiseStep << ": kinetic " << audit.RiseKinetic << " J, potential "
            << audit.RisePotential << " J, springs " << audit.RiseStored << " J";
    }
}

// The upper disk moves straight down past the lower one (0.5 m/s, 16 steps of 0.25 mm). A joint
// contact acts only while its disks touch (centre distance below the sum of the radii) and its
// faces meet (the centres' distance along the joint normal below the sum of their distances to the
// joint's faces): where either does not hold, the disks pass each other untouched; where both
// come to hold, the upper disk pushes the lower one on.
TEST(JointedPairRule, AJointContactActsOnlyWhereItsDisksTouchAndItsFacesMeet)
{
    struct CRuleCase
    {
        std::string Name;
        double X;     // the upper disk's offset along the joint (m)
        double Width; // the joint's width (m)
        bool Pressed; // whether the disks come to act on each other
    };
    const double r = 0.01, y = 0.006, v = 0.5;
    // The faces start 2 mm apart across a joint 2 mm wide (they meet after 8 steps), 6 mm across
    // one 6 mm wide (apart throughout).
    const std::vector<CRuleCase> cases = {
        {"disks overlapping, faces apart throughout", 0.012, 0.006, false},
        {"faces meeting, disks apart throughout", 0.021, 0.002, false},
        {"disks overlapping, faces meeting", 0.005, 0.002, true},
    };
    for (const CRuleCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        CTaskModel task = PairAcrossJoint(r, c.Width, y, c.X, y, 0.0);
        task.TaskDisks[1].InitVelocityY = -v;
        CLineContactRun run(task);
        CEnergyAudit audit = WatchedAudit(run);
        const double scale = 1e-9 * audit.LastKinetic; // of the start
        AuditedSteps(run, audit, 16);
        const CSolverArrays& a = run.Arrays();
        if (c.Pressed)
        {
            // The disks share the upper one's motion: the lower one is pushed down.
            EXPECT_LT(a.DiskY[0], -y - 5e-4) << "the upper disk went on through the joint";
        }
        else
        {
            EXPECT_EQ(a.DiskY[0], -y) << "the lower disk was moved";
            EXPECT_NEAR(a.DiskVelocityY[1], -v, 1e-9 * v);
            EXPECT_NEAR(a.DiskVelocityX[1], 0.0, 1e-9 * v);
        }
        EXPECT_LE(audit.TotalRise, scale) << "step " << audit.TotalRiseStep << ": kinetic " << audit.RiseKinetic
                                          << " J, springs " << audit.RiseStored << " J";
    }
}
