// Assembly, conjugate-gradient solve, motion and growth kernels of the enlargement step.
#include "SmoothStepSolve.h"

#include "KernelParallel.h"
#include "SmoothContactSearch.h"
#include "SmoothLineContacts.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <omp.h>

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

namespace
{
// The block b of a per-disk loop: [b·kReductionBlock, min(n, (b + 1)·kReductionBlock)).
int64_t BlockEnd(int64_t b, int64_t n) { return std::min(n, (b + 1) * kReductionBlock); }

// out = A·in over the blocks of the enclosing team (or of the calling thread alone), in·out of
// block b into partial[b]. Ends with the loop's barrier: every out and partial is written.
void MultiplyBlocks(const CSmoothKernelArrays& s, const double* inU, const double* inV, double* outU, double* outV,
                    double* partial)
{
    const double k = kDiskContactStiffness;
    const int64_t n = s.DiskCount, blocks = ReductionBlockCount(n);
#pragma omp for schedule(static)
    for (int64_t b = 0; b < blocks; ++b)
    {
        double sum = 0.0;
        for (int64_t i = b * kReductionBlock; i < BlockEnd(b, n); ++i)
        {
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
            sum += inU[i] * u + inV[i] * v;
        }
        partial[b] = sum;
    }
}

// The sum of the block partials in block order: every thread of a team adds the same numbers in
// the same order, so all reach the same bits and take the same branches.
double SumOfBlocks(const double* partial, int64_t blocks)
{
    double total = 0.0;
    for (int64_t b = 0; b < blocks; ++b)
        total += partial[b];
    return total;
}

// Blocks each thread of the solve's team gets at least: an iteration's three loops are light
// (a few flops per disk besides the contacts), and a thread with less waits more at the
// barriers than it computes.
constexpr int64_t kSolveBlocksPerThread = 4;

// The solve's team for n disks: none below kParallelMinimumBlocks blocks, else at most one thread
// per kSolveBlocksPerThread blocks.
int SolveTeam(int64_t n)
{
    const int64_t blocks = ReductionBlockCount(n);
    if (blocks < DiskDDASolver::kParallelMinimumBlocks)
        return 1;
    return static_cast<int>(std::clamp<int64_t>(blocks / kSolveBlocksPerThread, 1, omp_get_max_threads()));
}

} // namespace

double MultiplySmoothSystem(CSmoothKernelArrays& s, const double* inU, const double* inV, double* outU, double* outV)
{
    const int64_t blocks = ReductionBlockCount(s.DiskCount);
    const int team = SolveTeam(s.DiskCount);
#pragma omp parallel num_threads(team) if (team > 1)
    MultiplyBlocks(s, inU, inV, outU, outV, s.Scratch.data());
    return SumOfBlocks(s.Scratch.data(), blocks);
}

// The whole solve is one parallel region: a region's start wakes its team (tens of microseconds
// each when the threads sleep between regions, as they do under passive waiting), while within it
// an iteration costs three barriers of a team already awake. Every thread runs the scalar
// recurrence itself from the block partials, so no thread waits for another to publish it. The
// multiply's partials (first half of Scratch) and the update's (second half) alternate: a half
// is written again only after a barrier that every thread passes after reading it.
CSmoothSolveReport SolveSmoothSystemPCG(CSmoothKernelArrays& s)
{
    const int64_t start = NowNs();
    const int64_t n = s.DiskCount, blocks = ReductionBlockCount(n);
    double* first = s.Scratch.data();
    double* second = first + blocks;
    const int team = SolveTeam(n);
    CSmoothSolveReport report;
#pragma omp parallel num_threads(team) if (team > 1)
    {
        // r = A·x − F, preconditioner = inverse diagonal block, z = P·r, p = −z.
        MultiplyBlocks(s, s.Xu.data(), s.Xv.data(), s.Ru.data(), s.Rv.data(), first);
#pragma omp for schedule(static)
        for (int64_t b = 0; b < blocks; ++b)
        {
            double sum = 0.0;
            for (int64_t i = b * kReductionBlock; i < BlockEnd(b, n); ++i)
            {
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
                sum += s.Ru[i] * s.Zu[i] + s.Rv[i] * s.Zv[i];
            }
            second[b] = sum;
        }
        double rz = SumOfBlocks(second, blocks);
        ESmoothSolveStatus status = ESmoothSolveStatus::Converged;
        int64_t iterations = 0;
        while (true)
        {
            if (!std::isfinite(rz))
            {
                status = ESmoothSolveStatus::NotFinite;
                break;
            }
            if (!(rz > s.SolveError))
                break;
            if (iterations >= s.IterationCap)
            {
                status = ESmoothSolveStatus::IterationLimit;
                break;
            }
            MultiplyBlocks(s, s.Pu.data(), s.Pv.data(), s.Qu.data(), s.Qv.data(), first);
            const double pq = SumOfBlocks(first, blocks);
            if (!std::isfinite(pq))
            {
                status = ESmoothSolveStatus::NotFinite;
                break;
            }
            if (pq <= 0.0)
            {
                status = ESmoothSolveStatus::Breakdown;
                break;
            }
            const double alpha = rz / pq;
#pragma omp for schedule(static)
            for (int64_t b = 0; b < blocks; ++b)
            {
                double sum = 0.0;
                for (int64_t i = b * kReductionBlock; i < BlockEnd(b, n); ++i)
                {
                    s.Xu[i] += alpha * s.Pu[i];
                    s.Xv[i] += alpha * s.Pv[i];
                    s.Ru[i] += alpha * s.Qu[i];
                    s.Rv[i] += alpha * s.Qv[i];
                    s.Zu[i] = s.Pxx[i] * s.Ru[i] + s.Pxy[i] * s.Rv[i];
                    s.Zv[i] = s.Pxy[i] * s.Ru[i] + s.Pyy[i] * s.Rv[i];
                    sum += s.Ru[i] * s.Zu[i] + s.Rv[i] * s.Zv[i];
                }
                second[b] = sum;
            }
            const double rzNew = SumOfBlocks(second, blocks);
            const double beta = rzNew / rz;
#pragma omp for schedule(static)
            for (int64_t i = 0; i < n; ++i)
            {
                s.Pu[i] = beta * s.Pu[i] - s.Zu[i];
                s.Pv[i] = beta * s.Pv[i] - s.Zv[i];
            }
            rz = rzNew;
            ++iterations;
        }
        // Every thread holds the same values; one writes them.
#pragma omp single nowait
        {
            report.Status = status;
            report.Iterations = iterations;
            report.FinalProduct = rz;
            report.Team = omp_get_num_threads();
        }
    }
    s.Profile.Iterations += report.Iterations;
    s.Profile.CappedSolves += report.Status == ESmoothSolveStatus::IterationLimit ? 1 : 0;
    s.Profile.LargestSolveTeam = std::max(s.Profile.LargestSolveTeam, report.Team);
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
