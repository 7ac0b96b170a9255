// Grid geometry: point-to-cell rule with clamping, neighbour tables, initial list tables.
#include "KernelGrid.h"
#include "KernelTestSystems.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace DiskDDASolver
{
namespace
{

// Checks how points map to grid cells, how the eight neighbour tables are filled and what a grid
// build resets. The helper allocates a state with origin (-1, 2) and cell size 0.5, and hands the
// same state back. Cells are numbered row by row, as row * columns + column. Point lookup needs
// only the allocated state, while the neighbour tables are valid after BuildKernelGrid.
CKernelArrays& Grid(CKernelArrays& s, int64_t rows, int64_t columns, int32_t disks = 3)
{
    CKernelSizes z = Testing::MakeSizes(disks, 6);
    z.GridOriginX = -1.0;
    z.GridOriginY = 2.0;
    z.GridCellSize = 0.5;
    z.GridRows = rows;
    z.GridColumns = columns;
    z.GridCellCount = rows * columns;
    EXPECT_TRUE(AllocateKernelArrays(s, z));
    return s;
}

TEST(KernelGrid, ThreeByThreeGridGivesOnlyTheCentreNeighbours)
{
    CKernelArrays s;
    Grid(s, 3, 3);
    s.d_CellNeighbour0[0] = 77; // stale values are cleared
    BuildKernelGrid(s);
    const std::vector<int64_t>* tables[8] = {&s.d_CellNeighbour0, &s.d_CellNeighbour1, &s.d_CellNeighbour2,
                                             &s.d_CellNeighbour3, &s.d_CellNeighbour4, &s.d_CellNeighbour5,
                                             &s.d_CellNeighbour6, &s.d_CellNeighbour7};
    // Neighbours run row by row from the lower left, leaving out the centre cell 4 itself.
    const int64_t expected[8] = {0, 1, 2, 3, 5, 6, 7, 8};
    for (int k = 0; k < 8; ++k)
    {
        EXPECT_EQ((*tables[k])[4], expected[k]);
        for (int64_t c = 0; c < 9; ++c)
        {
            if (c == 4)
                continue;
            // Zero is also the index of a real cell, as in the centre's first neighbour, so an
            // entry means something only for interior cells.
            EXPECT_EQ((*tables[k])[c], 0) << "cell " << c;
        }
    }
}

TEST(KernelGrid, NeighboursOfAnInteriorCellOfALargerGrid)
{
    CKernelArrays s;
    Grid(s, 5, 6);
    BuildKernelGrid(s);
    // Cell 15, at row 2 and column 3; its neighbours 0, 4 and 7 are cells 8, 16 and 22.
    const int64_t cell = 2 * 6 + 3;
    EXPECT_EQ(s.d_CellNeighbour0[cell], 1 * 6 + 2);
    EXPECT_EQ(s.d_CellNeighbour4[cell], 2 * 6 + 4);
    EXPECT_EQ(s.d_CellNeighbour7[cell], 3 * 6 + 4);
    EXPECT_EQ(s.d_CellNeighbour3[6 * 0 + 5], 0); // outer ring
    EXPECT_EQ(s.d_CellNeighbour3[4 * 6 + 2], 0); // top row
}

// With two rows every cell lies on the outer ring, so there is no interior cell to fill.
TEST(KernelGrid, FewerThanThreeRowsGivesNoNeighbours)
{
    CKernelArrays s;
    Grid(s, 2, 5);
    BuildKernelGrid(s);
    for (int64_t c = 0; c < 10; ++c)
        EXPECT_EQ(s.d_CellNeighbour6[c], 0);
}

// Row and Column are the expected cell after clamping. Escaped tells whether the point lay outside
// the area, so a corner point can be clamped without having escaped.
struct CPointCase
{
    double X, Y;
    int64_t Row, Column;
    bool Escaped;
};

// Grid origin (-1, 2), cell 0.5, 6 rows x 7 columns: interior rows 1..4, columns 1..5.
const CPointCase kPoints[] = {
    {-0.9, 2.1, 1, 1, false},
    {0.0, 2.5, 1, 2, false}, // x on a cell's left edge (x0 + 2s) belongs to column 2, not 3
    {0.01, 2.5, 1, 3, false},
    {1.5, 4.0, 4, 5, false},  // the last interior cell
    {-1.0, 2.0, 1, 1, false}, // the area's lower-left corner: row/column 0, clamped inside
    {-1.2, 3.0, 2, 1, true},  // left of the area
    {0.3, 1.0, 1, 3, true},   // below the area
    {9.0, 40.0, 4, 5, true},  // far beyond the grid
    {-1e300, 1e300, 4, 1, true},
};

class KernelCell : public ::testing::TestWithParam<CPointCase>
{
};

// Distances are rounded up to a cell: x = 0.01 gives 1.01 / 0.5 = 2.02, so column 3, while x = 0
// gives exactly 2. With y = 2.5 in row 1, the first lands in cell 1 * 7 + 3 = 10.
TEST_P(KernelCell, RowTimesColumnsPlusColumnWithClamping)
{
    CKernelArrays s;
    Grid(s, 6, 7);
    const CPointCase& c = GetParam();
    // Starts as the opposite of the expected value, so the lookup must write the flag in both
    // outcomes.
    bool escaped = !c.Escaped;
    EXPECT_EQ(KernelCellOfPoint(s, c.X, c.Y, &escaped), c.Row * 7 + c.Column);
    EXPECT_EQ(escaped, c.Escaped);
}

INSTANTIATE_TEST_SUITE_P(Kernels, KernelCell, ::testing::ValuesIn(kPoints),
                         [](const auto& info) { return "point" + std::to_string(info.index); });

TEST(KernelGrid, NonFinitePointEscapesIntoAValidCell)
{
    CKernelArrays s;
    Grid(s, 6, 7);
    // Converting NaN or infinity to an integer is undefined in C++, yet the result must still be
    // usable as an array index.
    for (double bad : std::array<double, 3>{std::nan(""), INFINITY, -INFINITY})
    {
        bool escaped = false;
        const int64_t cell = KernelCellOfPoint(s, bad, 3.0, &escaped);
        EXPECT_TRUE(escaped);
        EXPECT_GE(cell, 0);
        EXPECT_LT(cell, s.d_GridCellCount);
    }
}

TEST(KernelGrid, BuildCopiesContactLayoutAndClearsTheSolution)
{
    CKernelArrays s;
    Grid(s, 4, 4, 3);
    for (int32_t i = 0; i < 3; ++i)
    {
        // Starts 0, 2, 4 with capacity 2 fill the six slots exactly; counts 0, 1, 0 differ from
        // the capacity, so mixing up the two shows.
        s.d_DiskContactStart[i] = 2 * i;
        s.d_DiskContactCount[i] = i % 2;
        s.d_DiskContactCapacity[i] = 2;
        s.d_DiskDisplacementX[i] = s.d_DiskDisplacementY[i] = s.d_DiskRotation[i] = 1.0;
    }
    s.d_CellListCapacity[5] = 4;
    BuildKernelGrid(s);
    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(s.d_DiskPairStart[i], 2 * i);
        EXPECT_EQ(s.d_DiskMirrorStart[i], 2 * i);
        EXPECT_EQ(s.d_DiskPairCount[i], i % 2);
        EXPECT_EQ(s.d_DiskMirrorCount[i], i % 2);
        EXPECT_EQ(s.d_DiskPairCapacity[i], 2);
        EXPECT_EQ(s.d_DiskMirrorCapacity[i], 2);
        EXPECT_EQ(s.d_DiskDisplacementX[i], 0.0);
        EXPECT_EQ(s.d_DiskDisplacementY[i], 0.0);
        EXPECT_EQ(s.d_DiskRotation[i], 0.0);
    }
    EXPECT_EQ(s.d_CellListCapacity[5], 0);
}

} // namespace
} // namespace DiskDDASolver
