// The grid side of the disk-line contact search: the cell of a point, the disks of each cell at
// the last re-detection, and the cell links that pair every line with the cells it can reach.
//
// A point (x, y) lies in row ceil((y - y0) / h) and column ceil((x - x0) / h) of the grid; its
// cell index is row * columns + column. The outermost ring of cells is never linked to a line,
// and a disk is filed in the interior cell nearest to its centre (the kernels' rule), so a disk
// that escaped the area sits in a border-adjacent cell only the area edges reach.
#pragma once

#include "CSolverArrays.h"
#include "LineContactRecords.h"

#include <cstdint>

namespace DiskDDASolver
{

// Row or column of a coordinate: ceil((v - origin) / h), as a 64-bit integer kept within
// [-1, 2^40] so that a far-away or non-finite value never overflows.
std::int64_t GridIndexOf(double v, double origin, double cellSize);

// The interior cell that holds a disk centred at (x, y); -1 when the grid is empty or the
// position is not finite.
std::int64_t DiskGridCellOf(const CSolverArrays& a, double x, double y);

// Preparation: sizes the grid bookkeeping of the state and sets DiskCellIndex of every disk.
void AssignDiskGridCells(CSolverArrays& a, CLineContactState& state);

// Re-files every disk under its DiskCellIndex (a disk with an index outside the grid is in no
// cell) and sets DiskListedCellIndex to the cell used (-1 for none). O(disks + cells).
void UpdateDiskGridCells(CSolverArrays& a, CLineContactState& state);

// Preparation: links every cell of a fixed line's box (widened by one cell, inside the border
// ring) whose centre lies within 1.2072 cell sizes of the infinite line. Lines no longer than
// kZeroLength or with a non-finite equation get no links.
void IndexFixedLineCells(const CSolverArrays& a, CLineContactState& state);

// Every step with movable lines: links every cell of each line's current rectangle.
void IndexMovableLineCells(const CSolverArrays& a, CLineContactState& state);

// The cell rectangle of a movable line from its end points (empty when the line is inactive).
void SetMovableLineCellRectangle(const CSolverArrays& a, CSolverMovableLine& line);
void SetEmptyCellRectangle(CSolverMovableLine& line);
std::int64_t CellRectangleSize(const CSolverMovableLine& line);

} // namespace DiskDDASolver
