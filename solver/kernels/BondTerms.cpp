// Bond stiffness and force terms.
#include "BondTerms.h"

#include "ContactTerms.h"
#include "KernelTolerances.h"
#include "MirrorShare.h"
#include "PairChord.h"

#include <algorithm>
#include <cmath>

namespace DiskDDASolver
{
namespace
{

// Adds the sum to disk i's block, writes the pair block p and the mirror entry q.
void WriteSpringSum(CKernelArrays& s, int32_t i, int32_t p, int32_t q, const CPairTerms& sum)
{
    AddRowDiskTerms(s, i, sum);
    s.d_PairBlockUU[p] = sum.P[0];
    s.d_PairBlockUV[p] = sum.P[1];
    s.d_PairBlockUR[p] = sum.P[2];
    s.d_PairBlockVU[p] = sum.P[3];
    s.d_PairBlockVV[p] = sum.P[4];
    s.d_PairBlockVR[p] = sum.P[5];
    s.d_PairBlockRU[p] = sum.P[6];
    s.d_PairBlockRV[p] = sum.P[7];
    s.d_PairBlockRR[p] = sum.P[8];
    SetMirrorShare(s, q, sum.J.data(), sum.LoadJ.data());
}

// Bond b between row disk i and column disk j as the step starts: offset, distance and normal,
// levers, fibre half-width, and its springs' stiffnesses raised by the rate factor of the
// relative velocities across them.
struct CBondFrame
{
    double Dx = 0, Dy = 0, L = 0, Nx = 0, Ny = 1, Di = 0, Dj = 0, W = 0;
    double Kn1 = 0, Kn2 = 0, Ks = 0; // rate-raised fibre and shear stiffnesses (N/m)
};

CBondFrame BondFrameOf(const CKernelArrays& s, int32_t i, int32_t j, int32_t b)
{
    CBondFrame f;
    f.Dx = s.d_DiskX[j] - s.d_DiskX[i], f.Dy = s.d_DiskY[j] - s.d_DiskY[i];
    f.L = std::sqrt(f.Dx * f.Dx + f.Dy * f.Dy);
    if (f.L > kDirectionlessDistance)
    {
        f.Nx = f.Dx / f.L;
        f.Ny = f.Dy / f.L;
    }
    const double ri = s.d_DiskRadius[i], rj = s.d_DiskRadius[j];
    const double R = ri + rj;
    f.Di = f.L - R < 0.0 ? ri + (f.L - R) * rj / R : f.L * ri / R;
    f.Dj = f.L - f.Di;
    f.W = 0.5 * std::sqrt(ri * rj);

    const double dvx = s.d_DiskVelocityX[j] - s.d_DiskVelocityX[i];
    const double dvy = s.d_DiskVelocityY[j] - s.d_DiskVelocityY[i];
    const double wi = s.d_DiskAngularVelocity[i], wj = s.d_DiskAngularVelocity[j];
    const double vn = dvx * f.Nx + dvy * f.Ny;
    const double vf1 = vn + f.W * (wj - wi);
    const double vf2 = vn - f.W * (wj - wi);
    const double vt = f.Nx * dvy - f.Ny * dvx;
    const double vs = vt - wj * f.Dj - wi * f.Di;

    const double kn = s.d_BondNormalStiffness[b], ks = s.d_BondShearStiffness[b], cb = s.d_BondDamping[b];
    f.Kn1 = kn, f.Kn2 = kn, f.Ks = ks;
    if (cb == 0.0)
        return f;
    // Rate factor 1 + cb·|v|^0.08333, its raise at most the pair's inertia term against the
    // spring's motion (RaisedStiffness), as for a contact: a fibre moves the disks along a with
    // the lever w on both, the shear spring across n with the levers d_i and d_j.
    const auto rate = [cb](double v) { return 1.0 + cb * std::pow(std::abs(v), 0.08333); };
    const double fibreInertia = ShearPairInertia(s, i, j, f.W, f.W);
    f.Kn1 = RaisedStiffness(kn, rate(vf1), fibreInertia);
    f.Kn2 = RaisedStiffness(kn, rate(vf2), fibreInertia);
    f.Ks = RaisedStiffness(ks, rate(vs), ShearPairInertia(s, i, j, f.Di, f.Dj));
    return f;
}

// The bond's springs that follow its centre distance, over the partner's motion (ex, ey) against the
// row disk in the step: the fibres on the secant towards D + e (PairChord.h), rows [ax, ay, ±w],
// and the distance's curvature as the geometric spring N/L across a for the bond's tension N: the
// larger of its fibres' tension kn·(e1 + e2) and the tension the pair's turn over that motion asks
// of it (the bond turns its disks as one, so a bond that starts the step slack ends it pulling
// them round).
void AddFibreSprings(const CKernelArrays& s, int32_t i, int32_t j, int32_t b, const CBondFrame& f, double ex, double ey,
                     CPairTerms& sum)
{
    const double kn = s.d_BondNormalStiffness[b];
    const double e1 = s.d_BondNormalDeformation1[b], e2 = s.d_BondNormalDeformation2[b];
    const CPairChord ch = PredictedPairChord(f.Dx, f.Dy, f.L, f.Nx, f.Ny, ex, ey);
    sum.Add(f.Kn1, kn * e1, {ch.Ax, ch.Ay, f.W}, {ch.Ax, ch.Ay, f.W});
    sum.Add(f.Kn2, kn * e2, {ch.Ax, ch.Ay, -f.W}, {ch.Ax, ch.Ay, -f.W});
    const double dt = s.d_TimeStep;
    const double vt = dt > 0.0 ? (f.Nx * ey - f.Ny * ex) / dt : 0.0;
    const double tension = std::max(kn * (e1 + e2), TurningTension(s.d_DiskMass[i], s.d_DiskMass[j], vt, f.L));
    if (tension > 0.0 && f.L > kDirectionlessDistance)
    {
        const double kg = tension / f.L;
        sum.Add(kg, kg * ch.Across, {ch.Tx, ch.Ty, 0.0}, {ch.Tx, ch.Ty, 0.0});
    }
}

} // namespace

void AddBondTerms(CKernelArrays& s, int32_t i, int32_t j, int32_t b, int32_t p, int32_t q)
{
    s.d_PairFlag[p] = 0;
    s.d_MirrorFlag[q] = 0;
    const CBondFrame f = BondFrameOf(s, i, j, b);
    // The secant is first taken towards the end the disks' velocities predict.
    double ex = 0.0, ey = 0.0;
    PredictedPairMotion(s, i, j, ex, ey);
    if (static_cast<size_t>(b) < s.m_BondChordEndX.size())
    {
        s.m_BondChordEndX[b] = ex;
        s.m_BondChordEndY[b] = ey;
        s.m_BondChordShortfall[b] = 0.0;
    }
    CPairTerms sum;
    AddFibreSprings(s, i, j, b, f, ex, ey, sum);
    sum.Add(f.Ks, s.d_BondShearStiffness[b] * s.d_BondShearDeformation[b], {-f.Ny, f.Nx, f.Di}, {-f.Ny, f.Nx, -f.Dj});
    WriteSpringSum(s, i, p, q, sum);
}

int RetakeBondChord(CKernelArrays& s, int32_t i, int32_t j, int32_t b, double budget, bool retake, CPairTerms& change)
{
    if (!(static_cast<size_t>(b) < s.m_BondChordEndX.size()))
        return 0;
    // A shortfall an earlier pass noted stands only while no later pass takes the secant again.
    s.m_BondChordShortfall[b] = 0.0;
    double mx = 0.0, my = 0.0;
    SolvedPairMotion(s, i, j, mx, my);
    const double ex = s.m_BondChordEndX[b], ey = s.m_BondChordEndY[b];
    if (mx == ex && my == ey)
        return 0;
    const CBondFrame f = BondFrameOf(s, i, j, b);
    const CPairChord ch = PredictedPairChord(f.Dx, f.Dy, f.L, f.Nx, f.Ny, ex, ey);
    const double miss = ChordShortfall(ch, f.Dx, f.Dy, f.L, mx, my);
    // The fibres' forces at the end of the solution, as the step's terms have them.
    const double kn = s.d_BondNormalStiffness[b];
    const double along = ch.Ax * mx + ch.Ay * my;
    const double turn = f.W * (s.d_DiskRotation[j] - s.d_DiskRotation[i]);
    const double force = kn * (std::abs(s.d_BondNormalDeformation1[b] + along + turn) +
                               std::abs(s.d_BondNormalDeformation2[b] + along - turn));
    if (!ChordMissMatters(miss, f.L, force, 2.0 * kn, budget))
        return 0;
    if (!retake)
    {
        s.m_BondChordShortfall[b] = miss;
        return -1;
    }
    CPairTerms before;
    AddFibreSprings(s, i, j, b, f, ex, ey, before);
    change = CPairTerms{};
    AddFibreSprings(s, i, j, b, f, mx, my, change);
    change.Subtract(before);
    s.m_BondChordEndX[b] = mx;
    s.m_BondChordEndY[b] = my;
    return 1;
}

double BondSpringEnergy(const CKernelArrays& s)
{
    double energy = 0.0;
    for (int32_t i = 0; i < s.d_DiskCount; ++i)
    {
        const int32_t bondEnd = s.d_DiskBondStart[i] + s.d_DiskBondCount[i];
        for (int32_t b = s.d_DiskBondStart[i]; b < bondEnd; ++b)
        {
            const double e1 = s.d_BondNormalDeformation1[b], e2 = s.d_BondNormalDeformation2[b];
            const double es = s.d_BondShearDeformation[b];
            energy +=
                0.5 * s.d_BondNormalStiffness[b] * (e1 * e1 + e2 * e2) + 0.5 * s.d_BondShearStiffness[b] * es * es;
        }
    }
    return energy;
}

} // namespace DiskDDASolver
