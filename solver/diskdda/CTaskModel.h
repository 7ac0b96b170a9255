// CTaskModel: one disk DDA task as loaded from a task or model file: the records, the settings
// block, the pass-through custom block and the values derived after loading.
#pragma once

#include "TaskRecords.h"

#include "CDataStream.h"

#include <set>
#include <string>
#include <vector>

namespace DiskDDASolver
{

struct CTaskModel
{
    std::string PreVersion = kPreVersion;
    std::set<std::string> OutputQuantitySet;
    std::vector<CTaskDisk> TaskDisks;
    std::vector<CTaskFixedLine> TaskFixedLines;
    std::vector<CTaskMovableLine> TaskMovableLines;
    std::vector<CTaskBolt> TaskBolts;
    std::vector<CTaskOldBolt> TaskOldBolts; // in a model file: the bolt segments
    double CPLIT = 0;                       // ramp time of the constant point loads, seconds
    std::vector<CTaskTimeHistory> TimeDependentLoads;
    std::vector<CTaskTimeHistory> TimeDependentVelocities;
    CTaskSettings Settings;
    CDataStream CustomData; // the pre-processor's groups, materials and conditions, never interpreted

    // Derived after loading.
    double MaxRadius = 0;
    double MinRadius = 0;
    int TotalBondCount = 0;
    int TotalMicroCrackCount = 0;

    int TaskDiskCount() const { return static_cast<int>(TaskDisks.size()); }
    int TaskFixedLineCount() const { return static_cast<int>(TaskFixedLines.size()); }
    int TaskMovableLineCount() const { return static_cast<int>(TaskMovableLines.size()); }
    int TaskBoltCount() const { return static_cast<int>(TaskBolts.size()); }
    int TaskOldBoltCount() const { return static_cast<int>(TaskOldBolts.size()); }
};

// Two file layouts share everything but the bolts: a task carries bolt definitions followed by
// carried-over segments; a model file carries only bolt segments.
enum class ETaskLayout
{
    SolverTask,
    ModelFile,
};

} // namespace DiskDDASolver
