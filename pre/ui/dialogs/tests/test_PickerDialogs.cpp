// The condition and line pickers of a disk free group's panel.
#include "MGAddBCDialog.h"
#include "MGAddLineDialog.h"
#include "TreeDialogTestSupport.h"

#include <QPushButton>

namespace
{
class PickerDialogs : public ::testing::Test
{
protected:
    void SetUp() override { TestApp(); }
};

QStringList HeaderLabels(const QTreeWidget* tree)
{
    QStringList labels;
    for (int column = 0; column < tree->columnCount(); ++column)
        labels << tree->headerItem()->text(column);
    return labels;
}

// Compares column 0 of the top-level items and returns the first match, or null if there is none.
// Callers that go on to use the item in several places assert on it first.
QTreeWidgetItem* Node(const QTreeWidget* tree, const QString& text)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == text)
            return tree->topLevelItem(i);
    return nullptr;
}
} // namespace

TEST_F(PickerDialogs, AddBCOpensEmptyWithItsTitlesAndButtons)
{
    MGAddBCDialog dialog;
    auto* tree = Child<QTreeWidget>(dialog, "treeWidget");
    EXPECT_EQ(HeaderLabels(tree), (QStringList{"边界条件名称", "边界条件类型"}));
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    const std::pair<const char*, const char*> buttons[] = {{"PushButtonAddAll", "全选"},
                                                           {"PushButtonReMoveAll", "全部不选"},
                                                           {"PushButtonOK", "添加边界条件"},
                                                           {"PushButtonCancel", "取消"}};
    for (const auto& [name, text] : buttons)
        EXPECT_EQ(Child<QPushButton>(dialog, name)->text(), QString::fromUtf8(text)) << name;
    EXPECT_TRUE(dialog.GetCheckedBoundaryConditions().isEmpty());

    // The new labels replace the column titles alone; the window title must stay as it was.
    dialog.SetHeaderLabels("节理名称", "节理张开度(mm)");
    EXPECT_EQ(HeaderLabels(tree), (QStringList{"节理名称", "节理张开度(mm)"}));
    EXPECT_EQ(dialog.windowTitle(), "选择边界条件");
    // The watch is set up before the click, as the click itself finishes the dialog. OK accepts
    // here with no rows at all, so this picker makes no demand on the ticks.
    FinishWatch watch(dialog);
    Click(dialog, "PushButtonOK");
    EXPECT_TRUE(watch.Accepted());
}

TEST_F(PickerDialogs, AddBCTakesWholePairsAndReturnsTickedRowsInOrder)
{
    MGAddBCDialog dialog;
    auto* tree = Child<QTreeWidget>(dialog, "treeWidget");
    // The flat list is read as name and type in turn. Five strings give two rows and the unpaired
    // "odd" is dropped; the second call appends its pair, which makes three rows.
    dialog.SetBoundaryConditions({"bc1", "速度", "bc2", "力", "odd"});
    dialog.SetBoundaryConditions({"bc3", "位移"});
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(tree->topLevelItem(i)->checkState(0), Qt::Unchecked);
        EXPECT_EQ(tree->topLevelItem(i)->childCount(), 0);
    }
    EXPECT_EQ(tree->topLevelItem(1)->text(1), "力");

    struct Case
    {
        std::vector<int> ticked;
        QStringList expected;
    };
    // The {2, 0} case ticks the last row first, yet expects bc1 before bc3: the result follows row
    // order, not the order of ticking.
    const Case cases[] = {
        {{}, {}},
        {{2, 0}, {"bc1", "速度", "bc3", "位移"}},
        {{1}, {"bc2", "力"}},
        {{0, 1, 2}, {"bc1", "速度", "bc2", "力", "bc3", "位移"}},
    };
    for (const Case& c : cases)
    {
        // The cases share one dialog, so the ticks of the previous case have to go before the next
        // one starts.
        Click(dialog, "PushButtonReMoveAll");
        for (int row : c.ticked)
            tree->topLevelItem(row)->setCheckState(0, Qt::Checked);
        EXPECT_EQ(dialog.GetCheckedBoundaryConditions(), c.expected);
    }
    Click(dialog, "PushButtonAddAll");
    EXPECT_EQ(dialog.GetCheckedBoundaryConditions(), cases[3].expected);
    Click(dialog, "PushButtonReMoveAll");
    EXPECT_TRUE(dialog.GetCheckedBoundaryConditions().isEmpty());
}

TEST_F(PickerDialogs, AddLineOpensWithNodesOnlyForNonEmptyLists)
{
    MGAddLineDialog dialog;
    auto* tree = Child<QTreeWidget>(dialog, "treeWidget");
    // "1" is the header text QTreeWidget shows by default when no label has been set.
    EXPECT_EQ(HeaderLabels(tree), QStringList{"1"});
    EXPECT_EQ(Child<QPushButton>(dialog, "PushButtonOK")->text(), "添加线单元");
    EXPECT_EQ(Child<QPushButton>(dialog, "PushButtonCancel")->text(), "取消");
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_TRUE(dialog.GetCheckedFixedLines().isEmpty());

    // An empty list must add no node, which is why the single top-level item counted below belongs
    // to the movable lines.
    dialog.SetFixedLines({});
    dialog.SetMovableLines({"m1", "m2"});
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* movable = Node(tree, "可动线单元");
    ASSERT_NE(movable, nullptr);
    EXPECT_FALSE(movable->isExpanded());
    EXPECT_EQ(movable->checkState(0), Qt::Unchecked);
    // Ticking the node passes down to its children. The names returned are those of the children,
    // not the node's own caption.
    movable->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(dialog.GetCheckedFixedLines().isEmpty());
    EXPECT_EQ(dialog.GetCheckedMovableLines(), (QStringList{"m1", "m2"}));
}

TEST_F(PickerDialogs, AddLineTicksFollowNodesAndChildren)
{
    // Each step ticks (+) or unticks (-) the node (n) or child i of the fixed-line node, then
    // the node's state and the returned names must be as listed.
    struct Step
    {
        // The first character is the new state and the second the target, so "-1" unticks child 1
        // and "+n" ticks the node.
        const char* action;
        Qt::CheckState node;
        QStringList fixed;
    };
    using enum Qt::CheckState;
    // The steps build on each other. "+0" leaves one of three ticked, so the node is partial; "+2"
    // completes the set and the node becomes checked; "-n" clears all three. The last "-1" removes
    // f2, the one tick still left, and the node falls back to unchecked.
    const std::vector<Step> steps = {
        {"+0", PartiallyChecked, {"f1"}},    {"+1", PartiallyChecked, {"f1", "f2"}},
        {"+2", Checked, {"f1", "f2", "f3"}}, {"-1", PartiallyChecked, {"f1", "f3"}},
        {"+1", Checked, {"f1", "f2", "f3"}}, {"-n", Unchecked, {}},
        {"+n", Checked, {"f1", "f2", "f3"}}, {"-0", PartiallyChecked, {"f2", "f3"}},
        {"-2", PartiallyChecked, {"f2"}},    {"-1", Unchecked, {}},
    };
    MGAddLineDialog dialog;
    auto* tree = Child<QTreeWidget>(dialog, "treeWidget");
    dialog.SetFixedLines({"f1", "f2", "f3"});
    dialog.SetMovableLines({"m1"});
    QTreeWidgetItem* fixed = Node(tree, "固定线单元");
    ASSERT_NE(fixed, nullptr);
    ASSERT_EQ(fixed->childCount(), 3);
    EXPECT_EQ(fixed->checkState(0), Unchecked);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fixed->child(i)->checkState(0), Unchecked);
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.action);
        const Qt::CheckState state = step.action[0] == '+' ? Checked : Unchecked;
        // Subtracting '0' turns the digit into a child index, '2' into 2 for example, so this
        // notation reaches children 0 to 9.
        QTreeWidgetItem* target = step.action[1] == 'n' ? fixed : fixed->child(step.action[1] - '0');
        target->setCheckState(0, state);
        EXPECT_EQ(fixed->checkState(0), step.node);
        EXPECT_EQ(dialog.GetCheckedFixedLines(), step.fixed);
        // The movable node sits in the same tree, so a change that spread beyond the fixed node
        // would show up here.
        EXPECT_TRUE(dialog.GetCheckedMovableLines().isEmpty());
    }
    // A change in another column propagates nothing.
    fixed->child(0)->setText(0, "f1");
    // All ticks are off after the last step. This sets a check state on the node in column 1,
    // while the ticks live in column 0; a handler that ignored the column would pass it on to the
    // children.
    fixed->setData(1, Qt::CheckStateRole, Qt::Checked);
    EXPECT_EQ(fixed->child(0)->checkState(0), Unchecked);
}

// Unlike SetBoundaryConditions of the other picker, which appends, a second SetFixedLines starts
// over. Ticking the whole node then returns b and c; a leftover "a" would appear in that list.
TEST_F(PickerDialogs, AddLineSecondSetUpReplacesTheNode)
{
    MGAddLineDialog dialog;
    auto* tree = Child<QTreeWidget>(dialog, "treeWidget");
    dialog.SetFixedLines({"a"});
    dialog.SetFixedLines({"b", "c"});
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    Node(tree, "固定线单元")->setCheckState(0, Qt::Checked);
    EXPECT_EQ(dialog.GetCheckedFixedLines(), (QStringList{"b", "c"}));
}
