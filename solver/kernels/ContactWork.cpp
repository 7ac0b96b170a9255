// Sizing of the contact kernels' working buffers and the check of the joint side codes.
#include "ContactWork.h"

#include <algorithm>

namespace DiskDDASolver
{

void PrepareContactWork(const CKernelArrays& s, CContactWork& w)
{
    const size_t n = static_cast<size_t>(std::max(0, s.d_DiskCount));
    w.ConvertedBondCount.assign(n, 0);
    const size_t slots = static_cast<size_t>(std::max(0, s.d_ContactSlotCount));
    for (auto& v : w.StepContactDoubles)
        v.assign(slots, 0.0);
    for (auto& v : w.StepContactInts)
        v.assign(slots, 0);
    w.DetectionPasses = w.ContactRegrowths = w.PairRegrowths = w.MirrorRegrowths = 0;
}

bool JointSideCodesValid(const CKernelArrays& s)
{
    return std::find(s.d_DiskJointSide.begin(), s.d_DiskJointSide.end(), 1) == s.d_DiskJointSide.end();
}

} // namespace DiskDDASolver
