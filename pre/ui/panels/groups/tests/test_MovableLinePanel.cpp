// The movable-line group panel: the Save check as a plain function, then the panel in the real
// window (select the group, edit, Save, Undo, Redo; the map and the movable-line store).
#include "PreShellTestDriver.h"

#include "CPreModel.h"
#include "CPreMovableLine.h"
#include "CPreMovableLineStore.h"
#include "MGMovableLineTreeItem.h"
#include "MGProjectWidget.h"
#include "MovableLineModes.h"
#include "MovableLinePanel.h"
#include "frame/MGDock.h"
#include "tree/MGModelTreeItem.h"
#include "tree/top/MGMovableLineMangerTreeItem.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QToolButton>

#include <string>
#include <vector>

namespace
{
// ---------------------------------------------------------------------------------------------
// The check of Save, without widgets.

TEST(MovableLineCheck, FirstMessageOrValuesPerModeAndInput)
{
    // An empty message marks a row that must pass; the loop below compares parameters just for
    // such rows.
    const QString ok;
    // Several rows break two rules at once and so fix the order of the checks. With 0, 0, 0 in
    // mode 2 both the interval and the displacement are bad, and the interval message must win;
    // the last row has bad mode times, empty load fields and empty times, and the mode message
    // must win.
    const struct
    {
        const char* what;
        int mode;
        QStringList texts;
        bool load;
        QStringList loadTexts;
        QString start, end;
        QString message;
        // The list is compared at its full length: three typed values in mode 1 come back as seven
        // numbers and six in mode 3 as ten, the rest being zeros.
        std::vector<double> parameters; // checked when the message is empty
    } cases[] = {
        {"mode 5 without normal force", 5, {"1", "1", "0", ""}, false, {}, "0", "1", "正应力 输入为空", {}},
        {"mode 2 interval 0 before displacement", 2, {"0", "0", "0"}, false, {}, "0", "1", "往复间隔太小", {}},
        {"mode 2 zero displacement", 2, {"0.5", "0", "0"}, false, {}, "0", "1", "移动位移为0", {}},
        {"mode 1 zero direction", 1, {"2", "0", "0"}, false, {}, "0", "1", "平移方向为0", {}},
        {"mode 1 tiny direction passes", 1, {"2", "1e-5", "0"}, false, {}, "0", "1", ok, {2, 1e-5, 0, 0, 0, 0, 0}},
        {"mode 4 equal times", 4, {"3", "3"}, false, {}, "0", "1", "开始移动时刻大于等于结束移动时刻", {}},
        {"mode 1 lone sign", 1, {"-", "1", "0"}, false, {}, "0", "1", "平移速度 输入无效", {}},
        {"mode 3 rotation direction", 3, {"1", "2", "30", "0.5", "0", "0"}, false, {}, "0", "1", "平移方向为0", {}},
        {"mode 3 values",
         3,
         {"1", "2", "30", "0.5", "0", "1"},
         false,
         {},
         "0",
         "1",
         ok,
         {1, 2, 30, 0.5, 0, 1, 0, 0, 0, 0}},
        {"load field empty", 1, {"1", "1", "0"}, true, {"", "0", "1"}, "0", "1", "移动荷载大小 输入为空", {}},
        {"load direction zero", 1, {"1", "1", "0"}, true, {"5", "0", "0"}, "0", "1", "移动荷载施加方向为0", {}},
        {"unused load fields are not read",
         1,
         {"1", "1", "0"},
         false,
         {"", "", ""},
         "0",
         "1",
         ok,
         {1, 1, 0, 0, 0, 0, 0}},
        {"start empty", 1, {"1", "1", "0"}, false, {}, " ", "1", "生效时刻输入为空", {}},
        {"end empty", 1, {"1", "1", "0"}, false, {}, "0", "", "失效时刻输入为空", {}},
        {"start not below end", 1, {"1", "1", "0"}, false, {}, "2", "2", "生效时刻大于或等于失效时刻", {}},
        {"mode check before load and times",
         4,
         {"3", "1"},
         true,
         {"", "", ""},
         "",
         "",
         "开始移动时刻大于等于结束移动时刻",
         {}},
    };
    for (const auto& c : cases)
    {
        // Names the failing row in the test output, since the expectations below are the same
        // lines for the whole table.
        SCOPED_TRACE(c.what);
        MovableLineInput input{c.mode, c.texts, c.load, c.loadTexts, c.start, c.end};
        const MovableLineValues out = CheckMovableLineInput(input);
        EXPECT_EQ(out.message.toStdString(), c.message.toStdString());
        if (c.message.isEmpty())
        {
            // Exact comparison of doubles is fine here: a typed text such as 1e-5 and the same
            // literal in the table give the same value.
            EXPECT_EQ(out.parameters, c.parameters);
            if (!c.load)
            {
                // With the load off the result is magnitude 0 and direction (0, 1), whatever the
                // load texts hold. The row with three empty load texts proves that they are not
                // even checked.
                EXPECT_EQ(out.load, 0.0);
                EXPECT_EQ(out.loadVx, 0.0);
                EXPECT_EQ(out.loadVy, 1.0);
            }
        }
    }
    // Fewer texts than fields read as empty, never past the end.
    EXPECT_EQ(CheckMovableLineInput({3, {"1"}, false, {}, "0", "1"}).message.toStdString(), "初始动点坐标Y 输入为空");
}

// ---------------------------------------------------------------------------------------------
// The panel in the window.

struct MovableLinePanel : ::testing::Test
{
    // The project widget gets the address of this view, so the view has to outlive the window.
    // TearDown drops the driver while the fixture, and with it the view, still exists.
    CRecordingView view;
    std::unique_ptr<PreShellTestDriver> driver;
    // This pointer and root are borrowed from the driver's window and are used between SetUp and
    // TearDown.
    MGProjectWidget* project = nullptr;
    MGModelTreeItem* root = nullptr;
    // Left edge of the newest group. Group adds 10 before use, so the first group starts at 10 and
    // the next at 20, and they do not overlap.
    int x = 0;

    void SetUp() override
    {
        driver = std::make_unique<PreShellTestDriver>();
        project = driver->Window().GetProjectWidget();
        project->SetGraphicsWidget(&view);
        root = project->GetRootItem();
    }
    void TearDown() override { driver.reset(); }

    CPreMovableLineStore& Lines() { return project->GetModel()->GetMovableLineStore(); }
    // A group of two lines in mode 1, or in mode 4 with the window [1, 3] as read from a file.
    MGMovableLineTreeItem* Group(int mode)
    {
        MGMovableLineMangerTreeItem* manager = root->GetMovableLineManager();
        const float x0 = static_cast<float>(x += 10);
        // Two segments of four numbers each: for the first group (10, 0) to (11, 0) and (10, 1) to
        // (11, 1).
        manager->CreateGroupFromSegments({x0, 0, x0 + 1, 0, x0, 1, x0 + 1, 1});
        // The new group is taken to be the manager's last child, so this must directly follow its
        // creation.
        auto* item = dynamic_cast<MGMovableLineTreeItem*>(manager->child(manager->childCount() - 1));
        const int g = item->GroupId();
        if (mode == 1)
            Lines().SetGroupMode1(g, 2, 1, 0);
        if (mode == 4)
            for (CPreMovableLine* line : Lines().GetMovableLinesOfGroup(g))
            {
                line->MoveMode = 4;
                // The start time sits at index 0 and the end time at index 3; the panel must later
                // show them as 1 and 3 in its two mode-4 fields.
                line->ModeParameter = {1.0, 0.0, 0.0, 3.0, 0.0, 0.0};
                // Writing the members directly goes around the store, so the velocities that
                // depend on them have to be brought up to date by hand.
                line->UpdateVelocities();
            }
        // The panel fills from the item's map, so the item must take over what the lines now hold
        // before anyone selects it.
        item->UpdateMovableLineGroup();
        return item;
    }
    MGMovableLinePropertyWidget* Select(MGTreeItemBase* item)
    {
        // Clicking the root first makes the next click a real change of selection, even when the
        // same item was selected before.
        project->HandleItemClicked(root);
        project->HandleItemClicked(item);
        auto* dock = driver->Window().findChild<MGDock*>(QStringLiteral("属性窗口"));
        // Null when the dock is absent or shows another kind of panel; the tests assert on it
        // before they use the panel.
        return dock != nullptr ? dynamic_cast<MGMovableLinePropertyWidget*>(dock->Content()) : nullptr;
    }
    std::vector<std::string> Boxes()
    {
        std::vector<std::string> boxes;
        for (const auto& record : driver->Prompt().Messages())
            boxes.push_back(record.title + "|" + record.text);
        // Clearing after reading means that one call reports just the boxes since the call before,
        // so a test can expect an exact list after each click.
        driver->Prompt().ClearRecords();
        return boxes;
    }
    static QStringList Entries(const QComboBox* combo)
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }
    // Picks by the mode number stored with the entry, not by row: the fourth row is mode 4 while
    // that entry is offered and mode 5 otherwise. A mode that is not offered gives index -1, which
    // leaves nothing selected.
    static void Choose(QComboBox* combo, int mode) { combo->setCurrentIndex(combo->findData(mode)); }
    // A copy of the map to compare before and after an action. VertData is taken out, so the
    // comparison does not depend on it.
    static QVariantMap Snap(const MGTreeItemBase* item)
    {
        QVariantMap map = item->GetProperties();
        map.remove(QStringLiteral("VertData"));
        return map;
    }
    static void SetTexts(const QList<QLineEdit*>& fields, const QStringList& texts)
    {
        // Fields without a text are emptied and surplus texts are dropped, so one long list can
        // fill a page of any size.
        for (int i = 0; i < fields.size(); ++i)
            fields[i]->setText(i < texts.size() ? texts[i] : QString());
    }
    static std::vector<double> Params(const MGTreeItemBase* item)
    {
        const QList<double> list = item->GetProperties().value(QStringLiteral("ModeParameter")).value<QList<double>>();
        return {list.begin(), list.end()};
    }
};

TEST_F(MovableLinePanel, ModeSavesWriteTheKeysAndRefusalsLeaveTheMapAlone)
{
    MGMovableLineTreeItem* item = Group(1);
    auto* panel = Select(item);
    ASSERT_NE(panel, nullptr);
    auto* mode = panel->findChild<QComboBox*>(QStringLiteral("comboBoxMoveMode"));
    auto* load = panel->findChild<QGroupBox*>(QStringLiteral("groupBoxMoveLoad"));
    ASSERT_TRUE(mode && load);
    // A group that is not in mode 4 gets four entries: start-to-end is not among them.
    EXPECT_EQ(Entries(mode), (QStringList{"直线运动", "往复运动", "绕动点旋转", "自适应速度平移"}));
    EXPECT_EQ(mode->currentData().toInt(), 1);

    // An empty field on the hidden mode-5 page stops no other mode's Save.
    SetTexts(panel->ModeFields(5), {"1", "1", "0", ""});
    EXPECT_FALSE(panel->ModeFields(5)[3]->styleSheet().isEmpty()); // framed red, hidden page too
    // This field holds "0", which counts as filled; just the field left blank is marked.
    EXPECT_TRUE(panel->ModeFields(5)[2]->styleSheet().isEmpty());
    // The rows run on one item in this order. The refused ones come first, so mode 1 is still
    // stored when each of them is tried, and the mode-5 page keeps its blank field while mode 3 is
    // saved.
    const struct
    {
        const char* what;
        int mode;
        QStringList texts;
        std::string box; // empty: saved
    } cases[] = {
        {"mode 2 interval 0", 2, {"0", "0", "0"}, "错误|往复间隔太小"},
        {"mode 1 lone sign", 1, {"-", "1", "0"}, "错误|平移速度 输入无效"},
        {"mode 5 empty normal force", 5, {"1", "1", "0", ""}, "错误|正应力 输入为空"},
        {"mode 3 saved", 3, {"1", "2", "30", "0.5", "0", "1"}, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const QVariantMap before = Snap(item);
        const int steps = item->GetUndoStack().count();
        Choose(mode, c.mode);
        SetTexts(panel->ModeFields(c.mode), c.texts);
        panel->ToolButtonSave()->click();
        if (!c.box.empty())
        {
            EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
            // A refusal must leave no trace: the same map and the same number of undo steps as
            // before the click.
            EXPECT_EQ(Snap(item), before);
            EXPECT_EQ(item->GetUndoStack().count(), steps);
        }
        else
        {
            EXPECT_EQ(Boxes(), std::vector<std::string>{});
            // The item keeps the list as eight values after applying it; the lines hold the six.
            EXPECT_EQ(Params(item), (std::vector<double>{1, 2, 30, 0.5, 0, 1, 0, 0}));
            // The lines are read as well as the map, because a Save that reached the map alone
            // would pass the check above.
            for (const CPreMovableLine* line : Lines().GetMovableLinesOfGroup(item->GroupId()))
            {
                double p[6] = {};
                ASSERT_TRUE(CPreMovableLine::GetMode3Parameters(line, p[0], p[1], p[2], p[3], p[4], p[5]));
                EXPECT_EQ(std::vector<double>(p, p + 6), (std::vector<double>{1, 2, 30, 0.5, 0, 1}));
            }
            EXPECT_EQ(item->GetProperties().value("MoveMode").toInt(), 3);
            EXPECT_EQ(Lines().GetGroupMoveMode(item->GroupId()), 3);
            // A Save that changes several keys is still one step, so one Undo takes it back whole.
            EXPECT_EQ(item->GetUndoStack().count(), steps + 1);
        }
    }

    // Mode 5 disables and unchecks the load; its Save stores the load as off.
    load->setChecked(true);
    // The load box was checked while mode 3 was still selected, so finding it unchecked below is
    // the work of this switch.
    Choose(mode, 5);
    EXPECT_FALSE(load->isChecked());
    EXPECT_FALSE(load->isEnabled());
    SetTexts(panel->ModeFields(5), {"1", "1", "0", "100"});
    panel->ToolButtonSave()->click();
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    const QVariantMap& map = item->GetProperties();
    EXPECT_EQ(map.value("MoveMode").toInt(), 5);
    EXPECT_FALSE(map.value("UseModeLoad").toBool());
    EXPECT_EQ(map.value("ModeLoad").toDouble(), 0.0);
    EXPECT_EQ(map.value("ModeLoadVx").toDouble(), 0.0);
    EXPECT_EQ(map.value("ModeLoadVy").toDouble(), 1.0);

    // Save → Undo → Redo leaves the map and the store as after the Save.
    Choose(mode, 2);
    SetTexts(panel->ModeFields(2), {"0.5", "1", "0"});
    const QVariantMap beforeSave = Snap(item);
    panel->ToolButtonSave()->click();
    const QVariantMap afterSave = Snap(item);
    EXPECT_EQ(Lines().GetGroupMoveMode(item->GroupId()), 2);
    panel->ToolButtonUndo()->click();
    EXPECT_EQ(Snap(item), beforeSave);
    // Undo has to reach the store too: the lines return to mode 5, not just the map.
    EXPECT_EQ(Lines().GetGroupMoveMode(item->GroupId()), 5);
    panel->ToolButtonRedo()->click();
    EXPECT_EQ(Snap(item), afterSave);
    EXPECT_EQ(Lines().GetGroupMoveMode(item->GroupId()), 2);
    // The combo box follows the redone state; otherwise the panel would show a mode the group does
    // not have.
    EXPECT_EQ(mode->currentData().toInt(), 2);
}

TEST_F(MovableLinePanel, LeavingStartToEndAsksAndCannotBeUndone)
{
    MGMovableLineTreeItem* item = Group(4);
    auto* panel = Select(item);
    ASSERT_NE(panel, nullptr);
    auto* mode = panel->findChild<QComboBox*>(QStringLiteral("comboBoxMoveMode"));
    // The start-to-end entry appears because the group is in mode 4 now; after the confirmed Save
    // below it is gone again.
    EXPECT_EQ(Entries(mode), (QStringList{"直线运动", "往复运动", "绕动点旋转", "起点到终点", "自适应速度平移"}));
    EXPECT_EQ(mode->currentData().toInt(), 4);
    EXPECT_EQ(panel->ModeFields(4)[0]->text(), "1");
    EXPECT_EQ(panel->ModeFields(4)[1]->text(), "3");

    // An earlier step in the history.
    auto* start = panel->findChild<QLineEdit*>(QStringLiteral("lineEditStartTime"));
    auto* end = panel->findChild<QLineEdit*>(QStringLiteral("lineEditEndTime"));
    start->setText("0");
    end->setText("50");
    // This Save keeps mode 4 and changes just the times, so no question appears. It leaves a step
    // that the confirmed Save must later make unreachable.
    panel->ToolButtonSave()->click();
    ASSERT_EQ(Boxes(), std::vector<std::string>{});
    ASSERT_TRUE(item->GetUndoStack().canUndo());

    const std::string warning = "警告|移动模式正由(起点到终点线性插值)转到其他模式，保存后无法恢复。\n是否继续？";
    Choose(mode, 1);
    SetTexts(panel->ModeFields(1), {"2", "1", "0"});
    const QVariantMap before = Snap(item);
    const int steps = item->GetUndoStack().count();
    // The answer has to be queued before the click, because the question is asked and answered
    // within it.
    driver->Prompt().QueueAnswer(false);
    panel->ToolButtonSave()->click();
    EXPECT_EQ(Boxes(), std::vector<std::string>{warning});
    EXPECT_EQ(Snap(item), before);
    EXPECT_EQ(item->GetUndoStack().count(), steps);
    EXPECT_EQ(Lines().GetGroupMoveMode(item->GroupId()), 4);

    driver->Prompt().QueueAnswer(true);
    // The refusal left the chosen mode and the typed texts in place, so the second click repeats
    // the same Save with the other answer.
    panel->ToolButtonSave()->click();
    EXPECT_EQ(Boxes(), std::vector<std::string>{warning});
    EXPECT_EQ(Lines().GetGroupMoveMode(item->GroupId()), 1);
    EXPECT_EQ(item->GetProperties().value("MoveMode").toInt(), 1);
    // No step of the history may bring back a mode the lines no longer hold.
    EXPECT_FALSE(item->GetUndoStack().canUndo());
    // Clicking Undo anyway shows that an empty history changes nothing in the lines.
    panel->ToolButtonUndo()->click();
    EXPECT_EQ(Lines().GetGroupMoveMode(item->GroupId()), 1);
    EXPECT_EQ(Entries(mode), (QStringList{"直线运动", "往复运动", "绕动点旋转", "自适应速度平移"}));
    EXPECT_EQ(mode->currentData().toInt(), 1);
}

TEST_F(MovableLinePanel, ShortOrMissingParameterListsFillWhatTheyHold)
{
    MGMovableLineTreeItem* item = Group(1);
    const struct
    {
        const char* what;
        int mode;
        // An invalid variant stands for a map without the key; the loop then removes the key
        // instead of storing an empty value.
        QVariant parameters;
        QStringList shown;
    } cases[] = {
        {"missing", 4, QVariant(), {"", ""}},
        {"one value of two", 4, QVariant::fromValue(QList<double>{7}), {"7", ""}},
        {"two values of six", 3, QVariant::fromValue(QList<double>{1.5, 2}), {"1.5", "2", "", "", "", ""}},
        {"variant list", 5, QVariantList{1, 0, 1, 9}, {"1", "0", "1", "9"}},
        {"a text", 2, QVariant(QStringLiteral("abc")), {"", "", ""}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The map is written directly, since it must hold lists shorter than a page or of another
        // type. Each row sets or removes both keys, so nothing carries over from the row before.
        QVariantMap map = item->GetProperties();
        map.insert("MoveMode", c.mode);
        if (c.parameters.isValid())
            map.insert("ModeParameter", c.parameters);
        else
            map.remove("ModeParameter");
        item->SetProperties(map);
        auto* panel = Select(item);
        ASSERT_NE(panel, nullptr);
        // What the fields held before a refill is not shown as the stored values.
        SetTexts(panel->ModeFields(c.mode), {"5", "5", "5", "5", "5", "5"});
        // Filling the same item again must overwrite the fives typed above, including fields for
        // which the list has no value.
        panel->SetTreeItem(item);
        QStringList shown;
        for (QLineEdit* edit : panel->ModeFields(c.mode))
            shown << edit->text();
        // A missing value shows as an empty field and not as 0: the list {7} gives "7" and "" on
        // the two-field page.
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(panel->findChild<QComboBox*>(QStringLiteral("comboBoxMoveMode"))->currentData().toInt(), c.mode);
    }
}
} // namespace
