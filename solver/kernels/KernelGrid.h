// Uniform grid of the disk-disk contact search: cell of a point, neighbour tables, list tables.
#pragma once

#include "KernelArrays.h"

#include <cstdint>

namespace DiskDDASolver
{

// Cell of a point, row = ceil((y - y0)/s), column = ceil((x - x0)/s), cell = row·columns + column.
// A point on the lower or left edge of a cell belongs to the cell below or to the left. Rows and
// columns outside the interior (1 .. count - 2) are clamped into it, so a disk that left the
// calculation area stays in the grid and keeps its neighbours; *escaped is set when the point lies
// outside the area the interior covers (left of x0, below y0, beyond the last interior cell, or
// not finite). Cell 0 is an ordinary cell of the outer ring; -1 is the only "no cell".
int64_t KernelCellOfPoint(const CKernelArrays& state, double x, double y, bool* escaped = nullptr);

// Prepares the grid tables once per calculation: clears the per-cell tables, copies each disk's
// contact list layout into its pair and mirror lists, zeroes the solution (the first solve's
// starting guess) and writes the eight neighbour indices of every interior cell. Outer-ring cells
// keep zeros. Cell lists stay empty (all capacities 0) until the first assembly fills them.
void BuildKernelGrid(CKernelArrays& state);

} // namespace DiskDDASolver
