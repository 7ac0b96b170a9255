// The changes the open-close passes make to a closed contact's terms in the assembled system, and
// the trial motion they are decided on: shared by the passes (ContactOpenClose.cpp) and the
// friction rules of joint contacts (JointContactRules.h).
#pragma once

#include "ContactCodes.h"
#include "KernelArrays.h"
#include "PairChord.h"

#include <cstdint>

namespace DiskDDASolver
{

// Changes of the tangential terms of one contact a pass may make in a step before the contact is
// only ever locked: a locked spring stores energy and gives back no more than it stored, so a
// contact that keeps changing ends locked and the passes end.
inline constexpr uint8_t kMaxTangentChanges = 6;

// Geometry of a closed contact as the assembly left it: normal, levers of the two disks (from the
// contact points), the shear stiffness with its rate factor.
struct CContactFrame
{
    double Nx, Ny, Di, Dk, Ks, KsRate;
};

// The frame of closed contact c (row disk i, partner k) as the assembly left it, its rate factor
// from the velocities at the start of the step.
CContactFrame FrameOf(const CKernelArrays& s, int32_t i, int32_t k, int32_t c);

// The shear spring of a locked contact with shear displacement h (force ks·h), as the assembly adds it.
CPairTerms ShearSpringTerms(const CContactFrame& f, double h);

// The friction load of a sliding contact: Ff = f·Fn (negative in compression) along (sx, sy) on
// disk i, the opposite on disk k, as the assembly adds it.
CPairTerms FrictionTerms(const CContactFrame& f, double Ff, double sx, double sy);

// Adds a change of a contact's terms to the system: disk i's own block and loads and the pair entry
// e directly, disk k's share through the mirror entry m (flag -1, folded in by the mirror pass).
void AddTangentChange(CKernelArrays& s, int32_t i, int32_t e, int32_t m, const CPairTerms& d);

// Adds contact c's change of tangential terms to the system and notes the terms it now holds,
// counting the change.
void CommitTangentChange(CKernelArrays& s, int32_t i, int32_t c, const CPairTerms& change, ETangentTerms next);

// The friction force f·Fn (N, negative in compression) contact c slides under in the passes: f
// times the normal force it started the step with, or, for a joint contact the assembly closed in
// this step (which started it carrying nothing), the one its passes gave it (m_ContactPassFriction,
// negative once given).
double SlidingFrictionForce(const CKernelArrays& s, int32_t c);

// A locked contact c (row disk i, partner k, shear displacement h) whose spring cannot hold the
// trial shear displacement `trial` (m) slides: its friction f·Fn acts against the slip (on disk k
// along -sign(trial)·t) in place of the spring.
void SlideLockedContact(CKernelArrays& s, int32_t i, int32_t k, int32_t c, double h, double trial);

// A sliding contact c (row disk i, partner k) whose friction holds terms `held`: it sticks (a
// locked shear spring from zero displacement in place of the friction load), or its pending
// friction load along the stored slide direction acts from now on.
void LockOrLoadSlidingContact(CKernelArrays& s, int32_t i, int32_t k, int32_t c, uint8_t held, bool sticks);

// The trial slip (m) of contact c's partner k against row disk i at its contact points, along the
// tangent t = (−ny, nx), and the motion (dux, duy) of k's contact point against i's.
double TrialSlip(const CKernelArrays& s, int32_t i, int32_t k, int32_t c, double& dux, double& duy);

// Whether the friction of contact c, acting on disk k along its slide direction, would drive the
// trial motion (dux, duy) of k's contact point against i's rather than resist it: the motion runs
// along it, or there is no slip.
bool FrictionWouldDrive(const CKernelArrays& s, int32_t c, double dux, double duy, double slip);

// Whether the shear spring of locked contact c cannot hold the trial shear displacement `trial` (m)
// within its friction f·|Fn| (SlidingFrictionForce).
bool ShearSpringGives(const CKernelArrays& s, int32_t c, double trial);

// Gap of contact c (row disk i, partner o) at the start of the step, measured as the closing test
// measures it.
double StartGap(const CKernelArrays& s, int32_t i, int32_t o, int32_t c);

// Normal opening of contact c (row disk i, partner o) at the end of the trial solution as its
// spring sees it: the gap at the start of the step plus the motion of o against i along the step's
// normal (m; below 0 the spring is compressed).
double TrialSpringGap(const CKernelArrays& s, int32_t i, int32_t o, int32_t c);

} // namespace DiskDDASolver
