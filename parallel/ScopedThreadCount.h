// Test support: a scope that runs parallel loops at a fixed OpenMP thread count.
#pragma once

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

} // namespace VorexParallel::Testing
