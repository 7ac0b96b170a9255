// The bolt and movable-line branches through the real tree: the movement keys between the panel's
// map and the store, the start-to-end warnings of merges and new groups, and the carried-over
// bolts' item.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "LineGroupFixture.h"

#include "CPreBolt.h"
#include "CPreBoltStoreImpl.h"
#include "CPreModelContext.h"
#include "CPreMovableLine.h"
#include "MGBoltTreeItem.h"
#include "MGMovableLineTreeItem.h"
#include "MovableLineMotion.h"
#include "tree/top/MGBoltManagerTreeItem.h"
#include "tree/top/MGMovableLineMangerTreeItem.h"

#include <QMenu>

#include <array>

namespace
{
// Boxes() joins kind, title and text, so the merge test expects this text after "WOC 警告 ". The
// comparison covers the whole string, line break included, so a change of wording in the dialog
// has to be made here too.
const char* const kMixWarning = "待合并的分组中存在存在移动模式(起点到终点线性插值)，合并后无法恢复。\n是否继续？";

// Reads a line's parameters through the getter of its own mode, so the tests do not depend on how
// a mode lays them out in ModeParameter. Slots the mode does not fill stay zero: mode 4 fills two,
// so a window [2, 6] compares equal to {2, 6, 0, 0, 0, 0}. An unlisted mode gives six zeros. The
// line must not be null, since its mode is read first.
std::array<double, 6> Params(const CPreMovableLine* line)
{
    std::array<double, 6> p{};
    switch (line->MoveMode)
    {
    case 1: CPreMovableLine::GetMode1Parameters(line, p[0], p[1], p[2]); break;
    case 2: CPreMovableLine::GetMode2Parameters(line, p[0], p[1], p[2]); break;
    case 3: CPreMovableLine::GetMode3Parameters(line, p[0], p[1], p[2], p[3], p[4], p[5]); break;
    case 4: CPreMovableLine::GetMode4Parameters(line, p[0], p[1]); break;
    case 5: CPreMovableLine::GetMode5Parameters(line, p[0], p[1], p[2], p[3]); break;
    default: break;
    }
    return p;
}

// Wraps the numbers as a QList<double>, the type the tests read back from "ModeParameter". A
// QVariantList is a different type inside a QVariant, which is why the padding test builds that
// case separately.
QVariant List(std::initializer_list<double> values)
{
    return QVariant::fromValue(QList<double>(values));
}
} // namespace

// Drives the movable-line and bolt managers of one project without a user: the prompt and the
// dialog runner replay what a test queues, and the tests then compare tree, store and recorded
// boxes. Queue the answers before triggering an action, because the action asks for them while it
// runs.
class BoltLinesTest : public ::testing::Test
{
protected:
    // The body runs once the members exist, so the project can be handed their addresses. The two
    // manager pointers are borrowed from the project's root item and are valid only as long as the
    // project is.
    BoltLinesTest()
    {
        RegisterPreFileFormats();
        project.SetPrompt(&prompt);
        project.SetDialogRunner(&dialogs);
        project.SetGraphicsWidget(&view);
        project.SetPropertyDock(&dock);
        movable = project.GetRootItem()->GetMovableLineManager();
        bolts = project.GetRootItem()->GetBoltManager();
    }
    // A destructor body runs before the members are destroyed. Objects waiting on deleteLater
    // therefore go here, while the project, view and prompt still exist; a null receiver means the
    // pending deletions of all objects are handled.
    ~BoltLinesTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    CPreModel& Model() { return *project.GetModel(); }
    CPreMovableLineStore& Lines() { return Model().GetMovableLineStore(); }
    // Looks the action up by its visible text; a missing key yields a null pointer. The fatal
    // assertion leaves just this helper, so after a wrong text the calling test goes on and its
    // later checks fail as well.
    void Trigger(MGLineGroupManagerTreeItem* manager, const char* text)
    {
        QAction* action = manager->GetActionMap().value(QString::fromUtf8(text));
        ASSERT_NE(action, nullptr) << text;
        action->trigger();
    }
    // A movable-line group of two lines at x, in the given mode (4: as read from a file, with
    // the window [p0, p1]).
    MGMovableLineTreeItem* MovableGroup(float x, int mode, std::array<double, 4> p, int material = -1)
    {
        // Two horizontal segments of length 1, at y = 0 and y = 1. The new group's item is then
        // picked up as the manager's last child, which relies on new items being appended.
        movable->CreateGroupFromSegments({x, 0, x + 1, 0, x, 1, x + 1, 1});
        auto* item = dynamic_cast<MGMovableLineTreeItem*>(movable->child(movable->childCount() - 1));
        const int g = item->GroupId();
        if (material >= 0)
            Lines().SetGroupMaterial(g, material);
        // Modes 1 and 2 go through the store and use three of the four values. Any mode not listed
        // here leaves the group as it was created.
        switch (mode)
        {
        case 1: Lines().SetGroupMode1(g, p[0], p[1], p[2]); break;
        case 2: Lines().SetGroupMode2(g, p[0], p[1], p[2]); break;
        case 4:
            for (CPreMovableLine* line : Lines().GetMovableLinesOfGroup(g))
            {
                // Mode 4 is written on each line directly. The window goes into slots 0 and 3, so
                // {1, 3} is stored as {1, 0, 0, 3, 0, 0}, while Params() reads it back as 1 and 3.
                // The velocities are updated after both fields are set, since they are to match
                // the new mode and window.
                line->MoveMode = 4;
                line->ModeParameter = {p[0], 0.0, 0.0, p[1], 0.0, 0.0};
                line->UpdateVelocities();
            }
            break;
        default: break;
        }
        // The lines were changed behind the item's back, so the item is refreshed. Without this
        // its property map would still describe the group as it was first created, and tests that
        // start from GetProperties() would begin with old values.
        item->UpdateMovableLineGroup();
        return item;
    }
    // Gives null for an index out of range as well as for a child of another type.
    MGMovableLineTreeItem* MovableItem(int i) const { return dynamic_cast<MGMovableLineTreeItem*>(movable->child(i)); }
    std::vector<CPreMovableLine*> LinesOf(const MGLineGroupTreeItem* item) { return Lines().GetMovableLinesOfGroup(item->GroupId()); }
    // Flattens the recorded messages to "kind title text" in the order they appeared, so one
    // comparison covers number, order and wording. WOC, the warning with OK and Cancel, is kept
    // apart from the plain warning W; a kind not named here, such as a question, becomes Q.
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> boxes;
        for (const auto& r : prompt.Messages())
        {
            const char* kind = r.kind == CScriptedPrompt::Kind::Information      ? "I"
                               : r.kind == CScriptedPrompt::Kind::Critical        ? "C"
                               : r.kind == CScriptedPrompt::Kind::WarningOkCancel ? "WOC"
                               : r.kind == CScriptedPrompt::Kind::Warning         ? "W"
                                                                                  : "Q";
            boxes.push_back(std::string(kind) + " " + r.title + " " + r.text);
        }
        return boxes;
    }

    // First member, so the application exists before the dock and the project widget are
    // constructed: Qt needs a QApplication before a widget is made.
    QApplication& app = PreShellApp();
    QTemporaryDir temp;
    // A fatal failure in SetUp keeps the test body from running, so no test writes to a directory
    // that could not be made.
    void SetUp() override { ASSERT_TRUE(temp.isValid()) << temp.errorString().toStdString(); }
    CScriptedPrompt prompt;
    CFunctionDialogRunner dialogs;
    CCountingView view;
    MGDock dock{QStringLiteral("属性窗口")};
    // Declared after the prompt, dialogs, view and dock it is given pointers to. Members are
    // destroyed in reverse order, so the project goes first and does not outlive them.
    MGProjectWidget project;
    MGLineGroupManagerTreeItem* movable = nullptr;
    MGBoltManagerTreeItem* bolts = nullptr;
};

// --- movement keys between map and store ------------------------------------------------------

TEST(MovableLineMotion, AnEmptyGroupShowsTheDefaultsAndShortParameterListsArePadded)
{
    QVariantMap map;
    // A null line stands for a group without lines. The map still gets a full set of keys: mode
    // -1, eight zero parameters, no load, load direction y = 1 and the window from 0 to 1e30.
    WriteMotionToMap(MotionOfLine(nullptr), map);
    EXPECT_EQ(map.value("MoveMode").toInt(), -1);
    EXPECT_EQ(map.value("ModeParameter").value<QList<double>>(), QList<double>(8, 0.0));
    EXPECT_FALSE(map.value("UseModeLoad").toBool());
    EXPECT_EQ(map.value("ModeLoadVy").toDouble(), 1.0);
    EXPECT_EQ(map.value("StartTime").toDouble(), 0.0);
    EXPECT_EQ(map.value("EndTime").toDouble(), 1e30);

    // Shorter lists (also none at all, or a list of variants) are read as padded with zeros.
    const struct
    {
        QVariant parameters;
        // The reader returns eight slots whatever the input length. Two values become {4, 5, 0, 0,
        // 0, 0, 0, 0}, and of ten values the first eight are kept.
        std::array<double, 8> expected;
    } cases[] = {
        {List({1, 2, 3}), {1, 2, 3, 0, 0, 0, 0, 0}},
        {List({}), {}},
        {QVariant(), {}},
        {QVariantList{4.0, 5.0}, {4, 5, 0, 0, 0, 0, 0, 0}},
        {List({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto& c : cases)
    {
        QVariantMap in{{"MoveMode", 3}, {"ModeParameter", c.parameters}};
        EXPECT_EQ(MotionFromMap(in).parameters, c.expected) << c.parameters.toString().toStdString();
    }
}

TEST_F(BoltLinesTest, ApplyPropertiesMakesTheStoreCallsOfEachMode)
{
    const struct
    {
        const char* what;
        // A case states what is laid over the item's current properties and what each line of the
        // group must then hold.
        int startMode; // the group's mode before (4: a start-to-end group over [1, 3])
        QVariantMap map;
        int mode;
        std::array<double, 6> params;
        // The expected time window; 0 to 1e30 is the one the defaults show for a group without
        // lines. A window whose start equals its end, 4 to 4 in one case, must leave the old one
        // in place.
        double start, end;
        bool load;
        // The expected load components, which are size times unit direction: size 4 with direction
        // (0, -2) is normalised to (0, -1) and gives (0, -4). The refreshed item then shows 4 and
        // (0, -1), not the -2 that was typed.
        double lx, ly;
    } cases[] = {
        {"mode 1", 1, {{"MoveMode", 1}, {"ModeParameter", List({5, 0, 1, 0, 0, 0, 0, 0})}}, 1, {5, 0, 1}, 0, 1e30, false, 0, 0},
        {"mode 2", 1, {{"MoveMode", 2}, {"ModeParameter", List({0.5, 1, 2})}}, 2, {0.5, 1, 2}, 0, 1e30, false, 0, 0},
        {"mode 3, three values padded", 1, {{"MoveMode", 3}, {"ModeParameter", List({1, 2, 30})}}, 3, {1, 2, 30, 0, 0, 0}, 0, 1e30, false, 0, 0},
        {"mode 5 with a load", 1,
         {{"MoveMode", 5}, {"ModeParameter", List({2, 1, 0, 9})}, {"UseModeLoad", true}, {"ModeLoad", 4.0}, {"ModeLoadVx", 0.0}, {"ModeLoadVy", -2.0}},
         5, {2, 1, 0, 9}, 0, 1e30, true, 0, -4},
        {"mode 4 leaves other modes", 1, {{"MoveMode", 4}, {"ModeParameter", List({2, 6})}}, 1, {1, 3, 0}, 0, 1e30, false, 0, 0},
        {"mode 4 re-times start-to-end lines", 4, {{"MoveMode", 4}, {"ModeParameter", List({2, 6})}}, 4, {2, 6}, 0, 1e30, false, 0, 0},
        {"a window", 1, {{"MoveMode", 1}, {"ModeParameter", List({10, 0, -1})}, {"StartTime", 1.0}, {"EndTime", 4.0}}, 1, {10, 0, -1}, 1, 4, false, 0, 0},
        {"start not before end leaves the window", 1, {{"MoveMode", 1}, {"ModeParameter", List({10, 0, -1})}, {"StartTime", 4.0}, {"EndTime", 4.0}}, 1, {10, 0, -1}, 0, 1e30, false, 0, 0},
        {"a load without direction clears it", 1,
         {{"MoveMode", 1}, {"ModeParameter", List({10, 0, -1})}, {"UseModeLoad", true}, {"ModeLoad", 4.0}, {"ModeLoadVx", 0.0}, {"ModeLoadVy", 0.0}},
         1, {10, 0, -1}, 0, 1e30, false, 0, 0},
    };
    // Each case gets its own group 10 further along x. The earlier groups stay, so a case also
    // runs with other groups in the store.
    float x = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        MGMovableLineTreeItem* item = MovableGroup(x += 10, c.startMode, {1, 3});
        // Starts from a copy of what the item shows and replaces the case's own keys, so the map
        // passed on is a full one, as if a few fields had been edited in the panel.
        QVariantMap map = item->GetProperties();
        for (auto it = c.map.begin(); it != c.map.end(); ++it)
            map.insert(it.key(), it.value());
        // The comma puts both removals under the if. The start-to-end case states no window keys,
        // so the ones the item shows are taken out and are not applied together with the new mode
        // parameters.
        if (c.startMode == 4 && !c.map.contains("StartTime"))
            map.remove("StartTime"), map.remove("EndTime");
        item->SetProperties(map);
        item->ApplyProperties();
        for (const CPreMovableLine* line : LinesOf(item))
        {
            EXPECT_EQ(line->MoveMode, c.mode);
            EXPECT_EQ(Params(line), c.params);
            // Start values that differ from the expected ones, so a getter that writes nothing is
            // noticed. The load components are compared only where a load is expected.
            double s = -1, e = -1, lx = 9, ly = 9;
            CPreMovableLine::GetTimeRange(line, s, e);
            EXPECT_EQ(s, c.start);
            EXPECT_EQ(e, c.end);
            EXPECT_EQ(CPreMovableLine::HasModeLoad(line), c.load);
            CPreMovableLine::GetModeLoad(line, lx, ly);
            if (c.load)
            {
                EXPECT_EQ(std::make_pair(lx, ly), std::make_pair(c.lx, c.ly));
            }
        }
        // The refresh shows what the store holds.
        const QVariantMap& shown = item->GetProperties();
        EXPECT_EQ(shown.value("MoveMode").toInt(), c.mode);
        // The map holds eight entries for each mode, although Params() reads six at most.
        EXPECT_EQ(shown.value("ModeParameter").value<QList<double>>().size(), 8);
        EXPECT_EQ(shown.value("UseModeLoad").toBool(), c.load);
        if (c.load)
        {
            EXPECT_EQ(shown.value("ModeLoad").toDouble(), 4.0);
            EXPECT_EQ(shown.value("ModeLoadVx").toDouble(), 0.0);
            EXPECT_EQ(shown.value("ModeLoadVy").toDouble(), -1.0);
        }
    }
}

TEST_F(BoltLinesTest, AnEmptyGroupItemShowsNoLinesAndNoMode)
{
    // The group is made in the store alone and then announced to the manager, which is how an item
    // without lines comes about. Its range must read 0 and its motion keys must equal the defaults
    // for a null line.
    const int g = Lines().AddGroup("外部");
    movable->OnGroupCreated(g);
    MGMovableLineTreeItem* item = MovableItem(0);
    ASSERT_NE(item, nullptr);
    const QVariantMap& map = item->GetProperties();
    EXPECT_EQ(map.value("MovableLineNum").toInt(), 0);
    EXPECT_EQ(map.value("MoveMode").toInt(), -1);
    EXPECT_EQ(map.value("ModeParameter").value<QList<double>>(), QList<double>(8, 0.0));
    EXPECT_EQ(map.value("ModeLoadVy").toDouble(), 1.0);
    EXPECT_EQ(map.value("StartTime").toDouble(), 0.0);
    EXPECT_EQ(map.value("EndTime").toDouble(), 1e30);
    EXPECT_EQ(map.value("RangeXmax").toDouble(), 0.0);
    EXPECT_EQ(map.value("GeoShowType").toInt(), 4);
    EXPECT_EQ(item->GetTypeName().toStdString(), "可动线");
}

// --- merges and new groups --------------------------------------------------------------------

TEST_F(BoltLinesTest, MovableLineMergesFollowTheModesOfTheChosenGroups)
{
    const struct
    {
        const char* what;
        int modeA;
        std::array<double, 4> a;
        int modeB;
        std::array<double, 4> b;
        bool aFirst;     // chosen order
        // The warning is due when start-to-end lines (mode 4) meet another mode. After OK the
        // other mode wins in either chosen order, here {5, 0, 1}. Two mode 4 groups merge without
        // a question and keep the first one's times {1, 3}; two groups of mode 2 take the
        // parameters of the last chosen, {0.25, 0, 2}.
        int answer;      // -1: no warning expected; 0 Cancel; 1 OK
        int mergedMode;
        std::array<double, 6> merged;
    } cases[] = {
        {"直线运动 then 起点到终点, OK", 1, {5, 0, 1}, 4, {1, 3}, true, 1, 1, {5, 0, 1}},
        {"起点到终点 then 直线运动, OK", 1, {5, 0, 1}, 4, {1, 3}, false, 1, 1, {5, 0, 1}},
        {"直线运动 and 起点到终点, Cancel", 1, {5, 0, 1}, 4, {1, 3}, true, 0, 0, {}},
        {"two 起点到终点 groups take the first one's times", 4, {1, 3}, 4, {0, 5}, true, -1, 4, {1, 3}},
        {"two 往复运动 groups take the last chosen", 2, {0.5, 1, 0}, 2, {0.25, 0, 2}, true, -1, 2, {0.25, 0, 2}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        prompt.ClearRecords();
        // Both groups carry material 3, so the -1 checked on the merged group shows that a merge
        // drops the material even when the sources agree on it.
        MGMovableLineTreeItem* a = MovableGroup(0, c.modeA, c.a, 3);
        MGMovableLineTreeItem* b = MovableGroup(10, c.modeB, c.b, 3);
        const QString ta = a->text(0), tb = b->text(0);
        const QStringList before = ChildTexts(movable);
        // An answer is queued only where a warning is expected, so none is left over for the next
        // case.
        if (c.answer >= 0)
            prompt.QueueAnswer(c.answer == 1);
        // The names are passed in the order of choosing, which decides whose parameters win when
        // the modes are equal.
        dialogs.Queue(MergeRun(c.aFirst ? QStringList{ta, tb} : QStringList{tb, ta}, QStringLiteral("合并")));
        Trigger(movable, "合并可动线");
        if (c.answer == -1)
            EXPECT_EQ(Boxes(), std::vector<std::string>{});
        else
            EXPECT_EQ(Boxes(), std::vector<std::string>{std::string("WOC 警告 ") + kMixWarning});
        if (c.answer == 0)
        {
            EXPECT_EQ(ChildTexts(movable), before);
            EXPECT_EQ(Lines().GetGroupMoveMode(a->GroupId()), c.modeA);
            EXPECT_EQ(Lines().GetGroupMoveMode(b->GroupId()), c.modeB);
        }
        else
        {
            ASSERT_EQ(movable->childCount(), 1);
            MGMovableLineTreeItem* merged = MovableItem(0);
            EXPECT_EQ(LinesOf(merged).size(), 4u);
            for (const CPreMovableLine* line : LinesOf(merged))
            {
                EXPECT_EQ(line->MoveMode, c.mergedMode);
                EXPECT_EQ(Params(line), c.merged);
            }
            EXPECT_EQ(merged->GetProperties().value("MatId").toInt(), -1);
            EXPECT_EQ(merged->GetProperties().value("MoveMode").toInt(), c.mergedMode);
        }
        // The next case counts children from zero, and a cancelled merge leaves two. The name is
        // released first, while the child can still be asked for its text; takeChild then hands
        // the item to the caller, who has to delete it.
        while (movable->childCount() > 0)
        {
            movable->RemoveChildName(movable->child(0)->text(0));
            delete movable->takeChild(0);
        }
    }
}

TEST_F(BoltLinesTest, SelectedLinesOfDifferentModesMakeAStoppedGroup)
{
    // The sources differ in mode and material. The new group gets mode 1 with {0, 1, 0}, the
    // parameters of neither, and material 7, that of the first source group.
    MGMovableLineTreeItem* a = MovableGroup(0, 1, {5, 0, 1}, 7);
    MGMovableLineTreeItem* b = MovableGroup(10, 2, {0.5, 1, 0}, 8);
    Lines().SelectAll(a->GroupId());
    Lines().SelectAll(b->GroupId());
    Trigger(movable, "已选可动线添加至新分组");
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    // The two emptied groups keep their items, so the new one is the third child, at index 2.
    ASSERT_EQ(movable->childCount(), 3);
    MGMovableLineTreeItem* made = MovableItem(2);
    ASSERT_EQ(LinesOf(made).size(), 4u);
    for (const CPreMovableLine* line : LinesOf(made))
    {
        EXPECT_EQ(line->MoveMode, 1);
        EXPECT_EQ(Params(line), (std::array<double, 6>{0, 1, 0}));
        EXPECT_EQ(line->MaterialId, 7);
    }

    // With start-to-end lines among others the move asks first; Cancel changes nothing.
    MGMovableLineTreeItem* c = MovableGroup(20, 4, {1, 3});
    Lines().SelectAll(c->GroupId());
    Lines().SelectAll(made->GroupId());
    // No answer is queued this time, and the prompt left without one counts as Cancel. The four
    // children afterwards are a, b, made and c: no fifth group appears and the lines stay where
    // they were.
    Trigger(movable, "已选可动线添加至新分组");
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].kind, CScriptedPrompt::Kind::WarningOkCancel);
    EXPECT_EQ(prompt.Messages()[0].title, "警告");
    EXPECT_EQ(movable->childCount(), 4);
    EXPECT_EQ(LinesOf(c).size(), 2u);
    EXPECT_EQ(LinesOf(made).size(), 4u);
}

TEST_F(BoltLinesTest, MovableLineManagerKeepsItsExportOutOfTheMenu)
{
    QAction* exportAction = movable->GetActionMap().value("导出可动线");
    ASSERT_NE(exportAction, nullptr);
    EXPECT_EQ(exportAction->toolTip().toStdString(), "导出可动线");
    exportAction->trigger();
    EXPECT_TRUE(prompt.Records().empty()) << "the action does nothing";
    // The refusals are exact.
    Trigger(movable, "几何选择可动线");
    MovableGroup(0, 1, {5, 0, 1});
    movable->child(0)->setCheckState(0, Qt::Unchecked);
    Trigger(movable, "几何选择可动线");
    movable->child(0)->setCheckState(0, Qt::Checked);
    Trigger(movable, "几何选择可动线");
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"C 错误 可动线数量为0", "C 错误 当前激活的子节点数量为0",
                                                 "C 错误 封闭几何数量小于0"}));
}

TEST_F(BoltLinesTest, AMovableLineGroupExportedToMlImportsBackWithItsModes)
{
    MGMovableLineTreeItem* a = MovableGroup(0, 2, {0.5, 1, 2});
    const std::string path = QDir(temp.path()).filePath("group.ml").toStdString();
    prompt.QueueFileName(path);
    a->OnExport();
    ASSERT_FALSE(prompt.Records().empty());
    EXPECT_EQ(prompt.Records()[0].text, "dxf文件(*.dxf);;geoline文件(*.geoline);;ml文件(*.ml);;vtk文件(*.vtk)");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"I 导出成功 已成功导出至" + path});
    // Cleared between export and import, so that record 0 below is the import's file dialog and
    // not the earlier save dialog.
    prompt.ClearRecords();
    prompt.QueueFileName(path);
    prompt.QueueFileName("");
    Trigger(movable, "导入可动线");
    ASSERT_FALSE(prompt.Records().empty());
    EXPECT_EQ(prompt.Records()[0].title, "选择可动线数据文件");
    EXPECT_EQ(prompt.Records()[0].text,
              "可动线文件(*.dxf *.geoline *.ml);;dxf文件(*.dxf);;geoline文件(*.geoline);;ml文件(*.ml)");
    ASSERT_EQ(movable->childCount(), 2);
    // Compared pair by pair, so the file has to keep the order of the lines as well as
    // coordinates, mode and parameters. The imported group is a second child; the exported one
    // stays.
    const auto original = LinesOf(a);
    const auto imported = LinesOf(MovableItem(1));
    ASSERT_EQ(imported.size(), original.size());
    for (std::size_t i = 0; i < imported.size(); ++i)
    {
        EXPECT_EQ(imported[i]->X1, original[i]->X1);
        EXPECT_EQ(imported[i]->Y2, original[i]->Y2);
        EXPECT_EQ(imported[i]->MoveMode, 2);
        EXPECT_EQ(Params(imported[i]), Params(original[i]));
    }
}

// A bolt batch export and a movable-line group export that write nothing show only the error.
TEST_F(BoltLinesTest, ExportsThatWriteNothingShowNoSuccess)
{
    MGMovableLineTreeItem* group = MovableGroup(0, 1, {1, 1, 0});
    // The bolt group is filled in the store first and announced afterwards, so its item already
    // finds the bolt when it is made.
    const int bolts0 = Model().GetBoltStore().AddGroup("B");
    Model().GetBoltStore().AddBolt(0, 0, 1, 0, bolts0);
    bolts->OnGroupCreated(bolts0);
    ASSERT_EQ(bolts->childCount(), 1);
    const QString boltGroup = bolts->child(0)->text(0);
    // Two ways to fail: an extension that no format handles, and a known extension in a directory
    // that does not exist, so the file cannot be opened.
    const std::string unknown = QDir(temp.path()).filePath("x.txt").toStdString();
    const std::string unwritable = QDir(temp.path()).filePath("missing/x.geoline").toStdString();
    const struct
    {
        const char* what;
        std::string path;
        std::string box; // the start of the only box
    } cases[] = {
        {"movable, no format", unknown, "C 错误 不支持导出此文件格式: " + unknown},
        {"movable, cannot open", unwritable, "C 错误 无法打开文件:"},
        {"bolts, no format", unknown, "C 错误 不支持导出此文件格式: " + unknown},
        {"bolts, cannot open", unwritable, "C 错误 无法打开文件:"},
    };
    for (const auto& c : cases)
    {
        prompt.ClearRecords();
        prompt.QueueFileName(c.path);
        // rfind with position 0 tests whether the text begins with the word, so the wording of
        // `what` decides which export runs. A new case has to begin with "movable" to reach the
        // group item; others go through the bolt manager's batch dialog.
        if (std::string(c.what).rfind("movable", 0) == 0)
            group->OnExport();
        else
        {
            dialogs.Queue(ExportRun({boltGroup}));
            Trigger(bolts, "导出杆单元");
        }
        // Only error and information boxes are counted: exactly one must remain, and its text must
        // begin as the case says. A success notice after the error would make it two.
        std::vector<std::string> boxes;
        for (const std::string& box : Boxes())
            if (box.rfind("C ", 0) == 0 || box.rfind("I ", 0) == 0)
                boxes.push_back(box);
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes[0].substr(0, c.box.size()), c.box) << c.what;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(c.path))) << c.what;
    }
}

// Groups the store refuses to merge (two empty groups) keep their items, and the refusal is told.
TEST_F(BoltLinesTest, GroupsTheStoreRefusesToMergeKeepTheirItems)
{
    for (const char* name : {"E1", "E2"})
        movable->OnGroupCreated(Lines().AddGroup(name));
    ASSERT_EQ(movable->childCount(), 2);
    const QString first = movable->child(0)->text(0), second = movable->child(1)->text(0);
    const int firstId = MovableItem(0)->GroupId(), secondId = MovableItem(1)->GroupId();
    // With neither group in start-to-end mode the last chosen goes first, so choosing E1 and then
    // E2 names E2 before E1 in the box.
    dialogs.Queue(MergeRun({first, second}, QStringLiteral("M")));
    Trigger(movable, "合并可动线");
    ASSERT_GE(movable->childCount(), 2);
    EXPECT_EQ(movable->child(0)->text(0), first);
    EXPECT_EQ(movable->child(1)->text(0), second);
    EXPECT_EQ(MovableItem(0)->GroupId(), firstId);
    EXPECT_EQ(MovableItem(1)->GroupId(), secondId);
    // -1 is what the lookup gives for an unknown name, so both groups must still be found in the
    // store and not just in the tree.
    EXPECT_NE(Lines().GetGroupId(first.toStdString()), -1);
    EXPECT_NE(Lines().GetGroupId(second.toStdString()), -1);
    // Named in merge order: the last chosen group not in start-to-end mode goes first.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"C 错误 以下分组未能合并，已保留: " + second.toStdString() + "、" +
                                                first.toStdString()});
}

// --- bolts ------------------------------------------------------------------------------------

TEST_F(BoltLinesTest, CarriedOverBoltsHaveTheirOwnItemThatEveryOperationPassesBy)
{
    // Stand-in for a model file with carried-over bolts: one whole, one broken in two.
    CPreOldBolt whole;
    whole.IntegerValues = {7, 1, 9};
    // Each state value tells its own index: 103 in the drawing data below comes from
    // StateValues[3].
    for (int i = 0; i < 19; ++i)
        whole.StateValues[i] = 100 + i;
    CPreOldBolt broken = whole;
    broken.IntegerValues[1] = 0;
    broken.PieceMarker = -1;
    Model().GetContext()->bolts->AppendOldBolt(whole);
    Model().GetContext()->bolts->AppendOldBolt(broken);
    const int g = Model().GetBoltStore().AddGroup("外部");
    Model().GetBoltStore().AddBolt(0, 0, 1, 0, g);
    // Tells the tree that the stores were filled without it. The item of the carried-over bolts is
    // made on this notice and stands after the ordinary group.
    Model().NotifyStoresReloaded();

    ASSERT_EQ(ChildTexts(bolts), (QStringList{"外部", "历史锚杆数据"}));
    MGOldBoltTreeItem* old = bolts->FindOldBoltItem();
    ASSERT_NE(old, nullptr);
    // Five numbers a segment: two end points and a flag. The whole bolt is one segment from values
    // 3 and 4 to 5 and 6, with flag 1. The broken one gives two: from 3 and 4 to 7 and 8, and from
    // 5 and 6 to 9 and 10, both with flag 0.
    EXPECT_EQ(old->GetProperties().value("VertData").value<QList<float>>(),
              (QList<float>{103, 104, 105, 106, 1, 103, 104, 107, 108, 0, 105, 106, 109, 110, 0}));
    // The range spans the pieces too: x runs over 103, 105, 107 and 109, and y reaches 110 at the
    // end of the last piece.
    EXPECT_EQ(old->GetProperties().value("RangeXmin").toDouble(), 103.0);
    EXPECT_EQ(old->GetProperties().value("RangeYmax").toDouble(), 110.0);
    EXPECT_TRUE(old->GetProperties().value("OldBolt").toBool());
    EXPECT_EQ(old->GetTypeName().toStdString(), "锚杆");

    // Selections, new group and delete selected pass it by; it is still drawn after them.
    for (const char* action : {"全选杆单元", "反选杆单元", "全选杆单元", "已选杆单元添加至新分组", "清除已选杆单元",
                               "全选杆单元", "删除已选杆单元"})
        Trigger(bolts, action);
    // After the last action the ordinary bolt is gone, while both carried-over bolts and their
    // three segments (15 numbers) are left.
    EXPECT_EQ(Model().GetBoltStore().GetOldBoltCount(), 2);
    EXPECT_EQ(old->GetProperties().value("VertData").value<QList<float>>().size(), 15);
    EXPECT_EQ(Model().GetBoltStore().GetBoltCount(), 0);

    // The merge counts it, but offers only groups; export offers only groups.
    for (int i = bolts->childCount() - 1; i >= 0; --i)
        if (bolts->child(i) != old)
        {
            bolts->RemoveChildName(bolts->child(i)->text(0));
            delete bolts->takeChild(i);
        }
    QStringList offered;
    // Notes the names on offer and then rejects the dialog, so the merge is inspected without
    // being carried out. The list is captured by reference and is filled while the action below
    // runs.
    dialogs.Queue([&](QDialog& dialog) {
        for (int i = 0; i < dialog.findChild<QListWidget*>("listWidgetAllGroup")->count(); ++i)
            offered << dialog.findChild<QListWidget*>("listWidgetAllGroup")->item(i)->text();
        return int(QDialog::Rejected);
    });
    // One group plus the carried-over item makes two children. That is enough for the merge to
    // open its dialog instead of refusing for too few groups, although just one name can be
    // chosen.
    Model().GetBoltStore().AddGroup("B");
    bolts->OnGroupCreated(Model().GetBoltStore().GetGroupId("B"));
    Trigger(bolts, "合并杆单元");
    EXPECT_EQ(offered.size(), 1) << "only the group is offered";
    EXPECT_FALSE(offered.contains("历史锚杆数据"));
    EXPECT_EQ(Boxes(), std::vector<std::string>{});

    // Renaming changes only its text; deleting it clears the carried-over bolts.
    QTreeWidgetItem* item = old;
    item->setText(0, "旧的");
    old->OnRename();
    EXPECT_EQ(Model().GetBoltStore().GetOldBoltCount(), 2);
    // takeChild gives up the tree's ownership, hence the delete. Unlike the rename, this reaches
    // the data: the store's count drops to zero and the manager no longer finds such an item.
    bolts->takeChild(bolts->indexOfChild(old));
    delete old;
    EXPECT_EQ(Model().GetBoltStore().GetOldBoltCount(), 0);
    EXPECT_EQ(bolts->FindOldBoltItem(), nullptr);
}

TEST_F(BoltLinesTest, BoltMergeKeepsTheFirstMaterialAndTakesAFreeName)
{
    CPreBoltStore& store = Model().GetBoltStore();
    // Seven values hold one full segment of four; the remaining three make no second bolt.
    bolts->CreateGroupFromSegments({0, 0, 1, 0, 2, 2, 3});
    bolts->CreateGroupFromSegments({5, 0, 6, 0});
    ASSERT_EQ(ChildTexts(bolts), (QStringList{"杆单元1", "杆单元2"}));
    auto* first = dynamic_cast<MGBoltTreeItem*>(bolts->child(0));
    auto* second = dynamic_cast<MGBoltTreeItem*>(bolts->child(1));
    EXPECT_EQ(store.GetGroupBoltCount(first->GroupId()), 1) << "trailing values are ignored";
    store.SetGroupMaterial(first->GroupId(), 4);
    store.SetGroupMaterial(second->GroupId(), 9);
    // 杆单元2 is chosen first, yet the merged bolts must carry material 4, that of 杆单元1. The typed
    // name still belongs to a group being merged, so the first free number is appended: 杆单元1
    // becomes 杆单元11.
    dialogs.Queue(MergeRun({"杆单元2", "杆单元1"}, "杆单元1"));
    Trigger(bolts, "合并杆单元");
    ASSERT_EQ(ChildTexts(bolts), QStringList{"杆单元11"});
    auto* merged = dynamic_cast<MGBoltTreeItem*>(bolts->child(0));
    for (const CPreBolt* bolt : store.GetBoltsOfGroup(merged->GroupId()))
        EXPECT_EQ(bolt->MaterialId, 4);
    EXPECT_EQ(merged->GetProperties().value("MatId").toInt(), 4);
    EXPECT_EQ(bolts->GetTypeName().toStdString(), "锚杆分组管理");

    // The refusals are exact; the group item's export does nothing.
    merged->OnExport();
    Trigger(bolts, "几何选择杆单元");
    while (bolts->childCount() > 0)
        delete bolts->takeChild(0);
    Trigger(bolts, "导出杆单元");
    Trigger(bolts, "几何选择杆单元");
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"C 错误 封闭几何数量小于0", "C 错误 杆单元数量为0",
                                                 "C 错误 杆单元数量为0"}));
    // One title in total, so the refused actions opened no dialog.
    EXPECT_EQ(dialogs.titles, std::vector<QString>{"合并杆单元分组"});
}

TEST(BoltLineFilters, AreExact)
{
    RegisterPreFileFormats();
    CPreModel model;
    // The combined pattern comes first and each format follows by itself, in the order of the
    // store's list. Bolts have two formats here, while movable lines also have ml.
    EXPECT_EQ(LineImportFilter("杆单元", model.GetBoltStore().ListImportExtensions()).toStdString(),
              "杆单元文件(*.dxf *.geoline);;dxf文件(*.dxf);;geoline文件(*.geoline)");
    EXPECT_EQ(LineImportFilter("可动线", model.GetMovableLineStore().ListImportExtensions()).toStdString(),
              "可动线文件(*.dxf *.geoline *.ml);;dxf文件(*.dxf);;geoline文件(*.geoline);;ml文件(*.ml)");
}
