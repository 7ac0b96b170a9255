// The task table, state table and criterion label the window shows.
#include "CTaskInformation.h"

#include <gtest/gtest.h>

using namespace DiskDDASolver;

namespace
{

// The table is one flat list: the column count "2", two headings, then a name and a value for each
// row. Row r, counted from 0, has its value at index 4 + 2r, which is how the other tests reach
// entries such as 4, 8 and 14.
TEST(TaskInformation, DefaultSettingsTable)
{
    const CTaskModel model;
    const std::vector<std::string> expected{
        "2",
        "参数",
        "值",
        "圆盘数量",
        "0",
        "时间步长(s)",
        "1e-05",
        "最大颗粒半径(m)",
        "0",
        "最小颗粒半径(m)",
        "0",
        "计算动态等级",
        "低速动力计算",
        "收敛标准",
        "总计算时间(s)：5e-07",
        "允许误差",
        "1e-12",
        "计算范围",
        "X：0 ~ 0；Y：0 ~ 0",
        "保存数据时间间隔(s)",
        "0.01",
        "后处理输出",
        ".VXFP2",
    };
    EXPECT_EQ(TaskInformationTable(model), expected);
    // The state table has no column count: all names come first, then as many values in the same
    // order.
    EXPECT_EQ(CalculationStateTable(model.Settings), (std::vector<std::string>{"时步", "时间(s)", "0", "0"}));
    EXPECT_EQ(ConvergenceCriteriaText(model.Settings), "总计算时间(s)：");
}

// Grades outside 0 to 6 fall back to the text of grade 0, as 7 and -1 show, whereas an unknown
// output code is shown with its number.
TEST(TaskInformation, GradeAndOutputTexts)
{
    const std::pair<int, const char*> grades[] = {
        {0, "零位移静力平衡计算"}, {1, "零速度准静态计算"},   {2, "低速动力计算"},
        {3, "中速动力计算"},       {4, "中高速动力计算"},     {5, "高速动力计算"},
        {6, "超高速动力计算"},     {7, "零位移静力平衡计算"}, {-1, "零位移静力平衡计算"},
    };
    for (const auto& [grade, text] : grades)
        EXPECT_EQ(DynamicGradeText(grade), text) << grade;
    EXPECT_EQ(FileOutputText(0), "不保存");
    EXPECT_EQ(FileOutputText(2), ".VTK");
    EXPECT_EQ(FileOutputText(3), ".csv");
    EXPECT_EQ(FileOutputText(4), "未知输出(4)");
    EXPECT_EQ(FileOutputText(-1), "未知输出(-1)");
}

// The same stop setting is worded in three places that have to agree: the criterion row of the
// task table, the label, and the extra column of the state table.
TEST(TaskInformation, CriterionTextsPerStopMode)
{
    CTaskSettings s;
    s.ConvergenceValue = 1000;
    s.ConvergenceMonitoringStep = 50;
    // stateKeys is the number of names in the state table; the list is twice as long because each
    // name has a value.
    struct CCase
    {
        int mode;
        const char* row;
        const char* label;
        std::size_t stateKeys;
    };
    // Mode -1 is worded like the displacement modes but gets no third state column, so the texts
    // test for "not 0 or 1" while the column needs 2 or more.
    const CCase cases[] = {
        {0, "总计算时间(s)：1000", "总计算时间(s)：", 2},
        {1, "总计算步数：1000", "总计算步数：", 2},
        {2, "连续50时步位移增量低于1000m", "连续50时步最大位移增量(m)：", 3},
        {-1, "连续50时步位移增量低于1000m", "连续50时步最大位移增量(m)：", 2},
    };
    for (const CCase& c : cases)
    {
        s.CalSpanContMode = c.mode;
        CTaskModel model;
        model.Settings = s;
        EXPECT_EQ(TaskInformationTable(model)[14], c.row) << c.mode;
        EXPECT_EQ(ConvergenceCriteriaText(s), c.label) << c.mode;
        const auto state = CalculationStateTable(s);
        ASSERT_EQ(state.size(), 2 * c.stateKeys);
        if (c.stateKeys == 3)
        {
            // With three names, indices 0 to 2 are names and 3 to 5 their values, so 2 and 5
            // belong together. The value reads as unknown because no step has been calculated.
            EXPECT_EQ(state[2], "连续时步:::最大位移增量");
            EXPECT_EQ(state[5], "未知 ::: 未知");
        }
    }
}

// The radii are set on the model directly, since the table shows the stored extremes that a load
// fills in. Values are shortened to three significant digits: 0.0012345 becomes 0.00123.
TEST(TaskInformation, AreaSpecialSettingAndDiskRows)
{
    CTaskModel model;
    model.TaskDisks.resize(12);
    model.MaxRadius = 0.25;
    model.MinRadius = 0.0012345;
    model.Settings.CAX1 = 0, model.Settings.CAX2 = 10;
    model.Settings.CAY1 = -5, model.Settings.CAY2 = 5;
    auto table = TaskInformationTable(model);
    EXPECT_EQ(table[4], "12");
    EXPECT_EQ(table[8], "0.25");
    EXPECT_EQ(table[10], "0.00123");
    EXPECT_EQ(table[18], "X：0 ~ 10；Y：-5 ~ 5");
    EXPECT_EQ(table.size(), 23u);
    // A special setting other than 0 appends one row, so the list grows from 23 to 25 entries and
    // the earlier indices stay valid.
    model.Settings.SpecialSetting = 1;
    table = TaskInformationTable(model);
    ASSERT_EQ(table.size(), 25u);
    EXPECT_EQ(table[23], "特殊设置");
    EXPECT_EQ(table[24], "大嵌入模拟");
    // An unknown code still gets the row, but with the text for no special setting.
    model.Settings.SpecialSetting = 2;
    EXPECT_EQ(TaskInformationTable(model)[24], "无特殊设置");
}

} // namespace
