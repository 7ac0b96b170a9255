// The team of a parallel loop: a size threshold and the cores other work leaves free; the record of
// the teams that formed while a test asks for full teams.
#include "ParallelTeam.h"
#include "FreeCoreMeasure.h"

#include <omp.h>

#include <algorithm>
#include <atomic>

namespace VorexParallel
{
namespace
{
std::atomic<int> g_fullTeams{0};
// The largest team noted since the innermost CFullTeamsForTests began.
std::atomic<int> g_largestTeam{0};

CFreeCoreMeasure& ProcessMeasure()
{
    static const CMachineLoadSource machine{};
    static CFreeCoreMeasure measure(machine);
    return measure;
}

void RaiseLargestTeam(int team)
{
    int largest = g_largestTeam.load(std::memory_order_relaxed);
    while (team > largest)
        if (g_largestTeam.compare_exchange_weak(largest, team, std::memory_order_relaxed))
            return;
}
} // namespace

int FreeCores() { return ProcessMeasure().Get(); }

int TeamFor(std::int64_t items, std::int64_t itemsPerThread)
{
    return TeamFor(items, itemsPerThread, ProcessMeasure());
}

int TeamFor(std::int64_t items, std::int64_t itemsPerThread, CFreeCoreMeasure& measure)
{
    if (g_fullTeams.load(std::memory_order_relaxed) > 0)
        return items >= 2 ? static_cast<int>(std::min<std::int64_t>(omp_get_max_threads(), items)) : 1;
    itemsPerThread = std::max<std::int64_t>(itemsPerThread, 1);
    if (items < 2 * itemsPerThread || omp_in_parallel())
        return 1;
    const std::int64_t wanted = std::min<std::int64_t>(items / itemsPerThread, omp_get_max_threads());
    if (wanted < 2)
        return 1;
    return static_cast<int>(std::clamp<std::int64_t>(measure.Get(), 1, wanted));
}

void NoteTeamThatFormed()
{
    if (g_fullTeams.load(std::memory_order_relaxed) > 0 && omp_get_thread_num() == 0)
        RaiseLargestTeam(omp_get_num_threads());
}

CFullTeamsForTests::CFullTeamsForTests() : m_enclosingLargest(g_largestTeam.exchange(0)) { ++g_fullTeams; }

CFullTeamsForTests::~CFullTeamsForTests()
{
    --g_fullTeams;
    RaiseLargestTeam(m_enclosingLargest);
}

int CFullTeamsForTests::LargestTeam() const { return g_largestTeam.load(); }

} // namespace VorexParallel
