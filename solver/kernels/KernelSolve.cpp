// Conjugate gradients on the disk block system, preconditioned by block-local symmetric Gauss-Seidel.
#include "KernelSolve.h"

#include "KernelParallel.h"
#include "KernelSolveClusters.h"
#include "KernelSolveRows.h"
#include "KernelSolveStop.h"
#include "KernelTiming.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <omp.h>

namespace DiskDDASolver
{
namespace
{

using namespace SolveDetail;
using CSolveResumePoint = CKernelArrays::CSolveResumePoint;

// Row i of K times the vector (u, v, r): diagonal block plus every used pair and mirror entry.
inline CVec3 RowProduct(const CKernelArrays& s, int64_t i, const double* u, const double* v, const double* r)
{
    const double ui = u[i], vi = v[i], ri = r[i];
    double au = s.d_DiagUU[i] * ui + s.d_DiagUV[i] * vi + s.d_DiagUR[i] * ri;
    double av = s.d_DiagUV[i] * ui + s.d_DiagVV[i] * vi + s.d_DiagVR[i] * ri;
    double ar = s.d_DiagUR[i] * ui + s.d_DiagVR[i] * vi + s.d_DiagRR[i] * ri;
    for (const CEntryList& l : {PairList(s, i), MirrorList(s, i)})
        for (int32_t k = l.Begin; k < l.End; ++k)
        {
            if (l.Flag[k] > 0)
                continue;
            const int32_t j = l.Column[k];
            const double uj = u[j], vj = v[j], rj = r[j];
            au += l.Block[0][k] * uj + l.Block[1][k] * vj + l.Block[2][k] * rj;
            av += l.Block[3][k] * uj + l.Block[4][k] * vj + l.Block[5][k] * rj;
            ar += l.Block[6][k] * uj + l.Block[7][k] * vj + l.Block[8][k] * rj;
        }
    return {au, av, ar};
}

// Copies disk i's diagonal block into the solve's row at position k and inverts it by cofactors
// (non-finite entries for a singular block).
inline void InvertDiagonalBlock(CKernelArrays& s, int64_t i, int64_t k)
{
    const double k00 = s.d_DiagUU[i], k01 = s.d_DiagUV[i], k02 = s.d_DiagUR[i];
    const double k11 = s.d_DiagVV[i], k12 = s.d_DiagVR[i], k22 = s.d_DiagRR[i];
    s.m_SolveDiagonal[static_cast<size_t>(k)] = {k00, k01, k02, k11, k12, k22};
    const double det = 2.0 * k01 * k12 * k02 + k00 * k11 * k22 - k11 * k02 * k02 - k01 * k01 * k22 - k12 * k12 * k00;
    const double inverse = 1.0 / det;
    s.m_SolveInverse[static_cast<size_t>(k)] = {(k11 * k22 - k12 * k12) * inverse, (k12 * k02 - k22 * k01) * inverse,
                                                (k12 * k01 - k11 * k02) * inverse, (k22 * k00 - k02 * k02) * inverse,
                                                (k02 * k01 - k12 * k00) * inverse, (k11 * k00 - k01 * k01) * inverse};
}

} // namespace

double MultiplyKernelMatrix(CKernelArrays& s, const double* inU, const double* inV, const double* inR, double* outU,
                            double* outV, double* outR)
{
    return BlockSum(s.d_DiskCount, s.m_RowChunk, s.m_ReductionScratch, [&](int64_t i) {
        const CVec3 q = RowProduct(s, i, inU, inV, inR);
        outU[i] = q.U;
        outV[i] = q.V;
        outR[i] = q.R;
        return inU[i] * q.U + inV[i] * q.V + inR[i] * q.R;
    });
}

void AddDiskEquationData(CKernelArrays& s)
{
    CScopedPhase phase(s, EKernelTimer::AddDiskEquationData);
    ParallelForBlocks(s.d_DiskCount, s.m_StreamChunk, [&](int64_t i) {
        s.d_DiagUU[i] += s.d_StepDiagUU[i];
        s.d_DiagUV[i] += s.d_StepDiagUV[i];
        s.d_DiagUR[i] += s.d_StepDiagUR[i];
        s.d_DiagVV[i] += s.d_StepDiagVV[i];
        s.d_DiagVR[i] += s.d_StepDiagVR[i];
        s.d_DiagRR[i] += s.d_StepDiagRR[i];
        s.d_LoadU[i] += s.d_StepLoadU[i];
        s.d_LoadV[i] += s.d_StepLoadV[i];
        s.d_LoadR[i] += s.d_StepLoadR[i];
    });
}

void AddLineContactTermsToDisks(CKernelArrays& s)
{
    CScopedPhase phase(s, EKernelTimer::AddLineContactTerms);
    const int64_t n = s.d_DiskCount;
    const bool markRows = static_cast<int64_t>(s.m_SolveRowChanged.size()) >= n;
    // The rotational terms (shear springs of line contacts) only where they were sized.
    const size_t count = static_cast<size_t>(std::max(0, s.d_LineContactCount));
    const bool rotational = s.d_LineContactStiffnessUR.size() >= count && s.d_LineContactStiffnessVR.size() >= count &&
                            s.d_LineContactStiffnessRR.size() >= count && s.d_LineContactLoadR.size() >= count;
    // Each thread adds the entries of the disks of its own equal part, in entry order: a disk
    // listed twice gets its terms in the same order at any thread count, from one thread. The
    // entries are few, but their disks' blocks lie in the caches of the threads that last wrote
    // them, and one thread fetching them all one after the other took longer on eight threads than
    // on four (and three times as long as on one).
    const auto addPart = [&](int64_t first, int64_t last) {
        for (int32_t e = 0; e < s.d_LineContactCount; ++e)
        {
            const int32_t d = s.d_LineContactDisk[e];
            if (d < first || d >= last)
                continue;
            // Only a row whose terms change is marked (a later pass is solved near its marks).
            if (markRows && (s.d_LineContactStiffnessUU[e] != 0.0 || s.d_LineContactStiffnessUV[e] != 0.0 ||
                             s.d_LineContactStiffnessVV[e] != 0.0 || s.d_LineContactLoadU[e] != 0.0 ||
                             s.d_LineContactLoadV[e] != 0.0 ||
                             (rotational && (s.d_LineContactStiffnessUR[e] != 0.0 ||
                                             s.d_LineContactStiffnessVR[e] != 0.0 ||
                                             s.d_LineContactStiffnessRR[e] != 0.0 || s.d_LineContactLoadR[e] != 0.0))))
                s.m_SolveRowChanged[d] |= kSolveRowDiagonalChanged;
            s.d_DiagUU[d] += s.d_LineContactStiffnessUU[e];
            s.d_DiagUV[d] += s.d_LineContactStiffnessUV[e];
            s.d_DiagVV[d] += s.d_LineContactStiffnessVV[e];
            s.d_LoadU[d] += s.d_LineContactLoadU[e];
            s.d_LoadV[d] += s.d_LineContactLoadV[e];
            if (rotational)
            {
                s.d_DiagUR[d] += s.d_LineContactStiffnessUR[e];
                s.d_DiagVR[d] += s.d_LineContactStiffnessVR[e];
                s.d_DiagRR[d] += s.d_LineContactStiffnessRR[e];
                s.d_LoadR[d] += s.d_LineContactLoadR[e];
            }
        }
    };
    const int team = TeamForItems(n);
    if (team <= 1 || count == 0)
    {
        addPart(0, n);
        return;
    }
#pragma omp parallel num_threads(team)
    {
        NoteTeamThatFormed(s.d_LargestTeam);
        const int64_t threads = omp_get_num_threads(), t = omp_get_thread_num();
        addPart(n * t / threads, n * (t + 1) / threads);
    }
}

namespace
{

// The forward sweep of domain d, its disks in order, a cluster's together: rhs(i, entries, meta,
// lower) gets the product of row i's entries before i's cluster with y (final there: its own
// domain's earlier disks and the domains of lower colours) and returns the right side b_i; the
// sweep writes y = D_C^-1 b over the cluster (D_i^-1 b_i for a disk of its own), then done(i) runs
// for each of its disks. The disks of their own run in a loop with no call in it between the
// clusters (a call there would keep the compiler from holding the arrays' addresses and made the
// sweep half as slow again).
template <class Rhs, class Done>
[[gnu::always_inline]] inline void ForwardSweep(const CKernelArrays& s, int64_t d, CVec3* y, Rhs&& rhs, Done&& done)
{
    int64_t begin, end;
    DomainRange(s, d, begin, end);
    const CSolveEntry* const entries = s.m_SolveEntries.data();
    const CSolveRow* const rows = s.m_SolveRows.data();
    const CSolveBlock* const inverse = s.m_SolveInverse.data();
    const auto singles = [&](int64_t from, int64_t to) {
        for (int64_t i = from; i < to; ++i)
        {
            const CSolveRow& meta = rows[i];
            const CSolveEntry* const first = entries + meta.Start;
            const CVec3 bi =
                rhs(i, first, meta, EntriesProduct(first, first + meta.Lower, [y](int64_t j) { return y[j]; }));
            y[i] = SymmetricProduct(inverse[i], bi.U, bi.V, bi.R);
            done(i);
        }
    };
    if (!s.m_SolveClustered)
    {
        singles(begin, end);
        return;
    }
    const uint8_t* const size = s.m_SolveClusterSize.data();
    for (int64_t i = begin; i < end;)
    {
        int64_t run = i;
        while (run < end && size[run] == 1)
            ++run;
        singles(i, run);
        if (run == end)
            break;
        const int32_t c = size[run];
        CVec3 b[kSolveClusterMostDisks];
        for (int32_t m = 0; m < c; ++m)
        {
            const CSolveRow& meta = rows[run + m];
            const CSolveEntry* const first = entries + meta.Start;
            b[m] = rhs(run + m, first, meta,
                       EntriesProduct(first + meta.Own, first + meta.Lower, [y](int64_t j) { return y[j]; }));
        }
        SolveCluster(s, run, c, b, y);
        for (int32_t m = 0; m < c; ++m)
            done(run + m);
        i = run + c;
    }
}

// The backward sweep of domain d, its disks in reverse, a cluster's together: rhs(i, upper) gets the
// product of row i's entries after i's cluster with y (final there: its own domain's later disks and
// the domains of higher colours) and returns the right side b_i; the sweep writes y = D_C^-1 b over
// the cluster. The disks of their own run as in ForwardSweep.
template <class Rhs>
[[gnu::always_inline]] inline void BackwardSweep(const CKernelArrays& s, int64_t d, CVec3* y, Rhs&& rhs)
{
    int64_t begin, end;
    DomainRange(s, d, begin, end);
    const CSolveEntry* const entries = s.m_SolveEntries.data();
    const CSolveRow* const rows = s.m_SolveRows.data();
    const CSolveBlock* const inverse = s.m_SolveInverse.data();
    // The rows [from, to) in reverse.
    const auto singles = [&](int64_t from, int64_t to) {
        for (int64_t i = to - 1; i >= from; --i)
        {
            const CSolveRow& meta = rows[i];
            const CSolveEntry* const first = entries + meta.Start;
            const CVec3 bi =
                rhs(i, EntriesProduct(first + meta.Lower, first + meta.Inner, [y](int64_t j) { return y[j]; }));
            y[i] = SymmetricProduct(inverse[i], bi.U, bi.V, bi.R);
        }
    };
    if (!s.m_SolveClustered)
    {
        singles(begin, end);
        return;
    }
    const uint8_t* const size = s.m_SolveClusterSize.data();
    const int32_t* const clusterFirst = s.m_SolveClusterFirst.data();
    for (int64_t i = end; i > begin;)
    {
        int64_t run = i;
        while (run > begin && size[run - 1] == 1)
            --run;
        singles(run, i);
        if (run == begin)
            break;
        const int64_t cluster = clusterFirst[run - 1];
        const int32_t c = size[cluster];
        CVec3 b[kSolveClusterMostDisks];
        for (int32_t m = c - 1; m >= 0; --m)
        {
            const CSolveRow& meta = rows[cluster + m];
            const CSolveEntry* const first = entries + meta.Start;
            b[m] = rhs(cluster + m,
                       EntriesProduct(first + meta.Lower, first + meta.Inner, [y](int64_t j) { return y[j]; }));
        }
        SolveCluster(s, cluster, c, b, y);
        i = cluster;
    }
}

// The slots of m_SolveDomainEpoch per domain: one cache line each, so a thread publishing its
// domain's progress does not take the line from threads waiting on the next domain's.
inline constexpr int64_t kSolveEpochStride = 64 / sizeof(int64_t);

// The progress of domain d's sweeps, published to the threads of its neighbours.
inline std::atomic_ref<int64_t> DomainEpoch(const CKernelArrays& s, int64_t d)
{
    return std::atomic_ref<int64_t>(
        const_cast<int64_t&>(s.m_SolveDomainEpoch[static_cast<size_t>(d * kSolveEpochStride)]));
}

// Waits until every noted neighbour of domain d whose colour is below (upper: above) d's has
// reached the given epoch.
inline void WaitForNeighbours(const CKernelArrays& s, int64_t d, bool upper, int64_t epoch)
{
    const int32_t* const colour = s.m_SolveDomainColour.data();
    const int32_t* const neighbours = s.m_SolveDomainNeighbours.data() + d * kSolveDomainNeighbourSlots;
    for (int32_t m = 0; m < s.m_SolveDomainNeighbourCount[d]; ++m)
    {
        const int32_t e = neighbours[m];
        if (colour[e] == colour[d] || (colour[e] > colour[d]) != upper)
            continue;
        SpinUntil([&] { return DomainEpoch(s, e).load(std::memory_order_acquire) >= epoch; });
    }
}

// Waits until every domain whose backward results domain d's forward sweep reads across left-out
// entries (m_SolveDomainLeftOut) has reached the given epoch.
inline void WaitForLeftOut(const CKernelArrays& s, int64_t d, int64_t epoch)
{
    const int32_t* const listed = s.m_SolveDomainLeftOut.data() + d * kSolveDomainNeighbourSlots;
    for (int32_t m = 0; m < s.m_SolveDomainLeftOutCount[d]; ++m)
    {
        const int32_t e = listed[m];
        SpinUntil([&] { return DomainEpoch(s, e).load(std::memory_order_acquire) >= epoch; });
    }
}

// Forward sweeps of the thread's share of the domains in colour order: before(d) runs first, then
// the domain's sweep waits only for its noted neighbours of lower colours to reach `epoch`, then
// forward(d) runs and marks the domain with it. before(d) must write nothing the other domains'
// sweeps read.
template <class Before, class Forward>
void ForwardInColours(const CKernelArrays& s, const CDomainShare& share, int64_t epoch, Before&& before,
                      Forward&& forward)
{
    for (int32_t c = 0; c < share.Colours; ++c)
        share.ForColour(c, [&](int64_t d) {
            before(d);
            WaitForNeighbours(s, d, false, epoch);
            forward(d);
            DomainEpoch(s, d).store(epoch, std::memory_order_release);
        });
}

// How an iteration's forward sweeps meet the backward results they read across the couplings M
// leaves out (the entries after Inner), whose domains the colours do not order against each other.
enum class ELeftOut
{
    None,    // there are none
    Waits,   // every domain listed the domains its left-out entries reach and waits for them
    Barrier, // some domain's list did not fit: the whole team ends its backward sweeps first
};

// True when every domain's left-out entries reach no more domains than its list holds.
inline bool LeftOutListed(const CKernelArrays& s, int64_t domains)
{
    for (int64_t d = 0; d < domains; ++d)
        if (s.m_SolveDomainLeftOutCount[d] > kSolveDomainNeighbourSlots)
            return false;
    return true;
}

// Sweep number `sweep`, run by every thread of the team: the backward sweeps of its share of the
// domains in reverse colour order, each waiting only for its noted neighbours of higher colours to
// finish theirs (epoch 2·sweep + 1), then the forward sweeps in colour order, each waiting for its
// neighbours of lower colours to finish theirs (epoch 2·sweep + 2) and, across left-out entries,
// for the listed domains to finish their backward sweeps. A domain of the lowest colour that reads
// no backward result across a left-out entry runs its forward sweep at once after its backward one:
// that waits for nothing. Any other forward sweep waits until after all of its thread's backward
// sweeps, which wait only for backward sweeps, so no thread waits for work queued behind a wait of
// its own. The team waits at the end, before the next kernel writes what these sweeps read.
template <class Backward, class Forward>
void BackwardThenForward(const CKernelArrays& s, const CDomainShare& share, CTeamBarrier& barrier, int64_t sweep,
                         ELeftOut leftOut, Backward&& backward, Forward&& forward)
{
    const int64_t backwardDone = 2 * sweep + 1, forwardDone = 2 * sweep + 2;
    const int32_t* const leftOutCount = s.m_SolveDomainLeftOutCount.data();
    const auto follows = [&](int64_t d) {
        return leftOut == ELeftOut::None || (leftOut == ELeftOut::Waits && leftOutCount[d] == 0);
    };
    for (int32_t c = share.Colours - 1; c >= 0; --c)
        share.ForColour(c, [&](int64_t d) {
            WaitForNeighbours(s, d, true, backwardDone);
            backward(d);
            const bool follow = c == 0 && follows(d);
            if (follow)
                forward(d);
            DomainEpoch(s, d).store(follow ? forwardDone : backwardDone, std::memory_order_release);
        });
    if (leftOut == ELeftOut::Barrier)
        barrier.Wait(share.Team);
    for (int32_t c = 0; c < share.Colours; ++c)
        share.ForColour(c, [&](int64_t d) {
            if (c == 0 && follows(d))
                return;
            if (leftOut == ELeftOut::Waits)
                WaitForLeftOut(s, d, backwardDone);
            WaitForNeighbours(s, d, false, forwardDone);
            forward(d);
            DomainEpoch(s, d).store(forwardDone, std::memory_order_release);
        });
    barrier.Wait(share.Team);
}

// x in the solve's order, run by every thread of the team: the solution of the disks' arrays times
// factor (the start of a step of another length; 1 otherwise) into m_SolveSolution.
void GatherSolution(CKernelArrays& s, const CDomainShare& share, CTeamBarrier& barrier, double factor)
{
    const double* const xu = s.d_DiskDisplacementX.data();
    const double* const xv = s.d_DiskDisplacementY.data();
    const double* const xr = s.d_DiskRotation.data();
    const int32_t* const order = s.m_SolveOrder.data();
    CVec3* const x = s.m_SolveSolution.data();
    share.ForAll([&](int64_t d) {
        int64_t begin, end;
        DomainRange(s, d, begin, end);
        for (int64_t k = begin; k < end; ++k)
        {
            const int32_t i = order[k];
            x[k] = {xu[i] * factor, xv[i] * factor, xr[i] * factor};
        }
    });
    barrier.Wait(share.Team);
}

// The solution back into the disks' arrays, the thread's share of it.
void ScatterSolution(CKernelArrays& s, const CDomainShare& share)
{
    double* const xu = s.d_DiskDisplacementX.data();
    double* const xv = s.d_DiskDisplacementY.data();
    double* const xr = s.d_DiskRotation.data();
    const int32_t* const order = s.m_SolveOrder.data();
    const CVec3* const x = s.m_SolveSolution.data();
    share.ForAll([&](int64_t d) {
        int64_t begin, end;
        DomainRange(s, d, begin, end);
        for (int64_t k = begin; k < end; ++k)
        {
            const int32_t i = order[k];
            xu[i] = x[k].U;
            xv[i] = x[k].V;
            xr[i] = x[k].R;
        }
    });
}

// The rows a later pass solves first (see SolveKernelSystem): the rows marked in m_SolveRowChanged,
// grown kSolveLocalLayers layers along the entries of the compact rows, and the rows one layer
// further, which stay held. Lists them per domain (m_SolveLocalRows) and leaves m_SolveLocalLayer
// zero again. Run on the calling thread before the layout turns a colour, over the rows of the
// layout the pass keeps: a contact the pass closed has both its disks marked, so its new entry
// reaches no row the lists miss. Returns the rows to solve: 0 where none is marked or more than
// `most` would be.
int64_t MarkLocalRows(CKernelArrays& s, int64_t most)
{
    const int64_t n = s.d_DiskCount;
    uint8_t* const layer = s.m_SolveLocalLayer.data();
    int32_t* const frontier = s.m_SolveLocalFrontier.data();
    const int32_t* const position = s.m_SolvePosition.data();
    const CSolveEntry* const entries = s.m_SolveEntries.data();
    int64_t count = 0;
    for (int64_t i = 0; i < n; ++i)
        if (s.m_SolveRowChanged[static_cast<size_t>(i)] != 0)
        {
            const int32_t k = position[i];
            layer[k] = 1;
            frontier[count++] = k;
        }
    if (count == 0)
        return 0;
    constexpr int32_t held = kSolveLocalLayers + 2;
    int64_t begin = 0, solved = 0;
    for (int32_t next = 2; next <= held; ++next)
    {
        const int64_t end = count;
        if (end > most)
        {
            for (int64_t f = 0; f < count; ++f)
                layer[frontier[f]] = 0;
            return 0;
        }
        solved = end;
        for (int64_t f = begin; f < end; ++f)
        {
            const CSolveRow& meta = s.m_SolveRows[static_cast<size_t>(frontier[f])];
            for (const CSolveEntry* e = entries + meta.Start; e < entries + meta.Start + meta.Count; ++e)
                if (layer[e->Column] == 0)
                {
                    layer[e->Column] = static_cast<uint8_t>(next);
                    frontier[count++] = e->Column;
                }
        }
        begin = end;
    }
    // The lists, domain by domain in order; only the domains the layers reached are looked through
    // (noted first in m_SolveLocalDomainHeld, which the lists then take over).
    const int64_t domains = SolveDomainCount(n);
    int32_t* const rows = s.m_SolveLocalRows.data();
    int32_t* const reached = s.m_SolveLocalDomainHeld.data();
    std::fill(reached, reached + domains, 0);
    for (int64_t f = 0; f < count; ++f)
        reached[frontier[f] / kSolveDomainDisks] = 1;
    int32_t listed = 0;
    for (int64_t d = 0; d < domains; ++d)
    {
        s.m_SolveLocalDomainStart[d] = listed;
        if (reached[d] == 0)
        {
            s.m_SolveLocalDomainHeld[d] = listed;
            continue;
        }
        int64_t first, last;
        DomainRange(s, d, first, last);
        for (int64_t k = first; k < last; ++k)
            if (layer[k] != 0 && layer[k] < held)
                rows[listed++] = static_cast<int32_t>(k);
        s.m_SolveLocalDomainHeld[d] = listed;
        for (int64_t k = first; k < last; ++k)
            if (layer[k] != 0)
            {
                if (layer[k] == held)
                    rows[listed++] = static_cast<int32_t>(k);
                layer[k] = 0;
            }
    }
    s.m_SolveLocalDomainStart[domains] = listed;
    return solved;
}

// What the team's threads share of one solve.
struct CSolveShared
{
    bool Resume = false;     // go on from CKernelArrays::m_SolveResumePoint
    double StartScale = 1.0; // the factor a fresh solve's start is scaled by first
    int64_t LocalRows = 0;   // the rows solved first near the pass's changes (0: none)
    CSolveReport Report;
    double Rho = 0.0;
    int64_t Sweeps = 0;
    CSolveResumePoint Next; // where this solve stopped
    CTeamBarrier Barrier;
};

// The compact rows of domain d: all of them for a new layout, else those the open-close kernels
// marked, each at new room after the rows (from m_SolveDomainMoved).
void BuildDomainRows(CKernelArrays& s, int64_t d, bool reuse)
{
    int64_t begin, end;
    DomainRange(s, d, begin, end);
    const int32_t* const order = s.m_SolveOrder.data();
    int64_t start = reuse ? s.m_SolveDomainMoved[d] : s.m_SolveDomainStart[d];
    if (!reuse)
        s.m_SolveDomainLeftOutCount[d] = 0;
    for (int64_t i = begin; i < end; ++i)
    {
        if (!reuse)
        {
            BuildCompactRow(s, i, start);
            start += s.m_SolveRows[static_cast<size_t>(i)].Count;
        }
        else if (s.m_SolveRowChanged[order[i]] & kSolveRowEntriesChanged)
        {
            BuildCompactRow(s, i, start);
            start += RowRoom(s, order[i]);
        }
    }
}

// The compact rows of the thread's domains (all, or the changed ones), D^-1, -g = F - Kx and
// F·D^-1·F per disk; then r = -(D + L)^-1 g, z = D r, p = z and r·z. Leaves the per-domain sums in
// the scratch buffer: r·z and F·D^-1·F in pairs, the entries M holds and the used ones in counts.
// Each domain's rows, residual and forward sweep follow each other, the sweep reading the rows the
// residual has just read: a domain's rows and residual are its own, read by no other domain's
// forward sweep (which reads lower colours only), so the team needs no wait between them.
void StartIteration(CKernelArrays& s, const CDomainShare& share, CTeamBarrier& barrier, bool reuse, int64_t epoch)
{
    const int64_t domains = SolveDomainCount(s.d_DiskCount);
    double* const pairs = s.m_ReductionScratch.data() + domains;
    double* const counts = s.m_ReductionScratch.data() + 3 * domains;
    const CVec3* const x = s.m_SolveSolution.data();
    const int32_t* const order = s.m_SolveOrder.data();
    CVec3* const r = s.m_SolveResidual.data();
    CVec3* const z = s.m_SolvePreconditioned.data();
    CVec3* const p = s.m_SolveDirection.data();
    const CSolveBlock* const diagonal = s.m_SolveDiagonal.data();
    const bool clustered = s.m_SolveClustered;
    const auto residual = [&](int64_t d) {
        int64_t begin, end;
        DomainRange(s, d, begin, end);
        // The domain's rows are laid out before any is used: the copy reads the assembly's eighteen
        // block arrays, and the residual pass after it streams the solve's own arrays, fewer streams
        // at a time than one pass doing both.
        BuildDomainRows(s, d, reuse);
        int64_t inner = 0, used = 0;
        double fmf = 0.0, energy = 0.0;
        const auto x0 = [x](int64_t j) { return x[j]; };
        const bool inertia = s.d_TimeStep > 0.0 && static_cast<int64_t>(s.d_DiskMassTerm.size()) >= s.d_DiskCount &&
                             static_cast<int64_t>(s.d_DiskInertiaTerm.size()) >= s.d_DiskCount;
        bool clusterChanged = false;
        int64_t clusterBytes = 0;
        for (int64_t k = begin; k < end; ++k)
        {
            const int64_t i = order[k];
            const uint8_t changed = s.m_SolveRowChanged[i];
            if (!reuse || (changed & kSolveRowDiagonalChanged))
                InvertDiagonalBlock(s, i, k);
            s.m_SolveRowChanged[i] = 0;
            // A cluster's block is inverted again once its last disk's row is ready, where any of
            // its rows changed.
            int64_t cluster;
            const int32_t c = ClusterAt(s, k, cluster);
            clusterChanged = (k != cluster && clusterChanged) || !reuse || changed != 0;
            if (c > 1 && k == cluster + c - 1)
            {
                if (clusterChanged && !FactorClusterBlock(s, cluster))
                    DissolveCluster(s, cluster);
                else
                    clusterBytes += ClusterBytes(s, cluster);
            }
            const CSolveRow& meta = s.m_SolveRows[static_cast<size_t>(k)];
            inner += meta.Inner;
            used += meta.Count;
            const CVec3 own = x[k];
            const CVec3 kx = CompactRowProduct(s, k, x0);
            r[k] = {s.d_LoadU[i] - kx.U, s.d_LoadV[i] - kx.V, s.d_LoadR[i] - kx.R};
            if (inertia)
                energy +=
                    (s.d_DiskMassTerm[i] * (own.U * own.U + own.V * own.V) + s.d_DiskInertiaTerm[i] * own.R * own.R) /
                    s.d_TimeStep;
            const CVec3 f = ApplyInverseDiagonal(s, k, s.d_LoadU[i], s.d_LoadV[i], s.d_LoadR[i]);
            fmf += s.d_LoadU[i] * f.U + s.d_LoadV[i] * f.V + s.d_LoadR[i] * f.R;
        }
        counts[d] = static_cast<double>(inner);
        counts[domains + d] = static_cast<double>(used);
        counts[2 * domains + d] = energy;
        counts[3 * domains + d] = static_cast<double>(clusterBytes);
        pairs[2 * d + 1] = fmf;
    };
    ForwardInColours(s, share, epoch, residual, [&](int64_t d) {
        ForwardSweep(
            s, d, r,
            [&](int64_t i, const CSolveEntry*, const CSolveRow&, const CVec3& lower) __attribute__((always_inline)) {
                return CVec3{r[i].U - lower.U, r[i].V - lower.V, r[i].R - lower.R};
            },
            [](int64_t) {});
        int64_t begin, end;
        DomainRange(s, d, begin, end);
        double rz = 0.0;
        for (int64_t i = begin; i < end; ++i)
        {
            z[i] = clustered ? ClusterRowProduct(s, i, r) : SymmetricProduct(diagonal[i], r[i].U, r[i].V, r[i].R);
            p[i] = z[i];
            rz += Dot(r[i], z[i]);
        }
        pairs[2 * d] = rz;
    });
    barrier.Wait(share.Team);
}

// One iteration's sweeps, run by every thread of the team: p = z + beta p (the first direction
// is z itself, turn false) as the backward sweep reaches each row; t = (D + U)^-1 p in z and U t
// in q; then w = (D + L)^-1 (U t + E t) in q. Returns p·Ap = p·(t + w).
double SweepDirection(CKernelArrays& s, const CDomainShare& share, CTeamBarrier& barrier, int64_t sweep,
                      ELeftOut leftOut, bool turn, double beta)
{
    const int64_t domains = SolveDomainCount(s.d_DiskCount);
    double* const sums = s.m_ReductionScratch.data();
    CVec3* const z = s.m_SolvePreconditioned.data();
    CVec3* const p = s.m_SolveDirection.data();
    CVec3* const q = s.m_SolveProduct.data();
    BackwardThenForward(
        s, share, barrier, sweep, leftOut,
        [&](int64_t d) {
            BackwardSweep(
                s, d, z, [&](int64_t i, const CVec3& upper) __attribute__((always_inline)) {
                    if (turn)
                        p[i] = {z[i].U + beta * p[i].U, z[i].V + beta * p[i].V, z[i].R + beta * p[i].R};
                    q[i] = upper;
                    return CVec3{p[i].U - upper.U, p[i].V - upper.V, p[i].R - upper.R};
                });
        },
        [&](int64_t d) {
            double sum = 0.0;
            ForwardSweep(
                s, d, q,
                [&](int64_t i, const CSolveEntry* row, const CSolveRow& meta, const CVec3& lower)
                    __attribute__((always_inline)) {
                        const CVec3 left =
                            EntriesProduct(row + meta.Inner, row + meta.Count, [z](int64_t j) { return z[j]; });
                        return CVec3{q[i].U + left.U - lower.U, q[i].V + left.V - lower.V, q[i].R + left.R - lower.R};
                    },
                [&](int64_t i) __attribute__((always_inline)) {
                    const CVec3 w = q[i];
                    sum += p[i].U * (z[i].U + w.U) + p[i].V * (z[i].V + w.V) + p[i].R * (z[i].R + w.R);
                });
            sums[d] = sum;
        });
    return DomainTotal(domains, sums, 1, 0);
}

// x += alpha t, r -= alpha (t + w), z = D r over the thread's domains, run by every thread of the
// team; returns r·z. Track: also (D + U) x += alpha p, and in work -((D + U) x)·r (x·g, see
// CSolveEnergyDrops).
template <bool Track>
double UpdateSolution(CKernelArrays& s, const CDomainShare& share, CTeamBarrier& barrier, double alpha, double& work)
{
    const int64_t domains = SolveDomainCount(s.d_DiskCount);
    double* const pairs = s.m_ReductionScratch.data() + domains;
    CVec3* const x = s.m_SolveSolution.data();
    CVec3* const r = s.m_SolveResidual.data();
    CVec3* const z = s.m_SolvePreconditioned.data();
    const CVec3* const q = s.m_SolveProduct.data();
    const CVec3* const p = s.m_SolveDirection.data();
    CVec3* const upper = s.m_SolveUpperSolution.data();
    const CSolveBlock* const diagonal = s.m_SolveDiagonal.data();
    const bool clustered = s.m_SolveClustered;
    const uint8_t* const size = s.m_SolveClusterSize.data();
    share.ForAll([&](int64_t d) {
        int64_t begin, end;
        DomainRange(s, d, begin, end);
        double sum = 0.0, upperR = 0.0;
        const auto track = [&](int64_t i) {
            if constexpr (Track)
            {
                upper[i] = {upper[i].U + alpha * p[i].U, upper[i].V + alpha * p[i].V, upper[i].R + alpha * p[i].R};
                upperR += Dot(upper[i], r[i]);
            }
        };
        const auto singles = [&](int64_t from, int64_t to) {
            for (int64_t i = from; i < to; ++i)
            {
                sum += UpdateRow(alpha, x[i].U, x[i].V, x[i].R, r[i], z[i], q[i], diagonal[i]);
                track(i);
            }
        };
        if (!clustered)
            singles(begin, end);
        else
            for (int64_t i = begin; i < end;)
            {
                int64_t run = i;
                while (run < end && size[run] == 1)
                    ++run;
                singles(i, run);
                if (run == end)
                    break;
                const int32_t c = size[run];
                // A cluster's residuals all move before D_C r takes them.
                for (int64_t k = run; k < run + c; ++k)
                {
                    const CVec3 t = z[k], w = q[k];
                    x[k] = {x[k].U + alpha * t.U, x[k].V + alpha * t.V, x[k].R + alpha * t.R};
                    r[k] = {r[k].U - alpha * (t.U + w.U), r[k].V - alpha * (t.V + w.V), r[k].R - alpha * (t.R + w.R)};
                }
                for (int64_t k = run; k < run + c; ++k)
                {
                    z[k] = ClusterRowProduct(s, k, r);
                    sum += Dot(r[k], z[k]);
                    track(k);
                }
                i = run + c;
            }
        pairs[2 * d] = sum;
        pairs[2 * d + 1] = upperR;
    });
    barrier.Wait(share.Team);
    if constexpr (Track)
        work = -DomainTotal(domains, pairs, 2, 1);
    return DomainTotal(domains, pairs, 2, 0);
}

// The lists of MarkLocalRows: per domain its rows solved first, ascending, then its held rows the
// solved ones reach.
struct CLocalRows
{
    const int32_t* Rows;
    const int32_t* Start;
    const int32_t* Held;
    explicit CLocalRows(const CKernelArrays& s)
        : Rows(s.m_SolveLocalRows.data()), Start(s.m_SolveLocalDomainStart.data()),
          Held(s.m_SolveLocalDomainHeld.data())
    {
    }
    template <class Fn> void Solved(int64_t d, Fn&& fn) const
    {
        for (int32_t m = Start[d]; m < Held[d]; ++m)
            fn(static_cast<int64_t>(Rows[m]));
    }
    template <class Fn> void SolvedBackward(int64_t d, Fn&& fn) const
    {
        for (int32_t m = Held[d] - 1; m >= Start[d]; --m)
            fn(static_cast<int64_t>(Rows[m]));
    }
    template <class Fn> void HeldRows(int64_t d, Fn&& fn) const
    {
        for (int32_t m = Held[d]; m < Start[d + 1]; ++m)
            fn(static_cast<int64_t>(Rows[m]));
    }
};

// The rows the open-close kernels marked, built again with their diagonal blocks inverted where
// marked, and every mark cleared, as any start does, over the thread's share of the domains; run by
// every thread of the team.
void RefreshChangedRows(CKernelArrays& s, const CDomainShare& share, CTeamBarrier& barrier)
{
    const int32_t* const order = s.m_SolveOrder.data();
    share.ForAll([&](int64_t d) {
        BuildDomainRows(s, d, true);
        int64_t begin, end;
        DomainRange(s, d, begin, end);
        for (int64_t k = begin; k < end; ++k)
        {
            const int32_t i = order[k];
            if (s.m_SolveRowChanged[i] & kSolveRowDiagonalChanged)
                InvertDiagonalBlock(s, i, k);
            s.m_SolveRowChanged[i] = 0;
        }
    });
    barrier.Wait(share.Team);
}

// The start of the iterations over the rows solved first, run by every thread of the team on the
// refreshed rows: over the solved rows -g = F - Kx with the rest of x held, then r = -(D + L)^-1 g
// swept over them alone, z = D r, p = z. The held rows they reach get zero vectors, which no sweep
// over the solved rows writes. Leaves r·z and F·D^-1·F per domain in pairs and the used entries of
// the solved rows in counts, as StartIteration does.
void StartLocalIteration(CKernelArrays& s, const CDomainShare& share, CTeamBarrier& barrier, int64_t epoch)
{
    const int64_t domains = SolveDomainCount(s.d_DiskCount);
    double* const pairs = s.m_ReductionScratch.data() + domains;
    double* const counts = s.m_ReductionScratch.data() + 3 * domains;
    const CVec3* const x = s.m_SolveSolution.data();
    const int32_t* const order = s.m_SolveOrder.data();
    CVec3* const r = s.m_SolveResidual.data();
    CVec3* const z = s.m_SolvePreconditioned.data();
    CVec3* const p = s.m_SolveDirection.data();
    CVec3* const q = s.m_SolveProduct.data();
    const CSolveBlock* const diagonal = s.m_SolveDiagonal.data();
    const CLocalRows local(s);
    const auto start = [&](int64_t d) {
        double fmf = 0.0;
        int64_t used = 0;
        local.Solved(d, [&](int64_t k) {
            const int32_t i = order[k];
            const CVec3 kx = CompactRowProduct(s, k, [x](int64_t j) { return x[j]; });
            r[k] = {s.d_LoadU[i] - kx.U, s.d_LoadV[i] - kx.V, s.d_LoadR[i] - kx.R};
            const CVec3 f = ApplyInverseDiagonal(s, k, s.d_LoadU[i], s.d_LoadV[i], s.d_LoadR[i]);
            fmf += s.d_LoadU[i] * f.U + s.d_LoadV[i] * f.V + s.d_LoadR[i] * f.R;
            used += s.m_SolveRows[static_cast<size_t>(k)].Count;
        });
        local.HeldRows(d, [&](int64_t k) { r[k] = z[k] = p[k] = q[k] = CVec3{0.0, 0.0, 0.0}; });
        pairs[2 * d + 1] = fmf;
        counts[d] = static_cast<double>(used);
    };
    ForwardInColours(s, share, epoch, start, [&](int64_t d) {
        double rz = 0.0;
        local.Solved(d, [&](int64_t k) {
            const CSolveRow& meta = s.m_SolveRows[static_cast<size_t>(k)];
            const CSolveEntry* const row = s.m_SolveEntries.data() + meta.Start;
            const CVec3 lower = EntriesProduct(row, row + meta.Lower, [r](int64_t j) { return r[j]; });
            r[k] = ApplyInverseDiagonal(s, k, r[k].U - lower.U, r[k].V - lower.V, r[k].R - lower.R);
            z[k] = SymmetricProduct(diagonal[k], r[k].U, r[k].V, r[k].R);
            p[k] = z[k];
            rz += Dot(r[k], z[k]);
        });
        pairs[2 * d] = rz;
    });
    barrier.Wait(share.Team);
}

// SweepDirection over the solved rows alone (their held neighbours' vectors stay zero); every
// domain still marks its sweeps done, so the waits hold as over the whole system.
double LocalSweepDirection(CKernelArrays& s, const CDomainShare& share, CTeamBarrier& barrier, int64_t sweep,
                           ELeftOut leftOut, bool turn, double beta)
{
    const int64_t domains = SolveDomainCount(s.d_DiskCount);
    double* const sums = s.m_ReductionScratch.data();
    CVec3* const z = s.m_SolvePreconditioned.data();
    CVec3* const p = s.m_SolveDirection.data();
    CVec3* const q = s.m_SolveProduct.data();
    const CSolveEntry* const entries = s.m_SolveEntries.data();
    const CLocalRows local(s);
    BackwardThenForward(
        s, share, barrier, sweep, leftOut,
        [&](int64_t d) {
            local.SolvedBackward(d, [&](int64_t k) {
                const CSolveRow& meta = s.m_SolveRows[static_cast<size_t>(k)];
                const CSolveEntry* const row = entries + meta.Start;
                const CVec3 upper = EntriesProduct(row + meta.Lower, row + meta.Inner, [z](int64_t j) { return z[j]; });
                if (turn)
                    p[k] = {z[k].U + beta * p[k].U, z[k].V + beta * p[k].V, z[k].R + beta * p[k].R};
                q[k] = upper;
                z[k] = ApplyInverseDiagonal(s, k, p[k].U - upper.U, p[k].V - upper.V, p[k].R - upper.R);
            });
        },
        [&](int64_t d) {
            double sum = 0.0;
            local.Solved(d, [&](int64_t k) {
                const CSolveRow& meta = s.m_SolveRows[static_cast<size_t>(k)];
                const CSolveEntry* const row = entries + meta.Start;
                const CVec3 lower = EntriesProduct(row, row + meta.Lower, [q](int64_t j) { return q[j]; });
                const CVec3 left = EntriesProduct(row + meta.Inner, row + meta.Count, [z](int64_t j) { return z[j]; });
                const CVec3 w = ApplyInverseDiagonal(s, k, q[k].U + left.U - lower.U, q[k].V + left.V - lower.V,
                                                     q[k].R + left.R - lower.R);
                q[k] = w;
                sum += p[k].U * (z[k].U + w.U) + p[k].V * (z[k].V + w.V) + p[k].R * (z[k].R + w.R);
            });
            sums[d] = sum;
        });
    return DomainTotal(domains, sums, 1, 0);
}

// UpdateSolution<false> over the solved rows alone.
double LocalUpdateSolution(CKernelArrays& s, const CDomainShare& share, CTeamBarrier& barrier, double alpha)
{
    const int64_t domains = SolveDomainCount(s.d_DiskCount);
    double* const pairs = s.m_ReductionScratch.data() + domains;
    CVec3* const x = s.m_SolveSolution.data();
    CVec3* const r = s.m_SolveResidual.data();
    CVec3* const z = s.m_SolvePreconditioned.data();
    const CVec3* const q = s.m_SolveProduct.data();
    const CSolveBlock* const diagonal = s.m_SolveDiagonal.data();
    const CLocalRows local(s);
    share.ForAll([&](int64_t d) {
        double sum = 0.0;
        local.Solved(d, [&](int64_t k) {
            sum += UpdateRow(alpha, x[k].U, x[k].V, x[k].R, r[k], z[k], q[k], diagonal[k]);
        });
        pairs[2 * d] = sum;
    });
    barrier.Wait(share.Team);
    return DomainTotal(domains, pairs, 2, 0);
}

// The share of the domains a thread takes in the iterations over the rows solved first: its own
// share where those rows are many, else every domain on the team's first thread while the others
// only meet the team's waits, as a system of fewer than kParallelSolveMinimumBlocks reduction blocks
// is solved faster by one thread than by a team.
CDomainShare LocalShareOfThread(const CKernelArrays& s, int thread, int team, int64_t rows)
{
    if (team <= 1 || ReductionBlockCount(rows) >= kParallelSolveMinimumBlocks)
        return ShareOfThread(s, thread, team);
    CDomainShare share = ShareOfThread(s, 0, 1);
    share.Thread = thread;
    share.Team = team;
    if (thread != 0)
        for (int32_t c = 0; c < share.Colours; ++c)
            share.First[c] = share.End[c];
    return share;
}

// The iterations over the rows solved first (see SolveKernelSystem), run by every thread of the
// team on the gathered x, until their own g·z is within kSolveLocalStopShare of the bound (or its
// round-off floor) or they break down, which the start over the whole system after them then
// meets. all: the thread's share of every domain, whose changed rows it refreshes; share: its share
// of the iterations (LocalShareOfThread). Returns the iterations; entries: the used entries of the
// solved rows. The team waits at the end, before that start writes the sums these iterations read.
int64_t SolveNearChanges(CKernelArrays& s, const CDomainShare& all, const CDomainShare& share, CTeamBarrier& barrier,
                         int64_t limit, int64_t& sweep, int64_t& entries)
{
    const int64_t domains = SolveDomainCount(s.d_DiskCount);
    RefreshChangedRows(s, all, barrier);
    StartLocalIteration(s, share, barrier, 2 * sweep + 2);
    ++sweep;
    const double* const pairs = s.m_ReductionScratch.data() + domains;
    double rho = DomainTotal(domains, pairs, 2, 0);
    const double fmf = DomainTotal(domains, pairs, 2, 1);
    entries = static_cast<int64_t>(DomainTotal(domains, s.m_ReductionScratch.data() + 3 * domains, 1, 0));
    const CSolveBounds bounds(s, rho, fmf, 0.0);
    const double target = std::max(kSolveLocalStopShare * bounds.Stop, bounds.RoundOff);
    ELeftOut leftOut = ELeftOut::None;
    for (int64_t d = 0; d < domains && leftOut == ELeftOut::None; ++d)
        if (s.m_SolveDomainLeftOutCount[d] > 0)
            leftOut = LeftOutListed(s, domains) ? ELeftOut::Waits : ELeftOut::Barrier;
    int64_t iterations = 0;
    double beta = 0.0;
    while (std::isfinite(rho) && rho > target && iterations < limit)
    {
        const double pq = LocalSweepDirection(s, share, barrier, sweep++, leftOut, iterations > 0, beta);
        if (!(pq > 0.0) || !std::isfinite(pq) || !std::isfinite(rho / pq))
            break;
        const double next = LocalUpdateSolution(s, share, barrier, rho / pq);
        ++iterations;
        if (!(next >= 0.0) || !std::isfinite(next))
            break;
        beta = next / rho;
        rho = next;
    }
    barrier.Wait(share.Team);
    return iterations;
}

// The conjugate-gradient iterations from the started state (rho = r·z), run by every thread of
// the team; every thread takes the same decisions. Counts the iterations into report and returns
// the status; rho ends as the last residual product and beta as the next direction's. resumed: the
// state is where an earlier solve stopped, and its direction p turns with beta from the first
// iteration on.
ESolveStatus Iterate(CKernelArrays& s, const CDomainShare& share, CTeamBarrier& barrier, const CSolveBounds& bounds,
                     int64_t limit, ELeftOut leftOut, bool resumed, int64_t& sweep, double& rho, double& beta,
                     CSolveEnergyDrops& drops, CSolveReport& report)
{
    const bool first = share.Thread == 0;
    for (;;)
    {
        if (!bounds.StopsOnWork(rho))
        {
            if (bounds.Stops(rho, drops))
                break;
        }
        else if (rho <= bounds.Stop && (!drops.Tracking || drops.Work <= bounds.WorkBudget(drops)) &&
                 drops.CheckedAt != report.Iterations)
        {
            // Where g·z allows a stop, the work is taken on the residual itself, then kept by the
            // iterations and taken again before they stop on it.
            const CWorkCheck check = CheckWork(s, share, barrier, drops, report);
            if (bounds.Stops(rho, drops))
                break;
            if (bounds.ScalesNearBudget(rho, drops, check))
            {
                ScaleToNoWork(s, share, barrier, check, drops);
                report.ScaledNearBudget = true;
                break;
            }
        }
        if (report.Iterations >= limit)
            return ESolveStatus::IterationLimit;
        double pq = 0.0;
        {
            CTeamPhase phase(s, EKernelTimer::SolveMatrixProduct, first);
            pq = SweepDirection(s, share, barrier, sweep++, leftOut, resumed || report.Iterations > 0, beta);
        }
        if (!std::isfinite(pq))
            return ESolveStatus::NotFinite;
        // Once g·z is within its bound, a direction that round-off has emptied ends the solve.
        if (pq <= 0.0)
            return rho <= bounds.Stop ? ESolveStatus::Converged : ESolveStatus::Breakdown;
        const double alpha = rho / pq;
        if (!std::isfinite(alpha))
            return rho <= bounds.Stop ? ESolveStatus::Converged : ESolveStatus::NotFinite;
        double rhoNext = 0.0, work = 0.0;
        {
            CTeamPhase phase(s, EKernelTimer::SolveUpdateSolution, first);
            rhoNext = drops.Tracking ? UpdateSolution<true>(s, share, barrier, alpha, work)
                                     : UpdateSolution<false>(s, share, barrier, alpha, work);
        }
        ++report.Iterations;
        drops.Add(alpha * rho);
        if (drops.Tracking)
            drops.Work = work;
        if (!std::isfinite(rhoNext))
        {
            rho = rhoNext;
            return ESolveStatus::NotFinite;
        }
        if (bounds.Indefinite(rhoNext))
        {
            rho = rhoNext;
            return ESolveStatus::Breakdown;
        }
        beta = rhoNext / rho;
        rho = rhoNext;
    }
    return ESolveStatus::Converged;
}

// The whole solve, run by every thread of the team (or the calling thread alone). Each kernel is
// shared among the team; its domain sums are written to a scratch buffer and every thread adds
// them in domain order (DomainTotal). Kernels that sum alternate between two buffers, so a thread
// still adding one sum never meets the next kernel's partial sums. The scratch buffer holds, per
// domain: p·Ap (domains values); r·z and F·D^-1·F, later r·z and ((D + U) x)·r (2·domains); the
// entries M holds, the used ones and x0·K_m·x0 of the start (3·domains), later x·g, x·F and the
// round-off scale of the checks on the residual.
//
// The conjugate gradients run on the system split by the preconditioner (Eisenstat's form): with
// M = (D + L) D^-1 (D + U) and K = D + L + U + E (E: the couplings M leaves out), they solve
// A y = (D + L)^-1 F for A = (D + L)^-1 K (D + U)^-1, preconditioned by D, with x = (D + U)^-1 y.
// A p = t + (D + L)^-1 (U t + E t) with t = (D + U)^-1 p: one backward and one forward sweep that
// read every entry once, where M^-1 K p took a product and two sweeps. The residual r = -(D + L)^-1 g
// and z = D r give r·z = g·M^-1 g, the same g·z and the same iterations as conjugate gradients on K
// preconditioned by M; x moves by alpha t.
void SolveInTeam(CKernelArrays& s, int64_t limit, bool reuse, CSolveShared& shared)
{
    const int64_t n = s.d_DiskCount;
    const int64_t domains = SolveDomainCount(n);
    const bool first = omp_get_thread_num() == 0;
    const int team = omp_get_num_threads();
    NoteTeamThatFormed(s.d_LargestTeam);
    CTeamBarrier& barrier = shared.Barrier;
    // Every thread numbers the sweeps alike, on from the last solve's, so epochs only grow.
    int64_t sweep = s.m_SolveSweeps;
    // A solve that goes on starts where the last one stopped; any other lays out and starts afresh.
    const CSolveResumePoint& from = s.m_SolveResumePoint;
    double firstRho = from.FirstProduct, rho = from.Product, fmf = from.LoadProduct, beta = from.Beta;
    CSolveEnergyDrops drops = shared.Resume ? from.Drops : CSolveEnergyDrops{};
    CSolveReport report;
    report.Entries = from.Entries;
    report.InnerEntries = from.InnerEntries;
    if (!shared.Resume)
    {
        {
            CTeamPhase phase(s, EKernelTimer::SolveLayout, first);
            LayOutRows(s, {nullptr, nullptr, 0, omp_get_thread_num(), team}, barrier, reuse);
        }
        const CDomainShare share = ShareOfThread(s, omp_get_thread_num(), team);
        {
            CTeamPhase phase(s, EKernelTimer::SolveInitial, first);
            GatherSolution(s, share, barrier, shared.StartScale);
        }
        // A later pass solves near its changes first; the start over the whole system then checks
        // its stop there and the iterations go on from it.
        if (shared.LocalRows > 0)
        {
            CTeamPhase phase(s, EKernelTimer::SolveLocal, first);
            const CDomainShare near = LocalShareOfThread(s, omp_get_thread_num(), team, shared.LocalRows);
            int64_t entries = 0;
            report.LocalIterations = SolveNearChanges(s, share, near, barrier, limit, sweep, entries);
            report.LocalRows = shared.LocalRows;
            report.LocalBytesPerIteration = 576 * shared.LocalRows + 80 * entries;
        }
        {
            CTeamPhase phase(s, EKernelTimer::SolveInitial, first);
            StartIteration(s, share, barrier, reuse, 2 * sweep + 2);
            ++sweep;
        }
        const double* const pairs = s.m_ReductionScratch.data() + domains;
        const double* const counts = s.m_ReductionScratch.data() + 3 * domains;
        firstRho = rho = DomainTotal(domains, pairs, 2, 0);
        fmf = DomainTotal(domains, pairs, 2, 1);
        beta = 0.0;
        report.InnerEntries = static_cast<int64_t>(DomainTotal(domains, counts, 1, 0));
        report.Entries = static_cast<int64_t>(DomainTotal(domains, counts + domains, 1, 0));
        drops.StartEnergy = DomainTotal(domains, counts + 2 * domains, 1, 0);
        if (first)
            s.m_SolveClusterBytes = static_cast<int64_t>(DomainTotal(domains, counts + 3 * domains, 1, 0));
        // The first check on the residual's work, at once where the start meets the bound, sums
        // into these counts: every thread has added them before any goes on.
        barrier.Wait(team);
    }
    const CDomainShare share = ShareOfThread(s, omp_get_thread_num(), team);
    if (shared.Resume)
        GatherSolution(s, share, barrier, 1.0);
    report.InitialProduct = rho;
    report.BytesPerIteration = 576 * n + 80 * report.Entries + s.m_SolveClusterBytes;
    // A solve that goes on keeps the bounds of the solve it goes on from (its first g·z).
    const CSolveBounds bounds(s, firstRho, fmf, drops.StartEnergy);
    report.RoundOffFloor = bounds.RoundOff;

    ESolveStatus status = ESolveStatus::Converged;
    if (!std::isfinite(rho) || !std::isfinite(fmf))
        status = ESolveStatus::NotFinite;
    else if (bounds.Indefinite(rho))
        status = ESolveStatus::Breakdown;
    else
    {
        // The lists of the domains left-out entries reach are complete, or the team waits as a whole.
        ELeftOut leftOut = ELeftOut::None;
        if (report.Entries > report.InnerEntries)
            leftOut = LeftOutListed(s, domains) ? ELeftOut::Waits : ELeftOut::Barrier;
        status = Iterate(s, share, barrier, bounds, limit, leftOut, shared.Resume, sweep, rho, beta, drops, report);
    }
    // A loose stop: a pass stopped at d_SolvePassTolerance, which the caller solves again or goes on
    // from. Every other exit is one the caller may keep.
    const bool loose = status == ESolveStatus::Converged && bounds.Pass && !bounds.Meets(rho, drops);
    if (bounds.Dynamic && !loose)
        CheckExit(s, share, barrier, bounds, status, rho, drops, report);
    ScatterSolution(s, share);
    if (first)
    {
        shared.Sweeps = sweep;
        report.Status = status;
        report.FinalProduct = rho;
        report.LooseStop = loose;
        report.EnergyDrop = drops.Total;
        report.ErrorWork = drops.CheckedAt >= 0 ? drops.Work : 0.0;
        report.WorkBudget = bounds.WorkBudget(drops);
        report.StartEnergy = drops.StartEnergy;
        shared.Report = report;
        shared.Rho = rho;
        shared.Next = {report.LooseStop, firstRho, rho, fmf, beta, report.Entries, report.InnerEntries, drops};
    }
}

} // namespace

int SolveTeamSize(int64_t diskCount)
{
    const int64_t blocks = ReductionBlockCount(diskCount);
    if (blocks < kParallelSolveMinimumBlocks)
        return 1;
    return static_cast<int>(std::min<int64_t>(omp_get_max_threads(), blocks));
}

CSolveReport SolveKernelSystem(CKernelArrays& s)
{
    const int64_t n = s.d_DiskCount;
    const int64_t limit = s.d_SolveIterationLimit > 0 ? s.d_SolveIterationLimit : std::max<int64_t>(1000, 3 * n);
    const int64_t domains = SolveDomainCount(n);
    const auto needed = static_cast<size_t>(7 * domains + 2);
    if (s.m_ReductionScratch.size() < needed)
        s.m_ReductionScratch.resize(needed);
    const auto rows = static_cast<size_t>(n);
    if (s.m_SolveRows.size() < rows)
    {
        s.m_SolveRows.resize(rows);
        s.m_SolveDiagonal.resize(rows);
        s.m_SolveInverse.resize(rows);
        for (auto* vector : {&s.m_SolveResidual, &s.m_SolvePreconditioned, &s.m_SolveDirection, &s.m_SolveProduct,
                             &s.m_SolveUpperSolution, &s.m_SolveSolution})
            vector->resize(rows);
        s.m_SolveRowChanged.resize(rows, 0);
    }
    if (s.m_SolveClusterFirst.size() < rows)
    {
        s.m_SolveClusterFirst.resize(rows);
        s.m_SolveClusterSize.resize(rows);
    }
    if (ClusterDisks(s) > 1 && s.m_SolveClusterFactor.size() < rows * kSolveClusterFactorSlot)
        s.m_SolveClusterFactor.resize(rows * kSolveClusterFactorSlot);
    if (s.m_SolveLocalLayer.size() < rows)
    {
        s.m_SolveLocalLayer.resize(rows, 0);
        s.m_SolveLocalRows.resize(rows);
        s.m_SolveLocalFrontier.resize(rows);
    }
    const auto domainSlots = static_cast<size_t>(domains);
    if (s.m_SolveDomainStart.size() < domainSlots + 1)
    {
        s.m_SolveDomainStart.resize(domainSlots + 1);
        s.m_SolveDomainMoved.resize(domainSlots);
        s.m_SolveDomainEpoch.resize(domainSlots * kSolveEpochStride, 0);
        s.m_SolveDomainColour.resize(domainSlots);
        s.m_SolveDomainNeighbourCount.resize(domainSlots);
        s.m_SolveDomainNeighbours.resize(domainSlots * kSolveDomainNeighbourSlots);
        s.m_SolveDomainLeftOutCount.resize(domainSlots);
        s.m_SolveDomainLeftOut.resize(domainSlots * kSolveDomainNeighbourSlots);
        s.m_SolveDomainUnheld.resize(domainSlots);
        s.m_SolveColourDomains.resize(domainSlots);
    }
    if (s.m_SolveLocalDomainStart.size() < domainSlots + 1)
    {
        s.m_SolveLocalDomainStart.resize(domainSlots + 1);
        s.m_SolveLocalDomainHeld.resize(domainSlots);
    }
    if (s.m_SolveColourStart.size() < kSolveMaximumColours + 1)
        s.m_SolveColourStart.resize(kSolveMaximumColours + 1);
    const int team = SolveTeamSize(n);
    const auto shareScratch = static_cast<size_t>(2 * domains + (1 + 2 * kSolveMaximumColours) * team);
    if (s.m_SolveShareScratch.size() < shareScratch)
        s.m_SolveShareScratch.resize(shareScratch);
    // Only a layout made for these disks is kept, however the caller asks.
    // A pass that closed a contact new clusters would take lays out anew.
    const bool reuse = s.d_SolveReuseRows != 0 && s.m_SolveRowsBuilt == n &&
                       (s.d_SolveResume != 0 || ClusterDisks(s) == 1 || !ClustersWouldChange(s));
    // A new layout orders the disks again when its order is old or made for other disks.
    if (!reuse)
    {
        if (static_cast<int64_t>(s.m_SolveOrder.size()) != n || s.m_SolveOrderLayouts >= kSolveOrderLayouts)
        {
            CScopedPhase phase(s, EKernelTimer::SolveLayout);
            OrderDisks(s);
            s.m_SolveOrderLayouts = 0;
        }
        ++s.m_SolveOrderLayouts;
    }
    CSolveShared shared;
    // Going on needs the stopped solve's rows, residual and direction, untouched since.
    shared.Resume = s.d_SolveResume != 0 && reuse && s.m_SolveResumePoint.Valid;
    s.d_SolveResume = 0;
    // A later pass asked to solve near its changes, on the layout it keeps (its sweeps take the
    // disks one by one, so not where clusters are swept as blocks).
    if (s.d_SolveLocal != 0 && s.d_SolveLocalPasses != 0 && ClusterDisks(s) == 1 && reuse && !shared.Resume &&
        n >= kSolveLocalFewestDisks)
    {
        CScopedPhase phase(s, EKernelTimer::SolveLocal);
        shared.LocalRows = MarkLocalRows(s, static_cast<int64_t>(kSolveLocalMostShare * static_cast<double>(n)));
    }
    s.d_SolveLocal = 0;
    // A step of another length than the one the solution was solved for starts from it scaled to its
    // own length: the same velocities over the new step (a sub-step starts from 1/n of the step
    // before it, not from a displacement n times its own, whose motion x0·K_m·x0 is n² too large).
    if (!shared.Resume && s.d_TimeStep > 0.0)
    {
        if (s.m_SolveSolutionTimeStep > 0.0 && s.m_SolveSolutionTimeStep != s.d_TimeStep)
            shared.StartScale = s.d_TimeStep / s.m_SolveSolutionTimeStep;
        s.m_SolveSolutionTimeStep = s.d_TimeStep;
    }
    // One parallel region for the whole solve: the team is formed once, not three times an iteration.
#pragma omp parallel num_threads(team) if (team > 1)
    SolveInTeam(s, limit, reuse, shared);
    s.m_SolveSweeps = shared.Sweeps;
    s.m_SolveResumePoint = shared.Next;
    s.d_SolveDotProduct = shared.Rho;
    s.d_LastSolve = shared.Report;
    return shared.Report;
}

} // namespace DiskDDASolver
