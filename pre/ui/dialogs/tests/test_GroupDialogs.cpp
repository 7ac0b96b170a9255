// The cutting-line and merge dialogs of the group managers.
#include "MGCutingLineDialog.h"
#include "MGMergeDialog.h"
#include "TreeDialogTestSupport.h"

#include <QLabel>
#include <QPushButton>

namespace
{
// Checks the cutting-line and the merge dialog: texts and list settings on opening, the movement
// of entries between lists, and the conditions under which OK accepts. Lines, groups and names go
// in through the dialogs' setters, widgets found by object name are then ticked, selected or
// clicked, and the getters and lists are compared. The OK cases each get a new dialog, while the
// prompt is shared within a test and emptied by ExpectOkOutcome.
class GroupDialogs : public ::testing::Test
{
protected:
    void SetUp() override { TestApp(); }
    CScriptedPrompt prompt;
};

// Tries a label first and a button second, since findChild also filters by type. An unknown name
// is recorded as a failure, and the empty text returned lets the test go on.
QString Caption(const QDialog& dialog, const char* name)
{
    if (auto* label = dialog.findChild<QLabel*>(name))
        return label->text();
    if (auto* button = dialog.findChild<QPushButton*>(name))
        return button->text();
    ADD_FAILURE() << name;
    return {};
}
} // namespace

TEST_F(GroupDialogs, CutingLineOpensWithItsForm)
{
    MGCutingLineDialog dialog;
    EXPECT_EQ(Caption(dialog, "label_3"), "切割线");
    EXPECT_EQ(Caption(dialog, "PushButtonOK"), "确定");
    EXPECT_EQ(Caption(dialog, "PushButtonCancel"), "取消");
    auto* list = Child<QListWidget>(dialog, "listWidgetAllGroup");
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::MultiSelection);
    dialog.SetLines({"old"});
    // The second call must replace the first list, so the entry "old" may not show up.
    dialog.SetLines({"线段1", "线段2", "线段3"});
    EXPECT_EQ(Texts(list), (QStringList{"线段1", "线段2", "线段3"}));
    for (int row = 0; row < list->count(); ++row)
    {
        EXPECT_TRUE(list->item(row)->flags() & Qt::ItemIsUserCheckable);
        EXPECT_EQ(list->item(row)->checkState(), Qt::Unchecked);
    }
}

TEST_F(GroupDialogs, CutingLineOkNeedsATickedLine)
{
    struct Case
    {
        std::vector<int> ticked;
        QStringList expected;
    };
    // Rows 2 and 0 are ticked in that order, yet the lines come back in list order. The empty case
    // reads GetCheckedLines after the refusal and expects an empty list.
    const Case cases[] = {{{}, {}}, {{1}, {"线段2"}}, {{2, 0}, {"线段1", "线段3"}}};
    for (const Case& c : cases)
    {
        MGCutingLineDialog dialog;
        dialog.SetPrompt(&prompt);
        dialog.SetLines({"线段1", "线段2", "线段3"});
        auto* list = Child<QListWidget>(dialog, "listWidgetAllGroup");
        for (int row : c.ticked)
            list->item(row)->setCheckState(Qt::Checked);
        ExpectOkOutcome(dialog, prompt, "PushButtonOK", c.ticked.empty() ? "critical 错误 未选择切割线" : "");
        EXPECT_EQ(dialog.GetCheckedLines(), c.expected);
    }
}

TEST_F(GroupDialogs, MergeOpensWithItsFormAndNoRedBorder)
{
    MGMergeDialog dialog;
    const std::pair<const char*, const char*> captions[] = {
        {"label_3", "可用组"},        {"label_4", "待合并组"},  {"label_5", "合并后组名："},  {"pushButtonAdd", "添加"},
        {"pushButtonRemove", "移除"}, {"PushButtonOK", "确定"}, {"PushButtonCancel", "取消"},
    };
    for (const auto& [name, text] : captions)
        EXPECT_EQ(Caption(dialog, name), QString::fromUtf8(text)) << name;
    for (const char* name : {"listWidgetAllGroup", "listWidgetMergeGroup"})
        EXPECT_EQ(Child<QListWidget>(dialog, name)->selectionMode(), QAbstractItemView::MultiSelection);
    auto* name = Child<QLineEdit>(dialog, "lineEdit");
    EXPECT_EQ(name->validator(), nullptr);
    EXPECT_TRUE(name->styleSheet().isEmpty());
    dialog.SetMergedName("粘结组3");
    EXPECT_TRUE(name->styleSheet().isEmpty());
    EXPECT_EQ(dialog.GetMergedName(), "粘结组3");
    // Red depends on the trimmed text, so two spaces count as empty. The last entry leaves " a "
    // in the field, which the check after the loop expects back as "a".
    const std::pair<const char*, bool> texts[] = {{"", true}, {"  ", true}, {" a ", false}};
    for (const auto& [text, red] : texts)
    {
        dialog.SetMergedName(text);
        EXPECT_EQ(name->styleSheet(), red ? QString::fromLatin1(kErrorLineEditStyleSheet) : QString()) << text;
    }
    EXPECT_EQ(dialog.GetMergedName(), "a");
}

TEST_F(GroupDialogs, MergeMovesGroupsBetweenTheLists)
{
    MGMergeDialog dialog;
    auto* available = Child<QListWidget>(dialog, "listWidgetAllGroup");
    auto* merge = Child<QListWidget>(dialog, "listWidgetMergeGroup");
    dialog.SetAvailableGroups({"g1", "g2", "g3", "g4"});
    available->item(3)->setSelected(true);
    available->item(1)->setSelected(true);
    // selectedItems promises no order, so the test notes the one it gives and expects the groups
    // to arrive in it.
    QStringList reported;
    for (const QListWidgetItem* item : available->selectedItems())
        reported << item->text();
    Click(dialog, "pushButtonAdd");
    EXPECT_EQ(Texts(merge), reported);
    EXPECT_EQ(Texts(available), (QStringList{"g1", "g3"}));
    // Emitting the signal runs the connected slot without a mouse event. The list holds g1 and g3
    // here, so g1 moves and g3 stays.
    emit available->itemDoubleClicked(available->item(0));
    EXPECT_EQ(Texts(merge), reported + QStringList{"g1"});
    emit merge->itemDoubleClicked(merge->item(0));
    EXPECT_EQ(Texts(available), (QStringList{"g3", reported[0]}));
    // A null item must be ignored, and so must Remove with nothing selected; the total of 4 shows
    // that no group was lost or doubled.
    emit merge->itemDoubleClicked(nullptr);
    merge->clearSelection();
    Click(dialog, "pushButtonRemove");
    EXPECT_EQ(Texts(available).size() + Texts(merge).size(), 4);
    merge->item(1)->setSelected(true);
    Click(dialog, "pushButtonRemove");
    EXPECT_EQ(Texts(available), (QStringList{"g3", reported[0], "g1"}));
    EXPECT_EQ(dialog.GetMergeGroups(), QStringList{reported[1]});
    // Refilling the available list leaves the groups already chosen for merging alone.
    dialog.SetAvailableGroups({"x"});
    EXPECT_EQ(dialog.GetMergeGroups(), QStringList{reported[1]});
}

TEST_F(GroupDialogs, MergeOkNeedsANameAndTwoGroups)
{
    struct Case
    {
        const char* name;
        int groups;
        const char* refusal;
    };
    // The name is judged before the groups: a tab and a space with no groups gives the name
    // message. Two groups are the smallest accepted number.
    const Case cases[] = {
        {"", 3, "合并后组名为空"},          {"   ", 3, "合并后组名为空"},       {"\t ", 0, "合并后组名为空"},
        {"合并组", 1, "待合并组数量小于2"}, {"合并组", 0, "待合并组数量小于2"}, {" 合并组 ", 2, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("'") + c.name + "' " + std::to_string(c.groups));
        MGMergeDialog dialog;
        dialog.SetPrompt(&prompt);
        dialog.SetAvailableGroups({"g1", "g2", "g3"});
        auto* available = Child<QListWidget>(dialog, "listWidgetAllGroup");
        // Row 0 is the next group each time, because a moved entry leaves the list: two rounds
        // move g1, then g2.
        for (int i = 0; i < c.groups; ++i)
            emit available->itemDoubleClicked(available->item(0));
        dialog.SetMergedName(c.name);
        ExpectOkOutcome(dialog, prompt, "PushButtonOK",
                        *c.refusal == '\0' ? "" : std::string("critical 错误 ") + c.refusal);
        if (*c.refusal == '\0')
        {
            EXPECT_EQ(dialog.GetMergedName(), "合并组");
            EXPECT_EQ(dialog.GetMergeGroups(), (QStringList{"g1", "g2"}));
        }
    }
}
