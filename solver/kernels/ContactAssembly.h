// The contact-aware step stages: assembly with neighbour re-detection, and the disk update.
#pragma once

#include "ContactWork.h"
#include "KernelArrays.h"

namespace DiskDDASolver {

// AssembleKernelSystem with the disk-disk contacts and bonds: when d_RedetectFlag is set the
// accumulated displacements are cleared and the cell lists, contact lists, pair and mirror entries
// are rebuilt (RedetectDiskContacts); then the prescribed velocities, the base and inertia terms,
// the bond and contact terms and the mirror gather follow.
void AssembleContactSystem(CKernelArrays& state, CContactWork& work);

// UpdateDiskPositions with the contacts and bonds: contacts stick, slide and roll, bonds deform
// and break (every level); at levels above 0 broken bonds become contacts and micro-cracks before
// the disks move.
void UpdateDisksAndContacts(CKernelArrays& state, CContactWork& work);

}  // namespace DiskDDASolver
