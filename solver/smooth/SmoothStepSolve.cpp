// Assembly, conjugate-gradient solve, motion and growth kernels of the enlargement step.
#include "SmoothStepSolve.h"

#include "KernelParallel.h"
#include "SmoothContactSearch.h"
#include "SmoothLineContacts.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace SmoothDiskDDASolver
{
namespace
{
using DiskDDASolver::BlockSum;
using DiskDDASolver::kReductionBlock;
using DiskDDASolver::ParallelForOverBlocks;
using DiskDDASolver::ParallelForBlocks;
using DiskDDASolver::ReductionBlockCount;

int64_t NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double MassOf(const CSmoothKernelArrays& s, double r)
{
    return kSmoothMassFactor * 2.0 * (kPi * r * r) / (s.TimeStep * s.TimeStep);
}

} // namespace

bool UpdateSmoothContacts(CSmoothKernelArrays& s)
{
    const int64_t start = NowNs();
    const bool redetect = s.Redetect >= 1;
    if (redetect)
        DetectDiskContacts(s);
    else
        RefreshDiskContacts(s);
    const int64_t searched = NowNs();
    if (redetect)
        DetectLineContacts(s);
    ComputeLineContactTerms(s, redetect);
    s.Profile.SearchNs += searched - start;
    s.Profile.LineNs += NowNs() - searched;
    return redetect;
}

void AssembleSmoothSystem(CSmoothKernelArrays& s)
{
    const int64_t start = NowNs();
    const double k = kDiskContactStiffness;
    ParallelForBlocks(s.DiskCount, 0, [&](int64_t i) {
        double dxx = s.Mass[i] + s.LineKxx[i], dxy = s.LineKxy[i], dyy = s.Mass[i] + s.LineKyy[i];
        double fx = s.LineFx[i], fy = s.LineFy[i];
        for (int64_t e = s.ContactStart[i]; e < s.ContactStart[i + 1]; ++e)
        {
            const double nx = s.ContactNx[e], ny = s.ContactNy[e], g = s.ContactGap[e];
            dxx += k * nx * nx;
            dxy += k * nx * ny;
            dyy += k * ny * ny;
            fx -= k * g * nx;
            fy -= k * g * ny;
        }
        s.Dxx[i] = dxx;
        s.Dxy[i] = dxy;
        s.Dyy[i] = dyy;
        s.Fx[i] = fx;
        s.Fy[i] = fy;
    });
    s.Profile.AssembleNs += NowNs() - start;
}

double MultiplySmoothSystem(CSmoothKernelArrays& s, const double* inU, const double* inV, double* outU, double* outV)
{
    const double k = kDiskContactStiffness;
    return BlockSum(s.DiskCount, 0, s.Scratch, [&](int64_t i) {
        double u = s.Dxx[i] * inU[i] + s.Dxy[i] * inV[i];
        double v = s.Dxy[i] * inU[i] + s.Dyy[i] * inV[i];
        for (int64_t e = s.ContactStart[i]; e < s.ContactStart[i + 1]; ++e)
        {
            const int32_t j = s.ContactOther[e];
            const double nx = s.ContactNx[e], ny = s.ContactNy[e];
            const double along = k * (nx * inU[j] + ny * inV[j]);
            u -= along * nx;
            v -= along * ny;
        }
        outU[i] = u;
        outV[i] = v;
        return inU[i] * u + inV[i] * v;
    });
}

CSmoothSolveReport SolveSmoothSystemPCG(CSmoothKernelArrays& s)
{
    const int64_t start = NowNs();
    CSmoothSolveReport report;
    const int64_t n = s.DiskCount;
    // r = A·x − F, preconditioner = inverse diagonal block, z = P·r, p = −z.
    MultiplySmoothSystem(s, s.Xu.data(), s.Xv.data(), s.Ru.data(), s.Rv.data());
    double rz = BlockSum(n, 0, s.Scratch, [&](int64_t i) {
        const double det = s.Dxx[i] * s.Dyy[i] - s.Dxy[i] * s.Dxy[i];
        s.Pxx[i] = s.Dyy[i] / det;
        s.Pxy[i] = -s.Dxy[i] / det;
        s.Pyy[i] = s.Dxx[i] / det;
        s.Ru[i] -= s.Fx[i];
        s.Rv[i] -= s.Fy[i];
        s.Zu[i] = s.Pxx[i] * s.Ru[i] + s.Pxy[i] * s.Rv[i];
        s.Zv[i] = s.Pxy[i] * s.Ru[i] + s.Pyy[i] * s.Rv[i];
        s.Pu[i] = -s.Zu[i];
        s.Pv[i] = -s.Zv[i];
        return s.Ru[i] * s.Zu[i] + s.Rv[i] * s.Zv[i];
    });
    while (true)
    {
        if (!std::isfinite(rz))
        {
            report.Status = ESmoothSolveStatus::NotFinite;
            break;
        }
        if (!(rz > s.SolveError))
            break;
        if (report.Iterations >= s.IterationCap)
        {
            report.Status = ESmoothSolveStatus::IterationLimit;
            break;
        }
        const double pq = MultiplySmoothSystem(s, s.Pu.data(), s.Pv.data(), s.Qu.data(), s.Qv.data());
        if (!std::isfinite(pq))
        {
            report.Status = ESmoothSolveStatus::NotFinite;
            break;
        }
        if (pq <= 0.0)
        {
            report.Status = ESmoothSolveStatus::Breakdown;
            break;
        }
        const double alpha = rz / pq;
        const double rzNew = BlockSum(n, 0, s.Scratch, [&](int64_t i) {
            s.Xu[i] += alpha * s.Pu[i];
            s.Xv[i] += alpha * s.Pv[i];
            s.Ru[i] += alpha * s.Qu[i];
            s.Rv[i] += alpha * s.Qv[i];
            s.Zu[i] = s.Pxx[i] * s.Ru[i] + s.Pxy[i] * s.Rv[i];
            s.Zv[i] = s.Pxy[i] * s.Ru[i] + s.Pyy[i] * s.Rv[i];
            return s.Ru[i] * s.Zu[i] + s.Rv[i] * s.Zv[i];
        });
        const double beta = rzNew / rz;
        ParallelForBlocks(n, 0, [&](int64_t i) {
            s.Pu[i] = beta * s.Pu[i] - s.Zu[i];
            s.Pv[i] = beta * s.Pv[i] - s.Zv[i];
        });
        rz = rzNew;
        ++report.Iterations;
    }
    report.FinalProduct = rz;
    s.Profile.Iterations += report.Iterations;
    s.Profile.CappedSolves += report.Status == ESmoothSolveStatus::IterationLimit ? 1 : 0;
    s.Profile.SolveNs += NowNs() - start;
    return report;
}

double MoveSmoothDisks(CSmoothKernelArrays& s)
{
    const int64_t start = NowNs();
    const int64_t n = s.DiskCount;
    const int64_t blocks = ReductionBlockCount(n);
    // Per block: the largest squared increment and whether a disk passed the re-detection limit.
    // Like every per-disk loop, no team below a few blocks and none larger than the blocks: on a
    // busy machine a team of eight for the two blocks of 1000 disks took 3 ms a step, against
    // 0.005 ms on the calling thread alone.
    ParallelForOverBlocks(blocks, 0, [&](int64_t b) {
        const int64_t end = std::min(n, (b + 1) * kReductionBlock);
        double largest = 0.0, moved = 0.0;
        for (int64_t i = b * kReductionBlock; i < end; ++i)
        {
            s.X[i] += s.Xu[i];
            s.Y[i] += s.Xv[i];
            s.AccU[i] += s.Xu[i];
            s.AccV[i] += s.Xv[i];
            largest = std::max(largest, s.Xu[i] * s.Xu[i] + s.Xv[i] * s.Xv[i]);
            if (s.AccU[i] * s.AccU[i] + s.AccV[i] * s.AccV[i] > s.RedetectLimit2)
                moved = 1.0;
        }
        s.Scratch[2 * b] = largest;
        s.Scratch[2 * b + 1] = moved;
    });
    double largest = 0.0;
    for (int64_t b = 0; b < blocks; ++b)
    {
        largest = std::max(largest, s.Scratch[2 * b]);
        if (s.Scratch[2 * b + 1] > 0.0)
            s.Redetect = 1;
    }
    s.Profile.UpdateNs += NowNs() - start;
    return std::sqrt(largest);
}

void GrowAllRadii(CSmoothKernelArrays& s, int64_t k)
{
    const double area = BlockSum(s.DiskCount, 0, s.Scratch, [&](int64_t i) {
        s.R[i] += static_cast<double>(k) * s.Unit[i];
        s.Mass[i] = MassOf(s, s.R[i]);
        return kPi * s.R[i] * s.R[i];
    });
    s.SolidFraction = area / s.Area;
}

void GrowFloatingRadii(CSmoothKernelArrays& s, int64_t pass)
{
    const double added = BlockSum(s.DiskCount, 0, s.Scratch, [&](int64_t i) {
        // Only growth: with f <= 1 the units are not positive and a pass must not shrink disks.
        if (s.Marks[i] >= 3 || !(s.Unit[i] > 0.0))
            return 0.0;
        const double before = kPi * s.R[i] * s.R[i];
        s.R[i] += static_cast<double>(pass) * s.Unit[i];
        s.Mass[i] = MassOf(s, s.R[i]);
        return kPi * s.R[i] * s.R[i] - before;
    });
    s.SolidFraction = (s.SolidFraction * s.Area + added) / s.Area;
}

} // namespace SmoothDiskDDASolver
