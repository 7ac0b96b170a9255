// Open-close check of the disk-disk contacts against a trial solution.
#pragma once

#include "ContactWork.h"
#include "KernelArrays.h"

namespace DiskDDASolver {

// After a solve: every open contact (state 0, not inert) whose disks would overlap at the trial
// positions (centre distance below the reference distance; along the contact normal for joint
// contacts) is closed: state 5, its pair entry counts again with -k·n·nᵀ added, disk i's diagonal
// gets +k·n·nᵀ, and the partner's share goes through the mirror entry (flag -1) so that every
// diagonal block keeps one writer. With work.CloseWithGapLoad the closed spring is also loaded with
// k·g·n on disk i and -k·g·n on the partner (g = the gap the contact had when it was assembled), so
// that it pushes from touching rather than from the open position. d_ContactStateChanged becomes
// 1 when some contact closed, else 0; the system stays symmetric.
void CheckDiskContactStates(CKernelArrays& state, const CContactWork& work);

}  // namespace DiskDDASolver
