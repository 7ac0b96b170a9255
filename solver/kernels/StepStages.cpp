// The kernel stages of one time step, listed in order.
#include "StepStages.h"

#include "ContactLists.h"
#include "ContactReach.h"
#include "ContactTerms.h"
#include "ContactUpdate.h"
#include "DiskMotion.h"
#include "KernelAssembly.h"
#include "KernelTiming.h"

namespace DiskDDASolver
{
namespace
{

// The two pointer tests guard the dereferences of Contacts and Bolts in the assembly, so bolts
// without contact work are skipped even when the state has some.
bool WithBolts(const CKernelStep& step)
{
    return step.Contacts != nullptr && step.Bolts != nullptr && step.State.d_HasBolts > 0;
}

} // namespace

void AssembleStepSystem(const CKernelStep& step)
{
    CKernelArrays& s = step.State;
    const bool bolts = WithBolts(step);
    if (s.d_RedetectFlag >= 1)
    {
        ZeroAccumulatedDisplacementKernel(s);
        if (step.Contacts)
            RedetectDiskContacts(s, *step.Contacts);
        // Runs after the re-detection because the bolt segments take their entries in the pair
        // lists just rebuilt.
        if (bolts)
            AssignBoltPairEntries(s, *step.Contacts, *step.Bolts);
    }
    // Stays null without contact work or when KeepStepContacts declines; the contact terms then
    // get no copy to fill, and above level 0 friction notes are started instead.
    CContactWork* stepCopy = step.Contacts != nullptr && KeepStepContacts(s, *step.Contacts) ? step.Contacts : nullptr;
    if (step.Contacts)
        step.Contacts->StepCopyKept = stepCopy != nullptr;
    // A step that does not keep its contacts whole notes the friction state of those it changes.
    StartFrictionNotes(s, step.Contacts != nullptr && stepCopy == nullptr && s.d_DynamicLevel != 0);
    ApplyBoundaryDiskVelocitiesKernel(s);
    InitializeDiskBlocksKernel(s);
    if (step.Contacts)
        AssembleBondContactTermsKernel(s, stepCopy);
    if (bolts)
    {
        // Bolt time is charged to the bond and contact timer; the braces end the phase before the
        // mirror gather.
        CScopedPhase phase(s, EKernelTimer::BondContactTerms);
        AddBoltSegmentTermsKernel(s);
    }
    // Comes last so that the mirror entries take up the bolt terms too.
    GatherMirrorEntriesKernel(s);
}

void UpdateStepDisks(const CKernelStep& step)
{
    CKernelArrays& s = step.State;
    const bool bolts = WithBolts(step);
    if (step.Contacts)
        UpdateContactsAndBondsKernel(s);
    if (bolts)
    {
        CScopedPhase phase(s, EKernelTimer::UpdateContactsAndBonds);
        MoveBoltEndsKernel(s);
    }
    // Follows the bond update, which decides what broke in this step.
    if (step.Contacts && s.d_DynamicLevel != 0)
        ConvertBrokenBondsKernel(s, *step.Contacts);
    UpdateDiskPositions(s);
    if (bolts && s.d_DynamicLevel != 0)
    {
        CScopedPhase phase(s, EKernelTimer::MoveDisks);
        UpdateBoltForcesKernel(s);
    }
}

} // namespace DiskDDASolver
