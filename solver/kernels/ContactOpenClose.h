// Open-close check of the disk-disk contacts against a trial solution.
#pragma once

#include "ContactWork.h"
#include "KernelArrays.h"

namespace DiskDDASolver
{

// After a solve: every open contact (state 0, not inert) whose disks would overlap at the trial
// positions (centre distance below the reference distance; for joint contacts the spring's gap
// along the contact normal, the gap the step started with plus the disks' trial motion, below 0)
// is closed: state 5, its pair entry counts again with -k·n·nᵀ added, disk i's diagonal
// gets +k·n·nᵀ, and the partner's share goes through the mirror entry (flag -1) so that every
// diagonal block keeps one writer. With work.CloseWithGapLoad the closed spring is also loaded with
// k·g·n on disk i and -k·g·n on the partner (g = the gap the contact had when it was assembled), so
// that it pushes from touching rather than from the open position. With work.CheckSlidingInPasses
// the closed contacts with friction are checked against the trial slip of their contact points
// (kept in CKernelArrays::m_ContactTangentTerms from the assembly on): a sliding contact (state 3)
// whose slip runs along its friction force, or is zero, turns locked (state 2, shear spring from
// zero shear displacement, friction load taken out); a locked one whose trial shear force
// ks·|h + slip| exceeds f·|Fn| (above the static grade) turns sliding with its friction against the
// slip; one whose sliding starts in this step (assembled from state 4 without friction) gets its
// friction unless it locks; a sliding joint contact whose trial ends it in tension beyond its
// cohesion opens, spring and start force taken out, its friction (f times the force it started the
// step with) kept, locking and sliding as a closed contact's does while its normal stays open; a
// joint contact the assembly closed in this step, which started it carrying nothing, takes the
// friction of the force a trial presses its faces with, following the next trial's either way and
// later ones' down. A
// contact closed from a gap by an earlier pass whose spring ends the trial solution stretched (the
// disks' motion along the normal short of the gap, so that the spring and its gap load would pull
// them together) opens again, spring and load taken out. After six such changes in a step a contact
// only locks, and one that still ends stretched keeps its spring but loses its gap load (the spring
// then only pushes, from where the disks stood at the start of the step) and counts in
// d_UnsettledContactCount (set by every check). Past kSettlingOpenClosePasses (m_OpenClosePass,
// PairChord.h) every contact is held so, as at its change cap. The changes of the partner's block and loads go
// through the mirror entry as above. Then the held pairs (bonds, contacts whose terms hold a
// secant) whose secant leaves out more of the solved distance than ChordMissMatters allows take it
// again towards the solved end (RetakeBondChord, RetakeContactChord), so that the step ends on a
// solution its secants agree with; on the last pass the step allows (m_LastOpenClosePass), and once
// kMaxHeldPairChordPasses passes in a row (kSettlingHeldPairChordPasses past
// kSettlingOpenClosePasses) changed the secants and nothing else (m_ChordOnlyPasses),
// a pair still missing counts in d_UnsettledContactCount and its update keeps the shortfall out of
// its springs. d_ContactStateChanged becomes 1 when some contact or secant changed, else 0; the system
// stays symmetric.

void CheckDiskContactStates(CKernelArrays& state, const CContactWork& work);

// The mean over the listed disk-disk contacts of the normal spring against the pair's inertia over
// the step, kn·(1/I_i + 1/I_j) with I = 2m/Δt² (kn·Δt²/m for equal disks); 0 in a static step or
// with no contacts. The residual product of a solve, taken through a block-local preconditioner,
// understates the error of such a system's contact gaps by up to about this factor.
double ContactStiffnessOverInertia(CKernelArrays& state);

} // namespace DiskDDASolver
