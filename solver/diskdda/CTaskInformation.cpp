// Task and calculation-state texts, formatted with DoubleToSmartString.
#include "CTaskInformation.h"

#include "DoubleToSmartString.h"

namespace DiskDDASolver
{
namespace
{

// Turns a task's settings and derived values into display strings: a flat label and value table
// for the parameters, a keys-then-values list for the running state, and a label for the stop
// criterion. Real-valued quantities go through Ds, while setting codes are mapped to text. Nothing
// is kept between calls.
std::string Ds(double value) { return VOREXInterface::DoubleToSmartString(value); }

std::string CriterionRowText(const CTaskSettings& s, double convergenceValue)
{
    const std::string value = Ds(convergenceValue);
    // The mode decides what the same number means: seconds in mode 0, a step count in mode 1,
    // otherwise a displacement limit in metres held over consecutive steps.
    switch (s.CalSpanContMode)
    {
    case 0: return "总计算时间(s)：" + value;
    case 1: return "总计算步数：" + value;
    default: return "连续" + Ds(s.ConvergenceMonitoringStep) + "时步位移增量低于" + value + "m";
    }
}

} // namespace

std::string DynamicGradeText(int grade)
{
    static const char* const texts[] = {"零位移静力平衡计算", "零速度准静态计算", "低速动力计算",  "中速动力计算",
                                        "中高速动力计算",     "高速动力计算",     "超高速动力计算"};
    // Both bounds are tested before indexing; grade 7 or -1 falls back to the text of grade 0.
    return grade >= 0 && grade <= 6 ? texts[grade] : texts[0];
}

std::string FileOutputText(int fileOutput)
{
    static const char* const texts[] = {"不保存", ".VXFP2", ".VTK", ".csv"};
    if (fileOutput >= 0 && fileOutput <= 3)
        return texts[fileOutput];
    return "未知输出(" + std::to_string(fileOutput) + ")";
}

std::vector<std::string> TaskInformationTable(const CTaskModel& model, double convergenceValue)
{
    const CTaskSettings& s = model.Settings;
    std::vector<std::string> table{"2", "参数", "值"};
    const auto row = [&table](std::string label, std::string value) {
        table.push_back(std::move(label));
        table.push_back(std::move(value));
    };
    row("圆盘数量", std::to_string(model.TaskDiskCount()));
    row("时间步长(s)", Ds(s.TimeStep));
    row("最大颗粒半径(m)", Ds(model.MaxRadius));
    row("最小颗粒半径(m)", Ds(model.MinRadius));
    row("计算动态等级", DynamicGradeText(s.CalculationDynamicGrade));
    row("收敛标准", CriterionRowText(s, convergenceValue));
    row("允许误差", Ds(s.SolverError));
    row("计算范围", "X：" + Ds(s.CAX1) + " ~ " + Ds(s.CAX2) + "；Y：" + Ds(s.CAY1) + " ~ " + Ds(s.CAY2));
    row("保存数据时间间隔(s)", Ds(s.SaveIntervalTime));
    row("后处理输出", FileOutputText(s.FileOutput));
    // Optional last row: three leading entries and ten fixed rows make 23 strings, 25 with this
    // one.
    if (s.SpecialSetting > 0)
        row("特殊设置", s.SpecialSetting == 1 ? "大嵌入模拟" : "无特殊设置");
    return table;
}

std::vector<std::string> CalculationStateTable(const CTaskSettings& settings)
{
    // Values follow in the order of the keys, so each sits three places after its key here and two
    // in the shorter form.
    if (settings.CalSpanContMode >= 2)
        return {"时步", "时间(s)", "连续时步:::最大位移增量", "0", "0", "未知 ::: 未知"};
    return {"时步", "时间(s)", "0", "0"};
}

std::string ConvergenceCriteriaText(const CTaskSettings& settings)
{
    switch (settings.CalSpanContMode)
    {
    case 0: return "总计算时间(s)：";
    case 1: return "总计算步数：";
    default: return "连续" + Ds(settings.ConvergenceMonitoringStep) + "时步最大位移增量(m)：";
    }
}

} // namespace DiskDDASolver
