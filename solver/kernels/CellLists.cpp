// Counting-sort rebuild of the kernel grid's per-cell disk lists.
#include "CellLists.h"

#include "ContactWork.h"
#include "KernelGrid.h"
#include "KernelParallel.h"
#include "KernelTiming.h"

namespace DiskDDASolver
{

// Three passes do the sort: count the disks per cell, turn the counts into starts, then fill. The
// counting and filling loops run on one thread in index order, which is what keeps each list
// ascending.
void RebuildCellListsKernel(CKernelArrays& s)
{
    CScopedPhase phase(s, EKernelTimer::CellLists);
    const int64_t n = s.d_DiskCount;
    const int64_t cells = s.d_GridCellCount;

    // The cell index addresses the count array below without another check, so an index outside
    // the grid has to be replaced before the counting.
    ParallelForItems(n, s.m_StreamChunk, [&](int64_t i) {
        const int64_t c = s.d_DiskCellIndex[i];
        if (c < 0 || c >= cells)
            s.d_DiskCellIndex[i] = KernelCellOfPoint(s, s.d_DiskX[i], s.d_DiskY[i]);
    });
    ParallelForItems(cells, s.m_StreamChunk, [&](int64_t c) { s.d_CellListCount[c] = 0; });

    // Count, lay out the occupied cells, then place the disks in index order.
    int32_t* count = s.d_CellListCount.data();
    for (int64_t i = 0; i < n; ++i)
        ++count[s.d_DiskCellIndex[i]];
    int32_t start = 0;
    for (int64_t c = 0; c < cells; ++c)
    {
        const int32_t k = count[c];
        s.d_CellListCapacity[c] = k;
        s.d_CellListStart[c] = k > 0 ? start : 0;
        start += k;
        // The count restarts at zero to serve as the fill position and is back at k after the last
        // loop. Counts 2, 0, 3 give starts 0, 0, 2.
        count[c] = 0;
    }
    for (int64_t i = 0; i < n; ++i)
    {
        const int64_t c = s.d_DiskCellIndex[i];
        s.d_CellDiskList[s.d_CellListStart[c] + count[c]++] = static_cast<int32_t>(i);
    }
    ParallelForItems(n, s.m_StreamChunk, [&](int64_t i) { s.d_DiskListedCellIndex[i] = s.d_DiskCellIndex[i]; });
}

} // namespace DiskDDASolver
