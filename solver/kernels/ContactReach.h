// The reach of the disk-disk contact list over one step. The list holds every pair closer than the
// search distance (twice the re-detection distance) when it was built and is built again once a
// disk has travelled the re-detection distance; while no disk has, no pair outside the list can
// overlap. A step whose solution carries a disk past that distance may bring disks together that
// the step's solve never saw: these kernels tell such a step before its update, and keep what the
// step's assembly and open-close passes change of the contacts, so that the step can be taken again.
#pragma once

#include "ContactWork.h"
#include "KernelArrays.h"

#include <cstdint>
#include <vector>

namespace DiskDDASolver
{

// How far this step's solution (d_DiskDisplacementX/Y) carries the disks. PassesListReach: some
// disk's displacement since the last list rebuild, with the solution's added, or the solution's
// displacement alone, is longer than the re-detection distance. RelativeSquared: the most two disks
// move against each other (the squared diagonal of the range of the solution's displacements).
// At dynamic level 0 the disks do not move: nothing.
struct CStepTravel
{
    bool PassesListReach = false;
    double RelativeSquared = 0.0;
};
CStepTravel MeasureStepTravel(const CKernelArrays& state);

// Pairs of disks that come closer than their radius sum (by more than kUnlistedOverlapShare of it)
// somewhere along the straight paths of this step's solution (d_DiskDisplacementX/Y, their motion
// against each other), are not bonded and have no contact in the list the step was solved with, or
// whose listed contact stayed open through the passes while they grazed (came closer than it closes
// at and than they stood at the start) moving the search distance against each other. (Listed
// pairs that go through each other: CountPairsPassingEachOther.)
// Only disks that move half the search distance against the motion all the disks share (since the
// lists were built, or in the step) can meet such a partner; each looks for it in the cells of the
// lists' grid around where it stood at the build. Read-only; deterministic at any thread count.
int64_t CountUnlistedOverlaps(const CKernelArrays& state);

// Where every disk stood at the start of this step and of the step before, so that a pass is
// judged over whole steps: KeepStepStarts, once at the start of every step (before its sub-steps),
// keeps d_DiskX/Y and moves the last step's to Previous (the buffers grow only with the disks).
struct CStepStarts
{
    std::vector<double> X, Y, PreviousX, PreviousY;
    bool HasPrevious = false;
};
void KeepStepStarts(const CKernelArrays& state, CStepStarts& starts);

// Listed pairs (joint contacts left out) whose centres pass each other, whatever their contact did:
// the line of their centres turns by more than a right angle while their paths come closer than
// the radius sum (by more than kUnlistedOverlapShare of it). A contact that acted and could not stop
// them (a strike faster than its spring stops within the radii) pushes them on apart the other way.
// Judged over the (sub-)step's straight paths of its solution, and over whole steps: the line of
// centres where this step or the step before started (`starts`) turns past the right angle in this
// (sub-)step while the straight way from there to where it ends comes that close. An off-centre
// pass turns the line a little in each sub-step, and one that falls on the end of a step may turn
// it less than a right angle in each of the two steps: from the step before's start it turns it
// further. A pair whose centres' offset is more than about what it travels against each other in a
// step still passes unsaid (no two steps turn its line a right angle). A pair held in cohesion,
// which may turn about itself by any angle over a step, is judged over its (sub-)step alone. Two disks
// move more than their start distance against each other to pass, so a (sub-)step whose disks all
// move less than kPassingPairFloorShare of the re-detection distance against each other is not
// looked at (only centres that stood closer still could pass); otherwise one pass over the listed
// contacts, in every such step, since a strike passes in small steps too where sub-steps follow it.
// Judged from where this step or the step before started, the pair passes only where the way it
// went (straight between those starts, the (sub-)step's start and its end) comes closer than
// 1 − kPassFromStartDepthShare of the radius sum: disks that touch turn their line of centres
// past a right angle over two steps as they roll or slide round each other (the rows of a struck
// square pile slide past each other a pitch in two steps, grazing at 0.988 of the radius sum), and
// the straight ways between the steps' starts cut inside the way they went. A smaller disk that
// comes wholly inside a larger one on the (sub-)step's straight path went through its rim, however
// little it turned their line of centres.
// Read-only; deterministic at any thread count.
inline constexpr double kPassingPairFloorShare = 1e-6;
inline constexpr double kPassFromStartDepthShare = 0.1;
int64_t CountPairsPassingEachOther(const CKernelArrays& state, const CStepTravel& travel, const CStepStarts& starts);

// Makes the next assembly rebuild the lists at the disks' present positions: every disk's cell is
// computed and d_RedetectFlag set.
void RequestListRebuild(CKernelArrays& state);

// What the assembly's terms and the open-close passes change of a listed contact (state, shear
// displacement, slide direction, least normal force, reference distance, joint type) is kept as the
// step's terms are assembled: SizeContactStepCopy makes room for every slot once the step's lists
// are final (it allocates only when the slots grew), and SaveContactsOfDisk keeps disk i's contacts
// just before the contact-terms kernel changes them, while they are in cache.
void SizeContactStepCopy(const CKernelArrays& state, CContactWork& work);
// Whether this step's solution may carry a disk past the re-detection distance: the longest
// displacement since the lists were built plus kReachTravelFactor times the fastest disk's travel
// over the step at its speed at the start passes it, or the speeds are not known (the first step,
// levels below 2, prescribed disk velocities).
bool StepMayPassListReach(const CKernelArrays& state);
// Whether the step keeps its contacts (the work's StepCopyRule); sizes the copy when it does.
bool KeepStepContacts(const CKernelArrays& state, CContactWork& work);
void SaveContactsOfDisk(const CKernelArrays& state, CContactWork& work, int32_t i);
// Puts back what SaveContactsOfDisk kept (the lists have not changed since).
void RestoreContactStepState(CKernelArrays& state, const CContactWork& work);

// A step that does not keep its contacts notes instead the friction state of each contact its
// assembly or open-close passes change (CKernelArrays::m_FrictionStart): StartFrictionNotes opens
// the step's notes (sized with the contact slots, allocating only when they grew), NoteFrictionStart
// notes contact c as it stands before its first change (safe from any thread), and
// RestoreFrictionStart puts the noted states back, so that a step taken again from the contacts its
// first solve left starts from the friction and rolling state the step began with: a locked contact
// that slid in the discarded passes keeps its shear displacement, a rolling spring that gave keeps
// its relative rotation. Every other field a step changes is worked out
// again from the start positions by the next assembly.
void StartFrictionNotes(CKernelArrays& state, bool note);
void NoteFrictionStart(CKernelArrays& state, int32_t c);
void RestoreFrictionStart(CKernelArrays& state);

} // namespace DiskDDASolver
