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

// The run settings, in the order the task gives them; the names are the pre-processor's keys.
struct CTaskSettings
{
    int CalculationDynamicGrade = 2; // 0 static, 1 quasi-static, 2 to 6 dynamic of rising speed
    int CalSpanContMode = 0;         // 0 total time, 1 total steps, 2 or more consecutive small steps
    double ConvergenceValue = 5e-7;
    int ConvergenceMonitoringStep = 10;
    double TimeStep = 1e-5;                        // seconds
    double SaveIntervalTime = 0.01;                // seconds between frames of the process file
    int UVI = 100;                                 // view update interval in steps
    double CAX1 = 0, CAY1 = 0, CAX2 = 0, CAY2 = 0; // calculation area corners
    double SolverError = 1e-12;
    int FileOutput = 1;
    int SpecialSetting = 0;
    std::vector<double> CustomVariableValues;
    bool operator==(const CTaskSettings&) const = default;
};

struct CTaskModel
{
    std::string PreVersion = "KELMORATH.2D-Pre V1.1";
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
