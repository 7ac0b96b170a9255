// Ten thousand disks settling in a box of fixed lines under an adaptive loading plate: the run
// goes to its end, the lines hold every disk, and the contacts are found and kept.
#include "LineContactOutput.h"
#include "LineContactRun.h"
#include "SettlingBoxTask.h"

#include <gtest/gtest.h>

#include <cmath>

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
