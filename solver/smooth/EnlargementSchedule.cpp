// Enlargement schedule, contact grid dimensions and the output-name helper.
#include "EnlargementSchedule.h"

#include <algorithm>
#include <cmath>

namespace SmoothDiskDDASolver
{

// If step k adds k units of r·u, the n steps add u·n(n + 1)/2 = f − 1 times the initial radius, so
// growth starts gently and ends exactly at f·r. With f = 2 and n = 20, u = 2/420 and the 210 units
// add up to one full radius.
CEnlargementSchedule PrepareEnlargementSchedule(const CSmoothTask& task)
{
    CEnlargementSchedule s;
    const double f = task.EnlargementFactor;
    double s0 = 0.0, s1 = 0.0;
    for (double r : task.DiskR)
    {
        s0 += kPi * r * r;
        s1 += kPi * (f * r) * (f * r);
    }
    s.SolidFraction = s0 / task.Area;
    // A solid fraction going from 0.5 to 0.8 gives 0.3 · 135 = 40.5, truncated to 40 steps. A
    // negative or NaN value fails both comparisons below and keeps the minimum of 20.
    const double steps = (s1 / task.Area - s0 / task.Area) * 135.0;
    int64_t n = 20;
    if (steps >= static_cast<double>(kMaxEnlargementSteps))
        n = kMaxEnlargementSteps;
    else if (steps >= 20.0)
        n = static_cast<int64_t>(steps);
    s.Steps = static_cast<int32_t>(n);
    s.Unit = 2.0 * (f - 1.0) / (static_cast<double>(n) * static_cast<double>(n + 1));
    s.RadiusUnit.resize(task.DiskR.size());
    for (std::size_t i = 0; i < task.DiskR.size(); ++i)
    {
        const double r = task.DiskR[i];
        s.RadiusUnit[i] = r * s.Unit;
        s.Rmin = i == 0 ? r : std::min(s.Rmin, r);
        s.Rmax = i == 0 ? r : std::max(s.Rmax, r);
    }
    s.RminUnit = s.Unit * s.Rmin;
    s.RmaxUnit = s.Unit * s.Rmax;
    return s;
}

int64_t MaxGridCells(int64_t diskCount) { return (int64_t{1} << 23) + 16 * diskCount; }

bool BuildSmoothGrid(const CSmoothTask& task, const CEnlargementSchedule& schedule, CSmoothGrid& grid)
{
    grid = CSmoothGrid{};
    grid.OriginX = task.XMin;
    grid.OriginY = task.YMin;
    if (task.DiskR.empty())
        return true;
    // A pair is listed up to r_i + r_j + 2·Rmin apart, which is at most this edge while no radius
    // exceeds f·Rmax; that is why searching the eight neighbouring cells is enough. Shrinking the
    // cell would lose contacts.
    const double cell = 2.0 * (schedule.Rmax * task.EnlargementFactor + schedule.Rmin);
    // An extent of 10 with cell edge 4 gives 3 rows plus 2 margin rows.
    const double rows = std::max(1.0, std::ceil((task.YMax - task.YMin) / cell)) + 2.0;
    const double columns = std::max(1.0, std::ceil((task.XMax - task.XMin) / cell)) + 2.0;
    const double limit = static_cast<double>(MaxGridCells(task.DiskCount()));
    // Decided in double before any integer conversion, so a huge extent is refused instead of
    // overflowing; the negated comparisons also refuse NaN.
    if (!(cell > 0.0) || !std::isfinite(cell) || !(rows >= 3.0) || !(columns >= 3.0) || rows * columns > limit)
        return false;
    grid.CellSize = cell;
    grid.Rows = static_cast<int64_t>(rows);
    grid.Columns = static_cast<int64_t>(columns);
    grid.Cells = grid.Rows * grid.Columns;
    return true;
}

void InsertTrimmedName(std::set<std::string>& names, const std::string& name)
{
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos)
        return;
    const std::size_t last = name.find_last_not_of(' ');
    names.insert(name.substr(first, last - first + 1));
}

} // namespace SmoothDiskDDASolver
