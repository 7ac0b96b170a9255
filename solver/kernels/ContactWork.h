// Working buffers and settings of the disk-disk contact and bond kernels, beside the kernel state.
#pragma once

#include "KernelArrays.h"

#include <array>
#include <cstdint>
#include <vector>

namespace DiskDDASolver
{

// Joint side code that marks a disk whose joint could not be decided: contacts between such a disk
// and any disk of a joint carry nothing. Joints are numbered from 2 (the pre-processor writes
// ±(k + 11)), so a side code of +1 has no opposite side and is refused (JointSideCodesValid).
inline constexpr int32_t kUndecidedJointSide = -1;

// Least normal force of a contact that has not been in compression yet.
inline constexpr double kNoMinNormalForce = 888888.8;

// Buffers the contact kernels reuse from step to step, sized by PrepareContactWork and only grown
// when the contact slot arrays grow. Owned next to the kernel state by the same owner.
enum class EStepContactCopy
{
    WhereTheStepMayPassTheReach,
    Always,
    Never,
};

struct CContactWork
{
    // The previous contact layout while a regrowth moves records (20 double and 5 int32 arrays, in
    // the order of CKernelArrays::ContactDoubleArrays / ContactIntArrays).
    std::array<std::vector<double>, 20> OldContactDoubles;
    std::array<std::vector<int32_t>, 5> OldContactInts;

    // Per disk: bonds converted into contacts in the current update (their cracks still have to be
    // copied into the partner's crack list).
    std::vector<int32_t> ConvertedBondCount;

    // Closing a contact in the open-close check also loads it with kn·gap along the normal, so that
    // the spring acts from touching and not from the position where the contact was found open.
    bool CloseWithGapLoad = true;

    // After each solve, a sliding contact whose trial slip runs along its friction force (the
    // friction would do work on the disks) is locked, and a locked contact whose trial shear force
    // exceeds the friction limit slides against the trial slip; the system is changed in place and
    // solved again (CheckDiskContactStates).
    bool CheckSlidingInPasses = true;

    // What the step's assembly and open-close passes change of each listed contact, kept once the
    // step's lists are final so that a step taken again starts from the same contacts
    // (SaveContactsOfDisk): 6 double and 3 int32 arrays over the contact slots.
    std::array<std::vector<double>, 6> StepContactDoubles;
    std::array<std::vector<int32_t>, 3> StepContactInts;
    // Which steps keep their contacts so (keeping them costs a few per cent of a light step): the
    // steps whose solution may carry a disk past the re-detection distance (StepMayPassListReach),
    // every step, or none. A step taken again without them starts from the contacts its first
    // solve left: the same lists, their states a guess for the passes.
    EStepContactCopy StepCopyRule = EStepContactCopy::WhereTheStepMayPassTheReach;
    bool StepCopyKept = false; // this step's contacts were kept

    // Statistics of the last re-detection, for tests and the benchmark.
    int32_t DetectionPasses = 0;
    int32_t ContactRegrowths = 0;
    int32_t PairRegrowths = 0;
    int32_t MirrorRegrowths = 0;
};

// Sizes the per-disk buffers for the allocated state. Call once after AllocateKernelArrays.
void PrepareContactWork(const CKernelArrays& state, CContactWork& work);

// False when a disk carries the side code +1, which cannot be told apart from the opposite side of
// the undecided code -1; such a task has to be refused before the run.
bool JointSideCodesValid(const CKernelArrays& state);

} // namespace DiskDDASolver
