// The line-contact and movable-line stages in the time-step sequence.
#include "CLineContactHooks.h"

#include "CTimeStepSequence.h"
#include "DiskLineContactTerms.h"
#include "LineContactGrid.h"
#include "LineContactLists.h"
#include "LineContactStepUpdate.h"
#include "MovableLineContactDetection.h"
#include "MovableLineMotion.h"

#include <cmath>

namespace DiskDDASolver
{

// Carries the disk-line contact stages of a time step, for fixed and movable lines, by handing the
// sequence's arrays and the shared m_state to free functions. PrepareLineContacts must come first,
// since it repairs the line equations and rebuilds m_state, on which the detection, collection,
// assembly and update stages then work. Results go back through the sequence's arrays and its
// LineContactChanged flag.
void RepairLineEquation(CSolverLine& line)
{
    const double dx = line.X2 - line.X1, dy = line.Y2 - line.Y1;
    // Contact points are placed along (DX, DY): a line written without its direction gets it.
    if (line.DX == 0.0 && line.DY == 0.0)
        line.DX = dx, line.DY = dy;
    const double length = std::hypot(dx, dy);
    const double normal = std::hypot(line.NormalX, line.NormalY);
    // A NaN in the normal or length fails these comparisons, so such a line counts as unsound and
    // is rebuilt.
    const bool sound = std::isfinite(line.Offset) && std::abs(normal - 1.0) < 1e-6 && line.Length > 1e-14;
    // Written as a negation so that a NaN length also returns here; a line with coinciding ends
    // stays as it is, which avoids dividing by zero below.
    if (sound || !(length > 1e-14))
        return;
    line.DX = dx, line.DY = dy;
    line.Length = length;
    // The unit normal is the direction turned clockwise. From (0,2) to (4,2) it is (0,-1) and
    // Offset is 2, so NormalX*x + NormalY*y + Offset is 0 on the line and -3 at y = 5.
    line.NormalX = dy / length;
    line.NormalY = -dx / length;
    line.Offset = -line.NormalX * line.X1 - line.NormalY * line.Y1;
}

void CLineContactHooks::PrepareLineContacts(CTimeStepSequence& sequence)
{
    CSolverArrays& a = sequence.Arrays;
    for (CSolverLine& line : a.SolverLines)
        RepairLineEquation(line);
    for (CSolverMovableLine& line : a.SolverMovableLines)
    {
        RepairLineEquation(line);
        SetEmptyCellRectangle(line);
        line.ContactDiskCount = 0;
    }
    // A fresh state drops the contacts of an earlier run before the task's own are copied in; the
    // records and cells below build on it.
    m_state = CLineContactState{};
    CopyTaskLineContacts(sequence.Task(), a, m_state);
    InitializeLineContactRecords(a, m_state);
    IndexFixedLineCells(a, m_state);
    AssignDiskGridCells(a, m_state);
}

void CLineContactHooks::UpdateDiskGridCells(CTimeStepSequence& sequence)
{
    DiskDDASolver::UpdateDiskGridCells(sequence.Arrays, m_state);
}

void CLineContactHooks::DetectFixedLineContacts(CTimeStepSequence& sequence)
{
    DiskDDASolver::DetectFixedLineContacts(sequence.Arrays, m_state);
}

void CLineContactHooks::MoveMovableLines(CTimeStepSequence& sequence)
{
    DiskDDASolver::MoveMovableLines(sequence.Arrays, m_state, sequence.CurrentTime());
    // Must follow the move, so that the cells are indexed from the lines' new positions.
    IndexMovableLineCells(sequence.Arrays, m_state);
}

void CLineContactHooks::DetectMovableLineContacts(CTimeStepSequence& sequence)
{
    DiskDDASolver::DetectMovableLineContacts(sequence.Arrays, m_state);
}

void CLineContactHooks::CollectLineContacts(CTimeStepSequence& sequence)
{
    DiskDDASolver::CollectLineContacts(sequence.Arrays, m_state, sequence.LineContactRedetectFlag > 0,
                                       sequence.LineContactDisk);
    // Counted after the collection, so the counts reflect the contacts just collected.
    CountMovableLineContacts(sequence.Arrays, m_state);
}

void CLineContactHooks::AssembleDiskLineContacts(CTimeStepSequence& sequence)
{
    DiskDDASolver::AssembleDiskLineContacts(sequence.Arrays, m_state);
}

void CLineContactHooks::ClearLineContactTerms(CTimeStepSequence& sequence)
{
    // Gets only the five stiffness and load arrays; m_state is not passed, so the contact lists
    // survive the clearing.
    DiskDDASolver::ClearLineContactTerms(sequence.LineContactStiffnessUU, sequence.LineContactStiffnessUV,
                                         sequence.LineContactStiffnessVV, sequence.LineContactLoadU,
                                         sequence.LineContactLoadV);
}

void CLineContactHooks::CloseOpenLineContacts(CTimeStepSequence& sequence)
{
    // The flag is only ever raised here, never lowered: a pass that returns false leaves an
    // earlier 1 standing.
    if (DiskDDASolver::CloseOpenLineContacts(sequence.Arrays, m_state, sequence.LineContactDisk,
                                             sequence.LineContactDisplacementX, sequence.LineContactDisplacementY,
                                             sequence.LineContactStiffnessUU, sequence.LineContactStiffnessUV,
                                             sequence.LineContactStiffnessVV, sequence.LineContactLoadU,
                                             sequence.LineContactLoadV))
        sequence.LineContactChanged = 1;
}

void CLineContactHooks::UpdateLineContactsAfterStep(CTimeStepSequence& sequence)
{
    DiskDDASolver::UpdateLineContactsAfterStep(sequence.Arrays, m_state, sequence.LineContactDisk);
}

} // namespace DiskDDASolver
