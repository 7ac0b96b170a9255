// Disk cells and line-cell links of the disk-line contact search.
#include "LineContactGrid.h"

#include "SolverTolerances.h"

#include <algorithm>
#include <cmath>

namespace DiskDDASolver
{
namespace
{

// Exact in a double, so the cast in GridIndexOf gives this very value, and far enough below the
// 64-bit limit that widening an index by one cell cannot overflow.
constexpr double kMaxGridIndex = 1099511627776.0; // 2^40

// Cells whose centre lies within this many cell sizes of a fixed line are linked to it: the
// half diagonal of a cell plus one largest radius plus the detection distance.
constexpr double kFixedLinkReach = 1.2072;

std::int64_t Clamp(std::int64_t v, std::int64_t lo, std::int64_t hi) { return std::max(lo, std::min(v, hi)); }

// Sorts the links and records where each cell's run of links begins.
void BuildRuns(std::vector<CCellLineLink>& links, std::vector<std::int64_t>& runStart)
{
    // The loop below opens a run wherever the cell differs from the one before, so the links of
    // one cell must lie side by side.
    std::sort(links.begin(), links.end());
    runStart.clear();
    for (std::size_t k = 0; k < links.size(); ++k)
        if (k == 0 || links[k].Cell != links[k - 1].Cell)
            runStart.push_back(static_cast<std::int64_t>(k));
    // Closing entry: run r covers the links from runStart[r] up to but not including runStart[r +
    // 1]. Links in cells 12, 12, 15 give 0, 2, 3; no links give a single 0, which means zero runs.
    runStart.push_back(static_cast<std::int64_t>(links.size()));
}

bool LineUsable(const CSolverLine& line)
{
    return std::isfinite(line.NormalX) && std::isfinite(line.NormalY) && std::isfinite(line.Offset) &&
           std::isfinite(line.X1) && std::isfinite(line.Y1) && std::isfinite(line.X2) && std::isfinite(line.Y2) &&
           std::isfinite(line.Length) && line.Length > kZeroLength;
}

} // namespace

std::int64_t GridIndexOf(double v, double origin, double cellSize)
{
    // With origin 0 and cell size 2, v = 3 and v = 4 both give 2 and v = 4.1 gives 3: a cell owns
    // its upper edge, and cell q is centred at (q − 0.5)·h.
    const double raw = std::ceil((v - origin) / cellSize);
    if (!(raw > -1.0))
        return -1; // below the grid, or not a number
    if (raw > kMaxGridIndex)
        return static_cast<std::int64_t>(kMaxGridIndex);
    return static_cast<std::int64_t>(raw);
}

std::int64_t DiskGridCellOf(const CSolverArrays& a, double x, double y)
{
    // With fewer than three rows or columns there is no interior cell, and the clamp below would
    // still return its lower bound 1.
    if (a.GridRows < 3 || a.GridColumns < 3 || !(a.GridCellSize > 0) || !std::isfinite(x) || !std::isfinite(y))
        return -1;
    // In a grid of 10 rows and 12 columns, a disk at row index 40 and column index 3 is filed in
    // row 8, so its cell is 8·12 + 3 = 99.
    const std::int64_t row = Clamp(GridIndexOf(y, a.GridOriginY, a.GridCellSize), 1, a.GridRows - 2);
    const std::int64_t column = Clamp(GridIndexOf(x, a.GridOriginX, a.GridCellSize), 1, a.GridColumns - 2);
    return row * a.GridColumns + column;
}

// Must run before UpdateDiskGridCells, which takes the number of cells from the size of
// CellDiskStart and writes the other arrays without resizing them.
void AssignDiskGridCells(CSolverArrays& a, CLineContactState& state)
{
    const std::int32_t n = a.DiskCount;
    a.DiskCellIndex.resize(static_cast<std::size_t>(n));
    a.DiskListedCellIndex.assign(static_cast<std::size_t>(n), -1);
#pragma omp parallel for schedule(static) if (n > kParallelDiskMinimum)
    for (std::int32_t i = 0; i < n; ++i)
        a.DiskCellIndex[i] = DiskGridCellOf(a, a.DiskX[i], a.DiskY[i]);
    state.CellDiskStart.assign(static_cast<std::size_t>(std::max<std::int64_t>(a.GridCellCount, 0)) + 1, 0);
    state.CellDisks.assign(static_cast<std::size_t>(n), -1);
}

void UpdateDiskGridCells(CSolverArrays& a, CLineContactState& state)
{
    const std::int64_t cells = static_cast<std::int64_t>(state.CellDiskStart.size()) - 1;
    const std::int32_t n = a.DiskCount;
    std::vector<std::int32_t>& start = state.CellDiskStart;
    std::fill(start.begin(), start.end(), 0);
    for (std::int32_t i = 0; i < n; ++i)
    {
        const std::int64_t c = a.DiskCellIndex[i];
        const bool listed = c >= 0 && c < cells;
        a.DiskListedCellIndex[i] = listed ? c : -1;
        if (listed)
            ++start[static_cast<std::size_t>(c)];
    }
    // Inclusive prefix sums give each cell's end; filling from the back leaves each cell's start
    // behind and the disks of a cell in ascending order.
    for (std::int64_t c = 1; c <= cells; ++c)
        start[static_cast<std::size_t>(c)] += start[static_cast<std::size_t>(c - 1)];
    start[static_cast<std::size_t>(cells)] = cells > 0 ? start[static_cast<std::size_t>(cells - 1)] : 0;
    // Disks 0 to 3 with cells 1, 0, 1, −1 in a grid of 3 cells give the ends 1, 3, 3, 3; after
    // this loop the starts are 0, 1, 3, 3 and CellDisks begins 1, 0, 2. Cell 1 thus holds entries
    // 1 and 2, the disks 0 and 2. Slots past the last start belong to no cell and are not
    // rewritten.
    for (std::int32_t i = n - 1; i >= 0; --i)
    {
        const std::int64_t c = a.DiskListedCellIndex[i];
        if (c >= 0)
            state.CellDisks[static_cast<std::size_t>(--start[static_cast<std::size_t>(c)])] = i;
    }
}

void IndexFixedLineCells(const CSolverArrays& a, CLineContactState& state)
{
    state.FixedLineCellLinks.clear();
    const double h = a.GridCellSize;
    if (a.GridRows >= 3 && a.GridColumns >= 3 && h > 0)
    {
        for (std::size_t k = 0; k < a.SolverLines.size(); ++k)
        {
            const CSolverLine& line = a.SolverLines[k];
            if (!LineUsable(line))
                continue;
            const std::int64_t r1 = GridIndexOf(line.Y1, a.GridOriginY, h), r2 = GridIndexOf(line.Y2, a.GridOriginY, h);
            const std::int64_t c1 = GridIndexOf(line.X1, a.GridOriginX, h), c2 = GridIndexOf(line.X2, a.GridOriginX, h);
            // End points in rows 3 and 6 of a 10-row grid give rows 2 to 7. A line wholly beyond
            // the grid gets a minimum above its maximum, so the loops below do not run.
            const std::int64_t rowMin = std::max<std::int64_t>(std::min(r1, r2) - 1, 1);
            const std::int64_t rowMax = std::min(std::max(r1, r2) + 1, a.GridRows - 2);
            const std::int64_t colMin = std::max<std::int64_t>(std::min(c1, c2) - 1, 1);
            const std::int64_t colMax = std::min(std::max(c1, c2) + 1, a.GridColumns - 2);
            for (std::int64_t r = rowMin; r <= rowMax; ++r)
                for (std::int64_t q = colMin; q <= colMax; ++q)
                {
                    const double xc = (static_cast<double>(q) - 0.5) * h + a.GridOriginX;
                    const double yc = (static_cast<double>(r) - 0.5) * h + a.GridOriginY;
                    // Half a cell diagonal is 0.7071 h, which leaves about 0.5 h for radius and
                    // detection distance. With h = 2 and a horizontal line at y = 5.9 above origin
                    // 0, the row centred at y = 3 is 2.9 away, more than 2.4144, and is dropped;
                    // those at 5 and 7 are linked.
                    if (std::abs(line.NormalX * xc + line.NormalY * yc + line.Offset) < kFixedLinkReach * h)
                        state.FixedLineCellLinks.push_back({r * a.GridColumns + q, static_cast<std::int32_t>(k)});
                }
        }
    }
    BuildRuns(state.FixedLineCellLinks, state.FixedLinkRunStart);
}

void SetEmptyCellRectangle(CSolverMovableLine& line)
{
    line.CellRowMin = 1, line.CellRowMax = 0, line.CellColumnMin = 1, line.CellColumnMax = 0;
}

void SetMovableLineCellRectangle(const CSolverArrays& a, CSolverMovableLine& line)
{
    const double h = a.GridCellSize;
    if (!(h > 0) || !LineUsable(line))
    {
        SetEmptyCellRectangle(line);
        return;
    }
    const std::int64_t ra = GridIndexOf(line.Y1, a.GridOriginY, h), rb = GridIndexOf(line.Y2, a.GridOriginY, h);
    const std::int64_t ca = GridIndexOf(line.X1, a.GridOriginX, h), cb = GridIndexOf(line.X2, a.GridOriginX, h);
    // Needs no check of the grid size: with fewer than three rows or columns the maximum is at
    // most 0 and the minimum at least 1, which is an empty rectangle.
    line.CellRowMin = std::max<std::int64_t>(1, std::min(ra, rb) - 1);
    line.CellRowMax = std::min(std::max(ra, rb) + 1, a.GridRows - 2);
    line.CellColumnMin = std::max<std::int64_t>(1, std::min(ca, cb) - 1);
    line.CellColumnMax = std::min(std::max(ca, cb) + 1, a.GridColumns - 2);
}

std::int64_t CellRectangleSize(const CSolverMovableLine& line)
{
    // Tested before multiplying, since two inverted ranges would give a positive product: rows and
    // columns both 5 to 2 would yield (−2)·(−2) = 4.
    if (line.CellRowMin > line.CellRowMax || line.CellColumnMin > line.CellColumnMax)
        return 0;
    return (line.CellRowMax - line.CellRowMin + 1) * (line.CellColumnMax - line.CellColumnMin + 1);
}

// Reads the rectangles as stored, so they must be set for the lines' current positions first.
// Unlike the fixed lines, each cell of the rectangle is linked without a distance test.
void IndexMovableLineCells(const CSolverArrays& a, CLineContactState& state)
{
    state.MovableLineCellLinks.clear();
    for (std::size_t k = 0; k < a.SolverMovableLines.size(); ++k)
    {
        const CSolverMovableLine& line = a.SolverMovableLines[k];
        if (CellRectangleSize(line) == 0)
            continue;
        for (std::int64_t r = line.CellRowMin; r <= line.CellRowMax; ++r)
            for (std::int64_t q = line.CellColumnMin; q <= line.CellColumnMax; ++q)
                state.MovableLineCellLinks.push_back({r * a.GridColumns + q, static_cast<std::int32_t>(k)});
    }
    BuildRuns(state.MovableLineCellLinks, state.MovableLinkRunStart);
}

} // namespace DiskDDASolver
