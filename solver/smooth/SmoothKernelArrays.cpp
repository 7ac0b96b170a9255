// Sizing and initial values of the enlargement kernel state.
#include "SmoothKernelArrays.h"

#include "KernelParallel.h"

#include <algorithm>
#include <cmath>

namespace SmoothDiskDDASolver
{

int64_t SmoothCellOf(const CSmoothGrid& grid, double x, double y, bool* outside)
{
    // Compared in double first, so a far-away centre never reaches an integer conversion.
    const double rowValue = std::ceil((y - grid.OriginY) / grid.CellSize);
    // With cell edge 4, an offset of 5 gives ceil(1.25) = 2. An offset of exactly 0 gives 0, so
    // that centre counts as outside and is kept in column 1.
    const double columnValue = std::ceil((x - grid.OriginX) / grid.CellSize);
    const double lastRow = static_cast<double>(grid.Rows - 2), lastColumn = static_cast<double>(grid.Columns - 2);
    // Written as a negated range test so that a NaN coordinate also counts as outside.
    const bool out = !(rowValue >= 1.0 && rowValue <= lastRow && columnValue >= 1.0 && columnValue <= lastColumn);
    if (outside)
        *outside = out;
    // NaN is replaced first because clamp would pass it through to the integer conversion. The
    // clamp needs lastRow >= 1, which BuildSmoothGrid ensures with at least 3 rows and columns for
    // a task with disks.
    const double row = std::clamp(std::isnan(rowValue) ? 1.0 : rowValue, 1.0, lastRow);
    const double column = std::clamp(std::isnan(columnValue) ? 1.0 : columnValue, 1.0, lastColumn);
    return static_cast<int64_t>(row) * grid.Columns + static_cast<int64_t>(column);
}

void PrepareSmoothKernelArrays(CSmoothKernelArrays& s, const CSmoothTask& task, const CEnlargementSchedule& schedule,
                               const CSmoothGrid& grid)
{
    const std::size_t n = task.DiskR.size();
    s.DiskCount = static_cast<int32_t>(n);
    s.Grid = grid;
    // The run works on copies, so the task keeps its initial centres and radii.
    s.X = task.DiskX;
    s.Y = task.DiskY;
    s.R = task.DiskR;
    s.Unit = schedule.RadiusUnit;
    s.Unit.resize(n, 0.0);
    s.Mass.assign(n, 0.0);
    // The squared time step is already divided in, so doubling the time step quarters this value;
    // a zero time step would make it infinite or NaN.
    for (std::size_t i = 0; i < n; ++i)
        s.Mass[i] = kSmoothMassFactor * 6.283185307179586 * s.R[i] * s.R[i] / (task.TimeStep * task.TimeStep);
    s.Cell.assign(n, -1);
    // The extra entry lets the last cell find its end at CellStart[c + 1] like any other cell.
    s.CellStart.assign(static_cast<std::size_t>(grid.Cells) + 1, 0);
    s.CellMembers.assign(n, 0);

    // Contact slices start at 7 entries per disk and grow when a search finds more.
    s.ContactStart.assign(n + 1, 0);
    s.ContactCount.assign(n, 0);
    s.ContactOther.assign(7 * n, 0);
    s.ContactNx.assign(7 * n, 0.0);
    s.ContactNy.assign(7 * n, 0.0);
    s.ContactGap.assign(7 * n, 0.0);

    s.Lines = task.Lines;
    s.CellLineStart.assign(static_cast<std::size_t>(grid.Cells) + 1, 0);
    s.CellLines.clear();
    s.LineContactStart.assign(n + 1, 0);
    s.LineContactCount.assign(n, 0);
    s.LineContactLine.assign(n, 0);
    s.LineContactNx.assign(n, 0.0);
    s.LineContactNy.assign(n, 0.0);
    s.LineContactGap.assign(n, 0.0);
    for (auto* v : {&s.LineKxx, &s.LineKxy, &s.LineKyy, &s.LineFx, &s.LineFy, &s.Dxx,  &s.Dxy, &s.Dyy, &s.Fx,
                    &s.Fy,      &s.Pxx,     &s.Pxy,     &s.Pyy,    &s.Xu,     &s.Xv,   &s.Ru,  &s.Rv,  &s.Zu,
                    &s.Zv,      &s.Pu,      &s.Pv,      &s.Qu,     &s.Qv,     &s.AccU, &s.AccV})
        v->assign(n, 0.0);
    s.Marks.assign(n, 0);
    s.Scratch.assign(2 * static_cast<std::size_t>(DiskDDASolver::ReductionBlockCount(static_cast<int64_t>(n))) + 2,
                     0.0);

    s.Area = task.Area;
    s.TimeStep = task.TimeStep;
    s.SolveError = task.SolveError;
    s.SolidFraction = schedule.SolidFraction;
    s.EnlargementSteps = schedule.Steps;
    // Two disks that each move at most Rmin approach by at most 2·Rmin, so movement within
    // RedetectLimit2 cannot make an unlisted pair touch, radius growth aside. Margin and limit
    // must be changed together.
    s.PairMargin = 2.0 * schedule.Rmin;
    s.LineMargin = schedule.Rmin;
    s.RedetectLimit2 = schedule.Rmin * schedule.Rmin;
    s.MaxIncrement = schedule.Rmin;
    // The contact slices are still empty here, so a search has to come before the first step.
    s.Redetect = 1;
    s.EnlargementCounter = 0;
    s.FloatingPass = 1;
    // The system has two unknowns per disk, so the cap follows its size: 300 disks get 1000
    // iterations, 5000 disks get 10000.
    s.IterationCap = std::max<int64_t>(1000, 2 * static_cast<int64_t>(n));
    s.Profile = CSmoothProfile{};
}

} // namespace SmoothDiskDDASolver
