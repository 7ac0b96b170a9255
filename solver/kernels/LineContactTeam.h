// The team of a loop over disk-line contact entries, on the host and in the kernels.
#pragma once

#include "KernelParallel.h"
#include "ParallelTeam.h"

#include <cstdint>
#include <span>

#include <omp.h>

namespace DiskDDASolver
{

// Entries each thread of such a team should have at least. An entry is one disk's line-contact
// records against its trial motion (some 0.1 µs), and the loops run between kernels whose threads
// still spin: a team then forms in a microsecond or two, the time of some 16 entries.
inline constexpr int64_t kLineContactEntriesPerThread = 16;
// Entries from which a loop pays for waking a sleeping team (some 50 µs in a virtual machine).
inline constexpr int64_t kLineContactEntriesToWakeATeam = 1024;

// The threads a short loop's team of `team` keeps beside other work, `free` being the cores that
// work leaves (VorexParallel::FreeCores): a thread that lost its core makes a loop of some ten
// microseconds wait milliseconds, so the loop forms a team only where at least half of it finds a
// free core, and then of no more threads than those.
inline int TeamBesideOtherWork(int team, int free) { return 2 * free < team ? 1 : (free < team ? free : team); }

// The threads for a loop over `entries` line-contact entries of a model of `disks` disks:
// entries / kLineContactEntriesPerThread, none below two threads' share, where the model's per-disk
// loops form a team (TeamForItems), whose threads are then awake, no larger than that team; in a
// small model, whose team sleeps, only above kLineContactEntriesToWakeATeam entries; and beside
// other work as TeamBesideOtherWork allows (the free cores as VorexParallel::TeamFor sees them,
// which a test may ask to be all). A loop whose iterations write only their own entry and its disk
// gives the same result at every team.
inline int LineContactTeam(int64_t entries, int64_t disks)
{
    const int awake = TeamForItems(disks);
    const int64_t wanted = entries / kLineContactEntriesPerThread;
    if (wanted < 2 || (awake < 2 && entries <= kLineContactEntriesToWakeATeam))
        return 1;
    const int64_t cap = awake >= 2 ? awake : omp_get_max_threads();
    const int team = static_cast<int>(wanted < cap ? wanted : cap);
    return TeamBesideOtherWork(team, VorexParallel::TeamFor(entries, kLineContactEntriesPerThread));
}

// Whether every entry names another disk, in increasing order, as the host lists them: only then
// may a loop over the entries add to their disks' values in parallel.
inline bool EntriesOfDistinctDisks(std::span<const int32_t> disks)
{
    for (size_t e = 1; e < disks.size(); ++e)
        if (!(disks[e - 1] < disks[e]))
            return false;
    return true;
}

} // namespace DiskDDASolver
