// Rock-bolt preparation: the bolt segments of a run, from the segments carried over from an
// earlier run and from the task's bolt definitions, laid out as one host array per field and
// handed to the kernels.
#pragma once

#include "CSolverArrays.h"
#include "KernelArrays.h"

#include <cstdint>
#include <vector>

namespace DiskDDASolver
{

// Segments that share their first disk, as consecutive positions [Start[m], End[m]) of the field
// arrays; each disk is the first disk of at most one link.
struct CBoltLinks
{
    std::vector<std::int32_t> Start, End;
    std::int32_t Count() const { return static_cast<std::int32_t>(Start.size()); }
};

// First disk, in task order, that contains the point (squared distance <= r² + 1e-8), or -2.
// Built once over the task disks; a query looks at the grid cells around the point only.
class CBoltDiskLocator
{
public:
    explicit CBoltDiskLocator(const CTaskModel& task);
    std::int32_t FirstDiskContaining(double x, double y) const;

private:
    const CTaskModel& m_task;
    double m_originX = 0, m_originY = 0, m_cellSize = 1;
    std::int64_t m_columns = 0, m_rows = 0;
    std::vector<std::int32_t> m_cellStart, m_cellDisks; // disks of a cell in ascending index order
};

// Rebuilds every bolt array of `arrays` (SolverBolts, the per-bolt ranges, the bolt-ordered list
// and the field arrays) and the links. Carried-over segments are re-anchored in the disks that
// contain their ends; a segment whose ends lie in no disk or in one disk is dropped, and with it
// its whole bolt when that bolt is end-anchored. The old bolts come first, then one bolt per
// definition in task order. Without any segment every bolt array is empty and SolverBoltCount 0.
void BuildBoltArrays(const CTaskModel& task, CSolverArrays& arrays, CBoltLinks& links);

// BuildBoltArrays, then, when there are segments, allocates the kernels' bolt arrays (which
// switches the bolt kernels on) and sends the segments. False when the kernels refused them.
bool PrepareBolts(const CTaskModel& task, CSolverArrays& arrays, CKernelArrays& kernel);

} // namespace DiskDDASolver
