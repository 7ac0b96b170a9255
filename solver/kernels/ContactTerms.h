// Disk-disk contact terms of the block system, and the term phase over bonds and contacts.
#pragma once

#include "JointContactRules.h"
#include "KernelArrays.h"
#include "KernelTolerances.h"
#include "PairChord.h"

#include <cmath>
#include <cstdint>

namespace DiskDDASolver
{

// Adds contact c between row disk i and column disk k (pair entry p, mirror entry q).
// Geometry: n from i to k (or (0, 1) for coincident centres), levers d_i, d_k as for bonds; a
// joint contact (JointContactRules.h) whose disks do not stand across the joint from each other
// (their extents along it do not overlap, JointDisksAcross) is open; one whose disks are apart
// (centre distance at least the sum of the radii) and whose faces stand far past each other along
// the joint normal can meet only with its arcs (JointDisksMeetWithArcs) and becomes an ordinary open
// contact at the sum of the radii, keeping its material; otherwise its normal is the joint normal
// (JointNormalOfDisks), however its disks have turned. Normal force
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

// The normal spring's stiffness kn' = (1 + cr·|vn|^0.125)·kn (N/m) of contact c between row disk i
// and disk k, raised by the approach speed vn of the centres along the normal (nx, ny) at the start
// of the step, the raise at most the pair's inertia term (RaisedStiffness).
double RaisedNormalStiffness(const CKernelArrays& state, int32_t i, int32_t k, int32_t c, double nx, double ny);

// The velocity reduction index raises a spring's matrix stiffness k to rate·k, while its load keeps
// the stored k: the raise (rate − 1)·k acts on the step's displacement d alone, as a dashpot of
// (rate − 1)·k·Δt on the step's mean velocity d/Δt. Between two bodies whose inertia terms over the
// spring's motion are a and b (2m/Δt², 2J/Δt², or their sum over a lever) such a dashpot takes all
// of their relative velocity in one step at a raise of their pair's inertia term ab/(a + b): the
// velocity rule v1 = 2d/Δt − v0 then ends the step at rest against each other. A larger raise does
// not take more: it turns the velocity back (at (rate − 1)·k far above the inertia term the pair
// leaves the step as fast as it came), and only makes the matrix stiffer against its inertia, which
// at index 2000 and 1e11 N/m ended runs with a matrix the solve could not tell from indefinite. So
// the raise is at most the pair's inertia term. A body of no inertia term (0) caps the raise at
// 0; a static step (inertia unknown, infinite) leaves it as the rate gives it.
inline double PairInertiaTerm(double a, double b) { return a > 0.0 && b > 0.0 ? a * b / (a + b) : 0.0; }
inline double RaisedStiffness(double k, double rate, double inertia)
{
    const double raise = (rate - 1.0) * k;
    return raise > inertia ? k + inertia : k + raise;
}

// The step's inertia terms of disk i over its translation (2m/Δt², N/m) and its rotation (2J/Δt²,
// N·m/rad); infinite in a static step or where the kernel holds no inertia terms.
inline double DiskTranslationInertia(const CKernelArrays& s, int64_t i)
{
    if (!(s.d_TimeStep > 0.0) || static_cast<int64_t>(s.d_DiskMassTerm.size()) <= i)
        return INFINITY;
    return s.d_DiskMassTerm[i] / s.d_TimeStep;
}
inline double DiskRotationInertia(const CKernelArrays& s, int64_t i)
{
    if (!(s.d_TimeStep > 0.0) || static_cast<int64_t>(s.d_DiskInertiaTerm.size()) <= i)
        return INFINITY;
    return s.d_DiskInertiaTerm[i] / s.d_TimeStep;
}

// The inertia terms of disks i and k against each other's motion: along the normal (their masses),
// along the tangent at the contact point (levers di and dk: each disk's mass and its turn about the
// point, 1/a = 1/M + d²/J; also a bond's fibre, with the lever w on both), and against their
// relative turn.
inline double NormalPairInertia(const CKernelArrays& s, int32_t i, int32_t k)
{
    return PairInertiaTerm(DiskTranslationInertia(s, i), DiskTranslationInertia(s, k));
}
inline double ShearPairInertia(const CKernelArrays& s, int32_t i, int32_t k, double di, double dk)
{
    const double mi = DiskTranslationInertia(s, i), mk = DiskTranslationInertia(s, k);
    const double ji = DiskRotationInertia(s, i), jk = DiskRotationInertia(s, k);
    const double compliance = 1.0 / mi + 1.0 / mk + di * di / ji + dk * dk / jk;
    return compliance > 0.0 ? 1.0 / compliance : INFINITY;
}
inline double RollingPairInertia(const CKernelArrays& s, int32_t i, int32_t k)
{
    return PairInertiaTerm(DiskRotationInertia(s, i), DiskRotationInertia(s, k));
}

// The matrix stiffness kr' (N·m/rad) of contact c's rolling spring between row disk i and column
// disk k: its kr raised by the rate factor of the relative angular velocity at the start of the
// step, the raise at most the pair's inertia term against their relative turn.
inline double RollingSpringStiffness(const CKernelArrays& s, int32_t i, int32_t k, int32_t c)
{
    const double kr = s.d_ContactRollingStiffness[c];
    const double cr = s.d_ContactDamping[c];
    if (cr == 0.0)
        return kr;
    const double wi = s.d_DiskAngularVelocity[i], wk = s.d_DiskAngularVelocity[k];
    const double rate =
        1.0 + cr * std::pow(std::abs(wk - wi), 0.125) * std::sqrt(s.d_DiskRadius[i] * s.d_DiskRadius[k]);
    return RaisedStiffness(kr, rate, RollingPairInertia(s, i, k));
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
