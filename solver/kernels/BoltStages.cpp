// Assembly and update sequences of a step with bolt segments.
#include "BoltStages.h"

#include "ContactAssembly.h"
#include "ContactLists.h"
#include "ContactTerms.h"
#include "ContactUpdate.h"
#include "DiskMotion.h"
#include "KernelAssembly.h"
#include "KernelTiming.h"

namespace DiskDDASolver {

// Orders the stages of a step that has bolts, and falls back to the plain contact routines when
// there are none. Assembly assigns segment pair slots only after a re-detection, so later
// assemblies reuse the stored slots, together with the tensions the last update left.
void AssembleContactSystemWithBolts(CKernelArrays& s, CContactWork& contactWork, CBoltWork& boltWork) {
    if (s.d_HasBolts <= 0) {
        AssembleContactSystem(s, contactWork);
        return;
    }
    if (s.d_RedetectFlag >= 1) {
        ZeroAccumulatedDisplacementKernel(s);
        RedetectDiskContacts(s, contactWork);
        AssignBoltPairEntries(s, contactWork, boltWork);
    }
    ApplyBoundaryDiskVelocitiesKernel(s);
    InitializeDiskBlocksKernel(s);
    AssembleBondContactTermsKernel(s);
    {
        CScopedPhase phase(s, EKernelTimer::BondContactTerms);
        AddBoltSegmentTermsKernel(s);
    }
    GatherMirrorEntriesKernel(s);
}

void UpdateDisksContactsAndBolts(CKernelArrays& s, CContactWork& contactWork) {
    if (s.d_HasBolts <= 0) {
        UpdateDisksAndContacts(s, contactWork);
        return;
    }
    UpdateContactsAndBondsKernel(s);
    {
        CScopedPhase phase(s, EKernelTimer::UpdateContactsAndBonds);
        MoveBoltEndsKernel(s);
    }
    if (s.d_DynamicLevel != 0) ConvertBrokenBondsKernel(s, contactWork);
    // The anchors have to move before this call, because MoveBoltEndsKernel rotates them about the
    // start-of-step centres. The tension law can follow it, since it works from the lengths
    // already measured there.
    UpdateDiskPositions(s);
    if (s.d_DynamicLevel != 0) {
        CScopedPhase phase(s, EKernelTimer::MoveDisks);
        UpdateBoltForcesKernel(s);
    }
}

}  // namespace DiskDDASolver
