// The team of a parallel loop of the pre- and post-processor: none for a small loop, and no more
// threads than the cores that other work leaves free.
#pragma once

#include <cstdint>

namespace VorexParallel
{

class CFreeCoreMeasure;

// Items that each thread of a team should have at least, by the work of one item. Forming a team
// and meeting at its end costs some tens of microseconds once the idle threads sleep (and far
// more when one of them has to wait for a core), the time one thread takes for about 10^4 light
// items; a loop below two threads' share runs on the calling thread alone.
// Light: a few operations an item (packing a disk's floats, a flag, a table entry, a bounds test).
inline constexpr std::int64_t kLightItemsPerThread = 16384;
// Medium: an item walks a short list (a disk's contacts against the cutting lines, a disk against
// the selection lines or a polygon's edges, a grid cell's pairs).
inline constexpr std::int64_t kMediumItemsPerThread = 1024;

// The threads for a loop over `items` items: 1 below 2 · itemsPerThread, else items / itemsPerThread
// but no more than OpenMP's maximum (omp_get_max_threads: OMP_NUM_THREADS or the processors) nor
// than FreeCores(); 1 inside a parallel region. Never below 1. Give it to the loop as
// `num_threads(team)`: a team of one forks no thread. A loop whose iterations write only their own
// index or fixed blocks gives the same result at every team.
int TeamFor(std::int64_t items, std::int64_t itemsPerThread = kLightItemsPerThread);
// The same rule over the free cores of `measure` (TeamFor above takes FreeCores()).
int TeamFor(std::int64_t items, std::int64_t itemsPerThread, CFreeCoreMeasure& measure);

// The cores this process may run on (its affinity) that other processes do not hold, at least 1.
// Other work is the processor time the machine spent outside this process over the last quarter
// second or more (/proc/stat less this process's own time), or, when the last measure is older
// than two seconds, the runnable threads of the moment (/proc/loadavg) less the calling one.
// Measured at most every quarter second; the calls between take the last measure
// (CFreeCoreMeasure over the machine's own /proc).
int FreeCores();

// Called by every thread of a parallel region whose team TeamFor chose, first in the region (a
// loop is written `parallel num_threads(team)` { NoteTeamThatFormed(); `for nowait` ... }, the
// region's end being the loop's one barrier): while a
// CFullTeamsForTests lives, thread 0 raises its record of the largest team that formed. The team
// TeamFor asks for is an upper bound only: a thread limit (OMP_THREAD_LIMIT), dynamic teams or a
// nested region form fewer threads. Costs one relaxed load per thread and region otherwise.
void NoteTeamThatFormed();

// Tests only: while one lives, TeamFor gives every loop of two or more items OpenMP's maximum
// (omp_get_max_threads, as omp_set_num_threads sets it; no more than its items), whatever its size
// and the machine's load, so that a small model's loops can be compared at one and at several
// threads. For the test's thread alone: every other thread's loops get the same teams meanwhile.
// LargestTeam tells the largest team that formed in such a loop (NoteTeamThatFormed) while this
// scope lived, so that a test sees that its loops ran at the thread count it set.
class CFullTeamsForTests
{
public:
    CFullTeamsForTests();
    ~CFullTeamsForTests();
    CFullTeamsForTests(const CFullTeamsForTests&) = delete;
    CFullTeamsForTests& operator=(const CFullTeamsForTests&) = delete;

    // 0 until a loop has run; an enclosing scope's record also takes this one's.
    int LargestTeam() const;

private:
    int m_enclosingLargest;
};

} // namespace VorexParallel
