// CLineContactHooks: the disk-line contact and movable-line stages of a calculation, plugged into
// the time-step sequence through its hooks. It owns the contact lists, the grid bookkeeping and
// the cell links of one run; the sequence owns the arrays and the line-contact entries.
//
// A solver that needs further hooks (bolts, outputs) derives from this class and overrides those;
// the line-contact hooks must then be left as they are or call the base.
#pragma once

#include "CCalculationHooks.h"
#include "CSolverArrays.h"
#include "LineContactRecords.h"

namespace DiskDDASolver
{

class CLineContactHooks : public CCalculationHooks
{
public:
    // Preparation: line equations checked, task contacts taken over and initialised, fixed-line
    // cells indexed, disk cells assigned, movable-line rectangles emptied.
    void PrepareLineContacts(CTimeStepSequence& sequence) override;

    void UpdateDiskGridCells(CTimeStepSequence& sequence) override;
    void DetectFixedLineContacts(CTimeStepSequence& sequence) override;
    // Moves the movable lines and links them to the cells of their new rectangles.
    void MoveMovableLines(CTimeStepSequence& sequence) override;
    void DetectMovableLineContacts(CTimeStepSequence& sequence) override;
    // Prunes the lists, rebuilds the disks with line contacts and the sequence's line-contact
    // entries, and counts the disks touching each movable line.
    void CollectLineContacts(CTimeStepSequence& sequence) override;
    void AssembleDiskLineContacts(CTimeStepSequence& sequence) override;
    void ClearLineContactTerms(CTimeStepSequence& sequence) override;
    void CloseOpenLineContacts(CTimeStepSequence& sequence) override;
    void UpdateLineContactsAfterStep(CTimeStepSequence& sequence) override;

    const CLineContactState& State() const { return m_state; }
    CLineContactState& State() { return m_state; }

private:
    CLineContactState m_state;
};

// A line without direction (DX, DY both 0) gets it from its end points; one whose normal is not a
// unit vector, or whose length is not positive while its ends are apart, gets its whole equation
// from them: normal (DY, −DX)/L, offset −n·end 1.
void RepairLineEquation(CSolverLine& line);

} // namespace DiskDDASolver
