// Contact and bond state updates after the solve, and the conversion of broken bonds.
#include "ContactUpdate.h"

#include "ContactCodes.h"
#include "ContactDetection.h"
#include "ContactTerms.h"
#include "DiskMotion.h"
#include "JointContactRules.h"
#include "KernelParallel.h"
#include "KernelTiming.h"
#include "KernelTolerances.h"

#include <algorithm>
#include <cmath>

namespace DiskDDASolver
{
namespace
{

struct CPointMotion
{
    double X, Y;
};

// Displacement of point (px, py) moving with disk k (small rotation).
inline CPointMotion PointDisplacement(const CKernelArrays& s, int32_t k, double px, double py)
{
    const double dr = s.d_DiskRotation[k];
    return {s.d_DiskDisplacementX[k] - (py - s.d_DiskY[k]) * dr, s.d_DiskDisplacementY[k] + (px - s.d_DiskX[k]) * dr};
}

// The normal force kn·(n·(xj − xi) − d0) contact c's spring carries at the end of the step, on the
// step's normal (nx, ny) at the solved centres (tension positive).
double JointEndNormalForce(const CKernelArrays& s, int32_t i, int32_t j, int32_t c, double nx, double ny)
{
    const double ex = (s.d_DiskX[j] + s.d_DiskDisplacementX[j]) - (s.d_DiskX[i] + s.d_DiskDisplacementX[i]);
    const double ey = (s.d_DiskY[j] + s.d_DiskDisplacementY[j]) - (s.d_DiskY[i] + s.d_DiskDisplacementY[i]);
    return s.d_ContactNormalStiffness[c] * (nx * ex + ny * ey - s.d_ContactReferenceDistance[c]);
}

// The normal force contact c carried from the start of the step: the assembly's, for a contact the
// assembly closed (one the passes closed from a gap carried none).
double JointStartNormalForce(const CKernelArrays& s, int32_t c)
{
    const bool closedInPasses = static_cast<size_t>(c) < s.m_ContactTangentTerms.size() &&
                                (s.m_ContactTangentTerms[c] & kClosedInPasses) != 0;
    return closedInPasses ? 0.0 : s.d_ContactNormalForce[c];
}

} // namespace

void UpdateContactAfterSolve(CKernelArrays& s, int32_t i, int32_t j, int32_t level, int32_t c)
{
    int32_t state = s.d_ContactState[c];
    if (state == Code(EContactState::New))
        return;
    const double nx = s.d_ContactNormalX[c], ny = s.d_ContactNormalY[c];
    // The normal force a joint contact carries at the end of the step (tension positive).
    const double jointEndForce = s.d_ContactJointType[c] == 1 ? JointEndNormalForce(s, i, j, c, nx, ny) : 0.0;
    if (level == 0)
        s.d_ContactReferenceDistance[c] -= (s.d_DiskDisplacementX[j] - s.d_DiskDisplacementX[i]) * nx +
                                           (s.d_DiskDisplacementY[j] - s.d_DiskDisplacementY[i]) * ny;
    else if (state >= Code(EContactState::NormalSpringOnly) && s.d_ContactJointType[c] == 1)
        FollowTurnedJointNormal(s, i, j, c, nx, ny);
    // A secant the passes left short of the solved distance (ContactOpenClose.h): the spring keeps
    // the stretch the step's terms worked on, not the one they left out.
    if (static_cast<size_t>(c) < s.m_ContactChordShortfall.size())
        s.d_ContactReferenceDistance[c] += s.m_ContactChordShortfall[c];
    if (state < Code(EContactState::Stuck))
        return;

    const CPointMotion ui = PointDisplacement(s, i, s.d_ContactPointIX[c], s.d_ContactPointIY[c]);
    const CPointMotion uj = PointDisplacement(s, j, s.d_ContactPointJX[c], s.d_ContactPointJY[c]);
    const double dux = uj.X - ui.X, duy = uj.Y - ui.Y;
    const double ds = duy * nx - dux * ny;
    const double fn = s.d_ContactNormalForce[c];
    const double mu = s.d_ContactFriction[c];
    double shear = s.d_ContactShearDisplacement[c];
    double rho = s.d_ContactRelativeRotation[c];
    // The step's system held the rolling terms of a locked or sliding contact only.
    const bool rollingActed = state == Code(EContactState::Stuck) || state == Code(EContactState::Sliding);

    if (state == Code(EContactState::Stuck))
    {
        shear += ds;
        if (level > 0 && std::abs(shear) * s.d_ContactShearStiffness[c] > -fn * mu)
            state = Code(EContactState::SlipDetected);
    }
    else if (state == Code(EContactState::Sliding))
    {
        if (std::abs(ds) < kNoSlip)
            state = Code(EContactState::Stuck);
        else if (dux * s.d_ContactSlideDirectionX[c] + duy * s.d_ContactSlideDirectionY[c] > 0.0)
            state = Code(EContactState::Stuck);
    }
    else
    {
        shear = 0.0;
        rho = 0.0;
        if (mu < kFrictionlessCoefficient)
        {
            state = Code(EContactState::NormalSpringOnly);
        }
        else if (level == 0 || std::abs(ds) < kNoSlip)
        {
            state = Code(EContactState::Stuck);
        }
        else
        {
            state = Code(EContactState::SlipDetected);
            shear = ds;
        }
    }

    int32_t mode = s.d_ContactRollingMode[c];
    if (s.d_ContactJointType[c] == 0)
    {
        const double dtheta = s.d_DiskRotation[j] - s.d_DiskRotation[i];
        // A rolling spring that did not act in the step starts from no rotation: it holds nothing
        // the disks' motion did not store in it.
        if (mode == Code(ERollingMode::Spring) && rollingActed)
        {
            rho += dtheta;
            if (level > 0 && std::abs(rho) * s.d_ContactRollingStiffness[c] > -fn * s.d_ContactRollingResistance[c])
            {
                rho = dtheta;
                mode = Code(ERollingMode::FrictionMoment);
            }
        }
        else if (mode == Code(ERollingMode::FrictionMoment))
        {
            if (std::abs(dtheta) < kNoSlip || dtheta * rho < 0.0)
            {
                rho = 0.0;
                mode = Code(ERollingMode::Spring);
            }
            else
            {
                rho = dtheta;
            }
        }
    }
    // A joint that slid in the step, or whose shear spring gave way, has broken its cohesion; one
    // its cohesion held in tension, or its friction held, has not.
    if (s.d_ContactJointType[c] == 1 &&
        JointCohesionSpent(s.d_ContactState[c], state, JointStartNormalForce(s, c), jointEndForce,
                           s.d_ContactShearStiffness[c] * std::abs(ds), mu))
        s.d_ContactCohesion[c] = 0.0;
    s.d_ContactState[c] = state;
    s.d_ContactRollingMode[c] = mode;
    s.d_ContactShearDisplacement[c] = shear;
    s.d_ContactRelativeRotation[c] = rho;
}

void UpdateBondAfterSolve(CKernelArrays& s, int32_t i, int32_t j, int32_t b)
{
    const double xi = s.d_DiskX[i], yi = s.d_DiskY[i], xj = s.d_DiskX[j], yj = s.d_DiskY[j];
    const double dxi = s.d_DiskDisplacementX[i], dyi = s.d_DiskDisplacementY[i];
    const double dxj = s.d_DiskDisplacementX[j], dyj = s.d_DiskDisplacementY[j];
    const double ex = (xj + dxj) - (xi + dxi), ey = (yj + dyj) - (yi + dyi);
    const double newLength = std::sqrt(ex * ex + ey * ey);
    const double dn = newLength - s.d_BondLength[b];

    const double L = std::sqrt((xj - xi) * (xj - xi) + (yj - yi) * (yj - yi));
    double nx = 0.0, ny = 1.0;
    if (L > kDirectionlessDistance)
    {
        nx = (xj - xi) / L;
        ny = (yj - yi) / L;
    }
    const double ri = s.d_DiskRadius[i], rj = s.d_DiskRadius[j];
    const double gap = L - (ri + rj);
    const double a = gap >= 0.0 ? ri * L / (ri + rj) : ri + rj * gap / (ri + rj);
    const double px = xi + a * nx, py = yi + a * ny;
    const double w = 0.5 * std::sqrt(ri * rj);

    const CPointMotion ui = PointDisplacement(s, i, px, py);
    const CPointMotion uj = PointDisplacement(s, j, px, py);
    const double sb = s.d_BondShearDeformation[b] + ((uj.Y - ui.Y) * nx - (uj.X - ui.X) * ny);
    double d1 = s.d_BondNormalDeformation1[b], d2 = s.d_BondNormalDeformation2[b];
    const bool simple = s.d_BondType[b] != 0;
    if (simple)
    {
        d1 = d2 = dn;
    }
    else
    {
        // The fibres stretch by the change of the centre distance the disks really made (their
        // straight-line motion lengthens it by the chord's excess when they turn about each other),
        // and bend by their relative turn.
        // A secant the passes left short of the solved distance (ContactOpenClose.h): the fibres
        // take the stretch the step's terms worked on, not the one they left out.
        double along = newLength - L;
        if (static_cast<size_t>(b) < s.m_BondChordShortfall.size())
            along -= s.m_BondChordShortfall[b];
        const double dtheta = s.d_DiskRotation[j] - s.d_DiskRotation[i];
        d1 += along + w * dtheta;
        d2 += along - w * dtheta;
    }

    int32_t state = s.d_BondState[b];
    if (state > 0)
    {
        const double limit = s.d_BondTensileLimit[b];
        if (simple)
        {
            if (d1 > limit)
                state = 12;
        }
        else if (d1 > limit && d2 > limit)
        {
            state = 12;
        }
        else if (s.d_BondShearStiffness[b] * std::abs(sb) >
                 s.d_BondCohesionForce[b] -
                     std::tan(s.d_BondFrictionAngle[b]) * 2.0 * s.d_BondNormalStiffness[b] * std::min(0.0, dn))
        {
            state = 11;
        }
        if (state > 10)
        {
            s.d_BondTensileLimit[b] = newLength;
            s.d_BondState[b] = state;
        }
    }
    s.d_BondShearDeformation[b] = sb;
    s.d_BondNormalDeformation1[b] = d1;
    s.d_BondNormalDeformation2[b] = d2;
}

void UpdateContactsAndBondsKernel(CKernelArrays& s)
{
    CScopedPhase phase(s, EKernelTimer::UpdateContactsAndBonds);
    const int32_t level = s.d_DynamicLevel;
    ParallelForBlocks(s.d_DiskCount, s.m_RowChunk, [&](int64_t ii) {
        const int32_t i = static_cast<int32_t>(ii);
        const int32_t contactEnd = s.d_DiskContactStart[i] + s.d_DiskContactCount[i];
        for (int32_t c = s.d_DiskContactStart[i]; c < contactEnd; ++c)
            UpdateContactAfterSolve(s, i, s.d_ContactOtherDisk[c], level, c);
        const int32_t bondEnd = s.d_DiskBondStart[i] + s.d_DiskBondCount[i];
        for (int32_t b = s.d_DiskBondStart[i]; b < bondEnd; ++b)
            UpdateBondAfterSolve(s, i, s.d_BondOtherDisk[b], b);
    });
}

namespace
{

// Writes the crack of the broken bond between i and j (centre distance D) into slot k.
void WriteCrack(CKernelArrays& s, int32_t k, int32_t i, int32_t j, int32_t type)
{
    const double xi = s.d_DiskX[i], yi = s.d_DiskY[i];
    const double dx = s.d_DiskX[j] - xi, dy = s.d_DiskY[j] - yi;
    const double D = std::sqrt(dx * dx + dy * dy);
    double nx = 0.0, ny = 1.0;
    if (D > kDirectionlessDistance)
    {
        nx = dx / D;
        ny = dy / D;
    }
    const double ri = s.d_DiskRadius[i], rj = s.d_DiskRadius[j], R = ri + rj;
    const double a = D >= R ? ri * D / R : ri + rj * (D - R) / R;
    const double px = xi + a * nx, py = yi + a * ny;
    const double w = 0.5 * std::sqrt(ri * rj);
    s.d_CrackX1[k] = px - w * ny;
    s.d_CrackY1[k] = py + w * nx;
    s.d_CrackX2[k] = px + w * ny;
    s.d_CrackY2[k] = py - w * nx;
    s.d_CrackType[k] = type;
}

template <class Fn> void ForEachBondArray(CKernelArrays& s, Fn&& fn)
{
    fn(s.d_BondLength);
    fn(s.d_BondNormalStiffness);
    fn(s.d_BondShearStiffness);
    fn(s.d_BondTensileLimit);
    fn(s.d_BondFrictionAngle);
    fn(s.d_BondCohesionForce);
    fn(s.d_BondDamping);
    fn(s.d_BondShearDeformation);
    fn(s.d_BondNormalDeformation1);
    fn(s.d_BondNormalDeformation2);
    fn(s.d_BondOtherDisk);
    fn(s.d_BondPairSlot);
    fn(s.d_BondType);
    fn(s.d_BondState);
}

// Contact c of owner i from the broken bond b of the given crack kind.
void ContactFromBrokenBond(CKernelArrays& s, int32_t c, int32_t i, int32_t j, int32_t b, int32_t kind)
{
    SetNewContactMaterial(s, c, i, j);
    s.d_ContactPairSlot[c] = s.d_BondPairSlot[b];
    const double kn = 2.0 * std::min(s.d_DiskYoungModulus[i], s.d_DiskYoungModulus[j]) *
                      std::sqrt(s.d_DiskRadius[i] * s.d_DiskRadius[j]) / (s.d_DiskRadius[i] + s.d_DiskRadius[j]);
    const double knb = s.d_BondNormalStiffness[b];
    const double fibres = s.d_BondNormalDeformation1[b] + s.d_BondNormalDeformation2[b];
    s.d_ContactMinNormalForce[c] = fibres * knb;
    const double dx = s.d_DiskX[j] - s.d_DiskX[i], dy = s.d_DiskY[j] - s.d_DiskY[i];
    const double D = std::sqrt(dx * dx + dy * dy);
    double reference;
    if (kind == 2)
    {
        reference = D;
        s.d_ContactState[c] = Code(EContactState::Open);
    }
    else
    {
        s.d_ContactState[c] = s.d_ContactFriction[c] < kFrictionlessBrokenBond ? Code(EContactState::NormalSpringOnly)
                                                                               : Code(EContactState::Stuck);
        reference = s.d_BondTensileLimit[b] - std::min(0.0, fibres) * knb / kn;
    }
    reference = std::min(reference, s.d_BondLength[b]);
    if (s.d_ContactJointType[c] == 1)
        reference = std::min(reference, JointFacesMeetDistance(s, i, j));
    s.d_ContactReferenceDistance[c] = reference;
}

} // namespace

void ConvertBrokenBondsKernel(CKernelArrays& s, CContactWork& w)
{
    CScopedPhase phase(s, EKernelTimer::ConvertBrokenBonds);
    // Without bond slots no disk lists a bond (a model of loose disks): nothing can have broken,
    // and the disks' lists need not be walked.
    if (s.d_BondCount <= 0)
        return;
    const int64_t n = s.d_DiskCount;
    int32_t any = 0;
    const int team = TeamForItems(n);
#pragma omp parallel for schedule(dynamic, 256) reduction(max : any) num_threads(team) if (team > 1)
    for (int64_t ii = 0; ii < n; ++ii)
    {
        const int32_t i = static_cast<int32_t>(ii);
        int32_t converted = 0;
        int32_t count = s.d_DiskBondCount[i];
        const int32_t start = s.d_DiskBondStart[i];
        for (int32_t pos = 0; pos < count;)
        {
            const int32_t b = start + pos;
            const int32_t kind = s.d_BondState[b] - 10;
            // A re-detection leaves room for every bond to become a contact and the host sizes the
            // crack lists for every bond; should either be full, the broken bond waits in its list.
            const int32_t crack = s.d_DiskCrackStart[i] + s.d_DiskCrackCount[i];
            if (kind < 0 || s.d_DiskContactCount[i] >= s.d_DiskContactCapacity[i] || crack >= s.d_MicroCrackCount)
            {
                ++pos;
                continue;
            }
            const int32_t j = s.d_BondOtherDisk[b];
            const int32_t c = s.d_DiskContactStart[i] + s.d_DiskContactCount[i]++;
            ContactFromBrokenBond(s, c, i, j, b, kind);
            ++s.d_DiskCrackCount[i];
            WriteCrack(s, crack, i, j, kind);
            ++converted;
            --count;
            if (pos < count)
            {
                const int32_t last = start + count;
                ForEachBondArray(s, [&](auto& v) { v[b] = v[last]; });
            }
        }
        s.d_DiskBondCount[i] = count;
        w.ConvertedBondCount[i] = converted;
        if (converted > 0)
            any = 1;
    }
    if (any == 0)
        return;
    // Partner copies of the new cracks: the converted contacts are the last of each owner's list,
    // in the order of its last cracks.
    for (int32_t i = 0; i < static_cast<int32_t>(n); ++i)
    {
        const int32_t k = w.ConvertedBondCount[i];
        if (k == 0)
            continue;
        const int32_t contactEnd = s.d_DiskContactStart[i] + s.d_DiskContactCount[i];
        const int32_t crackEnd = s.d_DiskCrackStart[i] + s.d_DiskCrackCount[i];
        for (int32_t m = 0; m < k; ++m)
        {
            const int32_t j = s.d_ContactOtherDisk[contactEnd - k + m];
            const int32_t from = crackEnd - k + m;
            const int32_t to = s.d_DiskCrackStart[j] + s.d_DiskCrackCount[j];
            if (to >= s.d_MicroCrackCount)
                continue;
            ++s.d_DiskCrackCount[j];
            s.d_CrackX1[to] = s.d_CrackX1[from];
            s.d_CrackY1[to] = s.d_CrackY1[from];
            s.d_CrackX2[to] = s.d_CrackX2[from];
            s.d_CrackY2[to] = s.d_CrackY2[from];
            s.d_CrackType[to] = s.d_CrackType[from];
        }
    }
}

} // namespace DiskDDASolver
