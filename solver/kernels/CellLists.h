// Per-cell disk lists of the kernel grid, rebuilt for every contact re-detection.
#pragma once

#include "KernelArrays.h"

namespace DiskDDASolver
{

// Rebuilds the cell lists from d_DiskCellIndex by a counting sort: each cell lists its disks in
// ascending index order in d_CellDiskList[d_CellListStart[c] .. + d_CellListCount[c]), capacity =
// count, the occupied cells' lists following one another in cell order; d_DiskListedCellIndex = d_DiskCellIndex.
// A disk whose cell is not a valid index gets the cell of its centre first (clamped into the grid).
// The order of the lists does not depend on thread timing, so neither does the contact detection
// that reads them; the rebuild costs O(N + cells) and takes no locks.
void RebuildCellListsKernel(CKernelArrays& state);

} // namespace DiskDDASolver
