// The line-group managers and group items of fixed lines and joints, through the real tree.
#include "LineGroupFixture.h"

#include "CPreJoint.h"
#include "LineGroupKinds.h"
#include "SegmentImport.h"
#include "MGFixedLineTreeItem.h"
#include "MGJointTreeItem.h"
#include "TreeDialogParts.h"
#include "frame/MGRibbonBar.h"
#include "frame/MGRibbonGroup.h"
#include "frame/MGRibbonPage.h"
#include "CDataStream.h"
#include "tree/top/MGMaterialTopTreeItem.h"
#include "MGMaterialManagerTreeItem.h"

#include <QFile>
#include <QVector3D>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sys/wait.h>

namespace
{
// Asks a model of its own for the list. The result is returned by value, since the model is gone
// when the function returns.
std::vector<std::string> FixedExport()
{
    CPreModel model;
    return model.GetFixedLineStore().ListExportExtensions();
}
} // namespace

TEST(LineGroupFilters, AreBuiltFromTheExtensionLists)
{
    // Comes before the table because the filters are computed while the table is being filled.
    RegisterPreFileFormats();
    CPreModel model;
    const struct
    {
        // Import filters open with one entry that combines all patterns, and export filters do
        // not. vtk appears just for export, and joints lack ml in both directions. An empty list
        // gives an empty filter, not an entry without patterns.
        QString got;
        const char* expected;
    } cases[] = {
        {LineExportFilter(model.GetFixedLineStore().ListExportExtensions()),
         "dxf文件(*.dxf);;geoline文件(*.geoline);;ml文件(*.ml);;vtk文件(*.vtk)"},
        {LineImportFilter(QStringLiteral("固定线"), model.GetFixedLineStore().ListImportExtensions()),
         "固定线文件(*.dxf *.geoline *.ml);;dxf文件(*.dxf);;geoline文件(*.geoline);;ml文件(*.ml)"},
        {LineImportFilter(QStringLiteral("节理"), model.GetJointStore().ListImportExtensions()),
         "节理文件(*.dxf *.geoline);;dxf文件(*.dxf);;geoline文件(*.geoline)"},
        {LineExportFilter(model.GetJointStore().ListExportExtensions()),
         "dxf文件(*.dxf);;geoline文件(*.geoline);;vtk文件(*.vtk)"},
        {LineExportFilter({}), ""},
        {LineImportFilter(QStringLiteral("节理"), {}), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got.toStdString(), c.expected);
    EXPECT_FALSE(FixedExport().empty());
}

TEST(LineGroupFilters, ASaveNameWithoutExtensionTakesTheChosenFiltersOne)
{
    using TreeDialogParts::WithFilterSuffix;
    const struct
    {
        const char* name;
        const char* filter;
        const char* expected;
    } cases[] = {
        {"/d/out", "geoline文件(*.geoline)", "/d/out.geoline"},
        {"/d/out.dxf", "geoline文件(*.geoline)", "/d/out.dxf"},
        {"/d.x/out", "dxf文件(*.dxf)", "/d.x/out.dxf"},
        {"/d/out", "所有文件(*)", "/d/out"},
        {"", "dxf文件(*.dxf)", ""},
    };
    // An extension already typed wins over the filter's. The dot in the directory "/d.x" does not
    // count as one, the filter (*) has none to give, and an empty name stays empty instead of
    // turning into ".dxf".
    for (const auto& c : cases)
        EXPECT_EQ(WithFilterSuffix(QString::fromUtf8(c.name), QString::fromUtf8(c.filter)).toStdString(), c.expected)
            << c.name;
}

// Runs each TEST_P of LineGroupTest once for each entry of kLineKinds. The tests reach the kind's
// words through W() and its store through K(), so an expectation written here has to hold for all
// kinds unless it is guarded by a check of the element name.
INSTANTIATE_TEST_SUITE_P(Kinds, LineGroupTest, ::testing::ValuesIn(kLineKinds), KindName);

TEST_P(LineGroupTest, ManagerLooksAndActions)
{
    EXPECT_EQ(manager->text(0), W());
    EXPECT_EQ(manager->GetTypeName(), W("", "分组管理"));
    EXPECT_TRUE(manager->isExpanded());
    const QStringList texts = {
        W("导入"), W("导出"),     W("几何选择"), W("全选"),     W("反选"),    W("清除已选"), W("已选", "添加至新分组"),
        W("合并"), W("删除已选"), W("删除全部"), W("显示全部"), W("隐藏全部")};
    const QMap<QString, QAction*> actions = manager->GetActionMap();
    // The exact number, so an action added to the manager fails here until it is listed above.
    EXPECT_EQ(actions.size(), 12);
    for (const QString& text : texts)
    {
        ASSERT_TRUE(actions.contains(text)) << text.toStdString();
        EXPECT_EQ(actions[text]->toolTip(), text);
        EXPECT_FALSE(actions[text]->icon().isNull()) << text.toStdString();
        // The project's map must hold the very same action object, not one with an equal text;
        // otherwise enabling or triggering it in the ribbon would act on something else.
        EXPECT_EQ(project.GetActionMap().value(text), actions[text]); // reaches the ribbon
    }
    manager->CreateGroupFromSegments({0, 0, 1, 1});
    MGLineGroupTreeItem* item = Item(0);
    EXPECT_EQ(item->GetTypeName(), W());
    EXPECT_EQ(item->checkState(0), Qt::Checked);
    // Making a group also makes its item the current one in the project.
    EXPECT_EQ(project.GetCurrentItem(), item);
    const QVariantMap& map = item->GetProperties();
    EXPECT_EQ(map.value("MatId").toInt(), -1);
    EXPECT_EQ(map.value("GeoShowType").toInt(), 3);
    EXPECT_TRUE(map.value("GeoShow").toBool());
    EXPECT_EQ(map.value("UseCustomShow").toInt(), 0);
    EXPECT_EQ(map.value("CustomLineColor").value<QVector3D>(), QVector3D(1, 0, 0));
    EXPECT_FLOAT_EQ(map.value("CustomLineWidth").toFloat(), 1.0f);
    // The list is flat, with name and id in turn, so one group gives two strings.
    EXPECT_EQ(manager->GetGroupList(), QStringList({W("", "1"), QString::number(item->GroupId())}));
}

TEST_P(LineGroupTest, GroupStatisticsFromSegments)
{
    manager->CreateGroupFromSegments({0, 1, 2, 3});
    manager->CreateGroupFromSegments({0, 1, 2});               // three numbers: nothing
    manager->CreateGroupFromSegments({-1, 5, 4, -2, 9, 9, 9}); // seven: one segment
    ASSERT_EQ(ChildTexts(manager), QStringList({W("", "1"), W("", "2")}));
    EXPECT_EQ(StoreNames(), (std::vector<std::string>{W("", "1").toStdString(), W("", "2").toStdString()}));
    // The second segment runs from (-1, 5) to (4, -2). Its x values rise and its y values fall, so
    // the range has to take the smaller and larger of both ends: x from -1 to 4, y from -2 to 5.
    // The fifth number of VertData is the selection flag, 0 here.
    EXPECT_EQ(Key(1, K().countKey).toInt(), 1);
    EXPECT_EQ(Key(1, "RangeXmin").toDouble(), -1.0);
    EXPECT_EQ(Key(1, "RangeXmax").toDouble(), 4.0);
    EXPECT_EQ(Key(1, "RangeYmin").toDouble(), -2.0);
    EXPECT_EQ(Key(1, "RangeYmax").toDouble(), 5.0);
    EXPECT_EQ(Key(1, "VertData").value<QList<float>>(), QList<float>({-1, 5, 4, -2, 0}));

    // Moving the only line out leaves an empty group: zero statistics, its export refused.
    manager->SelectByPoint(0, 1, true);
    Trigger(W("已选", "添加至新分组"));
    ASSERT_EQ(manager->childCount(), 3);
    EXPECT_EQ(Key(0, K().countKey).toInt(), 0);
    for (const char* key : {"RangeXmin", "RangeXmax", "RangeYmin", "RangeYmax"})
        EXPECT_EQ(Key(0, key).toDouble(), 0.0) << key;
    EXPECT_TRUE(Key(0, "VertData").value<QList<float>>().isEmpty());
    EXPECT_EQ(Key(2, "VertData").value<QList<float>>(), QList<float>({0, 1, 2, 3, 1})); // still selected
    prompt.ClearRecords();
    Item(0)->OnExport();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"C 错误 " + W("", "数量为0").toStdString()});
    EXPECT_TRUE(prompt.Records().size() == 1); // no save dialog
}

TEST_P(LineGroupTest, ImportNamesTheGroupInTreeAndStore)
{
    const std::string file = TempPath("in.geoline");
    // Two segments, one a line, which should become one group with two lines.
    std::ofstream(file) << "0 0 1 1\n5 0 6 3\n";
    // A group of the next name already exists in the store, outside the tree.
    K().storeGroup(Model(), W("", "1").toStdString());
    prompt.QueueFileName(file);
    Trigger(W("导入"));
    ASSERT_EQ(prompt.Records().size(), 1u);
    EXPECT_EQ(prompt.Records()[0].title, W("选择", "数据文件").toStdString());
    EXPECT_EQ(prompt.Records()[0].text,
              LineImportFilter(W(), manager->Kind().store.importExtensions(Model())).toStdString());
    EXPECT_EQ(prompt.Records()[0].text.rfind(W("", "文件(*.dxf *.geoline").toStdString(), 0), 0u);
    ASSERT_EQ(ChildTexts(manager), QStringList({W("", "2")}));
    EXPECT_EQ(Item(0)->GetProperties().value(K().countKey).toInt(), 2);
    // Checks the store as well: the outside group is still first, and the imported one stands
    // second under the name and id that its tree item shows.
    const Groups groups = K().groups(Model());
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[1].second, W("", "2").toStdString());
    EXPECT_EQ(groups[1].first, Item(0)->GroupId());
    // Cancelled: nothing.
    Trigger(W("导入"));
    EXPECT_EQ(manager->childCount(), 1);
    // F18 for segments too: the store's 固定线1 / 节理1 is not taken over.
    manager->CreateGroupFromSegments({0, 0, 2, 2});
    // Number 1 is held outside the tree and 2 by the import, so the next free one is 3.
    EXPECT_EQ(ChildTexts(manager), QStringList({W("", "2"), W("", "3")}));
    EXPECT_NE(Item(1)->GroupId(), groups[0].first);
    EXPECT_TRUE(Boxes().empty());
}

// DXF drawings that ezdxf writes in four versions import through "导入": the group holds the
// drawing's lines and chords, the skipped kinds and dropped records are logged, a drawing without
// a readable line is refused with a box.
TEST_P(LineGroupTest, ImportReadsEzdxfDrawingsAndLogsWhatItPassedOver)
{
    const std::string dir = QDir(temp.path()).path().toStdString();
    // The drawings are made by a script run at test time. The macro is a string literal and is
    // joined with its neighbours while compiling. The result is a wait status, so the exit code
    // has to be taken out with WEXITSTATUS: 77 skips the test, and any other non-zero status fails
    // it.
    const int status = std::system(("/usr/bin/python3 " VOREX_DXF_MAKE_SCRIPT " " + dir).c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    ASSERT_EQ(status, 0);
    QStringList logged;
    // Gathers the project's log messages. The list is emptied before each import, so it can be
    // compared as a whole with the one message that drawing should cause.
    QObject::connect(&project, &MGProjectWidget::SendMessage, [&logged](const QString& text) { logged << text; });

    // The drawing's lines without the zero-length one, then the arc's 12 and the circle's 36 chords.
    std::vector<double> expected = {
        1, 2,  3, 4,  0, 0,  0.5, -0.86602540378443871, 0.5, 0.86602540378443871, 0, 0, 20, 0, 24, 0, 24, 0, 24, 4, 24,
        4, 20, 4, 20, 4, 20, 0};
    // The values above are 7 segments. The arc runs from 300 to 60 degrees through zero, which is
    // 120 degrees in 12 chords of 10, and the full circle gives 36. That makes 55 segments, or 220
    // numbers.
    PreFormats::AppendArcChords(0, 0, 1, 300, 60, expected);
    PreFormats::AppendArcChords(10, 0, 2, 0, 360, expected);
    for (const char* version : {"R12", "R2000", "R2010", "R2018"})
    {
        const std::string file = dir + "/drawing_" + version + ".dxf";
        // The number of children before the import is also the index of the group it appends, so
        // Segs(before) reads the new one.
        const int before = manager->childCount();
        logged.clear();
        prompt.QueueFileName(file);
        Trigger(W("导入"));
        ASSERT_EQ(manager->childCount(), before + 1) << version;
        const std::vector<Seg> segs = Segs(before);
        ASSERT_EQ(segs.size() * 4, expected.size()) << version;
        for (std::size_t k = 0; k < segs.size(); ++k)
        {
            const double v[4] = {segs[k].x1, segs[k].y1, segs[k].x2, segs[k].y2};
            // A small tolerance, because the chord ends come from sines and cosines and the
            // drawing's values have been through a text file.
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(v[i], expected[4 * k + i], 1e-9) << version << " segment " << k;
        }
        // The polyline is named by the record type found in the file: POLYLINE in the R12 drawing
        // and LWPOLYLINE in the later ones. The spline is expected only from the later versions.
        const std::string skipped = std::string(version) == "R12" ? "TEXT 1个, POINT 1个, POLYLINE 1个（含线段2条）"
                                                                  : "TEXT 1个, POINT 1个, LWPOLYLINE 1个（含线段2条）, SPLINE 1个";
        EXPECT_EQ(logged, QStringList({QString::fromStdString(file + ": 未读取的图元: " + skipped +
                                                              "；舍弃的记录: 长度为零的线段 1条")}))
            << version;
    }
    // Skipped kinds and dropped records go to the log only; as long as some lines were read, no
    // box appears.
    EXPECT_TRUE(Boxes().empty());

    const std::string none = TempPath("only_text.dxf");
    // A drawing that is well formed but holds just a text. The import must make no group and must
    // name the skipped kind in the error box.
    std::ofstream(none) << "0\nSECTION\n2\nENTITIES\n0\nTEXT\n1\nnote\n0\nENDSEC\n0\nEOF\n";
    const int before = manager->childCount();
    prompt.QueueFileName(none);
    Trigger(W("导入"));
    EXPECT_EQ(manager->childCount(), before);
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{"C 错误 文件数据错误:" + none + ": 没有可读取的线段（未读取的图元: TEXT 1个）"});
}

TEST_P(LineGroupTest, SelectionEditsTouchCheckedGroupsOnlyAndRedrawEachOnce)
{
    MakeThreeGroups();
    // An unchecked item is a hidden group: its GeoShow goes false, and the selection actions below
    // must pass it by.
    Item(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(Key(1, "GeoShow").toBool());
    const struct
    {
        const char* action;
        const char* prefixSuffix[2];
        // The flags expected for the two checked groups after the step. The steps build on each
        // other: the first inversion turns the cleared 0, 0 into 1, 1 and the second turns it
        // back, so their order matters.
        std::vector<int> first;
    } steps[] = {
        {"全选", {"全选", ""}, {1, 1}},
        {"清除已选", {"清除已选", ""}, {0, 0}},
        {"反选", {"反选", ""}, {1, 1}},
        {"反选", {"反选", ""}, {0, 0}},
    };
    for (const auto& step : steps)
    {
        view.redraws.clear();
        Trigger(W(step.prefixSuffix[0], step.prefixSuffix[1]));
        EXPECT_EQ(SelectedFlags(0), step.first) << step.action;
        EXPECT_EQ(SelectedFlags(2), step.first) << step.action;
        EXPECT_EQ(SelectedFlags(1), std::vector<int>({0, 0})) << step.action;
        // Compares the whole map, so it checks two things at once: each checked group is redrawn
        // once although two of its lines changed, and the hidden group has no entry at all.
        EXPECT_EQ(view.redraws, (std::map<int, int>{{RenderId(0), 1}, {RenderId(2), 1}})) << step.action;
    }
    // The view's selections, routed by element name: a point picks at most one line per group.
    view.redraws.clear();
    project.HandleMousePointSelectObject(QString::fromLatin1(K().element), 10.5, 0.5, true);
    project.HandleMousePointSelectObject(QString::fromLatin1(K().element), 3.5, 1.0, true);
    EXPECT_EQ(SelectedFlags(0), std::vector<int>({0, 1}));
    EXPECT_EQ(SelectedFlags(1), std::vector<int>({0, 0})); // hidden group untouched
    // Two point calls give two redraws for each checked group, one a call.
    EXPECT_EQ(view.redraws, (std::map<int, int>{{RenderId(0), 2}, {RenderId(2), 2}}));
    project.HandleMouseRectSelectObject(QString::fromLatin1(K().element), -1, -1, 30, 3, true);
    EXPECT_EQ(SelectedFlags(2), std::vector<int>({1, 1}));
    // The last argument false means deselect. The circle reaches the first line of group 0, whose
    // second line, selected by the point above, keeps its flag.
    project.HandleMouseCircleSelectObject(QString::fromLatin1(K().element), 0.5, 0.5, 0.8, false);
    EXPECT_EQ(SelectedFlags(0), std::vector<int>({0, 1}));
    // The polygon is given edge by edge, four numbers each, so every corner but the first is
    // written twice in a row and the last edge returns to the start.
    std::vector<double> square{19, -1, 25, -1, 25, -1, 25, 3, 25, 3, 19, 3, 19, 3, 19, -1};
    project.HandleMousePolygonSelectObject(QString::fromLatin1(K().element), square, false);
    EXPECT_EQ(SelectedFlags(2), std::vector<int>({0, 0}));
    // "隐藏全部" hides every group and leaves it out of later selections.
    view.redraws.clear();
    Trigger(W("隐藏全部"));
    // Group 1 was hidden at the start, so the two that were still shown are checked.
    for (int i : {0, 2})
    {
        EXPECT_FALSE(Key(i, "GeoShow").toBool());
        EXPECT_FALSE(view.shown[RenderId(i)]);
    }
    // With no checked group left, selecting all has nothing to act on, and the flags stay as they
    // were before hiding.
    Trigger(W("全选"));
    EXPECT_EQ(SelectedFlags(2), std::vector<int>({0, 0}));
    Trigger(W("显示全部"));
    EXPECT_TRUE(Key(1, "GeoShow").toBool());
    EXPECT_TRUE(view.shown[RenderId(1)]);
    EXPECT_TRUE(Boxes().empty());
}

TEST_P(LineGroupTest, APointSelectsAtMostOneLinePerGroup)
{
    // Two groups, each with two lines crossing at (1, 1).
    for (int g = 0; g < 2; ++g)
        manager->CreateGroupFromSegments({0, 0, 2, 2, 0, 2, 2, 0});
    // The point lies on both lines of each group. Only the first takes the selection, but this is
    // done in each group, so one click selects two lines in total.
    project.HandleMousePointSelectObject(QString::fromLatin1(K().element), 1.0, 1.0, true);
    for (int g = 0; g < 2; ++g)
        EXPECT_EQ(SelectedFlags(g), std::vector<int>({1, 0})) << g;
    // Deselecting goes by the same rule and finds the same first line, so no flag is left over.
    project.HandleMousePointSelectObject(QString::fromLatin1(K().element), 1.0, 1.0, false);
    for (int g = 0; g < 2; ++g)
        EXPECT_EQ(SelectedFlags(g), std::vector<int>({0, 0})) << g;
}

TEST_P(LineGroupTest, SelectionToNewGroupCollectsInChildOrder)
{
    MakeThreeGroups();
    // Joints carry group parameters, so the two source groups are given different ones to show
    // which set the new group takes.
    if (std::string(K().element) == "Joint")
    {
        Model().GetJointStore().SetGroupProperties(Item(0)->GroupId(), 1e8, 0.1, 0.002);
        Model().GetJointStore().SetGroupProperties(Item(2)->GroupId(), 2e8, 0.2, 0.004);
    }
    Item(1)->setCheckState(0, Qt::Unchecked);
    Trigger(W("全选"));
    const int hiddenGroupLines = static_cast<int>(Segs(1).size());
    // The line ids are noted before the move, group 0 first and group 2 next. The new group must
    // hold these same ids in this order, so lines are moved and not copied.
    std::vector<int> expectedIds;
    for (int i : {0, 2})
        for (const Seg& s : Segs(i))
            expectedIds.push_back(s.id);
    Trigger(W("已选", "添加至新分组"));
    ASSERT_EQ(ChildTexts(manager), QStringList({W("", "1"), W("", "2"), W("", "3"), W("", "4")}));
    std::vector<int> ids;
    for (const Seg& s : Segs(3))
        ids.push_back(s.id);
    EXPECT_EQ(ids, expectedIds);
    EXPECT_EQ(Key(3, K().countKey).toInt(), 4);
    EXPECT_EQ(Key(0, K().countKey).toInt(), 0); // emptied groups stay
    // The hidden group keeps its lines, as it took no part in the selection.
    EXPECT_EQ(static_cast<int>(Segs(1).size()), hiddenGroupLines);
    EXPECT_EQ(Key(3, "VertData").value<QList<float>>().at(4), 1.0f);
    if (std::string(K().element) == "Joint")
    {
        for (const CPreJoint* joint : Model().GetJointStore().GetJointsOfGroup(Item(3)->GroupId()))
        {
            // The new group's joints all take the parameters of group 2, the last source in child
            // order, also those that came from group 0 with a width of 0.002.
            EXPECT_EQ(joint->JointWidth, 0.004);
            EXPECT_EQ(joint->YoungModulus, 2e8);
        }
        // The item shows the width a thousand times larger than the store holds it, so 0.004 reads
        // as 4.0. Friction is shown unscaled.
        EXPECT_DOUBLE_EQ(Key(3, "JointWidth").toDouble(), 4.0);
        EXPECT_EQ(Key(3, "FrictionFactor").toDouble(), 0.2);
    }
    // Nothing selected among the checked groups: nothing happens.
    Trigger(W("清除已选"));
    Trigger(W("已选", "添加至新分组"));
    EXPECT_EQ(manager->childCount(), 4);
}

TEST_P(LineGroupTest, DeleteSelectedAndDeleteAll)
{
    MakeThreeGroups();
    view.redraws.clear();
    Trigger(W("删除已选")); // nothing selected: every group refreshed and redrawn
    EXPECT_EQ(view.redraws, (std::map<int, int>{{RenderId(0), 1}, {RenderId(1), 1}, {RenderId(2), 1}}));
    Item(2)->setCheckState(0, Qt::Unchecked);
    Trigger(W("全选"));
    // The hidden group's lines are selected too; delete selected leaves them.
    Model().GetFixedLineStore().SelectAll(Item(2)->GroupId());
    // The test runs for both kinds, so the selection is made in both stores with the same id. It
    // is set past the manager, whose own select-all leaves the hidden group out.
    Model().GetJointStore().SelectAll(Item(2)->GroupId());
    // Kept in a variable because the item is gone by the time the store is asked about the group
    // again.
    const int hidden = Item(2)->GroupId();
    Trigger(W("删除已选"));
    EXPECT_EQ(Key(0, K().countKey).toInt(), 0);
    EXPECT_EQ(Key(1, K().countKey).toInt(), 0);
    EXPECT_EQ(Key(2, K().countKey).toInt(), 2);
    EXPECT_EQ(K().segments(Model(), hidden).size(), 2u);
    // Delete one group: asked, then the group and its lines leave the store.
    prompt.QueueAnswer(false);
    Item(2)->OnDelete();
    EXPECT_EQ(manager->childCount(), 3);
    prompt.QueueAnswer(true);
    Item(2)->OnDelete();
    EXPECT_EQ(manager->childCount(), 2);
    EXPECT_TRUE(K().segments(Model(), hidden).empty());
    // The two groups that were emptied by deleting their lines are still groups of the store.
    EXPECT_EQ(K().groups(Model()).size(), 2u);
    prompt.QueueAnswer(true);
    Trigger(W("删除全部"));
    EXPECT_EQ(manager->childCount(), 0);
    EXPECT_TRUE(K().groups(Model()).empty());
    EXPECT_EQ(Boxes().back(), "Q 确认删除 确定要删除 " + W().toStdString() + " 下的所有子节点吗？");
}

TEST_P(LineGroupTest, RefusalsChangeNothing)
{
    const std::string none = "C 错误 " + W("", "数量为0").toStdString();
    const struct
    {
        // What has to be set up before the action, and the one box it must cause. The first three
        // cases do have closed geometry, so the box they get comes from the group checks, which
        // run before the geometry check.
        int groups;      // groups made first
        bool uncheckAll; // then all hidden
        bool geometry;   // a closed geometry item exists
        const char* action[2];
        std::string box;
    } cases[] = {
        {0, false, true, {"导出", ""}, none},
        {0, false, true, {"几何选择", ""}, none},
        {2, true, true, {"几何选择", ""}, "C 错误 当前激活的子节点数量为0"},
        {2, false, false, {"几何选择", ""}, "C 错误 封闭几何数量为0"},
        {1, false, true, {"合并", ""}, "C 错误 分组数量小于2,无法合并"},
    };
    for (const auto& c : cases)
    {
        // Brings the project back to empty before each case: the question about deleting the
        // groups is answered with yes, and the geometry items of the last case are cleared.
        prompt.QueueAnswer(true);
        manager->OnDeleteAllChildren();
        project.GetRootItem()->GetGeoManager()->ClearChildren();
        for (int g = 0; g < c.groups; ++g)
            manager->CreateGroupFromSegments({0, 0, 1, 1});
        if (c.uncheckAll)
            manager->HideAllChildren();
        if (c.geometry)
        {
            auto* geo = new CTestNode(project.GetRootItem()->GetGeoManager(), QStringLiteral("矩形1"));
            // A GeoShowType of 0 marks the item as closed geometry, which is what the geometric
            // selection looks for.
            geo->GetProperties().insert(QStringLiteral("GeoShowType"), 0);
        }
        const auto groupsBefore = K().groups(Model());
        const QStringList childrenBefore = ChildTexts(manager);
        // Cleared after the setup, so the question from deleting all groups is not counted among
        // the boxes of the case.
        prompt.ClearRecords();
        const std::size_t runs = dialogs.titles.size();
        Trigger(W(c.action[0], c.action[1]));
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.box}) << c.action[0] << c.groups;
        // The number of dialog titles is unchanged: the refusal comes before a dialog opens.
        EXPECT_EQ(dialogs.titles.size(), runs) << c.action[0];
        EXPECT_EQ(K().groups(Model()), groupsBefore);
        EXPECT_EQ(ChildTexts(manager), childrenBefore);
    }
}

TEST_P(LineGroupTest, GeometricSelectionUsesClosedGeometryOnCheckedGroups)
{
    MakeThreeGroups();
    auto* open = new CTestNode(project.GetRootItem()->GetGeoManager(), QStringLiteral("线段1"));
    // Type 1 is an open line. It must be missing from the offered list, which holds just the
    // rectangle with type 0.
    open->GetProperties().insert(QStringLiteral("GeoShowType"), 1);
    auto* box = new CTestNode(project.GetRootItem()->GetGeoManager(), QStringLiteral("矩形1"));
    box->GetProperties().insert(QStringLiteral("GeoShowType"), 0);
    // x in [-1, 25], y in [-1, 3]: every line of the groups.
    box->GetProperties().insert(
        QStringLiteral("VertData"),
        QVariant::fromValue(QList<float>{-1, -1, 25, -1, 25, -1, 25, 3, 25, 3, -1, 3, -1, 3, -1, -1}));
    Item(1)->setCheckState(0, Qt::Unchecked);
    QStringList offered;
    // Reads the offered names first and then hands the dialog on to GeoSelectRun, which makes the
    // choice. The second argument true selects; the later run with false deselects.
    dialogs.Queue([&offered](QDialog& dialog) {
        offered = TreeDialogParts::ListTexts(dialog.findChild<QListWidget*>(QStringLiteral("listWidgetAllGroup")));
        return GeoSelectRun({QStringLiteral("矩形1")}, true)(dialog);
    });
    view.redraws.clear();
    Trigger(W("几何选择"));
    EXPECT_EQ(dialogs.titles.back(), W("几何选泽"));
    EXPECT_EQ(offered, QStringList({QStringLiteral("矩形1")}));
    EXPECT_EQ(SelectedFlags(0), std::vector<int>({1, 1}));
    EXPECT_EQ(SelectedFlags(1), std::vector<int>({0, 0}));
    EXPECT_EQ(SelectedFlags(2), std::vector<int>({1, 1}));
    EXPECT_EQ(view.redraws, (std::map<int, int>{{RenderId(0), 1}, {RenderId(2), 1}}));
    dialogs.Queue(GeoSelectRun({QStringLiteral("矩形1")}, false));
    Trigger(W("几何选择"));
    EXPECT_EQ(SelectedFlags(2), std::vector<int>({0, 0}));
    Trigger(W("几何选择")); // cancelled: nothing
    EXPECT_TRUE(Boxes().empty());
}

TEST_P(LineGroupTest, MergeNamesAndRemovesTheMergedItems)
{
    MakeThreeGroups();
    // The ids are noted first, because the merged items are removed and the store is asked about
    // these groups afterwards.
    const int first = Item(0)->GroupId();
    const int second = Item(1)->GroupId();
    QString preset;
    // The empty name leaves the dialog's own proposal in place, and the proposal is written to
    // preset. With 1 to 3 taken it is number 4.
    dialogs.Queue(MergeRun({W("", "1"), W("", "2")}, QString(), &preset));
    Trigger(W("合并"));
    EXPECT_EQ(dialogs.titles.back(), W("合并", "分组"));
    EXPECT_EQ(preset, W("", "4"));
    ASSERT_EQ(ChildTexts(manager), QStringList({W("", "3"), W("", "4")}));
    // Two lines from each source make four, and both sources are empty in the store. The two
    // removals recorded by the view are the drawings of the merged items.
    EXPECT_EQ(K().segments(Model(), Item(1)->GroupId()).size(), 4u);
    EXPECT_TRUE(K().segments(Model(), first).empty());
    EXPECT_TRUE(K().segments(Model(), second).empty());
    EXPECT_EQ(view.removed.size(), 2u);
    EXPECT_EQ(StoreNames(), (std::vector<std::string>{W("", "3").toStdString(), W("", "4").toStdString()}));
    // Keeping the name of a group being merged: the name plus the first free number.
    manager->CreateGroupFromSegments({40, 0, 41, 1});
    if (std::string(K().element) == "FixedLine")
    {
        // Merged groups with a material: the merged group still starts without one.
        const int material = Model().GetLineMaterialStore().AddMaterial("线材料1");
        ASSERT_TRUE(Model().GetFixedLineStore().SetGroupMaterial(Item(1)->GroupId(), material));
        ASSERT_TRUE(Model().GetFixedLineStore().SetGroupMaterial(Item(2)->GroupId(), material));
    }
    // The typed name ends in 4 and belongs to a group being merged, so a free number is appended
    // and the result ends in 41. Four lines and one make the count of 5.
    dialogs.Queue(MergeRun({W("", "4"), W("", "1")}, W("", "4")));
    Trigger(W("合并"));
    EXPECT_EQ(ChildTexts(manager), QStringList({W("", "3"), W("", "41")}));
    EXPECT_EQ(Key(1, K().countKey).toInt(), 5);
    EXPECT_EQ(Key(1, "MatId").toInt(), -1);
    if (std::string(K().element) == "FixedLine")
    {
        for (const CPreFixedLine* line : Model().GetFixedLineStore().GetFixedLinesOfGroup(Item(1)->GroupId()))
            EXPECT_EQ(line->MaterialId, -1);
    }
    // A typed name that a store group outside the tree holds: the first free numbered form.
    K().storeGroup(Model(), "外部");
    // Number 1 is free once more, so this is the group chosen next to number 3 below.
    manager->CreateGroupFromSegments({50, 0, 51, 1});
    dialogs.Queue(MergeRun({W("", "3"), W("", "1")}, QStringLiteral("外部")));
    Trigger(W("合并"));
    // 外部 is taken in the store although the tree does not show it, so the merged group becomes 外部1
    // and the outside group is not filled.
    EXPECT_EQ(ChildTexts(manager), QStringList({W("", "41"), QStringLiteral("外部1")}));
    EXPECT_EQ(K().segments(Model(), K().storeGroup(Model(), "外部")).size(), 0u);
    // Cancelled: nothing.
    Trigger(W("合并"));
    EXPECT_EQ(manager->childCount(), 2);
    EXPECT_TRUE(Boxes().empty());
}

TEST_P(LineGroupTest, ExportsTellSuccessOnlyWhenWritten)
{
    manager->CreateGroupFromSegments({0, 0, 1, 1, 5, 0, 6, 3});
    manager->CreateGroupFromSegments({0, 5, 2, 9});
    // The name has no extension, so the chosen filter has to supply one; the success box must then
    // show the completed path and not the typed one.
    const std::string ok = TempPath("both");          // typed without extension
    const std::string unknown = TempPath("both.txt"); // no format
    // The extension is known, but the directory does not exist, so this case fails on opening and
    // not on the format.
    const std::string unwritable = TempPath("missing/x.geoline");
    const struct
    {
        std::string typed;
        const char* filter;
        std::string written; // empty: nothing written
        std::string box;
    } cases[] = {
        {ok, "geoline文件(*.geoline)", ok + ".geoline",
         "I " + W("", "导出成功").toStdString() + " 已成功导出至" + ok + ".geoline"},
        {unknown, "geoline文件(*.geoline)", "", "C 错误 不支持导出此文件格式: " + unknown},
        {unwritable, "geoline文件(*.geoline)", "", "C 错误 无法打开文件:"},
    };
    for (const auto& c : cases)
    {
        prompt.ClearRecords();
        prompt.QueueFileName(c.typed);
        prompt.QueueSelectedFilter(c.filter);
        dialogs.Queue(ExportRun({W("", "1"), W("", "2")}));
        Trigger(W("导出"));
        EXPECT_EQ(dialogs.titles.back(), W("批量导出"));
        ASSERT_EQ(prompt.Records().front().kind, CScriptedPrompt::Kind::SaveFile);
        EXPECT_EQ(prompt.Records().front().title, W("批量导出").toStdString());
        // Only the beginning is compared, because the kinds differ after it: fixed lines go on
        // with ml and joints with vtk.
        EXPECT_EQ(prompt.Records().front().text.rfind("dxf文件(*.dxf);;geoline文件(*.geoline);;", 0), 0u);
        const std::vector<std::string> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u) << c.typed;
        // Compares as much as the case states, since the message for a file that cannot be opened
        // goes on after the given words.
        EXPECT_EQ(boxes[0].substr(0, c.box.size()), c.box);
        if (!c.written.empty())
        {
            EXPECT_TRUE(QFile::exists(QString::fromStdString(c.written)));
        }
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(unknown)));

    // The file imports back as one new group with the same segments.
    prompt.QueueFileName(ok + ".geoline");
    Trigger(W("导入"));
    ASSERT_EQ(manager->childCount(), 3);
    EXPECT_EQ(Item(2)->text(0), W("", "3"));
    // Reduces the segments to their coordinates in a multiset. Ids and order do not matter for the
    // comparison, but a segment that is missing or doubled still shows.
    auto key = [](const std::vector<Seg>& segs) {
        std::multiset<std::vector<double>> set;
        for (const Seg& s : segs)
            set.insert({s.x1, s.y1, s.x2, s.y2});
        return set;
    };
    // Both exported groups come back as a single one, so their segments are joined before
    // comparing.
    auto both = Segs(0);
    const auto more = Segs(1);
    both.insert(both.end(), more.begin(), more.end());
    EXPECT_EQ(key(Segs(2)), key(both));

    // One group's export: the save dialog's caption, the filter's extension, the notice.
    prompt.ClearRecords();
    const std::string single = TempPath("one");
    prompt.QueueFileName(single);
    prompt.QueueSelectedFilter("dxf文件(*.dxf)");
    Item(1)->OnExport();
    ASSERT_FALSE(prompt.Records().empty());
    EXPECT_EQ(prompt.Records()[0].title, W("保存", "数据").toStdString());
    EXPECT_EQ(Boxes(), std::vector<std::string>{"I 导出成功 已成功导出至" + single + ".dxf"});
    EXPECT_TRUE(QFile::exists(QString::fromStdString(single + ".dxf")));
}

TEST_P(LineGroupTest, RenameReachesTheStore)
{
    manager->CreateGroupFromSegments({0, 0, 1, 1});
    const int id = Item(0)->GroupId();
    const struct
    {
        // The cases run on one item in turn, so storeName is what must hold after the step, also
        // where the rename is cancelled or refused.
        const char* typed; // null: cancelled
        std::string storeName;
        bool refused;
    } cases[] = {
        {"甲", "甲", false},
        {nullptr, "甲", false},
        {"乙组", "乙组", false},
        {"外部", "乙组", true}, // a name another store group holds
    };
    // Held in the store but not shown in the tree, so the last case has to be refused by the
    // store's names and not by the manager's.
    K().storeGroup(Model(), "外部");
    for (const auto& c : cases)
    {
        prompt.ClearRecords();
        // For a null name no dialog run is queued, and the rename then counts as cancelled.
        if (c.typed != nullptr)
            dialogs.Queue([typed = c.typed](QDialog& dialog) {
                dialog.findChild<QLineEdit*>()->setText(QString::fromUtf8(typed));
                dialog.accept();
                return int(QDialog::Accepted);
            });
        Item(0)->OnRename();
        // The name lives in three places: the item's text, the manager's list of child names and
        // the store. The three must agree after each step, also after a refusal.
        EXPECT_EQ(Item(0)->text(0).toStdString(), c.storeName);
        EXPECT_TRUE(manager->HasChildName(QString::fromStdString(c.storeName)));
        std::string stored;
        for (const auto& group : K().groups(Model()))
            if (group.first == id)
                stored = group.second;
        EXPECT_EQ(stored, c.storeName);
        EXPECT_EQ(Boxes().size(), c.refused ? 1u : 0u);
    }
}

TEST_P(LineGroupTest, ReloadAndResetFollowTheStore)
{
    MakeThreeGroups();
    // A second model serves to produce a saved stream with one group of one line, which is then
    // loaded over the three groups of the project.
    CPreModel other;
    const LineKindCase& k = K();
    const int g = k.storeGroup(other, "载入组");
    k.add(other, 0, 0, 3, 3, g);
    CDataStream stream;
    other.Save(stream);
    // Saving leaves the position at the end of the data, so it is set back before reading.
    stream.SetPosition(0);
    // Taken before loading, because the render ids come from items that the load removes.
    const std::vector<int> oldDrawings{RenderId(0), RenderId(1), RenderId(2)};
    ASSERT_TRUE(Model().Load(stream)); // without a reset first: old items go, loaded groups stay
    ASSERT_EQ(ChildTexts(manager), QStringList({QStringLiteral("载入组")}));
    EXPECT_EQ(view.removed, oldDrawings);
    // A second notice of the same group makes no second item.
    manager->OnGroupCreated(Item(0)->GroupId());
    EXPECT_EQ(manager->childCount(), 1);
    EXPECT_EQ(K().segments(Model(), Item(0)->GroupId()).size(), 1u);
    EXPECT_TRUE(Item(0)->GetProperties().value("GeoShow").toBool());
    project.GetRootItem()->ResetModel();
    EXPECT_EQ(manager->childCount(), 0);
    EXPECT_TRUE(K().groups(Model()).empty());
}

TEST(LineGroupJoints, ParametersTravelBetweenItemAndStore)
{
    QApplication& app = PreShellApp();
    (void)app;
    RegisterPreFileFormats();
    CScriptedPrompt prompt;
    CCountingView view;
    MGProjectWidget project;
    project.SetPrompt(&prompt);
    project.SetGraphicsWidget(&view);
    auto* joints = static_cast<MGJointMangerTreeItem*>(project.GetRootItem()->GetJointManager());
    joints->CreateGroupFromSegments({0, 0, 1, 1, 2, 0, 3, 1});
    auto* made = dynamic_cast<MGJointTreeItem*>(joints->child(0));
    ASSERT_NE(made, nullptr);
    // Joints made from segments start with width 0, while those read from a file show a width of
    // 10 further down. Friction 0.3 and modulus 1e9 are the same for both.
    for (const CPreJoint* joint : project.GetModel()->GetJointStore().GetJointsOfGroup(made->GroupId()))
        EXPECT_EQ(joint->JointWidth, 0.0);
    const QVariantMap& m = made->GetProperties();
    EXPECT_EQ(m.value("JointWidth").toDouble(), 0.0);
    EXPECT_EQ(m.value("FrictionFactor").toDouble(), 0.3);
    EXPECT_EQ(m.value("YoungModulus").toDouble(), 1e9);
    EXPECT_EQ(m.value("MatId").toInt(), -1);

    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid()) << temp.errorString().toStdString();
    const QString file = QDir(temp.path()).filePath(QStringLiteral("j.geoline"));
    std::ofstream(file.toStdString()) << "0 0 1 1\n";
    prompt.QueueFileName(file.toStdString());
    project.GetActionMap().value(QStringLiteral("导入节理"))->trigger();
    auto* imported = dynamic_cast<MGJointTreeItem*>(joints->child(1));
    ASSERT_NE(imported, nullptr);
    EXPECT_DOUBLE_EQ(imported->GetProperties().value("JointWidth").toDouble(), 10.0);
    EXPECT_EQ(imported->GetProperties().value("FrictionFactor").toDouble(), 0.3);
    EXPECT_EQ(imported->GetProperties().value("YoungModulus").toDouble(), 1e9);

    // Edits the map as the panel would. The store is not touched until ApplyProperties runs.
    made->GetProperties().insert("JointWidth", 5.0);
    made->GetProperties().insert("FrictionFactor", 0.6);
    made->GetProperties().insert("YoungModulus", 2e9);
    made->ApplyProperties();
    for (const CPreJoint* joint : project.GetModel()->GetJointStore().GetJointsOfGroup(made->GroupId()))
    {
        // The width is divided by 1000 on its way to the store, so 5.0 becomes 0.005. Friction and
        // modulus go over as they are.
        EXPECT_DOUBLE_EQ(joint->JointWidth, 0.005);
        EXPECT_EQ(joint->FrictionFactor, 0.6);
        EXPECT_EQ(joint->YoungModulus, 2e9);
    }
    // Reads the store back into the item. Getting 5.0 again shows that the two conversions cancel
    // out and that a repeated refresh does not scale the value twice.
    made->UpdateJointGroup();
    EXPECT_DOUBLE_EQ(made->GetProperties().value("JointWidth").toDouble(), 5.0);
    EXPECT_TRUE(prompt.Messages().empty());
}

TEST(LineGroupFixedLines, MaterialFollowsTheStore)
{
    QApplication& app = PreShellApp();
    (void)app;
    CScriptedPrompt prompt;
    CCountingView view;
    MGProjectWidget project;
    project.SetPrompt(&prompt);
    project.SetGraphicsWidget(&view);
    auto* lines = static_cast<MGFixedLineMangerTreeItem*>(project.GetRootItem()->GetFixedLineManager());
    lines->CreateGroupFromSegments({0, 0, 1, 1});
    auto* item = dynamic_cast<MGFixedLineTreeItem*>(lines->child(0));
    ASSERT_NE(item, nullptr);
    // The item has to hand out the project's own line-material manager, the same object, and not
    // one of its own.
    EXPECT_EQ(item->GetLineMaterialManager(), project.GetRootItem()->GetMaterialTop()->GetLineMaterialManager());
    const int material = project.GetModel()->GetLineMaterialStore().AddMaterial("线材料1");
    // The id comes from the line-material store of the same project. Applying must carry it to the
    // group, and the map must still hold it afterwards.
    item->GetProperties().insert("MatId", material);
    item->ApplyProperties();
    EXPECT_EQ(project.GetModel()->GetFixedLineStore().GetGroupMaterialId(item->GroupId()), material);
    EXPECT_EQ(item->GetProperties().value("MatId").toInt(), material);
}

namespace
{
// A kind whose store refuses to merge one chosen group, as a store may for reasons of its own.
struct RefusingKind
{
    // Read anew at each merge, so a test can set it after the kind was built. It is shared by the
    // whole process and must go back to -1, where no group is refused.
    static inline int refusedSource = -1;
    static const CLineGroupKind& Get()
    {
        static const CLineGroupKind kind = [] {
            // Starts as a copy of the fixed-line kind, so groups and lines go to the fixed-line
            // store. The word is changed, which gives names such as 测试线1, and so is the merge
            // call.
            CLineGroupKind k = FixedLineGroupKind();
            k.word = "测试线";
            // For the refused source the && stops before MergeGroups is called, so the store is
            // not changed; other sources are merged as usual.
            k.store.mergeGroups = [](CPreModel& m, int source, int target) {
                return source != refusedSource && m.GetFixedLineStore().MergeGroups(source, target);
            };
            return k;
        }();
        return kind;
    }
};

class CTestGroupItem : public MGLineGroupTreeItem
{
public:
    CTestGroupItem(MGLineGroupManagerTreeItem* manager, const QString& name, int groupId)
        : MGLineGroupTreeItem(manager, name, groupId)
    {
        // Called from the body of the most derived constructor. Virtual calls made while the base
        // is still being constructed would not reach overrides of this class.
        FinishConstruction();
    }
};

class CRefusingManager : public MGLineGroupManagerTreeItem
{
public:
    explicit CRefusingManager(MGModelTreeItem* root) : MGLineGroupManagerTreeItem(root, RefusingKind::Get()) {}

protected:
    MGLineGroupTreeItem* MakeGroupItem(const QString& name, int groupId) override
    {
        // Makes the item with this manager as its parent and hands it back to the base class,
        // which decides on name and id.
        return new CTestGroupItem(this, name, groupId);
    }
};

QStringList MenuTexts(MGTreeItemBase* node) { return ContextMenuTexts(*node); }
} // namespace

TEST(LineGroupMerge, AGroupTheStoreDidNotMergeKeepsItsItemAndLines)
{
    QApplication& app = PreShellApp();
    (void)app;
    CScriptedPrompt prompt;
    CFunctionDialogRunner dialogs;
    CCountingView view;
    MGProjectWidget project;
    project.SetPrompt(&prompt);
    project.SetDialogRunner(&dialogs);
    project.SetGraphicsWidget(&view);
    auto* manager = new CRefusingManager(project.GetRootItem());
    for (int k = 0; k < 3; ++k)
        manager->CreateGroupFromSegments({float(k), 0, float(k), 1});
    auto groupId = [manager](int i) { return dynamic_cast<MGLineGroupTreeItem*>(manager->child(i))->GroupId(); };
    // The middle one of the three groups is refused. Its id is known only now that the groups
    // exist.
    RefusingKind::refusedSource = groupId(1);
    const int kept = groupId(1);
    dialogs.Queue(
        MergeRun({QStringLiteral("测试线1"), QStringLiteral("测试线2"), QStringLiteral("测试线3")}, QString()));
    manager->OnMerge();
    // The merge succeeds in part: groups 1 and 3 become 测试线4, and 测试线2 keeps its item, its id and
    // its one line.
    EXPECT_EQ(ChildTexts(manager), QStringList({QStringLiteral("测试线2"), QStringLiteral("测试线4")}));
    EXPECT_EQ(groupId(0), kept);
    EXPECT_EQ(project.GetModel()->GetFixedLineStore().GetGroupFixedLineCount(kept), 1);
    EXPECT_EQ(project.GetModel()->GetFixedLineStore().GetGroupFixedLineCount(groupId(1)), 2);
    // One box for the whole merge, and it names the group that was kept.
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].title, "错误");
    EXPECT_NE(prompt.Messages()[0].text.find("测试线2"), std::string::npos);
    // The value is static, so without this a later test using the same kind would have an
    // unrelated group refused.
    RefusingKind::refusedSource = -1;
}

TEST(LineGroupMenus, ManagerAndGroupMenus)
{
    QApplication& app = PreShellApp();
    (void)app;
    CScriptedPrompt prompt;
    CCountingView view;
    MGProjectWidget project;
    project.SetPrompt(&prompt);
    project.SetGraphicsWidget(&view);
    MGTreeItemBase* manager = project.GetRootItem()->GetJointManager();
    // The whole menu is compared, including order and separators, which appear as "|".
    EXPECT_EQ(MenuTexts(manager), QStringList({"导入节理", "导出节理", "|", "几何选择节理", "全选节理", "反选节理",
                                               "清除已选节理", "|", "已选节理添加至新分组", "合并节理", "|",
                                               "删除已选节理", "删除全部节理", "|", "显示全部节理", "隐藏全部节理"}));
    project.GetRootItem()->GetJointManager()->CreateGroupFromSegments({0, 0, 1, 1});
    EXPECT_EQ(MenuTexts(manager->GetChildNode(0)), QStringList({"重命名", "导出", "|", "删除", "|", "属性"}));
}

TEST(LineGroupWindow, ProjectWithGroupsOfBothKindsGoesCleanly)
{
    // Uses the whole window instead of a bare project widget, so the groups and their selected
    // lines are also there when the window is taken down at the end of the test.
    PreShellTestDriver driver;
    MGModelTreeItem* root = driver.Window().GetProjectWidget()->GetRootItem();
    for (int i = 0; i < 2; ++i)
    {
        root->GetFixedLineManager()->CreateGroupFromSegments({0, 0, 1, float(i + 1)});
        root->GetJointManager()->CreateGroupFromSegments({0, 0, 1, float(i + 1)});
    }
    EXPECT_TRUE(driver.Trigger(QStringLiteral("全选固定线")));
    EXPECT_TRUE(driver.Trigger(QStringLiteral("全选节理")));
    // The ribbon's line pages show the managers' actions.
    int found = 0;
    // Searches the two line pages for a button of either import action, by the action object taken
    // from the window's map. Two hits in total mean one button for each kind; an action shown on
    // both pages would raise the count.
    for (MGRibbonPage* page : driver.Window().GetRibbonBar()->Pages())
        if (page->Title() == QStringLiteral("固定线") || page->Title() == QStringLiteral("节理"))
            for (MGRibbonGroup* group : page->Groups())
                for (const QString& word : {QStringLiteral("固定线"), QStringLiteral("节理")})
                    if (group->ButtonFor(driver.Window().GetActionMap().value(QStringLiteral("导入") + word)) !=
                        nullptr)
                        ++found;
    EXPECT_EQ(found, 2);
    // Two groups with one line each. The joints made alongside are not counted here, as they live
    // in a store of their own.
    EXPECT_EQ(driver.Window().GetProjectWidget()->GetModel()->GetFixedLineStore().GetFixedLineCount(), 2);
}
