// Parallel loop and reduction helpers shared by the equation kernels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <omp.h>

namespace DiskDDASolver
{

// Disks per reduction block. Partial sums are formed per fixed block and added in block order, so
// a reduction gives the same bits at any thread count.
inline constexpr int64_t kReductionBlock = 512;

inline int64_t ReductionBlockCount(int64_t n) { return (n + kReductionBlock - 1) / kReductionBlock; }

// Runs fn(i) for i in [0, n), where an index is a sizeable piece of work (a block of disks, a
// grid row, a copy block); a single piece runs on the calling thread without forking the pool.
// chunk 0 splits the range statically (uniform work per index); chunk > 0 hands out chunks of
// that many indices dynamically (uneven work). Each call of fn must write only its own data.
template <class Fn> void ParallelFor(int64_t n, int chunk, Fn&& fn)
{
    if (chunk <= 0)
    {
#pragma omp parallel for schedule(static) if (n > 1)
        for (int64_t i = 0; i < n; ++i)
            fn(i);
    }
    else
    {
#pragma omp parallel for schedule(dynamic, chunk) if (n > 1)
        for (int64_t i = 0; i < n; ++i)
            fn(i);
    }
}

// Reduction blocks below which the per-disk loops run on the calling thread: forming a team costs
// more than a few blocks of streaming work.
inline constexpr int64_t kParallelMinimumBlocks = 8;

// The team of a loop over n disks (or other per-disk items): none below kParallelMinimumBlocks
// blocks of them, else no more threads than blocks.
inline int TeamForItems(int64_t n)
{
    const int64_t blocks = ReductionBlockCount(n);
    if (blocks < kParallelMinimumBlocks)
        return 1;
    return static_cast<int>(blocks < omp_get_max_threads() ? blocks : omp_get_max_threads());
}

// Called by every thread of a parallel region: thread 0 raises `largest` to the size of the team
// that formed. The team asked for (TeamForItems, num_threads) is an upper bound only: a thread
// limit (OMP_THREAD_LIMIT), dynamic teams or a nested region form fewer threads.
inline void NoteTeamThatFormed(int32_t& largest)
{
    if (omp_get_thread_num() == 0 && omp_get_num_threads() > largest)
        largest = omp_get_num_threads();
}

// Runs fn(i) for i in [0, n) where an index is one disk, cell or other light item: with the team of
// TeamForItems(n), so a small model's step never forms a team for work that one thread does
// faster.
template <class Fn> void ParallelForItems(int64_t n, int chunk, Fn&& fn)
{
    const int team = TeamForItems(n);
    if (chunk <= 0)
    {
#pragma omp parallel for schedule(static) num_threads(team) if (team > 1)
        for (int64_t i = 0; i < n; ++i)
            fn(i);
    }
    else
    {
#pragma omp parallel for schedule(dynamic, chunk) num_threads(team) if (team > 1)
        for (int64_t i = 0; i < n; ++i)
            fn(i);
    }
}

// Like ParallelFor over blocks, with a team no larger than the number of blocks and no team at all
// below kParallelMinimumBlocks.
template <class Fn> void ParallelForOverBlocks(int64_t blocks, int chunk, Fn&& fn)
{
    const int team = blocks < kParallelMinimumBlocks
                         ? 1
                         : static_cast<int>(blocks < omp_get_max_threads() ? blocks : omp_get_max_threads());
    if (chunk <= 0)
    {
#pragma omp parallel for schedule(static) num_threads(team) if (team > 1)
        for (int64_t b = 0; b < blocks; ++b)
            fn(b);
    }
    else
    {
#pragma omp parallel for schedule(dynamic, chunk) num_threads(team) if (team > 1)
        for (int64_t b = 0; b < blocks; ++b)
            fn(b);
    }
}

// Runs fn(i) for i in [0, n), handing out fixed blocks of kReductionBlock indices with the given
// chunk convention; for per-disk loops whose work per index varies.
template <class Fn> void ParallelForBlocks(int64_t n, int blockChunk, Fn&& fn)
{
    ParallelForOverBlocks(ReductionBlockCount(n), blockChunk, [&](int64_t b) {
        const int64_t begin = b * kReductionBlock;
        const int64_t end = begin + kReductionBlock < n ? begin + kReductionBlock : n;
        for (int64_t i = begin; i < end; ++i)
            fn(i);
    });
}

// Sum over i in [0, n) of fn(i), which may also write the data of index i. The result does not
// depend on the thread count or the schedule. scratch must hold ReductionBlockCount(n) values.
template <class Fn> double BlockSum(int64_t n, int blockChunk, std::vector<double>& scratch, Fn&& fn)
{
    const int64_t blocks = ReductionBlockCount(n);
    double* partial = scratch.data();
    ParallelForOverBlocks(blocks, blockChunk, [&](int64_t b) {
        const int64_t begin = b * kReductionBlock;
        const int64_t end = begin + kReductionBlock < n ? begin + kReductionBlock : n;
        double sum = 0.0;
        for (int64_t i = begin; i < end; ++i)
            sum += fn(i);
        partial[b] = sum;
    });
    double total = 0.0;
    for (int64_t b = 0; b < blocks; ++b)
        total += partial[b];
    return total;
}

// Two sums at once (same determinism as BlockSum); scratch must hold 2·ReductionBlockCount(n).
struct CSumPair
{
    double First = 0.0;
    double Second = 0.0;
};

template <class Fn> CSumPair BlockSum2(int64_t n, int blockChunk, std::vector<double>& scratch, Fn&& fn)
{
    const int64_t blocks = ReductionBlockCount(n);
    double* partial = scratch.data();
    ParallelForOverBlocks(blocks, blockChunk, [&](int64_t b) {
        const int64_t begin = b * kReductionBlock;
        const int64_t end = begin + kReductionBlock < n ? begin + kReductionBlock : n;
        CSumPair sum;
        for (int64_t i = begin; i < end; ++i)
        {
            const CSumPair v = fn(i);
            sum.First += v.First;
            sum.Second += v.Second;
        }
        partial[2 * b] = sum.First;
        partial[2 * b + 1] = sum.Second;
    });
    CSumPair total;
    for (int64_t b = 0; b < blocks; ++b)
    {
        total.First += partial[2 * b];
        total.Second += partial[2 * b + 1];
    }
    return total;
}

// Runs the allocations of a run's start side by side: each array is zero-filled by the thread
// that makes it, so the page faults and fills of the tens of arrays of a big model are shared by
// the team (at 10^5 disks the kernel's contact slots alone took a second on one thread). A
// failed allocation (or any exception of a job) is rethrown on the calling thread once all have
// ended. Each job must touch only its own array.
class CParallelAllocations
{
public:
    template <class Fn> void Add(Fn&& fn) { m_jobs.emplace_back(std::forward<Fn>(fn)); }
    template <class Tuple> void AddTuple(Tuple arrays, int64_t n)
    {
        // Each array is made anew, n zeros, whatever it held.
        std::apply(
            [&](auto&... v) {
                (Add([&v, n] { std::remove_reference_t<decltype(v)>(static_cast<std::size_t>(n)).swap(v); }), ...);
            },
            arrays);
    }
    void Run()
    {
        std::exception_ptr failure;
        ParallelFor(static_cast<int64_t>(m_jobs.size()), 1, [&](int64_t k) {
            try
            {
                m_jobs[static_cast<std::size_t>(k)]();
            }
            catch (...)
            {
#pragma omp critical(vorex_parallel_allocations)
                failure = std::current_exception();
            }
        });
        m_jobs.clear();
        if (failure)
            std::rethrow_exception(failure);
    }

private:
    std::vector<std::function<void()>> m_jobs;
};

} // namespace DiskDDASolver
