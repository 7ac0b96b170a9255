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
#include <vector>

namespace DiskDDASolver
{

// True when some disk, moving along the straight path of the step's displacement increments
// (DiskDisplacementIncrementX/Y), comes into a fixed line's segment beyond round-off anywhere on its
// way (touching it, crossing it, or passing an end point) without a record of that line, or crosses
// it while its record stayed open through the step's passes. Only disks whose path takes them
// further than the search's tolerance from where they stood when the records were last searched
// for (the kernels' accumulated displacements, `kernel`) can; each line looks at the disks the
// kernels' cell lists hold in its band of cells, however far they move in the step.
bool FixedLineContactUnseen(const CSolverArrays& a, const CLineContactState& state, const CKernelArrays& kernel);

// True when an active movable line meets a disk in the step, its motion (translating or turning)
// and the disk's straight path by the step's displacement increments taken together, without a
// record of that line acting in the solve; or when a disk whose record acted ends the step with its
// centre behind the line. Loading lines, which only spread a load over the disks they touch, are
// left out. One pass over the disks for all lines.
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
