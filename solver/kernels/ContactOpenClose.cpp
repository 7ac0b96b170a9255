// Closing of open disk-disk contacts that a trial solution makes overlap.
#include "ContactOpenClose.h"

#include "BondTerms.h"
#include "ContactCodes.h"
#include "ContactReach.h"
#include "ContactTerms.h"
#include "KernelParallel.h"
#include "KernelTiming.h"
#include "MirrorShare.h"
#include "RollingCheck.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

namespace DiskDDASolver
{
namespace
{

// The share of its friction by which the friction f·Fn of a later trial must differ from the one a
// joint contact the assembly closed in the step slides under before that follows the trial
// (StartFrictionOfClosedJointContact): a few passes, not one for every small change.
constexpr double kPassFrictionChange = 0.05;

// The changes of its terms a joint contact the assembly closed in the step may have made (the first
// gave it its friction) for its friction to follow a trial up as well as down: the next trial after
// the one that gave it its friction, then down only (StartFrictionOfClosedJointContact).
constexpr uint8_t kPassFrictionBothWays = 2;

// Changes of the tangential terms of one contact a pass may make in a step before the contact is
// only ever locked: a locked spring stores energy and gives back no more than it stored, so a
// contact that keeps changing ends locked and the passes end.
constexpr uint8_t kMaxTangentChanges = 6;

// Geometry of a closed contact as the assembly left it: normal, levers of the two disks (from the
// contact points), the shear stiffness with its rate factor.
struct CContactFrame
{
    double Nx, Ny, Di, Dk, Ks, KsRate;
};

CContactFrame FrameOf(const CKernelArrays& s, int32_t i, int32_t k, int32_t c)
{
    CContactFrame f{};
    f.Nx = s.d_ContactNormalX[c];
    f.Ny = s.d_ContactNormalY[c];
    f.Di = (s.d_ContactPointIX[c] - s.d_DiskX[i]) * f.Nx + (s.d_ContactPointIY[c] - s.d_DiskY[i]) * f.Ny;
    f.Dk = (s.d_DiskX[k] - s.d_ContactPointJX[c]) * f.Nx + (s.d_DiskY[k] - s.d_ContactPointJY[c]) * f.Ny;
    f.Ks = s.d_ContactShearStiffness[c];
    // The assembly's rate factor, from the velocities at the start of the step.
    const double wi = s.d_DiskAngularVelocity[i], wk = s.d_DiskAngularVelocity[k];
    const double dvx = (s.d_DiskVelocityX[k] + wk * f.Dk * f.Ny) - (s.d_DiskVelocityX[i] - wi * f.Di * f.Ny);
    const double dvy = (s.d_DiskVelocityY[k] - wk * f.Dk * f.Nx) - (s.d_DiskVelocityY[i] + wi * f.Di * f.Nx);
    const double vs = f.Nx * dvy - f.Ny * dvx;
    const double cr = s.d_ContactDamping[c];
    f.KsRate = cr != 0.0 ? RaisedStiffness(f.Ks, 1.0 + cr * std::pow(std::abs(vs), 0.125),
                                           ShearPairInertia(s, i, k, f.Di, f.Dk))
                         : f.Ks;
    return f;
}

// The shear spring of a locked contact with shear displacement h (force ks·h), as the assembly adds it.
CPairTerms ShearSpringTerms(const CContactFrame& f, double h)
{
    const double nx = f.Nx, ny = f.Ny, di = f.Di, dk = f.Dk, k = f.KsRate, fs = f.Ks * h;
    CPairTerms t;
    t.I = {k * ny * ny, -k * nx * ny, -k * di * ny, k * nx * nx, k * di * nx, k * di * di};
    t.LoadI = {-fs * ny, fs * nx, fs * di};
    t.P = {-k * ny * ny, k * nx * ny, -k * ny * dk, k * nx * ny, -k * nx * nx,
              k * nx * dk,  k * di * ny, -k * di * nx, k * di * dk};
    t.J = {k * ny * ny, -k * nx * ny, k * ny * dk, k * nx * nx, -k * nx * dk, k * dk * dk};
    t.LoadJ = {fs * ny, -fs * nx, fs * dk};
    return t;
}

// The friction load of a sliding contact: Ff = f·Fn (negative in compression) along (sx, sy) on
// disk i, the opposite on disk k, as the assembly adds it.
CPairTerms FrictionTerms(const CContactFrame& f, double Ff, double sx, double sy)
{
    const double cross = f.Nx * sy - f.Ny * sx;
    CPairTerms t;
    t.LoadI = {Ff * sx, Ff * sy, Ff * f.Di * cross};
    t.LoadJ = {-Ff * sx, -Ff * sy, Ff * f.Dk * cross};
    return t;
}

// Adds a change of a contact's terms to the system: disk i's own block and loads and the pair entry
// e directly, disk k's share through the mirror entry m (flag -1, folded in by the mirror pass).
void AddTangentChange(CKernelArrays& s, int32_t i, int32_t e, int32_t m, const CPairTerms& d)
{
    AddRowDiskTerms(s, i, d);
    s.d_PairFlag[e] = 0;
    s.d_PairBlockUU[e] += d.P[0];
    s.d_PairBlockUV[e] += d.P[1];
    s.d_PairBlockUR[e] += d.P[2];
    s.d_PairBlockVU[e] += d.P[3];
    s.d_PairBlockVV[e] += d.P[4];
    s.d_PairBlockVR[e] += d.P[5];
    s.d_PairBlockRU[e] += d.P[6];
    s.d_PairBlockRV[e] += d.P[7];
    s.d_PairBlockRR[e] += d.P[8];
    s.d_MirrorFlag[m] = -1;
    SetMirrorShare(s, m, d.J.data(), d.LoadJ.data());
}

// Adds contact c's change of tangential terms to the system and notes the terms it now holds,
// counting the change.
void CommitTangentChange(CKernelArrays& s, int32_t i, int32_t c, const CPairTerms& change, ETangentTerms next)
{
    uint8_t& entry = s.m_ContactTangentTerms[static_cast<size_t>(c)];
    const uint8_t changes = static_cast<uint8_t>(entry / kTangentChangeCount);
    const int32_t e = s.d_ContactPairSlot[c];
    AddTangentChange(s, i, e, s.d_PairMirrorSlot[e], change);
    entry = static_cast<uint8_t>(Code(next) + kTangentChangeCount * std::min<int>(changes + 1, 31));
}

// The friction force f·Fn (N, negative in compression) contact c slides under in the passes: f
// times the normal force it started the step with, or, for a joint contact the assembly closed in
// this step (which started it carrying nothing) or found in it not yet across the joint, the one
// its passes gave it (m_ContactPassFriction, negative once given).
double SlidingFrictionForce(const CKernelArrays& s, int32_t c)
{
    if (static_cast<size_t>(c) < s.m_ContactPassFriction.size() && s.m_ContactPassFriction[c] < 0.0)
        return s.m_ContactPassFriction[c];
    return s.d_ContactFriction[c] * s.d_ContactNormalForce[c];
}

// A locked contact c (row disk i, partner k, shear displacement h) whose spring cannot hold the
// trial shear displacement `trial` (m) slides: its friction f·Fn acts against the slip (on disk k
// along -sign(trial)·t) in place of the spring.
void SlideLockedContact(CKernelArrays& s, int32_t i, int32_t k, int32_t c, double h, double trial)
{
    const CContactFrame f = FrameOf(s, i, k, c);
    double sx = -f.Ny, sy = f.Nx;
    if (trial > 0.0)
    {
        sx = f.Ny;
        sy = -f.Nx;
    }
    CPairTerms change = FrictionTerms(f, SlidingFrictionForce(s, c), sx, sy);
    change.Subtract(ShearSpringTerms(f, h));
    s.d_ContactShearDisplacement[c] = 0.0;
    s.d_ContactSlideDirectionX[c] = sx;
    s.d_ContactSlideDirectionY[c] = sy;
    s.d_ContactState[c] = Code(EContactState::Sliding);
    CommitTangentChange(s, i, c, change, ETangentTerms::Friction);
}

// A sliding contact c (row disk i, partner k) whose friction holds terms `held`: it sticks (a
// locked shear spring from zero displacement in place of the friction load), or its pending
// friction load along the stored slide direction acts from now on.
void LockOrLoadSlidingContact(CKernelArrays& s, int32_t i, int32_t k, int32_t c, uint8_t held, bool sticks)
{
    const CContactFrame f = FrameOf(s, i, k, c);
    const double sx = s.d_ContactSlideDirectionX[c], sy = s.d_ContactSlideDirectionY[c];
    const double Ff = SlidingFrictionForce(s, c);
    if (!sticks)
    {
        CommitTangentChange(s, i, c, FrictionTerms(f, Ff, sx, sy), ETangentTerms::Friction);
        return;
    }
    CPairTerms change = ShearSpringTerms(f, 0.0);
    if (held == Code(ETangentTerms::Friction))
        change.Subtract(FrictionTerms(f, Ff, sx, sy));
    s.d_ContactShearDisplacement[c] = 0.0;
    s.d_ContactState[c] = Code(EContactState::Stuck);
    CommitTangentChange(s, i, c, change, ETangentTerms::ShearSpring);
}

// The trial slip (m) of contact c's partner k against row disk i at its contact points, along the
// tangent t = (−ny, nx), and the motion (dux, duy) of k's contact point against i's.
double TrialSlip(const CKernelArrays& s, int32_t i, int32_t k, int32_t c, double& dux, double& duy)
{
    const double nx = s.d_ContactNormalX[c], ny = s.d_ContactNormalY[c];
    const double ri = s.d_DiskRotation[i], rk = s.d_DiskRotation[k];
    const double pix = s.d_ContactPointIX[c] - s.d_DiskX[i], piy = s.d_ContactPointIY[c] - s.d_DiskY[i];
    const double pjx = s.d_ContactPointJX[c] - s.d_DiskX[k], pjy = s.d_ContactPointJY[c] - s.d_DiskY[k];
    dux = (s.d_DiskDisplacementX[k] - pjy * rk) - (s.d_DiskDisplacementX[i] - piy * ri);
    duy = (s.d_DiskDisplacementY[k] + pjx * rk) - (s.d_DiskDisplacementY[i] + pix * ri);
    return duy * nx - dux * ny;
}

// Whether the friction of contact c, acting on disk k along its slide direction, would drive the
// trial motion (dux, duy) of k's contact point against i's rather than resist it: the motion runs
// along it, or there is no slip.
bool FrictionWouldDrive(const CKernelArrays& s, int32_t c, double dux, double duy, double slip)
{
    return !(dux * s.d_ContactSlideDirectionX[c] + duy * s.d_ContactSlideDirectionY[c] < 0.0) || slip == 0.0;
}

// Whether the shear spring of locked contact c cannot hold the trial shear displacement `trial` (m)
// within its friction f·|Fn| (SlidingFrictionForce).
bool ShearSpringGives(const CKernelArrays& s, int32_t c, double trial)
{
    const double limit = std::max(0.0, -SlidingFrictionForce(s, c));
    return s.d_ContactShearStiffness[c] * std::abs(trial) > limit;
}

// The sliding/locked check of one closed contact c of row disk i (state 2 or 3) against the trial
// solution; true when it changed the contact's terms. Most contacts keep their terms from pass to
// pass, so the check reads only what the decision needs; the contact's frame (levers, rate factor)
// and terms are worked out for a change alone.
bool CheckContactSliding(CKernelArrays& s, int32_t i, int32_t c, int32_t level)
{
    const uint8_t entry = s.m_ContactTangentTerms[static_cast<size_t>(c)];
    const uint8_t held = entry & kTangentTermsMask;
    if (held == Code(ETangentTerms::None))
        return false;
    const bool locked = held == Code(ETangentTerms::ShearSpring);
    if (locked && (level == 0 || entry / kTangentChangeCount >= kMaxTangentChanges || PassesOnlyLock(s)))
        return false;
    const int32_t k = s.d_ContactOtherDisk[c];
    double dux = 0.0, duy = 0.0;
    const double slip = TrialSlip(s, i, k, c, dux, duy);
    // The friction state before the step's first change of it (one whose sliding started in the
    // assembly was noted there).
    const bool firstChange = entry / kTangentChangeCount == 0 && held != Code(ETangentTerms::FrictionPending);
    if (locked)
    {
        const double h = s.d_ContactShearDisplacement[c];
        const double trial = h + slip;
        if (!ShearSpringGives(s, c, trial))
            return false;
        if (firstChange)
            NoteFrictionStart(s, c);
        SlideLockedContact(s, i, k, c, h, trial);
        return true;
    }
    // Friction that would drive the slip means the contact sticks.
    const bool sticks = FrictionWouldDrive(s, c, dux, duy, slip);
    if (!sticks && held != Code(ETangentTerms::FrictionPending))
        return false;
    if (firstChange)
        NoteFrictionStart(s, c);
    LockOrLoadSlidingContact(s, i, k, c, held, sticks);
    return true;
}

// The rolling resistance of an ordinary contact c (row disk i, partner k) in its rolling mode
// against the trial solution, like the sliding check (CheckRollingAgainstTrial, on the trial relative
// rotation Δθ of disk k against disk i): a rolling spring that cannot hold the trial rotation gives,
// a friction moment the trial rotation does not run against locks back to a spring from zero. Above
// the change cap a contact only locks. True when it changed the contact's terms.
bool CheckContactRolling(CKernelArrays& s, int32_t i, int32_t c, int32_t level)
{
    const int32_t mode = s.d_ContactRollingMode[c];
    if (mode == Code(ERollingMode::None) || s.d_ContactJointType[c] != 0)
        return false;
    uint8_t& entry = s.m_ContactTangentTerms[static_cast<size_t>(c)];
    const uint8_t held = entry & kTangentTermsMask;
    if (held == Code(ETangentTerms::None))
        return false;
    const uint8_t changes = static_cast<uint8_t>(entry / kTangentChangeCount);
    const int32_t k = s.d_ContactOtherDisk[c];
    const double moment = s.d_ContactRollingResistance[c] * std::max(0.0, -s.d_ContactNormalForce[c]);
    const CRollingChange r =
        CheckRollingAgainstTrial(mode, s.d_ContactRelativeRotation[c], s.d_DiskRotation[k] - s.d_DiskRotation[i],
                                 s.d_ContactRollingStiffness[c], moment,
                                 level != 0 && changes < kMaxTangentChanges && !PassesOnlyLock(s));
    if (!r.Changed)
        return false;
    // The rolling state before the step's first change of the contact's terms.
    if (changes == 0 && held != Code(ETangentTerms::FrictionPending))
        NoteFrictionStart(s, c);
    s.d_ContactRelativeRotation[c] = r.Rotation;
    s.d_ContactRollingMode[c] = r.Mode;
    // The moment on the relative rotation acts on disk k; disk i takes the opposite.
    const double rr = r.Stiffness * RollingSpringStiffness(s, i, k, c);
    CPairTerms change;
    change.I[5] = rr;
    change.J[5] = rr;
    change.P[8] = -rr;
    change.LoadI[2] = -r.Moment;
    change.LoadJ[2] = r.Moment;
    const int32_t e = s.d_ContactPairSlot[c];
    AddTangentChange(s, i, e, s.d_PairMirrorSlot[e], change);
    entry = static_cast<uint8_t>((entry & (kTangentChangeCount - 1)) +
                                 kTangentChangeCount * std::min<int>(changes + 1, 31));
    return true;
}

// Gap of contact c (row disk i, partner o) at the start of the step, measured as the closing test
// measures it.
double StartGap(const CKernelArrays& s, int32_t i, int32_t o, int32_t c)
{
    const double ox = s.d_DiskX[o] - s.d_DiskX[i], oy = s.d_DiskY[o] - s.d_DiskY[i];
    const double along = s.d_ContactJointType[c] == 0 ? std::sqrt(ox * ox + oy * oy)
                                                      : ox * s.d_ContactNormalX[c] + oy * s.d_ContactNormalY[c];
    return along - s.d_ContactReferenceDistance[c];
}

// Whether the disks of contact c overlap at the trial positions: a joint contact's when the disks
// stand across the joint from each other and its faces close along the joint normal.
bool TrialOverlap(const CKernelArrays& s, int32_t i, int32_t o, int32_t c)
{
    const double dx = s.d_DiskX[o] + s.d_DiskDisplacementX[o] - s.d_DiskX[i] - s.d_DiskDisplacementX[i];
    const double dy = s.d_DiskY[o] + s.d_DiskDisplacementY[o] - s.d_DiskY[i] - s.d_DiskDisplacementY[i];
    const double d0 = s.d_ContactReferenceDistance[c];
    if (s.d_ContactJointType[c] == 0)
        return dx * dx + dy * dy < d0 * d0;
    const double nx = s.d_ContactNormalX[c], ny = s.d_ContactNormalY[c];
    return JointDisksAcross(dx, dy, nx, ny, s.d_DiskRadius[i] + s.d_DiskRadius[o]) && dx * nx + dy * ny < d0;
}

// Normal opening of contact c (row disk i, partner o) at the end of the trial solution as its
// spring sees it: the gap at the start of the step plus the motion of o against i along the step's
// normal (m; below 0 the spring is compressed).
double TrialSpringGap(const CKernelArrays& s, int32_t i, int32_t o, int32_t c)
{
    const double apart = (s.d_DiskDisplacementX[o] - s.d_DiskDisplacementX[i]) * s.d_ContactNormalX[c] +
                         (s.d_DiskDisplacementY[o] - s.d_DiskDisplacementY[i]) * s.d_ContactNormalY[c];
    return StartGap(s, i, o, c) + apart;
}

// The tangential terms a joint contact holds through an opening or closing in the passes: the
// friction load of one the passes opened (OpenStretchedJointContact), or the shear spring it locked
// on (HoldFrictionOfOpenedJointContact), stays; other contacts hold none.
uint8_t TermsKeptThroughPasses(const CKernelArrays& s, int32_t c, uint8_t entry)
{
    const uint8_t held = entry & kTangentTermsMask;
    return s.d_ContactJointType[c] == 1 &&
                   (held == Code(ETangentTerms::Friction) || held == Code(ETangentTerms::ShearSpring))
               ? held
               : 0;
}

// A joint contact the assembly closed whose trial solution ends with its faces apart beyond what
// it holds in tension (any tension without cohesion, or above its cohesion) opens for the rest of
// the step: its normal spring and start force are taken out, so that it does not pull the disks
// across the joint together as no joint does. Where a block slides on to its next partner across a
// joint, the partners it leaves held it down that way while the new one carried its weight and
// their pull: the normal forces the step ended with, and with them the next step's friction, were
// neither the block's weight nor where it rests, and drag grew with the step. Its friction, the
// friction coefficient times the force it carried at the start of the step, acts through the step
// and locks and slides as a closed contact's (HoldFrictionOfOpenedJointContact). A locked contact
// keeps its springs: what holds a block at rest stays. The later passes close it again where its
// faces come to press. Taking a spring out gives up what it held: no energy is made. True when it
// opened. For contact c across a joint (joint type 1); OpenStretchedJointContact below tells the
// others.
bool OpenStretchedJointPair(CKernelArrays& s, int32_t i, int32_t c)
{
    uint8_t& entry = s.m_ContactTangentTerms[static_cast<size_t>(c)];
    const uint8_t changes = static_cast<uint8_t>(entry / kTangentChangeCount);
    const uint8_t held = entry & kTangentTermsMask;
    const int32_t state = s.d_ContactState[c];
    const bool unlocked = state == Code(EContactState::NormalSpringOnly) || state == Code(EContactState::Sliding) ||
                          (state == Code(EContactState::ClosedThisStep) && !(entry & kClosedInPasses));
    if (!unlocked || changes >= kMaxTangentChanges)
        return false;
    const int32_t k = s.d_ContactOtherDisk[c];
    const double end = s.d_ContactNormalStiffness[c] * TrialSpringGap(s, i, k, c);
    if (!(end > 0.0) || !(s.d_ContactMinNormalForce[c] >= 0.0 || end > s.d_ContactCohesion[c]))
        return false;
    if (changes == 0 && held != Code(ETangentTerms::FrictionPending))
        NoteFrictionStart(s, c);
    const double n[3] = {s.d_ContactNormalX[c], s.d_ContactNormalY[c], 0.0};
    CPairTerms spring;
    spring.Add(RaisedNormalStiffness(s, i, k, c, n[0], n[1]), s.d_ContactNormalForce[c], n, n);
    CPairTerms change;
    change.Subtract(spring);
    const int32_t e = s.d_ContactPairSlot[c];
    AddTangentChange(s, i, e, s.d_PairMirrorSlot[e], change);
    s.d_ContactState[c] = Code(EContactState::Open);
    entry = static_cast<uint8_t>(TermsKeptThroughPasses(s, c, entry) +
                                 kTangentChangeCount * std::min<int>(changes + 1, 31));
    return true;
}

// OpenStretchedJointPair for any contact c. Every closed contact of every pass comes here, in runs
// without joints too: a contact not across a joint is told by its type, without a call.
inline bool OpenStretchedJointContact(CKernelArrays& s, int32_t i, int32_t c)
{
    return s.d_ContactJointType[c] == 1 && OpenStretchedJointPair(s, i, c);
}

// The friction a joint contact kept when the passes opened it (and which it keeps while they close
// it again) holds the disks as a sliding contact's does: once the trial solution slips them along it,
// or not at all, it would drive them, and the contact locks on a shear spring from no shear
// displacement in its place; a locked one whose spring cannot hold the trial shear displacement
// within its friction (f times the force it started the step with) slides again with its friction
// against the slip. The contact stays open (or closed in the passes) along its normal. Its spring
// holds only what the step's motion stores in it, given up at the update: no energy is made. True
// when it changed the contact's terms.
bool HoldFrictionOfOpenedJointContact(CKernelArrays& s, int32_t i, int32_t c, int32_t level)
{
    uint8_t& entry = s.m_ContactTangentTerms[static_cast<size_t>(c)];
    const int32_t state = s.d_ContactState[c];
    const uint8_t held = TermsKeptThroughPasses(s, c, entry);
    if ((state != Code(EContactState::Open) && state != Code(EContactState::ClosedThisStep)) || held == 0)
        return false;
    const uint8_t closedInPasses = entry & kClosedInPasses;
    const int32_t k = s.d_ContactOtherDisk[c];
    double dux = 0.0, duy = 0.0;
    const double slip = TrialSlip(s, i, k, c, dux, duy);
    if (held == Code(ETangentTerms::Friction))
    {
        if (!FrictionWouldDrive(s, c, dux, duy, slip))
            return false;
        LockOrLoadSlidingContact(s, i, k, c, held, true);
    }
    else
    {
        const double h = s.d_ContactShearDisplacement[c];
        if (level == 0 || entry / kTangentChangeCount >= kMaxTangentChanges || !ShearSpringGives(s, c, h + slip))
            return false;
        SlideLockedContact(s, i, k, c, h, h + slip);
    }
    s.d_ContactState[c] = state;
    entry = static_cast<uint8_t>(entry | closedInPasses);
    return true;
}

// A joint contact the assembly closed in this step (state 5: found with its faces on each other, as
// a block resting on its joint is when the run starts, or held in tension by its cohesion) started
// the step carrying nothing, so the friction of the force it started with is none: a block resting
// on its joint would slide its first step without friction and stay ahead by the velocity
// f·g·cos α·Δt its friction takes in a step, at long steps near the limit (where the drive is a
// small difference) a large share of it. Once a trial solution presses its faces (normal force
// Fn = kn·gap, gap < 0) and slips them, it takes its friction f·Fn against the slip. The first
// trial, without friction, shares the load among the pairs as a block without friction would; the
// friction it then takes pitches the block onto its front pairs and off its rear ones. So the next
// trial's force gives its friction once more, up or down (by more than kPassFrictionChange): kept
// at the first trial's, rear pairs hold friction beyond f·|Fn| and lock a specimen's halves between
// closing plates; followed down only, a block carries the least force each pair had in any trial,
// 15 to 20 % less friction than its weight asks, and at long steps near the limit slides ahead of
// its friction by a quarter of a step's. Later trials it follows down only, so that the passes
// end: raised in every pass, friction and the force on the faces drove each other from pass to
// pass (a jointed specimen's first steps at 1e-5 s took 17 passes, left contacts unsettled and
// made energy). Its friction holds through the passes as a sliding contact's does: it locks on a
// shear spring from no shear displacement where a later trial slips the disks along it or not at
// all, and slides again where that spring cannot hold within f·|Fn|
// (HoldFrictionOfOpenedJointContact). A contact the passes closed from a gap keeps the step
// without friction: the partner it takes over from keeps its friction through the step. One found
// in this step whose disks did not yet stand across the joint (kJointFoundNotAcrossMark) takes
// over from no such partner: closed by the passes, it takes its friction f·Fn from the first
// trial that presses and slips it, and keeps it through the step (a block resting on its joint as
// the run starts hands its load on to the pairs at the ends of its disks' faces as it moves off,
// and without their friction it carried 8 to 15 % less than its weight asks in its first step).
// Friction only resists the slip and the spring holds only what the step's motion stores in it:
// no energy is made. True when it changed the contact's terms.
bool StartFrictionOfClosedJointContact(CKernelArrays& s, int32_t i, int32_t c, int32_t level)
{
    uint8_t& entry = s.m_ContactTangentTerms[static_cast<size_t>(c)];
    const uint8_t changes = static_cast<uint8_t>(entry / kTangentChangeCount);
    const uint8_t held = entry & kTangentTermsMask;
    if (s.d_ContactJointType[c] != 1 || level == 0 || changes >= kMaxTangentChanges ||
        !(s.d_ContactFriction[c] >= kFrictionlessCoefficient) ||
        static_cast<size_t>(c) >= s.m_ContactPassFriction.size())
        return false;
    const bool foundNotAcross = s.m_ContactPassFriction[c] > 0.0;
    if ((entry & kClosedInPasses) != 0 && !foundNotAcross)
        return false;
    const double given = foundNotAcross ? 0.0 : s.m_ContactPassFriction[c];
    if (held != Code(ETangentTerms::None) && !(held == Code(ETangentTerms::Friction) && given != 0.0))
        return false;
    const int32_t k = s.d_ContactOtherDisk[c];
    const double Fn = s.d_ContactNormalStiffness[c] * TrialSpringGap(s, i, k, c);
    double dux = 0.0, duy = 0.0;
    const double slip = TrialSlip(s, i, k, c, dux, duy);
    if (!(Fn < 0.0) || slip == 0.0)
        return false;
    const double Ff = s.d_ContactFriction[c] * Fn;
    // It follows the next trial after the one that gave it either way, later ones down only, and by
    // more than kPassFrictionChange.
    if (given != 0.0 &&
        !(std::abs(Ff - given) > kPassFrictionChange * -given && (Ff > given || changes < kPassFrictionBothWays)))
        return false;
    if (changes == 0)
        NoteFrictionStart(s, c);
    s.m_ContactPassFriction[c] = Ff;
    const CContactFrame f = FrameOf(s, i, k, c);
    CPairTerms change;
    if (given != 0.0)
    {
        // Its friction follows the force the trial solution presses its faces with.
        const double sx = s.d_ContactSlideDirectionX[c], sy = s.d_ContactSlideDirectionY[c];
        change = FrictionTerms(f, Ff, sx, sy);
        change.Subtract(FrictionTerms(f, given, sx, sy));
    }
    else
    {
        // Against the slip: on disk k along -sign(slip)·t, t = (−ny, nx).
        const double sx = slip > 0.0 ? f.Ny : -f.Ny, sy = slip > 0.0 ? -f.Nx : f.Nx;
        s.d_ContactSlideDirectionX[c] = sx;
        s.d_ContactSlideDirectionY[c] = sy;
        change = FrictionTerms(f, Ff, sx, sy);
    }
    CommitTangentChange(s, i, c, change, ETangentTerms::Friction);
    return true;
}

// Opens again a contact that an earlier pass of this step closed from a gap when its spring ends
// the trial solution stretched: with the closing load kn·g the spring pulls the disks together
// over the rest of the gap, and its end force kn·g1 (g1 > 0 the gap left) does the work
// kn·g1·(g − g1) on them, energy that nothing stored. The spring and its closing load are taken
// out again; true when it opened. A contact opened again closes again when a later trial solution
// makes its disks overlap, up to the change cap of the step.
// At its change cap (closed it ends stretched, open it ends overlapped) the contact keeps its spring
// and loses the closing load instead, once: the spring then only pushes, from where the disks
// stood at the start of the step (force kn·Δn on the motion Δn of the disks apart), and its work
// −kn·Δn² on them is never positive. Such a contact counts in `unsettled` in every later pass.
// Past kSettlingOpenClosePasses of the step every contact is held so at its first stretch.
bool ReopenStretchedContact(CKernelArrays& s, int32_t i, int32_t c, bool gapLoad, int32_t& unsettled)
{
    uint8_t& entry = s.m_ContactTangentTerms[static_cast<size_t>(c)];
    const uint8_t changes = static_cast<uint8_t>(entry / kTangentChangeCount);
    if (!(entry & kClosedInPasses))
    {
        // Closed by the assembly (no change counted), or closed at the cap without its load.
        if (changes >= kMaxTangentChanges)
            ++unsettled;
        return false;
    }
    const int32_t o = s.d_ContactOtherDisk[c];
    if (!(TrialSpringGap(s, i, o, c) > 0.0))
        return false;
    const double nx = s.d_ContactNormalX[c], ny = s.d_ContactNormalY[c];
    const double k = s.d_ContactNormalStiffness[c];
    const double gap = gapLoad ? StartGap(s, i, o, c) : 0.0;
    CPairTerms change;
    if (gap > 0.0)
    {
        change.LoadI = {-k * gap * nx, -k * gap * ny, 0.0};
        change.LoadJ = {k * gap * nx, k * gap * ny, 0.0};
    }
    const int32_t e = s.d_ContactPairSlot[c];
    if (changes >= kMaxTangentChanges || PassesOnlyLock(s))
    {
        ++unsettled;
        if (!(gap > 0.0))
            return false;
        AddTangentChange(s, i, e, s.d_PairMirrorSlot[e], change);
        // Held at its cap from now on, so that every later pass counts it.
        entry = static_cast<uint8_t>((entry & (kTangentChangeCount - 1) & ~kClosedInPasses) +
                                     kTangentChangeCount * std::max<int>(changes, kMaxTangentChanges));
        return true;
    }
    const double kxx = k * nx * nx, kxy = k * nx * ny, kyy = k * ny * ny;
    change.I = {-kxx, -kxy, 0.0, -kyy, 0.0, 0.0};
    change.J = change.I;
    change.P = {kxx, kxy, 0.0, kxy, kyy, 0.0, 0.0, 0.0, 0.0};
    AddTangentChange(s, i, e, s.d_PairMirrorSlot[e], change);
    s.d_ContactState[c] = Code(EContactState::Open);
    entry = static_cast<uint8_t>(TermsKeptThroughPasses(s, c, entry) +
                                 kTangentChangeCount * std::min<int>(changes + 1, 31));
    return true;
}

// Closes open contact c (row disk i) when the trial solution makes its disks overlap: state 5, its
// normal spring in disk i's block and the pair entry, the partner's share through the mirror entry,
// with the gap load k·g·n when `gapLoad` (CheckDiskContactStates). True when it closed.
bool CloseOverlappingContact(CKernelArrays& s, int32_t i, int32_t c, bool gapLoad, bool checkSliding)
{
    const int32_t o = s.d_ContactOtherDisk[c];
    if (!TrialOverlap(s, i, o, c))
        return false;
    const double nx = s.d_ContactNormalX[c], ny = s.d_ContactNormalY[c];
    // A joint contact closes on its faces where the step starts when they already stand nearer than
    // its reference (disks that came to touch across the joint elsewhere than where they stood at
    // export): its spring is not compressed from nothing.
    if (s.d_ContactJointType[c] != 0)
    {
        const double along = (s.d_DiskX[o] - s.d_DiskX[i]) * nx + (s.d_DiskY[o] - s.d_DiskY[i]) * ny;
        s.d_ContactReferenceDistance[c] = std::min(s.d_ContactReferenceDistance[c], along);
    }
    // Closed for the first time in the step: its state before (a contact opened again closes only
    // with its change count raised).
    if (!checkSliding || s.m_ContactTangentTerms[static_cast<size_t>(c)] < kClosedInPasses)
        NoteFrictionStart(s, c);
    s.d_ContactState[c] = Code(EContactState::ClosedThisStep);
    if (checkSliding)
    {
        uint8_t& entry = s.m_ContactTangentTerms[static_cast<size_t>(c)];
        entry =
            static_cast<uint8_t>((entry & ~kTangentTermsMask) | TermsKeptThroughPasses(s, c, entry) | kClosedInPasses);
    }
    const int32_t e = s.d_ContactPairSlot[c];
    const int32_t m = s.d_PairMirrorSlot[e];
    const double k = s.d_ContactNormalStiffness[c];
    const double kxx = k * nx * nx, kxy = k * nx * ny, kyy = k * ny * ny;
    s.d_PairFlag[e] = 0;
    s.d_PairBlockUU[e] -= kxx;
    s.d_PairBlockUV[e] -= kxy;
    s.d_PairBlockVU[e] -= kxy;
    s.d_PairBlockVV[e] -= kyy;
    s.d_DiagUU[i] += kxx;
    s.d_DiagUV[i] += kxy;
    s.d_DiagVV[i] += kyy;
    s.d_MirrorFlag[m] = -1;
    s.d_MirrorBlockUU[m] = kxx;
    s.d_MirrorBlockUV[m] = kxy;
    s.d_MirrorBlockUR[m] = 0.0;
    s.d_MirrorBlockVV[m] = kyy;
    s.d_MirrorBlockVR[m] = 0.0;
    s.d_MirrorBlockRR[m] = 0.0;
    s.MirrorLoadR(m) = 0.0;
    double fx = 0.0, fy = 0.0;
    if (gapLoad)
    {
        const double gap = StartGap(s, i, o, c);
        if (gap > 0.0)
        {
            fx = k * gap * nx;
            fy = k * gap * ny;
            s.d_LoadU[i] += fx;
            s.d_LoadV[i] += fy;
        }
    }
    // The partner's load share travels in the mirror's load slots (assembly layout).
    s.MirrorLoadU(m) = -fx;
    s.MirrorLoadV(m) = -fy;
    return true;
}

// Checks one contact c of row disk i against the trial solution: a contact closed from a gap in
// this step whose spring ends stretched opens again, a locked or sliding one is checked for sliding
// and then for rolling (one change of a contact's terms a pass: its rolling terms when its
// tangential ones keep), an open one closes where its disks overlap. True when it changed.
bool CheckContact(CKernelArrays& s, int32_t i, int32_t c, int32_t level, bool gapLoad, bool checkSliding,
                  int32_t& unsettled)
{
    const int32_t state = s.d_ContactState[c];
    if (checkSliding && HoldFrictionOfOpenedJointContact(s, i, c, level))
        return true;
    if (checkSliding && state == Code(EContactState::ClosedThisStep))
        return ReopenStretchedContact(s, i, c, gapLoad, unsettled) || OpenStretchedJointContact(s, i, c) ||
               StartFrictionOfClosedJointContact(s, i, c, level);
    if (checkSliding && state == Code(EContactState::NormalSpringOnly))
        return OpenStretchedJointContact(s, i, c);
    if (checkSliding && (state == Code(EContactState::Stuck) || state == Code(EContactState::Sliding)))
        return CheckContactSliding(s, i, c, level) || OpenStretchedJointContact(s, i, c) ||
               CheckContactRolling(s, i, c, level);
    return state == Code(EContactState::Open) && CloseOverlappingContact(s, i, c, gapLoad, checkSliding);
}

// First pass, per row disk: close its overlapping open contacts, open again those closed from a
// gap in this step whose spring ends stretched, and check the sliding and locked ones against the
// trial solution.
int32_t CloseOpenDiskContactsKernel(CKernelArrays& s, bool gapLoad, bool checkSliding)
{
    CScopedPhase phase(s, EKernelTimer::CloseOpenContacts);
    const int64_t n = s.d_DiskCount;
    int32_t changed = 0;
    int32_t unsettled = 0;
    const int32_t level = s.d_DynamicLevel;
    checkSliding = checkSliding && s.m_ContactTangentTerms.size() >= static_cast<size_t>(s.d_ContactSlotCount);
    const int team = TeamForItems(n);
    // Rows whose entries change, for a solve that keeps its compact rows (sized by the first solve),
    // and for the mirror pass: the row and its partner. A partner's row may be another thread's own
    // row, so both are marked by atomic stores (of the same value).
    const bool markRows = static_cast<int64_t>(s.m_SolveRowChanged.size()) >= n;
    const auto mark = [&](int32_t row) {
        std::atomic_ref<uint8_t>(s.m_SolveRowChanged[static_cast<size_t>(row)])
            .store(kSolveRowEntriesChanged | kSolveRowDiagonalChanged, std::memory_order_relaxed);
    };
#pragma omp parallel for schedule(dynamic, 256) reduction(max : changed) reduction(+ : unsettled) num_threads(team) \
    if (team > 1)
    for (int64_t ii = 0; ii < n; ++ii)
    {
        const int32_t i = static_cast<int32_t>(ii);
        const int32_t end = s.d_DiskContactStart[i] + s.d_DiskContactCount[i];
        for (int32_t c = s.d_DiskContactStart[i]; c < end; ++c)
        {
            if (s.d_ContactJointType[c] == -1 || !CheckContact(s, i, c, level, gapLoad, checkSliding, unsettled))
                continue;
            changed = 1;
            if (markRows)
            {
                mark(i);
                mark(s.d_ContactOtherDisk[c]);
            }
        }
    }
    s.d_UnsettledContactCount = unsettled;
    return changed;
}

// Second pass, per partner disk: fold the waiting increments in and refresh the mirrors.
void MirrorClosedContactsKernel(CKernelArrays& s)
{
    CScopedPhase phase(s, EKernelTimer::MirrorClosedContacts);
    const bool markRows = static_cast<int64_t>(s.m_SolveRowChanged.size()) >= s.d_DiskCount;
    ParallelForBlocks(s.d_DiskCount, s.m_RowChunk, [&](int64_t o) {
        // With rows marked, the partner of every contact the first pass closed carries a mark.
        if (markRows && !(s.m_SolveRowChanged[static_cast<size_t>(o)] & kSolveRowEntriesChanged))
            return;
        const int32_t end = s.d_DiskMirrorStart[o] + s.d_DiskMirrorCount[o];
        for (int32_t m = s.d_DiskMirrorStart[o]; m < end; ++m)
        {
            if (s.d_MirrorFlag[m] != -1)
                continue;
            s.d_MirrorFlag[m] = 0;
            s.d_DiagUU[o] += s.d_MirrorBlockUU[m];
            s.d_DiagUV[o] += s.d_MirrorBlockUV[m];
            s.d_DiagUR[o] += s.d_MirrorBlockUR[m];
            s.d_DiagVV[o] += s.d_MirrorBlockVV[m];
            s.d_DiagVR[o] += s.d_MirrorBlockVR[m];
            s.d_DiagRR[o] += s.d_MirrorBlockRR[m];
            s.d_LoadU[o] += s.MirrorLoadU(m);
            s.d_LoadV[o] += s.MirrorLoadV(m);
            s.d_LoadR[o] += s.MirrorLoadR(m);
            const int32_t e = s.d_MirrorPairSlot[m];
            s.d_MirrorBlockUU[m] = s.d_PairBlockUU[e];
            s.d_MirrorBlockUV[m] = s.d_PairBlockVU[e];
            s.d_MirrorBlockUR[m] = s.d_PairBlockRU[e];
            s.d_MirrorBlockVU[m] = s.d_PairBlockUV[e];
            s.d_MirrorBlockVV[m] = s.d_PairBlockVV[e];
            s.d_MirrorBlockVR[m] = s.d_PairBlockRV[e];
            s.d_MirrorBlockRU[m] = s.d_PairBlockUR[e];
            s.d_MirrorBlockRV[m] = s.d_PairBlockVR[e];
            s.d_MirrorBlockRR[m] = s.d_PairBlockRR[e];
        }
    });
}

// Takes the held pairs' secants again where the trial solution leaves them out of the distance
// (RetakeBondChord, RetakeContactChord): disk i's block and loads and the pair entry directly, the
// partner's share through the mirror entry, as the contacts' changes. True when any was taken again.
// The secants follow the solution to the end of the passes: a secant left standing where an earlier
// pass had put it stood, where the passes' solutions swing (rolling terms that give and lock back,
// velocities that reverse from step to step at rock stiffness), far from the step's end, and a
// cohesive contact's tension threw its disks over the distance its spring left out (through the
// geometric spring, whose work a kept shortfall does not hold); the steps it left unsettled were
// also cut into sub-steps. Only on the last pass the step allows, after which nothing is solved
// again, and once kMaxHeldPairChordPasses passes in a row changed only secants (the step then ends
// on this pass's solution), each pair still missing counts in d_UnsettledContactCount and notes its
// shortfall, which the update keeps out of its springs (so that they hold the stretch the step's
// terms worked on).
bool RetakeHeldPairChordsKernel(CKernelArrays& s)
{
    CScopedPhase phase(s, EKernelTimer::CloseOpenContacts);
    const int64_t n = s.d_DiskCount;
    const bool retake = HeldPairChordsFollow(s);
    // The energy the secant may leave out, as the share of the step's motion the solve leaves its
    // own error.
    const double budget = kHeldPairChordWorkShare * s.d_SolveStepEnergyReference;
    const bool markRows = static_cast<int64_t>(s.m_SolveRowChanged.size()) >= n;
    const auto mark = [&](int32_t row) {
        std::atomic_ref<uint8_t>(s.m_SolveRowChanged[static_cast<size_t>(row)])
            .store(kSolveRowEntriesChanged | kSolveRowDiagonalChanged, std::memory_order_relaxed);
    };
    int32_t changed = 0, missing = 0;
    const int team = TeamForItems(n);
    const bool contacts = s.m_ContactChords != 0;
#pragma omp parallel for schedule(dynamic, 256) reduction(max : changed) reduction(+ : missing) num_threads(team) \
    if (team > 1)
    for (int64_t ii = 0; ii < n; ++ii)
    {
        const int32_t i = static_cast<int32_t>(ii);
        const auto apply = [&](int result, int32_t e, int32_t k, const CPairTerms& t) {
            if (result < 0)
                ++missing;
            if (result <= 0)
                return;
            AddTangentChange(s, i, e, s.d_PairMirrorSlot[e], t);
            changed = 1;
            if (markRows)
            {
                mark(i);
                mark(k);
            }
        };
        CPairTerms change;
        const int32_t bondEnd = s.d_DiskBondStart[i] + s.d_DiskBondCount[i];
        for (int32_t b = s.d_DiskBondStart[i]; b < bondEnd; ++b)
        {
            const int32_t j = s.d_BondOtherDisk[b];
            apply(RetakeBondChord(s, i, j, b, budget, retake, change), s.d_BondPairSlot[b], j, change);
        }
        if (!contacts)
            continue;
        const int32_t contactEnd = s.d_DiskContactStart[i] + s.d_DiskContactCount[i];
        for (int32_t c = s.d_DiskContactStart[i]; c < contactEnd; ++c)
            apply(RetakeContactChord(s, i, c, budget, retake, change), s.d_ContactPairSlot[c], s.d_ContactOtherDisk[c],
                  change);
    }
    s.d_UnsettledContactCount += missing;
    return changed != 0;
}

} // namespace

void CheckDiskContactStates(CKernelArrays& s, const CContactWork& w)
{
    s.d_ContactStateChanged = CloseOpenDiskContactsKernel(s, w.CloseWithGapLoad, w.CheckSlidingInPasses);
    // Only a contact closed just now leaves a mirror to fold in.
    if (s.d_ContactStateChanged)
    {
        s.m_ChordOnlyPasses = 0;
        MirrorClosedContactsKernel(s);
    }
    // The held pairs' secants follow the solution: a step ends only on a solution its secants agree
    // with (or on the last pass it allows, or after kMaxHeldPairChordPasses passes in a row that
    // changed nothing but them).
    if (s.d_BondCount > 0 || s.m_ContactChords != 0)
    {
        const bool contactsChanged = s.d_ContactStateChanged != 0;
        if (RetakeHeldPairChordsKernel(s))
        {
            if (!contactsChanged)
                ++s.m_ChordOnlyPasses;
            s.d_ContactStateChanged = 1;
            MirrorClosedContactsKernel(s);
        }
    }
}

double ContactStiffnessOverInertia(CKernelArrays& s)
{
    const int64_t n = s.d_DiskCount;
    if (!(s.d_TimeStep > 0.0) || n == 0)
        return 0.0;
    const auto listed = [&](int64_t i, auto&& term) {
        double sum = 0.0;
        const int32_t end = s.d_DiskContactStart[i] + s.d_DiskContactCount[i];
        for (int32_t c = s.d_DiskContactStart[i]; c < end; ++c)
            if (s.d_ContactJointType[c] != -1)
                sum += term(c);
        return sum;
    };
    const double count = BlockSum(n, s.m_RowChunk, s.m_ReductionScratch,
                                  [&](int64_t i) { return listed(i, [](int32_t) { return 1.0; }); });
    if (!(count > 0.0))
        return 0.0;
    const double ratios = BlockSum(n, s.m_RowChunk, s.m_ReductionScratch, [&](int64_t i) {
        const double own = 1.0 / DiskTranslationInertia(s, i);
        return listed(i, [&](int32_t c) {
            return s.d_ContactNormalStiffness[c] * (own + 1.0 / DiskTranslationInertia(s, s.d_ContactOtherDisk[c]));
        });
    });
    return ratios / count;
}

} // namespace DiskDDASolver
