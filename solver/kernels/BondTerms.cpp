// Bond stiffness and force terms.
#include "BondTerms.h"

#include "KernelTolerances.h"

#include <cmath>

namespace DiskDDASolver
{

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
    const double vs = nx * dvy - ny * dvx - wj * dj - wi * di;

    const double kn = s.d_BondNormalStiffness[b], ks = s.d_BondShearStiffness[b], cb = s.d_BondDamping[b];
    // Rate factor 1 + cb·|v|^0.08333 (skipped when cb is 0: the factor is then exactly 1).
    auto rate = [cb](double v, double k) { return cb != 0.0 ? (1.0 + cb * std::pow(std::abs(v), 0.08333)) * k : k; };
    const double k1 = rate(vf1, kn);
    const double k2 = rate(vf2, kn);
    const double kt = rate(vs, ks);
    const double F1 = kn * s.d_BondNormalDeformation1[b];
    const double F2 = kn * s.d_BondNormalDeformation2[b];
    const double Fs = ks * s.d_BondShearDeformation[b];
    const double kf = k1 + k2, kd = k1 - k2;

    const double nxx = nx * nx, nyy = ny * ny, nxy = nx * ny;
    s.d_DiagUU[i] += kf * nxx + kt * nyy;
    s.d_DiagUV[i] += kf * nxy - kt * nxy;
    s.d_DiagUR[i] += kd * w * nx - kt * di * ny;
    s.d_DiagVV[i] += kf * nyy + kt * nxx;
    s.d_DiagVR[i] += kd * w * ny + kt * di * nx;
    s.d_DiagRR[i] += kt * di * di + w * w * kf;
    const double loadU = (F1 + F2) * nx - Fs * ny;
    const double loadV = (F1 + F2) * ny + Fs * nx;
    s.d_LoadU[i] += loadU;
    s.d_LoadV[i] += loadV;
    s.d_LoadR[i] += Fs * di + w * (F1 - F2);

    s.d_PairBlockUU[p] = -(kf * nxx + kt * nyy);
    s.d_PairBlockUV[p] = -(kf - kt) * nxy;
    s.d_PairBlockUR[p] = -kd * w * nx - kt * dj * ny;
    s.d_PairBlockVU[p] = -(kf - kt) * nxy;
    s.d_PairBlockVV[p] = -(kf * nyy + kt * nxx);
    s.d_PairBlockVR[p] = kt * dj * nx - kd * w * ny;
    s.d_PairBlockRU[p] = -(kd * w * nx - kt * di * ny);
    s.d_PairBlockRV[p] = -(kd * w * ny + kt * di * nx);
    s.d_PairBlockRR[p] = kt * di * dj - w * w * kf;

    s.d_MirrorBlockUU[q] = kf * nxx + kt * nyy;
    s.d_MirrorBlockUV[q] = (kf - kt) * nxy;
    s.d_MirrorBlockUR[q] = kd * w * nx + kt * dj * ny;
    s.MirrorLoadU(q) = -loadU;
    s.d_MirrorBlockVV[q] = kf * nyy + kt * nxx;
    s.d_MirrorBlockVR[q] = kd * w * ny - kt * dj * nx;
    s.MirrorLoadV(q) = -loadV;
    s.MirrorLoadR(q) = Fs * dj - w * (F1 - F2);
    s.d_MirrorBlockRR[q] = kt * dj * dj + w * w * kf;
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
