// Fixed-line contacts of the enlargement solver: which grid cells each line can reach, which disks
// touch (or nearly touch) a line, and the per-disk spring terms k_L·n·nᵀ and k_L·g·n.
#pragma once

#include "SmoothKernelArrays.h"

namespace SmoothDiskDDASolver
{

// Contact of a disk (x, y, r) with a segment, margin m: the foot point inside the segment gives
// gap r − |a·x + b·y + c| and normal ±(a, b) (towards the centre; (−a, −b) for a centre on the
// line); beyond an end the end point counts, gap r − distance, normal from the end point to the
// centre ((0, 1) when they coincide). False when gap <= −m. gap is returned unclamped.
bool DiskLineContact(const SmoothFixedLine& line, double x, double y, double r, double margin, double& nx, double& ny,
                     double& gap);

// Per inner cell the lines whose distance from the cell centre is below 1.2072 cell sizes, in
// ascending line order (searched in the box of cells around the segment's end points).
void BuildCellLinePairs(CSmoothKernelArrays& state);

// Cells that BuildCellLinePairs examines for these lines (the sum of their boxes), which bounds
// its work and the size of the pair table; checked when a task loads.
int64_t CellLineSearchSize(const CSmoothGrid& grid, const std::vector<SmoothFixedLine>& lines);

// Largest accepted CellLineSearchSize.
inline constexpr int64_t kMaxCellLineSearch = int64_t{1} << 26;

// Rebuilds every disk's line-contact slice from the lines of its cell (uses state.Cell, so run it
// after a disk search or binning).
void DetectLineContacts(CSmoothKernelArrays& state);

// Sums the line terms of every disk. Without a fresh detection (redetected false) each listed
// contact is first brought up to date; a contact that no longer holds adds nothing and keeps its
// old values.
void ComputeLineContactTerms(CSmoothKernelArrays& state, bool redetected);

} // namespace SmoothDiskDDASolver
