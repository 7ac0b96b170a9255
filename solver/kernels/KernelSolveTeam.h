// What the solve's files share: the team's barrier, domain shares and timers, and the row products
// over the compact rows.
#pragma once

#include "KernelArrays.h"
#include "KernelSolve.h"
#include "KernelTiming.h"

#include <algorithm>
#include <atomic>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VOREX_CPU_RELAX() _mm_pause()
#else
#define VOREX_CPU_RELAX() ((void)0)
#endif

namespace DiskDDASolver::SolveDetail
{

using CVec3 = CSolveVector;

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

// The work of a row in a pass, counted in used entries: the diagonal block and the row's vectors
// cost about as much as two entries.
inline constexpr int64_t kSolveRowWeight = 2;

// The share of the domains that one thread of the team works on in every pass of a solve, of
// each colour's domains (in ascending order) a contiguous part (ShareOfThread). A domain's rows stay
// in one thread's cache from pass to pass, and no thread waits for another to hand out work. Which
// thread sweeps a domain changes nothing in the results.
struct CDomainShare
{
    const int32_t* Order; // m_SolveColourDomains
    const int32_t* Start; // m_SolveColourStart
    int32_t Colours;
    int Thread, Team;
    int32_t First[kSolveMaximumColours] = {}, End[kSolveMaximumColours] = {}; // of Order, per colour

    template <class Fn> void ForColour(int32_t c, Fn&& fn) const
    {
        for (int32_t k = First[c]; k < End[c]; ++k)
            fn(static_cast<int64_t>(Order[k]));
    }
    template <class Fn> void ForAll(Fn&& fn) const
    {
        for (int32_t c = 0; c < Colours; ++c)
            ForColour(c, fn);
    }
};

// The work of a domain in a pass: its rows and the used entries of the last new layout.
inline int64_t DomainWork(const CKernelArrays& s, int64_t d)
{
    const int64_t rows = std::min<int64_t>(kSolveDomainDisks, s.d_DiskCount - d * kSolveDomainDisks);
    return kSolveRowWeight * rows + s.m_SolveDomainStart[d + 1] - s.m_SolveDomainStart[d];
}

// Of the domains domain(k) for k in [first, end), the part [shareFirst, shareEnd) whose work has its
// middle in the thread's team-th of their work.
template <class Domain>
inline void PartOfWork(const CKernelArrays& s, Domain&& domain, int32_t first, int32_t end, int thread, int team,
                       int32_t& shareFirst, int32_t& shareEnd)
{
    int64_t total = 0;
    for (int32_t k = first; k < end; ++k)
        total += DomainWork(s, domain(k));
    shareFirst = shareEnd = end;
    int64_t before = 0;
    for (int32_t k = first; k < end; ++k)
    {
        const int64_t work = DomainWork(s, domain(k));
        const int64_t owner = (2 * before + work) * team / (2 * total);
        if (owner >= thread && shareFirst == end)
            shareFirst = k;
        if (owner > thread)
        {
            shareEnd = k;
            break;
        }
        before += work;
    }
}

// Thread `thread`'s part of each colour's domains: a contiguous part of about a team-th of the
// colour's work, so that every colour is shared evenly, also where a colour's domains differ in
// work (a pile whose upper domains still fall has most of its domains in one colour, many of them
// without a coupling).
inline CDomainShare ColourPartsOfThread(const CKernelArrays& s, int thread, int team)
{
    CDomainShare share{s.m_SolveColourDomains.data(), s.m_SolveColourStart.data(), s.m_SolveColourCount, thread, team};
    const auto listed = [&](int32_t k) { return share.Order[k]; };
    for (int32_t c = 0; c < share.Colours; ++c)
        PartOfWork(s, listed, share.Start[c], share.Start[c + 1], thread, team, share.First[c], share.End[c]);
    return share;
}

// Thread `thread`'s run of consecutive domains of about a team-th of all their work, every colour
// in it: where the domains couple only near each other (disks numbered by where they lie), a
// domain's sweeps wait only for its own thread and, near the run's ends, the neighbouring threads,
// and all the domains share more evenly than each colour's few.
inline CDomainShare RunOfThread(const CKernelArrays& s, int thread, int team)
{
    CDomainShare share{s.m_SolveColourDomains.data(), s.m_SolveColourStart.data(), s.m_SolveColourCount, thread, team};
    // The run, found over the domains in their own order, then in each colour's list (ascending).
    int32_t first = 0, end = 0;
    const auto inOrder = [](int32_t k) { return k; };
    PartOfWork(s, inOrder, 0, static_cast<int32_t>(SolveDomainCount(s.d_DiskCount)), thread, team, first, end);
    for (int32_t c = 0; c < share.Colours; ++c)
    {
        const int32_t* const begin = share.Order + share.Start[c];
        const int32_t* const last = share.Order + share.Start[c + 1];
        share.First[c] = static_cast<int32_t>(std::lower_bound(begin, last, first) - share.Order);
        share.End[c] = static_cast<int32_t>(std::lower_bound(begin, last, end) - share.Order);
    }
    return share;
}

// Thread `thread`'s share of the domains of the last layout, the kind it chose
// (m_SolveRunShares).
inline CDomainShare ShareOfThread(const CKernelArrays& s, int thread, int team)
{
    return s.m_SolveRunShares ? RunOfThread(s, thread, team) : ColourPartsOfThread(s, thread, team);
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

// One disk's row of the solution update, with t in z and w in q on entry: x += alpha t,
// r -= alpha (t + w), z = D r. Returns r·z.
inline double UpdateRow(double alpha, double& xu, double& xv, double& xr, CVec3& r, CVec3& z, const CVec3& q,
                        const CSolveBlock& diagonal)
{
    const CVec3 t = z, w = q;
    xu += alpha * t.U;
    xv += alpha * t.V;
    xr += alpha * t.R;
    r = {r.U - alpha * (t.U + w.U), r.V - alpha * (t.V + w.V), r.R - alpha * (t.R + w.R)};
    z = SymmetricProduct(diagonal, r.U, r.V, r.R);
    return Dot(r, z);
}

} // namespace DiskDDASolver::SolveDetail
