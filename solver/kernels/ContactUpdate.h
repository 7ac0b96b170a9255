// End-of-step update of disk-disk contacts and bonds: sticking, sliding, rolling, bond breaking.
#pragma once

#include "ContactWork.h"
#include "KernelArrays.h"

#include <cstdint>

namespace DiskDDASolver
{

// Contact c of disk i with partner j after the solve, at dynamic level L (disk centres of the
// start of the step): new contacts (state -1) are left alone; at level 0 the reference distance
// shrinks by the normal relative displacement, at other levels a closed joint contact's reference
// distance follows the turn of its joint normal with the disks' joint faces (the stretch on the
// turned normal at the new centres is the one the step worked on); a locked contact accumulates its tangential
// relative displacement s at the contact points and starts to slide (4) when ks·|s| > -Fn·μ
// (level > 0); a sliding one locks again (2) when it stops or reverses; states 4 and 5 restart
// (1 without friction, 2 locked, or 4 with s = the step's slip). Ordinary contacts also update the
// rolling spring (mode 2, turning to rolling friction past kr·|ρ| > -Fn·μr) and rolling friction
// (mode 1, back to the spring when the rolling stops or reverses).
void UpdateContactAfterSolve(CKernelArrays& state, int32_t i, int32_t j, int32_t level, int32_t c);

// Bond b of disk i with partner j: accumulates the shear displacement at the bond point and the
// normal displacements of the two edge fibres (both the centre-distance change for a simple bond,
// type != 0); a breakable bond (state > 0) breaks in tension (12) when its fibres pass the tensile
// limit (both fibres; the one value for a simple bond) or in shear (11, not for simple bonds) when
// ksb·|sb| > C - tan(φ)·2·knb·min(0, δn); a broken bond keeps its final centre distance in the
// tensile limit.
void UpdateBondAfterSolve(CKernelArrays& state, int32_t i, int32_t j, int32_t b);

// Per disk: UpdateContactAfterSolve for its contacts, then UpdateBondAfterSolve for its bonds.
void UpdateContactsAndBondsKernel(CKernelArrays& state);

// Turns every broken bond (state 10 or more) into a contact of its owner disk (the bond's pair
// entry carries over) and a micro-crack in both disks' crack lists; the bond leaves the list by a
// swap with the last bond. A tensile break leaves an open contact at the smaller of the present
// centre distance and the bond length; a shear break a locked contact (closed without friction
// when the friction is below kFrictionlessBrokenBond). The owner's copy of each crack is written by its own thread;
// the partner's copies are appended afterwards in disk order, so the crack lists do not depend on
// the thread count.
void ConvertBrokenBondsKernel(CKernelArrays& state, CContactWork& work);

} // namespace DiskDDASolver
