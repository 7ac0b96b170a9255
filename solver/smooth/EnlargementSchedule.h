// The enlargement schedule (how many steps, how much each radius grows) and the contact grid.
#pragma once

#include "SmoothTask.h"

#include <set>
#include <string>

namespace SmoothDiskDDASolver
{

// S0 = Σ π r², S1 = Σ π (f r)²; n = trunc((S1 − S0)/area · 135), at least 20 and at most
// kMaxEnlargementSteps (formed in double, so no overflow); u = 2 (f − 1)/(n (n + 1)); per disk the
// unit u·r0; Rmin, Rmax and their units. Without disks Rmin = Rmax = 0.
CEnlargementSchedule PrepareEnlargementSchedule(const CSmoothTask& task);

// Cell edge 2·(Rmax·f + Rmin): at least the largest grown diameter plus twice the smallest
// radius. Rows and columns cover the extent plus a margin row/column on each side. False (grid
// left empty) when the grid would have more cells than the limit for this disk count; a task
// without disks gets an empty grid.
bool BuildSmoothGrid(const CSmoothTask& task, const CEnlargementSchedule& schedule, CSmoothGrid& grid);

// Largest number of grid cells accepted for a task of this many disks.
int64_t MaxGridCells(int64_t diskCount);

// Removes leading and trailing blanks (character 32 only) and inserts the rest when not empty.
void InsertTrimmedName(std::set<std::string>& names, const std::string& name);

} // namespace SmoothDiskDDASolver
