// Time-dependent velocity histories: piecewise-linear tables evaluated at the start of every step
// and given to their disks as velocities.
#pragma once

#include "CSolverArrays.h"

namespace DiskDDASolver
{

// Value of the table at time t. False (and nothing changed) when t lies before the first or after
// the last time point. The segment search starts at CachedInterval and only moves forward; at a
// time point shared by two segments the earlier one is used.
bool EvaluateTimeHistory(CTimeHistory& history, double t, double& value);

// Every velocity history active at time t sets the velocity v·direction on each of its disks (a
// later history wins for a disk named by several); then the boundary-disk set takes the current
// velocity of each of its disks, for the kernels.
void ApplyBoundaryConditionHistories(CSolverArrays& arrays, double t);

} // namespace DiskDDASolver
