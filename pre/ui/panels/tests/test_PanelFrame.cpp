// Tests of the panel frame: the save / undo / redo protocol, the frame settings' round trip,
// the field checks, the empty-field frame, the material list, view state and the outline.
#include "PanelTestSupport.h"

#include "ColorComboBox.h"
#include "CustomParameterBlock.h"
#include "StringCellTableModel.h"
#include "DrawerWidget.h"
#include "MGTreeItemPropertyWidgetUndoCommand.h"
#include "PanelMaterialList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace
{
// Exercises the panel frame from the outside: a test edits the widgets of a CTestPanel, saves,
// undoes or redoes, and then reads the outcome from the item's property map, its undo stack, the
// project log and the scripted prompt. The save, undo and redo rules are a table of steps replayed
// by one loop, while the other tests each take one setting or behaviour. Tests that need an item
// build a fresh PanelFixture per case, so no history, log or message carries over.
const QString kSaved = QStringLiteral("已保存当前节点数据: \"测试项1\"");
// The quoted name is the text the CPanelTestItem constructor gives column 0; changing it there
// breaks all three log lines.
const QString kUndone = QStringLiteral("已恢复到上一个节点数据: \"测试项1\"");
const QString kRedone = QStringLiteral("恢复被撤销的节点数据: \"测试项1\"");

// SetX and SetIds touch only the panel, so the map stays as it was until a Save. DropPanel just
// deletes the panel and leaves the runner's pointer null, so after it only StackUndo, StackRedo or
// NewPanel may follow; the other operations would dereference that pointer.
enum class Op
{
    Save,
    Undo,      // the panel's Undo button
    Redo,      // the panel's Redo button
    SetX,      // type into "LocationX"
    SetIds,    // the vector row gets {arg as one id}, or keeps the same content for "same"
    NewPanel,  // a second panel for the item (the first one is deleted)
    DropPanel, // delete the panel, then undo through the stack itself
    StackUndo, // the stack's undo without a panel
    StackRedo,
};

// One operation and the full state expected after it. The tables fill it by position, so a new
// field has to go at the end or be added to each row. canUndo and canRedo are checked against the
// stack and, while a panel exists, against its two buttons as well.
struct Step
{
    Op op;
    QString arg;
    QString logLine; // the one new log line, or empty: none
    int commands;    // stack count afterwards
    bool canUndo;
    bool canRedo;
    QString mapX; // "LocationX" of the map afterwards
};

struct ProtocolCase
{
    // Also steers the test: a name containing "refused" makes the runner expect exactly one error
    // message, and other names expect none.
    const char* name;
    std::vector<Step> steps;
};

// Builds the table once, on the first call, and hands out a reference to it. The stack counts
// follow QUndoStack: after two saves and one undo there are 2 commands with 1 applied, so a
// changing save drops the undone one and pushes its own, giving 1 + 1 = 2 again with redo gone. An
// unchanged save pushes nothing, and so redo survives it.
const std::vector<ProtocolCase>& ProtocolCases()
{
    static const std::vector<ProtocolCase> cases = {
        {"first save on an empty stack applies, logs and pushes; a second unchanged save does nothing",
         {{Op::Save, {}, kSaved, 1, true, false, "1.5"}, {Op::Save, {}, {}, 1, true, false, "1.5"}}},
        {"an unchanged vector counts as unchanged",
         {{Op::Save, {}, kSaved, 1, true, false, "1.5"},
          {Op::SetIds, "same", {}, 1, true, false, "1.5"},
          {Op::Save, {}, {}, 1, true, false, "1.5"},
          {Op::SetIds, "7", {}, 1, true, false, "1.5"},
          {Op::Save, {}, kSaved, 2, true, false, "1.5"}}},
        {"undo and redo each log one line and refill",
         {{Op::SetX, "2", {}, 0, false, false, "1.5"},
          {Op::Save, {}, kSaved, 1, true, false, "2"},
          {Op::SetX, "3", {}, 1, true, false, "2"},
          {Op::Save, {}, kSaved, 2, true, false, "3"},
          {Op::Undo, {}, kUndone, 2, true, true, "2"},
          {Op::Redo, {}, kRedone, 2, true, false, "3"}}},
        {"undo then a changing save disables redo",
         {{Op::Save, {}, kSaved, 1, true, false, "1.5"},
          {Op::SetX, "4", {}, 1, true, false, "1.5"},
          {Op::Save, {}, kSaved, 2, true, false, "4"},
          {Op::Undo, {}, kUndone, 2, true, true, "1.5"},
          {Op::SetX, "5", {}, 2, true, true, "1.5"},
          {Op::Save, {}, kSaved, 2, true, false, "5"}}},
        {"undo then an unchanged save keeps redo",
         {{Op::Save, {}, kSaved, 1, true, false, "1.5"},
          {Op::SetX, "4", {}, 1, true, false, "1.5"},
          {Op::Save, {}, kSaved, 2, true, false, "4"},
          {Op::Undo, {}, kUndone, 2, true, true, "1.5"},
          {Op::Save, {}, {}, 2, true, true, "1.5"},
          {Op::Redo, {}, kRedone, 2, true, false, "4"}}},
        {"a refused check changes nothing",
         {{Op::Save, {}, kSaved, 1, true, false, "1.5"},
          {Op::SetX, "-", {}, 1, true, false, "1.5"},
          {Op::Save, {}, {}, 1, true, false, "1.5"}}},
        {"a second panel takes over the history",
         {{Op::SetX, "6", {}, 0, false, false, "1.5"},
          {Op::Save, {}, kSaved, 1, true, false, "6"},
          {Op::NewPanel, {}, {}, 1, true, false, "6"},
          {Op::Undo, {}, kUndone, 1, false, true, "1.5"},
          {Op::Redo, {}, kRedone, 1, true, false, "6"}}},
        {"undo and redo through the stack after the panel is gone restore through the item",
         {{Op::SetX, "8", {}, 0, false, false, "1.5"},
          {Op::Save, {}, kSaved, 1, true, false, "8"},
          {Op::DropPanel, {}, {}, 1, true, false, "8"},
          {Op::StackUndo, {}, kUndone, 1, false, true, "1.5"},
          {Op::StackRedo, {}, kRedone, 1, true, false, "8"}}},
    };
    return cases;
}

// Replays each case on its own fixture and checks the complete state after each step, so a step
// that disturbs something it should leave alone fails where it happens. The buttons start disabled
// because the stack is still empty when the panel gets its item.
TEST(PanelFrame, SaveUndoRedoProtocol)
{
    for (const ProtocolCase& c : ProtocolCases())
    {
        SCOPED_TRACE(c.name);
        PanelFixture f;
        CTestPanel* panel = f.NewPanel();
        EXPECT_FALSE(panel->ToolButtonUndo()->isEnabled());
        EXPECT_FALSE(panel->ToolButtonRedo()->isEnabled());
        for (std::size_t i = 0; i < c.steps.size(); ++i)
        {
            const Step& s = c.steps[i];
            SCOPED_TRACE(i);
            // Log size and apply count are taken afresh for each step, so the checks below measure
            // what this step added and not running totals.
            const qsizetype logBefore = f.log.size();
            const int appliesBefore = f.item->applies;
            switch (s.op)
            {
            case Op::Save: panel->ToolButtonSave()->click(); break;
            case Op::Undo: panel->ToolButtonUndo()->click(); break;
            case Op::Redo: panel->ToolButtonRedo()->click(); break;
            case Op::SetX: panel->x->setText(s.arg); break;
            case Op::SetIds:
                // "same" assigns an equal copy, so a save that compared anything but the contents
                // would see a change. Any other argument becomes a single id: "7" replaces {3, 4}
                // with {7}, and the next save must push a command.
                if (s.arg != QLatin1String("same"))
                    panel->ids = {s.arg.toInt()};
                else
                    panel->ids = std::vector<int>(panel->ids); // a new vector of the same content
                break;
            case Op::NewPanel:
                // Destroys the old panel before the new one exists, so the commands already on the
                // stack must work with the new panel for its Undo button to succeed.
                f.panels.clear();
                panel = f.NewPanel();
                break;
            case Op::DropPanel:
                f.panels.clear();
                // Cleared along with the panel, since the checks below use this pointer to decide
                // whether there are buttons to look at.
                panel = nullptr;
                break;
            case Op::StackUndo: f.item->GetUndoStack().undo(); break;
            case Op::StackRedo: f.item->GetUndoStack().redo(); break;
            }
            // Fatal on purpose: reading log.back() below needs an entry, and the later steps build
            // on this one. A failure here ends the whole test, including the remaining cases.
            ASSERT_EQ(f.log.size(), logBefore + (s.logLine.isEmpty() ? 0 : 1));
            if (!s.logLine.isEmpty())
            {
                EXPECT_EQ(f.log.back(), s.logLine);
                EXPECT_EQ(f.item->applies, appliesBefore + 1); // one apply per logged step
            }
            else if (s.op == Op::Save)
            {
                // A save without a log line was either unchanged or refused, and in both cases the
                // model must not be applied again.
                EXPECT_EQ(f.item->applies, appliesBefore);
            }
            const QUndoStack& stack = f.item->GetUndoStack();
            EXPECT_EQ(stack.count(), s.commands);
            EXPECT_EQ(stack.canUndo(), s.canUndo);
            EXPECT_EQ(stack.canRedo(), s.canRedo);
            // Read from the map and not from the field, because after SetX the two differ until
            // the next save: typing "2" leaves "1.5" here.
            EXPECT_EQ(f.item->GetProperties().value("LocationX").toString(), s.mapX);
            if (panel != nullptr)
            {
                EXPECT_EQ(panel->ToolButtonUndo()->isEnabled(), s.canUndo);
                EXPECT_EQ(panel->ToolButtonRedo()->isEnabled(), s.canRedo);
                // Undo and redo refill the field; a save leaves what the user typed.
                if (s.op == Op::Undo || s.op == Op::Redo || s.op == Op::NewPanel)
                {
                    EXPECT_EQ(panel->x->text(), s.mapX);
                }
            }
        }
        // A refused check shows its message and nothing else.
        if (std::string(c.name).find("refused") != std::string::npos)
        {
            ASSERT_EQ(f.prompt.Messages().size(), 1u);
            EXPECT_EQ(f.prompt.Messages()[0].title, "错误");
            EXPECT_EQ(f.prompt.Messages()[0].text, "X坐标无效");
        }
        else
        {
            EXPECT_TRUE(f.prompt.Messages().empty());
        }
    }
}

// Save -> Undo -> Redo gives back the map and the model state the save made, for each setting.
TEST(PanelFrame, RoundTripForEachSetting)
{
    struct SettingCase
    {
        const char* name;
        PanelFrameSettings settings;
    };
    // Each entry starts from the default settings and changes only what its name says. The size
    // has to match the highest index assigned below.
    std::vector<SettingCase> cases(6);
    cases[0].name = "defaults";
    cases[1].name = "apply before the new snapshot";
    cases[1].settings.applyBeforeNewSnapshot = true;
    cases[2].name = "restore writes the given keys";
    cases[2].settings.restore = PanelFrameSettings::Restore::WriteGivenKeys;
    cases[3].name = "view state kept";
    cases[3].settings.keepViewState = true;
    cases[4].name = "untrimmed, strong focus, all line edits marked, overview sheet";
    cases[4].settings.trimOnSave = false;
    cases[4].settings.strongFocus = true;
    cases[4].settings.marking = PanelFrameSettings::Marking::AllLineEdits;
    cases[4].settings.styleSheet = PanelParts::StyleSheet::Overview;
    cases[5].name = "more keys left out, null item dropped";
    cases[5].settings.snapshotLeftOut = {QStringLiteral("VertData"), QStringLiteral("Extra")};
    cases[5].settings.nullItem = PanelFrameSettings::NullItem::DropItem;

    for (const SettingCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        PanelFixture f;
        CTestPanel* panel = f.NewPanel(c.settings);
        // Folded before the save, so the round trip also runs with a view state key present in the
        // map.
        if (c.settings.keepViewState)
            panel->Sections().front()->Fold();
        panel->x->setText(QStringLiteral("2.25"));
        // The custom scheme has to be selected, or the width of 3.5 would not be written and the
        // state below would still end in 1.
        panel->scheme->setCurrentIndex(1);
        panel->width->setValue(3.5);
        panel->SaveData();
        ASSERT_EQ(f.item->GetUndoStack().count(), 1);
        // Held by value, so the undo below cannot alter it and the comparison after redo is
        // against the map exactly as the save left it.
        const QVariantMap saved = f.item->GetProperties();
        const QString savedState = f.item->modelState;
        EXPECT_EQ(savedState, QStringLiteral("2.25|环|3.5"));
        // Goes through the stack and not the button, yet the panel must still refill its fields.
        f.item->GetUndoStack().undo();
        EXPECT_EQ(f.item->modelState, QStringLiteral("1.5|环|1"));
        EXPECT_EQ(panel->x->text(), QStringLiteral("1.5"));
        f.item->GetUndoStack().redo();
        // Compares the whole map, including VertData, which the item derives again when the
        // restored values are applied. That is why it can match even for the setting that leaves
        // VertData out of the snapshots.
        EXPECT_EQ(f.item->GetProperties(), saved);
        EXPECT_EQ(f.item->modelState, savedState);
        EXPECT_EQ(panel->width->value(), 3.5);
        if (c.settings.keepViewState)
        {
            EXPECT_EQ(f.item->GetProperties().value(kFoldedSectionsKey).value<QList<int>>(), QList<int>{0});
        }
        // Done last, since under DropItem the panel lets go of its item here; under the other rule
        // it keeps the one it had.
        panel->SetTreeItem(nullptr);
        EXPECT_EQ(panel->GetTreeItem() == nullptr, c.settings.nullItem == PanelFrameSettings::NullItem::DropItem);
        EXPECT_EQ(panel->focusPolicy() == Qt::StrongFocus, c.settings.strongFocus);
    }
}

// The first-use flag clears at the first item, or (a setting) at the first call.
TEST(PanelFrame, FirstUseFlagSetting)
{
    for (auto rule : {PanelFrameSettings::FirstUse::FirstItem, PanelFrameSettings::FirstUse::FirstCall})
    {
        PanelFrameSettings settings;
        settings.firstUse = rule;
        PanelFixture f;
        // Created directly because NewPanel would set the item at once, and the null call has to
        // come first. Declared after the fixture, so it is destroyed before the item it points to.
        CTestPanel panel(settings);
        panel.SetTreeItem(nullptr);
        // After a null item only the FirstCall rule has used up the flag; FirstItem still waits
        // for a real one.
        EXPECT_EQ(panel.IsFirstUse(), rule == PanelFrameSettings::FirstUse::FirstItem);
        panel.SetTreeItem(f.item);
        EXPECT_FALSE(panel.IsFirstUse());
        EXPECT_EQ(panel.x->text(), QStringLiteral("1.5"));
    }
}

// Every number field state, each with its message; nothing is written on a refusal.
TEST(PanelFrame, NumberFieldChecksAtSave)
{
    struct Case
    {
        QString x;
        std::string message; // empty: accepted
    };
    // Blank text counts as empty, not as invalid. "-", "." and "1e" are incomplete numbers, and
    // "1e999" is well formed but beyond the range of a double, so it is refused too, while
    // "1e-300" still fits.
    const Case cases[] = {
        {"", "X坐标为空"},   {"   ", "X坐标为空"}, {"-", "X坐标无效"},     {".", "X坐标无效"},
        {"1e", "X坐标无效"}, {"1e-", "X坐标无效"}, {"1e999", "X坐标无效"}, {"-1e999", "X坐标无效"},
        {"+", "X坐标无效"},  {" 2.5 ", ""},        {"-.5e+3", ""},         {"1e-300", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x.toStdString());
        PanelFixture f;
        CTestPanel* panel = f.NewPanel();
        // Texts set by the program are not validated, like loaded values.
        panel->x->setText(c.x);
        panel->SaveData();
        if (c.message.empty())
        {
            EXPECT_TRUE(f.prompt.Messages().empty());
            // The text itself is stored, only trimmed: " 2.5 " becomes "2.5", and "-.5e+3" is not
            // rewritten as -500.
            EXPECT_EQ(f.item->GetProperties().value("LocationX").toString(), c.x.trimmed());
            continue;
        }
        ASSERT_EQ(f.prompt.Messages().size(), 1u);
        EXPECT_EQ(f.prompt.Messages()[0].title, "错误");
        EXPECT_EQ(f.prompt.Messages()[0].text, c.message);
        EXPECT_EQ(f.item->GetProperties().value("LocationX").toString(), QStringLiteral("1.5"));
        EXPECT_EQ(f.item->GetUndoStack().count(), 0);
        EXPECT_TRUE(f.log.isEmpty());
        EXPECT_EQ(panel->x->text(), c.x); // the field keeps what was typed
    }
    // A blank text field is empty too; the message comes before anything is written.
    PanelFixture f;
    CTestPanel* panel = f.NewPanel();
    // LocationX still holds a valid value, so the one message can only come from the name row.
    panel->name->setText(QStringLiteral("  "));
    panel->SaveData();
    ASSERT_EQ(f.prompt.Messages().size(), 1u);
    EXPECT_EQ(f.prompt.Messages()[0].text, "名称为空");
}

TEST(PanelFrame, FillNeverInsertsKeysAndMarksEmptyFields)
{
    PanelFixture f;
    // Removed before the panel is made, so its first fill meets missing keys. QMap's operator[]
    // would insert a default for them, which the key comparison would catch.
    f.item->GetProperties().remove(QStringLiteral("LocationX"));
    f.item->GetProperties().remove(QStringLiteral("IdVec"));
    const QStringList keys = f.item->GetProperties().keys();
    CTestPanel* panel = f.NewPanel();
    EXPECT_EQ(f.item->GetProperties().keys(), keys);
    EXPECT_EQ(panel->x->text(), QString());
    EXPECT_EQ(panel->x->styleSheet(), QString::fromLatin1(PanelParts::kEmptyFieldStyleSheet));
    // Only the LocationX row passes the marking flag in its binding; the name row is checked at
    // save but never coloured under the default settings.
    EXPECT_TRUE(panel->name->styleSheet().isEmpty()); // not watched
    panel->x->setText(QStringLiteral("1"));
    EXPECT_TRUE(panel->x->styleSheet().isEmpty());
    // The mark follows the text as it changes, without a save, and a lone space counts as empty
    // just as it does in the save check.
    panel->x->setText(QStringLiteral(" "));
    EXPECT_EQ(panel->x->styleSheet(), QString::fromLatin1(PanelParts::kEmptyFieldStyleSheet));
}

// Edits the custom width and colour while scheme 0 is active and saves. Both rows are skipped by
// their writeIf condition, so the map keeps 1.0 and the old colour.
TEST(PanelFrame, DisplaySchemeZeroKeepsCustomKeys)
{
    PanelFixture f;
    CTestPanel* panel = f.NewPanel();
    panel->width->setValue(7.0);
    panel->colour->setCurrentIndex(2);
    panel->SaveData();
    EXPECT_EQ(f.item->GetProperties().value("CustomLineWidth").toDouble(), 1.0);
    EXPECT_EQ(f.item->GetProperties().value("CustomLineColor").value<QVector3D>(), QVector3D(1, 0, 0));
    // Only the scheme changes here. The width that now gets stored is the 7.0 still in the spin
    // box, which shows that the earlier save neither wrote it nor reset the field.
    panel->scheme->setCurrentIndex(1);
    panel->SaveData();
    EXPECT_EQ(f.item->GetProperties().value("CustomLineWidth").toDouble(), 7.0);
    EXPECT_EQ(f.item->GetProperties().value("UseCustomShow").toInt(), 1);
}

TEST(PanelFrame, RepointingSkipsOtherCommandsAndFolds)
{
    PanelFixture f;
    // A plain command sits below the panel's own, so walking the stack to repoint commands has to
    // pass over a type it does not know.
    f.item->GetUndoStack().push(new QUndoCommand(QStringLiteral("other")));
    CTestPanel* first = f.NewPanel();
    first->x->setText(QStringLiteral("9"));
    first->SaveData();
    ASSERT_EQ(f.item->GetUndoStack().count(), 2);
    // The first panel is left alive, so the two have different addresses and the check below can
    // tell which one the command points to.
    f.NewPanel();
    // Index 1 is the save's command, above the foreign one at 0. The cast gives null for another
    // type, and the assertion stops the test before it is used.
    const auto* ours = dynamic_cast<const MGTreeItemPropertyWidgetUndoCommand*>(f.item->GetUndoStack().command(1));
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(ours->GetPanel(), f.panels.back().get());
}

// Stored fold positions: only whole positions of existing sections fold.
TEST(PanelFrame, StoredFoldsAreBoundsChecked)
{
    PanelFrameSettings settings;
    settings.keepViewState = true;
    // The panel has two sections, so 7 and -1 are out of range, 0.5 is not whole and "x" is not a
    // number. QVariant converts "x" to 0, so using the conversion without checking it would fold
    // the front section. The second list is the valid counterpart.
    const QVariantList stored[] = {
        {QVariant(7), QVariant(-1), QVariant(0.5), QVariant(QStringLiteral("x"))},
        {QVariant(0)},
    };
    for (std::size_t i = 0; i < std::size(stored); ++i)
    {
        PanelFixture f;
        f.item->GetProperties().insert(kFoldedSectionsKey, stored[i]);
        CTestPanel* panel = f.NewPanel(settings);
        EXPECT_EQ(panel->Sections().front()->IsFolded(), i == 1);
    }
}

// Folds and the scroll position live in the map outside undo: no save records them, no
// restore takes them away.
TEST(PanelFrame, ViewStateOutsideUndo)
{
    PanelFrameSettings settings;
    settings.keepViewState = true;
    PanelFixture f;
    CTestPanel* panel = f.NewPanel(settings);
    panel->x->setText(QStringLiteral("2"));
    // Saved before anything is folded or scrolled, so the snapshot holds no view state and the
    // later undo has nothing of the kind to put back.
    panel->SaveData();
    ASSERT_EQ(f.item->GetUndoStack().count(), 1);
    panel->Sections().front()->Fold();
    QScrollBar* bar = panel->ScrollArea()->verticalScrollBar();
    // A scroll bar clamps its value to its range, so the range is set by hand to make room for 40.
    bar->setRange(0, 100);
    bar->setValue(40);
    // Refers to the live map, so it shows what folding and scrolling wrote at once, without a
    // save.
    const QVariantMap& map = f.item->GetProperties();
    EXPECT_EQ(map.value(kFoldedSectionsKey).value<QList<int>>(), QList<int>{0});
    EXPECT_EQ(map.value(kScrollPositionKey).toInt(), 40);
    // The view keys have changed since the first save, yet this one must find nothing to record:
    // one command and one log line remain.
    panel->SaveData();
    EXPECT_EQ(f.item->GetUndoStack().count(), 1);
    EXPECT_EQ(f.log.size(), 1);
    // LocationX goes back to "1.5" while both view keys stay, so a restore must carry them over
    // and not simply replace the map.
    f.item->GetUndoStack().undo();
    EXPECT_EQ(f.item->GetProperties().value("LocationX").toString(), QStringLiteral("1.5"));
    EXPECT_EQ(f.item->GetProperties().value(kFoldedSectionsKey).value<QList<int>>(), QList<int>{0});
    EXPECT_EQ(f.item->GetProperties().value(kScrollPositionKey).toInt(), 40);
    // A new panel opens with the stored folds and position.
    CTestPanel* next = f.NewPanel(settings);
    EXPECT_TRUE(next->Sections().front()->IsFolded());
    // The new panel can only take up position 40 once the range admits it, so the stored value has
    // to be applied when the range grows; the test itself sets no value.
    next->ScrollArea()->verticalScrollBar()->setRange(0, 100);
    EXPECT_EQ(next->ScrollArea()->verticalScrollBar()->value(), 40);
}

// The form pattern: tool row at the right with its names, texts, tooltips and icons, the line.
TEST(PanelFrame, FormPattern)
{
    PanelFixture f;
    CTestPanel* panel = f.NewPanel();
    struct Button
    {
        QToolButton* button;
        const char* name;
        QString text;
    };
    // The visible text doubles as the tooltip, so one string per button covers both checks.
    for (const Button& b : {Button{panel->ToolButtonUndo(), "ToolButtonUndo", "撤销"},
                            Button{panel->ToolButtonRedo(), "ToolButtonRedo", "重做"},
                            Button{panel->ToolButtonSave(), "ToolButtonSave", "保存"}})
    {
        ASSERT_NE(b.button, nullptr);
        EXPECT_EQ(b.button->objectName(), QString::fromLatin1(b.name));
        EXPECT_EQ(b.button->text(), b.text);
        EXPECT_EQ(b.button->toolTip(), b.text);
        EXPECT_FALSE(b.button->icon().isNull());
    }
    EXPECT_NE(panel->findChild<QFrame*>(QStringLiteral("line")), nullptr);
    EXPECT_EQ(panel->styleSheet(), PanelParts::StyleSheetText(PanelParts::StyleSheet::Panel));
    EXPECT_FALSE(panel->Sections().front()->IsFolded());
    // Default settings leave the panel without focus; the strong-focus setting is covered by the
    // round trip test.
    EXPECT_EQ(panel->focusPolicy(), Qt::NoFocus);
}

TEST(PanelFrame, MaterialListShowsWithoutWriting)
{
    PanelFixture f;
    MGTreeItemBase manager;
    for (int id : {5, 9})
    {
        auto* child = new MGTreeItemBase(&manager);
        child->setText(0, QStringLiteral("材料%1").arg(id));
        child->GetProperties().insert(QStringLiteral("MatId"), id);
    }
    QComboBox combo;
    PanelMaterialList list(&combo);
    list.Fill(&manager, 9);
    // One entry for "无" plus one per child: 1 + 2 = 3. With no manager only the first remains,
    // which gives the count of 1 further down.
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentText(), QStringLiteral("材料9"));
    EXPECT_EQ(list.Value().toInt(), 9);
    // An unknown id shows "无" and keeps the id until the user picks an entry.
    list.Fill(&manager, 42);
    EXPECT_EQ(combo.currentText(), QStringLiteral("无"));
    // The combo and the value disagree deliberately: saving a panel that merely showed an unknown
    // material must not lose its id.
    EXPECT_EQ(list.Value().toInt(), 42);
    list.Fill(nullptr, 42);
    EXPECT_EQ(combo.count(), 1);
    EXPECT_EQ(list.Value().toInt(), 42);
    list.Fill(&manager, 42);
    combo.setCurrentIndex(1);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
    // sends it by hand. Index 1 is the first child, material 5, and the held 42 gives way to it.
    emit combo.activated(1);
    EXPECT_EQ(list.Value().toInt(), 5);
}

// The same frame serves the read-only overviews and the panels that write each edit at once.
TEST(PanelFrame, OverviewAndWriteOnEditKinds)
{
    {
        PanelFrameSettings overview;
        overview.editable = false;
        overview.styleSheet = PanelParts::StyleSheet::Overview;
        PanelFixture f;
        CTestPanel* panel = f.NewPanel(overview);
        EXPECT_EQ(panel->ToolButtonSave(), nullptr);
        EXPECT_EQ(panel->findChild<QToolButton*>(QStringLiteral("ToolButtonUndo")), nullptr);
        EXPECT_EQ(panel->x->text(), QStringLiteral("1.5"));
        panel->x->setText(QStringLiteral("3"));
        // There are no tool buttons to click, so save and restore are called directly; both must
        // leave the item alone, even when the restore is given an empty map.
        panel->SaveData();
        panel->RestoreData({}, true);
        EXPECT_EQ(f.item->GetProperties().value("LocationX").toString(), QStringLiteral("1.5"));
        EXPECT_EQ(f.item->GetUndoStack().count(), 0);
        EXPECT_TRUE(f.log.isEmpty());
        EXPECT_EQ(panel->styleSheet(), PanelParts::StyleSheetText(PanelParts::StyleSheet::Overview));
    }
    {
        PanelFrameSettings atOnce;
        atOnce.writeOnEdit = true;
        PanelFixture f;
        CTestPanel* panel = f.NewPanel(atOnce);
        const QVariantMap before = f.item->GetProperties();
        EXPECT_EQ(f.item->GetProperties(), before); // filling writes nothing
        panel->x->setText(QStringLiteral("4"));
        panel->showBox->setChecked(false);
        panel->width->setValue(2.0); // scheme 0: the custom width is not written
        EXPECT_EQ(f.item->GetProperties().value("LocationX").toString(), QStringLiteral("4"));
        EXPECT_FALSE(f.item->GetProperties().value("GeoShow").toBool());
        EXPECT_EQ(f.item->GetProperties().value("CustomLineWidth").toDouble(), 1.0);
        // Selected before the width changes, because the condition is tested when the edit
        // arrives: 2.0 above was dropped under scheme 0, and 2.5 now goes through.
        panel->scheme->setCurrentIndex(1);
        panel->width->setValue(2.5);
        EXPECT_EQ(f.item->GetProperties().value("CustomLineWidth").toDouble(), 2.5);
        EXPECT_EQ(f.item->GetUndoStack().count(), 0);
        EXPECT_TRUE(f.log.isEmpty());
    }
}

TEST(PanelFrame, ShownNumbers)
{
    // Widgets need a QApplication, and this test has no fixture to provide one.
    PreShellApp();
    QLineEdit edit;
    QLabel label;
    const PanelFieldBinding number = PanelField::ShownNumber(&edit, QStringLiteral("Area"));
    // The last argument asks for a whole number. Six significant digits turn 123456.789 into
    // "123457" but would show 1234567 as "1.23457e+06", so the count needs all its digits.
    const PanelFieldBinding count = PanelField::ShownNumber(&label, QStringLiteral("Count"), true);
    number.fill(123456.789);
    EXPECT_EQ(edit.text(), QStringLiteral("123457"));
    // An invalid value, as from a missing key, must clear the previous text and not show 0.
    number.fill(QVariant());
    EXPECT_EQ(edit.text(), QString());
    count.fill(1234567);
    EXPECT_EQ(label.text(), QStringLiteral("1234567"));
    EXPECT_EQ(number.form, StoredForm::DisplayOnly);
}

// Custom parameters written at Save: a change of them alone is a change; a refused check
// writes nothing.
TEST(PanelFrame, CustomParametersThroughSave)
{
    PanelFixture f;
    CTestPanel* panel = f.NewPanel();
    // The first save on an empty stack pushes even without edits. Taking it now means the second
    // command can only come from the custom parameters.
    panel->SaveData();
    ASSERT_EQ(f.item->GetUndoStack().count(), 1);
    EXPECT_EQ(f.item->GetProperties().value("CustomVariable").toStringList(), QStringList());
    panel->custom->GroupBox()->setChecked(true);
    // Adds a row with blank cells, which the check at save refuses. The message counts rows and
    // columns from 1, so "第1行1列" is model index (0, 0).
    panel->custom->AddButton()->click();
    EXPECT_TRUE(f.item->GetProperties().value("CustomVariable").toStringList().isEmpty()); // nothing before Save
    panel->SaveData();
    ASSERT_EQ(f.prompt.Messages().size(), 1u);
    EXPECT_EQ(f.prompt.Messages()[0].text, "自定义参数第1行1列值为空");
    EXPECT_EQ(f.item->GetUndoStack().count(), 1);
    panel->custom->Model()->setData(panel->custom->Model()->index(0, 0), QStringLiteral("k"), Qt::EditRole);
    panel->custom->Model()->setData(panel->custom->Model()->index(0, 1), QStringLiteral("2"), Qt::EditRole);
    const int applies = f.item->applies;
    panel->SaveData();
    EXPECT_EQ(f.item->GetUndoStack().count(), 2);
    EXPECT_EQ(f.item->applies, applies + 1);
    // The table is stored flat, row after row, so the one row gives its two cells in column order.
    EXPECT_EQ(f.item->GetProperties().value("CustomVariable").toStringList(), (QStringList{"k", "2"}));
    EXPECT_TRUE(f.item->GetProperties().value("UseCustomVariable").toBool());
    // Returns to the first save, when the list was empty and its flag false, so the row disappears
    // and the group box is unchecked again.
    panel->ToolButtonUndo()->click();
    EXPECT_EQ(panel->custom->Model()->rowCount(), 0);
    EXPECT_FALSE(panel->custom->GroupBox()->isChecked());
}

// The outline: #cccccc, pen 2, along the rectangle moved in by 1, 2, 1, 1.
TEST(PanelFrame, OutlineIsPaintedAtItsInset)
{
    PanelFixture f;
    CTestPanel* panel = f.NewPanel();
    panel->resize(200, 150);
    QImage image(panel->size(), QImage::Format_ARGB32);
    // Black differs from the outline colour, so a pixel the panel leaves unpainted cannot pass for
    // part of the line.
    image.fill(Qt::black);
    // DrawWindowBackground is left out of the flags, so the panel's own background is not painted
    // into the image.
    panel->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QRgb grey = qRgb(0xcc, 0xcc, 0xcc);
    // A pen of width 2 covers the pixel at the line's coordinate and the one before it. The left
    // edge at x = 1 therefore fills 0 and 1, and the top at y = 2 fills 1 and 2. On the 200 by 150
    // panel the right and bottom edges fill the last two columns and rows. Points are taken
    // halfway along each side, away from the corners.
    for (const QPoint p : {QPoint(0, 75), QPoint(1, 75), QPoint(198, 75), QPoint(199, 75), QPoint(100, 1),
                           QPoint(100, 2), QPoint(100, 148), QPoint(100, 149)})
        EXPECT_EQ(image.pixel(p), grey) << p.x() << "," << p.y();
    // Row 0 stays free because the top inset is 2 and not 1; the other two points lie just inside
    // the line and catch a pen that is too wide.
    EXPECT_NE(image.pixel(100, 0), grey);
    EXPECT_NE(image.pixel(3, 75), grey);
    EXPECT_NE(image.pixel(100, 4), grey);
}
} // namespace
