// Disk-disk contact stiffness and force terms.
#include "ContactTerms.h"

#include "BondTerms.h"
#include "ContactCodes.h"
#include "ContactWork.h"
#include "KernelParallel.h"
#include "KernelTiming.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace DiskDDASolver
{
namespace
{

// Positions of the column disk's loads in the nine mirror values M (see CKernelArrays::MirrorLoadU).
constexpr size_t kMirrorLoadU = 3, kMirrorLoadV = 6, kMirrorLoadR = 7;

inline void WriteNormal(CKernelArrays& s, int32_t c, double nx, double ny)
{
    s.d_ContactNormalX[c] = nx;
    s.d_ContactNormalY[c] = ny;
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

    const double xi = s.d_DiskX[i], yi = s.d_DiskY[i], xk = s.d_DiskX[k], yk = s.d_DiskY[k];
    const double dx = xk - xi, dy = yk - yi;
    const double L = std::sqrt(dx * dx + dy * dy);
    double nx = 0.0, ny = 1.0;
    if (L > 1e-14)
    {
        nx = dx / L;
        ny = dy / L;
    }
    const double ri = s.d_DiskRadius[i], rk = s.d_DiskRadius[k];
    const double R = ri + rk;
    double di = L - R < 0.0 ? ri + (L - R) * rk / R : L * ri / R;
    double dk = L - di;

    if (s.d_ContactJointType[c] == 1)
    {
        if (L >= R)
        {
            s.d_ContactState[c] = Code(EContactState::New);
            WriteNormal(s, c, nx, ny);
            return;
        }
        const double ax = s.d_DiskJointNormalX[i], ay = s.d_DiskJointNormalY[i];
        const double bx = s.d_DiskJointNormalX[k], by = s.d_DiskJointNormalY[k];
        if (!(ax * bx + ay * by < -0.999))
        {
            s.d_ContactJointType[c] = 0;
            s.d_ContactReferenceDistance[c] = L;
            s.d_ContactState[c] = Code(EContactState::Open);
            WriteNormal(s, c, nx, ny);
            return;
        }
        const double jx = ax - bx, jy = ay - by;
        const double jl = std::sqrt(jx * jx + jy * jy);
        const double cosine = (jx * nx + jy * ny) / jl;
        di *= cosine;
        dk *= cosine;
        nx = jx / jl;
        ny = jy / jl;
    }
    WriteNormal(s, c, nx, ny);

    const int32_t stored = s.d_ContactState[c];
    int32_t S = stored < Code(EContactState::NormalSpringOnly) ? Code(EContactState::ClosedThisStep) : stored;
    double d0 = s.d_ContactReferenceDistance[c];
    const double kn = s.d_ContactNormalStiffness[c];
    const double Fn = kn * (nx * dx + ny * dy - d0);
    double minForce = s.d_ContactMinNormalForce[c];
    if (Fn >= 0.0)
    {
        d0 = std::min(R, d0);
        if (minForce >= 0.0 || Fn > s.d_ContactCohesion[c])
        {
            s.d_ContactState[c] = Code(EContactState::Open);
            s.d_ContactReferenceDistance[c] = d0;
            s.d_ContactMinNormalForce[c] = Fn;
            return;
        }
        S = Code(EContactState::ClosedThisStep);
    }
    else
    {
        minForce = std::min(Fn, minForce);
    }

    const double cr = s.d_ContactDamping[c];
    const double vxi = s.d_DiskVelocityX[i], vyi = s.d_DiskVelocityY[i], wi = s.d_DiskAngularVelocity[i];
    const double vxk = s.d_DiskVelocityX[k], vyk = s.d_DiskVelocityY[k], wk = s.d_DiskAngularVelocity[k];
    const double vn = (vxk - vxi) * nx + (vyk - vyi) * ny;
    const double knr = cr != 0.0 ? (1.0 + cr * std::pow(std::abs(vn), 0.125)) * kn : kn;

    const double nxx = nx * nx, nyy = ny * ny, nxy = nx * ny;
    // Disk i's added terms, the pair block P and the mirror values M (column disk layout).
    double uu = knr * nxx, uv = knr * nxy, ur = 0.0, vv = knr * nyy, vr = 0.0, rr = 0.0;
    double lu = Fn * nx, lv = Fn * ny, lr = 0.0;
    std::array<double, 9> P{-knr * nxx, -knr * nxy, 0.0, -knr * nxy, -knr * nyy, 0.0, 0.0, 0.0, 0.0};
    std::array<double, 9> M{knr * nxx, knr * nxy, 0.0, 0.0, knr * nyy, 0.0, 0.0, 0.0, 0.0};
    double h = s.d_ContactShearDisplacement[c];
    double sx = s.d_ContactSlideDirectionX[c], sy = s.d_ContactSlideDirectionY[c];
    ETangentTerms tangent = ETangentTerms::None;

    if (S == 2 || S == 3 || S == 4)
    {
        s.d_ContactPointIX[c] = xi + di * nx;
        s.d_ContactPointIY[c] = yi + di * ny;
        s.d_ContactPointJX[c] = xk - dk * nx;
        s.d_ContactPointJY[c] = yk - dk * ny;
        if (S == 2)
        {
            const double dvx = (vxk + wk * dk * ny) - (vxi - wi * di * ny);
            const double dvy = (vyk - wk * dk * nx) - (vyi + wi * di * nx);
            const double vs = nx * dvy - ny * dvx;
            const double ks = s.d_ContactShearStiffness[c];
            const double ksr = cr != 0.0 ? (1.0 + cr * std::pow(std::abs(vs), 0.125)) * ks : ks;
            const double Fs = ks * h;
            uu += ksr * nyy;
            uv -= ksr * nxy;
            ur += -ksr * di * ny;
            vv += ksr * nxx;
            vr += ksr * di * nx;
            rr += ksr * di * di;
            lu += -Fs * ny;
            lv += Fs * nx;
            lr += Fs * di;
            P = {-(knr * nxx + ksr * nyy),
                 -(knr - ksr) * nxy,
                 -ksr * ny * dk,
                 -(knr - ksr) * nxy,
                 -(knr * nyy + ksr * nxx),
                 ksr * nx * dk,
                 ksr * di * ny,
                 -ksr * di * nx,
                 ksr * di * dk};
            M[0] = knr * nxx + ksr * nyy;
            M[1] = (knr - ksr) * nxy;
            M[2] = ksr * ny * dk;
            M[4] = knr * nyy + ksr * nxx;
            M[5] = -ksr * nx * dk;
            M[8] = ksr * dk * dk;
            M[kMirrorLoadR] = Fs * dk;
            tangent = ETangentTerms::ShearSpring;
        }
        else if (S == 4)
        {
            if (h > 0.0)
            {
                sx = ny;
                sy = -nx;
            }
            else
            {
                sx = -ny;
                sy = nx;
            }
            h = 0.0;
            S = 3;
            tangent = ETangentTerms::FrictionPending;
        }
        else
        {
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
            lu += Ff * sx;
            lv += Ff * sy;
            lr += Ff * di * cross;
            M[kMirrorLoadR] = Ff * dk * cross;
            tangent = ETangentTerms::Friction;
        }
        if (s.d_ContactJointType[c] == 0)
        {
            const double theta = s.d_ContactRelativeRotation[c];
            const int32_t mode = s.d_ContactRollingMode[c];
            if (mode == Code(ERollingMode::Spring))
            {
                const double kr = s.d_ContactRollingStiffness[c];
                const double krr =
                    cr != 0.0 ? (1.0 + cr * std::pow(std::abs(wk - wi), 0.125) * std::sqrt(ri * rk)) * kr : kr;
                rr += krr;
                P[8] -= krr;
                M[8] += krr;
                lr += kr * theta;
                M[kMirrorLoadR] -= kr * theta;
            }
            else if (mode == Code(ERollingMode::FrictionMoment))
            {
                double torque = Fn * s.d_ContactRollingResistance[c];
                if (theta < 0.0)
                    torque = -torque;
                lr -= torque;
                M[kMirrorLoadR] += torque;
            }
        }
    }
    // Disk k's translational loads are the opposite of disk i's.
    M[kMirrorLoadU] = -lu;
    M[kMirrorLoadV] = -lv;

    s.d_PairFlag[p] = 0;
    s.d_MirrorFlag[q] = 0;
    s.d_PairBlockUU[p] = P[0];
    s.d_PairBlockUV[p] = P[1];
    s.d_PairBlockUR[p] = P[2];
    s.d_PairBlockVU[p] = P[3];
    s.d_PairBlockVV[p] = P[4];
    s.d_PairBlockVR[p] = P[5];
    s.d_PairBlockRU[p] = P[6];
    s.d_PairBlockRV[p] = P[7];
    s.d_PairBlockRR[p] = P[8];
    s.d_MirrorBlockUU[q] = M[0];
    s.d_MirrorBlockUV[q] = M[1];
    s.d_MirrorBlockUR[q] = M[2];
    s.MirrorLoadU(q) = M[kMirrorLoadU];
    s.d_MirrorBlockVV[q] = M[4];
    s.d_MirrorBlockVR[q] = M[5];
    s.MirrorLoadV(q) = M[kMirrorLoadV];
    s.MirrorLoadR(q) = M[kMirrorLoadR];
    s.d_MirrorBlockRR[q] = M[8];
    s.d_DiagUU[i] += uu;
    s.d_DiagUV[i] += uv;
    s.d_DiagUR[i] += ur;
    s.d_DiagVV[i] += vv;
    s.d_DiagVR[i] += vr;
    s.d_DiagRR[i] += rr;
    s.d_LoadU[i] += lu;
    s.d_LoadV[i] += lv;
    s.d_LoadR[i] += lr;

    if (tangentRecord)
        s.m_ContactTangentTerms[c] = Code(tangent);
    s.d_ContactState[c] = S;
    s.d_ContactReferenceDistance[c] = d0;
    s.d_ContactShearDisplacement[c] = h;
    if (Fn < 0.0)
        s.d_ContactMinNormalForce[c] = minForce;
    s.d_ContactNormalForce[c] = Fn;
    s.d_ContactSlideDirectionX[c] = sx;
    s.d_ContactSlideDirectionY[c] = sy;
}

void AssembleBondContactTermsKernel(CKernelArrays& s)
{
    CScopedPhase phase(s, EKernelTimer::BondContactTerms);
    ParallelForBlocks(s.d_DiskCount, s.m_RowChunk, [&](int64_t ii) {
        const int32_t i = static_cast<int32_t>(ii);
        const int32_t bondEnd = s.d_DiskBondStart[i] + s.d_DiskBondCount[i];
        for (int32_t b = s.d_DiskBondStart[i]; b < bondEnd; ++b)
        {
            const int32_t p = s.d_BondPairSlot[b];
            AddBondTerms(s, i, s.d_BondOtherDisk[b], b, p, s.d_PairMirrorSlot[p]);
        }
        const int32_t contactEnd = s.d_DiskContactStart[i] + s.d_DiskContactCount[i];
        for (int32_t c = s.d_DiskContactStart[i]; c < contactEnd; ++c)
        {
            const int32_t p = s.d_ContactPairSlot[c];
            AddContactTerms(s, i, s.d_ContactOtherDisk[c], c, p, s.d_PairMirrorSlot[p]);
        }
    });
}

} // namespace DiskDDASolver
