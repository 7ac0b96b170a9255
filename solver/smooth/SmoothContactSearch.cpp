// Cell binning, contact slices and touching-neighbour counts.
#include "SmoothContactSearch.h"

#include "KernelParallel.h"
#include "SmoothTolerances.h"

#include <cmath>

namespace SmoothDiskDDASolver
{
namespace
{
using DiskDDASolver::ParallelForBlocks;

// Calls fn(j) for every disk j in the cell of disk i and its eight neighbours.
template <class Fn> void ForNeighbourhood(const CSmoothKernelArrays& s, int64_t cell, Fn&& fn)
{
    // Cells are numbered row by row: with 5 columns, cell 7 visits 1 to 3, 6 to 8 and 11 to 13.
    // There is no bounds check, so the cell must be an inner one; the margin ring then keeps every
    // index valid.
    const int64_t columns = s.Grid.Columns;
    for (int64_t dr = -1; dr <= 1; ++dr)
        for (int64_t dc = -1; dc <= 1; ++dc)
        {
            const int64_t c = cell + dr * columns + dc;
            for (int32_t k = s.CellStart[c]; k < s.CellStart[c + 1]; ++k)
                fn(s.CellMembers[k]);
        }
}

} // namespace

// Swapping i and j reverses the normal, in the coincident case too, so the two entries of a pair
// hold opposite directions.
void PairNormal(int32_t i, int32_t j, double dx, double dy, double dist, double& nx, double& ny)
{
    if (dist > kCoincidentCentres)
    {
        nx = dx / dist;
        ny = dy / dist;
        return;
    }
    nx = 0.0;
    ny = i < j ? 1.0 : -1.0;
}

void BinDisksIntoCells(CSmoothKernelArrays& s)
{
    const int64_t n = s.DiskCount;
    if (n == 0)
        return;
    // Each disk writes only its own cell number, so this part can run in parallel; the counting
    // sort after it is serial.
    ParallelForBlocks(n, 0, [&](int64_t i) { s.Cell[i] = SmoothCellOf(s.Grid, s.X[i], s.Y[i]); });
    // Counting sort by cell: stable, so every cell lists its disks in ascending order.
    std::fill(s.CellStart.begin(), s.CellStart.end(), 0);
    // Counts go one place to the right, so the running sum turns them into start positions. Cells
    // holding 2, 0 and 3 disks give the starts 0, 2, 2, 5.
    for (int64_t i = 0; i < n; ++i)
        ++s.CellStart[s.Cell[i] + 1];
    for (std::size_t c = 1; c < s.CellStart.size(); ++c)
        s.CellStart[c] += s.CellStart[c - 1];
    // CellStart[c] is used as the fill cursor and restored afterwards.
    for (int64_t i = 0; i < n; ++i)
        s.CellMembers[s.CellStart[s.Cell[i]]++] = static_cast<int32_t>(i);
    // After the fill each entry holds the end of its cell, which is the start of the next one: 2,
    // 2, 5, 5 becomes 0, 2, 2, 5 again. Going downwards reads each value before it is overwritten.
    for (std::size_t c = s.CellStart.size() - 1; c > 0; --c)
        s.CellStart[c] = s.CellStart[c - 1];
    s.CellStart[0] = 0;
}

void DetectDiskContacts(CSmoothKernelArrays& s)
{
    const int64_t n = s.DiskCount;
    if (n == 0)
        return;
    BinDisksIntoCells(s);
    const double margin = s.PairMargin;
    // Listed when r_i + r_j − dist > −margin, tested as dist² < (r_i + r_j + margin)²: one
    // predicate for the counting and the filling pass, so both find exactly the same partners.
    auto listed = [&](int64_t i, int32_t j, double& dx, double& dy) {
        dx = s.X[j] - s.X[i];
        dy = s.Y[j] - s.Y[i];
        // With radii 1 and 1 and a margin of 1 the reach is 3, so disks 2.9 apart are listed
        // although they do not touch.
        const double reach = s.R[i] + s.R[j] + margin;
        return j != i && dx * dx + dy * dy < reach * reach;
    };
    ParallelForBlocks(n, 1, [&](int64_t i) {
        int32_t count = 0;
        ForNeighbourhood(s, s.Cell[i], [&](int32_t j) {
            double dx, dy;
            count += listed(i, j, dx, dy) ? 1 : 0;
        });
        s.ContactCount[i] = count;
        s.AccU[i] = 0.0;
        s.AccV[i] = 0.0;
    });
    // ContactStart[0] stays 0 from the preparation. Three disks in a row with 1, 2 and 1 partners
    // get the starts 0, 1, 3, 4.
    for (int64_t i = 0; i < n; ++i)
        s.ContactStart[i + 1] = s.ContactStart[i] + s.ContactCount[i];
    const std::size_t total = static_cast<std::size_t>(s.ContactStart[n]);
    // Growing must finish before the parallel fill, since a resize can move the storage the
    // threads write to. Old entries need no clearing because the fill rewrites all slots up to
    // total.
    GrowToAtLeast(s.ContactOther, total);
    GrowToAtLeast(s.ContactNx, total);
    GrowToAtLeast(s.ContactNy, total);
    GrowToAtLeast(s.ContactGap, total);
    ParallelForBlocks(n, 1, [&](int64_t i) {
        // Disk i writes only inside its own slice, which the counting pass sized exactly, so
        // threads never share a slot. This holds only while positions and radii stay unchanged
        // between the two passes.
        int64_t slot = s.ContactStart[i];
        ForNeighbourhood(s, s.Cell[i], [&](int32_t j) {
            double dx, dy;
            if (!listed(i, j, dx, dy))
                return;
            const double dist = std::sqrt(dx * dx + dy * dy);
            const double gap = s.R[i] + s.R[j] - dist;
            s.ContactOther[slot] = j;
            PairNormal(static_cast<int32_t>(i), j, dx, dy, dist, s.ContactNx[slot], s.ContactNy[slot]);
            // Pairs inside the margin but apart are stored with gap 0: radii 1 and 1 at distance
            // 2.5 give −0.5, kept as 0.
            s.ContactGap[slot] = gap > 0.0 ? gap : 0.0;
            ++slot;
        });
    });
    ++s.Profile.Searches;
}

// Partners and slice bounds stay as the last search left them, so disks that have come close since
// then are not picked up here, and the accumulated movement is not reset.
void RefreshDiskContacts(CSmoothKernelArrays& s)
{
    ParallelForBlocks(s.DiskCount, 0, [&](int64_t i) {
        for (int64_t e = s.ContactStart[i]; e < s.ContactStart[i + 1]; ++e)
        {
            const int32_t j = s.ContactOther[e];
            const double dx = s.X[j] - s.X[i], dy = s.Y[j] - s.Y[i];
            const double dist = std::sqrt(dx * dx + dy * dy);
            const double gap = s.R[i] + s.R[j] - dist;
            PairNormal(static_cast<int32_t>(i), j, dx, dy, dist, s.ContactNx[e], s.ContactNy[e]);
            s.ContactGap[e] = gap > 0.0 ? gap : 0.0;
        }
    });
}

void CountTouchingNeighbours(CSmoothKernelArrays& s)
{
    // Binning again is needed because disks may have moved since the last search. It overwrites
    // Cell and the cell lists but leaves the contact slices intact, as those refer to disks and
    // not to cells.
    BinDisksIntoCells(s);
    ParallelForBlocks(s.DiskCount, 1, [&](int64_t i) {
        int32_t count = 0;
        ForNeighbourhood(s, s.Cell[i], [&](int32_t j) {
            if (j == i)
                return;
            const double dx = s.X[j] - s.X[i], dy = s.Y[j] - s.Y[i];
            // Overlapping disks give a negative value and therefore count as touching.
            if (std::sqrt(dx * dx + dy * dy) - s.R[i] - s.R[j] <= kTouchingGap)
                ++count;
        });
        s.Marks[i] = count;
    });
}

int64_t EscapedDiskCount(const CSmoothKernelArrays& s)
{
    int64_t count = 0;
    for (int32_t i = 0; i < s.DiskCount; ++i)
    {
        bool outside = false;
        // Computed afresh because the stored cell is already clamped and no longer tells whether
        // the centre was outside.
        SmoothCellOf(s.Grid, s.X[i], s.Y[i], &outside);
        count += outside ? 1 : 0;
    }
    return count;
}

} // namespace SmoothDiskDDASolver
