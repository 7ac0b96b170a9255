// The kernel stages of one time step, in their order: the assembly before the solve and the
// update after it, over one step context.
#pragma once

#include "BoltKernels.h"
#include "ContactWork.h"
#include "KernelArrays.h"

namespace DiskDDASolver
{

// What a step's kernel stages work on. Without contact work the disks meet only lines: the
// disk-disk detection, terms and updates and the bolt stages are left out. The bolt stages also
// return at once while the state has no bolts (d_HasBolts 0).
struct CKernelStep
{
    CKernelArrays& State;
    CContactWork* Contacts = nullptr;
    CBoltWork* Bolts = nullptr;
};

// Before the solve:
//  1. when d_RedetectFlag is set: the accumulated displacements are cleared, the cell, contact,
//     pair and mirror lists rebuilt (RedetectDiskContacts) and the bolt segments given their
//     pair entries;
//  2. every step: what the terms and the open-close passes change of the listed contacts is kept
//     (SaveContactsOfDisk, as the contact terms are assembled, so that the step can be taken
//     again); the prescribed velocities, the base and inertia terms, the bond and contact terms,
//     the bolt segment terms and the mirror gather.
// The flag itself is cleared by the disk update, not here.
void AssembleStepSystem(const CKernelStep& step);

// After the solve: contacts stick, slide and roll and bonds deform and break (every level); the
// bolt ends follow the solution; at levels above 0 broken bonds become contacts and micro-cracks;
// the disks move (UpdateDiskPositions); at levels above 0 the bolt tension law runs on the moved
// disks.
void UpdateStepDisks(const CKernelStep& step);

} // namespace DiskDDASolver
