// Held pairs turning as one rigid body: two touching 1 cm disks without gravity, held by a bond or
// by a cohesive contact, spin about their common centre. Moving along straight lines in each step,
// the disks end it farther apart by the chord's excess over their distance; the step's terms must
// hold that distance, and the bond's deformation must be the one the disks have. The pair keeps
// its distance and no step raises the kinetic and the spring energy.
#include "AuditedRun.h"
#include "EnergyAudit.h"
#include "LineContactRun.h"
#include "SettlingBoxTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace DiskDDASolver;

namespace
{

constexpr double kRadius = 0.01;

struct CSpinCase
{
    std::string Name;
    bool Bonded;                 // a bond holds the pair; else cohesion (10 MPa) holds it, pressed 1 µm
    double Spin;                 // rad/s
    double TimeStep;             // s
    double Seconds;              // run length
    double BondStiffness = 1e10; // N/m, normal (shear: 0.4 of it)
    double YoungModulus = 1e8;   // Pa, of the disks (a cohesive pair's contact stiffness, N/m)
};

// The two disks (density 2600, friction 0.5) side by side on the x axis about (0, 0), touching (a
// bonded pair: one bond of tensile strength 1e9 Pa) or pressed 1 µm into each other (a cohesive
// pair), each centre moving at ω·r and each disk turning at ω.
CTaskModel SpinningPair(const CSpinCase& c)
{
    CTaskModel task = LineContactTest::FreeRunningTask(c.TimeStep, 1e-12, -10, -10, 10, 10);
    const double apart = 2 * kRadius - (c.Bonded ? 0.0 : 1e-6);
    for (const double side : {-1.0, 1.0})
    {
        CTaskDisk d = LineContactTest::FreeDisk(side * 0.5 * apart, 0, kRadius, 2600, c.YoungModulus);
        d.Selected = 1;
        d.FrictionalCoefficient = 0.5;
        d.Cohesion = c.Bonded ? 0.0 : 1e7;
        d.InitVelocityY = side * 0.5 * apart * c.Spin;
        d.InitRotationVelocity = c.Spin;
        task.TaskDisks.push_back(d);
    }
    if (c.Bonded)
    {
        CTaskBond bond;
        bond.OtherDisk = 1;
        bond.BondLength = apart;
        bond.NormalStiffness = c.BondStiffness, bond.ShearStiffness = 0.4 * c.BondStiffness;
        bond.TensileStrength = 1e9, bond.Cohesion = 1e9;
        task.TaskDisks[0].Bonds.push_back(bond);
    }
    return task;
}

double Distance(const CSolverArrays& a) { return std::hypot(a.DiskX[1] - a.DiskX[0], a.DiskY[1] - a.DiskY[0]); }

} // namespace

// A step that measures the stretch along its start normal lets the pair drift apart by the chord's
// excess every step (a third of the diameter in 2 s at 20 rad/s) while the bond shows no stretch; a
// spring that takes up a stretch the step did not work on gives it back as energy. Turning fast (0.2
// rad a step and more, or 0.05 rad on a bond a thousand times stiffer), a pair whose secant is taken
// towards where its start velocities point and never again gains up to tens of times its energy in
// one step, or drifts apart by a percent of its diameter.
TEST(SpinningHeldPairs, KeepTheirDistanceAndMakeNoEnergy)
{
    const std::vector<CSpinCase> cases = {
        {"bonded, 20 rad/s", true, 20.0, 1e-3, 2.0},
        {"bonded, 50 rad/s", true, 50.0, 1e-3, 2.0},
        {"cohesive, 20 rad/s", false, 20.0, 1e-3, 2.0},
        {"cohesive, 50 rad/s", false, 50.0, 1e-3, 2.0},
        {"bonded, 0.2 rad a step", true, 200.0, 1e-3, 0.1},
        {"bonded, 0.5 rad a step", true, 500.0, 1e-3, 0.1},
        {"bonded at 1e13 N/m, 0.05 rad a step", true, 50.0, 1e-3, 0.1, 1e13},
        {"cohesive, 0.2 rad a step", false, 200.0, 1e-3, 0.1},
        {"cohesive at E 1e9, 0.5 rad a step", false, 500.0, 1e-3, 0.1, 1e10, 1e9},
    };
    for (const CSpinCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        LineContactTest::CLineContactRun run(SpinningPair(c));
        CEnergyAudit audit = WatchedAudit(run);
        const double start = Distance(run.Arrays()), spin = audit.LastKinetic;
        double drift = 0.0, stretchSeen = 0.0;
        const int steps = static_cast<int>(std::lround(c.Seconds / c.TimeStep));
        for (int step = 0; step < steps; ++step)
        {
            AuditedSteps(run, audit, 1);
            const double apart = Distance(run.Arrays());
            drift = std::max(drift, std::abs(apart - start));
            if (c.Bonded)
            {
                // The bond's mean normal deformation is the stretch of the centre distance.
                const CKernelArrays& k = run.Sequence().Kernel;
                ASSERT_EQ(k.d_DiskBondCount[0], 1) << "the bond holds";
                const double mean = 0.5 * (k.d_BondNormalDeformation1[0] + k.d_BondNormalDeformation2[0]);
                stretchSeen = std::max(stretchSeen, std::abs(mean - (apart - k.d_BondLength[0])));
            }
        }
        EXPECT_LT(drift, 1e-3 * 2 * kRadius) << "largest change of the distance (m)";
        EXPECT_LT(stretchSeen, 1e-12) << "the bond's deformation against the disks' stretch (m)";
        EXPECT_LE(audit.TotalRise, 1e-9 * spin) << "step " << audit.TotalRiseStep << ": kinetic " << audit.RiseKinetic
                                                << " J, springs " << audit.RiseStored << " J";
        EXPECT_LE(audit.Excess, spin * (1 + 1e-9)) << "step " << audit.ExcessStep;
    }
}


// What the step's rule takes from a pair that turns fast grows with its turn a step: a step in which
// a held pair would turn more than 0.1 rad is cut into sub-steps that turn it at most that far. A
// bonded pair turning 0.4 rad a step keeps 39 % of its energy over 50 steps so (26 % in sub-steps of
// 0.2 rad, 14 % in steps taken whole). A pair turning 7 rad a step would need 70 sub-steps: the step
// is cut into the 64 it may have and counted and said.
TEST(SpinningHeldPairs, AFastTurnIsCutIntoSubStepsAndTheirCapIsSaid)
{
    struct CTurnCase
    {
        std::string Name;
        double Spin;      // rad/s at Δt 1e-3 s
        double LeastKept; // share of the pair's energy after 50 steps
        bool Capped;      // the sub-steps' cap binds
    };
    for (const CTurnCase& t :
         {CTurnCase{"0.4 rad a step", 400.0, 0.35, false}, CTurnCase{"7 rad a step", 7000.0, 0.0, true}})
    {
        SCOPED_TRACE(t.Name);
        LineContactTest::CLineContactRun run(SpinningPair({t.Name, true, t.Spin, 1e-3, 0.05}));
        CEnergyAudit audit = WatchedAudit(run);
        const double spin = audit.LastKinetic;
        AuditedSteps(run, audit, 50);
        EXPECT_GE(run.Sequence().SubStepCount(), 4) << "the first step alone is cut into four";
        EXPECT_GT(audit.LastKinetic, t.LeastKept * spin) << "energy kept";
        EXPECT_LE(audit.TotalRise, 1e-9 * spin) << "step " << audit.TotalRiseStep;
        EXPECT_EQ(run.Sequence().TurnCapStepCount() > 0, t.Capped);
        const std::string said = "时步的颗粒对转动所需子步超过上限 64";
        EXPECT_EQ(run.Text(kIterationCapKey).find(said) != std::string::npos, t.Capped) << run.Text(kIterationCapKey);
    }
}
