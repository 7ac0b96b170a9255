// Closing of open disk-disk contacts that a trial solution makes overlap.
#include "ContactOpenClose.h"

#include "BondTerms.h"
#include "ContactCodes.h"
#include "ContactPassTerms.h"
#include "ContactReach.h"
#include "ContactTerms.h"
#include "JointContactRules.h"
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

// The changes of a contact's terms the passes make, shared with the joint contact rules
// (ContactPassTerms.h).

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

CPairTerms FrictionTerms(const CContactFrame& f, double Ff, double sx, double sy)
{
    const double cross = f.Nx * sy - f.Ny * sx;
    CPairTerms t;
    t.LoadI = {Ff * sx, Ff * sy, Ff * f.Di * cross};
    t.LoadJ = {-Ff * sx, -Ff * sy, Ff * f.Dk * cross};
    return t;
}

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

void CommitTangentChange(CKernelArrays& s, int32_t i, int32_t c, const CPairTerms& change, ETangentTerms next)
{
    uint8_t& entry = s.m_ContactTangentTerms[static_cast<size_t>(c)];
    const uint8_t changes = static_cast<uint8_t>(entry / kTangentChangeCount);
    const int32_t e = s.d_ContactPairSlot[c];
    AddTangentChange(s, i, e, s.d_PairMirrorSlot[e], change);
    entry = static_cast<uint8_t>(Code(next) + kTangentChangeCount * std::min<int>(changes + 1, 31));
}

double SlidingFrictionForce(const CKernelArrays& s, int32_t c)
{
    if (static_cast<size_t>(c) < s.m_ContactPassFriction.size() && s.m_ContactPassFriction[c] < 0.0)
        return s.m_ContactPassFriction[c];
    return s.d_ContactFriction[c] * s.d_ContactNormalForce[c];
}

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

bool FrictionWouldDrive(const CKernelArrays& s, int32_t c, double dux, double duy, double slip)
{
    return !(dux * s.d_ContactSlideDirectionX[c] + duy * s.d_ContactSlideDirectionY[c] < 0.0) || slip == 0.0;
}

bool ShearSpringGives(const CKernelArrays& s, int32_t c, double trial)
{
    const double limit = std::max(0.0, -SlidingFrictionForce(s, c));
    return s.d_ContactShearStiffness[c] * std::abs(trial) > limit;
}

double StartGap(const CKernelArrays& s, int32_t i, int32_t o, int32_t c)
{
    const double ox = s.d_DiskX[o] - s.d_DiskX[i], oy = s.d_DiskY[o] - s.d_DiskY[i];
    const double along = s.d_ContactJointType[c] == 0 ? std::sqrt(ox * ox + oy * oy)
                                                      : ox * s.d_ContactNormalX[c] + oy * s.d_ContactNormalY[c];
    return along - s.d_ContactReferenceDistance[c];
}

double TrialSpringGap(const CKernelArrays& s, int32_t i, int32_t o, int32_t c)
{
    const double apart = (s.d_DiskDisplacementX[o] - s.d_DiskDisplacementX[i]) * s.d_ContactNormalX[c] +
                         (s.d_DiskDisplacementY[o] - s.d_DiskDisplacementY[i]) * s.d_ContactNormalY[c];
    return StartGap(s, i, o, c) + apart;
}

namespace
{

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

// Whether the disks of contact c overlap at the trial positions: a joint contact's when the disks
// stand across the joint from each other and its faces close along the joint normal, its spring's
// gap (TrialSpringGap: the gap the step started with plus the disks' motion along the normal)
// turning negative, the measure on which it opens (OpenStretchedJointPair, ReopenStretchedContact).
// Measured on the trial positions, the disks' motion lost its last bits to their coordinates: a
// pair closed at no force along an unloaded joint, opened by a motion of 1e-17 m, closed again at
// every check where the rounding brought its centres nearer and opened at the next, up to its change
// cap, and left the step unsettled.
bool TrialOverlap(const CKernelArrays& s, int32_t i, int32_t o, int32_t c)
{
    const double dx = s.d_DiskX[o] + s.d_DiskDisplacementX[o] - s.d_DiskX[i] - s.d_DiskDisplacementX[i];
    const double dy = s.d_DiskY[o] + s.d_DiskDisplacementY[o] - s.d_DiskY[i] - s.d_DiskDisplacementY[i];
    const double d0 = s.d_ContactReferenceDistance[c];
    if (s.d_ContactJointType[c] == 0)
        return dx * dx + dy * dy < d0 * d0;
    const double nx = s.d_ContactNormalX[c], ny = s.d_ContactNormalY[c];
    return JointDisksAcross(dx, dy, nx, ny, s.d_DiskRadius[i] + s.d_DiskRadius[o]) && TrialSpringGap(s, i, o, c) < 0.0;
}

// OpenStretchedJointPair for any contact c. Every closed contact of every pass comes here, in runs
// without joints too: a contact not across a joint is told by its type, without a call.
inline bool OpenStretchedJointContact(CKernelArrays& s, int32_t i, int32_t c)
{
    return s.d_ContactJointType[c] == 1 && OpenStretchedJointPair(s, i, c);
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
