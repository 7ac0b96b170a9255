// The reach of the disk-disk contact list over one step: the test after the solve, the overlaps
// outside the list, and what a step taken again starts from.
#include "ContactReach.h"

#include "ContactDetection.h"
#include "DiskMotion.h"
#include "KernelGrid.h"
#include "KernelParallel.h"
#include "KernelTolerances.h"

#include <algorithm>
#include <cmath>

namespace DiskDDASolver
{

// The restore of a step taken again is light streaming work: on the calling thread it costs a few
// microseconds per thousand disks, less than waking a team does, which pays only for many disks.
constexpr int64_t kStepCopyTeamDisks = 64 * kReductionBlock;

// A disk's displacement in a step is taken to stay within this many times what the fastest disk
// travels over it at its speed at the start: a collision at most reverses a velocity, and hands a
// disk at rest no more than the other's. A step that goes further all the same is still taken
// again, from the contacts its solve left.
constexpr double kReachTravelFactor = 3.0;

bool StepPassesListReach(const CKernelArrays& s)
{
    if (s.d_DynamicLevel == 0)
        return false;
    const int64_t n = s.d_DiskCount;
    const double* ax = s.d_DiskAccumulatedX.data();
    const double* ay = s.d_DiskAccumulatedY.data();
    const double* dx = s.d_DiskDisplacementX.data();
    const double* dy = s.d_DiskDisplacementY.data();
    // The longest squared path: a maximum, the same at any team and in any order.
    double longest = 0.0;
    const int team = TeamForItems(n);
#pragma omp parallel for simd schedule(static) reduction(max : longest) num_threads(team) if (team > 1)
    for (int64_t i = 0; i < n; ++i)
    {
        const double x = ax[i] + dx[i], y = ay[i] + dy[i];
        longest = std::max(longest, x * x + y * y);
    }
    return longest > s.d_RedetectDistanceSquared;
}

namespace
{

bool Listed(const CKernelArrays& s, int32_t a, int32_t b)
{
    const int32_t end = s.d_DiskContactStart[a] + s.d_DiskContactCount[a];
    for (int32_t c = s.d_DiskContactStart[a]; c < end; ++c)
        if (s.d_ContactOtherDisk[c] == b)
            return true;
    return false;
}

} // namespace

int64_t CountUnlistedOverlaps(CKernelArrays& s, CContactWork& w, bool withSolution)
{
    const int64_t n = s.d_DiskCount;
    const int64_t cells = s.d_GridCellCount;
    if (n <= 0 || s.d_GridColumns <= 0 || static_cast<int64_t>(w.ReachX.size()) < n ||
        static_cast<int64_t>(w.ReachCellStart.size()) < cells + 1)
        return 0;
    ParallelForItems(n, s.m_StreamChunk, [&](int64_t i) {
        const double x = withSolution ? s.d_DiskX[i] + s.d_DiskDisplacementX[i] : s.d_DiskX[i];
        const double y = withSolution ? s.d_DiskY[i] + s.d_DiskDisplacementY[i] : s.d_DiskY[i];
        w.ReachX[i] = x;
        w.ReachY[i] = y;
        w.ReachCell[i] = KernelCellOfPoint(s, x, y);
    });
    // Counting sort of the new positions: each cell's disks in ascending order.
    int32_t* start = w.ReachCellStart.data();
    std::fill(start, start + cells + 1, 0);
    for (int64_t i = 0; i < n; ++i)
        ++start[w.ReachCell[i] + 1];
    for (int64_t c = 0; c < cells; ++c)
        start[c + 1] += start[c];
    for (int64_t i = 0; i < n; ++i)
        w.ReachCellDisks[start[w.ReachCell[i]]++] = static_cast<int32_t>(i);
    for (int64_t c = cells; c > 0; --c)
        start[c] = start[c - 1];
    start[0] = 0;

    const int64_t rows = s.d_GridRows, columns = s.d_GridColumns;
    int64_t found = 0;
    const int team = TeamForItems(n);
#pragma omp parallel for schedule(dynamic, 256) reduction(+ : found) num_threads(team) if (team > 1)
    for (int64_t ia = 0; ia < n; ++ia)
    {
        const int32_t a = static_cast<int32_t>(ia);
        const double xa = w.ReachX[a], ya = w.ReachY[a], ra = s.d_DiskRadius[a];
        const int64_t cell = w.ReachCell[a];
        const int64_t row = cell / columns, column = cell % columns;
        for (int64_t r = std::max<int64_t>(0, row - 1); r <= std::min(rows - 1, row + 1); ++r)
            for (int64_t k = std::max<int64_t>(0, column - 1); k <= std::min(columns - 1, column + 1); ++k)
            {
                const int64_t cc = r * columns + k;
                for (int32_t e = start[cc]; e < start[cc + 1]; ++e)
                {
                    const int32_t b = w.ReachCellDisks[e];
                    if (b <= a)
                        continue;
                    const double sum = ra + s.d_DiskRadius[b];
                    const double dx = w.ReachX[b] - xa, dy = w.ReachY[b] - ya;
                    const double depth = sum - std::sqrt(dx * dx + dy * dy);
                    if (!(depth > kUnlistedOverlapShare * sum))
                        continue;
                    if (Listed(s, a, b) || DisksBonded(s, a, b))
                        continue;
                    ++found;
                }
            }
    }
    return found;
}

void RequestListRebuild(CKernelArrays& s)
{
    ComputeDiskCellsKernel(s);
    s.d_RedetectFlag = 1;
}

namespace
{

// Disk i's listed contacts between the kernel arrays and the step's copy: to the copy when
// ToCopy, back otherwise. The one list of the fields a step taken again starts from.
template <bool ToCopy, class State, class Work> void CopyContactsOfDisk(State& s, Work& w, int64_t i)
{
    const int32_t from = s.d_DiskContactStart[i];
    const int32_t end = from + s.d_DiskContactCount[i];
    const auto move = [](auto& kernel, auto& copy, int32_t c) {
        if constexpr (ToCopy)
            copy[c] = kernel[c];
        else
            kernel[c] = copy[c];
    };
    auto& d = w.StepContactDoubles;
    auto& n = w.StepContactInts;
    for (int32_t c = from; c < end; ++c)
    {
        move(s.d_ContactShearDisplacement, d[0], c);
        move(s.d_ContactSlideDirectionX, d[1], c);
        move(s.d_ContactSlideDirectionY, d[2], c);
        move(s.d_ContactMinNormalForce, d[3], c);
        move(s.d_ContactReferenceDistance, d[4], c);
        move(s.d_ContactState, n[0], c);
        move(s.d_ContactJointType, n[1], c);
    }
}

} // namespace

void SizeContactStepCopy(const CKernelArrays& s, CContactWork& w)
{
    const size_t slots = static_cast<size_t>(std::max(0, s.d_ContactSlotCount));
    for (auto& v : w.StepContactDoubles)
        if (v.size() < slots)
            v.resize(slots);
    for (auto& v : w.StepContactInts)
        if (v.size() < slots)
            v.resize(slots);
}

bool StepMayPassListReach(const CKernelArrays& s)
{
    if (s.d_DynamicLevel == 0)
        return false;
    if (s.d_DynamicLevel < 2 || s.d_MaxSpeedSquared < 0.0 || s.d_BoundaryDiskCount > 0)
        return true;
    const double travel = std::sqrt(s.d_LongestAccumulatedSquared) +
                          kReachTravelFactor * std::sqrt(s.d_MaxSpeedSquared) * s.d_TimeStep;
    return !(travel * travel <= s.d_RedetectDistanceSquared);
}

bool KeepStepContacts(const CKernelArrays& s, CContactWork& w)
{
    const bool keep = w.StepCopyRule == EStepContactCopy::Always ||
                      (w.StepCopyRule == EStepContactCopy::WhereTheStepMayPassTheReach && StepMayPassListReach(s));
    if (keep)
        SizeContactStepCopy(s, w);
    return keep;
}

void SaveContactsOfDisk(const CKernelArrays& s, CContactWork& w, int32_t i) { CopyContactsOfDisk<true>(s, w, i); }

void RestoreContactStepState(CKernelArrays& s, const CContactWork& w)
{
    const auto restore = [&](int64_t i) { CopyContactsOfDisk<false>(s, w, i); };
    if (s.d_DiskCount < kStepCopyTeamDisks)
        for (int64_t i = 0; i < s.d_DiskCount; ++i)
            restore(i);
    else
        ParallelForBlocks(s.d_DiskCount, s.m_RowChunk, restore);
}

} // namespace DiskDDASolver
