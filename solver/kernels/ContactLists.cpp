// Contact list regrowth, pair entries and mirror entries of the block system.
#include "ContactLists.h"

#include "CellLists.h"
#include "ContactCodes.h"
#include "ContactDetection.h"
#include "KernelParallel.h"
#include "KernelTiming.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace DiskDDASolver
{
namespace
{

template <class Tuple, class Array, size_t... I>
void SwapArrays(Tuple&& arrays, Array& other, std::index_sequence<I...>)
{
    (std::get<I>(arrays).swap(other[I]), ...);
}

// Every array of the tuple holds length zeros; the clearing is shared among a team only where the
// disks' own loops form one (TeamForItems), so a small model's regrowth wakes no threads. Growing
// an array zero-fills its new tail, so only the values it kept are cleared again.
template <class Tuple> void ResizeAndClear(Tuple&& arrays, int32_t length, int64_t diskCount)
{
    // The largest number of old values that survive in one of the arrays, which has to be taken
    // before the resize changes the sizes. An array growing from 100 to 250 keeps 100 values to
    // clear; the resize itself zeroes the other 150.
    int64_t kept = 0;
    std::apply([&](auto&... v) { ((kept = std::max<int64_t>(kept, std::min<int64_t>(v.size(), length))), ...); },
               arrays);
    std::apply([length](auto&... v) { (v.resize(static_cast<size_t>(length)), ...); }, arrays);
    const auto clear = [&](int64_t begin, int64_t end) {
        std::apply([&](auto&... v) { (std::fill(v.begin() + begin, v.begin() + end, 0), ...); }, arrays);
    };
    if (TeamForItems(diskCount) == 1)
    {
        clear(0, kept);
        return;
    }
    // Each block clears its own index range in all the arrays, and the last block is cut off at
    // kept.
    ParallelForOverBlocks(ReductionBlockCount(kept), 0, [&](int64_t b) {
        clear(b * kReductionBlock, std::min<int64_t>((b + 1) * kReductionBlock, kept));
    });
}

// Scans the disks in order; true at the first whose demand exceeds its capacity.
bool AnyDemandAbove(const CKernelArrays& s, const std::vector<int32_t>& demand, const std::vector<int32_t>& cap)
{
    const int64_t n = s.d_DiskCount;
    // The threads only ever raise their own copy to 1 and the max reduction joins them, so the
    // answer does not depend on the team size. A demand equal to the capacity still fits.
    int32_t above = 0;
    const int team = TeamForItems(n);
#pragma omp parallel for schedule(static) reduction(max : above) num_threads(team) if (team > 1)
    for (int64_t i = 0; i < n; ++i)
        if (demand[i] > cap[i])
            above = 1;
    return above > 0;
}

// Moves the contact records into the layout of the new starts (count slots of each disk).
void CopyContactRecordsKernel(CKernelArrays& s, CContactWork& w)
{
    CScopedPhase phase(s, EKernelTimer::CopyContacts);
    auto doubles = s.ContactDoubleArrays();
    auto ints = s.ContactIntArrays();
    // Expects the old records in the work buffers and the counts, old starts and new starts
    // already set. The disks' slot ranges do not overlap, so they can be copied in parallel.
    ParallelForBlocks(s.d_DiskCount, s.m_RowChunk, [&](int64_t i) {
        const int32_t count = s.d_DiskContactCount[i];
        const int32_t from = s.d_DiskContactOldStart[i], to = s.d_DiskContactStart[i];
        if (count <= 0)
            return;
        std::apply(
            [&](auto&... v) {
                // The index steps through the old buffers in tuple order, the order in which
                // SwapArrays filled them; the comma fold evaluates from left to right.
                size_t a = 0;
                ((std::copy_n(w.OldContactDoubles[a++].begin() + from, count, v.begin() + to)), ...);
            },
            doubles);
        std::apply(
            [&](auto&... v) {
                size_t a = 0;
                ((std::copy_n(w.OldContactInts[a++].begin() + from, count, v.begin() + to)), ...);
            },
            ints);
    });
}

} // namespace

// Shares the slots among the n lists in proportion to their demand, plus one slot for each list,
// and returns the total. Demands 4, 0, 2 with total 8 need 6 + 3 = 9, so the total becomes 3 + 12
// = 15 and the factor 12 / 6 = 2; the capacities are 9, 1, 5 and the starts 0, 9, 10. With total
// 12 nothing grows, the factor is 1.5 and the capacities are 7, 1, 4.
int32_t ApplyListGrowthRule(int32_t n, const int32_t* demand, int32_t total, double& factor, int32_t* capacity,
                            int32_t* start)
{
    // Summed in 64 bits so that a large demand reaches the limit check below instead of wrapping.
    int64_t sum = 0;
    for (int32_t i = 0; i < n; ++i)
        sum += demand[i];
    int64_t t = total;
    if (sum + n > t)
        t = n + 2 * sum;
    if (t > INT32_MAX)
        throw std::length_error("disk contact lists exceed 2^31 entries");
    // The total is at least sum + n here, so the factor is at least 1 and a list never gets less
    // than its demand. With no demand the factor is 0 and each list gets its single slot.
    factor = sum > 0 ? static_cast<double>(t - n) / static_cast<double>(sum) : 0.0;
    int64_t next = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        capacity[i] = static_cast<int32_t>(std::floor(demand[i] * factor)) + 1;
        start[i] = static_cast<int32_t>(next);
        next += capacity[i];
    }
    return static_cast<int32_t>(t);
}

// After a pass that ran out of slots the contact count includes the contacts that found no room,
// so this is the full demand and not the number of stored records.
void CountDiskPairsKernel(CKernelArrays& s)
{
    CScopedPhase phase(s, EKernelTimer::CountPairs);
    ParallelForItems(s.d_DiskCount, s.m_StreamChunk,
                     [&](int64_t i) { s.d_DiskPairCount[i] = s.d_DiskBondCount[i] + s.d_DiskContactCount[i]; });
}

void RegrowContactLists(CKernelArrays& s, CContactWork& w)
{
    const int32_t n = s.d_DiskCount;
    {
        // A rerun gives up the contacts of the incomplete pass; they are found again.
        CScopedPhase phase(s, EKernelTimer::ContactCapacities);
        const bool rerun = s.d_ContactOverflow == 1;
        // The pair counts are left alone here: they still hold the demand of the pass just made,
        // which the growth rule below needs after the contact counts have gone back.
        ParallelForItems(n, s.m_StreamChunk, [&](int64_t i) {
            if (rerun)
                s.d_DiskContactCount[i] = s.d_DiskContactCountSaved[i];
            else
                s.d_DiskContactCountSaved[i] = s.d_DiskContactCount[i];
            // The growth rule overwrites the starts, and the copy needs the old ones to find the
            // records.
            s.d_DiskContactOldStart[i] = s.d_DiskContactStart[i];
        });
    }
    {
        CScopedPhase phase(s, EKernelTimer::ContactGrowth);
        s.d_ContactSlotCount =
            ApplyListGrowthRule(n, s.d_DiskPairCount.data(), s.d_ContactSlotCount, s.d_ContactGrowthFactor,
                                s.d_DiskContactCapacity.data(), s.d_DiskContactStart.data());
    }
    {
        CScopedPhase phase(s, EKernelTimer::ContactStarts);
        // The counts 20 and 5 must match the two tuples: the copy later reads an old buffer for
        // each array, and one left out of the swap would not have its records there.
        SwapArrays(s.ContactDoubleArrays(), w.OldContactDoubles, std::make_index_sequence<20>{});
        SwapArrays(s.ContactIntArrays(), w.OldContactInts, std::make_index_sequence<5>{});
        // The swapped-in buffers may hold records of an earlier regrowth, so they are cleared
        // before the copy.
        ResizeAndClear(s.ContactDoubleArrays(), s.d_ContactSlotCount, n);
        ResizeAndClear(s.ContactIntArrays(), s.d_ContactSlotCount, n);
        // The step's records cover every slot, or the open-close passes could not check the
        // friction, nor take again the secants, of the contacts in the new slots.
        ResizeContactStepRecords(s);
    }
    // Marks set by an incomplete pass travel with the records. The rerun does not add a second
    // one, since a marked state such as 12 is no longer below ClosedThisStep.
    CopyContactRecordsKernel(s, w);
    ++w.ContactRegrowths;
}

// Numbers each disk's pair slots from its pair start, bonds first and then contacts, and drops
// lost contacts on the way. A disk writes only its own bond, contact and pair ranges, so the disks
// can run in parallel; the pair capacities must already cover the counts.
void AssignPairEntriesKernel(CKernelArrays& s)
{
    CScopedPhase phase(s, EKernelTimer::AssignPairs);
    auto doubles = s.ContactDoubleArrays();
    auto ints = s.ContactIntArrays();
    ParallelForBlocks(s.d_DiskCount, s.m_RowChunk, [&](int64_t ii) {
        const int32_t i = static_cast<int32_t>(ii);
        int32_t p = s.d_DiskPairStart[i];
        const int32_t bondEnd = s.d_DiskBondStart[i] + s.d_DiskBondCount[i];
        for (int32_t b = s.d_DiskBondStart[i]; b < bondEnd; ++b, ++p)
        {
            s.d_BondPairSlot[b] = p;
            s.d_PairRowDisk[p] = i;
            s.d_PairColumnDisk[p] = s.d_BondOtherDisk[b];
        }
        const int32_t start = s.d_DiskContactStart[i];
        int32_t count = s.d_DiskContactCount[i];
        for (int32_t k = 0; k < count;)
        {
            const int32_t c = start + k;
            const int32_t state = s.d_ContactState[c];
            // Not found again: drop it, the last record takes its place.
            if (state >= Code(EContactState::Open) && state <= Code(EContactState::SlipDetected))
            {
                --count;
                if (k < count)
                {
                    const int32_t last = start + count;
                    std::apply([&](auto&... v) { ((v[c] = v[last]), ...); }, doubles);
                    std::apply([&](auto&... v) { ((v[c] = v[last]), ...); }, ints);
                }
                // The index k stays where it is, so the record moved into this slot is tested
                // next. Dropping the second of four contacts puts the fourth in its place, so the
                // order of a list can change.
                continue;
            }
            // A contact in state 2 that was found again arrives as 12 and returns to 2; a new one
            // keeps its -1.
            if (state > 0)
                s.d_ContactState[c] = state - kContactFoundAgain;
            s.d_ContactPairSlot[c] = p;
            s.d_PairRowDisk[p] = i;
            s.d_PairColumnDisk[p] = s.d_ContactOtherDisk[c];
            ++p;
            ++k;
        }
        s.d_DiskContactCount[i] = count;
        s.d_DiskContactCountSaved[i] = count;
        // Dropped contacts leave fewer pairs than were counted, and the mirror stage walks exactly
        // this many slots from the pair start.
        s.d_DiskPairCount[i] = s.d_DiskBondCount[i] + count;
    });
}

// Builds the transpose of the pair entries: the pair of row disk i and column disk j gets a slot
// in j's mirror list, and each of the two stores the other's slot. It counts first and then fills.
// Pairs (0, 2) and (1, 2) take the first two slots of disk 2, with column disks 0 and 1.
void AssignMirrorEntries(CKernelArrays& s, CContactWork& w)
{
    const int32_t n = s.d_DiskCount;
    {
        // Demand per column disk; a sequential pass keeps the numbering independent of threads.
        CScopedPhase phase(s, EKernelTimer::MirrorCounts);
        std::fill(s.d_DiskMirrorCount.begin(), s.d_DiskMirrorCount.end(), 0);
        for (int32_t i = 0; i < n; ++i)
        {
            const int32_t end = s.d_DiskPairStart[i] + s.d_DiskPairCount[i];
            for (int32_t p = s.d_DiskPairStart[i]; p < end; ++p)
                ++s.d_DiskMirrorCount[s.d_PairColumnDisk[p]];
        }
    }
    // While every list fits, the capacities and starts of the earlier layout are kept.
    s.d_MirrorOverflow = AnyDemandAbove(s, s.d_DiskMirrorCount, s.d_DiskMirrorCapacity) ? 1 : 0;
    if (s.d_MirrorOverflow > 0)
    {
        CScopedPhase phase(s, EKernelTimer::MirrorGrowth);
        const int32_t total =
            ApplyListGrowthRule(n, s.d_DiskMirrorCount.data(), s.d_MirrorCapacity, s.d_MirrorGrowthFactor,
                                s.d_DiskMirrorCapacity.data(), s.d_DiskMirrorStart.data());
        // If the total is unchanged, the present storage is only divided anew among the disks.
        if (total > s.d_MirrorCapacity)
            ResizeMirrorEntries(s, total);
        ++w.MirrorRegrowths;
    }
    CScopedPhase phase(s, EKernelTimer::AssignMirrors);
    // The counts start again as fill positions and end at the demand counted above.
    std::fill(s.d_DiskMirrorCount.begin(), s.d_DiskMirrorCount.end(), 0);
    for (int32_t i = 0; i < n; ++i)
    {
        const int32_t end = s.d_DiskPairStart[i] + s.d_DiskPairCount[i];
        for (int32_t p = s.d_DiskPairStart[i]; p < end; ++p)
        {
            const int32_t j = s.d_PairColumnDisk[p];
            const int32_t q = s.d_DiskMirrorStart[j] + s.d_DiskMirrorCount[j]++;
            s.d_PairMirrorSlot[p] = q;
            s.d_MirrorPairSlot[q] = p;
            s.d_MirrorRowDisk[q] = j;
            s.d_MirrorColumnDisk[q] = i;
        }
    }
}

// Cell lists, detection, pair slots and mirror slots follow in this order because each stage reads
// what the one before it wrote.
void RedetectDiskContacts(CKernelArrays& s, CContactWork& w)
{
    const int32_t n = s.d_DiskCount;
    RebuildCellListsKernel(s);

    // The counts the detection starts from, which a rerun after a full list goes back to
    // (including contacts that broken bonds added since the last detection).
    ParallelForItems(n, s.m_StreamChunk, [&](int64_t i) { s.d_DiskContactCountSaved[i] = s.d_DiskContactCount[i]; });
    w.DetectionPasses = 0;
    // Overflow 1 means a list ran full: the lists regrow and the detection runs again. A full list
    // keeps counting, so one regrowth covers the whole demand and the second pass fits.
    for (;;)
    {
        s.d_ContactOverflow = 0;
        DetectDiskContactsKernel(s);
        ++w.DetectionPasses;
        CountDiskPairsKernel(s);
        if (s.d_ContactOverflow == 0)
        {
            CScopedPhase phase(s, EKernelTimer::ContactCapacityCheck);
            // The capacity has to cover bonds plus contacts, so a disk's list has room even if
            // each of its bonds became a contact.
            if (AnyDemandAbove(s, s.d_DiskPairCount, s.d_DiskContactCapacity))
                s.d_ContactOverflow = 2;
        }
        if (s.d_ContactOverflow <= 0)
            break;
        RegrowContactLists(s, w);
        // With overflow 2 the pass had found and stored every contact, so the regrowth only adds
        // room and no rerun is needed.
        if (s.d_ContactOverflow >= 2)
            break;
    }

    {
        CScopedPhase phase(s, EKernelTimer::PairOverflowCheck);
        // These counts still include contacts that the pair assignment will drop, so the check
        // errs towards more room.
        s.d_PairOverflow = AnyDemandAbove(s, s.d_DiskPairCount, s.d_DiskPairCapacity) ? 1 : 0;
    }
    if (s.d_PairOverflow >= 1)
    {
        CScopedPhase phase(s, EKernelTimer::PairGrowth);
        const int32_t total = ApplyListGrowthRule(n, s.d_DiskPairCount.data(), s.d_PairCapacity, s.d_PairGrowthFactor,
                                                  s.d_DiskPairCapacity.data(), s.d_DiskPairStart.data());
        if (total > s.d_PairCapacity)
            ResizePairEntries(s, total);
        ++w.PairRegrowths;
    }
    AssignPairEntriesKernel(s);
    // Needs the final pair counts and column disks, so it cannot run before the pair assignment.
    AssignMirrorEntries(s, w);
}

} // namespace DiskDDASolver
