// Bond stiffness and force terms.
#include "BondTerms.h"

#include "KernelTolerances.h"
#include "MirrorShare.h"
#include "PairChord.h"

#include <algorithm>
#include <cmath>

namespace DiskDDASolver
{
namespace
{

// The bond's springs summed: disk i's block and loads, disk j's block and loads, and the coupling P
// (rows of disk i, columns of disk j). A spring of stiffness k, start force F (tension positive) and
// transfer rows a (disk i) and b (disk j) adds k·a·aᵀ and F·a to disk i, k·b·bᵀ and −F·b to disk j
// and −k·a·bᵀ to the coupling.
struct CSpringSum
{
    double I[6] = {}, J[6] = {}; // UU UV UR VV VR RR
    double LoadI[3] = {}, LoadJ[3] = {};
    double P[9] = {};

    void Add(double k, double F, const double (&a)[3], const double (&b)[3])
    {
        I[0] += k * a[0] * a[0], I[1] += k * a[0] * a[1], I[2] += k * a[0] * a[2];
        I[3] += k * a[1] * a[1], I[4] += k * a[1] * a[2], I[5] += k * a[2] * a[2];
        J[0] += k * b[0] * b[0], J[1] += k * b[0] * b[1], J[2] += k * b[0] * b[2];
        J[3] += k * b[1] * b[1], J[4] += k * b[1] * b[2], J[5] += k * b[2] * b[2];
        for (int r = 0; r < 3; ++r)
        {
            LoadI[r] += F * a[r];
            LoadJ[r] -= F * b[r];
            for (int c = 0; c < 3; ++c)
                P[r * 3 + c] -= k * a[r] * b[c];
        }
    }
};

// Adds the sum to disk i's block, writes the pair block p and the mirror entry q.
void WriteSpringSum(CKernelArrays& s, int32_t i, int32_t p, int32_t q, const CSpringSum& sum)
{
    s.d_DiagUU[i] += sum.I[0];
    s.d_DiagUV[i] += sum.I[1];
    s.d_DiagUR[i] += sum.I[2];
    s.d_DiagVV[i] += sum.I[3];
    s.d_DiagVR[i] += sum.I[4];
    s.d_DiagRR[i] += sum.I[5];
    s.d_LoadU[i] += sum.LoadI[0];
    s.d_LoadV[i] += sum.LoadI[1];
    s.d_LoadR[i] += sum.LoadI[2];
    s.d_PairBlockUU[p] = sum.P[0];
    s.d_PairBlockUV[p] = sum.P[1];
    s.d_PairBlockUR[p] = sum.P[2];
    s.d_PairBlockVU[p] = sum.P[3];
    s.d_PairBlockVV[p] = sum.P[4];
    s.d_PairBlockVR[p] = sum.P[5];
    s.d_PairBlockRU[p] = sum.P[6];
    s.d_PairBlockRV[p] = sum.P[7];
    s.d_PairBlockRR[p] = sum.P[8];
    SetMirrorShare(s, q, sum.J, sum.LoadJ);
}

} // namespace

void AddBondTerms(CKernelArrays& s, int32_t i, int32_t j, int32_t b, int32_t p, int32_t q)
{
    s.d_PairFlag[p] = 0;
    s.d_MirrorFlag[q] = 0;

    const double dx = s.d_DiskX[j] - s.d_DiskX[i], dy = s.d_DiskY[j] - s.d_DiskY[i];
    const double L = std::sqrt(dx * dx + dy * dy);
    double nx = 0.0, ny = 1.0;
    if (L > kDirectionlessDistance)
    {
        nx = dx / L;
        ny = dy / L;
    }
    const double ri = s.d_DiskRadius[i], rj = s.d_DiskRadius[j];
    const double R = ri + rj;
    const double di = L - R < 0.0 ? ri + (L - R) * rj / R : L * ri / R;
    const double dj = L - di;
    const double w = 0.5 * std::sqrt(ri * rj);

    const double dvx = s.d_DiskVelocityX[j] - s.d_DiskVelocityX[i];
    const double dvy = s.d_DiskVelocityY[j] - s.d_DiskVelocityY[i];
    const double wi = s.d_DiskAngularVelocity[i], wj = s.d_DiskAngularVelocity[j];
    const double vn = dvx * nx + dvy * ny;
    const double vf1 = vn + w * (wj - wi);
    const double vf2 = vn - w * (wj - wi);
    const double vt = nx * dvy - ny * dvx;
    const double vs = vt - wj * dj - wi * di;

    const double kn = s.d_BondNormalStiffness[b], ks = s.d_BondShearStiffness[b], cb = s.d_BondDamping[b];
    // Rate factor 1 + cb·|v|^0.08333 (skipped when cb is 0: the factor is then exactly 1).
    auto rate = [cb](double v, double k) { return cb != 0.0 ? (1.0 + cb * std::pow(std::abs(v), 0.08333)) * k : k; };
    const double e1 = s.d_BondNormalDeformation1[b], e2 = s.d_BondNormalDeformation2[b];

    // The fibres stretch with the centre distance, taken over the step as its secant between the
    // start and the predicted end (PairChord.h): rows [ax, ay, ±w]. The distance's curvature adds
    // the geometric spring N/L across a for the bond's tension N: the larger of its fibres' tension
    // kn·(e1 + e2) and the tension the pair's turn asks of it (the bond turns its disks as one, so
    // a bond that starts the step slack ends it pulling them round).
    const double dt = s.d_TimeStep;
    const CPairChord ch = PredictedPairChord(dx, dy, L, nx, ny, dvx * dt, dvy * dt);
    CSpringSum sum;
    sum.Add(rate(vf1, kn), kn * e1, {ch.Ax, ch.Ay, w}, {ch.Ax, ch.Ay, w});
    sum.Add(rate(vf2, kn), kn * e2, {ch.Ax, ch.Ay, -w}, {ch.Ax, ch.Ay, -w});
    sum.Add(rate(vs, ks), ks * s.d_BondShearDeformation[b], {-ny, nx, di}, {-ny, nx, -dj});
    const double tension = std::max(kn * (e1 + e2), TurningTension(s.d_DiskMass[i], s.d_DiskMass[j], vt, L));
    if (tension > 0.0 && L > kDirectionlessDistance)
    {
        const double kg = tension / L;
        sum.Add(kg, kg * ch.Across, {ch.Tx, ch.Ty, 0.0}, {ch.Tx, ch.Ty, 0.0});
    }
    WriteSpringSum(s, i, p, q, sum);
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
