// The ready-made texts of the solver window's task table, state table and stop-criterion label.
#pragma once

#include "CTaskModel.h"

#include <string>
#include <vector>

namespace DiskDDASolver
{

// "2", "参数", "值", then label and value of each row; the stop criterion shows convergenceValue.
std::vector<std::string> TaskInformationTable(const CTaskModel& model, double convergenceValue);
// The same with the task's own stop value.
inline std::vector<std::string> TaskInformationTable(const CTaskModel& model)
{
    return TaskInformationTable(model, model.Settings.ConvergenceValue);
}
// The state-table keys followed by their initial values.
std::vector<std::string> CalculationStateTable(const CTaskSettings& settings);
std::string ConvergenceCriteriaText(const CTaskSettings& settings);

std::string DynamicGradeText(int grade);
// "后处理输出" value; values outside the known options get a text naming the number.
std::string FileOutputText(int fileOutput);

} // namespace DiskDDASolver
