// Load-time checks and tidying of the boundary values of a task: movable lines whose motion
// cannot be evaluated are refused with a message, and the dashpots of non-reflecting boundaries
// are made non-negative.
#pragma once

#include "CSolverArrays.h"
#include "CTaskModel.h"

#include <string>

namespace DiskDDASolver
{

// Prefix of every refusal of this check.
inline const std::string kBoundaryRefusalPrefix = "任务数据无效：";

// "" when every movable line can move, else the first problem: a value that is not finite, a
// zero-length line, a reciprocation interval (mode 2) or adaptive target force (mode 5) that is
// not positive, or a start-to-end motion (mode 4) whose ends come closer than 1e-9 of the
// initial length (or 1e-14) at any time of its motion window.
std::string CheckMovableLineValues(const CTaskModel& task);

// The dashpot coefficients of a non-reflecting disk, which must never be negative: a negative
// coefficient would feed energy into the model and can make the system indefinite. With
// q = R·(π/2)·ρ: cx = q·|wx|, cy = q·|wy|, cr = (|wx| + |wy|)·q/4·R².
CNonReflectingDisk NonReflectingDampingOf(const CTaskDisk& disk, int diskIndex);

// Replaces the wave velocities of every disk by their absolute values, so that every dashpot
// built from the task is non-negative.
void MakeWaveVelocitiesNonNegative(CTaskModel& task);

// Both of the above, for the loader: "Success" or the refusal text.
std::string CheckAndTidyBoundaryTaskValues(CTaskModel& task);

} // namespace DiskDDASolver
