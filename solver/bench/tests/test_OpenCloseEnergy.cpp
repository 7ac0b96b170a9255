// The open-close passes through whole steps of the solver, under the energy audit: whatever the
// passes decide for a contact they cannot settle, no step raises kinetic, potential and contact
// spring energy.
#include "AuditedRun.h"
#include "EnergyAudit.h"
#include "LineContactRun.h"
#include "SettlingBoxTask.h"

#include <gtest/gtest.h>

#include <string>


using namespace DiskDDASolver;

namespace
{

// columns x rows disks of 1 to 3 cm (density 2600, E 1e11, friction 0.5) on a jittered 6.5 cm grid
// from the floor up, falling onto one another in a box of fixed lines (E 5e10, friction 0.5) as wide
// as the grid and twice as high, at Δt 2e-3 s; the grid drawn from `seed`. The solve works to 1e-12,
// so that what its error leaves in a step stays far below what the passes are checked for.
CTaskModel RockPile(int columns, int rows, unsigned seed)
{
    const double pitch = 0.065, width = columns * pitch, height = 2 * rows * pitch;
    CTaskModel task = LineContactTest::FreeRunningTask(2e-3, 1e-12, -pitch, -pitch, width + pitch, height + pitch);
    const auto unit = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1u << 24);
    };
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < columns; ++k)
        {
            const double radius = 0.01 + 0.02 * unit();
            const double room = 0.9 * (0.5 * pitch - radius);
            const double x = pitch * (k + 0.5) + room * (2 * unit() - 1);
            const double y = pitch * (r + 0.5) + room * (2 * unit() - 1);
            CTaskDisk d = LineContactTest::FreeDisk(x, y, radius, 2600, 1e11);
            d.Selected = 1;
            d.FrictionalCoefficient = 0.5;
            d.GravityY = -9.8;
            task.TaskDisks.push_back(d);
        }
    const auto wall = [&](double x1, double y1, double x2, double y2) {
        CTaskFixedLine l = LineContactTest::FrictionlessLine(x1, y1, x2, y2, 5e10);
        l.FrictionalCoefficient = 0.5;
        return l;
    };
    task.TaskFixedLines = LineContactTest::ClosedBox(width, height, wall);
    return task;
}

} // namespace

// Once the pile lies in its box, steps come whose passes close a contact from a gap (its spring
// loaded with kn·g, so that it pushes from touching) and find it stretched (the solution stops the
// disks short of touching, and the spring pulls them together), open it and find the disks
// overlapped, again and again up to the change cap. Left closed with its load there, the spring
// pulled the disks together with no energy stored to pay for it: 0.017 J in one step between disks
// in the 8×8 pile; 0.033 J (step 389) between a disk and the floor in the 12×12 pile, whose disk-disk
// contacts the cap rule holds alike; 20 J in a 1000-disk pile dropped from 3 m.
TEST(OpenCloseEnergy, AContactThePassesCannotSettleMakesNoEnergy)
{
    struct CPile
    {
        int Columns, Rows;
        unsigned Seed;
    };
    for (const CPile& p : {CPile{8, 8, 16}, CPile{12, 12, 1}})
    {
        SCOPED_TRACE(std::to_string(p.Columns) + "x" + std::to_string(p.Rows));
        LineContactTest::CLineContactRun run(RockPile(p.Columns, p.Rows, p.Seed));
        CEnergyAudit audit = WatchedAudit(run);
        AuditedSteps(run, audit, 400);
        EXPECT_GT(audit.StartPotential - audit.LastPotential, 100.0) << "the pile fell";
        EXPECT_GT(run.Sequence().UnsettledStepCount(), 0) << "the passes met contacts they could not settle";
        EXPECT_LT(audit.TotalRise, 1e-8) << "step " << audit.TotalRiseStep << ": kinetic " << audit.RiseKinetic
                                         << " J, potential " << audit.RisePotential << " J, springs "
                                         << audit.RiseStored << " J";
    }
}
