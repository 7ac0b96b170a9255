// Contacts across a joint make no energy: a pack of touching disks resting on a floor, cut by a
// horizontal joint whose group covers every disk, gains no more kinetic energy than the potential
// energy it releases while it settles (beyond what it starts with), and no step raises its kinetic, potential and contact
// spring energy beyond round-off, also when the disks turn and their joint faces with them, and when
// cohesion holds a pair whose faces turn off each other. A joint contact acts only where its disks
// touch and its faces meet; disks that meet with their arcs are held as an ordinary contact holds
// them; a joint of any width holds its cohesion.
#include "AuditedRun.h"
#include "EnergyAudit.h"
#include "LineContactRun.h"
#include "SettlingBoxTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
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

// The disk in column c of row `row` of a hexagonal pack of disks of radius r touching their
// neighbours, the bottom row on the floor: density 2600, E 1e10, friction 0.5, under gravity.
CTaskDisk PackDisk(int row, int c, double r)
{
    CTaskDisk d = FreeDisk((2 * c + 1 + row % 2) * r, r + row * std::sqrt(3.0) * r, r, 2600, 1e10);
    d.Selected = 1;
    d.FrictionalCoefficient = 0.5;
    d.GravityY = -kGravity;
    return d;
}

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
            CTaskDisk d = PackDisk(row, c, r);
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

// Two joints crossing in a settling pack (12 × 10 disks of 1 cm, E 1e10, gravity): a horizontal one
// halfway up (side codes ±11) and a vertical one halfway across (±12), friction 0.5, E 1e9, as the
// export marks them: a disk within 3r of both carries the undecided code -1. Such a disk meets its
// neighbours as contacts, across a joint with the joint's friction and stiffness, never inertly: it
// sinks into no neighbour by more than 2 mm, and no step makes energy.
TEST(JointedPackEnergy, DisksBesideTwoCrossingJointsMeetTheirNeighbours)
{
    const double r = 0.01;
    const int columns = 12, rows = 10;
    const double width = (columns + 0.5) * 2 * r, height = rows * std::sqrt(3.0) * r + 4 * r;
    const double jointY = r + 4.5 * std::sqrt(3.0) * r, jointX = 0.5 * width;
    CTaskModel task = FreeRunningTask(1e-4, 1e-10, -1, -1, width + 1, height + 1);
    int undecided = 0;
    for (int row = 0; row < rows; ++row)
        for (int c = 0; c < columns; ++c)
        {
            CTaskDisk d = PackDisk(row, c, r);
            const double sy = jointY - d.Y, sx = jointX - d.X;
            for (const auto& [s, code, horizontal] : {std::tuple{sy, 11, true}, std::tuple{sx, 12, false}})
            {
                if (std::fabs(s) > 3 * r)
                    continue;
                const bool marked = d.JointSide < -10 || d.JointSide > 10;
                d.JointSide = marked ? -1 : (s > 0 ? code : -code);
                d.JointNormalX = horizontal ? 0.0 : (s > 0 ? 1.0 : -1.0);
                d.JointNormalY = horizontal ? (s > 0 ? 1.0 : -1.0) : 0.0;
                d.JointWidth = std::fabs(s);
                d.JointFrictionFactor = 0.5;
                d.JointYoungModulus = 1e9;
            }
            undecided += d.JointSide == -1;
            task.TaskDisks.push_back(d);
        }
    ASSERT_GT(undecided, 0);
    const auto wall = [](double x1, double y1, double x2, double y2) {
        CTaskFixedLine l = FrictionlessLine(x1, y1, x2, y2, 5e9);
        l.FrictionalCoefficient = 0.5;
        return l;
    };
    task.TaskFixedLines = {wall(0, 0, width, 0), wall(width, 0, width, height), wall(0, height, 0, 0)};
    CLineContactRun run(task);
    CEnergyAudit audit = WatchedAudit(run);
    AuditedSteps(run, audit, 1000);
    const CSolverArrays& a = run.Arrays();
    double deepest = 0.0;
    for (int32_t i = 0; i < a.DiskCount; ++i)
        for (int32_t j = 0; j < a.DiskCount; ++j)
            if (task.TaskDisks[i].JointSide == -1 && j != i)
                deepest = std::max(deepest, 2 * r - std::hypot(a.DiskX[j] - a.DiskX[i], a.DiskY[j] - a.DiskY[i]));
    EXPECT_LT(deepest, 2e-3) << "a disk beside both joints sank into a neighbour";
    const CKernelArrays& k = run.Sequence().Kernel;
    for (int32_t c = 0; c < k.d_ContactSlotCount; ++c)
        EXPECT_GE(k.d_ContactJointType[c], 0) << "an inert contact";
    EXPECT_LE(audit.TotalRise, 1e-9 * audit.StartPotential)
        << "step " << audit.TotalRiseStep << ": kinetic " << audit.RiseKinetic << " J, springs " << audit.RiseStored
        << " J";
}

namespace
{

// A disk of radius r at (x, y) (density 2600, E 1e10, friction 0.5, cohesion `cohesion` Pa, no
// gravity) marked on one side of a horizontal joint as the export marks it: below (side code 11,
// face normal (0, 1)) or above (side code −11, face normal (0, −1)), its face `face` m from its
// centre, friction 0.3 and E 1e9 across the joint.
CTaskDisk JointDisk(double x, double y, double r, bool below, double face, double cohesion)
{
    CTaskDisk d = FreeDisk(x, y, r, 2600, 1e10);
    d.Selected = 1;
    d.Cohesion = cohesion;
    d.FrictionalCoefficient = 0.5;
    d.JointSide = below ? 11 : -11;
    d.JointNormalX = 0, d.JointNormalY = below ? 1 : -1;
    d.JointWidth = face;
    d.JointFrictionFactor = 0.3;
    d.JointYoungModulus = 1e9;
    return d;
}

// Two disks of radius r across a horizontal joint at y = 0 of width `width` (m): disk 0 below at
// (0, −below), disk 1 above at (x, above), each with its distance to the joint's face. Δt 5e-4 s.
CTaskModel PairAcrossJoint(double r, double width, double below, double x, double above, double cohesion)
{
    CTaskModel task = FreeRunningTask(5e-4, 1e-12, -1, -1, 1, 1);
    task.TaskDisks = {JointDisk(0, -below, r, true, below - 0.5 * width, cohesion),
                      JointDisk(x, above, r, false, above - 0.5 * width, cohesion)};
    return task;
}

// Runs `steps` audited steps: none raises kinetic, potential and spring energy beyond round-off of
// the kinetic energy the run starts with.
void ExpectNoStepMakesEnergy(CLineContactRun& run, int steps)
{
    CEnergyAudit audit = WatchedAudit(run);
    const double scale = 1e-9 * audit.LastKinetic;
    AuditedSteps(run, audit, steps);
    EXPECT_LE(audit.TotalRise, scale) << "step " << audit.TotalRiseStep << ": kinetic " << audit.RiseKinetic
                                      << " J, potential " << audit.RisePotential << " J, springs " << audit.RiseStored
                                      << " J";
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
        ExpectNoStepMakesEnergy(run, 40);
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
            // The disks share the upper one's motion: the lower one is pushed down, along the
            // joint normal alone (an ordinary contact would push it aside too, along the centre
            // line 23 degrees off the normal).
            EXPECT_LT(a.DiskY[0], -y - 5e-4) << "the upper disk went on through the joint";
            EXPECT_NEAR(a.DiskX[0], 0.0, 1e-9 * r) << "the lower disk was pushed aside";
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

namespace
{

// The largest overlap of disks 0 and 1 (m) over `steps` steps of the run.
double LargestOverlapOver(CLineContactRun& run, CEnergyAudit& audit, int steps)
{
    const CSolverArrays& a = run.Arrays();
    double largest = -1e300;
    for (int step = 0; step < steps; ++step)
    {
        AuditedSteps(run, audit, 1);
        const double L = std::hypot(a.DiskX[1] - a.DiskX[0], a.DiskY[1] - a.DiskY[0]);
        largest = std::max(largest, a.DiskRadius[0] + a.DiskRadius[1] - L);
    }
    return largest;
}

} // namespace

// Disks marked on opposite sides of a joint that meet where their faces already stand past each
// other along the joint normal (faces outside their circles, or a centre line far from the joint
// normal) meet with their arcs, not their faces: a joint contact, which pushes only along the joint
// normal from where its disks first press, would let them pass into each other. They are held as an
// ordinary contact holds them: the upper disk (0.5 m/s along the centre line) strikes the lower
// one, neither passes into the other, and the contact pushes them along their centre line alone.
// So also where one of them is cut deep by the joint: where their faces stand past each other by
// more than a share of the smaller radius, the joint no longer lies between them.
TEST(JointedPairRule, DisksThatMeetWithTheirArcsAreHeldAsAnOrdinaryContactHoldsThem)
{
    struct CMeetingCase
    {
        std::string Name;
        double Angle; // of the centre line from the joint normal (rad)
        double Face;  // each disk's distance to its joint face (m)
        double UpperFace = -1; // the upper disk's, where it differs
    };
    const double r = 0.01, v = 0.5, pi = std::acos(-1.0);
    const std::vector<CMeetingCase> cases = {
        {"side by side, faces outside their circles", 0.5 * pi, 3 * r},
        {"56 degrees from the joint normal, faces outside their circles", 56 * pi / 180, 3 * r},
        {"70 degrees from the joint normal, faces halfway to the rim", 70 * pi / 180, 0.5 * r},
        // As disks of a broken-up jointed mass meet again away from the joint: the lower one cut deep
        // (its centre inside a 2 mm joint, its face behind its centre), the upper one's face near
        // its rim; side by side their faces stand 8.9 mm past each other, and a joint contact
        // would let them pass into each other (by 21 mm in a settling pile).
        {"side by side, one disk cut deep by the joint", 0.5 * pi, -0.06 * r, 0.95 * r},
        {"80 degrees from the joint normal, one disk cut deep by the joint", 80 * pi / 180, -0.06 * r, 0.95 * r},
    };
    for (const CMeetingCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const double ux = std::sin(c.Angle), uy = std::cos(c.Angle), start = 2 * r + 5e-4;
        CTaskModel task = FreeRunningTask(5e-4, 1e-12, -1, -1, 1, 1);
        task.TaskDisks = {JointDisk(0, 0, r, true, c.Face, 0.0),
                          JointDisk(start * ux, start * uy, r, false, c.UpperFace < 0 ? c.Face : c.UpperFace, 0.0)};
        task.TaskDisks[1].InitVelocityX = -v * ux;
        task.TaskDisks[1].InitVelocityY = -v * uy;
        CLineContactRun run(task);
        CEnergyAudit audit = WatchedAudit(run);
        const double scale = 1e-9 * audit.LastKinetic; // of the start
        const double overlap = LargestOverlapOver(run, audit, 40);
        // An ordinary contact of these disks (1e10 N/m) lets them overlap by 1e-5 m at most at this
        // speed.
        EXPECT_LT(overlap, 1e-3 * r) << "the disks passed into each other";
        // The contact pushes along the centre line: neither disk moves off it.
        const CSolverArrays& a = run.Arrays();
        for (int d : {0, 1})
            EXPECT_LT(std::abs(a.DiskVelocityX[d] * uy - a.DiskVelocityY[d] * ux), 1e-3 * v)
                << "disk " << d << " moved off the centre line";
        EXPECT_LE(audit.TotalRise, scale) << "step " << audit.TotalRiseStep << ": kinetic " << audit.RiseKinetic
                                          << " J, springs " << audit.RiseStored << " J";
    }
}

// Disks marked on opposite sides of a joint that meet where the joint no longer lies, as pieces of
// a jointed mass that broke up meet again below it: a disk cut deep by the joint (its centre inside
// a 2 mm joint, its face behind its centre) and one whose face lies near its rim fall together, the
// upper one 0.1 m/s faster, and meet 2.7 cm below where they were marked, face to face. They meet
// as ordinary disks: a joint contact would let their circles pass 11 mm into each other before
// their faces met.
TEST(JointedPairRule, DisksThatMeetAwayFromWhereTheJointLayMeetAsOrdinaryDisks)
{
    const double r = 0.01;
    CTaskModel task = FreeRunningTask(5e-4, 1e-12, -1, -1, 1, 1);
    task.TaskDisks = {JointDisk(0, 0, r, true, -0.06 * r, 0.0), JointDisk(0, 2 * r + 3e-3, r, false, 0.95 * r, 0.0)};
    task.TaskDisks[0].InitVelocityY = -0.9;
    task.TaskDisks[1].InitVelocityY = -1.0;
    CLineContactRun run(task);
    CEnergyAudit audit = WatchedAudit(run);
    const double scale = 1e-9 * audit.LastKinetic;
    const double overlap = LargestOverlapOver(run, audit, 100);
    EXPECT_LT(overlap, 1e-3 * r) << "the disks passed into each other";
    EXPECT_LE(audit.TotalRise, scale) << "step " << audit.TotalRiseStep;
}

// Two disks across a frictionless joint (faces halfway to the rim) slide along it (0.5 m/s) until
// their disks part, the joint contact either pressed by loads of 10 N that press each disk on the
// other, or holding by its cohesion (1 kPa, 20 N in the contact) against loads of 5 N that pull them
// apart once it has pressed (the upper disk reaches the lower one's face at 2e-5 m/s). From where
// the disks no longer stand across the joint from each other (their centres the sum of the radii
// apart along it) the joint contact acts no more, although its faces still overlap along the
// joint normal or its cohesion could hold them: the loads draw the disks past each other across
// the joint, or pull them apart.
TEST(JointedPairRule, APairThatSlidesApartAlongTheJointActsNoMoreWhereItsDisksPart)
{
    struct CSlideCase
    {
        std::string Name;
        double Cohesion; // Pa
        double Press;    // N on each disk towards the other (negative: a pull)
    };
    const double r = 0.01, face = 0.5 * r, hold = 0.01;
    const std::vector<CSlideCase> cases = {
        {"pressed", 0.0, 10.0},
        {"held by its cohesion", 1e3, -5.0},
    };
    for (const CSlideCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        CTaskModel task = FreeRunningTask(5e-4, 1e-12, -1, -1, 1, 1);
        task.TaskDisks = {JointDisk(0, 0, r, true, face, c.Cohesion),
                          JointDisk(0, 2 * face + 1e-7, r, false, face, c.Cohesion)};
        for (CTaskDisk& d : task.TaskDisks)
            d.JointFrictionFactor = 0.0;
        task.TaskDisks[1].InitVelocityX = 0.5;
        task.TaskDisks[1].InitVelocityY = -2e-5;
        // The loads act once the pair has pressed (after 10 of its 20 steps).
        for (int disk : {0, 1})
            task.TimeDependentLoads.push_back(
                {{disk}, 0.0, disk == 0 ? 1.0 : -1.0, {0.0, hold, hold + 1e-9, 1.0}, {0.0, 0.0, c.Press, c.Press}});
        CLineContactRun run(task);
        const CSolverArrays& a = run.Arrays();
        // The disks touch while their centres are less than √3·r apart along the joint (70 steps),
        // and stand across the joint from each other while less than 2·r (80 steps).
        for (int step = 0; step < 120; ++step)
        {
            run.Step();
            if (a.DiskX[1] - a.DiskX[0] < 2 * r - 1e-3)
            {
                ASSERT_NEAR(a.DiskY[1] - a.DiskY[0], 2 * face, 1e-6) << "step " << step << ": the contact gave way";
            }
        }
        const double moved = a.DiskY[1] - a.DiskY[0] - 2 * face;
        if (c.Press > 0)
        {
            EXPECT_LT(moved, -2e-3) << "the disks, apart, still pushed each other";
        }
        else
        {
            EXPECT_GT(moved, 2e-3) << "the disks, apart, were still held together";
        }
    }
}

// Two disks across a joint with cohesion 1 kPa (a contact cohesion of (1 + 1) kPa · r = 20 N) are
// pressed (the upper one reaches the lower one's face at 2e-5 m/s) and then pulled apart by loads
// that grow from 0 to 60 N over 0.05 s. The pair opens where the pull passes its cohesion, whatever
// the joint's width: at width 0 the faces lie on the disks' rims (the contact's reference is the
// sum of the radii), and the stretch its cohesion holds parts the rims by some 20 nm.
TEST(JointedPairCohesion, AJointOfAnyWidthHoldsItsCohesion)
{
    struct CWidthCase
    {
        double Width;     // m: the disks' circles overlap by it where their faces meet
        double Cohesion;  // Pa
        double Low, High; // the pull (N) the pair opens at lies between these
    };
    const double r = 0.01, pull = 60.0, hold = 0.01, ramp = 0.05;
    const std::vector<CWidthCase> cases = {
        {0.0, 1e3, 19.0, 23.0},
        {5e-4, 1e3, 19.0, 23.0},
        {2e-3, 1e3, 19.0, 23.0},
        {0.0, 0.0, -1.0, 3.0},
    };
    for (const CWidthCase& c : cases)
    {
        SCOPED_TRACE("width " + std::to_string(c.Width) + " m, cohesion " + std::to_string(c.Cohesion) + " Pa");
        const double face = r - 0.5 * c.Width;
        CTaskModel task = FreeRunningTask(5e-4, 1e-12, -1, -1, 1, 1);
        task.TaskDisks = {JointDisk(0, 0, r, true, face, c.Cohesion),
                          JointDisk(0, 2 * face + 1e-7, r, false, face, c.Cohesion)};
        task.TaskDisks[1].InitVelocityY = -2e-5;
        // The pull: none while the pair presses, then a ramp; each disk away from the other.
        for (int disk : {0, 1})
            task.TimeDependentLoads.push_back(
                {{disk}, 0.0, disk == 0 ? -1.0 : 1.0, {0.0, hold, hold + ramp}, {0.0, 0.0, pull}});
        CLineContactRun run(task);
        const CSolverArrays& a = run.Arrays();
        double opened = -1e300;
        for (int step = 0; step < 140 && opened < -1e299; ++step)
        {
            run.Step();
            // Held, the pair moves apart no faster than it pressed; open, the pull parts it.
            if (a.DiskVelocityY[1] - a.DiskVelocityY[0] > 1e-4)
                opened = pull * (run.Time() - hold) / ramp;
        }
        ASSERT_GT(opened, -1e299) << "the pair never opened";
        EXPECT_GT(opened, c.Low);
        EXPECT_LT(opened, c.High);
    }
}

// Two touching disks across a frictionless joint (faces on their rims, cohesion 1 GPa) press (the
// upper one comes on at 1 mm/s) while the upper one slides along the joint (0.5 m/s) and both spin
// the same way, their faces and the joint normal with them: the faces draw apart along the turning
// normal, and the cohesion holds the pair in tension as its disks part. The turn carries the
// contact's reference along (past the sum of the radii in one sense of the turn, below it in the
// other): held in tension, the contact keeps that reference, and no step stores spring energy the
// motion did not give.
TEST(JointedPairEnergy, CohesionHoldingAPairSlidingApartAlongATurningJointMakesNoEnergy)
{
    struct CTurnCase
    {
        std::string Name;
        double Slide, Spin; // m/s along the joint, rad/s of both disks
    };
    const double r = 0.01;
    const std::vector<CTurnCase> cases = {
        {"sliding right, faces turning clockwise", 0.5, -20.0},
        {"sliding left, faces turning anticlockwise", -0.5, 20.0},
        {"sliding right, faces turning anticlockwise", 0.5, 20.0},
    };
    for (const CTurnCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        CTaskModel task = PairAcrossJoint(r, 0.0, r, 0.0, r, 1e9);
        for (CTaskDisk& d : task.TaskDisks)
        {
            d.JointFrictionFactor = 0.0;
            d.FrictionalCoefficient = 0.0;
            d.InitRotationVelocity = c.Spin;
        }
        task.TaskDisks[1].InitVelocityX = c.Slide;
        task.TaskDisks[1].InitVelocityY = -1e-3;
        CLineContactRun run(task);
        ExpectNoStepMakesEnergy(run, 100);
    }
}
