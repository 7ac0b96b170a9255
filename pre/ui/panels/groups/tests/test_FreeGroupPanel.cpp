// The disk free group panel: the shared assignment table on its own, then the panel in the real
// window over the real stores, with recorded pickers (and once with the real dialogs).
#include "PreShellTestDriver.h"

#include "CBoundaryCondition.h"
#include "CPreBoundaryConditionStore.h"
#include "CPreModel.h"
#include "DrawerWidget.h"
#include "FreeGroupAssignments.h"
#include "FreeGroupPanel.h"
#include "MGProjectWidget.h"
#include "disks/MGDiskGroupTreeItems.h"
#include "frame/MGDock.h"
#include "tree/MGModelTreeItem.h"
#include "tree/conditions/MGBCTreeItems.h"
#include "tree/top/MGBCTopTreeItem.h"
#include "tree/top/MGDiskSetTopTreeItem.h"
#include "tree/top/MGFixedLineMangerTreeItem.h"
#include "tree/top/MGJointMangerTreeItem.h"
#include "tree/top/MGMovableLineMangerTreeItem.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVector3D>

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace
{
using Row = AssignmentTable::Row;
using Rows = QList<Row>;

// ---------------------------------------------------------------------------------------------
// The shared table, without a panel.

TEST(AssignmentTableTest, KindsListedNamesRemovalAndIds)
{
    // Qt aborts when a widget is constructed before the application object exists, so this call
    // has to stay ahead of the first QTableWidget.
    PreShellApp();
    QTableWidget widget;
    // The position of a text in the kind list is the kind number used below: 0 for "固定线", 1 for
    // "可动线". Swapping the two texts would swap what Ids and AppendUnlisted work on.
    AssignmentTable lines(&widget, QStringLiteral("线名称"), QStringLiteral("线类型"),
                          {QStringLiteral("固定线"), QStringLiteral("可动线")});
    EXPECT_EQ(widget.columnCount(), 2);
    EXPECT_EQ(widget.horizontalHeaderItem(1)->text(), QStringLiteral("线类型"));
    EXPECT_EQ(widget.selectionMode(), QAbstractItemView::MultiSelection);

    // "A" is in both lookups with different ids, 10 and 20, so an id in a result shows which
    // lookup it came from.
    AssignmentLookup fixed;
    fixed.Add("A", 10);
    fixed.Add("C", 12);
    AssignmentLookup movable;
    movable.Add("A", 20);
    movable.Add("B", 21);
    // Rows follow the order of the id list, not that of the lookup: 12 gives "C" first, then 10
    // gives "A", although "A" was added to the lookup first.
    lines.AppendIds({12, 99, 10}, fixed, QStringLiteral("固定线")); // 99: not in the tree, skipped
    lines.AppendIds({21}, movable, QStringLiteral("可动线"));
    EXPECT_EQ(lines.Rows(), (Rows{{"C", "固定线"}, {"A", "固定线"}, {"B", "可动线"}}));
    EXPECT_EQ(widget.item(0, 0)->textAlignment(), int(Qt::AlignCenter));
    EXPECT_FALSE(widget.item(0, 1)->flags() & Qt::ItemIsEditable);

    // The same name may be listed once per kind; a listed name of the kind is not appended again,
    // the picked order is kept.
    EXPECT_EQ(lines.AppendUnlisted({{"A", "可动线"}, {"B", "可动线"}}, 1), 1);
    // The return value counts the rows really added. "A" of kind 0 already stands in row 1, so the
    // result is 0 and the table keeps its four rows.
    EXPECT_EQ(lines.AppendUnlisted({{"A", "固定线"}}, 0), 0);
    EXPECT_EQ(lines.Rows(), (Rows{{"C", "固定线"}, {"A", "固定线"}, {"B", "可动线"}, {"A", "可动线"}}));
    // Ids walks the table from top to bottom and keeps the rows of the wanted kind. Kind 0 is in
    // rows 0 and 1, "C" and "A", which gives 12, 10; kind 1 is in rows 2 and 3, "B" and "A", which
    // gives 21, 20.
    EXPECT_EQ(lines.Ids(fixed, 0), (std::vector<int>{12, 10}));
    EXPECT_EQ(lines.Ids(movable, 1), (std::vector<int>{21, 20}));
    // Any other second text counts as the last kind; a name the lookup lacks gives no id.
    lines.AppendRow("Z", "其他");
    EXPECT_EQ(lines.KindOf(4), 1);
    EXPECT_EQ(lines.Ids(movable, 1), (std::vector<int>{21, 20}));

    // Cells selected in rows 1 and 3 (and twice in row 3) remove both rows, the others keep order.
    widget.setCurrentCell(-1, -1);
    // Three selected cells stand for two rows, so the removal has to reduce cells to distinct rows
    // first. Counting row 3 twice would also take "Z", which moves up into its place.
    widget.item(1, 0)->setSelected(true);
    widget.item(3, 1)->setSelected(true);
    widget.item(3, 0)->setSelected(true);
    // The rows are C, A, B, A, Z. Removing row 1 first and then row 3 without allowing for the
    // shift would take "Z" instead of the second "A"; the expected rest C, B, Z catches that.
    lines.RemoveSelectedRows();
    EXPECT_EQ(lines.Rows(), (Rows{{"C", "固定线"}, {"B", "可动线"}, {"Z", "其他"}}));
    widget.clearSelection();
    lines.RemoveSelectedRows(); // no selection: nothing
    EXPECT_EQ(lines.Rows().size(), 3);

    // Flat pairs: a trailing name without its partner is dropped.
    EXPECT_EQ(AssignmentTable::PairsToRows({"a", "1", "b"}), (Rows{{"a", "1"}}));

    // A one-kind table counts every row with a name cell.
    QTableWidget plainWidget;
    // Built without a kind list, the table holds free text in its second column, and Ids is called
    // without a kind.
    AssignmentTable plain(&plainWidget, "n", "t");
    plain.AppendRow("x", "1");
    // insertRow creates no items, so item(1, 0) is null here. ListedNames and Ids both have to
    // check for that before reading a name.
    plainWidget.insertRow(1); // a row without cells is passed over
    plain.AppendRow("y", "2");
    EXPECT_EQ(plain.ListedNames(), (QSet<QString>{"x", "y"}));
    AssignmentLookup lookup;
    // "y" is added before "x" on purpose. Ids then gives 5, 7 because the table lists "x" first,
    // while NameTextPairs gives "x" first because it goes by name and not by order of adding.
    lookup.Add("y", 7, "2");
    lookup.Add("x", 5, "1");
    EXPECT_EQ(plain.Ids(lookup), (std::vector<int>{5, 7}));
    EXPECT_EQ(lookup.NameTextPairs(), (QStringList{"x", "1", "y", "2"}));
}

// ---------------------------------------------------------------------------------------------
// Recorded pickers.

class RecordedPickers : public IFreeGroupPickers
{
public:
    // Stands in for the pair dialog used for joints and conditions. An empty answer queue acts
    // like a cancelled dialog, so a test that queues nothing still gets a defined result.
    std::optional<QStringList> PickPairs(const PairRequest& request) override
    {
        // The request is stored before the answer is looked up, so a cancelled or unanswered call
        // is counted as well.
        pairRequests.push_back(request);
        if (pairAnswers.empty())
            return std::nullopt;
        auto answer = pairAnswers.front();
        pairAnswers.pop_front();
        return answer;
    }
    // Works like PickPairs but with its own queues, so line answers and pair answers can be
    // prepared independently of the order in which the buttons are clicked.
    std::optional<LineChoice> PickLines(const QStringList& fixed, const QStringList& movable) override
    {
        lineRequests.push_back({fixed, movable});
        if (lineAnswers.empty())
            return std::nullopt;
        auto answer = lineAnswers.front();
        lineAnswers.pop_front();
        return answer;
    }

    // One entry per call, in call order. Tests index into it, so entry 2 is the third pair picker
    // opened since the fixture was built, whichever button opened it.
    std::vector<PairRequest> pairRequests;
    std::vector<std::pair<QStringList, QStringList>> lineRequests;
    // Answers are taken from the front, one per call. A queued nullopt is a cancel in the middle
    // of a sequence; joint and condition pickers share this queue, so its order must match the
    // order of the clicks.
    std::deque<std::optional<QStringList>> pairAnswers;
    std::deque<std::optional<LineChoice>> lineAnswers;
};


// ---------------------------------------------------------------------------------------------
// The panel in the window.

struct FreeGroupPanel : ::testing::Test
{
    // The view, the runner and the pickers are handed to the window or its panel as plain
    // pointers. They are declared before the driver and so outlive it, even if TearDown did not
    // reset it first.
    CRecordingView view;
    CFunctionDialogRunner runner;
    RecordedPickers pickers;
    std::unique_ptr<PreShellTestDriver> driver;
    MGProjectWidget* project = nullptr;
    CPreModel* model = nullptr;
    MGModelTreeItem* root = nullptr;
    // Start of the most recent line group on the x axis. LineGroup moves it on so that no two
    // groups of a test share a segment.
    float x = 0;

    void SetUp() override
    {
        // The window has to exist before anything else can be fetched. The project, model and root
        // pointers below are borrowed from it and must not be used after TearDown.
        driver = std::make_unique<PreShellTestDriver>();
        project = driver->Window().GetProjectWidget();
        // The recording view and the dialog runner are set before a test clicks in the tree, so
        // the panels it opens already work with them.
        project->SetGraphicsWidget(&view);
        project->SetDialogRunner(&runner);
        model = project->GetModel();
        root = project->GetRootItem();
    }
    void TearDown() override { driver.reset(); }

    CPreBoundaryConditionStore& Conditions() { return model->GetBoundaryConditionStore(); }
    // A free group "自由组" of three disks.
    MGDiskFreeGroupTreeItem* FreeGroup()
    {
        // The disks lie at x = 0, 2 and 4 with radius 1, so the group reaches to 4 + 1 = 5. The
        // panel test for a new group expects that 5 and the count 3.
        CPreDiskStore& disks = model->GetDiskStore();
        const int material = disks.AddMaterialGroup("m");
        std::vector<int> ids;
        for (int i = 0; i < 3; ++i)
            ids.push_back(disks.AddDisk(2.0 * i, 0, 1, material));
        // The group and its disks are put in the store first, and the tree item then gets the same
        // group id. That id is what ties the item to its disks when the panel reads them.
        const int group = disks.AddFreeGroup("自由组");
        disks.AddDisksToFreeGroup(ids, group);
        return dynamic_cast<MGDiskFreeGroupTreeItem*>(
            root->GetDiskSetTop()->GetFreeGroupNode()->AddGroupItem(QStringLiteral("自由组"), group));
    }
    // A new line group of the manager, renamed in the tree.
    MGTreeItemBase* LineGroup(MGLineGroupManagerTreeItem* manager, const QString& name)
    {
        // The first group runs from (10, 0) to (11, 0), the second from (20, 0) to (21, 0), and so
        // on. The gap of 9 keeps the segments apart.
        x += 10;
        manager->CreateGroupFromSegments({x, 0, x + 1, 0});
        // The manager's last child is taken as the group just made, so nothing else may add
        // children to this manager between the two calls.
        auto* item = dynamic_cast<MGTreeItemBase*>(manager->child(manager->childCount() - 1));
        item->setText(0, name);
        return item;
    }
    // The id comes from the item's properties. A missing "GroupId" would read as 0, because toInt
    // on an invalid QVariant gives 0.
    int IdOf(const MGTreeItemBase* item) const { return item->GetProperties().value("GroupId").toInt(); }
    MGBCTreeItem* Condition(int typeId, const QString& name)
    {
        MGBCTreeItem* item = root->GetBCTop()->CreateCondition(typeId);
        item->setText(0, name);
        return item;
    }
    // Opens the property panel of an item as a user would, by clicks in the tree. Take the
    // returned pointer after each call and drop the old one, since a new selection builds a new
    // panel. The result is null when the dock or a panel of the right type is missing.
    MGDiskFreeGroupPropertyWidget* Select(MGTreeItemBase* item, bool recorded = true)
    {
        // Going through the root first makes the next click a real change of node even if the item
        // was already selected. Tests that change properties or add lines and then select again
        // rely on the panel reading everything afresh.
        project->HandleItemClicked(root);
        project->HandleItemClicked(item);
        auto* dock = driver->Window().findChild<MGDock*>(QStringLiteral("属性窗口"));
        auto* panel = dock != nullptr ? dynamic_cast<MGDiskFreeGroupPropertyWidget*>(dock->Content()) : nullptr;
        // The pickers belong to one panel, so they are set again on each selection. With recorded
        // false the panel keeps its own dialogs, which then go through the runner.
        if (panel != nullptr && recorded)
            panel->SetPickers(&pickers);
        return panel;
    }
    static void Click(QWidget* panel, const char* button)
    {
        // A failed assertion here leaves just this function, not the calling test, so a misspelt
        // button name shows up as a failure with that name followed by further failures in the
        // test.
        auto* push = panel->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(push, nullptr) << button;
        push->click();
    }
    static std::vector<int> Ids(const MGTreeItemBase* item, const char* key)
    {
        // A missing key, or a value stored as another type, gives an empty vector instead of an
        // error. A test that expects an empty list therefore can't tell the two apart.
        return item->GetProperties().value(QString::fromLatin1(key)).value<std::vector<int>>();
    }
    // The condition store as it matters to the solver: other conditions by id and kind, the
    // group's own line and joint conditions by kind and group ids (their ids are the store's).
    std::vector<std::string> StoreContent()
    {
        // Gives one text per condition, such as "type 1 5" for an own line condition on group 5 or
        // "type 7 id 3" for another one. Sorting makes two snapshots comparable whatever order the
        // store returns.
        std::vector<std::string> content;
        for (const int id : Conditions().GetAllIds())
        {
            const CBoundaryConditionBase* c = Conditions().Get(id);
            std::string text = "type " + std::to_string(c->GetTypeId());
            // Kinds 1 to 3 are written without their id because undo and redo may create them
            // again under a new one. Other conditions must survive with the same id, so theirs is
            // part of the text.
            if (c->GetTypeId() >= 1 && c->GetTypeId() <= 3)
                for (const int g : c->GetGroupIds())
                    text += " " + std::to_string(g);
            else
                text += " id " + std::to_string(id);
            content.push_back(text);
        }
        std::sort(content.begin(), content.end());
        return content;
    }
    // Counts log lines that contain the text anywhere, so a prefix or suffix added by the log does
    // not matter.
    int LogCount(const QString& text) const { return driver->LogLines().filter(text).size(); }
};

TEST_F(FreeGroupPanel, ANewGroupShowsEmptyTablesAndTheDefaultScheme)
{
    MGDiskFreeGroupTreeItem* item = FreeGroup();
    // Without a stored colour the panel has to fall back on its own, which shows below as
    // "#000000".
    item->GetProperties().remove("CustomDiskColor");
    auto* panel = Select(item);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->LineTable().Rows().isEmpty());
    EXPECT_TRUE(panel->JointTable().Rows().isEmpty());
    EXPECT_TRUE(panel->ConditionTable().Rows().isEmpty());
    EXPECT_EQ(panel->findChild<QComboBox*>("comboBoxSaveDiskDisk")->currentText(), QStringLiteral("保持当前接触力"));
    EXPECT_EQ(panel->findChild<QComboBox*>("comboBoxColorPlan")->currentText(), QStringLiteral("默认"));
    auto* colour = panel->findChild<QComboBox*>("ComboBoxDiskColor");
    // With the default scheme the colour has no effect, so both the box and its label are
    // disabled; SchemeDecidesWhetherTheColourIsWritten covers the change to the other scheme.
    EXPECT_FALSE(colour->isEnabled());
    EXPECT_FALSE(panel->findChild<QLabel*>("labelColor")->isEnabled());
    EXPECT_EQ(colour->currentData().toString(), QStringLiteral("#000000"));
    EXPECT_EQ(panel->findChild<QLineEdit*>("lineEditDiskNums")->text(), QStringLiteral("3"));
    EXPECT_EQ(panel->findChild<QLineEdit*>("lineEditXmax")->text(), QStringLiteral("5"));
    EXPECT_EQ(panel->findChild<QTableWidget*>("tableWidgetAddJoint")->horizontalHeaderItem(1)->text(),
              QStringLiteral("张开度(mm)"));
    const QList<DrawerWidget*>& sections = panel->Sections();
    ASSERT_EQ(sections.size(), 6);
    // Sections 0 and 1 start folded and 2 to 5 open. ViewStateIsKeptOutsideUndo expects the same
    // state when the stored list is unusable.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(sections[i]->IsFolded(), i < 2) << i;
    EXPECT_FALSE(item->GetProperties().contains("DrawerWidgetUnfold")); // nothing folded on open
    EXPECT_EQ(panel->focusPolicy(), Qt::StrongFocus);
}

TEST_F(FreeGroupPanel, LineRowsSaveAsTwoListsAndOneNameMayBeBoth)
{
    MGTreeItemBase* a = LineGroup(root->GetFixedLineManager(), "A");
    MGTreeItemBase* c = LineGroup(root->GetFixedLineManager(), "C");
    MGTreeItemBase* b = LineGroup(root->GetMovableLineManager(), "B");
    // This group shares its name with the fixed group "A", so from here on a name alone does not
    // identify a line group; name and kind together do.
    MGTreeItemBase* movableA = LineGroup(root->GetMovableLineManager(), "A");
    MGDiskFreeGroupTreeItem* item = FreeGroup();
    auto* panel = Select(item);
    ASSERT_NE(panel, nullptr);

    // The four answers add "A" as fixed, then "B" as movable, then just "C" because "A" is already
    // listed, and the last one cancels. That leaves three rows from four clicks.
    pickers.lineAnswers = {IFreeGroupPickers::LineChoice{{"A"}, {}}, IFreeGroupPickers::LineChoice{{}, {"B"}},
                           IFreeGroupPickers::LineChoice{{"C", "A"}, {}}, std::nullopt};
    for (int i = 0; i < 4; ++i)
        Click(panel, "pushButtonAddLine");
    ASSERT_EQ(pickers.lineRequests.size(), 4u);
    // The movable groups were made as "B", then "A", yet are offered as "A", "B": the picker gets
    // names in order, not in order of creation.
    EXPECT_EQ(pickers.lineRequests[0], (std::pair<QStringList, QStringList>{{"A", "C"}, {"A", "B"}}));
    EXPECT_EQ(panel->LineTable().Rows(), (Rows{{"A", "固定线"}, {"B", "可动线"}, {"C", "固定线"}}));

    // Counts are compared with this starting value, so the test holds whatever the stack contained
    // before.
    const int steps = item->GetUndoStack().count();
    panel->ToolButtonSave()->click();
    // Save splits the mixed table by kind and keeps the row order within each kind: rows A, B, C
    // become fixed {A, C} and movable {B}.
    EXPECT_EQ(Ids(item, "FixedLineGroupIdVec"), (std::vector<int>{IdOf(a), IdOf(c)}));
    EXPECT_EQ(Ids(item, "MovableLineGroupIdVec"), (std::vector<int>{IdOf(b)}));
    EXPECT_EQ(item->GetUndoStack().count(), steps + 1);
    const QString saved = QStringLiteral("已保存当前节点数据: \"自由组\"");
    EXPECT_EQ(LogCount(saved), 1);
    // The group's own conditions carry the ids, and the group lists them.
    const int fixedBC = item->GetProperties().value("FixedLineBCId").toInt();
    ASSERT_NE(Conditions().Get(fixedBC), nullptr);
    EXPECT_EQ(Conditions().Get(fixedBC)->GetGroupIds(), (std::vector<int>{IdOf(a), IdOf(c)}));

    // The movable group of the same name joins; the fixed "A" is not listed twice.
    pickers.lineAnswers = {IFreeGroupPickers::LineChoice{{"A"}, {"A", "B"}}};
    Click(panel, "pushButtonAddLine");
    // Of the three names picked, fixed "A" and movable "B" are in the table already. Movable "A"
    // is new for its kind and goes to the end, so its id also comes last in the saved list.
    EXPECT_EQ(panel->LineTable().Rows(), (Rows{{"A", "固定线"}, {"B", "可动线"}, {"C", "固定线"}, {"A", "可动线"}}));
    panel->ToolButtonSave()->click();
    EXPECT_EQ(Ids(item, "MovableLineGroupIdVec"), (std::vector<int>{IdOf(b), IdOf(movableA)}));
    EXPECT_EQ(item->GetUndoStack().count(), steps + 2);
    EXPECT_EQ(LogCount(saved), 2);

    // A Save without a change records and logs nothing.
    panel->ToolButtonSave()->click();
    EXPECT_EQ(item->GetUndoStack().count(), steps + 2);
    EXPECT_EQ(LogCount(saved), 2);
}

TEST_F(FreeGroupPanel, PickedConditionsAndJointsAppendWhatIsNotListed)
{
    // Five conditions, named out of order; two of them already applied.
    const QStringList names{"e", "a", "d", "b", "c"};
    // Indexes in bcs follow the names array: 0 is "e", 1 "a", 2 "d", 3 "b", 4 "c". Types 4 to 8
    // lie outside the kinds 1 to 3 that a group keeps for its own lines and joints.
    std::vector<MGBCTreeItem*> bcs;
    for (int i = 0; i < 5; ++i)
        bcs.push_back(Condition(4 + i, names[i]));
    MGTreeItemBase* joint = LineGroup(root->GetJointManager(), "J");
    // Nine digits are stored so that the shortening shows: 1.23456789 is offered as "1.23457". "K"
    // gets no width here and is offered as "0".
    joint->GetProperties().insert("JointWidth", 1.23456789);
    LineGroup(root->GetJointManager(), "K");
    MGDiskFreeGroupTreeItem* item = FreeGroup();
    // The ids have to be in the properties before Select, because the panel fills its tables when
    // it is built. Their order, 3 then 0, becomes the row order "b", "e".
    item->GetProperties().insert("BCIdVec",
                                 QVariant::fromValue(std::vector<int>{bcs[3]->GetProperties().value("BCID").toInt(),
                                                                      bcs[0]->GetProperties().value("BCID").toInt()}));
    auto* panel = Select(item);
    ASSERT_NE(panel, nullptr);
    const auto kind = [&](int i) {
        return bcs[static_cast<std::size_t>(i)]->GetProperties().value("BCType").toString();
    };
    EXPECT_EQ(panel->ConditionTable().Rows(), (Rows{{"b", kind(3)}, {"e", kind(0)}}));

    // The picker lists every condition in name order, each (name, kind).
    pickers.pairAnswers = {std::nullopt,
                           QStringList{"a", kind(1), "b", kind(3), "c", kind(4), "d", kind(2), "e", kind(0)}};
    Click(panel, "pushButtonAddBC"); // cancelled: nothing
    EXPECT_EQ(panel->ConditionTable().Rows().size(), 2);
    // All five are picked, but "b" and "e" are listed and stay where they are. The other three
    // follow in the order of the answer: "a", "c", "d".
    Click(panel, "pushButtonAddBC");
    ASSERT_EQ(pickers.pairRequests.size(), 2u);
    EXPECT_TRUE(pickers.pairRequests[1].title.isEmpty()); // the dialog's own title and columns
    EXPECT_EQ(pickers.pairRequests[1].pairs,
              (QStringList{"a", kind(1), "b", kind(3), "c", kind(4), "d", kind(2), "e", kind(0)}));
    EXPECT_EQ(panel->ConditionTable().Rows(),
              (Rows{{"b", kind(3)}, {"e", kind(0)}, {"a", kind(1)}, {"c", kind(4)}, {"d", kind(2)}}));

    // The joint picker: its title, columns, and the apertures shown with six digits.
    pickers.pairAnswers = {QStringList{"J", "1.23457"}};
    Click(panel, "pushButtonAddJoint");
    ASSERT_EQ(pickers.pairRequests.size(), 3u);
    EXPECT_EQ(pickers.pairRequests[2].title, QStringLiteral("设置无咬合节理"));
    EXPECT_EQ(pickers.pairRequests[2].firstHeader, QStringLiteral("节理名称"));
    EXPECT_EQ(pickers.pairRequests[2].secondHeader, QStringLiteral("节理张开度(mm)"));
    EXPECT_EQ(pickers.pairRequests[2].pairs, (QStringList{"J", "1.23457", "K", "0"}));
    EXPECT_EQ(panel->JointTable().Rows(), (Rows{{"J", "1.23457"}}));

    panel->ToolButtonSave()->click();
    std::vector<int> expected;
    // These are the indexes of the rows b, e, a, c, d. The saved id list follows the table and is
    // not sorted by name or id.
    for (int i : {3, 0, 1, 4, 2})
        expected.push_back(bcs[static_cast<std::size_t>(i)]->GetProperties().value("BCID").toInt());
    EXPECT_EQ(Ids(item, "BCIdVec"), expected);
    // The table shows a name and an aperture, but what Save stores is the id of the joint group;
    // "K" was not picked and is absent.
    EXPECT_EQ(Ids(item, "JointGroupIdVec"), (std::vector<int>{IdOf(joint)}));
}

TEST_F(FreeGroupPanel, TheProgramsDialogsAreTitledAndFilledAsAsked)
{
    MGTreeItemBase* joint = LineGroup(root->GetJointManager(), "J");
    joint->GetProperties().insert("JointWidth", 2.5);
    Condition(6, "load");
    MGDiskFreeGroupTreeItem* item = FreeGroup();
    // Passing false leaves out the recorded pickers, so the clicks below build real dialogs and
    // the runner drives them.
    auto* panel = Select(item, false);
    ASSERT_NE(panel, nullptr);
    QStringList headers;
    // Runs on the open dialog: it notes the two column headers, ticks the first row and accepts. A
    // failed assertion returns before accept, so the dialog is then not confirmed from here.
    const auto tickFirst = [&headers](QDialog& dialog) {
        auto* tree = dialog.findChild<QTreeWidget*>();
        ASSERT_NE(tree, nullptr);
        headers = QStringList{tree->headerItem()->text(0), tree->headerItem()->text(1)};
        ASSERT_GE(tree->topLevelItemCount(), 1);
        tree->topLevelItem(0)->setCheckState(0, Qt::Checked);
        dialog.accept();
    };
    // The answer has to be queued before the click, since the dialog is opened and finished within
    // it.
    runner.Queue(CFunctionDialogRunner::AndResult(tickFirst));
    Click(panel, "pushButtonAddJoint");
    EXPECT_EQ(runner.titles, std::vector<QString>{QStringLiteral("设置无咬合节理")});
    EXPECT_EQ(headers, (QStringList{"节理名称", "节理张开度(mm)"}));
    EXPECT_EQ(panel->JointTable().Rows(), (Rows{{"J", "2.5"}}));

    runner.Queue(CFunctionDialogRunner::AndResult(tickFirst));
    Click(panel, "pushButtonAddBC");
    EXPECT_EQ(runner.titles.back(), QStringLiteral("选择边界条件"));
    EXPECT_EQ(headers, (QStringList{"边界条件名称", "边界条件类型"}));
    EXPECT_EQ(panel->ConditionTable().Rows().size(), 1);
    EXPECT_EQ(panel->ConditionTable().Rows()[0].first, QStringLiteral("load"));

    // No line group in the model: no dialog.
    Click(panel, "pushButtonAddLine");
    // Two titles were recorded by the joint and condition dialogs; the number staying at 2 shows
    // that the line button opened nothing.
    EXPECT_EQ(runner.titles.size(), 2u);
}

TEST_F(FreeGroupPanel, NoPickerOpensWhenThereIsNothingToPick)
{
    MGDiskFreeGroupTreeItem* item = FreeGroup();
    auto* panel = Select(item);
    ASSERT_NE(panel, nullptr);
    for (const char* button : {"pushButtonAddLine", "pushButtonAddJoint", "pushButtonAddBC"})
        Click(panel, button);
    EXPECT_TRUE(pickers.lineRequests.empty());
    EXPECT_TRUE(pickers.pairRequests.empty());
    // Only movable lines: the line picker opens with an empty fixed list.
    LineGroup(root->GetMovableLineManager(), "M");
    // The new line group is there before the panel is opened again, and the returned pointer
    // replaces the old panel.
    panel = Select(item);
    Click(panel, "pushButtonAddLine");
    ASSERT_EQ(pickers.lineRequests.size(), 1u);
    EXPECT_EQ(pickers.lineRequests[0], (std::pair<QStringList, QStringList>{{}, {"M"}}));
}

TEST_F(FreeGroupPanel, SelectedCellsInRowsOneAndThreeRemoveBothRows)
{
    for (const char* name : {"F0", "F1", "F2", "F3"})
        LineGroup(root->GetFixedLineManager(), name);
    for (const char* name : {"J0", "J1", "J2", "J3"})
        LineGroup(root->GetJointManager(), name);
    QString bcType;
    // All four conditions have type 5, so the text kept from the last one holds for each of them
    // and can be used in the answers below.
    for (const char* name : {"B0", "B1", "B2", "B3"})
        bcType = Condition(5, name)->GetProperties().value("BCType").toString();
    MGDiskFreeGroupTreeItem* item = FreeGroup();
    auto* panel = Select(item);
    ASSERT_NE(panel, nullptr);
    pickers.lineAnswers = {IFreeGroupPickers::LineChoice{{"F0", "F1", "F2", "F3"}, {}}};
    Click(panel, "pushButtonAddLine");
    // The first answer goes to the joint button and the second to the condition button, in the
    // order of the two clicks that follow.
    pickers.pairAnswers = {QStringList{"J0", "0", "J1", "0", "J2", "0", "J3", "0"},
                           QStringList{"B0", bcType, "B1", bcType, "B2", bcType, "B3", bcType}};
    Click(panel, "pushButtonAddJoint");
    Click(panel, "pushButtonAddBC");

    // The three tables go through the same steps, so a remove button wired to the wrong table
    // fails under its own trace. The pointers hold while this panel stays open.
    const struct
    {
        AssignmentTable* table;
        const char* remove;
        QString prefix;
    } cases[] = {{&panel->LineTable(), "pushButtonRemoveLine", "F"},
                 {&panel->JointTable(), "pushButtonRemoveJoint", "J"},
                 {&panel->ConditionTable(), "pushButtonRemoveBC", "B"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.remove);
        QTableWidget* widget = c.table->Table();
        ASSERT_EQ(widget->rowCount(), 4);
        widget->clearSelection();
        Click(panel, c.remove); // nothing selected: nothing removed
        EXPECT_EQ(widget->rowCount(), 4);
        // The cells are in different columns, 1 and 0, because a selected cell in either column
        // has to mark its whole row. Rows 0 and 2 must remain.
        widget->item(1, 1)->setSelected(true);
        widget->item(3, 0)->setSelected(true);
        Click(panel, c.remove);
        ASSERT_EQ(widget->rowCount(), 2);
        EXPECT_EQ(widget->item(0, 0)->text(), c.prefix + "0");
        EXPECT_EQ(widget->item(1, 0)->text(), c.prefix + "2");
    }
}

TEST_F(FreeGroupPanel, SchemeDecidesWhetherTheColourIsWritten)
{
    MGDiskFreeGroupTreeItem* item = FreeGroup();
    // Blue is stored and red is chosen below, so the saved value tells whether the box was written
    // or the old colour kept.
    item->GetProperties().insert("CustomDiskColor", QVariant::fromValue(QVector3D(0, 0, 1)));
    auto* panel = Select(item);
    ASSERT_NE(panel, nullptr);
    auto* scheme = panel->findChild<QComboBox*>("comboBoxColorPlan");
    auto* colour = panel->findChild<QComboBox*>("ComboBoxDiskColor");
    // Code can change the index of a disabled box, which is how red gets chosen while the default
    // scheme is still on.
    colour->setCurrentIndex(colour->findData(QStringLiteral("#ff0000")));
    panel->ToolButtonSave()->click(); // scheme "默认": the stored colour stays
    EXPECT_EQ(item->GetProperties().value("CustomDiskColor").value<QVector3D>(), QVector3D(0, 0, 1));
    EXPECT_EQ(item->GetProperties().value("UseCustomShow").toInt(), 0);
    scheme->setCurrentIndex(1);
    EXPECT_TRUE(colour->isEnabled());
    panel->ToolButtonSave()->click();
    // The colour is stored as fractions of 1, so "#ff0000" becomes (1, 0, 0).
    EXPECT_EQ(item->GetProperties().value("CustomDiskColor").value<QVector3D>(), QVector3D(1, 0, 0));
    EXPECT_EQ(item->GetProperties().value("UseCustomShow").toInt(), 1);
    panel->findChild<QComboBox*>("comboBoxSaveDiskDisk")->setCurrentIndex(2);
    panel->ToolButtonSave()->click();
    EXPECT_EQ(item->GetProperties().value("SaveDiskContact").toInt(), 2);
    // No condition was applied to this group, yet its list in the store is not empty: after saving
    // contact choice 2 it holds the single entry -2.
    EXPECT_EQ(model->GetDiskStore().GetFreeGroupConditionIds(item->GetGroupId()), std::vector<int>{-2});
}

// Save -> Undo -> Redo -> Undo keeps exactly one dedicated condition per non-empty list.
TEST_F(FreeGroupPanel, UndoAndRedoLeaveExactlyTheGroupsOwnConditions)
{
    MGTreeItemBase* fixed = LineGroup(root->GetFixedLineManager(), "F");
    MGTreeItemBase* movable = LineGroup(root->GetMovableLineManager(), "M");
    MGTreeItemBase* joint = LineGroup(root->GetJointManager(), "J");
    MGBCTreeItem* gravity = Condition(7, "g");
    const int gravityId = gravity->GetProperties().value("BCID").toInt();
    MGDiskFreeGroupTreeItem* item = FreeGroup();
    auto* panel = Select(item);
    ASSERT_NE(panel, nullptr);
    // Reads the ids from the properties at each call. A redo may assign new ones, so ids kept from
    // before an undo must not be compared with the store.
    const auto ownIds = [&] {
        return std::vector<int>{item->GetProperties().value("FixedLineBCId").toInt(),
                                item->GetProperties().value("MovableLineBCId").toInt(),
                                item->GetProperties().value("JointBCId").toInt()};
    };
    // Rows returns a copy, so sorting does not touch the table. std::unique moves repeats behind
    // the distinct rows; the distance equals the count just when no row occurs twice. The lambda
    // holds panel by reference and so follows it when it is assigned again in part 3.
    const auto rowsOnce = [&] {
        for (AssignmentTable* table : {&panel->LineTable(), &panel->JointTable(), &panel->ConditionTable()})
        {
            Rows rows = table->Rows();
            const auto count = rows.size();
            std::sort(rows.begin(), rows.end());
            EXPECT_EQ(std::unique(rows.begin(), rows.end()) - rows.begin(), count);
        }
    };

    // 1. From empty lists to filled ones.
    const std::vector<std::string> before = StoreContent();
    // Kept as read instead of assuming an empty list, since the store may hold entries for a group
    // without conditions.
    const std::vector<int> listBefore = model->GetDiskStore().GetFreeGroupConditionIds(item->GetGroupId());
    pickers.lineAnswers = {IFreeGroupPickers::LineChoice{{"F"}, {"M"}}};
    pickers.pairAnswers = {QStringList{"J", "0"},
                           QStringList{"g", gravity->GetProperties().value("BCType").toString()}};
    Click(panel, "pushButtonAddLine");
    Click(panel, "pushButtonAddJoint");
    Click(panel, "pushButtonAddBC");
    panel->ToolButtonSave()->click();
    const std::vector<std::string> filled{"type 1 " + std::to_string(IdOf(fixed)),
                                          "type 2 " + std::to_string(IdOf(movable)),
                                          "type 3 " + std::to_string(IdOf(joint))};
    // Takes the content by value, so the snapshot stays unchanged, and sorts again because
    // StoreContent is sorted as well.
    const auto withOwn = [&](std::vector<std::string> content) {
        content.insert(content.end(), filled.begin(), filled.end());
        std::sort(content.begin(), content.end());
        return content;
    };
    EXPECT_EQ(StoreContent(), withOwn(before));
    const auto checkRedone = [&] {
        EXPECT_EQ(StoreContent(), withOwn(before));
        const std::vector<int> own = ownIds();
        for (const int id : own)
            EXPECT_NE(Conditions().Get(id), nullptr) << id;
        // The picked condition comes first, followed by the group's own ones in the order fixed,
        // movable, joint. The order is part of the comparison.
        std::vector<int> list{gravityId};
        list.insert(list.end(), own.begin(), own.end());
        EXPECT_EQ(model->GetDiskStore().GetFreeGroupConditionIds(item->GetGroupId()), list);
        EXPECT_EQ(panel->LineTable().Rows(), (Rows{{"F", "固定线"}, {"M", "可动线"}}));
        EXPECT_EQ(panel->JointTable().Rows().size(), 1);
        EXPECT_EQ(panel->ConditionTable().Rows().size(), 1);
        rowsOnce();
    };
    const auto checkUndone = [&] {
        EXPECT_EQ(StoreContent(), before);
        // -100 in these properties means that the group has no own condition of that kind, which
        // is also the state before the first Save.
        EXPECT_EQ(ownIds(), (std::vector<int>{-100, -100, -100}));
        EXPECT_EQ(model->GetDiskStore().GetFreeGroupConditionIds(item->GetGroupId()), listBefore);
        EXPECT_TRUE(panel->LineTable().Rows().isEmpty());
        EXPECT_TRUE(panel->JointTable().Rows().isEmpty());
        EXPECT_TRUE(panel->ConditionTable().Rows().isEmpty());
    };
    checkRedone();
    // The cycle is run twice, because a redo that left an old condition behind or added a second
    // one would make the store grow from round to round.
    panel->ToolButtonUndo()->click();
    checkUndone();
    panel->ToolButtonRedo()->click();
    checkRedone();
    panel->ToolButtonUndo()->click();
    checkUndone();
    panel->ToolButtonRedo()->click();
    checkRedone();

    // 2. From filled lists: the fixed list emptied, the joint list kept, the movable one kept.
    const std::vector<std::string> full = StoreContent();
    // Index 2 is the joint condition. Its id is compared after the next Save to tell a kept
    // condition from one deleted and made again.
    const int joints = ownIds()[2];
    // Row 0 is the fixed line "F". Removing it empties the fixed list, while the movable "M" stays
    // in the same table.
    panel->LineTable().Table()->item(0, 0)->setSelected(true);
    Click(panel, "pushButtonRemoveLine");
    panel->ToolButtonSave()->click();
    EXPECT_EQ(ownIds()[0], -100);
    EXPECT_EQ(ownIds()[2], joints); // a kept list keeps its condition
    EXPECT_EQ(StoreContent().size(), full.size() - 1);
    panel->ToolButtonUndo()->click();
    EXPECT_EQ(StoreContent(), full);
    EXPECT_EQ(panel->LineTable().Rows(), (Rows{{"F", "固定线"}, {"M", "可动线"}}));
    panel->ToolButtonRedo()->click();
    EXPECT_EQ(StoreContent().size(), full.size() - 1);
    EXPECT_EQ(ownIds()[0], -100);
    panel->ToolButtonUndo()->click();
    EXPECT_EQ(StoreContent(), full);
    rowsOnce();

    // 3. A panel built anew restores through itself; deleting the group leaves no own condition.
    panel = Select(item);
    // The undo stack belongs to the item, so the new panel can take back a Save made through the
    // old one. Part 2 ended with its step undone, so this undo reaches the first Save.
    panel->ToolButtonUndo()->click();
    checkUndone();
    panel->ToolButtonRedo()->click();
    checkRedone();
    // Without a panel the item restores by itself, keeping its own ids the same way.
    project->HandleItemClicked(root);
    // With the root selected the stack is driven directly, and the properties and the store must
    // end up just as they do through the panel buttons.
    item->GetUndoStack().undo();
    EXPECT_EQ(StoreContent(), before);
    EXPECT_EQ(ownIds(), (std::vector<int>{-100, -100, -100}));
    item->GetUndoStack().redo();
    EXPECT_EQ(StoreContent(), withOwn(before));
    // The item must not be used after this. Gravity was made apart from the group and is still in
    // the store, as the comparison with before shows.
    item->DeleteSelf();
    EXPECT_EQ(StoreContent(), before);
}

TEST_F(FreeGroupPanel, ViewStateIsKeptOutsideUndo)
{
    MGDiskFreeGroupTreeItem* item = FreeGroup();
    // Position 3 alone is stored, yet sections 0 and 1 fold as well. The default folds are added
    // to the stored ones and the list is written back as {0, 1, 3}.
    item->GetProperties().insert("DrawerWidgetUnfold", QVariant::fromValue(QList<int>{3}));
    auto* panel = Select(item);
    ASSERT_NE(panel, nullptr);
    const QList<DrawerWidget*> sections = panel->Sections();
    EXPECT_TRUE(sections[3]->IsFolded());
    EXPECT_FALSE(sections[2]->IsFolded());
    EXPECT_EQ(item->GetProperties().value("DrawerWidgetUnfold").value<QList<int>>(), (QList<int>{0, 1, 3}));

    panel->ToolButtonSave()->click(); // the first Save records
    const int steps = item->GetUndoStack().count();
    ASSERT_EQ(steps, 1);
    // Folding 4 and unfolding 0 turns {0, 1, 3} into {1, 3, 4}. The property changes at once,
    // without a Save.
    sections[4]->Fold();
    sections[0]->Unfold();
    EXPECT_EQ(item->GetProperties().value("DrawerWidgetUnfold").value<QList<int>>(), (QList<int>{1, 3, 4}));
    // The small size makes the content taller than the view. The scroll range is worked out when
    // the shown panel handles its events, hence show and processEvents before the bar is read.
    panel->resize(300, 200);
    panel->show();
    QScrollBar* bar = panel->ScrollArea()->verticalScrollBar();
    QApplication::processEvents();
    // With a maximum of 0 the bar could not move, and the comparison below would pass without
    // showing that a position is stored.
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    EXPECT_EQ(item->GetProperties().value("ScrollBarPos").toInt(), bar->maximum());
    panel->ToolButtonSave()->click(); // fold and scroll alone: nothing recorded
    EXPECT_EQ(item->GetUndoStack().count(), steps);
    panel->hide();

    // Stored lists from a project file: only whole positions 0 to 5 fold anything.
    const QVariant hostile[] = {QVariant::fromValue(QList<int>{9}), QVariant::fromValue(QList<int>{-1}),
                                QVariant(QVariantList{QStringLiteral("text"), 9, -1}), QVariant(QStringLiteral("text")),
                                QVariant(QVariantList{2.5, QVariant()})};
    // The values cover numbers out of range, a list with text in it, a plain text, and a list with
    // a fraction and an empty value. 2.5, for example, must not be cut to 2 and fold section 2.
    for (const QVariant& stored : hostile)
    {
        SCOPED_TRACE(stored.toString().toStdString());
        item->GetProperties().insert("DrawerWidgetUnfold", stored);
        panel = Select(item);
        ASSERT_NE(panel, nullptr);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(panel->Sections()[i]->IsFolded(), i < 2) << i;
    }
    // Id lists of another type read as empty.
    item->GetProperties().insert("BCIdVec", QStringLiteral("1,2"));
    // The entries are whole numbers, but the container is a QVariantList and not the
    // std::vector<int> that Save writes, so no row may appear.
    item->GetProperties().insert("JointGroupIdVec", QVariantList{1, 2});
    panel = Select(item);
    EXPECT_TRUE(panel->ConditionTable().Rows().isEmpty());
    EXPECT_TRUE(panel->JointTable().Rows().isEmpty());
}

TEST(FreeGroupFactory, TheFreeGroupTypeNameBuildsThePanel)
{
    PreShellApp();
    // The widget is created without a parent, so the unique_ptr has to delete it.
    std::unique_ptr<MGTreeItemPropertyWidget> panel(
        MGProjectWidget::CreatePropertyWidget(QStringLiteral("圆盘自由组")));
    // dynamic_cast gives null both for a null pointer and for another panel type, so this one
    // check covers both failures.
    EXPECT_NE(dynamic_cast<MGDiskFreeGroupPropertyWidget*>(panel.get()), nullptr);
}
} // namespace
