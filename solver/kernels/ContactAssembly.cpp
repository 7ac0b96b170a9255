// Step stages that combine the kernel core with the contact and bond kernels.
#include "ContactAssembly.h"

#include "ContactLists.h"
#include "ContactTerms.h"
#include "ContactUpdate.h"
#include "DiskMotion.h"
#include "KernelAssembly.h"

#include <algorithm>

namespace DiskDDASolver {

void PrepareContactWork(const CKernelArrays& s, CContactWork& w) {
    // A negative disk count gives an empty list instead of a huge size after the cast.
    w.ConvertedBondCount.assign(static_cast<size_t>(std::max(0, s.d_DiskCount)), 0);
    w.DetectionPasses = w.ContactRegrowths = w.PairRegrowths = w.MirrorRegrowths = 0;
}

bool JointSideCodesValid(const CKernelArrays& s) {
    // False as soon as one disk carries side code 1; an empty array passes.
    return std::find(s.d_DiskJointSide.begin(), s.d_DiskJointSide.end(), 1) == s.d_DiskJointSide.end();
}

void AssembleContactSystem(CKernelArrays& s, CContactWork& w) {
    // Without the flag the contact, pair and mirror slots of the last detection stay in use.
    if (s.d_RedetectFlag >= 1) {
        ZeroAccumulatedDisplacementKernel(s);
        RedetectDiskContacts(s, w);
    }
    ApplyBoundaryDiskVelocitiesKernel(s);
    InitializeDiskBlocksKernel(s);
    AssembleBondContactTermsKernel(s);
    // The gather comes last because the bond and contact terms write the mirror entries it reads.
    GatherMirrorEntriesKernel(s);
}

void UpdateDisksAndContacts(CKernelArrays& s, CContactWork& w) {
    UpdateContactsAndBondsKernel(s);
    // Bonds break in the update above, so the conversion has to follow it.
    if (s.d_DynamicLevel != 0) ConvertBrokenBondsKernel(s, w);
    UpdateDiskPositions(s);
}

}  // namespace DiskDDASolver
