// Bond terms of the block system: two normal fibres and one shear spring between two disks.
#pragma once

#include "KernelArrays.h"
#include "PairChord.h"

#include <cstdint>

namespace DiskDDASolver
{

// Adds bond b between row disk i and column disk j (pair entry p, mirror entry q) to the system.
// The bond is a beam of half-width w = 0.5·sqrt(ri·rj): fibres at ±w across the line of centres,
// and a shear spring at the bond point with rows [-ny, nx, d_i] (disk i) and [-ny, nx, -d_j]
// (disk j), d_i = L·ri/R (or ri + (L - R)·rj/R when the disks overlap), d_j = L - d_i, n the start
// normal. The fibres stretch with the centre distance, taken over the step as its secant between
// the start and the end the disks' velocities predict (CPairChord; the open-close passes take it
// again towards the solved end, RetakeBondChord): their rows are [ax, ay, ±w]
// for both disks, a the secant's row, and their start forces those of the accumulated
// deformations, so that disks turning about each other keep their distance; the geometric spring
// N/L across a adds the distance's curvature for the bond's tension N, the larger of kn·(e1 + e2)
// and the tension the pair's turn asks (TurningTension). Each spring k (the fibres' and the shear
// spring rate-raised: (1 + cb·|v|^0.08333)·k from the relative velocity across it, the raise at
// most the pair's inertia term against the spring's motion, as a contact's) adds
// k·a·aᵀ to disk i, k·b·bᵀ to disk j and -k·a·bᵀ to the coupling; its start force F (stored
// stiffness times stretch, tension positive) adds F·a to disk i's load and -F·b to disk j's.
// Disk i's terms are added to its own block; disk j's go into the mirror entry in the layout
// [UU, UV, UR, load U, VV, VR, load V, load R, RR]; the pair block is written. Coincident centres
// use the normal (0, 1).
void AddBondTerms(CKernelArrays& state, int32_t i, int32_t j, int32_t b, int32_t p, int32_t q);

// After a pass's solve: where the secant bond b's fibres were set up on (first towards the end the
// velocities predict) leaves out more of the distance the solved displacements give the pair than
// ChordMissMatters allows (energy `budget`, J), and `retake` is set, the fibres' springs and the
// geometric spring are taken again on the secant towards the solved end (the tension the turn asks
// from the solved motion): `change` gets the new terms less the old ones, the bond notes the solved
// motion, and the result is 1. −1 where the secant misses but `retake` is not set; 0 where it holds.
int RetakeBondChord(CKernelArrays& state, int32_t i, int32_t j, int32_t b, double budget, bool retake,
                    CPairTerms& change);

// The energy (J) the bonds' springs hold as their records stand: ½·kn·(e1² + e2²) of the fibres'
// accumulated deformations and ½·ks·es² of the shear deformation (m), summed in slot order on the
// calling thread.
double BondSpringEnergy(const CKernelArrays& state);

} // namespace DiskDDASolver
