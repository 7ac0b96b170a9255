// The line and line-contact records of a run as the calculation-process file, the view export and
// the end-of-run task update read them (ProcessOutputSource.h).
#pragma once

#include "CSolverArrays.h"
#include "LineContactRecords.h"
#include "ProcessOutputSource.h"

#include <vector>

namespace DiskDDASolver
{

// The task's fixed lines (the first taskFixedLineCount solver lines; the area edges are left out).
void GatherFixedLineOutput(const CSolverArrays& a, int taskFixedLineCount, std::vector<CProcessFixedLine>& out);

// Every movable line with its state after the last step.
void GatherMovableLineOutput(const CSolverArrays& a, std::vector<CProcessMovableLine>& out);

// The contact list nodes, disk by disk in the order of DisksWithLineContacts, each disk's nodes in
// list order. Fixed-line nodes name solver lines, area edges included; movable-line nodes leave out
// the gap records (a movable-line node carries no state: each one is a disk touching its line).
void GatherLineContactOutput(const CSolverArrays& a, const CLineContactState& state,
                             std::vector<CProcessFixedLineContact>& fixed,
                             std::vector<CProcessMovableLineContact>& movable);

} // namespace DiskDDASolver
