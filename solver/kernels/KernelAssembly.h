// Assembly of the block equation system of a time step: inertia and load terms, coupling entries.
#pragma once

#include "KernelArrays.h"

namespace DiskDDASolver
{

// Block system, three unknowns per disk (U, V displacement increments; R rotation increment,
// counter-clockwise): per disk a symmetric diagonal block and a load; per coupling a pair entry
// (full 3x3 block, row-major, in the row disk's list) and a mirror entry (its transpose, in the
// column disk's list). An entry with flag 1 carries nothing; flags 0 and -1 take part.

// The stages, each one pass over its index range; AssembleStepSystem (StepStages.h) lists them
// in their order.
void ZeroAccumulatedDisplacementKernel(CKernelArrays& state);
// Prescribed x and y velocities of the boundary entries, in entry order (a disk named twice takes
// the later entry); entries naming no disk are ignored.
void ApplyBoundaryDiskVelocitiesKernel(CKernelArrays& state);
// Diagonal block = base block; load = base load + inertia: 2m/dt·v (U, V) and (2m/dt)(r²/2)·ω (R);
// every pair and mirror entry of the disk cleared with flag 1 (an entry already at flag 1 holds
// zeros and is left alone).
void InitializeDiskBlocksKernel(CKernelArrays& state);
// For every mirror entry with flag 0: its nine values, written during the term phase in the layout
// [UU, UV, UR, load U, VV, VR, load V, load R, RR] of the column disk, are added to that disk, and
// the entry becomes the transpose of its pair block.
void GatherMirrorEntriesKernel(CKernelArrays& state);

} // namespace DiskDDASolver
