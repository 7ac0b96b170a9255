// Conjugate gradients on the disk block system, preconditioned by block-local symmetric Gauss-Seidel.
#include "KernelSolve.h"

#include "KernelParallel.h"
#include "KernelTiming.h"
#include "LineContactTeam.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include <omp.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VOREX_CPU_RELAX() _mm_pause()
#else
#define VOREX_CPU_RELAX() ((void)0)
#endif

namespace DiskDDASolver
{
namespace
{

using CVec3 = CSolveVector;
using CSolveResumePoint = CKernelArrays::CSolveResumePoint;

// One list of a row's off-diagonal entries (its pair or its mirror entries): slots
// [Begin, End), their flags, columns and the nine block arrays in row order.
struct CEntryList
{
    int32_t Begin, End;
    const int32_t* Flag;
    const int32_t* Column;
    const double* Block[9];
};

CEntryList PairList(const CKernelArrays& s, int64_t i)
{
    const int32_t begin = s.d_DiskPairStart[i];
    return {begin,
            begin + s.d_DiskPairCount[i],
            s.d_PairFlag.data(),
            s.d_PairColumnDisk.data(),
            {s.d_PairBlockUU.data(), s.d_PairBlockUV.data(), s.d_PairBlockUR.data(), s.d_PairBlockVU.data(),
             s.d_PairBlockVV.data(), s.d_PairBlockVR.data(), s.d_PairBlockRU.data(), s.d_PairBlockRV.data(),
             s.d_PairBlockRR.data()}};
}

CEntryList MirrorList(const CKernelArrays& s, int64_t i)
{
    const int32_t begin = s.d_DiskMirrorStart[i];
    return {begin,
            begin + s.d_DiskMirrorCount[i],
            s.d_MirrorFlag.data(),
            s.d_MirrorColumnDisk.data(),
            {s.d_MirrorBlockUU.data(), s.d_MirrorBlockUV.data(), s.d_MirrorBlockUR.data(), s.d_MirrorBlockVU.data(),
             s.d_MirrorBlockVV.data(), s.d_MirrorBlockVR.data(), s.d_MirrorBlockRU.data(), s.d_MirrorBlockRV.data(),
             s.d_MirrorBlockRR.data()}};
}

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

// A symmetric block times (u, v, r).
inline CVec3 SymmetricProduct(const CSolveBlock& b, double u, double v, double r)
{
    return {b.UU * u + b.UV * v + b.UR * r, b.UV * u + b.VV * v + b.VR * r, b.UR * u + b.VR * v + b.RR * r};
}

// The inverse diagonal block D_i^-1 times g.
inline CVec3 ApplyInverseDiagonal(const CKernelArrays& s, int64_t i, double gu, double gv, double gr)
{
    return SymmetricProduct(s.m_SolveInverse[static_cast<size_t>(i)], gu, gv, gr);
}

// Copies disk i's diagonal block into the solve's rows and inverts it by cofactors (non-finite
// entries for a singular block).
inline void InvertDiagonalBlock(CKernelArrays& s, int64_t i)
{
    const double k00 = s.d_DiagUU[i], k01 = s.d_DiagUV[i], k02 = s.d_DiagUR[i];
    const double k11 = s.d_DiagVV[i], k12 = s.d_DiagVR[i], k22 = s.d_DiagRR[i];
    s.m_SolveDiagonal[static_cast<size_t>(i)] = {k00, k01, k02, k11, k12, k22};
    const double det = 2.0 * k01 * k12 * k02 + k00 * k11 * k22 - k11 * k02 * k02 - k01 * k01 * k22 - k12 * k12 * k00;
    const double inverse = 1.0 / det;
    s.m_SolveInverse[static_cast<size_t>(i)] = {(k11 * k22 - k12 * k12) * inverse, (k12 * k02 - k22 * k01) * inverse,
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
    const bool markRows = static_cast<int64_t>(s.m_SolveRowChanged.size()) >= s.d_DiskCount;
    // The rotational terms (shear springs of line contacts) only where they were sized.
    const size_t count = static_cast<size_t>(std::max(0, s.d_LineContactCount));
    const bool rotational = s.d_LineContactStiffnessUR.size() >= count && s.d_LineContactStiffnessVR.size() >= count &&
                            s.d_LineContactStiffnessRR.size() >= count && s.d_LineContactLoadR.size() >= count;
    // Entries of distinct disks (as the host lists them) in parallel where a team pays; a disk
    // listed twice must not race, so such a list goes in entry order.
    const int team = EntriesOfDistinctDisks({s.d_LineContactDisk.data(), count})
                         ? LineContactTeam(s.d_LineContactCount, s.d_DiskCount)
                         : 1;
#pragma omp parallel for schedule(static) num_threads(team) if (team > 1)
    for (int32_t e = 0; e < s.d_LineContactCount; ++e)
    {
        const int32_t d = s.d_LineContactDisk[e];
        if (markRows)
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
}

namespace
{

// The disks [begin, end) of preconditioner domain d.
inline void DomainRange(const CKernelArrays& s, int64_t d, int64_t& begin, int64_t& end)
{
    begin = d * kSolveDomainDisks;
    end = std::min<int64_t>(begin + kSolveDomainDisks, s.d_DiskCount);
}

// Adds the wall time between construction and Stop() to a phase timer, on the team's first thread.
class CTeamPhase
{
public:
    CTeamPhase(CKernelArrays& s, EKernelTimer timer, bool first) : m_State(s), m_Timer(timer), m_On(first)
    {
        if (m_On)
            m_Start = KernelNowNs();
    }
    ~CTeamPhase()
    {
        if (m_On)
            PhaseTime(m_State, m_Timer) += static_cast<float>((KernelNowNs() - m_Start) / 1000);
    }
    CTeamPhase(const CTeamPhase&) = delete;
    CTeamPhase& operator=(const CTeamPhase&) = delete;

private:
    CKernelArrays& m_State;
    EKernelTimer m_Timer;
    bool m_On;
    int64_t m_Start = 0;
};

// True when domain b is among the neighbours domain a noted.
inline bool Listed(const CKernelArrays& s, int64_t a, int64_t b)
{
    const int32_t* neighbours = s.m_SolveDomainNeighbours.data() + a * kSolveDomainNeighbourSlots;
    for (int32_t m = 0; m < s.m_SolveDomainNeighbourCount[a]; ++m)
        if (neighbours[m] == b)
            return true;
    return false;
}

// Where an entry of row i goes in the coloured order: 0 before i, 1 after i, 2 left out. An entry
// to another domain is kept only when the two domains differ in colour and each noted the other:
// the sweeps of a domain wait for exactly its noted neighbours, and M stays symmetric.
inline int EntryPart(const CKernelArrays& s, int64_t i, int64_t j)
{
    const int64_t a = i / kSolveDomainDisks, b = j / kSolveDomainDisks;
    if (a == b)
        return j < i ? 0 : 1;
    const int32_t* colour = s.m_SolveDomainColour.data();
    if (colour[b] == colour[a] || !Listed(s, a, b) || !Listed(s, b, a))
        return 2;
    return colour[b] < colour[a] ? 0 : 1;
}

// Counts the used entries of the rows of domain d and notes the other domains they reach (the first
// kSolveDomainNeighbourSlots of them).
int64_t ScanDomain(CKernelArrays& s, int64_t d)
{
    int64_t begin, end;
    DomainRange(s, d, begin, end);
    int32_t* const neighbours = s.m_SolveDomainNeighbours.data() + d * kSolveDomainNeighbourSlots;
    int32_t found = 0;
    int64_t used = 0, last = d;
    const auto note = [&](int64_t b) {
        ++used;
        if (b == d || b == last)
            return;
        last = b;
        for (int32_t m = 0; m < found; ++m)
            if (neighbours[m] == b)
                return;
        if (found < kSolveDomainNeighbourSlots)
            neighbours[found++] = static_cast<int32_t>(b);
    };
    for (int64_t i = begin; i < end; ++i)
        for (const CEntryList& l : {PairList(s, i), MirrorList(s, i)})
            for (int32_t k = l.Begin; k < l.End; ++k)
                if (l.Flag[k] <= 0)
                    note(l.Column[k] / kSolveDomainDisks);
    s.m_SolveDomainNeighbourCount[d] = found;
    return used;
}

// The room a row rebuilt by a later pass takes at the end of the compact rows: all its entries.
inline int64_t RowRoom(const CKernelArrays& s, int64_t i) { return s.d_DiskPairCount[i] + s.d_DiskMirrorCount[i]; }

// Colours the domains in order, each with the lowest colour none of its earlier neighbours has,
// and lists them colour by colour. Returns the number of colours.
int32_t ColourDomains(CKernelArrays& s, int64_t domains)
{
    int32_t* const colour = s.m_SolveDomainColour.data();
    int32_t colours = 1;
    for (int64_t d = 0; d < domains; ++d)
    {
        unsigned taken = 0;
        const int32_t* neighbours = s.m_SolveDomainNeighbours.data() + d * kSolveDomainNeighbourSlots;
        for (int32_t m = 0; m < s.m_SolveDomainNeighbourCount[d]; ++m)
            if (neighbours[m] < d)
                taken |= 1u << colour[neighbours[m]];
        int32_t c = 0;
        while (c < kSolveMaximumColours && (taken & (1u << c)))
            ++c;
        if (c == kSolveMaximumColours)
            c = static_cast<int32_t>(d % kSolveMaximumColours);
        colour[d] = c;
        colours = std::max(colours, c + 1);
    }
    int32_t* const start = s.m_SolveColourStart.data();
    std::fill(start, start + colours + 1, 0);
    for (int64_t d = 0; d < domains; ++d)
        ++start[colour[d] + 1];
    for (int32_t c = 0; c < colours; ++c)
        start[c + 1] += start[c];
    int32_t next[kSolveMaximumColours];
    std::copy(start, start + colours, next);
    for (int64_t d = 0; d < domains; ++d)
        s.m_SolveColourDomains[next[colour[d]]++] = static_cast<int32_t>(d);
    return colours;
}

// Writes row i's used entries into its compact row from start, in the order before i, after i,
// left out. The parts of the first kCachedParts used entries are found once and kept for the
// writing pass (a row rarely has more).
void BuildCompactRow(CKernelArrays& s, int64_t i, int64_t start)
{
    constexpr int32_t kCachedParts = 32;
    const CEntryList lists[2] = {PairList(s, i), MirrorList(s, i)};
    uint8_t parts[kCachedParts];
    int32_t count[3] = {0, 0, 0}, used = 0;
    for (const CEntryList& l : lists)
        for (int32_t k = l.Begin; k < l.End; ++k)
            if (l.Flag[k] <= 0)
            {
                const int part = EntryPart(s, i, l.Column[k]);
                if (used < kCachedParts)
                    parts[used] = static_cast<uint8_t>(part);
                ++used;
                ++count[part];
            }
    int64_t next[3] = {start, start + count[0], start + count[0] + count[1]};
    CSolveEntry* const entries = s.m_SolveEntries.data();
    int32_t seen = 0;
    for (const CEntryList& l : lists)
        for (int32_t k = l.Begin; k < l.End; ++k)
        {
            if (l.Flag[k] > 0)
                continue;
            const int32_t j = l.Column[k];
            const int part = seen < kCachedParts ? parts[seen] : EntryPart(s, i, j);
            ++seen;
            CSolveEntry& e = entries[next[part]++];
            for (int b = 0; b < 9; ++b)
                e.Block[b] = l.Block[b][k];
            e.Column = j;
            e.Spare = 0;
        }
    s.m_SolveRows[static_cast<size_t>(i)] = {start, count[0], count[0] + count[1], count[0] + count[1] + count[2], 0};
}

// Sum of the compact entries [first, last) times the vector at their columns (column(j): disk j's
// components).
template <class Column> inline CVec3 EntriesProduct(const CSolveEntry* e, const CSolveEntry* last, Column&& column)
{
    double au = 0.0, av = 0.0, ar = 0.0;
    for (; e < last; ++e)
    {
        const CVec3 c = column(e->Column);
        const double uj = c.U, vj = c.V, rj = c.R;
        au += e->Block[0] * uj + e->Block[1] * vj + e->Block[2] * rj;
        av += e->Block[3] * uj + e->Block[4] * vj + e->Block[5] * rj;
        ar += e->Block[6] * uj + e->Block[7] * vj + e->Block[8] * rj;
    }
    return {au, av, ar};
}

// Row i of K times a vector (column(j): disk j's components) over the compact row: the diagonal
// block plus every entry.
template <class Column> inline CVec3 CompactRowProduct(const CKernelArrays& s, int64_t i, Column&& column)
{
    const CSolveRow& meta = s.m_SolveRows[static_cast<size_t>(i)];
    const CSolveEntry* row = s.m_SolveEntries.data() + meta.Start;
    const CVec3 off = EntriesProduct(row, row + meta.Count, column);
    const CVec3 own = column(i);
    const CVec3 diagonal = SymmetricProduct(s.m_SolveDiagonal[static_cast<size_t>(i)], own.U, own.V, own.R);
    return {off.U + diagonal.U, off.V + diagonal.V, off.R + diagonal.R};
}

// The forward sweep of domain d, its disks in order: row(i, entries, meta, lower) gets the product
// of row i's entries before i with y (final there: its own domain's earlier disks and the domains
// of lower colours) and writes y[i].
template <class Row> inline void ForwardSweep(const CKernelArrays& s, int64_t d, const CVec3* y, Row&& row)
{
    int64_t begin, end;
    DomainRange(s, d, begin, end);
    const CSolveEntry* const entries = s.m_SolveEntries.data();
    for (int64_t i = begin; i < end; ++i)
    {
        const CSolveRow& meta = s.m_SolveRows[static_cast<size_t>(i)];
        const CSolveEntry* const first = entries + meta.Start;
        row(i, first, meta, EntriesProduct(first, first + meta.Lower, [y](int64_t j) { return y[j]; }));
    }
}

// The backward sweep of domain d, its disks in reverse: row(i, upper) gets the product of row i's
// entries after i with y (final there: its own domain's later disks and the domains of higher
// colours) and writes y[i].
template <class Row> inline void BackwardSweep(const CKernelArrays& s, int64_t d, const CVec3* y, Row&& row)
{
    int64_t begin, end;
    DomainRange(s, d, begin, end);
    const CSolveEntry* const entries = s.m_SolveEntries.data();
    for (int64_t i = end - 1; i >= begin; --i)
    {
        const CSolveRow& meta = s.m_SolveRows[static_cast<size_t>(i)];
        const CSolveEntry* const first = entries + meta.Start;
        row(i, EntriesProduct(first + meta.Lower, first + meta.Inner, [y](int64_t j) { return y[j]; }));
    }
}

// The share of the domains that one thread of the team works on in every pass of a solve: of each
// colour's domains the same contiguous part, so a domain's rows stay in one thread's cache from
// pass to pass, and no thread waits for another to hand out work.
struct CDomainShare
{
    const int32_t* Order; // m_SolveColourDomains
    const int32_t* Start; // m_SolveColourStart
    int32_t Colours;
    int Thread, Team;

    template <class Fn> void ForColour(int32_t c, Fn&& fn) const
    {
        const int64_t first = Start[c], count = Start[c + 1] - Start[c];
        const int64_t end = first + count * (Thread + 1) / Team;
        for (int64_t k = first + count * Thread / Team; k < end; ++k)
            fn(static_cast<int64_t>(Order[k]));
    }
    template <class Fn> void ForAll(Fn&& fn) const
    {
        for (int32_t c = 0; c < Colours; ++c)
            ForColour(c, fn);
    }
};

// The progress of domain d's sweeps, published to the threads of its neighbours.
inline std::atomic_ref<int64_t> DomainEpoch(const CKernelArrays& s, int64_t d)
{
    return std::atomic_ref<int64_t>(const_cast<int64_t&>(s.m_SolveDomainEpoch[static_cast<size_t>(d)]));
}

// Waits until done() holds by spinning, then by giving the processor up between looks. The team's
// threads all work inside one solve, so every wait is short: a thread put to sleep would take
// longer to wake than an iteration of 10^4 disks lasts.
template <class Done> inline void SpinUntil(Done&& done)
{
    for (int spins = 0; !done(); ++spins)
    {
        if (spins < 4096)
            VOREX_CPU_RELAX();
        else
            std::this_thread::yield();
    }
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

// The barrier of a solve's team: every thread waits until all have arrived, and what each wrote
// before arriving is seen by all after it. It spins (SpinUntil) where OpenMP's barrier would put
// the threads to sleep after a short spin. The counters sit on cache lines of their own.
class CTeamBarrier
{
public:
    // team: the threads of the calling parallel region (omp_get_num_threads()).
    void Wait(int team)
    {
        if (team <= 1)
            return;
        // The generation cannot move on before this thread arrives, so this is the current one.
        const int64_t generation = m_Generation.load(std::memory_order_relaxed);
        if (m_Arrived.fetch_add(1, std::memory_order_acq_rel) == team - 1)
        {
            m_Arrived.store(0, std::memory_order_relaxed);
            m_Generation.store(generation + 1, std::memory_order_release);
            return;
        }
        SpinUntil([&] { return m_Generation.load(std::memory_order_acquire) != generation; });
    }

private:
    alignas(64) std::atomic<int> m_Arrived{0};
    alignas(64) std::atomic<int64_t> m_Generation{0};
};

// Forward sweeps of the thread's share of the domains of colour `from` and later, in colour order:
// a domain's sweep waits only for its noted neighbours of lower colours to reach `epoch`, then
// forward(d) runs and marks the domain with it.
template <class Forward>
void ForwardInColours(const CKernelArrays& s, const CDomainShare& share, int32_t from, int64_t epoch, Forward&& forward)
{
    for (int32_t c = from; c < share.Colours; ++c)
        share.ForColour(c, [&](int64_t d) {
            WaitForNeighbours(s, d, false, epoch);
            forward(d);
            DomainEpoch(s, d).store(epoch, std::memory_order_release);
        });
}

// Sweep number `sweep`, run by every thread of the team: the backward sweeps of its share of the
// domains in reverse colour order, each waiting only for its noted neighbours of higher colours to
// finish theirs (epoch 2·sweep + 1), then the forward sweeps in colour order, each waiting for its
// neighbours of lower colours to finish theirs (epoch 2·sweep + 2); the lowest colour's forward
// sweep follows its backward one at once. apart: the forward sweeps also read backward results
// across couplings M leaves out, whose domains are not ordered against each other, so the whole
// team ends its backward sweeps first. The team waits once more, at the end.
template <class Backward, class Forward>
void BackwardThenForward(const CKernelArrays& s, const CDomainShare& share, CTeamBarrier& barrier, int64_t sweep,
                         bool apart, Backward&& backward, Forward&& forward)
{
    const int64_t backwardDone = 2 * sweep + 1, forwardDone = 2 * sweep + 2;
    for (int32_t c = share.Colours - 1; c >= 0; --c)
    {
        const bool follow = c == 0 && !apart;
        share.ForColour(c, [&](int64_t d) {
            WaitForNeighbours(s, d, true, backwardDone);
            backward(d);
            if (follow)
                forward(d);
            DomainEpoch(s, d).store(follow ? forwardDone : backwardDone, std::memory_order_release);
        });
    }
    if (apart)
        barrier.Wait(share.Team);
    ForwardInColours(s, share, apart ? 0 : 1, forwardDone, forward);
    barrier.Wait(share.Team);
}

// What the team's threads share of one solve.
struct CSolveShared
{
    bool Resume = false; // go on from CKernelArrays::m_SolveResumePoint
    CSolveReport Report;
    double Rho = 0.0;
    int64_t Sweeps = 0;
    CSolveResumePoint Next; // where this solve stopped
    CTeamBarrier Barrier;
};

// Sum of the per-domain partial sums partial[stride·d + offset] in domain order: every thread of
// the team adds them alike, so all take the same decisions with the same bits as one thread would.
inline double DomainTotal(int64_t domains, const double* partial, int stride, int offset)
{
    double sum = 0.0;
    for (int64_t d = 0; d < domains; ++d)
        sum += partial[stride * d + offset];
    return sum;
}

inline double Dot(const CVec3& a, const CVec3& b) { return a.U * b.U + a.V * b.V + a.R * b.R; }

// The layout of a solve, run by every thread of the team. A new layout: the used entries and the
// neighbours of every domain, the colours and the offsets of the compact rows. A later pass keeps
// it and gives the rows the open-close kernels changed new room at the end of the compact rows.
void LayOutRows(CKernelArrays& s, const CDomainShare& all, CTeamBarrier& barrier, bool reuse)
{
    const int64_t n = s.d_DiskCount;
    const int64_t domains = SolveDomainCount(n);
    // Before the colours exist every thread takes the same contiguous part of all the domains.
    const int64_t firstDomain = domains * all.Thread / all.Team, endDomain = domains * (all.Thread + 1) / all.Team;
    for (int64_t d = firstDomain; d < endDomain; ++d)
    {
        if (!reuse)
        {
            s.m_SolveDomainStart[d + 1] = ScanDomain(s, d);
            continue;
        }
        int64_t begin, end, room = 0;
        DomainRange(s, d, begin, end);
        for (int64_t i = begin; i < end; ++i)
            if (s.m_SolveRowChanged[i])
                room += RowRoom(s, i);
        s.m_SolveDomainMoved[d] = room;
    }
    barrier.Wait(all.Team);
    if (all.Thread == 0)
    {
        if (!reuse)
        {
            s.m_SolveDomainStart[0] = 0;
            for (int64_t d = 0; d < domains; ++d)
                s.m_SolveDomainStart[d + 1] += s.m_SolveDomainStart[d];
            s.m_SolveEntriesEnd = s.m_SolveDomainStart[domains];
            s.m_SolveColourCount = ColourDomains(s, domains);
            s.m_SolveRowsBuilt = n;
        }
        else
        {
            for (int64_t d = 0; d < domains; ++d)
            {
                const int64_t room = s.m_SolveDomainMoved[d];
                s.m_SolveDomainMoved[d] = s.m_SolveEntriesEnd;
                s.m_SolveEntriesEnd += room;
            }
        }
        const auto needed = static_cast<size_t>(s.m_SolveEntriesEnd);
        if (s.m_SolveEntries.size() < needed)
            s.m_SolveEntries.resize(needed + needed / 4);
    }
    barrier.Wait(all.Team);
}

// The compact rows of the thread's domains (all, or the changed ones), D^-1, -g = F - Kx and
// F·D^-1·F per disk; then r = -(D + L)^-1 g, z = D r, p = z and r·z. Leaves the per-domain sums in
// the scratch buffer: r·z and F·D^-1·F in pairs, the entries M holds and the used ones in counts.
void StartIteration(CKernelArrays& s, const CDomainShare& share, CTeamBarrier& barrier, bool reuse, int64_t epoch)
{
    const int64_t domains = SolveDomainCount(s.d_DiskCount);
    double* const pairs = s.m_ReductionScratch.data() + domains;
    double* const counts = s.m_ReductionScratch.data() + 3 * domains;
    const double* const xu = s.d_DiskDisplacementX.data();
    const double* const xv = s.d_DiskDisplacementY.data();
    const double* const xr = s.d_DiskRotation.data();
    CVec3* const r = s.m_SolveResidual.data();
    CVec3* const z = s.m_SolvePreconditioned.data();
    CVec3* const p = s.m_SolveDirection.data();
    share.ForAll([&](int64_t d) {
        int64_t begin, end;
        DomainRange(s, d, begin, end);
        int64_t start = reuse ? s.m_SolveDomainMoved[d] : s.m_SolveDomainStart[d];
        // The domain's rows are laid out before any is used: the copy reads the assembly's eighteen
        // block arrays, and the residual pass after it streams the solve's own arrays, fewer streams
        // at a time than one pass doing both.
        for (int64_t i = begin; i < end; ++i)
        {
            if (!reuse)
            {
                BuildCompactRow(s, i, start);
                start += s.m_SolveRows[static_cast<size_t>(i)].Count;
            }
            else if (s.m_SolveRowChanged[i] & kSolveRowEntriesChanged)
            {
                BuildCompactRow(s, i, start);
                start += RowRoom(s, i);
            }
        }
        int64_t inner = 0, used = 0;
        double fmf = 0.0, energy = 0.0;
        const auto x0 = [&](int64_t j) { return CVec3{xu[j], xv[j], xr[j]}; };
        const bool inertia = s.d_TimeStep > 0.0 && static_cast<int64_t>(s.d_DiskMassTerm.size()) >= end &&
                             static_cast<int64_t>(s.d_DiskInertiaTerm.size()) >= end;
        for (int64_t i = begin; i < end; ++i)
        {
            const uint8_t changed = s.m_SolveRowChanged[i];
            if (!reuse || (changed & kSolveRowDiagonalChanged))
                InvertDiagonalBlock(s, i);
            s.m_SolveRowChanged[i] = 0;
            const CSolveRow& meta = s.m_SolveRows[static_cast<size_t>(i)];
            inner += meta.Inner;
            used += meta.Count;
            const CVec3 own = x0(i);
            const CVec3 kx = CompactRowProduct(s, i, x0);
            r[i] = {s.d_LoadU[i] - kx.U, s.d_LoadV[i] - kx.V, s.d_LoadR[i] - kx.R};
            if (inertia)
                energy +=
                    (s.d_DiskMassTerm[i] * (own.U * own.U + own.V * own.V) + s.d_DiskInertiaTerm[i] * own.R * own.R) /
                    s.d_TimeStep;
            const CVec3 f = ApplyInverseDiagonal(s, i, s.d_LoadU[i], s.d_LoadV[i], s.d_LoadR[i]);
            fmf += s.d_LoadU[i] * f.U + s.d_LoadV[i] * f.V + s.d_LoadR[i] * f.R;
        }
        counts[d] = static_cast<double>(inner);
        counts[domains + d] = static_cast<double>(used);
        counts[2 * domains + d] = energy;
        pairs[2 * d + 1] = fmf;
    });
    barrier.Wait(share.Team);
    const CSolveBlock* const diagonal = s.m_SolveDiagonal.data();
    ForwardInColours(s, share, 0, epoch, [&](int64_t d) {
        ForwardSweep(s, d, r, [&](int64_t i, const CSolveEntry*, const CSolveRow&, const CVec3& lower) {
            r[i] = ApplyInverseDiagonal(s, i, r[i].U - lower.U, r[i].V - lower.V, r[i].R - lower.R);
        });
        int64_t begin, end;
        DomainRange(s, d, begin, end);
        double rz = 0.0;
        for (int64_t i = begin; i < end; ++i)
        {
            z[i] = SymmetricProduct(diagonal[i], r[i].U, r[i].V, r[i].R);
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
double SweepDirection(CKernelArrays& s, const CDomainShare& share, CTeamBarrier& barrier, int64_t sweep, bool apart,
                      bool turn, double beta)
{
    const int64_t domains = SolveDomainCount(s.d_DiskCount);
    double* const sums = s.m_ReductionScratch.data();
    CVec3* const z = s.m_SolvePreconditioned.data();
    CVec3* const p = s.m_SolveDirection.data();
    CVec3* const q = s.m_SolveProduct.data();
    BackwardThenForward(
        s, share, barrier, sweep, apart,
        [&](int64_t d) {
            BackwardSweep(s, d, z, [&](int64_t i, const CVec3& upper) {
                if (turn)
                    p[i] = {z[i].U + beta * p[i].U, z[i].V + beta * p[i].V, z[i].R + beta * p[i].R};
                q[i] = upper;
                z[i] = ApplyInverseDiagonal(s, i, p[i].U - upper.U, p[i].V - upper.V, p[i].R - upper.R);
            });
        },
        [&](int64_t d) {
            double sum = 0.0;
            ForwardSweep(s, d, q, [&](int64_t i, const CSolveEntry* row, const CSolveRow& meta, const CVec3& lower) {
                const CVec3 left = EntriesProduct(row + meta.Inner, row + meta.Count, [z](int64_t j) { return z[j]; });
                const CVec3 w = ApplyInverseDiagonal(s, i, q[i].U + left.U - lower.U, q[i].V + left.V - lower.V,
                                                     q[i].R + left.R - lower.R);
                q[i] = w;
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
    double* const xu = s.d_DiskDisplacementX.data();
    double* const xv = s.d_DiskDisplacementY.data();
    double* const xr = s.d_DiskRotation.data();
    CVec3* const r = s.m_SolveResidual.data();
    CVec3* const z = s.m_SolvePreconditioned.data();
    const CVec3* const q = s.m_SolveProduct.data();
    const CVec3* const p = s.m_SolveDirection.data();
    CVec3* const upper = s.m_SolveUpperSolution.data();
    const CSolveBlock* const diagonal = s.m_SolveDiagonal.data();
    share.ForAll([&](int64_t d) {
        int64_t begin, end;
        DomainRange(s, d, begin, end);
        double sum = 0.0, upperR = 0.0;
        for (int64_t i = begin; i < end; ++i)
        {
            const CVec3 t = z[i], w = q[i];
            xu[i] += alpha * t.U;
            xv[i] += alpha * t.V;
            xr[i] += alpha * t.R;
            r[i] = {r[i].U - alpha * (t.U + w.U), r[i].V - alpha * (t.V + w.V), r[i].R - alpha * (t.R + w.R)};
            z[i] = SymmetricProduct(diagonal[i], r[i].U, r[i].V, r[i].R);
            sum += Dot(r[i], z[i]);
            if constexpr (Track)
            {
                upper[i] = {upper[i].U + alpha * p[i].U, upper[i].V + alpha * p[i].V, upper[i].R + alpha * p[i].R};
                upperR += Dot(upper[i], r[i]);
            }
        }
        pairs[2 * d] = sum;
        pairs[2 * d + 1] = upperR;
    });
    barrier.Wait(share.Team);
    if constexpr (Track)
        work = -DomainTotal(domains, pairs, 2, 1);
    return DomainTotal(domains, pairs, 2, 0);
}

// What a check on the residual itself finds: x·g (g = Kx - F), x·F and the round-off scale
// Σ|x|·(|Kx| + |F|) over the components.
struct CWorkCheck
{
    double Work = 0.0, LoadWork = 0.0, Scale = 0.0;
    // x·Kx, and whether the sums are finite with x·Kx > 0 (the solution can be scaled to do no work).
    double Stiffness() const { return Work + LoadWork; }
    bool Scalable() const
    {
        return std::isfinite(Work) && std::isfinite(LoadWork) && std::isfinite(Scale) && Stiffness() > 0.0;
    }
};

// x·g, g = Kx - F, over the compact rows, run by every thread of the team; lays (D + U) x down for
// UpdateSolution to keep.
CWorkCheck ResidualWork(CKernelArrays& s, const CDomainShare& share, CTeamBarrier& barrier)
{
    const int64_t domains = SolveDomainCount(s.d_DiskCount);
    double* const sums = s.m_ReductionScratch.data() + 3 * domains;
    const double* const xu = s.d_DiskDisplacementX.data();
    const double* const xv = s.d_DiskDisplacementY.data();
    const double* const xr = s.d_DiskRotation.data();
    CVec3* const upperX = s.m_SolveUpperSolution.data();
    const auto x = [&](int64_t j) { return CVec3{xu[j], xv[j], xr[j]}; };
    share.ForAll([&](int64_t d) {
        int64_t begin, end;
        DomainRange(s, d, begin, end);
        double sum = 0.0, load = 0.0, scale = 0.0;
        for (int64_t i = begin; i < end; ++i)
        {
            const CSolveRow& meta = s.m_SolveRows[static_cast<size_t>(i)];
            const CSolveEntry* const row = s.m_SolveEntries.data() + meta.Start;
            const CVec3 own = x(i);
            const CVec3 diagonal = SymmetricProduct(s.m_SolveDiagonal[static_cast<size_t>(i)], own.U, own.V, own.R);
            const CVec3 upper = EntriesProduct(row + meta.Lower, row + meta.Inner, x);
            const CVec3 before = EntriesProduct(row, row + meta.Lower, x);
            const CVec3 left = EntriesProduct(row + meta.Inner, row + meta.Count, x);
            const CVec3 u{diagonal.U + upper.U, diagonal.V + upper.V, diagonal.R + upper.R};
            const CVec3 kx{u.U + before.U + left.U, u.V + before.V + left.V, u.R + before.R + left.R};
            upperX[i] = u;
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

// x := factor·x over the thread's domains, run by every thread of the team.
void ScaleSolution(CKernelArrays& s, const CDomainShare& share, CTeamBarrier& barrier, double factor)
{
    double* const xu = s.d_DiskDisplacementX.data();
    double* const xv = s.d_DiskDisplacementY.data();
    double* const xr = s.d_DiskRotation.data();
    share.ForAll([&](int64_t d) {
        int64_t begin, end;
        DomainRange(s, d, begin, end);
        for (int64_t i = begin; i < end; ++i)
        {
            xu[i] *= factor;
            xv[i] *= factor;
            xr[i] *= factor;
        }
    });
    barrier.Wait(share.Team);
}

// The stopping bounds of a solve from its first residual products. The residual product is
// measured against the system's own scale. The allowed error is the fraction of the first g·z
// still left, so a light disk and a heavy one, a long step and a short one are solved to the same
// accuracy (the start is the last solution, so the first g·z is the part of the step the start does
// not already hold, such as gravity on a thrown disk). A later open-close pass of the step is solved
// to the same fraction of the step's first g·z. Below d_SolveRelativeTolerance·max(F·D^-1·F, first
// g·z) round-off decides, and the solve ends there (the diagonal blocks give the load's scale as
// well as M does, for a fraction of the work).
//
// g·z says how far the solution is from the system's, not what its error does to the motion. The
// step's velocity update, v1 = 2x/Δt - v0, turns the work of the residual force over the step's
// displacement, x·g, into kinetic energy no force did: that work is what the error makes in the
// step, whatever the stiffness, step length or setting. It is first order in the error (for the
// iterates of the conjugate gradients x·g = x0·K·(x - x*) in exact arithmetic, 0 from a start at
// rest), so a g·z within its bound leaves it large where the start holds much motion and the
// matrix is stiff: a pile at 1e11 N/m whose open-close pass starts from the last solution gained
// 0.12 J in a step, one whose rate factor raises its contacts' stiffness 500-fold far more. So the
// solve also goes on until that work is within kSolveErrorWorkFraction of the step's motion,
// x0·K_m·x0 of the step's first start (four times its kinetic energy; the first solve's drops where
// it started at rest). Work the error takes out of the motion is not bounded: it slows, it never
// throws. Round-off alone ends a solve before: where g·z reaches its floor, x·g is as near as the
// residual can tell. A static step (no inertia) has no velocities to update: g·z alone decides.
//
// Where g·z allows a stop, the work is taken on the residual Kx - F itself (a product over the
// rows, which also lays down (D + U) x); where it is still too large the iterations go on keeping it
// from their own vectors, x·g = -((D + U) x)·r with g = -(D + L) r, at one more vector an
// iteration, and a stop on the kept value is checked on the residual again: kept by recurrences its
// round-off grows with the start's (in a pass that started 1.5e7 J of work away it was off by
// 0.04 J). A solve whose work is within its budget when g·z first allows costs one product more.
// Where a check finds the work above its budget by at most kSolveWorkScaleReach, and scaling the
// solution keeps g·z within the task's bound, the solve meets the budget by that scaling instead of
// iterating on. The budget never falls below the round-off floor of x·g (kSolveWorkRoundOff).
struct CSolveBounds
{
    double RoundOff = 0.0;    // the round-off floor
    double Bound = 0.0;       // the g·z the step's solution must reach (the task's tolerance)
    double Stop = 0.0;        // where this solve stops: a pass the caller solves again may stop looser
    double StepEnergy = 0.0;  // d_SolveStepEnergyReference
    double StartEnergy = 0.0; // x0·K_m·x0 of this solve's start
    bool Dynamic = false;     // a step with inertia, whose velocities the solution updates
    // A pass the caller solves again or goes on from (d_SolvePassTolerance set, no tighter than the
    // task's): only g·z decides where it stops, even where its bound is the task's own.
    bool Pass = false;
    CSolveBounds(const CKernelArrays& s, double rho, double fmf, double startEnergy)
    {
        const double scale = std::max(std::abs(fmf), std::abs(rho));
        const double reference = std::max(std::abs(rho), s.d_SolveStepReference);
        const double tolerance = s.d_SolveTolerance;
        RoundOff = s.d_SolveRelativeTolerance * scale;
        Bound = std::max(tolerance * reference, RoundOff);
        Stop = std::max(std::max(s.d_SolvePassTolerance, tolerance) * reference, RoundOff);
        StepEnergy = s.d_SolveStepEnergyReference;
        StartEnergy = std::abs(startEnergy);
        Dynamic = s.d_TimeStep > 0.0;
        Pass = s.d_SolvePassTolerance > 0.0 && s.d_SolvePassTolerance >= tolerance;
    }
    // The largest work of the residual force the solution may keep: its share of the step's motion,
    // and never less than what double precision can tell of x·g at the last check.
    double WorkBudget(const CSolveEnergyDrops& drops) const
    {
        const double motion = StepEnergy > 0.0 ? StepEnergy : StartEnergy > 0.0 ? StartEnergy : drops.Total;
        return std::max(kSolveErrorWorkFraction * motion, kSolveWorkRoundOff * drops.RoundOffScale);
    }
    // g·z below zero beyond round-off means a diagonal block is not positive definite.
    bool Indefinite(double value) const { return value < 0.0 && -value > Bound; }
    bool Within(double rho, const CSolveEnergyDrops& drops, double bound) const
    {
        if (rho <= RoundOff)
            return true;
        return rho <= bound && (!Dynamic || (drops.Tracking && drops.Work <= WorkBudget(drops)));
    }
    // Where this solve may stop (a pass solved again only decides which contacts close: g·z alone),
    // and where it meets the task's tolerance.
    bool Stops(double rho, const CSolveEnergyDrops& drops) const
    {
        return Pass ? rho <= Stop : Within(rho, drops, Stop);
    }
    bool Meets(double rho, const CSolveEnergyDrops& drops) const { return Within(rho, drops, Bound); }
    // Whether a stop at rho rests on the kept work of the residual force.
    bool StopsOnWork(double rho) const { return Dynamic && !Pass && rho > RoundOff; }
    // Whether a check that found the work above its budget (g·z within Stop) may meet it by scaling
    // the solution: near the budget, and with the change of the residual keeping g·z within Bound.
    bool ScalesNearBudget(double rho, const CSolveEnergyDrops& drops, const CWorkCheck& check) const
    {
        if (!check.Scalable() || !(check.Work <= kSolveWorkScaleReach * WorkBudget(drops)))
            return false;
        const double room = std::sqrt(Bound) - std::sqrt(std::max(0.0, rho));
        return room > 0.0 && check.Work * check.Work <= check.Stiffness() * room * room;
    }
};

// Takes the work of the residual force on the residual itself (ResidualWork) into drops.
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

// Scales the solution by x·F/x·Kx (at most 1, at least 0), after which the residual force does no
// work over it: s·x·(s·Kx - F) = s·(s·x·Kx - x·F) = 0. The work left is what round-off leaves.
void ScaleToNoWork(CKernelArrays& s, const CDomainShare& share, CTeamBarrier& barrier, const CWorkCheck& check,
                   CSolveEnergyDrops& drops)
{
    const double stiffness = check.Stiffness();
    const double factor = std::clamp(check.LoadWork / stiffness, 0.0, 1.0);
    ScaleSolution(s, share, barrier, factor);
    drops.Work = factor * (factor * stiffness - check.LoadWork);
    drops.Tracking = false;
}

// The conjugate-gradient iterations from the started state (rho = r·z), run by every thread of
// the team; every thread takes the same decisions. Counts the iterations into report and returns
// the status; rho ends as the last residual product and beta as the next direction's. resumed: the
// state is where an earlier solve stopped, and its direction p turns with beta from the first
// iteration on.
ESolveStatus Iterate(CKernelArrays& s, const CDomainShare& share, CTeamBarrier& barrier, const CSolveBounds& bounds,
                     int64_t limit, bool apart, bool resumed, int64_t& sweep, double& rho, double& beta,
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
            pq = SweepDirection(s, share, barrier, sweep++, apart, resumed || report.Iterations > 0, beta);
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

// Every exit of a dynamic step's solve the caller may keep, run by every thread of the team after
// Iterate: unless a check on the residual at this iteration already found the work within its
// budget (or scaled to it), the work is taken on the residual; a solution whose work is above its
// budget, or that broke down after its first iteration, is scaled to do no work (a breakdown whose
// sums are not finite, or whose x·Kx is not positive, stays an error).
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
            CTeamPhase phase(s, EKernelTimer::SolveInitial, first);
            LayOutRows(s, {nullptr, nullptr, 0, omp_get_thread_num(), team}, barrier, reuse);
        }
        const CDomainShare share{s.m_SolveColourDomains.data(), s.m_SolveColourStart.data(), s.m_SolveColourCount,
                                 omp_get_thread_num(), team};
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
    }
    const CDomainShare share{s.m_SolveColourDomains.data(), s.m_SolveColourStart.data(), s.m_SolveColourCount,
                             omp_get_thread_num(), team};
    report.InitialProduct = rho;
    report.BytesPerIteration = 576 * n + 80 * report.Entries;
    // A solve that goes on keeps the bounds of the solve it goes on from (its first g·z).
    const CSolveBounds bounds(s, firstRho, fmf, drops.StartEnergy);
    report.RoundOffFloor = bounds.RoundOff;

    ESolveStatus status = ESolveStatus::Converged;
    if (!std::isfinite(rho) || !std::isfinite(fmf))
        status = ESolveStatus::NotFinite;
    else if (bounds.Indefinite(rho))
        status = ESolveStatus::Breakdown;
    else
        status = Iterate(s, share, barrier, bounds, limit, report.Entries > report.InnerEntries, shared.Resume, sweep,
                         rho, beta, drops, report);
    // A loose stop: a pass stopped at d_SolvePassTolerance, which the caller solves again or goes on
    // from. Every other exit is one the caller may keep.
    const bool loose = status == ESolveStatus::Converged && bounds.Pass && !bounds.Meets(rho, drops);
    if (bounds.Dynamic && !loose)
        CheckExit(s, share, barrier, bounds, status, rho, drops, report);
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
    const auto needed = static_cast<size_t>(6 * domains + 2);
    if (s.m_ReductionScratch.size() < needed)
        s.m_ReductionScratch.resize(needed);
    const auto rows = static_cast<size_t>(n);
    if (s.m_SolveRows.size() < rows)
    {
        s.m_SolveRows.resize(rows);
        s.m_SolveDiagonal.resize(rows);
        s.m_SolveInverse.resize(rows);
        for (auto* vector : {&s.m_SolveResidual, &s.m_SolvePreconditioned, &s.m_SolveDirection, &s.m_SolveProduct,
                             &s.m_SolveUpperSolution})
            vector->resize(rows);
        s.m_SolveRowChanged.resize(rows, 0);
    }
    const auto domainSlots = static_cast<size_t>(domains);
    if (s.m_SolveDomainStart.size() < domainSlots + 1)
    {
        s.m_SolveDomainStart.resize(domainSlots + 1);
        s.m_SolveDomainMoved.resize(domainSlots);
        s.m_SolveDomainEpoch.resize(domainSlots, 0);
        s.m_SolveDomainColour.resize(domainSlots);
        s.m_SolveDomainNeighbourCount.resize(domainSlots);
        s.m_SolveDomainNeighbours.resize(domainSlots * kSolveDomainNeighbourSlots);
        s.m_SolveColourDomains.resize(domainSlots);
    }
    if (s.m_SolveColourStart.size() < kSolveMaximumColours + 1)
        s.m_SolveColourStart.resize(kSolveMaximumColours + 1);
    // Only a layout made for these disks is kept, however the caller asks.
    const bool reuse = s.d_SolveReuseRows != 0 && s.m_SolveRowsBuilt == n;
    CSolveShared shared;
    // Going on needs the stopped solve's rows, residual and direction, untouched since.
    shared.Resume = s.d_SolveResume != 0 && reuse && s.m_SolveResumePoint.Valid;
    s.d_SolveResume = 0;
    // A step of another length than the one the solution was solved for starts from it scaled to its
    // own length: the same velocities over the new step (a sub-step starts from 1/n of the step
    // before it, not from a displacement n times its own, whose motion x0·K_m·x0 is n² too large).
    if (!shared.Resume && s.d_TimeStep > 0.0)
    {
        if (s.m_SolveSolutionTimeStep > 0.0 && s.m_SolveSolutionTimeStep != s.d_TimeStep)
        {
            const double factor = s.d_TimeStep / s.m_SolveSolutionTimeStep;
            for (int64_t i = 0; i < n; ++i)
            {
                s.d_DiskDisplacementX[i] *= factor;
                s.d_DiskDisplacementY[i] *= factor;
                s.d_DiskRotation[i] *= factor;
            }
        }
        s.m_SolveSolutionTimeStep = s.d_TimeStep;
    }
    const int team = SolveTeamSize(n);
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
