// The disk-line contact lists: records taken over from the task, the disk-fixed-line detection,
// the collection that prunes stale records and lists the disks with line contacts, and the count
// of disks touching each movable line.
#pragma once

#include "CSolverArrays.h"
#include "LineContactRecords.h"

#include <cstdint>
#include <vector>

namespace DiskDDASolver
{

// Preparation: one list pair per disk, filled from the task's contact records (a record naming
// no solver line is dropped), and DisksWithLineContacts rebuilt from the lists.
void CopyTaskLineContacts(const CTaskModel& task, CSolverArrays& a, CLineContactState& state);

// Preparation: stiffness, friction, damping and rolling values of every record from its line and
// disk; in the static grade the fixed-line records start closed (stuck when μ > 1, rolling
// spring when ρr > 1) and every movable-line record starts new.
void InitializeLineContactRecords(CSolverArrays& a, CLineContactState& state);

// Re-detection steps: every disk within LineContactDetectDistance of the infinite extension of a
// linked fixed line keeps its record (state + 10) or gets a new one (state -1, front of its list).
void DetectFixedLineContacts(const CSolverArrays& a, CLineContactState& state);

// Prunes the records not found again (states 0 to 4; fixed lists only when pruneFixed), takes the
// 10 off the found ones, rebuilds DisksWithLineContacts (ascending) and lineContactDisk, the
// line-contact entries of the open-close passes: the same disks.
void CollectLineContacts(CSolverArrays& a, CLineContactState& state, bool pruneFixed,
                         std::vector<std::int32_t>& lineContactDisk);

// ContactDiskCount of every movable line: its records over the disks with line contacts, gap
// records left out.
void CountMovableLineContacts(CSolverArrays& a, const CLineContactState& state);

} // namespace DiskDDASolver
