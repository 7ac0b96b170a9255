// The stopping rule of the solve: the work of the residual force taken on the residual, the scaling
// that leaves it none, and the exits of a dynamic step's solve.
#include "KernelSolveStop.h"

#include "KernelSolveClusters.h"

#include <algorithm>

namespace DiskDDASolver::SolveDetail
{
namespace
{

// x·g, g = Kx - F, over the compact rows, run by every thread of the team; lays (D + U) x down for
// UpdateSolution to keep.
CWorkCheck ResidualWork(CKernelArrays& s, const CDomainShare& share, CTeamBarrier& barrier)
{
    const int64_t domains = SolveDomainCount(s.d_DiskCount);
    double* const sums = s.m_ReductionScratch.data() + 3 * domains;
    const CVec3* const solution = s.m_SolveSolution.data();
    const int32_t* const order = s.m_SolveOrder.data();
    CVec3* const upperX = s.m_SolveUpperSolution.data();
    const auto x = [solution](int64_t j) { return solution[j]; };
    share.ForAll([&](int64_t d) {
        int64_t begin, end;
        DomainRange(s, d, begin, end);
        double sum = 0.0, load = 0.0, scale = 0.0;
        for (int64_t k = begin; k < end; ++k)
        {
            const CSolveRow& meta = s.m_SolveRows[static_cast<size_t>(k)];
            const CSolveEntry* const row = s.m_SolveEntries.data() + meta.Start;
            const CVec3 own = x(k);
            const int32_t i = order[k];
            const CVec3 diagonal = ClusterRowProduct(s, k, solution);
            const CVec3 upper = EntriesProduct(row + meta.Lower, row + meta.Inner, x);
            const CVec3 before = EntriesProduct(row + meta.Own, row + meta.Lower, x);
            const CVec3 left = EntriesProduct(row + meta.Inner, row + meta.Count, x);
            const CVec3 u{diagonal.U + upper.U, diagonal.V + upper.V, diagonal.R + upper.R};
            const CVec3 kx{u.U + before.U + left.U, u.V + before.V + left.V, u.R + before.R + left.R};
            upperX[k] = u;
            sum += own.U * (kx.U - s.d_LoadU[i]) + own.V * (kx.V - s.d_LoadV[i]) + own.R * (kx.R - s.d_LoadR[i]);
            load += own.U * s.d_LoadU[i] + own.V * s.d_LoadV[i] + own.R * s.d_LoadR[i];
            scale += std::abs(own.U) * (std::abs(kx.U) + std::abs(s.d_LoadU[i])) +
                     std::abs(own.V) * (std::abs(kx.V) + std::abs(s.d_LoadV[i])) +
                     std::abs(own.R) * (std::abs(kx.R) + std::abs(s.d_LoadR[i]));
        }
        sums[3 * d] = sum;
        sums[3 * d + 1] = load;
        sums[3 * d + 2] = scale;
    });
    barrier.Wait(share.Team);
    return {DomainTotal(domains, sums, 3, 0), DomainTotal(domains, sums, 3, 1), DomainTotal(domains, sums, 3, 2)};
}

} // namespace

// x := factor·x over the thread's domains, run by every thread of the team.
void ScaleSolution(CKernelArrays& s, const CDomainShare& share, CTeamBarrier& barrier, double factor)
{
    CVec3* const x = s.m_SolveSolution.data();
    share.ForAll([&](int64_t d) {
        int64_t begin, end;
        DomainRange(s, d, begin, end);
        for (int64_t k = begin; k < end; ++k)
            x[k] = {x[k].U * factor, x[k].V * factor, x[k].R * factor};
    });
    barrier.Wait(share.Team);
}

CWorkCheck CheckWork(CKernelArrays& s, const CDomainShare& share, CTeamBarrier& barrier, CSolveEnergyDrops& drops,
                     CSolveReport& report)
{
    const CWorkCheck check = ResidualWork(s, share, barrier);
    ++report.WorkChecks;
    drops.CheckedAt = report.Iterations;
    drops.Tracking = true;
    drops.Work = check.Work;
    drops.RoundOffScale = check.Scale;
    return check;
}

void ScaleToNoWork(CKernelArrays& s, const CDomainShare& share, CTeamBarrier& barrier, const CWorkCheck& check,
                   CSolveEnergyDrops& drops)
{
    const double stiffness = check.Stiffness();
    const double factor = std::clamp(check.LoadWork / stiffness, 0.0, 1.0);
    ScaleSolution(s, share, barrier, factor);
    drops.Work = factor * (factor * stiffness - check.LoadWork);
    drops.Tracking = false;
}

void CheckExit(CKernelArrays& s, const CDomainShare& share, CTeamBarrier& barrier, const CSolveBounds& bounds,
               ESolveStatus status, double rho, CSolveEnergyDrops& drops, CSolveReport& report)
{
    const bool broke = status == ESolveStatus::NotFinite || status == ESolveStatus::Breakdown;
    if (broke && report.Iterations == 0)
        return;
    if (!broke && report.ScaledNearBudget)
        return;
    if (!broke && drops.CheckedAt == report.Iterations && drops.Tracking && drops.Work <= bounds.WorkBudget(drops))
        return;
    const CWorkCheck check = CheckWork(s, share, barrier, drops, report);
    if (!broke && check.Work <= bounds.WorkBudget(drops))
        return;
    if (!check.Scalable())
        return;
    // A solve that ended converged (g·z at its round-off floor, or a direction round-off emptied)
    // with its work near the budget meets it as a stop on g·z would.
    const bool near = status == ESolveStatus::Converged && bounds.ScalesNearBudget(rho, drops, check);
    ScaleToNoWork(s, share, barrier, check, drops);
    report.ScaledNearBudget = near;
    report.WorkRuleUnmet = !near;
    report.Recovered = broke;
}

} // namespace DiskDDASolver::SolveDetail
