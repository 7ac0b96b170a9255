// Thousands of disks settling in a box of fixed lines under an adaptive loading plate: the run
// goes to its end, the lines hold every disk, the contacts are found and kept, and the line
// contacts come out the same on one thread and on a team.
#include "LineContactOutput.h"
#include "LineContactRun.h"
#include "LineContactTeam.h"
#include "ParallelTeam.h"
#include "SettlingBoxTask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <omp.h>

using namespace DiskDDASolver;
using namespace LineContactTest;

TEST(LineContactSettlingBox, TenThousandDisksStayInsideTheirBox)
{
    const int columns = 100, rows = 100;
    CLineContactRun run(SettlingBoxTask(columns, rows, 2e-4, 500.0), 4);
    run.Steps(60);
    const CSolverArrays& a = run.Arrays();
    const CSolverLine& floor = a.SolverLines[0];
    const double left = a.SolverLines[2].X1, right = a.SolverLines[1].X1;
    int below = 0, outside = 0, notFinite = 0;
    for (std::int32_t i = 0; i < a.DiskCount; ++i)
    {
        notFinite += !std::isfinite(a.DiskX[i]) || !std::isfinite(a.DiskY[i]);
        below += a.DiskY[i] < floor.Y1;
        outside += a.DiskX[i] < left || a.DiskX[i] > right;
    }
    EXPECT_EQ(notFinite, 0);
    EXPECT_EQ(below, 0);
    EXPECT_EQ(outside, 0);

    // The bottom row rests on the floor, the outer columns touch the walls.
    std::vector<CProcessFixedLineContact> fixed;
    std::vector<CProcessMovableLineContact> movable;
    GatherLineContactOutput(a, run.State(), fixed, movable);
    int onFloor = 0, onWalls = 0;
    for (const CProcessFixedLineContact& c : fixed)
    {
        onFloor += c.Line == 0 && c.ContactState >= 1;
        onWalls += (c.Line == 1 || c.Line == 2) && c.ContactState >= 0;
    }
    EXPECT_GE(onFloor, columns * 9 / 10);
    EXPECT_GE(onWalls, 2 * rows * 9 / 10);
    EXPECT_TRUE(std::is_sorted(a.DisksWithLineContacts.begin(), a.DisksWithLineContacts.end()));
    // Every disk with a line contact is an entry of the open-close passes, movable-line ones too.
    EXPECT_EQ(run.Sequence().LineContactDisk, a.DisksWithLineContacts);
    // The plate came down from above the top row.
    EXPECT_LT(a.SolverMovableLines[0].Y1, 0.1 + rows * 0.11 + 0.05);
}

namespace
{

// The disks' state and every line-contact record's after `steps` steps of a settling box large
// enough that the per-disk loops form a team, so that the loops over its line-contact entries (a
// few hundred: floor, walls and plate) form one too. The disks are thrown down at 1 m/s and
// outwards at 0.5 m/s, so that the outer columns close on the walls within a step, each at its
// own fraction of it (their gaps differ with their radii).
std::vector<double> SettlingBoxState(int threads, int steps)
{
    // The loops' teams whatever other work the machine has.
    const VorexParallel::CFullTeamsForTests fullTeams;
    const int columns = 64, rows = 64;
    CTaskModel task = SettlingBoxTask(columns, rows, 1e-3, 500.0);
    for (std::size_t i = 0; i < task.TaskDisks.size(); ++i)
    {
        task.TaskDisks[i].InitVelocityX = i % columns < columns / 2 ? -0.5 : 0.5;
        task.TaskDisks[i].InitVelocityY = -1.0;
    }
    CLineContactRun run(task, threads);
    run.Steps(steps);
    const CSolverArrays& a = run.Arrays();
    const std::int64_t entries = static_cast<std::int64_t>(run.Sequence().LineContactDisk.size());
    EXPECT_GT(entries, 2 * columns + rows);
    EXPECT_EQ(LineContactTeam(entries, a.DiskCount), threads) << "the entry loops ask for another team";
    std::vector<double> out;
    for (const std::vector<double>* v : {&a.DiskX, &a.DiskY, &a.DiskVelocityX, &a.DiskVelocityY, &a.DiskAngularVelocity})
        out.insert(out.end(), v->begin(), v->end());
    for (std::size_t d = 0; d < run.State().FixedContacts.size(); ++d)
    {
        for (const CDiskFixedLineContact& c : run.State().FixedContacts[d])
            out.insert(out.end(), {static_cast<double>(d), static_cast<double>(c.ContactState), c.ShearDisplacement,
                                   c.NormalForce, c.RelativeRotation, c.ReferenceRadius});
        for (const CDiskMovableLineContact& c : run.State().MovableContacts[d])
            out.insert(out.end(), {static_cast<double>(d), static_cast<double>(c.ContactState), c.Overlap});
    }
    omp_set_num_threads(1);
    return out;
}

} // namespace

TEST(LineContactSettlingBox, LineContactsGiveTheSameBitsOnOneAndEightThreads)
{
    const std::vector<double> one = SettlingBoxState(1, 12);
    const std::vector<double> eight = SettlingBoxState(8, 12);
    ASSERT_EQ(one.size(), eight.size());
    EXPECT_TRUE(one == eight);
}
