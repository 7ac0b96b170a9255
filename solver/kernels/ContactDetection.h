// Disk-disk contact detection over the kernel grid, and the values a new contact starts with.
#pragma once

#include "ContactWork.h"
#include "JointContactRules.h"
#include "KernelArrays.h"

#include <cstdint>

namespace DiskDDASolver
{

// Writes the material values of an ordinary contact between disks a and b (a the owner of slot c)
// into slot c: partner, joint type 0, stiffnesses kn = 2·min(Ea, Eb)·g/R and ks = 0.4·kn (g = sqrt(ra·rb), R = ra + rb), friction
// sqrt(fa·fb), damping (ma·mb)^0.25·(VRIa + VRIb), rolling resistance max(ARC)·g, rolling
// stiffness g·ks, rolling mode 2 when max(ARC) > kNoRollingArm, cohesion (coha + cohb)·g, no shear
// displacement or rotation, no normal force. The caller sets the state, reference distance and
// least normal force.
void SetOrdinaryContactMaterial(CKernelArrays& state, int32_t c, int32_t a, int32_t b);

// The same for a new contact, with its joint type from the disks' faces (PairJointFaces): across a
// joint the friction is JointContactFriction and kn = 2·E_joint·g/R of b's face (ks = 0.4 of it);
// the rolling stiffness keeps the ordinary value. A disk beside two joints whose faces were not
// recovered follows the side codes (DiskJointContactType, TakesJointMaterial).
void SetNewContactMaterial(CKernelArrays& state, int32_t c, int32_t a, int32_t b);

// True when disks a and b are bonded (a bond listed under either of them).
bool DisksBonded(const CKernelArrays& state, int32_t a, int32_t b);

// One detection pass (d_ContactOverflow = 0 first). For every disk a, every disk b > a in the 3x3
// cells around a's cell whose gap (centre distance - ra - rb) is below d_SearchDistance and that
// is not bonded to a: an existing contact of a with b (among the contacts a had when the pass
// began) is marked by adding 10 to its state unless the state is already 5 or more; otherwise a
// new contact is appended to a's list (state -1, reference distance R, or min(R, joint offsets) across
// a joint). A list that is full still counts the demand in d_DiskContactCount and raises
// d_ContactOverflow to 1. Each disk's thread writes only its own list, so no lock is taken and the
// lists do not depend on the thread count. Needs the cell lists of RebuildCellListsKernel.
void DetectDiskContactsKernel(CKernelArrays& state);

} // namespace DiskDDASolver
