// The end state of a run written back into the task records, so that the model file written
// next holds it in the task's own layout; and the bolt segments of that model file.
#pragma once

#include "CTaskModel.h"
#include "ProcessOutputSource.h"

#include <span>
#include <string>
#include <vector>

namespace DiskDDASolver
{

// The displacements accumulated by the constraint springs, one entry per constrained disk.
struct CConstraintResults
{
    std::span<const int> DirectionalDisk;
    std::span<const double> DirectionalDisplacement;
    std::span<const int> PointDisk;
    std::span<const double> PointX, PointY;
};

// Writes positions, radii, velocities, displacements (from the reference positions), joint
// normals and constraint displacements into the task disks; rebuilds each disk's contact, line
// contact, bond and micro-crack lists from the solver's lists (contacts with the calculation-area
// edges are dropped, bond properties are turned back into task units); writes the movable lines'
// geometry, phase and end velocities; and sets the task's bond and micro-crack totals.
// The rebuilt list entries carry no extra values. The source must describe the task's disks and
// movable lines; when it does not (or an index names no element) nothing changes, the result is
// false and error says why.
bool UpdateTaskModelFromResults(const CProcessOutputSource& source, const CConstraintResults& constraints,
                                CTaskModel& task, std::string& error);

// The bonds and micro-cracks the disks' lists hold: the sums of the per-disk counts (the two spans
// are as long as each other).
struct CBondAndCrackTotals
{
    long long Bonds = 0, Cracks = 0;
};
CBondAndCrackTotals SumBondsAndCracks(std::span<const int> diskBondCount, std::span<const int> diskCrackCount);

// The model file's bolt-segment entries: per bolt and per segment of its list, the bolt's group,
// flag, type and 14 values, the bolt code (the bolt's index, complemented for a broken segment)
// and the segment's 19 values. The source must pass CheckProcessOutputSource.
std::vector<CTaskOldBolt> ModelFileBoltSegments(const CProcessBoltArrays& bolts);

} // namespace DiskDDASolver
