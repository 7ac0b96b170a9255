// Disk-disk contact search of the enlargement kernels: cell binning and the contact slices.
//
// A pair (i, j) is listed when r_i + r_j − |c_j − c_i| > −2·Rmin (tested on squared distances): disks that do not touch yet but
// are close enough to touch before the next search. Each disk lists all its partners, so the
// assembly and the matrix product only gather. The search is a counting pass, a prefix sum and a
// filling pass; it allocates only when the contact slices must grow.
#pragma once

#include "SmoothKernelArrays.h"

namespace SmoothDiskDDASolver
{

// Cell of every disk (clamped into the inner cells) and the members of every cell in ascending
// disk order.
void BinDisksIntoCells(CSmoothKernelArrays& state);

// Rebuilds every disk's contact slice from the current centres and radii; accumulated movement
// is reset. Partners come from the disk's own and its eight neighbouring cells.
void DetectDiskContacts(CSmoothKernelArrays& state);

// Gap max(r_i + r_j − dist, 0) and normal of every listed pair from the current centres; a pair
// stays listed until the next search however far apart its disks are.
void RefreshDiskContacts(CSmoothKernelArrays& state);

// The normal from disk i to disk j: d/|d|, or (0, 1) from the lower to the higher index for
// coincident centres.
void PairNormal(int32_t i, int32_t j, double dx, double dy, double dist, double& nx, double& ny);

// Marks[i] = number of other disks whose distance minus both radii is at most kTouchingGap.
void CountTouchingNeighbours(CSmoothKernelArrays& state);

// Disks whose centre lies outside the grid's inner cells (kept in the nearest inner cell).
int64_t EscapedDiskCount(const CSmoothKernelArrays& state);

} // namespace SmoothDiskDDASolver
