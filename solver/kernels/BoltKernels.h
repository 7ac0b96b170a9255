// Bolt segment kernels: the segments' pair entries and axial springs in the block system, the
// anchor points that follow their disks, and the elastic-plastic tension law with breaking.
//
// A segment s joins anchor A (d_BoltSegmentEnd1) on disk i = d_BoltSegmentDisk1[s] and anchor B
// (d_BoltSegmentEnd2) on disk k = d_BoltSegmentDisk2[s]. d_BoltSegmentState[s] is negative for a
// broken segment (-100); otherwise, once assigned, it is the index of the segment's pair entry in
// i's pair list. All kernels run only when d_HasBolts > 0 and write disjoint data per item.
#pragma once

#include "ContactWork.h"
#include "KernelArrays.h"

#include <cstdint>
#include <vector>

namespace DiskDDASolver
{

inline constexpr int32_t kBrokenBoltSegment = -100;

// Buffers of the pair-entry regrowth for segments, reused from re-detection to re-detection.
struct CBoltWork
{
    std::vector<int32_t> OldPairStart;
    std::vector<int32_t> OldPairRowDisk, OldPairColumnDisk;
    int32_t PairRegrowths = 0;
};

// Per link disk i: d_DiskPairCount[i] += one per intact segment whose partner is neither a bond
// nor a contact partner of i (the demand for the pair capacity).
void CountBoltPairsKernel(CKernelArrays& state);

// Per link disk i: each intact segment takes the pair entry of i with the same column disk (a
// bond's, a contact's or an earlier segment's) or appends a new one; its state becomes that entry.
void AssignBoltPairsKernel(CKernelArrays& state);

// After the pair and mirror entries of bonds and contacts are assigned (RedetectDiskContacts):
// counts the segments' demand, grows the pair lists when a disk lacks room (moving the entries of
// bonds and contacts with their slots), assigns the segments' entries and renumbers the mirror
// entries. Allocates only when a list must grow.
void AssignBoltPairEntries(CKernelArrays& state, CContactWork& contactWork, CBoltWork& boltWork);

// Every assembly, after the bond and contact terms and before the mirror gather: each intact
// segment in tension (F >= 0) adds its axial spring K' = (1 + cb·|vn|^0.125)·K along
// n = (B - A)/|B - A| and its force F to disk i's block, its mirror entry and its pair entry.
void AddBoltSegmentTermsKernel(CKernelArrays& state);

// Per segment: both ends (and, for a broken segment, both piece ends) move rigidly with their
// disks by the step's solution about the centres at the start of the step; an intact segment's
// length becomes the distance of its new ends. Runs at every dynamic level, before the disks move.
void MoveBoltEndsKernel(CKernelArrays& state);

// Per bolt: the elastic-plastic tension law F(ℓ) = k1·(ℓ - ℓ0) for ℓ0 <= ℓ <= ℓy,
// k1·(ℓy - ℓ0) + k2·(ℓ - ℓy) beyond ℓy, 0 below ℓ0. An end-anchored bolt (mode 0) applies it to
// the sum of its segment lengths and breaks as a whole past its break length (every segment -100
// with tension 0, the gap min(ℓm, ℓy - ℓ0) in the most strained segment m); a fully grouted bolt
// (mode 1) applies it per segment, and a segment past its break length breaks alone, keeping the
// tension of its last intact step. Not run at dynamic level 0.
void UpdateBoltForcesKernel(CKernelArrays& state);

// The tension law itself.
double BoltTension(double length, double initialLength, double yieldLength, double elasticStiffness,
                   double plasticStiffness);

} // namespace DiskDDASolver
