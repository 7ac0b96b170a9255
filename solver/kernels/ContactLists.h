// Contact, pair-entry and mirror-entry lists: regrowth, clean-up after detection and numbering.
#pragma once

#include "ContactWork.h"
#include "KernelArrays.h"

#include <cstdint>

namespace DiskDDASolver
{

// Growth rule shared by the three list kinds. With per-disk demands D, their sum S and N disks:
// when S + N exceeds total, total becomes N + 2·S; factor = (total - N)/S; capacity_i =
// floor(D_i·factor) + 1; starts are the exclusive prefix sums. The capacities sum to at most total.
// Returns the new total; throws std::length_error when it would not fit 32 bits.
int32_t ApplyListGrowthRule(int32_t diskCount, const int32_t* demand, int32_t total, double& factor, int32_t* capacity,
                            int32_t* start);

// The neighbour-list part of an assembly with re-detection: cell lists, contact detection with
// regrowth of the contact lists until every new contact fits and every disk has room for its bonds
// and contacts (so a broken bond can always become a contact), pair lists (bonds, then the kept
// contacts; contacts not found again are dropped and the marks removed), and mirror lists.
// Afterwards every pair entry p of row disk i and column disk j has exactly one mirror entry q in
// j's list with d_PairMirrorSlot[p] = q and d_MirrorPairSlot[q] = p. Results do not depend on the
// thread count. Allocates only when a list must grow.
void RedetectDiskContacts(CKernelArrays& state, CContactWork& work);

// The stages, for tests.
void CountDiskPairsKernel(CKernelArrays& state);
void RegrowContactLists(CKernelArrays& state, CContactWork& work);
void AssignPairEntriesKernel(CKernelArrays& state);
void AssignMirrorEntries(CKernelArrays& state, CContactWork& work);

} // namespace DiskDDASolver
