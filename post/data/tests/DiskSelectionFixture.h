// Fixture of the disk-selection tests: six disks in a row with four bonds.
#pragma once

#include "SelectionFixture.h"

namespace
{
class DiskSelection : public SelectionFixture
{
protected:
    // Disks in a row at x = 0..5, y = 1, radii 0.1..0.6, groups -1..4.
    void OpenRow()
    {
        for (int i = 0; i < 6; ++i)
            AddDisk(i, 1.0, 0.1 * (i + 1), i - 1);
        AddBond(0, 1);
        AddBond(1, 2);
        AddBond(1, 3);
        AddBond(4, 5);
        OpenScene();
    }
};
} // namespace
