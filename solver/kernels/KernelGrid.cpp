// Kernel grid set-up and the point-to-cell rule.
#include "KernelGrid.h"

#include "KernelParallel.h"
#include "KernelTiming.h"

#include <algorithm>
#include <cmath>

namespace DiskDDASolver
{
namespace
{

// ceil(d / s) as a grid index clamped to [lo, hi]; flags indices outside [lo, hi].
int64_t ClampedIndex(double offset, double cellSize, int64_t lo, int64_t hi, bool& outside)
{
    // Rounding up puts a point on a cell boundary into the lower cell: with cell size 1, offset
    // 2.0 gives 2 and 2.5 gives 3.
    const double raw = std::ceil(offset / cellSize);
    // Converting NaN or infinity to an integer is undefined, so both are caught before the cast.
    if (!std::isfinite(raw))
    {
        outside = true;
        return lo;
    }
    // The sign of the offset decides, not the rounded value, since offsets 0 and -0.5 both round
    // up to zero.
    if (raw < static_cast<double>(lo))
    {
        // Index 0 only for a point exactly on the area's lower or left line, which is inside.
        if (offset < 0.0)
            outside = true;
        return lo;
    }
    // Compared as doubles, so a huge quotient never reaches the integer conversion.
    if (raw > static_cast<double>(hi))
    {
        outside = true;
        return hi;
    }
    return static_cast<int64_t>(raw);
}

} // namespace

// Returns a usable index even for a point outside, moved to the nearest permitted row and column;
// only the optional escaped flag tells the two cases apart.
int64_t KernelCellOfPoint(const CKernelArrays& s, double x, double y, bool* escaped)
{
    const int64_t rows = s.d_GridRows;
    const int64_t columns = s.d_GridColumns;
    bool outside = !(std::isfinite(x) && std::isfinite(y));
    int64_t row = 0;
    int64_t column = 0;
    if (rows > 0 && columns > 0)
    {
        // Points are kept off the border cells, which get no neighbour links: 5 rows allow rows 1
        // to 3. Below three rows there is no interior, so the full range is used.
        const int64_t rowLo = rows >= 3 ? 1 : 0;
        const int64_t rowHi = rows >= 3 ? rows - 2 : rows - 1;
        const int64_t colLo = columns >= 3 ? 1 : 0;
        const int64_t colHi = columns >= 3 ? columns - 2 : columns - 1;
        row = ClampedIndex(y - s.d_GridOriginY, s.d_GridCellSize, rowLo, rowHi, outside);
        column = ClampedIndex(x - s.d_GridOriginX, s.d_GridCellSize, colLo, colHi, outside);
    }
    if (escaped)
        *escaped = outside;
    // Must match the row-major numbering in BuildKernelGrid.
    return row * columns + column;
}

void BuildKernelGrid(CKernelArrays& s)
{
    CScopedPhase phase(s, EKernelTimer::Other);
    const int64_t cells = s.d_GridCellCount;
    ParallelForBlocks(cells, s.m_StreamChunk, [&](int64_t c) {
        // Border cells keep these zeros, so a 0 there is not a link to cell 0.
        s.d_CellNeighbour0[c] = s.d_CellNeighbour1[c] = s.d_CellNeighbour2[c] = s.d_CellNeighbour3[c] = 0;
        s.d_CellNeighbour4[c] = s.d_CellNeighbour5[c] = s.d_CellNeighbour6[c] = s.d_CellNeighbour7[c] = 0;
        s.d_CellListStart[c] = s.d_CellListCount[c] = s.d_CellListCapacity[c] = 0;
    });

    ParallelForBlocks(s.d_DiskCount, s.m_StreamChunk, [&](int64_t i) {
        // Pair and mirror lists take over the layout of the contact lists, which must therefore be
        // filled in beforehand.
        s.d_DiskPairStart[i] = s.d_DiskMirrorStart[i] = s.d_DiskContactStart[i];
        s.d_DiskPairCount[i] = s.d_DiskMirrorCount[i] = s.d_DiskContactCount[i];
        s.d_DiskPairCapacity[i] = s.d_DiskMirrorCapacity[i] = s.d_DiskContactCapacity[i];
        s.d_DiskDisplacementX[i] = s.d_DiskDisplacementY[i] = s.d_DiskRotation[i] = 0.0;
    });

    const int64_t k = s.d_GridColumns;
    // Fewer than three rows give no iterations; fewer than three columns empty the inner loop.
    const int64_t interiorRows = s.d_GridRows >= 3 ? s.d_GridRows - 2 : 0;
    ParallelFor(interiorRows, s.m_StreamChunk, [&](int64_t rr) {
        const int64_t r = rr + 1;
        for (int64_t c = 1; c + 1 < k; ++c)
        {
            const int64_t cell = r * k + c;
            // With k = 5, r = 1 and c = 2, cell 7 gets neighbours 1, 2, 3, 6, 8, 11, 12 and 13.
            s.d_CellNeighbour0[cell] = (r - 1) * k + c - 1;
            s.d_CellNeighbour1[cell] = (r - 1) * k + c;
            s.d_CellNeighbour2[cell] = (r - 1) * k + c + 1;
            s.d_CellNeighbour3[cell] = r * k + c - 1;
            s.d_CellNeighbour4[cell] = r * k + c + 1;
            s.d_CellNeighbour5[cell] = (r + 1) * k + c - 1;
            s.d_CellNeighbour6[cell] = (r + 1) * k + c;
            s.d_CellNeighbour7[cell] = (r + 1) * k + c + 1;
        }
    });
}

} // namespace DiskDDASolver
