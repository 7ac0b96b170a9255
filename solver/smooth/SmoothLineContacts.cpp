// Disk-line contact geometry, cell-line pairs and per-disk line terms.
#include "SmoothLineContacts.h"

#include "KernelParallel.h"
#include "KernelTolerances.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace SmoothDiskDDASolver
{
namespace
{
using DiskDDASolver::kDirectionlessDistance;
using DiskDDASolver::ParallelFor;
using DiskDDASolver::ParallelForBlocks;
} // namespace

// Tests the foot point on the segment first and falls back to the nearer end point. nx, ny and gap
// count only when it returns true, because gap is written even for a rejected disk.
bool DiskLineContact(const SmoothFixedLine& l, double x, double y, double r, double margin, double& nx, double& ny,
                     double& gap)
{
    // The distance to the infinite line is never more than the distance to the segment, so a disk
    // rejected here cannot reach an end point either.
    gap = r - std::fabs(l.a * x + l.b * y + l.c);
    if (gap <= -margin)
        return false;
    // Foot position as a fraction of the length. The formula needs (-b, a) to point from end 1 to
    // end 2: for (0,0)-(2,0) with normal (0,-1), a centre at (0.5,1) gives t = 0.25.
    const double t = ((y - l.y1) * l.a - (x - l.x1) * l.b) / l.length;
    if (t >= 0.0 && t <= 1.0)
    {
        const bool ahead = (x - l.x1) * l.a + (y - l.y1) * l.b > 0.0;
        nx = ahead ? l.a : -l.a;
        ny = ahead ? l.b : -l.b;
        return true;
    }
    const double ex = t < 0.0 ? l.x1 : l.x2, ey = t < 0.0 ? l.y1 : l.y2;
    const double dx = x - ex, dy = y - ey;
    const double dist = std::sqrt(dx * dx + dy * dy);
    // The end point lies farther away than the line, so the margin is tested again. With r = 1,
    // margin 0.1, the segment (0,0)-(2,0) and a centre at (3,0.5), the line gap 0.5 passes but the
    // end gap of about -0.118 fails.
    gap = r - dist;
    if (gap <= -margin)
        return false;
    // Guards the division when the centre practically sits on the end point.
    if (dist > kDirectionlessDistance)
    {
        nx = dx / dist;
        ny = dy / dist;
    }
    else
    {
        nx = 0.0;
        ny = 1.0;
    }
    return true;
}

namespace
{
// Row or column index of a coordinate, clamped into the grid.
int64_t ClampedIndex(double v, double origin, double cell, int64_t last)
{
    // Rounding up puts index i over the span from i-1 to i cell sizes, which leaves index 0 to
    // coordinates at or below the origin. An offset of 2.3 cells gives index 3.
    const double i = std::ceil((v - origin) / cell);
    // Clamped while still a double, since converting an out-of-range value or a NaN to an integer
    // is undefined.
    return static_cast<int64_t>(std::clamp(std::isnan(i) ? 0.0 : i, 0.0, static_cast<double>(last)));
}

struct CCellBox
{
    int64_t RowFirst, RowLast, ColumnFirst, ColumnLast;
};

// The inner cells around a segment's end points.
CCellBox LineCellBox(const CSmoothGrid& g, const SmoothFixedLine& l)
{
    const int64_t r1 = ClampedIndex(l.y1, g.OriginY, g.CellSize, g.Rows - 1);
    const int64_t r2 = ClampedIndex(l.y2, g.OriginY, g.CellSize, g.Rows - 1);
    const int64_t c1 = ClampedIndex(l.x1, g.OriginX, g.CellSize, g.Columns - 1);
    const int64_t c2 = ClampedIndex(l.x2, g.OriginX, g.CellSize, g.Columns - 1);
    // One cell of slack on each side, kept off the margin cells: with 10 rows, end points in rows
    // 3 and 5 give rows 2 to 6. A grid under three rows or columns gives a reversed range, which
    // means empty.
    return {std::max<int64_t>(1, std::min(r1, r2) - 1), std::min(std::max(r1, r2) + 1, g.Rows - 2),
            std::max<int64_t>(1, std::min(c1, c2) - 1), std::min(std::max(c1, c2) + 1, g.Columns - 2)};
}
} // namespace

int64_t CellLineSearchSize(const CSmoothGrid& g, const std::vector<SmoothFixedLine>& lines)
{
    // Without cells the last index would be -1, an invalid upper bound for the clamp.
    if (g.Cells == 0)
        return 0;
    int64_t total = 0;
    for (const SmoothFixedLine& l : lines)
    {
        const CCellBox b = LineCellBox(g, l);
        // Reversed ranges must be skipped, as two negative extents would multiply to a positive
        // count.
        if (b.RowLast >= b.RowFirst && b.ColumnLast >= b.ColumnFirst)
            total += (b.RowLast - b.RowFirst + 1) * (b.ColumnLast - b.ColumnFirst + 1);
    }
    return total;
}

void BuildCellLinePairs(CSmoothKernelArrays& s)
{
    const CSmoothGrid& g = s.Grid;
    // Cleared before the early return, so that each cell then has an empty slice.
    std::fill(s.CellLineStart.begin(), s.CellLineStart.end(), 0);
    s.CellLines.clear();
    if (g.Cells == 0 || s.Lines.empty())
        return;
    // Two passes over the same boxes (count, then fill), lines in ascending order within a cell.
    auto forPairs = [&](auto&& fn) {
        for (std::size_t k = 0; k < s.Lines.size(); ++k)
        {
            const SmoothFixedLine& l = s.Lines[k];
            const CCellBox b = LineCellBox(g, l);
            for (int64_t row = b.RowFirst; row <= b.RowLast; ++row)
                for (int64_t column = b.ColumnFirst; column <= b.ColumnLast; ++column)
                {
                    const double cx = g.OriginX + (static_cast<double>(column) - 0.5) * g.CellSize;
                    const double cy = g.OriginY + (static_cast<double>(row) - 0.5) * g.CellSize;
                    if (std::fabs(l.a * cx + l.b * cy + l.c) < 1.2072 * g.CellSize)
                        fn(row * g.Columns + column, static_cast<int32_t>(k));
                }
        }
    };
    // Counts go one place up so that the running sum turns them into starts: counts 2, 0, 3 become
    // 0, 2, 2, 5.
    forPairs([&](int64_t c, int32_t) { ++s.CellLineStart[c + 1]; });
    for (std::size_t c = 1; c < s.CellLineStart.size(); ++c)
        s.CellLineStart[c] += s.CellLineStart[c - 1];
    s.CellLines.assign(static_cast<std::size_t>(s.CellLineStart.back()), 0);
    // The fill advances a copy, leaving the starts intact for readers.
    std::vector<int64_t> cursor(s.CellLineStart.begin(), s.CellLineStart.end() - 1);
    forPairs([&](int64_t c, int32_t k) { s.CellLines[cursor[c]++] = k; });
}

void DetectLineContacts(CSmoothKernelArrays& s)
{
    const int64_t n = s.DiskCount;
    if (n == 0)
        return;
    ParallelForBlocks(n, 1, [&](int64_t i) {
        int32_t count = 0;
        const int64_t c = s.Cell[i];
        for (int64_t k = s.CellLineStart[c]; k < s.CellLineStart[c + 1]; ++k)
        {
            double nx, ny, gap;
            count += DiskLineContact(s.Lines[s.CellLines[k]], s.X[i], s.Y[i], s.R[i], s.LineMargin, nx, ny, gap);
        }
        s.LineContactCount[i] = count;
    });
    // Entry 0 is not written here and must already be 0. Counts 1, 0, 2 then give 1, 1, 3 in the
    // entries after it.
    for (int64_t i = 0; i < n; ++i)
        s.LineContactStart[i + 1] = s.LineContactStart[i] + s.LineContactCount[i];
    const std::size_t total = static_cast<std::size_t>(s.LineContactStart[n]);
    GrowToAtLeast(s.LineContactLine, total);
    GrowToAtLeast(s.LineContactNx, total);
    GrowToAtLeast(s.LineContactNy, total);
    GrowToAtLeast(s.LineContactGap, total);
    // Repeats the counting test on the same input, so each disk fills exactly its own slice and
    // threads need no lock. Positions, radii and margin must not change between the passes.
    ParallelForBlocks(n, 1, [&](int64_t i) {
        int64_t slot = s.LineContactStart[i];
        const int64_t c = s.Cell[i];
        for (int64_t k = s.CellLineStart[c]; k < s.CellLineStart[c + 1]; ++k)
        {
            double nx, ny, gap;
            const int32_t line = s.CellLines[k];
            if (!DiskLineContact(s.Lines[line], s.X[i], s.Y[i], s.R[i], s.LineMargin, nx, ny, gap))
                continue;
            s.LineContactLine[slot] = line;
            s.LineContactNx[slot] = nx;
            s.LineContactNy[slot] = ny;
            // A disk within the margin but not touching is listed with gap 0: it adds stiffness
            // but no force.
            s.LineContactGap[slot] = gap > 0.0 ? gap : 0.0;
            ++slot;
        }
    });
}

void ComputeLineContactTerms(CSmoothKernelArrays& s, bool redetected)
{
    const double k = kLineContactStiffness;
    ParallelForBlocks(s.DiskCount, 0, [&](int64_t i) {
        double kxx = 0.0, kxy = 0.0, kyy = 0.0, fx = 0.0, fy = 0.0;
        for (int64_t e = s.LineContactStart[i]; e < s.LineContactStart[i + 1]; ++e)
        {
            // The list itself stays fixed between detections; only normals and gaps follow the
            // moved disks.
            if (!redetected)
            {
                double nx, ny, gap;
                if (!DiskLineContact(s.Lines[s.LineContactLine[e]], s.X[i], s.Y[i], s.R[i], s.LineMargin, nx, ny, gap))
                    continue;
                s.LineContactNx[e] = nx;
                s.LineContactNy[e] = ny;
                s.LineContactGap[e] = gap > 0.0 ? gap : 0.0;
            }
            // The normal points from the line to the disk, so the push is added, whereas
            // AssembleSmoothSystem subtracts its disk contacts. For normal (0,1) and gap 0.001,
            // kyy gains 1e6 and fy gains 1000.
            const double nx = s.LineContactNx[e], ny = s.LineContactNy[e], g = s.LineContactGap[e];
            kxx += k * nx * nx;
            kxy += k * nx * ny;
            kyy += k * ny * ny;
            fx += k * g * nx;
            fy += k * g * ny;
        }
        // Overwritten even when the disk has no contacts, because AssembleSmoothSystem starts its
        // sums from these values.
        s.LineKxx[i] = kxx;
        s.LineKxy[i] = kxy;
        s.LineKyy[i] = kyy;
        s.LineFx[i] = fx;
        s.LineFy[i] = fy;
    });
}

} // namespace SmoothDiskDDASolver
