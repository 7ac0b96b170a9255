// Disk-disk contact terms of the block system, and the term phase over bonds and contacts.
#pragma once

#include "KernelArrays.h"
#include "KernelTolerances.h"
#include "PairChord.h"

#include <cmath>
#include <cstdint>

namespace DiskDDASolver
{

// Adds contact c between row disk i and column disk k (pair entry p, mirror entry q).
// Geometry: n from i to k (or (0, 1) for coincident centres), levers d_i, d_k as for bonds; a
// joint contact whose disks do not touch (centre distance at least the sum of the radii, plus for
// one pressed since it last opened the stretch cohesion/kn its cohesion holds) is open; one apart
// whose faces already stand past each other along the joint normal, or are not opposite, can meet
// only with its arcs and becomes an ordinary open contact of the disks' own material at the sum of
// the radii; one touching whose face normals are not opposite becomes an ordinary open contact at
// its present distance; otherwise its normal is the joint normal. Normal force
// Fn = kn·(n·(xk - xi) - d0) (stored kn, tension positive). A contact that is in tension opens
// (state 0, nothing assembled) unless it has been compressed since it last opened and Fn does not
// exceed its cohesion. A closed contact adds the normal spring (rate-raised kn'), and by state:
// 2 an elastic shear spring with force ks·h, 4 the start of sliding (direction from the sign of h,
// h := 0, state 3, no friction yet), 3 a friction force f·Fn along the slide direction turned
// onto the current tangent; ordinary contacts in states 2 to 4 also get rolling resistance (mode 2
// spring kr, mode 1 constant torque Fn·rf). New and freshly closed contacts (state below 1) work
// as state 5: normal spring only. The normal spring of an ordinary contact with cohesion acts on
// the secant of the centre distance over the step (CPairChord), so that disks it holds keep their
// distance when they turn about each other, with the geometric spring Fn/L in tension (the
// open-close passes take that secant again towards the solved end, RetakeContactChord). Writes
// the pair block and the mirror entry (layout of the
// column disk's partial block), adds to disk i, and stores the step's normal, normal force,
// contact points, state, reference distance, least normal force and slide direction.
void AddContactTerms(CKernelArrays& state, int32_t i, int32_t k, int32_t c, int32_t p, int32_t q);

// After a pass's solve, the contact c of row disk i whose normal spring the assembly set on a
// secant (a closed contact with cohesion), as RetakeBondChord for a bond: where the secant leaves
// out more of the solved distance than ChordMissMatters allows (`budget`, J) and `retake` is set,
// `change` gets the secant's terms towards the solved end less those it had, and the result is 1;
// −1 where it misses but `retake` is not set; 0 where it holds or the contact has no secant.
int RetakeContactChord(CKernelArrays& state, int32_t i, int32_t c, double budget, bool retake, CPairTerms& change);

// The normal (nx, ny) across a joint from the joint-face normals a of the row disk and b of its
// partner: (a − b)/|a − b| when the faces are opposite (a·b below kOppositeFaces); false, and the
// normal untouched, when they are not.
inline bool JointNormalOfFaces(double ax, double ay, double bx, double by, double& nx, double& ny)
{
    if (!(ax * bx + ay * by < kOppositeFaces))
        return false;
    const double jx = ax - bx, jy = ay - by;
    const double jl = std::sqrt(jx * jx + jy * jy);
    nx = jx / jl;
    ny = jy / jl;
    return true;
}

// The matrix stiffness kr' (N·m/rad) of contact c's rolling spring between row disk i and column
// disk k: its kr raised by the rate factor of the relative angular velocity at the start of the step.
inline double RollingSpringStiffness(const CKernelArrays& s, int32_t i, int32_t k, int32_t c)
{
    const double kr = s.d_ContactRollingStiffness[c];
    const double cr = s.d_ContactDamping[c];
    if (cr == 0.0)
        return kr;
    const double wi = s.d_DiskAngularVelocity[i], wk = s.d_DiskAngularVelocity[k];
    return (1.0 + cr * std::pow(std::abs(wk - wi), 0.125) * std::sqrt(s.d_DiskRadius[i] * s.d_DiskRadius[k])) * kr;
}

// The energy (J) the disk-disk contact springs hold as the records stand between two steps, with
// the disks where the last step left them: for each contact whose normal spring the next step's
// terms set up (in compression, or in tension held by its cohesion), ½·kn·δ² on the same
// δ = n·(xk − xi) − d0 (m) the terms act on, the stored kn and the reference distance d0 they take
// (for a joint contact not acting, at most the centres' distance along the joint normal); for such
// a contact that is locked (state 2) also ½·ks·h² of its stored shear displacement h (m), and for
// an ordinary contact with a rolling spring (states 2 to 4, mode 2) ½·kr·θ² of its accumulated
// relative rotation θ (rad). A pair without a contact record holds nothing, whatever its overlap.
// Reads the records only; sums them in slot order on the calling thread.
double ContactSpringEnergy(const CKernelArrays& state);

// The term phase: for every disk, its bonds (AddBondTerms) and then its contacts (AddContactTerms).
// Each disk's thread writes only its own block, its pair entries and their mirror entries. With a
// step copy (sized by SizeContactStepCopy), each disk's contacts are kept there first, as they
// were before the step's terms (SaveContactsOfDisk), so that the step can be taken again.
struct CContactWork;
void AssembleBondContactTermsKernel(CKernelArrays& state, CContactWork* stepCopy = nullptr);

} // namespace DiskDDASolver
