// The run settings as a task holds them and as the calculation-process file's header holds them
// (with the constant loads' ramp time, without the solver's file-output switch).
#pragma once

#include "ProcessFileLayout.h"
#include "TaskFileRecords.h"

namespace TaskFile
{

inline ProcessFile::CSettings ProcessSettingsOf(const CTaskSettings& s, double cplit)
{
    return ProcessFile::CSettings{.CPLIT = cplit,
                                  .CalculationDynamicGrade = s.CalculationDynamicGrade,
                                  .CalSpanContMode = s.CalSpanContMode,
                                  .ConvergenceValue = s.ConvergenceValue,
                                  .ConvergenceMonitoringStep = s.ConvergenceMonitoringStep,
                                  .TimeStep = s.TimeStep,
                                  .SaveInterval = s.SaveIntervalTime,
                                  .UVI = s.UVI,
                                  .CAX1 = s.CAX1,
                                  .CAY1 = s.CAY1,
                                  .CAX2 = s.CAX2,
                                  .CAY2 = s.CAY2,
                                  .SolverError = s.SolverError,
                                  .SpecialSetting = s.SpecialSetting,
                                  .CustomVariableValues = s.CustomVariableValues};
}

// A process file does not keep the file-output switch: a run that wrote one had it on.
inline CTaskSettings TaskSettingsOf(const ProcessFile::CSettings& s)
{
    return CTaskSettings{.CalculationDynamicGrade = s.CalculationDynamicGrade,
                         .CalSpanContMode = s.CalSpanContMode,
                         .ConvergenceValue = s.ConvergenceValue,
                         .ConvergenceMonitoringStep = s.ConvergenceMonitoringStep,
                         .TimeStep = s.TimeStep,
                         .SaveIntervalTime = s.SaveInterval,
                         .UVI = s.UVI,
                         .CAX1 = s.CAX1,
                         .CAY1 = s.CAY1,
                         .CAX2 = s.CAX2,
                         .CAY2 = s.CAY2,
                         .SolverError = s.SolverError,
                         .FileOutput = 1,
                         .SpecialSetting = s.SpecialSetting,
                         .CustomVariableValues = s.CustomVariableValues};
}

} // namespace TaskFile
