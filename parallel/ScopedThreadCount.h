// Test support: a scope that runs parallel loops at a fixed OpenMP thread count.
#pragma once

#include "ParallelTeam.h"

#include <omp.h>

namespace VorexParallel::Testing
{

// Asks OpenMP for `threads` threads, with dynamic teams off so that a region forms the team it asks
// for whenever the thread limit lets it, and restores the count and the dynamic setting it found
// when the scope ends, also when a failed assertion leaves the scope early. Whether the team
// formed is for the test to check (the kernels' CKernelArrays::d_LargestTeam, the pre- and
// post-processor's CFullTeamsForTests::LargestTeam): OMP_THREAD_LIMIT caps it.
class CScopedThreadCount
{
public:
    explicit CScopedThreadCount(int threads) : m_SavedThreads(omp_get_max_threads()), m_SavedDynamic(omp_get_dynamic())
    {
        omp_set_dynamic(0);
        omp_set_num_threads(threads);
    }
    ~CScopedThreadCount()
    {
        omp_set_num_threads(m_SavedThreads);
        omp_set_dynamic(m_SavedDynamic);
    }
    CScopedThreadCount(const CScopedThreadCount&) = delete;
    CScopedThreadCount& operator=(const CScopedThreadCount&) = delete;

private:
    int m_SavedThreads;
    int m_SavedDynamic;
};

// Runs `work` at `threads` threads with full teams (CFullTeamsForTests) and gives the largest team
// that formed in the pre- and post-processor's loops it ran: `threads` for work with a loop of that
// many items, fewer under a thread limit or where the loops ran on one thread, 0 where none ran.
template <class Work> int LargestTeamAt(int threads, Work&& work)
{
    const CScopedThreadCount count(threads);
    const CFullTeamsForTests fullTeams; // small loops too, at any load
    work();
    return fullTeams.LargestTeam();
}

} // namespace VorexParallel::Testing
