// A jointed specimen between closing plates, as a rock engineer compresses one: a bonded pack of
// disks crossed through its centre by a cohesionless joint that can slide, between frictionless
// plates. It fails by sliding along its joint: its halves slide past each other as the plates close
// on them, the disks along the joint handing over from one partner across it to the next under
// load, no bond breaks, and the plates carry no more than the halves' inertia asks.
#include "JointedSpecimenTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace DiskDDASolver;
using namespace LineContactTest;
using namespace JointedSpecimenTask;

namespace
{

// The plate stress (Pa) that setting a specimen's halves sliding along its joint at the plates'
// closing speed within one step asks: each half (mass m per metre of width) moves with its plate at
// v and sideways at v / tan θ, the sideways push coming from the joint alone (frictionless plates),
// whose normal force N gives it less the joint's friction, N·(sin θ − μ·cos θ) = m·v / (tan θ·Δt),
// and loads the plate by N·(cos θ + μ·sin θ) beside m·v / Δt. A step's end velocity is twice its
// mean (2·d / Δt from rest), so the first step asks twice that.
double StartSlidingStress(double angle, double friction, double mass, double timeStep)
{
    const double t = angle * M_PI / 180, s = std::sin(t), c = std::cos(t);
    return 2 * mass * kPlateSpeed / timeStep * (1 + (c + friction * s) / (std::tan(t) * (s - friction * c)));
}

} // namespace

// Between frictionless plates a joint of friction 0.3 at 30° to 60° from them slides at any load:
// the halves slide past each other as the plates close, by the closure over the sine of the joint's
// angle, at no more plate stress than moving the halves asks (a few tenths of a MPa here, where a
// specimen locked across its joint carries tens of MPa within a few steps and breaks its bonds).
// The disks along the joint meet a new partner across it every 2 cm of slide while pressed just
// below the distance their faces meet at, and each must take over as the joint, not lock the
// halves on the disks' arcs. A long step (1 ms) keeps the run short: the halves follow the plates
// step by step.
TEST(JointedSpecimen, ASpecimenBetweenClosingPlatesFailsBySlidingAlongItsJoint)
{
    const int columns = 10, rows = 25, steps = 50;
    const double timeStep = 1e-3, width = PackWidth(columns);
    for (const double angle : {30.0, 45.0, 60.0})
    {
        SCOPED_TRACE("joint at " + std::to_string(angle) + " degrees");
        CLineContactRun run(JointedSpecimen(angle, columns, rows, timeStep));
        const CSolverArrays& a = run.Arrays();
        const int bonds = BondCount(run.Sequence().Kernel);
        const std::vector<double> x0 = a.DiskX, y0 = a.DiskY;
        double stress = 0;
        for (int step = 1; step <= steps; ++step)
        {
            run.Step();
            stress = std::max({stress, PlateForce(run, 0) / width, PlateForce(run, 1) / width});
        }
        // The mean displacement along the joint of the disks on its one side against the other's.
        const double t = angle * M_PI / 180, tx = std::cos(t), ty = std::sin(t);
        double along[2] = {0, 0};
        int count[2] = {0, 0};
        for (size_t i = 0; i < x0.size(); ++i)
        {
            const int s = FromJoint(x0[i], y0[i], angle, columns, rows) > 0 ? 1 : 0;
            along[s] += (a.DiskX[i] - x0[i]) * tx + (a.DiskY[i] - y0[i]) * ty;
            ++count[s];
        }
        const double slip = std::abs(along[1] / count[1] - along[0] / count[0]);
        const double closure = 2 * kPlateSpeed * run.Time();
        // Half the pack's mass per metre of width: its disks' area at density 2600.
        const double halfMass = 0.5 * 2600 * M_PI * kRadius * kRadius * static_cast<double>(x0.size()) / width;
        const double bound = StartSlidingStress(angle, 0.3, halfMass, timeStep);
        std::printf("[ specimen ] joint at %g degrees: slip %.2f mm (closure / sine %.2f mm), largest plate stress "
                    "%.3f MPa (starting the slide %.3f MPa), bonds %d of %d\n",
                    angle, 1e3 * slip, 1e3 * closure / std::sin(t), 1e-6 * stress, 1e-6 * bound,
                    BondCount(run.Sequence().Kernel), bonds);
        EXPECT_EQ(BondCount(run.Sequence().Kernel), bonds) << "no bond breaks";
        EXPECT_LT(stress, bound) << "the plates carry no more than sliding along the joint costs";
        EXPECT_GT(slip, 0.95 * closure / std::sin(t)) << "the halves slide along the joint as the plates close";
    }
}
