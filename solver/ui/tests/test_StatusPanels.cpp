// The status panels: task and state tables, the elapsed-time text, the hardware panel and the
// folding of the task information.
#include "CStatusPanels.h"
#include "SolverUiTestApp.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

// The panels and the table filler are called directly and their widgets read back, mostly without
// showing a window. Reports arrive as flat string lists: a task report begins with its column
// count, followed by titles and cells, while a state report has no count and is split into titles
// and values. Later calls work on what earlier ones left, so several tests fill a table twice or
// reset a panel to prove that nothing old survives. The fixture calls SolverUiApp first because Qt
// widgets need an application object.
class StatusPanelsTest : public ::testing::Test
{
protected:
    void SetUp() override { SolverUiApp(); }
};

// Every row of one height (the first too), the table as high as its header and rows; every
// column at least as wide as its bold title and its cells, the table never narrower than them.
TEST_F(StatusPanelsTest, TaskReportFillsTheTableWithRowsOfOneHeightAndWholeColumns)
{
    QTableWidget table;
    // The count 3 is followed by three titles and six cells in row order, which makes two rows.
    // Cell (1, 1) is therefore entry 1 + 3 + 3 + 1 = 8, "1e-05".
    FillTaskInformationTable(&table, {"3", "项目", "数值", "连续时步:::最大位移增量", "颗粒数", "20", "x", "时步",
                                      "1e-05", "连续10时步位移增量低于0.0001m"});
    ASSERT_EQ(table.columnCount(), 3);
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.horizontalHeaderItem(1)->text().toStdString(), "数值");
    EXPECT_EQ(table.item(1, 1)->text().toStdString(), "1e-05");
    EXPECT_EQ(table.item(0, 0)->textAlignment(), int(Qt::AlignCenter));
    EXPECT_TRUE(table.horizontalHeader()->font().bold());
    const int h = table.rowHeight(0);
    EXPECT_GE(h, QFontMetrics(table.font()).height());
    EXPECT_EQ(table.rowHeight(1), h);
    // Header, two equal rows and the frame at top and bottom. Minimum and maximum are both this
    // height, so a layout can neither stretch nor squeeze the table.
    const int height = table.horizontalHeader()->sizeHint().height() + 2 * h + 2 * table.frameWidth();
    EXPECT_EQ(table.maximumHeight(), height);
    EXPECT_EQ(table.minimumHeight(), height);

    // Shown at its smallest width, no column is cut.
    table.resize(table.minimumWidth(), height);
    table.show();
    // Lets pending show and layout events run, so the column positions and viewport width read
    // below are settled.
    QCoreApplication::processEvents();
    // The titles are measured with the header's own font, since bold text is wider than the cells'
    // font would suggest.
    const QFontMetrics titles(table.horizontalHeader()->font());
    const QFontMetrics cells(table.font());
    int right = 0;
    for (int c = 0; c < 3; ++c)
    {
        SCOPED_TRACE(c);
        EXPECT_GE(table.columnWidth(c), titles.horizontalAdvance(table.horizontalHeaderItem(c)->text()));
        for (int r = 0; r < 2; ++r)
            EXPECT_GE(table.columnWidth(c), cells.horizontalAdvance(table.item(r, c)->text()));
        right = std::max(right, table.columnViewportPosition(c) + table.columnWidth(c));
    }
    // The rightmost column edge must lie inside the viewport, or the last column would be cut at
    // the minimum width.
    EXPECT_LE(right, table.viewport()->width());
}

TEST_F(StatusPanelsTest, InvalidTaskReportLeavesAnEmptyTable)
{
    // In order: nothing at all, a zero count, a negative one, no number, a number with trailing
    // text, fewer titles than the count, a count beyond a 32-bit int, and an empty string.
    const std::vector<std::vector<std::string>> reports = {
        {}, {"0", "a"}, {"-2", "a", "b"}, {"x", "a"}, {"2x", "a", "b"}, {"3", "a", "b"}, {"99999999999", "a"}, {""}};
    for (const auto& report : reports)
    {
        QTableWidget table;
        // A good one-column table goes in first, so a bad report has to clear it; merely returning
        // early would leave the old cell and fail.
        FillTaskInformationTable(&table, {"1", "old", "cell"});
        FillTaskInformationTable(&table, report);
        EXPECT_EQ(table.columnCount(), 0) << (report.empty() ? "" : report[0]);
        EXPECT_EQ(table.rowCount(), 0);
    }
    QTableWidget table; // titles only: no rows, still a table
    // A single cell cannot fill a row of two columns, so it is left out.
    FillTaskInformationTable(&table, {"2", "a", "b", "lonely"});
    EXPECT_EQ(table.columnCount(), 2);
    EXPECT_EQ(table.rowCount(), 0);
}

TEST_F(StatusPanelsTest, StateReportAndItsKeysBelongToTheCurrentTask)
{
    CCalculationStateInformationWidget panel;
    // Five entries give 5 / 2 = 2 columns: two titles, then two values. The unpaired "odd" is
    // ignored.
    panel.ShowStateInformation({"时步", "时间", "0", "0.0", "odd"});
    ASSERT_EQ(panel.m_pStateTable->columnCount(), 2);
    ASSERT_EQ(panel.m_pStateTable->rowCount(), 1);
    EXPECT_EQ(panel.m_pStateTable->item(0, 1)->text().toStdString(), "0.0");
    EXPECT_EQ(panel.m_keyColumns.at("时间"), 1);
    QTableWidget* states = panel.m_pStateTable;
    EXPECT_EQ(states->maximumHeight(),
              states->horizontalHeader()->sizeHint().height() + states->rowHeight(0) + 2 * states->frameWidth());
    // A longer value widens the table; a shorter one leaves its width.
    const int narrow = states->minimumWidth();
    // The result tells whether the key is a title of the current table; an unknown key gives
    // false.
    EXPECT_TRUE(panel.ShowStateValue("时间", "123456.789 ::: 0.000123456"));
    const int wide = states->minimumWidth();
    EXPECT_GT(wide, narrow);
    EXPECT_TRUE(panel.ShowStateValue("时间", "1"));
    EXPECT_EQ(states->minimumWidth(), wide);
    EXPECT_FALSE(panel.ShowStateValue("未知", "1"));

    // The new report must drop the old titles from the key map, or a value meant for the earlier
    // task could land in a column of this table.
    panel.ShowStateInformation({"Step", "0"});
    EXPECT_EQ(panel.m_keyColumns.size(), 1u);
    EXPECT_EQ(panel.m_keyColumns.count("时间"), 0u);
    panel.Reset();
    EXPECT_TRUE(panel.m_keyColumns.empty());
    EXPECT_EQ(panel.m_pStateLabel->text().toStdString(), "未加载计算任务");
    EXPECT_TRUE(panel.m_pStateTable->isHidden());
    EXPECT_FALSE(panel.m_pConvergenceEdit->isEnabled());
}

TEST_F(StatusPanelsTest, ElapsedLabelCountsTicks)
{
    CElapsedTimeInformationWidget panel;
    EXPECT_EQ(panel.m_pElapsedLabel->text().toStdString(), "00小时00分钟00秒");
    EXPECT_EQ(panel.m_pStartTimeLabel->text().toStdString(), "尚未启动计算");
    const std::pair<int, const char*> marks[] = {
        {59, "00小时00分钟59秒"}, {60, "00小时01分钟00秒"}, {3600, "01小时00分钟00秒"}};
    // Runs on across the marks, so each pass adds only the difference: 59 calls, then 1, then
    // 3540. One call counts as one second.
    int ticks = 0;
    for (const auto& [count, text] : marks)
    {
        while (ticks < count)
        {
            panel.RecordCalculationElapsedTime();
            ++ticks;
        }
        EXPECT_EQ(panel.m_pElapsedLabel->text().toStdString(), text);
    }
    EXPECT_EQ(CElapsedTimeInformationWidget::ElapsedText(125).toStdString(), "00小时02分钟05秒");
    // 360000 / 3600 = 100: the hours neither wrap at 24 nor are cut to two digits.
    EXPECT_EQ(CElapsedTimeInformationWidget::ElapsedText(360000).toStdString(), "100小时00分钟00秒");
}

TEST_F(StatusPanelsTest, HardwarePanelFollowsTheArchitecture)
{
    CCalculationHardwareWidget panel;
    EXPECT_FALSE(panel.isEnabled());
    EXPECT_EQ(panel.m_pArchitectureBox->currentIndex(), 1);
    EXPECT_EQ(panel.m_pCoreSpinBox->value(), 99);
    // Qt pulls a spin box's value down to a lowered maximum, so 99 becomes 8.
    panel.m_pCoreSpinBox->setMaximum(8);
    EXPECT_EQ(panel.m_pCoreSpinBox->value(), 8);
    panel.m_pArchitectureBox->setCurrentIndex(0);
    // Entry 0 forces one core and locks the box; entry 2 must bring the value back to 8 and show
    // the graphics row.
    EXPECT_EQ(panel.m_pCoreSpinBox->value(), 1);
    EXPECT_FALSE(panel.m_pCoreSpinBox->isEnabled());
    EXPECT_TRUE(panel.m_pGraphicsRow->isHidden());
    panel.m_pArchitectureBox->setCurrentIndex(2);
    EXPECT_EQ(panel.m_pCoreSpinBox->value(), 8);
    EXPECT_FALSE(panel.m_pGraphicsRow->isHidden());
}

TEST_F(StatusPanelsTest, FoldingTwiceReturnsToTheSameLook)
{
    CCalculationTaskInformationWidget withoutTable;
    // Must return quietly while no table has been set.
    withoutTable.HandleToolButtonFoldingOperationClicked(); // nothing to fold

    QWidget parent;
    // Owned by the parent on the stack, which deletes it at the end of the test.
    auto* panel = new CCalculationTaskInformationWidget(&parent);
    auto* table = new QTableWidget;
    panel->SetContentTable(table);
    EXPECT_TRUE(table->isHidden());
    // The second round would expose anything the first fold left behind, such as a height limit
    // still at 0 that keeps the panel closed.
    for (int round = 0; round < 2; ++round)
    {
        panel->HandleToolButtonFoldingOperationClicked(); // unfold
        EXPECT_FALSE(table->isHidden());
        EXPECT_GT(panel->maximumHeight(), 0);
        panel->HandleToolButtonFoldingOperationClicked(); // fold
        EXPECT_TRUE(table->isHidden());
        EXPECT_EQ(panel->maximumHeight(), 0);
    }
}
