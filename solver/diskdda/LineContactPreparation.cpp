// The preparation of a run's disk-line contacts and movable lines.
#include "LineContactPreparation.h"

#include "LineContactGrid.h"
#include "LineContactLists.h"
#include "MovableLineMotion.h"
#include "SolverTolerances.h"

#include <cmath>

namespace DiskDDASolver
{

// Brings the lines and contact state of a run into a consistent start. Line equations are repaired
// first, then the state is reset and filled from the task, its records initialised, and the cells
// of fixed lines and disks assigned.
void RepairLineEquation(CSolverLine& line)
{
    const double dx = line.X2 - line.X1, dy = line.Y2 - line.Y1;
    // Contact points are placed along (DX, DY): a line written without its direction gets it.
    if (line.DX == 0.0 && line.DY == 0.0)
        line.DX = dx, line.DY = dy;
    const double length = std::hypot(dx, dy);
    const double normal = std::hypot(line.NormalX, line.NormalY);
    const bool sound =
        std::isfinite(line.Offset) && std::abs(normal - 1.0) < kUnitNormalTolerance && line.Length > kZeroLength;
    // Written as a negation so that a NaN length also leaves the line unchanged, and the divisions
    // below never see a zero length.
    if (sound || !(length > kZeroLength))
        return;
    line.DX = dx, line.DY = dy;
    line.Length = length;
    line.NormalX = dy / length;
    line.NormalY = -dx / length;
    // For ends (1, 0) and (4, 4) the length is 5, the normal (0.8, -0.6) and the offset -0.8,
    // which gives 0 at both ends.
    line.Offset = -line.NormalX * line.X1 - line.NormalY * line.Y1;
}

void PrepareLineContacts(const CTaskModel& task, CSolverArrays& a, CLineContactState& state)
{
    for (CSolverLine& line : a.SolverLines)
        RepairLineEquation(line);
    for (CSolverMovableLine& line : a.SolverMovableLines)
    {
        RepairLineEquation(line);
        SetEmptyCellRectangle(line);
        line.ContactDiskCount = 0;
    }
    state = CLineContactState{};
    CopyTaskLineContacts(task, a, state);
    InitializeLineContactRecords(a, state);
    IndexFixedLineCells(a, state);
    AssignDiskGridCells(a, state);
}

} // namespace DiskDDASolver
