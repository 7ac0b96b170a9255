// Tests of the boundary-condition panels through the window: a condition item is created and
// selected, its panel comes from the factory into the property dock, fields are edited and saved,
// and the item's map and the condition in the store are checked, with Undo and Redo.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "PreShellTestDriver.h"

#include "CBoundaryCondition.h"
#include "CPreBoundaryConditionStore.h"
#include "CPreModel.h"
#include "DrawerWidget.h"
#include "MGProjectWidget.h"
#include "StringCellTableModel.h"
#include "frame/MGDock.h"
#include "panels/conditions/MGBCPropertyPanels.h"
#include "tree/conditions/MGBCTreeItems.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using Table = std::vector<double>;
// Edits of a panel: a line edit's object name and its new text; "@check" ticks ("1") or
// unticks the check box; "@table" replaces the table's cells by the comma-separated texts.
using Edits = std::vector<std::pair<const char*, const char*>>;

// What a panel and its condition show at one moment.
struct PanelState
{
    // The item's own property map, which the panel fills from and Save writes back. The fields and
    // cells below are what the widgets show, while values, table and average come from the
    // condition in the store.
    QVariantMap map;
    QStringList fields;
    bool ticked = false;
    QStringList cells;
    Table values;
    Table table;
    bool average = false;
    // Compares member by member, so one EXPECT_EQ covers map, widgets and condition together. A
    // new member joins the undo and redo checks without further code.
    bool operator==(const PanelState&) const = default;
};

// Drives one condition item from its creating action to its panel and its stored condition. The
// item and panel pointers are plain and not owned. After ShowItemProperties the panel must be
// fetched again with Shown(), because the dock may then hold a new one.
class PanelWindow
{
public:
    // Creates a condition item of the action in the driver's window (one window serves many items).
    PanelWindow(PreShellTestDriver& shell, const char* action)
        : driver(shell), project(*driver.Window().GetProjectWidget())
    {
        // The driver and its prompt outlive this object, so boxes from an earlier row would
        // otherwise be counted by Criticals().
        driver.Prompt().ClearRecords();
        EXPECT_TRUE(driver.Trigger(QString::fromUtf8(action))) << action;
        // Null when the action left some other kind of item current. EXPECT only records that and
        // the constructor goes on, so item must not be used after such a failure.
        item = dynamic_cast<MGBCTreeItem*>(project.GetCurrentItem());
        EXPECT_NE(item, nullptr) << action;
        panel = Shown();
    }

    // The panel in the property dock (the window makes it for the current item).
    MGBCPropertyPanel* Shown()
    {
        // Gives null both for a missing dock and for content that is not a boundary-condition
        // panel, so callers can test one thing before using the panel.
        auto* dock = driver.Window().findChild<MGDock*>(QStringLiteral("属性窗口"));
        return dock == nullptr ? nullptr : dynamic_cast<MGBCPropertyPanel*>(dock->Content());
    }
    // Searches the panel's children by object name and gives null if there is no such line edit.
    // Apply turns that null into a failure, while tests that call it directly rely on the name
    // being right.
    QLineEdit* Edit(const char* name) const { return panel->findChild<QLineEdit*>(QString::fromUtf8(name)); }
    // Puts the edits into the widgets in list order. Nothing here presses Save, so the map and the
    // condition stay as they were until the test clicks the button.
    void Apply(const Edits& edits)
    {
        for (const auto& [name, text] : edits)
        {
            const QString value = QString::fromUtf8(text);
            if (QStringLiteral("@check") == QLatin1String(name))
                panel->CheckBox()->setChecked(value == QStringLiteral("1"));
            else if (QStringLiteral("@table") == QLatin1String(name))
                panel->TableModel()->ResetCells(value.isEmpty() ? QStringList() : value.split(QLatin1Char(',')));
            else if (QLineEdit* edit = Edit(name))
                edit->setText(value);
            else
                ADD_FAILURE() << "no field " << name;
        }
    }
    // Looked up by the item's id at each call, so that State() reads what the store holds at that
    // moment and not a pointer kept from before an undo.
    const CBoundaryConditionBase* Condition() const { return project.GetModel()->GetBoundaryConditionStore().Get(item->GetConditionId()); }
    PanelState State() const
    {
        PanelState s;
        s.map = item->GetProperties();
        for (std::size_t i = 0; i < panel->Kind().fields.size(); ++i)
            s.fields << panel->Field(static_cast<int>(i))->text();
        // A panel without a check box counts as unticked, and one without a table leaves cells
        // empty, so states of every kind can be compared in the same way.
        s.ticked = panel->CheckBox() != nullptr && panel->CheckBox()->isChecked();
        if (panel->TableModel() != nullptr)
            s.cells = panel->TableModel()->Cells();
        if (const CBoundaryConditionBase* c = Condition())
        {
            s.values = c->GetValues();
            s.average = c->GetAverage();
            // The two time-dependent classes are asked separately for their table. For other
            // conditions both casts give null and the table stays empty.
            if (auto* load = dynamic_cast<const CBCTimeDependentLoad*>(c))
                s.table = load->GetTimeTable();
            if (auto* velocity = dynamic_cast<const CBCTimeDependentVelocity*>(c))
                s.table = velocity->GetTimeTable();
        }
        return s;
    }
    // Returns the critical boxes as "title|text", oldest first. They pile up from the constructor
    // on, so after a second refused save the list has two entries and back() is the latest.
    std::vector<std::string> Criticals()
    {
        std::vector<std::string> boxes;
        for (const CScriptedPrompt::Record& r : driver.Prompt().Messages())
            if (r.kind == CScriptedPrompt::Kind::Critical)
                boxes.push_back(r.title + "|" + r.text);
        return boxes;
    }
    // A QUndoStack's count includes steps that were undone and can still be redone. Undo and Redo
    // therefore leave it unchanged, and only a recorded save raises it.
    int Steps() const { return item->GetUndoStack().count(); }

    PreShellTestDriver& driver;
    MGProjectWidget& project;
    MGBCTreeItem* item = nullptr;
    MGBCPropertyPanel* panel = nullptr;
};

// The end of the log line a successful save writes. Tests match it with endsWith, so whatever
// stands before it in the line is not compared.
QString Saved(const MGBCTreeItem* item)
{
    return QStringLiteral("已保存当前节点数据: \"") + item->text(0) + QLatin1Char('"');
}

// One kind's expected class and starting texts. The list must name all line edits of the panel,
// because its length is compared with the number found there.
struct NewItemRow
{
    const char* action;
    const char* className;
    Edits shown; // every line edit and the text a new item shows
    bool ticked = false;
};

// Goes through the kinds in one window. For each it checks the class made by the factory, the
// starting texts and the validators, then shows the item a second time to see that filling a panel
// does not write to the map.
TEST(BCPanels, TheFactoryBuildsEachPanelAndANewItemShowsItsValues)
{
    const NewItemRow rows[] = {
        {"创建重力场", "MGBCGravityLoadPropertyWidget",
         {{"lineEditLnitialCoordinatesX", "0"}, {"lineEditLnitialCoordinatesY", "-9.8"}}},
        {"创建初始位移场", "MGBCInitDisplacementPropertyWidget",
         {{"lineEditLnitialCoordinatesX", "0"}, {"lineEditLnitialCoordinatesY", "0"}}},
        {"创建瞬时点荷载", "MGBCInitPointsLoadPropertyWidget", {{"lineEditLoadFactorX", "1"}, {"lineEditLoadFactorY", "1"}}},
        {"创建初始速度场", "MGBCInitVelocityPropertyWidget",
         {{"lineEditVelocityX", "0"}, {"lineEditVelocityY", "0"}, {"lineEditRotationSpeed", "0"}}},
        {"创建无反射边界", "MGBCNonReflectingPropertyWidget",
         {{"lineEditLnitialCoordinatesX", "0"}, {"lineEditLnitialCoordinatesY", "0"}}},
        {"创建恒定线荷载", "MGBCConstantDistributedLoadPropertyWidget",
         {{"lineEditLocationBeginX", "0"}, {"lineEditLocationBeginY", "0"}, {"lineEditLocationBeginLoad", "0"},
          {"lineEditLocationEndX", "0"}, {"lineEditLocationEndY", "1"}, {"lineEditLocationEndLoad", "1"},
          {"lineEditDirectionVx", "1"}, {"lineEditDirectionVy", "0"}}},
        {"创建恒定点荷载", "MGBCConstantPointsLoadPropertyWidget", {{"lineEditLoadFactorX", "1"}, {"lineEditLoadFactorY", "1"}}},
        {"创建方向位移约束", "MGBCDirectionalityDisplacementConstraintPropertyWidget",
         {{"lineEditDirectionalityConstraintX", "0"}, {"lineEditDirectionalityConstraintY", "1"},
          {"lineEditDirectionalityConstraintExists", "0"}, {"lineEditDirectionalityConstraintYModulus", "1e+14"}}},
        {"创建固定点位移约束", "MGBCPointDisplacementConstraintPropertyWidget",
         {{"lineEditDisplacementConstraintX", "0"}, {"lineEditDisplacementConstraintY", "0"},
          {"lineEditDisplacementConstraintYModulus", "1e+14"}}},
        {"创建时变荷载", "MGBCTimeDependentLoadPropertyWidget",
         {{"lineEditTimeLoadDirectionX", "0"}, {"lineEditTimeLoadDirectionY", "1"}}},
        {"创建时变速度", "MGBCTimeDependentVelocityPropertyWidget",
         {{"lineEditTimeLoadDirectionX", "0"}, {"lineEditTimeLoadDirectionY", "1"}}},
    };
    PreShellTestDriver driver;
    for (const NewItemRow& row : rows)
    {
        SCOPED_TRACE(row.action);
        PanelWindow w(driver, row.action);
        ASSERT_NE(w.panel, nullptr);
        EXPECT_STREQ(w.panel->metaObject()->className(), row.className);
        // The count catches a line edit that the row does not list; the loop below catches a
        // listed one that is missing.
        EXPECT_EQ(w.panel->GetTreeItem(), w.item);
        // Every line edit of the panel is listed, shows the value and refuses letters.
        EXPECT_EQ(w.panel->findChildren<QLineEdit*>().size(), static_cast<qsizetype>(row.shown.size()));
        for (const auto& [name, text] : row.shown)
        {
            QLineEdit* edit = w.Edit(name);
            ASSERT_NE(edit, nullptr) << name;
            EXPECT_EQ(edit->text(), QString::fromUtf8(text)) << name;
            ASSERT_NE(edit->validator(), nullptr) << name;
            // validate() takes the text and the position by non-const reference and may change
            // them, so each field gets fresh ones.
            QString letters = QStringLiteral("abc");
            int position = 0;
            EXPECT_EQ(edit->validator()->validate(letters, position), QValidator::Invalid) << name;
        }
        if (w.panel->CheckBox() != nullptr)
        {
            EXPECT_FALSE(w.panel->CheckBox()->isChecked());
        }
        if (w.panel->TableModel() != nullptr)
        {
            // A new time-dependent condition starts with no rows, and such an empty table is also
            // accepted at Save.
            EXPECT_EQ(w.panel->TableModel()->rowCount(), 0);
        }
        // The map is not touched by showing it.
        const QVariantMap before = w.item->GetProperties();
        w.project.ShowItemProperties(w.item);
        EXPECT_EQ(w.item->GetProperties(), before);
    }
    // A type name without a panel still gets the bare panel.
    std::unique_ptr<MGTreeItemPropertyWidget> bare(MGProjectWidget::CreatePropertyWidget(QStringLiteral("重力场")));
    EXPECT_EQ(dynamic_cast<MGBCPropertyPanel*>(bare.get()), nullptr);
}

// What may differ between forms. An empty section list stands for a panel that is one plain form
// without foldable sections.
struct FormRow
{
    const char* action;
    const char* windowTitle;
    Qt::FocusPolicy focus;
    QStringList sections;        // section titles, in order
    const char* valueHeader;     // the time table's value column; null: no table
};

// Pins the small differences that come from the kind table. The two time-dependent panels, for
// example, differ in focus policy: the load panel takes strong focus, the velocity panel none.
TEST(BCPanels, FormsDifferOnlyWhereTheirKindsDo)
{
    const FormRow rows[] = {
        {"创建时变荷载", "Form", Qt::StrongFocus, {"时变荷载方向", "时变荷载大小"}, "荷载(N)"},
        {"创建时变速度", "Form", Qt::NoFocus, {"时变速度方向", "时变速度大小"}, "速度(m/s)"},
        {"创建恒定线荷载", "Form", Qt::StrongFocus, {"起点", "终点", "荷载方向"}, nullptr},
        {"创建恒定点荷载", "恒定点荷载设置", Qt::StrongFocus, {}, nullptr},
        {"创建瞬时点荷载", "瞬时点荷载设置", Qt::StrongFocus, {}, nullptr},
        {"创建重力场", "Form", Qt::StrongFocus, {}, nullptr},
    };
    PreShellTestDriver driver;
    for (const FormRow& row : rows)
    {
        SCOPED_TRACE(row.action);
        PanelWindow w(driver, row.action);
        EXPECT_EQ(w.panel->windowTitle(), QString::fromUtf8(row.windowTitle));
        EXPECT_EQ(w.panel->focusPolicy(), row.focus);
        QStringList titles;
        // For a panel without sections the loop does not run and titles stays empty, which is what
        // those rows expect.
        for (const DrawerWidget* section : w.panel->Sections())
        {
            titles << section->TitleLabel()->text();
            EXPECT_FALSE(section->IsFolded());
        }
        EXPECT_EQ(titles, row.sections);
        if (row.valueHeader == nullptr)
        {
            EXPECT_EQ(w.panel->TableView(), nullptr);
            continue;
        }
        ASSERT_NE(w.panel->TableModel(), nullptr);
        EXPECT_EQ(w.panel->TableView()->model(), w.panel->TableModel());
        // Column 1 holds the values. Column 0 holds the times, as the row check on a negative time
        // also shows.
        EXPECT_EQ(w.panel->TableModel()->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8(row.valueHeader));
    }
}

TEST(BCPanels, AnEmptyStoredValueIsMarkedAtOnce)
{
    PreShellTestDriver driver;
    PanelWindow w(driver, "创建重力场");
    // Changes the item's map directly, without Save and without an undo step. The panel sees it
    // only when the item is shown again.
    w.item->GetProperties().insert(QStringLiteral("GravityY"), QString());
    w.project.ShowItemProperties(w.item);
    // The earlier pointer belongs to the panel shown before, so it is fetched again before its
    // fields are read.
    w.panel = w.Shown();
    EXPECT_EQ(w.Edit("lineEditLnitialCoordinatesY")->styleSheet(), QString::fromLatin1(PanelParts::kEmptyFieldStyleSheet));
    // X still has its stored "0", so the mark belongs to the single empty field and not to the
    // whole panel.
    EXPECT_TRUE(w.Edit("lineEditLnitialCoordinatesX")->styleSheet().isEmpty());
    // Typing clears the mark; emptying the field sets it again.
    w.Edit("lineEditLnitialCoordinatesY")->setText(QStringLiteral("-9.8"));
    EXPECT_TRUE(w.Edit("lineEditLnitialCoordinatesY")->styleSheet().isEmpty());
    w.Edit("lineEditLnitialCoordinatesX")->clear();
    EXPECT_FALSE(w.Edit("lineEditLnitialCoordinatesX")->styleSheet().isEmpty());
}

// Puts table values of other types into the map and shows the item. Text and an invalid QVariant
// give an empty table, but a QVariantList of numbers is still read, in order.
TEST(BCPanels, ATableOfAnotherTypeShowsEmptyAndShowingChangesNothing)
{
    PreShellTestDriver driver;
    PanelWindow w(driver, "创建时变速度");
    for (const QVariant& stored : {QVariant(QStringLiteral("junk")), QVariant(QVariantList{0.0, 2.0, 1.0, 3.0}), QVariant()})
    {
        w.item->GetProperties().insert(QStringLiteral("TimeVelocityData"), stored);
        // Taken after the odd value is stored, so the comparison below shows that the panel did
        // not convert or replace it while filling.
        const QVariantMap before = w.item->GetProperties();
        w.project.ShowItemProperties(w.item);
        w.panel = w.Shown();
        EXPECT_EQ(w.panel->TableModel()->Cells(),
                  stored.typeId() == QMetaType::QVariantList ? QStringList({"0", "2", "1", "3"}) : QStringList());
        EXPECT_EQ(w.item->GetProperties(), before);
    }
}

// One set of edits and the outcome of saving them. Fields not named keep the new item's texts, so
// the edits must be enough on their own to cause the expected message.
struct CheckCase
{
    const char* action;
    Edits edits;
    const char* message; // the first critical box's text; null: the save passes
};

// Rows with several faults fix the order of the checks. On the line load, an empty end load and an
// empty Vx report Vx, so Vx is checked first. On the time velocity, direction (1e-7, 0) with an
// incomplete table reports the direction, so the table comes last.
TEST(BCPanels, SaveStopsAtTheFirstFailingCheckAndChangesNothing)
{
    // Pairs of rows hold the limits from both sides. A line-load direction of (0.00005, 0) is
    // refused and (0.0001, 0) passes; an initial point load of 1e-7 counts as zero and 0.000001
    // does not. A lone blank counts as empty, a lone "-" as invalid, and "1e999" is refused
    // because it overflows a double.
    const CheckCase cases[] = {
        {"创建恒定线荷载",
         {{"lineEditLocationBeginX", ""}, {"lineEditLocationBeginY", ""}, {"lineEditLocationBeginLoad", ""},
          {"lineEditLocationEndX", ""}, {"lineEditLocationEndY", ""}, {"lineEditLocationEndLoad", ""},
          {"lineEditDirectionVx", ""}, {"lineEditDirectionVy", ""}},
         "起点位置X输入为空"},
        {"创建恒定线荷载", {{"lineEditLocationEndLoad", ""}, {"lineEditDirectionVx", ""}}, "荷载方向Vx输入为空"},
        {"创建恒定线荷载", {{"lineEditLocationEndLoad", " "}}, "终点荷载输入为空"},
        {"创建恒定线荷载", {{"lineEditDirectionVx", "0.00005"}, {"lineEditDirectionVy", "0"}}, "荷载方向输入错误"},
        {"创建恒定线荷载", {{"lineEditDirectionVx", "0.0001"}, {"lineEditDirectionVy", "0"}}, nullptr},
        {"创建恒定线荷载", {{"lineEditDirectionVx", "-"}, {"lineEditDirectionVy", "0"}}, "荷载方向Vx输入无效"},
        {"创建恒定线荷载", {{"lineEditLocationBeginLoad", "0"}, {"lineEditLocationEndLoad", "0"}}, "起点荷载和终点荷载输入为0"},
        {"创建恒定线荷载", {{"lineEditLocationBeginLoad", "-1"}, {"lineEditLocationEndLoad", "1"}}, nullptr},
        {"创建恒定点荷载", {{"lineEditLoadFactorX", "0"}, {"lineEditLoadFactorY", "0"}}, "恒定荷载输入为0"},
        {"创建恒定点荷载", {{"lineEditLoadFactorX", "0"}, {"lineEditLoadFactorY", "-5"}}, nullptr},
        {"创建恒定点荷载", {{"lineEditLoadFactorY", ""}}, "Fy输入为空"},
        {"创建方向位移约束",
         {{"lineEditDirectionalityConstraintX", ""}, {"lineEditDirectionalityConstraintY", ""},
          {"lineEditDirectionalityConstraintExists", ""}, {"lineEditDirectionalityConstraintYModulus", ""}},
         "约束方向X分量:入为空"},
        {"创建方向位移约束",
         {{"lineEditDirectionalityConstraintY", ""}, {"lineEditDirectionalityConstraintExists", ""}},
         "约束方向Y分量:输入为空"},
        {"创建方向位移约束", {{"lineEditDirectionalityConstraintX", "0.0005"}, {"lineEditDirectionalityConstraintY", "0"}},
         "约束方向:输入无效"},
        {"创建方向位移约束", {{"lineEditDirectionalityConstraintX", "0.001"}, {"lineEditDirectionalityConstraintY", "0"}},
         nullptr},
        {"创建方向位移约束", {{"lineEditDirectionalityConstraintYModulus", "-1"}}, nullptr},
        {"创建固定点位移约束", {{"lineEditDisplacementConstraintX", ""}}, "约束位移X分量:入为空"},
        {"创建固定点位移约束", {{"lineEditDisplacementConstraintYModulus", "1e999"}}, "约束杨氏模量:输入无效"},
        {"创建固定点位移约束", {{"lineEditDisplacementConstraintYModulus", "0"}}, nullptr},
        {"创建重力场", {{"lineEditLnitialCoordinatesX", ""}}, "重力X分量:输入为空"},
        {"创建重力场", {{"lineEditLnitialCoordinatesX", "1"}, {"lineEditLnitialCoordinatesY", ""}}, "重力Y分量:输入为空"},
        {"创建初始位移场", {{"lineEditLnitialCoordinatesY", ""}}, "初始位移Y输入为空"},
        {"创建无反射边界", {{"lineEditLnitialCoordinatesY", ""}}, "速度Y分量:输入为空"},
        {"创建瞬时点荷载", {{"lineEditLoadFactorX", "1e-7"}, {"lineEditLoadFactorY", "0"}}, "初始荷载输入为0"},
        {"创建瞬时点荷载", {{"lineEditLoadFactorX", "0.000001"}, {"lineEditLoadFactorY", "0"}}, nullptr},
        {"创建初始速度场", {{"lineEditRotationSpeed", ""}}, "旋转速度V输入为空"},
        {"创建初始速度场", {{"lineEditRotationSpeed", "abc"}}, "旋转速度V输入无效"},
        {"创建时变荷载", {{"lineEditTimeLoadDirectionX", ""}, {"@table", "1,"}}, "Vx输入为空"},
        {"创建时变荷载", {{"lineEditTimeLoadDirectionY", ""}}, "Vy输入为空"},
        {"创建时变速度", {{"lineEditTimeLoadDirectionX", "1e-7"}, {"lineEditTimeLoadDirectionY", "0"}, {"@table", "1,"}},
         "Vy与Vx均为0"},
        {"创建时变速度", {{"@table", "0,1,1,"}}, "第2行2列值为空"},
        {"创建时变荷载", {{"@table", "-0.5,1"}}, "第1行时间小于0"},
        {"创建时变荷载", {{"@table", "2,1,1,1"}}, "请按时间进行排序"},
        {"创建时变荷载", {{"@table", "0,1,1,inf"}}, "第2行2列值无效"},
        {"创建时变荷载", {{"@table", ""}}, nullptr},
    };
    PreShellTestDriver driver;
    for (const CheckCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.action) + " -> " + (c.message ? c.message : "passes"));
        PanelWindow w(driver, c.action);
        ASSERT_NE(w.panel, nullptr);
        // A first save, so that an unchanged map is not recorded again.
        w.panel->ToolButtonSave()->click();
        // The comparison state must come after the first save, which itself records a step and
        // writes a log line.
        const PanelState before = w.State();
        const int steps = w.Steps();
        const qsizetype logLines = w.driver.LogLines().size();
        w.Apply(c.edits);
        w.panel->ToolButtonSave()->click();
        const std::vector<std::string> boxes = w.Criticals();
        // An accepted save may change the map, so the comparisons below apply to refused ones
        // only.
        if (c.message == nullptr)
        {
            // The streamed text is evaluated only when the expectation fails, and then the list
            // has a first element to show.
            EXPECT_TRUE(boxes.empty()) << boxes.front();
            continue;
        }
        // Exactly one box shows that checking stopped at the first fault. A failed ASSERT leaves
        // the whole test, so later rows would not run.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes.front(), std::string("错误|") + c.message);
        // Only map, values and table are compared. The fields and cells still hold the refused
        // input, so comparing the whole state would fail.
        PanelState after = w.State();
        EXPECT_EQ(after.map, before.map);
        EXPECT_EQ(after.values, before.values);
        EXPECT_EQ(after.table, before.table);
        // A refused save adds neither an undo step nor a log line.
        EXPECT_EQ(w.Steps(), steps);
        EXPECT_EQ(w.driver.LogLines().size(), logLines);
    }
}

// Expected results of one save. The map lists only the keys of interest, while values must be the
// condition's complete list.
struct SaveCase
{
    const char* action;
    Edits edits;
    QVariantMap map;   // keys of the map after the save
    Table values;      // the condition's values after the save
    Table table = {};  // its time table
};

// Checks both ends of a save: the text kept in the map and the numbers that reach the condition,
// which may be converted on the way.
TEST(BCPanels, SavesReachTheStore)
{
    // The map keeps what was typed, the condition gets the computed form. Direction (3, 4) has
    // length 5, so the map holds "3" and "4" but the condition 0.6 and 0.8. The text " -2 " is
    // stored trimmed as "-2" and becomes -1 as a unit direction. A rotation of 30 degrees reaches
    // the condition as 30 × π/180, about 0.5236.
    const SaveCase cases[] = {
        {"创建恒定线荷载",
         {{"lineEditDirectionVx", "3"}, {"lineEditDirectionVy", "4"}},
         {{"LoadVx", "3"}, {"LoadVy", "4"}},
         {0, 1, 0.6, 0.8, 0, 0, 0, 1}},
        {"创建方向位移约束",
         {{"lineEditDirectionalityConstraintX", "0"}, {"lineEditDirectionalityConstraintY", " -2 "},
          {"lineEditDirectionalityConstraintYModulus", "2.5E9"}},
         {{"DirectionalityConstraintX", "0"}, {"DirectionalityConstraintY", "-2"},
          {"DirectionalityConstraintYangModulus", "2.5E9"}},
         {0, -1, 0, 2.5e9}},
        {"创建初始速度场",
         {{"lineEditVelocityX", "1"}, {"lineEditVelocityY", "2"}, {"lineEditRotationSpeed", "30"}},
         {{"InitVelocityX", "1"}, {"InitVelocityY", "2"}, {"InitRotationVelocity", "30"}},
         {1, 2, 30 * 0.017453292519943295}},
        {"创建时变荷载",
         {{"lineEditTimeLoadDirectionX", "3"}, {"lineEditTimeLoadDirectionY", "4"}, {"@table", "0,0,0.5,1e-300,2,6.02214076e23"}},
         {{"TimeLoadDirectionX", "3"}, {"TimeLoadDirectionY", "4"},
          {"TimeLoadData", QVariant::fromValue(Table{0, 0, 0.5, 1e-300, 2, 6.02214076e23})}},
         {0.6, 0.8},
         {0, 0, 0.5, 1e-300, 2, 6.02214076e23}},
        {"创建时变速度", {{"@table", ""}}, {{"TimeVelocityData", QVariant::fromValue(Table{})}}, {0, 1}, {}},
        {"创建重力场", {{"lineEditLnitialCoordinatesY", "-9.81"}}, {{"GravityY", "-9.81"}}, {0, -9.81}},
        {"创建固定点位移约束", {{"lineEditDisplacementConstraintX", "0.25"}}, {{"DisplacementConstraintX", "0.25"}},
         {0.25, 0, 1e14}},
        {"创建无反射边界", {{"lineEditLnitialCoordinatesX", "120"}}, {{"WaveVelocityX", "120"}}, {120, 0}},
        {"创建初始位移场", {{"lineEditLnitialCoordinatesX", "-1e-3"}}, {{"InitDisplacementX", "-1e-3"}}, {-1e-3, 0}},
    };
    PreShellTestDriver driver;
    for (const SaveCase& c : cases)
    {
        SCOPED_TRACE(c.action);
        PanelWindow w(driver, c.action);
        ASSERT_NE(w.panel, nullptr);
        w.Apply(c.edits);
        w.panel->ToolButtonSave()->click();
        EXPECT_TRUE(w.Criticals().empty());
        EXPECT_TRUE(w.driver.LogLines().back().endsWith(Saved(w.item))) << w.driver.LogLines().back().toStdString();
        const PanelState s = w.State();
        for (auto it = c.map.constBegin(); it != c.map.constEnd(); ++it)
        {
            // The type is checked apart from the value: a field must be stored as text and a time
            // table as a vector of double, not as a list of variants.
            EXPECT_EQ(s.map.value(it.key()).metaType(), it.value().metaType()) << it.key().toStdString();
            EXPECT_EQ(s.map.value(it.key()), it.value()) << it.key().toStdString();
        }
        // Doubles are compared without tolerance, so expected numbers must be written to give the
        // very same double, as the rotation row does by spelling out its product.
        EXPECT_EQ(s.values, c.values);
        EXPECT_EQ(s.table, c.table);
    }
}

// Uses the two point-load kinds, whose panels have the check box. It shows that the flag alone
// makes the map different enough to record a step, and that it reaches the condition's average
// setting.
TEST(BCPanels, TickingOnlyTheShareFlagRecordsAStepAndUndoUnticksIt)
{
    PreShellTestDriver driver;
    for (const char* action : {"创建恒定点荷载", "创建瞬时点荷载"})
    {
        SCOPED_TRACE(action);
        PanelWindow w(driver, action);
        w.panel->ToolButtonSave()->click();
        // The first save of a new item records a step although nothing was edited. The tick is
        // then step 2, and Undo returns to this saved state.
        ASSERT_EQ(w.Steps(), 1);
        w.Apply({{"@check", "1"}});
        w.panel->ToolButtonSave()->click();
        EXPECT_EQ(w.Steps(), 2);
        EXPECT_TRUE(w.State().average);
        EXPECT_TRUE(w.State().map.value(w.panel->Kind().checkBox.key).toBool());
        w.panel->ToolButtonUndo()->click();
        EXPECT_FALSE(w.panel->CheckBox()->isChecked());
        EXPECT_FALSE(w.State().average);
        // After Undo the key must still be there with a bool false. A missing key would give an
        // invalid QVariant, which is not equal to it.
        EXPECT_EQ(w.State().map.value(w.panel->Kind().checkBox.key), QVariant(false));
    }
}

// Runs each kind through save, edit, save, undo, redo and a fresh panel, comparing the complete
// PanelState each time. This is the test to extend when a kind is added.
TEST(BCPanels, SaveUndoRedoRestoresMapFieldsTableAndConditionOnEveryPanel)
{
    // Each row must change something from the new item's values. The table numbers need many
    // digits: 0.30000000000000004 is a different double from 0.3, so a shorter display would alter
    // it on the next save.
    const std::pair<const char*, Edits> cases[] = {
        {"创建重力场", {{"lineEditLnitialCoordinatesX", "1.5"}, {"lineEditLnitialCoordinatesY", "-3"}}},
        {"创建初始位移场", {{"lineEditLnitialCoordinatesY", "0.125"}}},
        {"创建瞬时点荷载", {{"lineEditLoadFactorX", "-4"}, {"@check", "1"}}},
        {"创建初始速度场", {{"lineEditRotationSpeed", "90"}, {"lineEditVelocityX", "2"}}},
        {"创建无反射边界", {{"lineEditLnitialCoordinatesY", "3000"}}},
        {"创建恒定线荷载", {{"lineEditLocationEndX", "5"}, {"lineEditDirectionVx", "0"}, {"lineEditDirectionVy", "-3"}}},
        {"创建恒定点荷载", {{"lineEditLoadFactorY", "7"}}},
        {"创建方向位移约束", {{"lineEditDirectionalityConstraintX", "1"}, {"lineEditDirectionalityConstraintExists", "0.5"}}},
        {"创建固定点位移约束", {{"lineEditDisplacementConstraintYModulus", "3e10"}}},
        {"创建时变荷载", {{"lineEditTimeLoadDirectionX", "1"}, {"@table", "0,0.123456789,1,2"}}},
        {"创建时变速度", {{"@table", "0,1,0.1,0.30000000000000004"}}},
    };
    PreShellTestDriver driver;
    for (const auto& [action, edits] : cases)
    {
        SCOPED_TRACE(action);
        PanelWindow w(driver, action);
        // Gives Undo a saved state to return to, so the edited save below is the second step.
        w.panel->ToolButtonSave()->click();
        const PanelState before = w.State();
        // Each step logs exactly its one line.
        auto logged = [&w](qsizetype from, const QString& line) {
            // Takes the lines added since the given count. Requiring exactly one also catches a
            // step that logs twice.
            const QStringList added = w.driver.LogLines().mid(from);
            return added.size() == 1 && added.front().endsWith(line);
        };
        qsizetype lines = w.driver.LogLines().size();
        w.Apply(edits);
        w.panel->ToolButtonSave()->click();
        EXPECT_TRUE(logged(lines, Saved(w.item)));
        const PanelState after = w.State();
        // Without a real difference the undo and redo comparisons would pass while proving
        // nothing, so the row ends the test here.
        ASSERT_NE(after, before);
        const QString name = QLatin1Char('"') + w.item->text(0) + QLatin1Char('"');
        lines = w.driver.LogLines().size();
        w.panel->ToolButtonUndo()->click();
        // State() reads through the same panel pointer, so this also requires Undo to refill the
        // open panel's fields, check box and cells, not just the map and the condition.
        EXPECT_EQ(w.State(), before) << "undo";
        EXPECT_TRUE(logged(lines, QStringLiteral("已恢复到上一个节点数据: ") + name));
        lines = w.driver.LogLines().size();
        w.panel->ToolButtonRedo()->click();
        EXPECT_EQ(w.State(), after) << "redo";
        EXPECT_TRUE(logged(lines, QStringLiteral("恢复被撤销的节点数据: ") + name));
        // Showing the item again (a new panel) shows the same, and an unedited save records nothing.
        w.project.ShowItemProperties(w.item);
        w.panel = w.Shown();
        EXPECT_EQ(w.State(), after) << "new panel";
        w.panel->ToolButtonSave()->click();
        // The first save and the edited one make two. Undo and Redo do not alter the count, so a
        // third step could only come from the unedited save.
        EXPECT_EQ(w.Steps(), 2);
        EXPECT_TRUE(w.Criticals().empty());
    }
}

// One sequence on a single item, where each part builds on the cells left by the one before: keys
// and focus first, then the sort, add and delete buttons, then an exact round trip of a stored
// number.
TEST(BCPanels, TimeTableButtonsAndClipboardKeys)
{
    PreShellTestDriver driver;
    PanelWindow w(driver, "创建时变荷载");
    MGMainWindow& window = w.driver.Window();
    window.show();
    window.activateWindow();
    // Keys are sent to the focus widget, and there is none without an active window, so the test
    // stops here if the window cannot be activated.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTableView* view = w.panel->TableView();
    StringCellTableModel* model = w.panel->TableModel();
    ASSERT_NE(view, nullptr);
    // Sends the keys to whatever has focus, so callers must set the focus first. A failed ASSERT
    // in here leaves only the lambda, and the test goes on.
    auto press = [](const QKeySequence& keys) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keySequence(focus, keys);
    };
    auto button = [&](const char* name) { w.panel->findChild<QPushButton*>(QString::fromLatin1(name))->click(); };

    // Paste acts on the table only while the view has focus.
    QApplication::clipboard()->setText(QStringLiteral("2\t5\n1\t4"));
    QLineEdit* x = w.Edit("lineEditTimeLoadDirectionX");
    x->setFocus();
    ASSERT_TRUE(x->hasFocus());
    press(QKeySequence::Paste);
    // The clipboard holds two rows, yet the table stays empty because the direction field had the
    // focus.
    EXPECT_EQ(model->rowCount(), 0);
    view->setFocus();
    ASSERT_TRUE(view->hasFocus());
    press(QKeySequence::Paste);
    // Tabs separate columns and line breaks separate rows, so "2⇥5" and "1⇥4" become four cells
    // row by row, in the pasted order and not sorted.
    EXPECT_EQ(model->Cells(), QStringList({"2", "5", "1", "4"}));
    // Copy likewise: the selected cells.
    view->selectRow(1);
    // Emptied first, so that the text read below can only come from this copy and not from the
    // earlier paste.
    QApplication::clipboard()->clear();
    press(QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1\t4"));
    x->setFocus();
    x->selectAll();
    press(QKeySequence::Copy);
    // The field still shows "0", so the two-row text pasted into it earlier was not taken either.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("0")) << "the field's own copy";
    // With a cell editor open, the keys act on the editor's text.
    view->setFocus();
    view->edit(model->index(0, 1));
    QApplication::clipboard()->setText(QStringLiteral("7"));
    // An open cell editor takes the focus from the view. The cast confirms that it is a line edit
    // before text is pasted into it.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    press(QKeySequence::Paste);
    EXPECT_EQ(editor->text(), QStringLiteral("7"));
    // Had the table handled the paste, the model could have gained a row or a changed cell; the
    // text went into the editor alone.
    EXPECT_EQ(model->rowCount(), 2);
    QTest::keyClick(editor, Qt::Key_Escape); // closes the editor without writing
    EXPECT_EQ(model->Cells(), QStringList({"2", "5", "1", "4"}));

    // The unsorted table is refused; "排序" orders it.
    w.panel->ToolButtonSave()->click();
    ASSERT_EQ(w.Criticals().size(), 1u);
    EXPECT_EQ(w.Criticals().back(), "错误|请按时间进行排序");
    button("pushButtonSort");
    // Sorting moves whole rows by time: (2, 5) and (1, 4) become (1, 4) and (2, 5), each value
    // staying with its time.
    EXPECT_EQ(model->Cells(), QStringList({"1", "4", "2", "5"}));
    // "新增" appends an empty row, which stops the next save.
    button("pushButtonAdd");
    EXPECT_EQ(model->Cells(), QStringList({"1", "4", "2", "5", "", ""}));
    w.panel->ToolButtonSave()->click();
    // The list still holds the earlier sorting message, so the newest box is the last one. The
    // message counts rows and columns from 1.
    EXPECT_EQ(w.Criticals().back(), "错误|第3行1列值为空");
    // Both saves so far were refused and none came before them, so the undo stack is still empty.
    EXPECT_EQ(w.Steps(), 0);
    // "删除": the wholly selected row, else the last.
    view->clearSelection();
    button("pushButtonDelete");
    // With nothing selected the last row goes, here the empty one added above.
    EXPECT_EQ(model->Cells(), QStringList({"1", "4", "2", "5"}));
    view->selectRow(0);
    button("pushButtonDelete");
    // With row 0 selected, that row goes instead of the last, which leaves (2, 5).
    EXPECT_EQ(model->Cells(), QStringList({"2", "5"}));

    // A stored 0.123456789 is shown as it reads back, so an unedited save records nothing.
    w.Apply({{"@table", "0.123456789,1"}});
    w.panel->ToolButtonSave()->click();
    ASSERT_EQ(w.Steps(), 1);
    w.project.ShowItemProperties(w.item);
    w.panel = w.Shown();
    // Six significant digits would show 0.123457, and saving that would change the table and
    // record a step.
    EXPECT_EQ(w.panel->TableModel()->Cells(), QStringList({"0.123456789", "1"}));
    const PanelState saved = w.State();
    w.panel->ToolButtonSave()->click();
    EXPECT_EQ(w.Steps(), 1);
    EXPECT_EQ(w.State(), saved);
    window.hide();
}
} // namespace
