// Disk-disk contact stiffness and force terms.
#include "ContactTerms.h"

#include "BondTerms.h"
#include "ContactBlock.h"
#include "ContactCodes.h"
#include "ContactDetection.h"
#include "ContactReach.h"
#include "ContactWork.h"
#include "KernelParallel.h"
#include "KernelTiming.h"
#include "KernelTolerances.h"
#include "PairChord.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>
#include <cmath>

namespace DiskDDASolver
{

// The terms of a closed contact shared with the joint contact rules (ContactBlock.h).

void AddFrictionTerms(const CKernelArrays& s, int32_t c, const CContactGeometry& g, double Fn, double& sx, double& sy,
                      CContactBlock& b)
{
    const double nx = g.Nx, ny = g.Ny;
    if (sy * nx - sx * ny > 0.0)
    {
        sx = -ny;
        sy = nx;
    }
    else
    {
        sx = ny;
        sy = -nx;
    }
    const double Ff = s.d_ContactFriction[c] * Fn;
    const double cross = nx * sy - ny * sx;
    b.LoadU += Ff * sx;
    b.LoadV += Ff * sy;
    b.LoadR += Ff * g.Di * cross;
    b.M[kMirrorLoadR] = Ff * g.Dk * cross;
}

void WriteContactBlock(CKernelArrays& s, int32_t i, int32_t p, int32_t q, CContactBlock& b)
{
    // Disk k's translational loads are the opposite of disk i's.
    b.M[kMirrorLoadU] = -b.LoadU;
    b.M[kMirrorLoadV] = -b.LoadV;
    s.d_PairFlag[p] = 0;
    s.d_MirrorFlag[q] = 0;
    s.d_PairBlockUU[p] = b.P[0];
    s.d_PairBlockUV[p] = b.P[1];
    s.d_PairBlockUR[p] = b.P[2];
    s.d_PairBlockVU[p] = b.P[3];
    s.d_PairBlockVV[p] = b.P[4];
    s.d_PairBlockVR[p] = b.P[5];
    s.d_PairBlockRU[p] = b.P[6];
    s.d_PairBlockRV[p] = b.P[7];
    s.d_PairBlockRR[p] = b.P[8];
    s.d_MirrorBlockUU[q] = b.M[0];
    s.d_MirrorBlockUV[q] = b.M[1];
    s.d_MirrorBlockUR[q] = b.M[2];
    s.MirrorLoadU(q) = b.M[kMirrorLoadU];
    s.d_MirrorBlockVV[q] = b.M[4];
    s.d_MirrorBlockVR[q] = b.M[5];
    s.MirrorLoadV(q) = b.M[kMirrorLoadV];
    s.MirrorLoadR(q) = b.M[kMirrorLoadR];
    s.d_MirrorBlockRR[q] = b.M[8];
    s.d_DiagUU[i] += b.UU;
    s.d_DiagUV[i] += b.UV;
    s.d_DiagUR[i] += b.UR;
    s.d_DiagVV[i] += b.VV;
    s.d_DiagVR[i] += b.VR;
    s.d_DiagRR[i] += b.RR;
    s.d_LoadU[i] += b.LoadU;
    s.d_LoadV[i] += b.LoadV;
    s.d_LoadR[i] += b.LoadR;
}

namespace
{

inline void WriteNormal(CKernelArrays& s, int32_t c, double nx, double ny)
{
    s.d_ContactNormalX[c] = nx;
    s.d_ContactNormalY[c] = ny;
}

// How a contact's geometry settles it before its forces: acting on its normal, or, for a joint
// contact, apart (its disks not touching), with faces that were not marked opposite (no pair
// marked across one joint), apart where its disks can meet only with their arcs, or overlapping
// where the joint no longer lies between them (JointFacesPassed, JointLeftItsPlace).
enum class EContactFaces
{
    Acting,
    JointApart,
    JointNotOpposite,
    JointArcs,
    JointNotBetween,
};

// Normal and levers of contact c as the disks stand, for a joint contact the joint normal
// (JointNormalOfDisks) with its levers shortened by the cosine to the centre line (also when the
// disks do not stand across the joint from each other, so that the open contact's closing test
// measures along the joint). Reads the records only: what a contact apart or without opposite
// faces becomes is the caller's.
// A joint contact's disks stand across the joint from each other while their extents along the
// joint overlap (the centres nearer along it than the sum of the radii): the joint is a plane, and
// a disk sliding along it is held by the faces across from it, also while its arc no longer
// reaches its partner's; its force, from where its faces press, acts along the joint normal alone.
// The joint normal turns only as far as both faces on it turn, so a block that pitches or a row
// disk that rolls a few degrees keeps the joint's normal, friction and stiffness.
// A joint contact whose disks are apart (centre distance at least the sum of the radii) and whose
// faces stand far past each other along the joint normal can meet only with its arcs
// (JointDisksMeetWithArcs): the joint normal cannot hold such disks apart, and they are geometry
// for an ordinary contact (JointArcs, the centre line's normal and levers).
inline EContactFaces ContactGeometryOf(const CKernelArrays& s, int32_t i, int32_t k, int32_t c, CContactGeometry& g)
{
    g.Dx = s.d_DiskX[k] - s.d_DiskX[i];
    g.Dy = s.d_DiskY[k] - s.d_DiskY[i];
    g.L = std::sqrt(g.Dx * g.Dx + g.Dy * g.Dy);
    if (g.L > kDirectionlessDistance)
    {
        g.Nx = g.Dx / g.L;
        g.Ny = g.Dy / g.L;
    }
    const double ri = s.d_DiskRadius[i], rk = s.d_DiskRadius[k];
    g.R = ri + rk;
    // Lever of disk i: its share r_i/R of the distance apart, or into an overlap its radius less
    // the partner's share of the overlap.
    g.Di = g.L - g.R < 0.0 ? ri + (g.L - g.R) * rk / g.R : g.L * ri / g.R;
    g.Dk = g.L - g.Di;
    if (s.d_ContactJointType[c] != 1)
        return EContactFaces::Acting;
    double jx = 0.0, jy = 0.0;
    CJointFace fi, fk;
    ContactJointFaces(s, i, k, fi, fk);
    const bool opposite = JointNormalOfFaces(s, i, fi, k, fk, 0.0, 0.0, jx, jy);
    const bool apart = g.L >= g.R;
    const double along = jx * g.Dx + jy * g.Dy;
    if (apart && (!opposite || JointDisksMeetWithArcs(ri, fi.Offset, rk, fk.Offset, along,
                                                      s.d_ContactReferenceDistance[c], g.L)))
        return EContactFaces::JointArcs;
    if (!opposite)
        return EContactFaces::JointNotOpposite;
    // Faces that stand past each other beyond what the joint's loads close it by, while its disks
    // are apart along the joint or not yet pressing (where they would take their reference from
    // where they stand), or disks that have left the place the joint lay: the joint no longer lies
    // between them, and they meet as ordinary disks (at the sum of the radii where apart, from
    // where they stand where they overlap).
    const bool across = JointDisksAcross(g.Dx, g.Dy, jx, jy, g.R);
    if (((!across || s.d_ContactState[c] < Code(EContactState::NormalSpringOnly)) &&
         JointFacesPassed(JointFacesMeetDistance(fi, ri, fk, rk), along, ri, rk, g.L)) ||
        JointLeftItsPlace(s, i, k, jx, jy, g.R))
        return apart ? EContactFaces::JointArcs : EContactFaces::JointNotBetween;
    // The normal is the joint's, the levers shortened by the cosine to it.
    const double cosine = jx * g.Nx + jy * g.Ny;
    g.Di *= cosine;
    g.Dk *= cosine;
    g.Nx = jx;
    g.Ny = jy;
    return across ? EContactFaces::Acting : EContactFaces::JointApart;
}

// Normal and levers of contact c; for a joint contact also the joint normal, or false when the
// contact is settled without terms: a joint contact apart is open (the passes close it when its
// disks come to overlap), one whose faces were not marked opposite an ordinary open contact at its
// present distance, and one apart that can meet only with its arcs an ordinary open contact of the disks'
// own material at the sum of the radii (the passes close it, as any ordinary contact, where the
// disks come to overlap). Each opens by its geometry, not by its tension, and has not pressed since:
// its cohesion holds nothing until it presses again. Still counted as pressed, it would hold by its
// cohesion whatever stretch the disks took while it was open (a spring nothing loaded, whose pull
// would be energy from nowhere).
bool ContactGeometry(CKernelArrays& s, int32_t i, int32_t k, int32_t c, CContactGeometry& g)
{
    const EContactFaces faces = ContactGeometryOf(s, i, k, c, g);
    if (faces == EContactFaces::Acting)
        return true;
    if (faces != EContactFaces::JointApart)
    {
        s.d_ContactJointType[c] = 0;
        s.d_ContactReferenceDistance[c] = faces == EContactFaces::JointArcs ? g.R : g.L;
    }
    s.d_ContactMinNormalForce[c] = kNoMinNormalForce;
    s.d_ContactState[c] = Code(EContactState::Open);
    WriteNormal(s, c, g.Nx, g.Ny);
    return false;
}

// The centre distance (m) along its normal at which open contact c meets again, at most: the sum of
// the radii; for a contact across a joint where its disks' faces meet (JointFacesMeetDistance), on
// the joint's plane also where a disk's face lies beyond its arc across a gap of the packing.
inline double OpenContactReach(const CKernelArrays& s, int32_t i, int32_t k, int32_t c, const CContactGeometry& g)
{
    if (s.d_ContactJointType[c] != 1)
        return g.R;
    CJointFace fi, fk;
    ContactJointFaces(s, i, k, fi, fk);
    return JointFacesMeetDistance(fi, s.d_DiskRadius[i], fk, s.d_DiskRadius[k]);
}

// Whether contact c in tension (normal force Fn >= 0) opens: unless it has been compressed since it
// last opened (its least normal force minForce negative) and its cohesion holds Fn.
inline bool OpensInTension(const CKernelArrays& s, int32_t c, double Fn, double minForce)
{
    return minForce >= 0.0 || Fn > s.d_ContactCohesion[c];
}

// The locked contact's shear spring: stiffness ks' (rate-raised, from the relative velocity vs of
// the contact point along t = (−ny, nx) at the start of the step, the raise at most the pair's
// inertia term at the contact point) on the slip of k's contact point
// against i's, and the force Fs = ks·h of the stored shear displacement h (m).
void AddShearSpringTerms(CKernelArrays& s, int32_t i, int32_t k, int32_t c, const CContactGeometry& g, double knr,
                         double h, CContactBlock& b)
{
    const double nx = g.Nx, ny = g.Ny, di = g.Di, dk = g.Dk;
    const double nxx = nx * nx, nyy = ny * ny, nxy = nx * ny;
    const double wi = s.d_DiskAngularVelocity[i], wk = s.d_DiskAngularVelocity[k];
    const double dvx = (s.d_DiskVelocityX[k] + wk * dk * ny) - (s.d_DiskVelocityX[i] - wi * di * ny);
    const double dvy = (s.d_DiskVelocityY[k] - wk * dk * nx) - (s.d_DiskVelocityY[i] + wi * di * nx);
    const double vs = nx * dvy - ny * dvx;
    const double ks = s.d_ContactShearStiffness[c];
    const double cr = s.d_ContactDamping[c];
    double ksr = ks;
    if (cr != 0.0)
    {
        const double rate = 1.0 + cr * std::pow(std::abs(vs), 0.125);
        ksr = RaisedStiffness(ks, rate, ShearPairInertia(s, i, k, di, dk));
    }
    const double Fs = ks * h;
    b.UU += ksr * nyy;
    b.UV -= ksr * nxy;
    b.UR += -ksr * di * ny;
    b.VV += ksr * nxx;
    b.VR += ksr * di * nx;
    b.RR += ksr * di * di;
    b.LoadU += -Fs * ny;
    b.LoadV += Fs * nx;
    b.LoadR += Fs * di;
    b.P = {-(knr * nxx + ksr * nyy),
           -(knr - ksr) * nxy,
           -ksr * ny * dk,
           -(knr - ksr) * nxy,
           -(knr * nyy + ksr * nxx),
           ksr * nx * dk,
           ksr * di * ny,
           -ksr * di * nx,
           ksr * di * dk};
    b.M[0] = knr * nxx + ksr * nyy;
    b.M[1] = (knr - ksr) * nxy;
    b.M[2] = ksr * ny * dk;
    b.M[4] = knr * nyy + ksr * nxx;
    b.M[5] = -ksr * nx * dk;
    b.M[8] = ksr * dk * dk;
    b.M[kMirrorLoadR] = Fs * dk;
}

// Rolling resistance of an ordinary contact: a rolling spring kr' (N·m/rad, rate-raised by the
// relative angular velocity) on the accumulated relative rotation θ, or a friction torque Fn·rf
// against it.
void AddRollingTerms(const CKernelArrays& s, int32_t i, int32_t k, int32_t c, double Fn, CContactBlock& b)
{
    const double theta = s.d_ContactRelativeRotation[c];
    const int32_t mode = s.d_ContactRollingMode[c];
    if (mode == Code(ERollingMode::Spring))
    {
        const double kr = s.d_ContactRollingStiffness[c];
        const double krr = RollingSpringStiffness(s, i, k, c);
        b.RR += krr;
        b.P[8] -= krr;
        b.M[8] += krr;
        b.LoadR += kr * theta;
        b.M[kMirrorLoadR] -= kr * theta;
    }
    else if (mode == Code(ERollingMode::FrictionMoment))
    {
        double torque = Fn * s.d_ContactRollingResistance[c];
        if (theta < 0.0)
            torque = -torque;
        b.LoadR -= torque;
        b.M[kMirrorLoadR] += torque;
    }
}

// The difference the secant makes to a normal spring knr with start force Fn on the normal n of
// geometry g, over the partner's motion (ex, ey) against the row disk (PairChord.h): knr·(a·aᵀ − n·nᵀ)
// on the translations, the load's change Fn·(a − n), and in tension (Fn > 0) the geometric spring
// Fn/L across a. XX, XY, YY on the translations of disk i (the same on disk k, the opposite in the
// coupling), Load X and Y on disk i (the opposite on disk k).
struct CChordSpring
{
    double XX = 0, XY = 0, YY = 0, LoadX = 0, LoadY = 0;
};

CChordSpring ChordSpringOf(const CContactGeometry& g, double knr, double Fn, double ex, double ey)
{
    const CPairChord ch = PredictedPairChord(g.Dx, g.Dy, g.L, g.Nx, g.Ny, ex, ey);
    const double nx = g.Nx, ny = g.Ny, ax = ch.Ax, ay = ch.Ay;
    CChordSpring t;
    t.XX = knr * (ax * ax - nx * nx), t.XY = knr * (ax * ay - nx * ny), t.YY = knr * (ay * ay - ny * ny);
    t.LoadX = Fn * (ax - nx), t.LoadY = Fn * (ay - ny);
    if (Fn > 0.0 && g.L > kDirectionlessDistance)
    {
        const double kg = Fn / g.L, tx = ch.Tx, ty = ch.Ty;
        t.XX += kg * tx * tx;
        t.XY += kg * tx * ty;
        t.YY += kg * ty * ty;
        t.LoadX += kg * ch.Across * tx;
        t.LoadY += kg * ch.Across * ty;
    }
    return t;
}

// A contact that cohesion can hold in tension keeps its disks' distance when they turn about each
// other: its normal spring, set up on the start normal n, acts instead on the centre distance taken
// over the step as its secant between the start and the predicted end (PairChord.h; the open-close
// passes take it again towards the solved end, RetakeContactChord), along the row a with the same
// start force Fn, and in tension (Fn > 0) adds the geometric spring Fn/L across a. Adds the
// difference (ChordSpringOf) to the block b and notes the motion the secant was taken over.
void TurnNormalSpringOntoChord(CKernelArrays& s, int32_t i, int32_t k, int32_t c, const CContactGeometry& g, double knr,
                               double Fn, CContactBlock& b)
{
    double ex = 0.0, ey = 0.0;
    PredictedPairMotion(s, i, k, ex, ey);
    if (static_cast<size_t>(c) < s.m_ContactChordEndX.size())
    {
        s.m_ContactChordEndX[c] = ex;
        s.m_ContactChordEndY[c] = ey;
        std::atomic_ref<uint8_t>(s.m_ContactChords).store(1, std::memory_order_relaxed);
    }
    const CChordSpring t = ChordSpringOf(g, knr, Fn, ex, ey);
    b.UU += t.XX, b.UV += t.XY, b.VV += t.YY;
    b.P[0] -= t.XX, b.P[1] -= t.XY, b.P[3] -= t.XY, b.P[4] -= t.YY;
    b.M[0] += t.XX, b.M[1] += t.XY, b.M[4] += t.YY;
    b.LoadU += t.LoadX, b.LoadV += t.LoadY;
}

} // namespace

double RaisedNormalStiffness(const CKernelArrays& s, int32_t i, int32_t k, int32_t c, double nx, double ny)
{
    const double kn = s.d_ContactNormalStiffness[c];
    const double cr = s.d_ContactDamping[c];
    if (cr == 0.0)
        return kn;
    const double vn =
        (s.d_DiskVelocityX[k] - s.d_DiskVelocityX[i]) * nx + (s.d_DiskVelocityY[k] - s.d_DiskVelocityY[i]) * ny;
    return RaisedStiffness(kn, 1.0 + cr * std::pow(std::abs(vn), 0.125), NormalPairInertia(s, i, k));
}

namespace
{

// The tangential terms of contact c (disks i and k) in its step: a locked contact's shear spring, a
// sliding one's friction against the normal force Fn it starts with, and for one whose slip was
// detected the start of its slide without friction in this step (state, the stored shear
// displacement h and the slide direction (sx, sy) follow); an ordinary contact's rolling terms.
// Returns the terms it added.
ETangentTerms AddTangentialTerms(CKernelArrays& s, int32_t i, int32_t k, int32_t c, const CContactGeometry& g,
                                 double knr, double Fn, int32_t& state, double& h, double& sx, double& sy,
                                 CContactBlock& b)
{
    ETangentTerms tangent = ETangentTerms::None;
    // A joint contact closed in this step takes its friction in the open-close passes, from its
    // contact points where the step starts.
    if (state == Code(EContactState::ClosedThisStep) && s.d_ContactJointType[c] == 1)
        WriteContactPoints(s, i, k, c, g);
    if (state == Code(EContactState::Stuck) || state == Code(EContactState::Sliding) ||
        state == Code(EContactState::SlipDetected))
    {
        WriteContactPoints(s, i, k, c, g);
        if (state == Code(EContactState::Stuck))
        {
            AddShearSpringTerms(s, i, k, c, g, knr, h, b);
            tangent = ETangentTerms::ShearSpring;
        }
        else if (state == Code(EContactState::SlipDetected))
        {
            // Sliding starts against the slip the stored shear displacement shows, without friction
            // in this step (the open-close passes give it its friction unless it locks).
            NoteFrictionStart(s, c);
            if (h > 0.0)
            {
                sx = g.Ny;
                sy = -g.Nx;
            }
            else
            {
                sx = -g.Ny;
                sy = g.Nx;
            }
            h = 0.0;
            state = Code(EContactState::Sliding);
            tangent = ETangentTerms::FrictionPending;
        }
        else
        {
            AddFrictionTerms(s, c, g, Fn, sx, sy, b);
            tangent = ETangentTerms::Friction;
        }
        if (s.d_ContactJointType[c] == 0)
            AddRollingTerms(s, i, k, c, Fn, b);
    }
    return tangent;
}

} // namespace

void AddContactTerms(CKernelArrays& s, int32_t i, int32_t k, int32_t c, int32_t p, int32_t q)
{
    if (s.d_ContactJointType[c] < 0)
        return;
    // The step's record of the contact's tangential terms and of the passes' changes starts empty.
    const bool tangentRecord = static_cast<size_t>(c) < s.m_ContactTangentTerms.size();
    if (tangentRecord)
        s.m_ContactTangentTerms[c] = 0;
    if (static_cast<size_t>(c) < s.m_ContactChordEndX.size())
    {
        s.m_ContactChordEndX[c] = std::numeric_limits<double>::quiet_NaN();
        s.m_ContactChordShortfall[c] = 0.0;
    }
    if (static_cast<size_t>(c) < s.m_ContactPassFriction.size())
        s.m_ContactPassFriction[c] = 0.0;

    const bool slidJointPair = tangentRecord && s.d_ContactJointType[c] == 1 &&
                               s.d_ContactState[c] == Code(EContactState::Sliding) &&
                               static_cast<size_t>(c) < s.m_ContactPassFriction.size();
    CContactGeometry g;
    if (!ContactGeometry(s, i, k, c, g))
    {
        // Only while it is still a joint contact: apart on its faces, not made an ordinary one by
        // its geometry (ContactGeometry).
        if (slidJointPair && s.d_ContactJointType[c] == 1)
            KeepFrictionOfJointPairSlidOff(s, i, k, c, p, q, g);
        return;
    }
    const double nx = g.Nx, ny = g.Ny;
    WriteNormal(s, c, nx, ny);

    // Normal force (tension positive). A contact not yet acting works as closed in this step.
    const int32_t stored = s.d_ContactState[c];
    int32_t state = stored < Code(EContactState::NormalSpringOnly) ? Code(EContactState::ClosedThisStep) : stored;
    double d0 = StepReferenceDistance(s, c, g.Nx * g.Dx + g.Ny * g.Dy, g.R);
    const double kn = s.d_ContactNormalStiffness[c];
    const double Fn = kn * NormalSpringStretch(g, d0);
    double minForce = s.d_ContactMinNormalForce[c];
    if (Fn >= 0.0)
    {
        // An opening contact closes again where its disks touch, or its faces meet on the joint
        // (OpenContactReach). One its cohesion holds keeps its reference distance: a kept
        // shortfall may have lifted that above the radii sum, as may the
        // turn of a joint's faces (FollowTurnedJointNormal) where its disks slide past each other
        // across the joint, and shortening it there would stretch the spring by the difference from
        // nothing. A joint contact found with its faces on each other (a block resting on its
        // joint as the run starts; StepReferenceDistance) is closed in the step: it carries the block from the step's
        // first solution, and takes its friction in the passes (StartFrictionOfClosedJointContact).
        const bool foundOnItsFaces =
            s.d_ContactJointType[c] == 1 && stored == Code(EContactState::New) && Fn == 0.0;
        if (OpensInTension(s, c, Fn, minForce) && !foundOnItsFaces)
        {
            s.d_ContactState[c] = Code(EContactState::Open);
            s.d_ContactReferenceDistance[c] = std::min(OpenContactReach(s, i, k, c, g), d0);
            s.d_ContactMinNormalForce[c] = Fn;
            return;
        }
        state = Code(EContactState::ClosedThisStep);
    }
    else
    {
        minForce = std::min(Fn, minForce);
    }

    // Normal spring kn' raised by the approach speed; the load carries the stored-stiffness force.
    const double knr = RaisedNormalStiffness(s, i, k, c, g.Nx, g.Ny);
    const double nxx = nx * nx, nyy = ny * ny, nxy = nx * ny;
    CContactBlock b;
    b.UU = knr * nxx, b.UV = knr * nxy, b.VV = knr * nyy;
    b.LoadU = Fn * nx, b.LoadV = Fn * ny;
    b.P = {-knr * nxx, -knr * nxy, 0.0, -knr * nxy, -knr * nyy, 0.0, 0.0, 0.0, 0.0};
    b.M = {knr * nxx, knr * nxy, 0.0, 0.0, knr * nyy, 0.0, 0.0, 0.0, 0.0};
    double h = s.d_ContactShearDisplacement[c];
    double sx = s.d_ContactSlideDirectionX[c], sy = s.d_ContactSlideDirectionY[c];

    // Tangential terms of a contact with friction: locked, starting to slide, or sliding.
    const ETangentTerms tangent = AddTangentialTerms(s, i, k, c, g, knr, Fn, state, h, sx, sy, b);
    if (s.d_ContactCohesion[c] > 0.0 && s.d_ContactJointType[c] == 0)
        TurnNormalSpringOntoChord(s, i, k, c, g, knr, Fn, b);
    WriteContactBlock(s, i, p, q, b);

    if (tangentRecord)
        s.m_ContactTangentTerms[c] = Code(tangent);
    s.d_ContactState[c] = state;
    s.d_ContactReferenceDistance[c] = d0;
    s.d_ContactShearDisplacement[c] = h;
    if (Fn < 0.0)
        s.d_ContactMinNormalForce[c] = minForce;
    s.d_ContactNormalForce[c] = Fn;
    s.d_ContactSlideDirectionX[c] = sx;
    s.d_ContactSlideDirectionY[c] = sy;
}

int RetakeContactChord(CKernelArrays& s, int32_t i, int32_t c, double budget, bool retake, CPairTerms& change)
{
    if (!(static_cast<size_t>(c) < s.m_ContactChordEndX.size()))
        return 0;
    // A shortfall an earlier pass noted stands only while no later pass takes the secant again.
    s.m_ContactChordShortfall[c] = 0.0;
    const double ex = s.m_ContactChordEndX[c], ey = s.m_ContactChordEndY[c];
    if (std::isnan(ex))
        return 0;
    const int32_t k = s.d_ContactOtherDisk[c];
    double mx = 0.0, my = 0.0;
    SolvedPairMotion(s, i, k, mx, my);
    if (mx == ex && my == ey)
        return 0;
    CContactGeometry g;
    ContactGeometryOf(s, i, k, c, g);
    const CPairChord ch = PredictedPairChord(g.Dx, g.Dy, g.L, g.Nx, g.Ny, ex, ey);
    const double miss = ChordShortfall(ch, g.Dx, g.Dy, g.L, mx, my);
    const double kn = s.d_ContactNormalStiffness[c];
    const double Fn = s.d_ContactNormalForce[c];
    const double force = std::abs(Fn + kn * (ch.Ax * mx + ch.Ay * my));
    if (!ChordMissMatters(miss, g.L, force, kn, budget))
        return 0;
    if (!retake)
    {
        s.m_ContactChordShortfall[c] = miss;
        return -1;
    }
    const double knr = RaisedNormalStiffness(s, i, k, c, g.Nx, g.Ny);
    const CChordSpring before = ChordSpringOf(g, knr, Fn, ex, ey);
    const CChordSpring after = ChordSpringOf(g, knr, Fn, mx, my);
    const double xx = after.XX - before.XX, xy = after.XY - before.XY, yy = after.YY - before.YY;
    const double lx = after.LoadX - before.LoadX, ly = after.LoadY - before.LoadY;
    change = CPairTerms{};
    change.I[0] = xx, change.I[1] = xy, change.I[3] = yy;
    change.J[0] = xx, change.J[1] = xy, change.J[3] = yy;
    change.P[0] = -xx, change.P[1] = -xy, change.P[3] = -xy, change.P[4] = -yy;
    change.LoadI[0] = lx, change.LoadI[1] = ly;
    change.LoadJ[0] = -lx, change.LoadJ[1] = -ly;
    s.m_ContactChordEndX[c] = mx;
    s.m_ContactChordEndY[c] = my;
    return 1;
}

double ContactSpringEnergy(const CKernelArrays& s)
{
    double energy = 0.0;
    for (int32_t i = 0; i < s.d_DiskCount; ++i)
    {
        const int32_t contactEnd = s.d_DiskContactStart[i] + s.d_DiskContactCount[i];
        for (int32_t c = s.d_DiskContactStart[i]; c < contactEnd; ++c)
        {
            const int32_t joint = s.d_ContactJointType[c];
            if (joint < 0)
                continue;
            // The geometry and the opening rule of the terms, without writing the record: a
            // joint contact apart, or one whose faces are not opposite, holds no spring.
            CContactGeometry g;
            if (ContactGeometryOf(s, i, s.d_ContactOtherDisk[c], c, g) != EContactFaces::Acting)
                continue;
            const double kn = s.d_ContactNormalStiffness[c];
            const double delta = NormalSpringStretch(g, StepReferenceDistance(s, c, g.Nx * g.Dx + g.Ny * g.Dy, g.R));
            const double Fn = kn * delta;
            if (Fn >= 0.0 && OpensInTension(s, c, Fn, s.d_ContactMinNormalForce[c]))
                continue;
            energy += 0.5 * kn * delta * delta;
            const int32_t state = s.d_ContactState[c];
            if (state == Code(EContactState::Stuck))
            {
                const double h = s.d_ContactShearDisplacement[c];
                energy += 0.5 * s.d_ContactShearStiffness[c] * h * h;
            }
            if (joint == 0 && s.d_ContactRollingMode[c] == Code(ERollingMode::Spring) &&
                state >= Code(EContactState::Stuck) && state <= Code(EContactState::SlipDetected))
            {
                const double theta = s.d_ContactRelativeRotation[c];
                energy += 0.5 * s.d_ContactRollingStiffness[c] * theta * theta;
            }
        }
    }
    return energy;
}

void AssembleBondContactTermsKernel(CKernelArrays& s, CContactWork* stepCopy)
{
    CScopedPhase phase(s, EKernelTimer::BondContactTerms);
    s.m_ContactChords = 0;
    ParallelForBlocks(s.d_DiskCount, s.m_RowChunk, [&](int64_t ii) {
        const int32_t i = static_cast<int32_t>(ii);
        const int32_t bondEnd = s.d_DiskBondStart[i] + s.d_DiskBondCount[i];
        for (int32_t b = s.d_DiskBondStart[i]; b < bondEnd; ++b)
        {
            const int32_t p = s.d_BondPairSlot[b];
            AddBondTerms(s, i, s.d_BondOtherDisk[b], b, p, s.d_PairMirrorSlot[p]);
        }
        if (stepCopy != nullptr)
            SaveContactsOfDisk(s, *stepCopy, i);
        const int32_t contactEnd = s.d_DiskContactStart[i] + s.d_DiskContactCount[i];
        for (int32_t c = s.d_DiskContactStart[i]; c < contactEnd; ++c)
        {
            const int32_t p = s.d_ContactPairSlot[c];
            AddContactTerms(s, i, s.d_ContactOtherDisk[c], c, p, s.d_PairMirrorSlot[p]);
        }
    });
}

} // namespace DiskDDASolver
