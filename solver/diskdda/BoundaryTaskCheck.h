// Load-time checks and tidying of the values of a task: values the calculation cannot run and
// movable lines whose motion cannot be evaluated are refused with a message, and the dashpots of
// non-reflecting boundaries are made non-negative.
#pragma once

#include "CSolverArrays.h"
#include "CTaskModel.h"

#include <string>

namespace DiskDDASolver
{

// Prefix of every refusal of this check.
inline const std::string kBoundaryRefusalPrefix = "任务数据无效：";

// "" when the calculation can run the task's values, else the first problem: a run-end mode that
// is not known (below 0), or a value of the settings, the disks and their lists, the fixed lines,
// the bolts or the time histories that is not finite (the extra values of records are the user's
// own and not checked). A run would otherwise stop at once, or fail at its first step after
// replacing the previous outputs.
std::string CheckRunValues(const CTaskModel& task);

// "" when every movable line can move, else the first problem: a value that is not finite, a
// zero-length line, a reciprocation interval (mode 2) or adaptive target force (mode 5) that is
// not positive, or a start-to-end motion (mode 4) whose ends come closer than 1e-9 of the
// initial length (or kZeroLength) at any time of its motion window.
std::string CheckMovableLineValues(const CTaskModel& task);

// The dashpot coefficients of a non-reflecting disk, which must never be negative: a negative
// coefficient would feed energy into the model and can make the system indefinite. With
// q = R·(π/2)·ρ: cx = q·|wx|, cy = q·|wy|, cr = (|wx| + |wy|)·q/4·R².
CNonReflectingDisk NonReflectingDampingOf(const CTaskDisk& disk, int diskIndex);

// Replaces the wave velocities of every disk by their absolute values, so that every dashpot
// built from the task is non-negative.
void MakeWaveVelocitiesNonNegative(CTaskModel& task);

// The run values, the movable lines and the dashpots, for the loader: "Success" or the refusal text.
std::string CheckAndTidyBoundaryTaskValues(CTaskModel& task);

} // namespace DiskDDASolver
