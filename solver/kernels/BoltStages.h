// The contact-aware assembly and disk update with the bolt segment kernels in their places.
#pragma once

#include "BoltKernels.h"
#include "ContactWork.h"
#include "KernelArrays.h"

namespace DiskDDASolver {

// AssembleContactSystem with bolts: after a re-detection the segments get their pair entries;
// their spring terms follow the bond and contact terms, before the mirror gather. Without bolts
// (d_HasBolts 0) it is AssembleContactSystem.
void AssembleContactSystemWithBolts(CKernelArrays& state, CContactWork& contactWork, CBoltWork& boltWork);

// UpdateDisksAndContacts with bolts: the segment ends follow the step's solution right after the
// contacts and bonds are updated (every level); the tension law runs after the disks have moved
// (levels above 0).
void UpdateDisksContactsAndBolts(CKernelArrays& state, CContactWork& contactWork);

}  // namespace DiskDDASolver
