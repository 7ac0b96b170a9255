// The reach of the disk-line contact records over one step. A disk meets a line in a step's solve
// only through a record of that line in its lists; fixed-line records are found again once a disk
// has travelled the re-detection distance, movable-line records in every step at the line's new
// place. A step whose solution carries a disk further than those searches reach may put the disk
// into a line, or past it, with no record: these functions tell such a step before its update, and
// keep what a step changes of the records and the movable lines, so that it can be taken again.
#pragma once

#include "CSolverArrays.h"
#include "KernelArrays.h"
#include "LineContactRecords.h"

#include <cstdint>
#include <span>
#include <vector>

namespace DiskDDASolver
{

// True when some disk, moving along the straight path of the step's displacement increments
// (DiskDisplacementIncrementX/Y), comes into a fixed line's segment beyond round-off anywhere on its
// way (touching it, crossing it, or passing an end point) without a record of that line. Only disks
// whose path takes them further than the search's tolerance from where they stood when the records
// were last searched for (the kernels' accumulated displacements, `kernel`) can; each line looks at
// the disks the kernels' cell lists hold in its band of cells, however far they move in the step.
bool FixedLineContactUnseen(const CSolverArrays& a, const CLineContactState& state, const CKernelArrays& kernel);

// True when a disk holding a record of a fixed line passes the line in the step unseen or unheld.
// Unseen: the record stayed open through the step's passes (it did not act in the solve) while the
// disk's straight path through the step comes nearer the line's segment than the record's contact
// radius and than it stood at the start: it passed an end, or went through the line. The passes
// close only the records whose line the disk reaches where it ends the step, so a disk that slips
// past an end and ends farther from it than it started keeps its record open, however short its
// path. Unheld: the record acted, and the disk's centre went through the segment all the same (a
// strike faster than r·√(kn/m), which the contact's spring cannot stop within the radius r): through
// its inside, through an end point or the corner two lines share, or round an end, so that the
// record's normal turned over.
// `entries` are the disks with fixed-line records (the line-contact entries) and (dx, dy) their
// displacements by the step's solution, per entry.
bool FixedLineRecordPassed(const CSolverArrays& a, const CLineContactState& state,
                           std::span<const std::int32_t> entries, std::span<const double> dx,
                           std::span<const double> dy);

// True when an active movable line meets a disk in the step, its motion (translating or turning)
// and the disk's straight path by the step's displacement increments taken together, closer than
// the disk's record of the line works at (its radius without one), without a record of that line
// acting in the solve; or when a disk whose record acted is not held by it: its centre ends the
// step through the line (its inside, an end, a corner), an end went past it, or the line came
// nearer it in mid-step than at either end. A disk that only presses deep is held. Loading lines,
// which only spread a load over the disks they touch, are left out. One pass over the disks for all
// lines.
bool MovableLineContactUnseen(const CSolverArrays& a, CLineContactState& state);

// The records of the disks with line contacts and the movable lines at the start of a step.
struct CLineContactStepCopy
{
    std::vector<std::int32_t> Disks;
    std::vector<std::vector<CDiskFixedLineContact>> Fixed;
    std::vector<std::vector<CDiskMovableLineContact>> Movable;
    std::vector<CSolverMovableLine> Lines;
    std::int64_t NewRecordCount = 0;
};

// Keeps the lists of DisksWithLineContacts (every disk with a record) and the movable lines; the
// buffers are reused from step to step.
void SaveLineContactStep(const CSolverArrays& a, const CLineContactState& state, CLineContactStepCopy& copy);
// Puts them back: every other disk's lists are emptied.
void RestoreLineContactStep(CSolverArrays& a, CLineContactState& state, const CLineContactStepCopy& copy);

} // namespace DiskDDASolver
