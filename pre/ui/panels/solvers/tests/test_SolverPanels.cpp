// The two solver panels in the real window: select the solver item, edit, check the item's map,
// press the panel's buttons.
#include "PreShellTestDriver.h"

#include "CDataStream.h"
#include "CPreDiskDDASolverSettings.h"
#include "CPreModel.h"
#include "DrawerWidget.h"
#include "FileBytes.h"
#include "MGMessageWidget.h"
#include "MGProjectWidget.h"
#include "StringCellTableModel.h"
#include "panels/solvers/MGDiskDDAEnlargeSolverPropertyWidget.h"
#include "panels/solvers/MGDiskDDASolverPropertyWidget.h"
#include "tree/MGModelTreeItem.h"
#include "tree/disks/MGDiskGroupTreeItems.h"
#include "tree/solvers/MGDiskDDASolverTreeItem.h"
#include "tree/solvers/MGDiskEnlargeSolverTreeItem.h"
#include "tree/top/MGDiskSetTopTreeItem.h"
#include "tree/top/MGGeoManagerTreeItem.h"
#include "tree/top/MGSolverManagerTreeItem.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableView>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{

// Runs each test against a real main window and talks to a panel only through its widgets and the
// solver item's property map. A test makes an item, lets Select() open its panel, edits widgets
// found by object name, then reads the map, the scripted prompt's records or the project's
// modified mark. Panels are short-lived: each Select() replaces the former one, so a pointer into
// a panel is good only until the next call.
class SolverPanelsTest : public ::testing::Test
{
protected:
    // The members' initialisers have run by now, so the driver's window exists and the tree nodes
    // can be taken from it. They are borrowed pointers into the project's tree.
    SolverPanelsTest()
    {
        project = driver.Window().GetProjectWidget();
        manager = project->GetRootItem()->GetSolverManager();
        geo = project->GetRootItem()->GetGeoManager();
    }

    // The manager hands back no item, so the new one is picked up as its last child. This holds
    // only while new solvers are appended at the end; a last child of another type gives null.
    MGDiskDDASolverTreeItem* NewDDAItem()
    {
        manager->AddDDASolver();
        return dynamic_cast<MGDiskDDASolverTreeItem*>(manager->child(manager->childCount() - 1));
    }
    // Works like NewDDAItem(): the last child is taken to be the one just added, and null comes
    // back if it is of another type.
    MGDiskEnlargeSolverTreeItem* NewEnlargeItem()
    {
        manager->AddEnlargeSolver();
        return dynamic_cast<MGDiskEnlargeSolverTreeItem*>(manager->child(manager->childCount() - 1));
    }
    // Selects the item as a click in the tree does (another item first, so a new panel is made)
    // and answers its panel.
    template <class Panel> Panel* Select(MGTreeItemBase* item)
    {
        // Going by way of the root item makes the second click a real change of selection even
        // when the item is selected already.
        project->HandleItemClicked(project->GetRootItem());
        project->HandleItemClicked(item);
        // Objects given to deleteLater() stay children of the window until their DeferredDelete
        // event is delivered. No event loop runs here, so the events are pushed through by hand;
        // otherwise the replaced panel would still be found below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QList<Panel*> panels = driver.Window().findChildren<Panel*>();
        // Exactly one panel of this type may be left. None, or an old one beside the new one,
        // answers null, which the callers' ASSERT_NE turns into a failure.
        return panels.size() == 1 ? panels.front() : nullptr;
    }
    // Clears the modified mark (the project is written to a file).
    void MarkSaved()
    {
        // ASSERT_* returns only from this helper, not from the calling test: the failure is
        // recorded and the test goes on.
        ASSERT_TRUE(project->WriteProjectFile(folder.filePath("p.vxp")));
        ASSERT_FALSE(project->IsModified());
    }
    // Answers the prompt's message records as "title|text" in the order they were made, counted
    // from the last ClearRecords(), so one list comparison checks the number, order and wording of
    // the boxes.
    QStringList Messages()
    {
        QStringList texts;
        for (const CScriptedPrompt::Record& record : driver.Prompt().Messages())
            texts << QString::fromStdString(record.title) + "|" + QString::fromStdString(record.text);
        return texts;
    }
    // Replaces the text the way a user would: insert() respects the edit's validator, which
    // setText() does not. A filled edit passes through the empty text first, so the panel can see
    // two changes, "" and then the new text; the final state is what the tests look at.
    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->clear();
        edit->insert(text);
    }
    // Searches all levels below the panel for the type and object name together. A miss is
    // reported with the name, but null is still returned, so callers that use the result at once
    // depend on the widget being there.
    template <class W> static W* Find(QWidget* panel, const char* name)
    {
        W* widget = panel->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Has to stay the first member: the constructor body takes its pointers from this window, and
    // as the first member it is destroyed after the others.
    PreShellTestDriver driver;
    MGProjectWidget* project = nullptr;
    MGSolverManagerTreeItem* manager = nullptr;
    MGGeoManagerTreeItem* geo = nullptr;
    // Holds the project and task files the tests write; the directory is removed together with the
    // fixture.
    QTemporaryDir folder;
};

// A missing key or a value of another type gives an empty list, so a comparison with an empty list
// does not tell an absent key from a stored empty one.
QList<int> Ints(const QVariant& v) { return v.value<QList<int>>(); }

// --- DDA panel ---

TEST_F(SolverPanelsTest, DDAControlModeSwitchesTheStopValue)
{
    // One round trip: a text typed in one control mode, the step count shown after switching to
    // mode 1, and then the way back.
    struct Case
    {
        int fromMode;
        QString typed;     // typed in fromMode
        QString stepsText; // shown after switching to total steps
    };
    // The number is cut to a whole one (99.9 gives 99, 180.0 gives 180) and capped at the largest
    // int (1e300 gives 2147483647). A text that yields no step of at least 1, such as 0.5, 1E-8 or
    // the unfinished 2e, gives 10000 instead.
    const Case cases[] = {{0, "180.0", "180"}, {2, "1E-8", "10000"}, {0, "1e300", "2147483647"},
                          {0, "0.5", "10000"}, {2, "2e", "10000"},   {0, "99.9", "99"}};
    for (const Case& c : cases)
    {
        // A new item for each case keeps the texts remembered for the former case's modes out of
        // this one.
        MGDiskDDASolverTreeItem* item = NewDDAItem();
        auto* panel = Select<MGDiskDDASolverPropertyWidget>(item);
        ASSERT_NE(panel, nullptr);
        auto* mode = Find<QComboBox>(panel, "comboBoxCalculationSpan");
        auto* stop = Find<QLineEdit>(panel, "lineEditConvergenceCriterion");
        mode->setCurrentIndex(c.fromMode);
        // setText() passes by any validator, so the half-typed "2e" can stand in the field.
        stop->setText(c.typed);
        mode->setCurrentIndex(1);
        // The field and the map are both compared, as the converted value has to be stored and not
        // only shown.
        EXPECT_EQ(stop->text(), c.stepsText) << c.typed.toStdString();
        EXPECT_EQ(item->GetProperties().value("ConvergenceValue").toString(), c.stepsText);
        EXPECT_EQ(item->GetProperties().value("CalSpanContMode").toInt(), 1);
        // Going back must bring the text as it was typed, "180.0" and not the "180" made for mode
        // 1, so the conversion may not overwrite what was kept for the other mode.
        mode->setCurrentIndex(c.fromMode);
        EXPECT_EQ(stop->text(), c.typed) << "the mode's last text comes back";
        EXPECT_EQ(item->GetProperties().value("ConvergenceValue").toString(), c.typed);
    }

    MGDiskDDASolverTreeItem* item = NewDDAItem();
    auto* panel = Select<MGDiskDDASolverPropertyWidget>(item);
    ASSERT_NE(panel, nullptr);
    // isVisible() is true only when the widget and its ancestors are shown, so without this the
    // visibility checks below could not see a monitored row.
    panel->show();
    // What the stop value's row looks like in one mode; `monitored` says whether the monitoring
    // step and its label are visible.
    struct Look
    {
        int mode;
        const char* label;
        const char* unit;
        bool monitored;
    };
    // Mode 0 stops at a time in s, mode 1 at a number of steps, mode 2 at a displacement increment
    // in m, and only mode 2 has a monitoring step. Mode 0 comes again at the end to prove that the
    // monitoring row is hidden once more after mode 2.
    for (const Look& look : {Look{0, "总计算时间：", "s", false}, Look{1, "总计算步数：", "步", false},
                             Look{2, "位移增量阀值：", "m", true}, Look{0, "总计算时间：", "s", false}})
    {
        Find<QComboBox>(panel, "comboBoxCalculationSpan")->setCurrentIndex(look.mode);
        EXPECT_EQ(Find<QLabel>(panel, "lableConvergenceCriterion")->text(), QString::fromUtf8(look.label));
        EXPECT_EQ(Find<QLabel>(panel, "labelConvergenceCriterionUnit")->text(), QString::fromUtf8(look.unit));
        EXPECT_EQ(Find<QSpinBox>(panel, "spinBoxConvergenceMonitoringStep")->isVisible(), look.monitored);
        EXPECT_EQ(Find<QLabel>(panel, "labelConvergenceMonitoringStep")->isVisible(), look.monitored);
    }
    // Mode 2's text is remembered across a reselection's stored mode.
    Find<QComboBox>(panel, "comboBoxCalculationSpan")->setCurrentIndex(2);
    Type(Find<QLineEdit>(panel, "lineEditConvergenceCriterion"), "1e-7");
    // The former panel is gone after this call, so the pointer is replaced and each widget is
    // looked up anew. What the new panel shows can come only from the item's map.
    panel = Select<MGDiskDDASolverPropertyWidget>(item);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Find<QComboBox>(panel, "comboBoxCalculationSpan")->currentIndex(), 2);
    EXPECT_EQ(Find<QLineEdit>(panel, "lineEditConvergenceCriterion")->text(), QStringLiteral("1e-7"));
    EXPECT_EQ(Find<QLabel>(panel, "lableConvergenceCriterion")->text(), QStringLiteral("位移增量阀值："));
}

TEST_F(SolverPanelsTest, DDAOutputsFollowTheirRulesAndSkipUnsupportedQuantities)
{
    MGDiskDDASolverTreeItem* item = NewDDAItem();
    auto* panel = Select<MGDiskDDASolverPropertyWidget>(item);
    ASSERT_NE(panel, nullptr);
    auto* list = Find<QListWidget>(panel, "listWidgetFieldOutput");
    // Row 0 is the "all" row; rows 1 to 14 stand for the quantity ids 0 to 13, so a row's id is
    // always its index minus one.
    ASSERT_EQ(list->count(), 15);
    // Quantity ids, not rows: 2 and 10 to 13 are left out, which are the rows 3 and 11 to 14.
    const QList<int> supported{0, 1, 3, 4, 5, 6, 7, 8, 9};
    // A new item: every offered quantity checked, the unsupported ones disabled and unchecked.
    for (int k = 1; k < 15; ++k)
    {
        const bool offered = supported.contains(k - 1);
        EXPECT_EQ(bool(list->item(k)->flags() & Qt::ItemIsEnabled), offered) << k;
        EXPECT_EQ(list->item(k)->checkState(), offered ? Qt::Checked : Qt::Unchecked) << k;
    }
    // The "all" row reads as fully checked although five rows are unchecked: it counts the
    // supported quantities only.
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);

    // Reads the map anew on each call, so every step sees what the panel has just written.
    auto fieldOutput = [&] { return Ints(item->GetProperties().value("FieldOutput")); };
    // One click in the list, with the stored ids and the state of the "all" row expected after it.
    struct Step
    {
        int row;
        Qt::CheckState state;
        QList<int> stored;
        Qt::CheckState all;
    };
    // The steps build on each other. Row 5 is id 4 and row 6 is id 5: clearing row 5 takes both
    // out, and checking row 6 puts both back. Clearing row 0 empties the list, row 2 alone stores
    // id 1, and row 0 checked again stores every supported id. The stored ids are in ascending
    // order each time.
    const Step steps[] = {
        {5, Qt::Unchecked, {0, 1, 3, 6, 7, 8, 9}, Qt::PartiallyChecked}, // bond position takes the bond force
        {6, Qt::Checked, {0, 1, 3, 4, 5, 6, 7, 8, 9}, Qt::Checked},      // the force brings the positions back
        {0, Qt::Unchecked, {}, Qt::Unchecked},
        {2, Qt::Checked, {1}, Qt::PartiallyChecked},
        {0, Qt::Checked, {0, 1, 3, 4, 5, 6, 7, 8, 9}, Qt::Checked},
    };
    for (const Step& step : steps)
    {
        list->item(step.row)->setCheckState(step.state);
        EXPECT_EQ(fieldOutput(), step.stored) << "row " << step.row;
        EXPECT_EQ(list->item(0)->checkState(), step.all) << "row " << step.row;
    }
    // Unsupported quantities never reach the map, even when their items are checked by hand.
    list->item(3)->setCheckState(Qt::Checked);
    // Rows 3 and 12 are the ids 2 and 11. setCheckState() works on disabled items too, so the
    // filter has to sit where the list is written and not only in the item flags.
    list->item(12)->setCheckState(Qt::Checked);
    EXPECT_EQ(fieldOutput(), (QList<int>{0, 1, 3, 4, 5, 6, 7, 8, 9}));

    // A stored set loads its supported part; the bond rule holds for what is shown.
    item->GetProperties().insert("FieldOutput", QVariant::fromValue(QList<int>{2, 5, 11, 13, 99, -1}));
    // Of the stored ids, 2, 11 and 13 are unsupported and 99 and -1 have no row. Only 5 is left,
    // and it pulls in 4, so the rows 5 and 6 are the checked ones.
    panel = Select<MGDiskDDASolverPropertyWidget>(item);
    list = Find<QListWidget>(panel, "listWidgetFieldOutput");
    for (int k = 1; k < 15; ++k)
        EXPECT_EQ(list->item(k)->checkState(), k == 5 || k == 6 ? Qt::Checked : Qt::Unchecked) << k;
    EXPECT_EQ(list->item(0)->checkState(), Qt::PartiallyChecked);

    // "不保存" hides the save interval and the output drawer.
    panel->show();
    auto* file = Find<QComboBox>(panel, "comboBoxFileOutput");
    auto* outputs = Find<DrawerWidget>(panel, "DrawerWidgetFieldDataOutput");
    // Index 0 is "不保存". It comes first and last so that hiding is checked both at the start and
    // after the widgets have been shown.
    for (int index : {0, 1, 0})
    {
        file->setCurrentIndex(index);
        EXPECT_EQ(Find<QSpinBox>(panel, "spinBoxSaveInterva")->isVisible(), index == 1);
        EXPECT_EQ(outputs->isVisible(), index == 1);
        EXPECT_EQ(item->GetProperties().value("FileOutput").toInt(), index);
    }
}

// The output names a written task carries (after the two version texts).
std::set<std::string> TaskOutputs(const QString& path)
{
    std::vector<char> bytes;
    std::string error;
    std::set<std::string> names;
    // An unreadable file is recorded as a failure with its reason and answers an empty set, so the
    // caller's comparison fails as well instead of stopping the test run.
    if (!ReadFileBytes(path.toStdString(), bytes, error))
    {
        ADD_FAILURE() << error;
        return names;
    }
    CDataStream task;
    task.Assign(std::move(bytes));
    std::string version;
    // The stream has no names for its parts, so the reads must follow the order of writing: two
    // strings, then the set. && keeps that order and stops at the first read that fails.
    EXPECT_TRUE(task.ReadString(version) && task.ReadString(version) && task.Read(names));
    return names;
}

// For every stored list, the outputs the panel shows are those the exported task carries, and
// the map holds what is shown: the checked quantities and the ids of the checked groups.
TEST_F(SolverPanelsTest, DDAPanelShowsTheOutputsTheTaskCarries)
{
    CPreModel& model = *project->GetModel();
    CPreDiskStore& disks = model.GetDiskStore();
    const int rock = disks.AddMaterialGroup("rock");
    disks.AddDisk(0, 0, 0.5, rock);
    disks.SetMaterialGroupMaterial(rock, model.GetDiskMaterialStore().AddMaterial("m"));
    // The store and the tree are filled separately. The panel's group list comes from the tree, so
    // the group needs a node carrying the same id as in the store.
    project->GetRootItem()->GetDiskSetTop()->GetMaterialGroupNode()->AddGroupItem(QStringLiteral("rock"), rock);
    MGDiskDDASolverTreeItem* item = NewDDAItem();
    // Besides plain lists these hold repeated and unordered ids ({9, 0, 5, 5}), ids with no row
    // (-1, 99, and 14, one past the last) and lists made up only of unsupported ones.
    const QList<int> storedLists[] = {
        {},
        {5},
        {4},
        {6},
        {4, 5},
        {2},
        {10, 11, 12, 13},
        {9, 0, 5, 5},
        {-1, 99, 14},
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
    };
    // Indexed by quantity id, so the name for row k is found at k - 1.
    const auto& names = CPreDiskDDASolverSettings::FieldOutputNames();
    // Numbers the files, so that each export is read back from a file of its own and never from
    // one left by an earlier list.
    int exported = 0;
    for (const QList<int>& stored : storedLists)
    {
        SCOPED_TRACE(QDebug::toString(stored).toStdString());
        // A reference to the item's own map, not a copy: the inserts reach the item before the
        // panel is made, and later reads see what the panel has stored.
        QVariantMap& map = item->GetProperties();
        map.insert("FieldOutput", QVariant::fromValue(stored));
        // No group has the id rock + 100. It must be dropped when the panel opens while rock is
        // kept, which leaves a list of one.
        map.insert("DiskRegularGroupId", QVariant::fromValue(QList<int>{rock + 100, rock}));
        map.insert("FixedLineGroupId", QVariant::fromValue(QList<int>{7})); // no fixed-line group exists
        auto* panel = Select<MGDiskDDASolverPropertyWidget>(item);
        ASSERT_NE(panel, nullptr);
        auto* outputs = Find<QListWidget>(panel, "listWidgetFieldOutput");
        // The basic data are in every task and have no row in the list, so the expected set starts
        // with them even when nothing is checked.
        std::set<std::string> shown{CPreDiskDDASolverSettings::kBasicData};
        QList<int> ticked;
        // Starts at 1 to pass over the "all" row, which is no quantity.
        for (int k = 1; k < outputs->count(); ++k)
            if (outputs->item(k)->checkState() == Qt::Checked)
            {
                shown.insert(names[static_cast<std::size_t>(k - 1)]);
                ticked << k - 1;
            }
        // No widget has been edited yet: opening the panel must by itself leave the map with the
        // shown ids. For {9, 0, 5, 5} that means ascending order, no repetition, and id 4 joining
        // id 5.
        EXPECT_EQ(Ints(map.value("FieldOutput")), ticked);
        EXPECT_EQ(Ints(map.value("DiskRegularGroupId")), QList<int>{rock});
        EXPECT_EQ(Ints(map.value("FixedLineGroupId")), QList<int>{});

        const QString path = folder.filePath(QStringLiteral("task%1.Sol2").arg(++exported));
        // The name has to be queued before the click, as the export asks the prompt for it while
        // the click is being handled.
        driver.Prompt().QueueFileName(path.toStdString());
        Find<QPushButton>(panel, "pushButtonExport")->click();
        EXPECT_EQ(TaskOutputs(path), shown);
    }
    // The records were never cleared in the loop, so this one pass covers the exports of all the
    // lists.
    for (const CScriptedPrompt::Record& record : driver.Prompt().Messages())
        EXPECT_NE(record.title, "错误") << record.text;
}

TEST_F(SolverPanelsTest, DDAViewStateAndGroupLists)
{
    CPreDiskStore& disks = project->GetModel()->GetDiskStore();
    const int rock = disks.AddMaterialGroup("rock");
    const int sand = disks.AddMaterialGroup("sand");
    const int loose = disks.AddFreeGroup("loose");
    // The groups as the disk set shows them: the item's lists come from the tree.
    MGDiskSetTopTreeItem* diskSet = project->GetRootItem()->GetDiskSetTop();
    diskSet->GetMaterialGroupNode()->AddGroupItem(QStringLiteral("rock"), rock);
    diskSet->GetMaterialGroupNode()->AddGroupItem(QStringLiteral("sand"), sand);
    diskSet->GetFreeGroupNode()->AddGroupItem(QStringLiteral("loose"), loose);
    MGDiskDDASolverTreeItem* item = NewDDAItem();
    // Stored before the panel is opened, so the check marks tested below come from loading and not
    // from an edit.
    item->GetProperties().insert("DiskRegularGroupId", QVariant::fromValue(QList<int>{sand}));
    item->GetProperties().insert("DiskFreeGroupId", QVariant::fromValue(QList<int>{loose}));
    auto* panel = Select<MGDiskDDASolverPropertyWidget>(item);
    ASSERT_NE(panel, nullptr);

    // Folds survive a reselection; the drawers without content count as folded.
    Find<DrawerWidget>(panel, "DrawerWidgetCalculationRange")->Fold();
    EXPECT_EQ(Ints(item->GetProperties().value("DrawerWidgetUnfold")), (QList<int>{0, 4, 5, 6}));
    // The fold state has to come back from the item's map, since the panel that was folded no
    // longer exists.
    panel = Select<MGDiskDDASolverPropertyWidget>(item);
    EXPECT_TRUE(Find<DrawerWidget>(panel, "DrawerWidgetCalculationRange")->IsFolded());
    EXPECT_FALSE(Find<DrawerWidget>(panel, "DrawerWidgetSolverSetting")->IsFolded());

    auto* list = Find<QListWidget>(panel, "listWidgetDiskSelect");
    // The "all" row, then the material groups rock and sand, then the free group loose. One list
    // thus feeds two keys, split by the kind of group.
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("材料组 - rock"));
    EXPECT_EQ(list->item(3)->text(), QStringLiteral("自由组 - loose"));
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list->item(2)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(3)->checkState(), Qt::Checked);
    // Sand and loose are checked and rock is not, two of three, hence the partial state.
    EXPECT_EQ(list->item(0)->checkState(), Qt::PartiallyChecked);
    list->item(1)->setCheckState(Qt::Checked);
    // The ids are stored in row order, not in the order of checking: rock was checked last but
    // stands first.
    EXPECT_EQ(Ints(item->GetProperties().value("DiskRegularGroupId")), (QList<int>{rock, sand}));
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    // The "all" row acts on both kinds of group, so one click has to empty both keys.
    list->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(Ints(item->GetProperties().value("DiskRegularGroupId")), QList<int>{});
    EXPECT_EQ(Ints(item->GetProperties().value("DiskFreeGroupId")), QList<int>{});
    // Checking a single free group must fill only its own key; the material groups stay cleared.
    list->item(3)->setCheckState(Qt::Checked);
    EXPECT_EQ(Ints(item->GetProperties().value("DiskFreeGroupId")), QList<int>{loose});
    // No line group: the line lists stay empty and so do their keys.
    EXPECT_EQ(Find<QListWidget>(panel, "listWidgetFixedLineSelect")->count(), 0);
    EXPECT_EQ(Ints(item->GetProperties().value("FixedLineGroupId")), QList<int>{});
    Find<QComboBox>(panel, "comboBoxDiskSelect")->setCurrentIndex(1);
    EXPECT_EQ(item->GetProperties().value("DiskOutput").toInt(), 1);
}

TEST_F(SolverPanelsTest, DDAEightFieldsAreWrittenTogetherAndRedrawTheArea)
{
    MGDiskDDASolverTreeItem* item = NewDDAItem();
    auto* panel = Select<MGDiskDDASolverPropertyWidget>(item);
    ASSERT_NE(panel, nullptr);
    // Runs parallel to `keys`: the field at an index is stored under the key at the same index, so
    // both arrays must be changed together.
    const char* const edits[] = {
        "lineEditXmin",     "lineEditXmax",  "lineEditYmin",     "lineEditYmax", "lineEditConvergenceCriterion",
        "lineEditTimeStep", "lineEditError", "lineEditApplyTime"};
    const char* const keys[] = {"CAX1", "CAX2", "CAY1", "CAY2", "ConvergenceValue", "TimeStep", "SolverError", "CPLIT"};
    // The rounds add up: each leaves "3" in its field, so after the last one all four bounds of
    // the range are 3.
    for (int typed = 0; typed < 8; ++typed)
    {
        // Every key is spoiled; one edit rewrites all eight from the fields.
        for (const char* key : keys)
            item->GetProperties().insert(key, "stale");
        Type(Find<QLineEdit>(panel, edits[typed]), "3");
        for (int k = 0; k < 8; ++k)
        {
            // The field just typed in must give "3"; the other seven are expected as they are
            // shown, trimmed. A key that was not rewritten would still hold "stale".
            const QString expected = k == typed ? "3" : Find<QLineEdit>(panel, edits[k])->text().trimmed();
            EXPECT_EQ(item->GetProperties().value(keys[k]).toString(), expected) << edits[typed] << " " << keys[k];
        }
    }
    // The outline follows the range: x 3..3 is empty, a proper range draws four edges.
    EXPECT_TRUE(item->GetProperties().value("VertData").value<QList<float>>().isEmpty());
    // After this x runs from -1 to 3, but y is still 3 to 3 and the range stays empty until the
    // next line.
    Type(Find<QLineEdit>(panel, "lineEditXmin"), "-1");
    Type(Find<QLineEdit>(panel, "lineEditYmin"), "-1");
    // Four edges with two points of x and y each, sixteen numbers: bottom, right, top, left. The
    // left edge runs upwards from (-1, -1) to (-1, 3) instead of closing the loop, and the
    // comparison is sensitive to that order.
    EXPECT_EQ(item->GetProperties().value("VertData").value<QList<float>>(),
              (QList<float>{-1, -1, 3, -1, 3, -1, 3, 3, 3, 3, -1, 3, -1, -1, -1, 3}));
    // An emptied field is framed red and written as an empty text.
    auto* step = Find<QLineEdit>(panel, "lineEditTimeStep");
    // With an empty text nothing is inserted after the clearing, so this single change has to do
    // both the framing and the writing.
    Type(step, "");
    EXPECT_TRUE(step->styleSheet().contains("red"));
    EXPECT_EQ(item->GetProperties().value("TimeStep"), QVariant(QString()));
    Type(step, "1e-4");
    EXPECT_TRUE(step->styleSheet().isEmpty());
}

// Each edit of either panel writes its key at once, marks the project modified, logs nothing
// and records no undo step.
TEST_F(SolverPanelsTest, EveryEditWritesItsKeyAndMarksTheProjectModified)
{
    MGDiskDDASolverTreeItem* dda = NewDDAItem();
    MGDiskEnlargeSolverTreeItem* enlarge = NewEnlargeItem();
    // One edit of one widget, with the key and the value expected in the map right after it. Line
    // edits are expected as the typed text and not as a number.
    struct Edit
    {
        bool ddaPanel;
        const char* widget;
        std::function<void(QWidget*)> edit;
        const char* key;
        QVariant value;
    };
    // These three helpers build the edit functions. They cast without a check, so a row's helper
    // has to match the class of the widget it names.
    auto combo = [](int i) { return [i](QWidget* w) { static_cast<QComboBox*>(w)->setCurrentIndex(i); }; };
    auto spin = [](int v) { return [v](QWidget* w) { static_cast<QSpinBox*>(w)->setValue(v); }; };
    auto text = [](const char* t) { return [t](QWidget* w) { Type(static_cast<QLineEdit*>(w), t); }; };
    // The rows share two items and run in order, so each starts from what the rows before it
    // stored. A combo or spin row must set a value other than the current one: Qt emits no change
    // signal for an equal value, and the project would stay unmodified.
    const Edit edits[] = {
        {true, "comboBoxLevel", combo(4), "CalculationDynamicGrade", 4},
        {true, "comboBoxCalculationSpan", combo(2), "CalSpanContMode", 2},
        {true, "spinBoxConvergenceMonitoringStep", spin(250), "ConvergenceMonitoringStep", 250},
        {true, "spinBoxViewUpdata", spin(7), "UVI", 7},
        {true, "comboBoxSpecialSetting", combo(1), "SpecialSetting", 1},
        {true, "comboBoxFileOutput", combo(0), "FileOutput", 0},
        {true, "spinBoxSaveInterva", spin(40), "SaveInterva", 40},
        {true, "comboBoxFixedLineSelect", combo(1), "FixedLineOutput", 1},
        {true, "comboBoxMovableLineSelect", combo(1), "MovableLineOutput", 1},
        {true, "lineEditApplyTime", text("2.5"), "CPLIT", QString("2.5")},
        {true, "groupBox",
         [](QWidget* w) {
             // setChecked() emits toggled() but not clicked(), so the signal of a real mouse click
             // is emitted by hand after the state is set.
             static_cast<QGroupBox*>(w)->setChecked(true);
             emit static_cast<QGroupBox*>(w)->clicked(true);
         },
         "UseCustomVariable", true},
        {false, "comboBoxEnableOutput", combo(3), "SavePostFileType", 3},
        {false, "comboBoxSpecialSetting", combo(0), "SpecialSetting", 0},
        {false, "spinBoxConvergenceMonitoringStep", spin(30), "ConvergenceMonitoringStep", 30},
        {false, "comboBoxWidth", combo(1), "FractureWidthType", 1},
        {false, "doubleSpinBoxWidth", [](QWidget* w) { static_cast<QDoubleSpinBox*>(w)->setValue(0.25); },
         "FractureWidth", 0.25},
        {false, "comboBoxDiskDistributionType", combo(2), "DiskDistributionType", 2},
        {false, "lineEditCompactness", text("0.8"), "Compactness", QString("0.8")},
        {false, "lineEditRmin", text("0.1"), "DiskDistributionTypeRmin", QString("0.1")},
        {false, "lineEditRmax", text("0.9"), "DiskDistributionTypeRmax", QString("0.9")},
        {false, "lineEditRMean", text("0.4"), "DiskDistributionTypeRMean", QString("0.4")},
        {false, "lineEditStdD", text("0.05"), "DiskDistributionTypeStandardDeviation", QString("0.05")},
        {false, "lineEditPower", text("1.5"), "DiskDistributionTypePower", QString("1.5")},
        {false, "lineEditTimeStep", text("2e-3"), "TimeStep", QString("2e-3")},
        {false, "lineEditMaxDisplacement", text("1e-5"), "ConvergenceValue", QString("1e-5")},
        {false, "lineEditError", text(""), "SolveError", QString("")},
        {false, "pushButtonAddRow", [](QWidget* w) { static_cast<QPushButton*>(w)->click(); }, "CustomRModel",
         QStringList{"", "", ""}},
    };
    for (const Edit& e : edits)
    {
        // The first arm is cast to the common base because the conditional operator needs one type
        // for two unrelated item classes.
        MGTreeItemBase* item = e.ddaPanel ? static_cast<MGTreeItemBase*>(dda) : enlarge;
        QWidget* panel = e.ddaPanel ? static_cast<QWidget*>(Select<MGDiskDDASolverPropertyWidget>(item))
                                    : Select<MGDiskDDAEnlargeSolverPropertyWidget>(item);
        ASSERT_NE(panel, nullptr);
        // Saved after the panel is open and before the edit, so the modified mark checked below
        // can come only from this one edit.
        MarkSaved();
        // Taken after the save, so that a line logged by saving would not count against the edit.
        const QStringList logBefore = driver.LogLines();
        QWidget* widget = Find<QWidget>(panel, e.widget);
        ASSERT_NE(widget, nullptr);
        e.edit(widget);
        // Read straight after the edit with no events processed in between, which proves that the
        // write is not deferred.
        const QVariant stored = item->GetProperties().value(e.key);
        EXPECT_EQ(stored, e.value) << e.widget << " → " << e.key << " holds " << stored.toString().toStdString();
        EXPECT_TRUE(project->IsModified()) << e.widget;
        EXPECT_EQ(driver.LogLines(), logBefore) << e.widget;
        EXPECT_EQ(item->GetUndoStack().count(), 0) << e.widget;
    }
    // Selecting a panel writes nothing back and marks nothing.
    MarkSaved();
    // A copy and not a reference; a reference would change along with the item and make the
    // comparison below pass in any case.
    const QVariantMap before = dda->GetProperties();
    // The rows above have left many values other than the defaults, so filling the fields changes
    // many widgets. None of those changes may be taken for an edit.
    Select<MGDiskDDASolverPropertyWidget>(dda);
    EXPECT_EQ(dda->GetProperties(), before);
    EXPECT_FALSE(project->IsModified());
}

// --- enlargement panel ---

class EnlargePanelTest : public SolverPanelsTest
{
protected:
    // The base constructor has already fetched the geometry node. The shapes are created and
    // sorted by GeoShowType, 0 being the region and any other value the line, before the solver
    // item is made.
    EnlargePanelTest()
    {
        geo->CreateRectangle();
        geo->CreateSegments();
        for (int i = 0; i < geo->childCount(); ++i)
        {
            auto* child = dynamic_cast<MGTreeItemBase*>(geo->child(i));
            (child->GetProperties().value("GeoShowType").toInt() == 0 ? region : line) = child;
        }
        item = NewEnlargeItem();
    }
    // Opens a new panel for the item and gives it a fixed seed, so that generation does not vary
    // with the run. The seed belongs to the panel object and has to be set again after each
    // selection. Null is passed on for the caller to assert.
    MGDiskDDAEnlargeSolverPropertyWidget* Panel()
    {
        auto* panel = Select<MGDiskDDAEnlargeSolverPropertyWidget>(item);
        if (panel != nullptr)
            panel->SetGenerationSeed(7);
        return panel;
    }
    // Answers the table's cells as one flat list, row after row with three cells each, the same
    // layout as the stored CustomRModel.
    QStringList GradingCells(QWidget* panel)
    {
        return static_cast<StringCellTableModel*>(Find<QTableView>(panel, "tableView")->model())->Cells();
    }

    // Set by the constructor and owned by the geometry tree; they stay null if no shape of their
    // kind was found.
    MGTreeItemBase* region = nullptr;
    MGTreeItemBase* line = nullptr;
    MGDiskEnlargeSolverTreeItem* item = nullptr;
};

TEST_F(EnlargePanelTest, GenerationChecksStopAtTheFirstProblem)
{
    ASSERT_NE(region, nullptr);
    // One setup and the first problem it must report; `fields` and `grading` hold only what
    // differs from the sound values.
    struct Case
    {
        bool region;
        int type;
        std::vector<std::pair<const char*, const char*>> fields; // line edit, text
        QStringList grading;
        const char* message; // empty: the checks pass
    };
    // Used without a region: every field is empty as well, yet only the missing region may be
    // reported, which fixes that check as the first.
    const std::vector<std::pair<const char*, const char*>> allEmpty{{"lineEditCompactness", ""}, {"lineEditRmin", ""},
                                                                    {"lineEditRmax", ""},        {"lineEditRMean", ""},
                                                                    {"lineEditStdD", ""},        {"lineEditPower", ""}};
    // Only the fields of the chosen distribution count. The compactness must lie strictly between
    // 0 and 1. Type 1 rejects Rmin equal to RMax, while a row of the custom table with 0.1 and 0.1
    // passes. In type 2 the mean must stay below RMax, so 1 fails in the range 0.5 to 1 and 0.75
    // passes. A single empty cell makes the custom table count as empty.
    const Case cases[] = {
        {false, 0, allEmpty, {}, "填充区域输入为空"},
        {true, 0, {{"lineEditCompactness", ""}}, {}, "密实度输入为空"},
        {true, 0, {{"lineEditCompactness", "0"}}, {}, "密实度输入错误"},
        {true, 0, {{"lineEditCompactness", "1"}}, {}, "密实度输入错误"},
        {true, 0, {{"lineEditCompactness", "2e"}}, {}, "密实度输入错误"},
        {true, 0, {{"lineEditRMean", ""}}, {}, "RMean输入为空"},
        {true, 0, {{"lineEditRMean", "0"}}, {}, "RMean输入错误"},
        {true, 1, {{"lineEditRmin", ""}}, {}, "Rmin输入为空"},
        {true, 1, {{"lineEditRmax", ""}}, {}, "RMax输入为空"},
        {true, 1, {{"lineEditRmin", "0"}}, {}, "Rmin输入错误"},
        {true, 1, {{"lineEditRmax", "0.0"}}, {}, "RMax输入错误"},
        {true, 1, {{"lineEditRmin", "1"}, {"lineEditRmax", "1"}}, {}, "Rmin>=RMax输入错误"},
        {true, 2, {{"lineEditRmin", "0.5"}, {"lineEditRmax", "1"}, {"lineEditRMean", "1"}}, {}, "RMean范围输入错误"},
        {true,
         2,
         {{"lineEditRmin", "0.5"}, {"lineEditRmax", "1"}, {"lineEditRMean", "0.75"}, {"lineEditStdD", ""}},
         {},
         "标准差输入为空"},
        {true,
         2,
         {{"lineEditRmin", "0.5"}, {"lineEditRmax", "1"}, {"lineEditRMean", "0.75"}, {"lineEditStdD", "0"}},
         {},
         "标准差输入错误"},
        {true, 3, {{"lineEditPower", ""}}, {}, "幂指数输入为空"},
        {true, 4, {}, {}, "自定义级配表输入为空"},
        {true, 4, {}, {"0.1", "0.2", "50", "0.2", "0.3", ""}, "自定义级配表输入为空"},
        {true, 4, {}, {"0.2", "0.1", "50"}, "自定义级配表Rmin>RMax输入错误"},
        {true, 4, {}, {"0.1", "0.1", "50"}, ""},
        {true, 0, {{"lineEditCompactness", "0.5"}, {"lineEditRMean", "0.75"}}, {}, ""},
    };
    for (const Case& c : cases)
    {
        // The item is the same for all cases and keeps the edits of the former ones, so every
        // input is set again below.
        auto* panel = Panel();
        ASSERT_NE(panel, nullptr);
        // Index 0 is "无", no region; index 1 is the rectangle made by the fixture.
        Find<QComboBox>(panel, "comboBoxPolygon")->setCurrentIndex(c.region ? 1 : 0);
        Find<QComboBox>(panel, "comboBoxDiskDistributionType")->setCurrentIndex(c.type);
        // Sound values first, then the case's own.
        for (const auto& [name, text] : {std::pair{"lineEditCompactness", "0.5"},
                                         {"lineEditRmin", "0.5"},
                                         {"lineEditRmax", "1"},
                                         {"lineEditRMean", "0.75"},
                                         {"lineEditStdD", "0.1"},
                                         {"lineEditPower", "1.1"}})
            Find<QLineEdit>(panel, name)->setText(QString::fromUtf8(text));
        // Done for every case, also with an empty list, so that no rows of an earlier case stay in
        // the table.
        static_cast<StringCellTableModel*>(Find<QTableView>(panel, "tableView")->model())->ResetCells(c.grading);
        for (const auto& [name, text] : c.fields)
            Find<QLineEdit>(panel, name)->setText(QString::fromUtf8(text));
        EXPECT_EQ(panel->FirstGenerationProblem(), QString::fromUtf8(c.message)) << c.message;
        // A passing case ends here, as a click would really generate disks and lock the panel for
        // the cases after it.
        if (*c.message == '\0')
            continue;
        // Drops the boxes of earlier cases, so the list compared below is what this click alone
        // brought up.
        driver.Prompt().ClearRecords();
        Find<QPushButton>(panel, "pushButtonGenDisk")->click();
        // Exactly one box: the button must stop at the first problem, the same one
        // FirstGenerationProblem() names.
        EXPECT_EQ(Messages(), QStringList{QStringLiteral("错误|") + QString::fromUtf8(c.message)});
        // The item was not asked: it would have drawn and answered with a box of its own.
        EXPECT_TRUE(item->GetProperties().value("Disk").toList().isEmpty());
        EXPECT_EQ(item->GetProperties().value("DiskNum").toInt(), 0);
        EXPECT_TRUE(Find<QWidget>(panel, "widgetPolygon")->isEnabled());
    }
}

TEST_F(EnlargePanelTest, GenerationLocksAndClearingOpensAgain)
{
    auto* panel = Panel();
    ASSERT_NE(panel, nullptr);
    // A new item's look.
    EXPECT_EQ(Find<QComboBox>(panel, "comboBoxPolygon")->currentText(), QStringLiteral("无"));
    // "无" and one shape: the region is offered only here and the line only in the crack list.
    EXPECT_EQ(Find<QComboBox>(panel, "comboBoxPolygon")->count(), 2);
    EXPECT_EQ(Find<QComboBox>(panel, "comboBoxCrack")->count(), 2);
    EXPECT_EQ(Find<QLineEdit>(panel, "lineEditCompactness")->text(), QStringLiteral("0.92"));
    EXPECT_EQ(Find<QLineEdit>(panel, "lineEditDiskNum")->text(), QStringLiteral("0"));
    EXPECT_FALSE(Find<QLineEdit>(panel, "lineEditDiskNum")->isEnabled());

    // Choosing the region and the line copies their data.
    Find<QComboBox>(panel, "comboBoxPolygon")->setCurrentIndex(1);
    Find<QComboBox>(panel, "comboBoxCrack")->setCurrentIndex(1);
    // A live view of the item's map: the checks further down see the panel's later writes without
    // fetching it again.
    const QVariantMap& map = item->GetProperties();
    EXPECT_EQ(map.value("PolygonName").toString(), region->text(0));
    EXPECT_EQ(map.value("PolygonArea"), region->GetProperties().value("Area"));
    EXPECT_EQ(map.value("PolygonVertData"), region->GetProperties().value("VertData"));
    EXPECT_EQ(map.value("FractureVertData"), line->GetProperties().value("VertData"));
    // Going back to "无" must also empty the copied outline, not just change the name.
    Find<QComboBox>(panel, "comboBoxCrack")->setCurrentIndex(0);
    EXPECT_TRUE(map.value("FractureVertData").value<QList<float>>().isEmpty());

    // Success: count, proposed time step, lock, the success box.
    Type(Find<QLineEdit>(panel, "lineEditRMean"), "0.05");
    driver.Prompt().ClearRecords();
    Find<QPushButton>(panel, "pushButtonGenDisk")->click();
    const int made = map.value("DiskNum").toInt();
    // Everything after this needs existing disks, so the test ends here if none were made.
    ASSERT_GT(made, 0);
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("初始颗粒生成成功|已经生成%1个初始颗粒！").arg(made)});
    EXPECT_EQ(Find<QLineEdit>(panel, "lineEditDiskNum")->text(), QString::number(made));
    // Generation stores a time step of its own; the field has to follow the map here, the reverse
    // of the usual direction.
    EXPECT_EQ(Find<QLineEdit>(panel, "lineEditTimeStep")->text(), map.value("TimeStep").toString());
    // The lock covers what the disks were made from. Removing, exporting, the error and the time
    // step stay open, as the next checks use them.
    EXPECT_FALSE(Find<QWidget>(panel, "widgetPolygon")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(panel, "pushButtonGenDisk")->isEnabled());
    EXPECT_FALSE(Find<QWidget>(panel, "lineEditCompactness")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(panel, "pushButtonRemove")->isEnabled());
    EXPECT_TRUE(Find<QWidget>(panel, "lineEditError")->isEnabled());
    Type(Find<QLineEdit>(panel, "lineEditTimeStep"), "5e-4");
    EXPECT_EQ(map.value("TimeStep").toString(), QStringLiteral("5e-4"));
    // The export button writes the task of these disks where the prompt says.
    driver.Prompt().QueueFileName(folder.filePath("task").toStdString());
    // The prompt answers "task" and the file is looked up as task.RUD2, so the export adds the
    // extension. QFileInfo::size() is 0 for a missing file, so one check covers both existence and
    // content.
    Find<QPushButton>(panel, "pushButtonExport")->click();
    EXPECT_GT(QFileInfo(folder.filePath("task.RUD2")).size(), 0);

    // Reselected with disks: locked, stored names only.
    panel = Panel();
    EXPECT_EQ(Find<QLineEdit>(panel, "lineEditDiskNum")->text(), QString::number(made));
    EXPECT_FALSE(Find<QWidget>(panel, "widgetPolygon")->isEnabled());
    // With disks present the list holds only the stored name instead of "无" and the shapes.
    EXPECT_EQ(Find<QComboBox>(panel, "comboBoxPolygon")->count(), 1);
    EXPECT_EQ(Find<QComboBox>(panel, "comboBoxPolygon")->currentText(), region->text(0));
    EXPECT_EQ(Find<QComboBox>(panel, "comboBoxCrack")->currentText(), QStringLiteral("无"));

    // Clearing: count 0, sections enabled, count read-only, the region selected again.
    Find<QPushButton>(panel, "pushButtonRemove")->click();
    // Clearing is checked on the panel that was opened locked, so it has to fill the shape lists
    // again and find the region by its stored name.
    EXPECT_EQ(map.value("DiskNum").toInt(), 0);
    EXPECT_EQ(Find<QLineEdit>(panel, "lineEditDiskNum")->text(), QStringLiteral("0"));
    EXPECT_FALSE(Find<QLineEdit>(panel, "lineEditDiskNum")->isEnabled());
    EXPECT_TRUE(Find<QWidget>(panel, "widgetPolygon")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(panel, "pushButtonGenDisk")->isEnabled());
    EXPECT_TRUE(Find<QWidget>(panel, "lineEditCompactness")->isEnabled());
    EXPECT_EQ(Find<QComboBox>(panel, "comboBoxPolygon")->currentText(), region->text(0));
    EXPECT_EQ(Find<QComboBox>(panel, "comboBoxPolygon")->count(), 2);
    EXPECT_EQ(map.value("PolygonVertData"), region->GetProperties().value("VertData"));

    // A generation that makes no disk is a failure: "错误", and the panel stays open.
    // (The region's outline is emptied in the map behind the panel's back.)
    QVariantMap& writable = item->GetProperties();
    // The combo box still shows the region, so the panel's checks pass and the failure comes from
    // the generation itself.
    writable.insert("PolygonVertData", QVariant::fromValue(QList<float>{}));
    driver.Prompt().ClearRecords();
    Find<QPushButton>(panel, "pushButtonGenDisk")->click();
    // Asserted because the next line takes the first record; only its title is compared.
    ASSERT_EQ(driver.Prompt().Messages().size(), 1u);
    EXPECT_EQ(driver.Prompt().Messages()[0].title, "错误");
    EXPECT_EQ(writable.value("DiskNum").toInt(), 0);
    EXPECT_TRUE(Find<QWidget>(panel, "widgetPolygon")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(panel, "pushButtonGenDisk")->isEnabled());
}

TEST_F(EnlargePanelTest, StoredStatesNamesAndGradingLists)
{
    QVariantMap& map = item->GetProperties();
    // 25 disks: locked, the stored names shown.
    map.insert("DiskNum", 25);
    // No shape has this name. A locked panel still shows it, as the disks were made from a shape
    // that may be gone by now.
    map.insert("PolygonName", "gone");
    map.insert("FractureName", "crack");
    auto* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Find<QLineEdit>(panel, "lineEditDiskNum")->text(), QStringLiteral("25"));
    EXPECT_FALSE(Find<QWidget>(panel, "widgetPolygon")->isEnabled());
    EXPECT_FALSE(Find<QWidget>(panel, "comboBoxDiskDistributionType")->isEnabled());
    EXPECT_EQ(Find<QComboBox>(panel, "comboBoxPolygon")->currentText(), QStringLiteral("gone"));
    EXPECT_EQ(Find<QComboBox>(panel, "comboBoxCrack")->currentText(), QStringLiteral("crack"));

    // Spin values out of range are shown clamped and stored clamped.
    map.insert("ConvergenceMonitoringStep", 0);
    // Together with the 0 above this covers both ends: 0 is raised to 1 and 2e9 is lowered to
    // 10000. Opening the panel must write the clamped values back without any edit.
    map.insert("FractureWidth", 2e9);
    panel = Panel();
    EXPECT_EQ(Find<QSpinBox>(panel, "spinBoxConvergenceMonitoringStep")->value(), 1);
    EXPECT_EQ(map.value("ConvergenceMonitoringStep"), QVariant(1));
    EXPECT_EQ(map.value("FractureWidth"), QVariant(10000.0));

    // Open state with a stale name: "无", -1 and an empty outline.
    map.insert("DiskNum", 0);
    // Area and outline are left over from the vanished region. They must be replaced by -1 and an
    // empty list, or they would no longer belong to the name "无".
    map.insert("PolygonArea", 12.5);
    map.insert("PolygonVertData", QVariant::fromValue(QList<float>{0, 0, 1, 0}));
    panel = Panel();
    EXPECT_EQ(Find<QComboBox>(panel, "comboBoxPolygon")->currentText(), QStringLiteral("无"));
    EXPECT_EQ(map.value("PolygonName").toString(), QStringLiteral("无"));
    EXPECT_EQ(map.value("PolygonArea"), QVariant(-1));
    EXPECT_TRUE(map.value("PolygonVertData").value<QList<float>>().isEmpty());

    // A stored list of whole rows loads; any other length does not.
    struct Grading
    {
        QStringList stored;
        QStringList shown;
    };
    // Three cells make a row, so six load as two rows. Four cells are refused as a whole, and the
    // one complete row among them is not kept.
    for (const Grading& g :
         {Grading{{"0.1", "0.2", "40", "0.2", "0.4", "60"}, {"0.1", "0.2", "40", "0.2", "0.4", "60"}},
          Grading{{"0.1", "0.2", "40", "0.2"}, {}}, Grading{{"0.1"}, {}}})
    {
        map.insert("CustomRModel", g.stored);
        panel = Panel();
        EXPECT_EQ(GradingCells(panel), g.shown);
    }
    // "添加" and "删除" write the list; "删除" without a selection takes the last row.
    map.insert("CustomRModel", QStringList{"0.1", "0.2", "40"});
    panel = Panel();
    Find<QPushButton>(panel, "pushButtonAddRow")->click();
    EXPECT_EQ(map.value("CustomRModel").toStringList(), (QStringList{"0.1", "0.2", "40", "", "", ""}));
    // Nothing is selected, so the blank row just added at the end goes and the filled one stays.
    Find<QPushButton>(panel, "pushButtonRemoveRow")->click();
    EXPECT_EQ(map.value("CustomRModel").toStringList(), (QStringList{"0.1", "0.2", "40"}));
    // The first click removes the last row; the second meets an empty table and must leave it
    // empty.
    Find<QPushButton>(panel, "pushButtonRemoveRow")->click();
    Find<QPushButton>(panel, "pushButtonRemoveRow")->click();
    EXPECT_EQ(map.value("CustomRModel").toStringList(), QStringList{});
    // A cell edit reaches the map.
    Find<QPushButton>(panel, "pushButtonAddRow")->click();
    auto* model = Find<QTableView>(panel, "tableView")->model();
    // Column 2 of the first row is the third entry of the flat list; the two cells before it stay
    // empty texts.
    model->setData(model->index(0, 2), "30");
    EXPECT_EQ(map.value("CustomRModel").toStringList(), (QStringList{"", "", "30"}));

    // Switching the distribution shows only its fields.
    panel->show();
    struct Shown
    {
        int type;
        QStringList fields;
    };
    // Every widget that depends on the distribution type; each is checked for every type, so one
    // that is wrongly left visible is caught too.
    const QStringList all{"lineEditRmin", "lineEditRmax",  "lineEditRMean",
                          "lineEditStdD", "lineEditPower", "widgetRCustom"};
    for (const Shown& s : {Shown{0, {"lineEditRMean"}}, Shown{1, {"lineEditRmin", "lineEditRmax"}},
                           Shown{2, {"lineEditRmin", "lineEditRmax", "lineEditRMean", "lineEditStdD"}},
                           Shown{3, {"lineEditRmin", "lineEditRmax", "lineEditPower"}}, Shown{4, {"widgetRCustom"}}})
    {
        Find<QComboBox>(panel, "comboBoxDiskDistributionType")->setCurrentIndex(s.type);
        EXPECT_EQ(map.value("DiskDistributionType").toInt(), s.type);
        for (const QString& name : all)
            EXPECT_EQ(panel->findChild<QWidget*>(name)->isVisible(), s.fields.contains(name))
                << s.type << " " << name.toStdString();
    }
}

TEST_F(EnlargePanelTest, ExportButtonsCallTheItemsExport)
{
    // The same prompts as the item's own export, for each panel.
    MGDiskDDASolverTreeItem* dda = NewDDAItem();
    // The items are called directly first, and the messages this brings up are the standard for
    // the two buttons.
    item->ExportRUD2File();
    dda->ExportSolverTask();
    const QStringList direct = Messages();
    // Without any message the comparison at the end would hold even if the buttons did nothing.
    ASSERT_FALSE(direct.isEmpty());
    driver.Prompt().ClearRecords();
    // The same order as the direct calls, enlargement first and then DDA, because the two message
    // lists are compared entry by entry.
    Find<QPushButton>(Panel(), "pushButtonExport")->click();
    Find<QPushButton>(Select<MGDiskDDASolverPropertyWidget>(dda), "pushButtonExport")->click();
    EXPECT_EQ(Messages(), direct);
}

} // namespace
