// The preparation of a run's disk-line contacts and movable lines: line equations checked, task
// contacts taken over and initialised, fixed-line cells indexed, disk cells assigned, movable-line
// rectangles emptied. The per-step stages are the functions of LineContactGrid.h,
// LineContactLists.h, MovableLineMotion.h, MovableLineContactDetection.h, DiskLineContactTerms.h
// and LineContactStepUpdate.h; the time step calls them in order.
#pragma once

#include "CSolverArrays.h"
#include "CTaskModel.h"
#include "LineContactRecords.h"

namespace DiskDDASolver
{

// Resets state to the task's line contacts over the arrays just built.
void PrepareLineContacts(const CTaskModel& task, CSolverArrays& arrays, CLineContactState& state);

// A line without direction (DX, DY both 0) gets it from its end points; one whose normal is not a
// unit vector, or whose length is not positive while its ends are apart, gets its whole equation
// from them: normal (DY, −DX)/L, offset −n·end 1.
void RepairLineEquation(CSolverLine& line);

} // namespace DiskDDASolver
