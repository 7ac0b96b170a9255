// The checks a loaded task must pass before a calculation is prepared from it.
#pragma once

#include "CTaskModel.h"

#include <cstdint>
#include <string>

namespace DiskDDASolver
{

// Grid cells a calculation may allocate for n disks: enough for any sensible packing and a sparse
// model in a large area, far below what would exhaust memory.
std::int64_t MaxGridCellCount(std::int64_t diskCount);

// Frames are due every that many steps: the save time over the time step, with a tolerance of
// 1e-4 time steps so that 0.01 / 1e-5 gives 1000, limited to the int range.
std::int64_t SaveIntervalStepsOf(double saveIntervalTime, double timeStep);

// Checks what a run needs beyond a well-formed task: disks with positive radius and density inside
// a calculation area of positive size, a grid of sane size, a positive time step and a save
// interval of at least one step, velocity and load tables of at least two points with strictly
// ascending times, and movable lines whose motion can be evaluated. Returns "" when the task can
// run, else a message naming the problem.
std::string CheckTaskForCalculation(const CTaskModel& task);

} // namespace DiskDDASolver
