// The disk set, disk group, bond and micro-crack nodes in the real window over the real stores.
#include "PreShellTestDriver.h"

#include "CPreCrackStoreImpl.h"
#include "CPreModel.h"
#include "DiskTreeData.h"
#include "MGModelTreeItem.h"
#include "MGProjectWidget.h"
#include "RegisterPreFileFormats.h"
#include "bonds/MGBondTreeItem.h"
#include "bonds/MGCrackTreeItem.h"
#include "disks/GeometryOutlines.h"
#include "disks/MGDiskGroupTreeItems.h"
#include "top/MGBondManagerTreeItem.h"
#include "top/MGDiskSetTopTreeItem.h"
#include "top/MGGeoManagerTreeItem.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace
{

// Picks every entry of the dialog's group list (moved across, or ticked).
void PickAll(QDialog& dialog)
{
    // Dialogs differ in the name of their list, so the second name is tried when the first finds
    // nothing. The lookup is case-sensitive.
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("listWidgetAllGroup"));
    if (list == nullptr)
        list = dialog.findChild<QListWidget*>(QStringLiteral("listWidget"));
    // A failed ASSERT leaves only this helper. The calling test goes on, and the check is still
    // recorded as a failure.
    ASSERT_NE(list, nullptr);
    // Checkable entries carry a valid check-state value, plain ones an invalid one, so the first
    // entry tells which kind of list this is. An empty list falls through to the loop below, which
    // then does nothing.
    if (list->count() > 0 && list->item(0)->data(Qt::CheckStateRole).isValid())
    {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(Qt::Checked);
        return;
    }
    // The loop ends only because the dialog's own double-click handler takes the entry out of this
    // list. A handler that left it in place would keep this running for ever.
    while (list->count() > 0)
        emit list->itemDoubleClicked(list->item(0));
}

// Picks one entry by its exact text, through the same double-click signal as PickAll. It knows
// only the move-across list, so it does not serve dialogs whose entries are ticked.
void Pick(QDialog& dialog, const QString& name)
{
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("listWidgetAllGroup"));
    ASSERT_NE(list, nullptr);
    const auto found = list->findItems(name, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << name.toStdString();
    emit list->itemDoubleClicked(found.front());
}

// setText emits textChanged but neither textEdited nor editingFinished, so a dialog driven this
// way has to read its fields when its button is pressed or follow textChanged.
void Fill(QDialog& dialog, const QString& field, const QString& text)
{
    auto* edit = dialog.findChild<QLineEdit*>(field);
    ASSERT_NE(edit, nullptr) << field.toStdString();
    edit->setText(text);
}

// The spelling must match the object name exactly: the tests use both PushButtonOK and
// pushButtonOk, for different dialogs. A click on a disabled button does nothing, so the dialog
// would then stay open.
void Press(QDialog& dialog, const char* button)
{
    auto* push = dialog.findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_NE(push, nullptr) << button;
    push->click();
}

// Owns one window per test, with a recording view and a dialog runner plugged in. Only driver owns
// anything; project, model, root, diskSet and bonds point into what it holds and dangle once it is
// reset. view and runner are declared before driver and are therefore destroyed after it, since
// the project widget keeps their addresses.
struct DiskTree : ::testing::Test
{
    CRecordingView view;
    CFunctionDialogRunner runner;
    std::unique_ptr<PreShellTestDriver> driver;
    MGProjectWidget* project = nullptr;
    CPreModel* model = nullptr;
    MGModelTreeItem* root = nullptr;
    MGDiskSetTopTreeItem* diskSet = nullptr;
    MGBondManagerTreeItem* bonds = nullptr;
    std::filesystem::path dir;

    void SetUp() override
    {
        // Called again for each test in the same process, so the registration has to bear being
        // repeated.
        RegisterPreFileFormats();
        driver = std::make_unique<PreShellTestDriver>();
        project = driver->Window().GetProjectWidget();
        // The view and the runner go in before a test acts, so that view.updates counts its
        // redraws and runner answers its dialogs.
        project->SetGraphicsWidget(&view);
        project->SetDialogRunner(&runner);
        model = project->GetModel();
        root = project->GetRootItem();
        diskSet = root->GetDiskSetTop();
        bonds = root->GetBondManager();
        // The test's own name keeps the directories of different tests apart. Removing the
        // directory first clears what an aborted earlier run may have left.
        dir = std::filesystem::temp_directory_path() /
              ("disktree_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        // The window goes before the directory it may have written to. A test may have reset the
        // driver already, in which case this does nothing.
        driver.reset();
        std::filesystem::remove_all(dir);
    }

    CScriptedPrompt& Prompt() { return driver->Prompt(); }
    CPreDiskStore& Disks() { return model->GetDiskStore(); }
    MGDiskGroupTopTreeItem* MaterialNode() { return diskSet->GetMaterialGroupNode(); }
    MGDiskGroupTopTreeItem* FreeNode() { return diskSet->GetFreeGroupNode(); }

    // Boxes shown since the last call, as "title|text".
    std::vector<std::string> TakeBoxes()
    {
        // Copies the message boxes and then clears the records, so each check sees only what its
        // own step produced. An empty result therefore also proves that no box was left over from
        // an earlier step.
        std::vector<std::string> boxes;
        for (const auto& record : Prompt().Messages())
            boxes.push_back(record.title + "|" + record.text);
        Prompt().ClearRecords();
        return boxes;
    }
    // A material group of disks (x, y, r triples) with its item.
    MGDiskGroupTreeItem* MaterialGroup(const std::string& name, const std::vector<double>& xyr)
    {
        // The disks go into the store before the item is made, so the item starts from a filled
        // group. The condition i + 2 < size avoids subtracting from an unsigned size and drops an
        // incomplete last triple; an empty list gives an empty group.
        const int id = Disks().AddMaterialGroup(name);
        for (std::size_t i = 0; i + 2 < xyr.size(); i += 3)
            Disks().AddDisk(xyr[i], xyr[i + 1], xyr[i + 2], id);
        return MaterialNode()->AddGroupItem(QString::fromStdString(name), id);
    }
    // A geometry item as the geometry manager's child, read through its property map.
    void Geometry(const QString& name, int showType, const std::vector<float>& vert)
    {
        // The node is created under the geometry manager and not kept here; the tests find it
        // again through the actions that list geometries.
        auto* node = new CTestNode(root->GetGeoManager(), name);
        // In these tests 0 marks a closed outline and 1 a line set, the two kinds the selection
        // dialog offers. 2 and 5 serve as kinds it leaves out.
        node->GetProperties().insert(QStringLiteral("GeoShowType"), showType);
        node->GetProperties().insert(QStringLiteral("VertData"),
                                     QVariant::fromValue(QList<float>(vert.begin(), vert.end())));
    }
    std::vector<QString> ChildTexts(MGTreeItemBase* node)
    {
        std::vector<QString> texts;
        for (int i = 0; i < node->childCount(); ++i)
            texts.push_back(node->child(i)->text(0));
        return texts;
    }
    // Searches material group 0 only, so the disk must be in the first group the test created. For
    // a disk that is not there the result is NaN, which makes every EXPECT_NEAR on it fail instead
    // of comparing against a plausible zero.
    std::pair<double, double> Centre(int diskId)
    {
        for (const CPreDiskHandle& h : Disks().GetDisksOfMaterialGroup(0))
            if (h.GetId() == diskId)
                return {h.GetX(), h.GetY()};
        return {NAN, NAN};
    }
};

// Title and separator of an error box as TakeBoxes joins them. Appending the text gives a whole
// expected entry, and searching for it at position 0 checks the title alone.
const std::string kError = "错误|";

// Opens the node's context menu and chooses the entry from inside the menu's own loop, as a
// click would.
void ChooseFromMenu(MGTreeItemBase* node, const QString& entry) { ChooseInContextMenu(*node, entry); }
} // namespace

// Checks the action tables first, then walks the refusals in the order a user would clear them: no
// disks, no selection, no geometry, no usable geometry, no ticked group.
TEST_F(DiskTree, ActionsAndRefusals)
{
    // The size is pinned along with the names, so a newly added action fails here until it is
    // listed.
    const QStringList keys = diskSet->GetActionMap().keys();
    EXPECT_EQ(keys.size(), 14);
    for (const char* key : {"导入颗粒", "导出颗粒", "修复悬浮颗粒", "几何选择颗粒", "全选颗粒", "反选颗粒",
                            "清除已选颗粒", "已选颗粒添加至材料分组", "已选颗粒添加至自由分组", "粘结已选颗粒",
                            "删除已选颗粒", "删除全部颗粒", "显示全部颗粒", "隐藏全部颗粒"})
        EXPECT_TRUE(keys.contains(QString::fromUtf8(key))) << key;
    // The key of an action is not necessarily its visible text: this one is looked up as 反选颗粒 but
    // shown as 反转选择.
    EXPECT_EQ(diskSet->GetActionMap().value(QStringLiteral("反选颗粒"))->text(), QStringLiteral("反转选择"));
    EXPECT_EQ(bonds->GetActionMap().size(), 11);
    // The micro-crack node is child 0 of the bond manager even without bonds, so bond groups start
    // at child 1 and an otherwise empty manager has childCount 1.
    EXPECT_EQ(bonds->child(0)->text(0), QStringLiteral("微裂纹"));

    // A model without disks.
    struct Refusal
    {
        // A function object lets menu actions and direct method calls stand in one table. The
        // lambdas capture by reference and must run within this test body.
        std::function<void()> act;
        const char* text;
    };
    // The texts are not uniform: deleting the selection reports zero selected disks even when the
    // model has none at all, while the other disk actions report zero disks.
    const std::vector<Refusal> empty = {
        {[&] { driver->Trigger(QStringLiteral("修复悬浮颗粒")); }, "颗粒数量为0"},
        {[&] { driver->Trigger(QStringLiteral("几何选择颗粒")); }, "颗粒数量为0"},
        {[&] { driver->Trigger(QStringLiteral("全选颗粒")); }, "颗粒数量为0"},
        {[&] { driver->Trigger(QStringLiteral("反选颗粒")); }, "颗粒数量为0"},
        {[&] { driver->Trigger(QStringLiteral("清除已选颗粒")); }, "颗粒数量为0"},
        {[&] { driver->Trigger(QStringLiteral("已选颗粒添加至材料分组")); }, "颗粒数量为0"},
        {[&] { driver->Trigger(QStringLiteral("已选颗粒添加至自由分组")); }, "颗粒数量为0"},
        {[&] { driver->Trigger(QStringLiteral("粘结已选颗粒")); }, "颗粒数量为0"},
        {[&] { diskSet->OnMoveSelectedDisks(); }, "颗粒数量为0"},
        {[&] { diskSet->OnRotateSelectedDisks(); }, "颗粒数量为0"},
        {[&] { driver->Trigger(QStringLiteral("删除已选颗粒")); }, "已选颗粒数量为0"},
        {[&] { driver->Trigger(QStringLiteral("删除全部颗粒")); }, "颗粒数量为0"},
        {[&] { driver->Trigger(QStringLiteral("导出颗粒")); }, "颗粒数量为0"},
        {[&] { driver->Trigger(QStringLiteral("几何选择粘结单元")); }, "粘结单元数量为0"},
        {[&] { driver->Trigger(QStringLiteral("几何切割粘结单元")); }, "粘结单元数量为0"},
        {[&] { driver->Trigger(QStringLiteral("合并粘结单元")); }, "分组数量小于2,无法合并"},
    };
    for (const Refusal& r : empty)
    {
        r.act();
        // Comparing with a one-element list also fails when a refusal shows a second box.
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kError + r.text}) << r.text;
    }
    diskSet->SelectByPoint(0, 0, true); // silent
    EXPECT_TRUE(TakeBoxes().empty());

    // Disks, none selected: refused before any dialog.
    MGDiskGroupTreeItem* group = MaterialGroup("g", {0, 0, 1, 3, 0, 1});
    // Geometric selection needs no selected disks, so once disks exist its refusal moves on to the
    // geometry count. Deleting the selection gives the same text as in the empty model.
    const std::vector<Refusal> unselected = {
        {[&] { driver->Trigger(QStringLiteral("已选颗粒添加至材料分组")); }, "无选中的颗粒"},
        {[&] { driver->Trigger(QStringLiteral("已选颗粒添加至自由分组")); }, "无选中的颗粒"},
        {[&] { driver->Trigger(QStringLiteral("粘结已选颗粒")); }, "无选中的颗粒"},
        {[&] { diskSet->OnMoveSelectedDisks(); }, "无选中的颗粒"},
        {[&] { diskSet->OnRotateSelectedDisks(); }, "无选中的颗粒"},
        {[&] { driver->Trigger(QStringLiteral("删除已选颗粒")); }, "已选颗粒数量为0"},
        {[&] { driver->Trigger(QStringLiteral("几何选择颗粒")); }, "几何数量为0"},
    };
    for (const Refusal& r : unselected)
    {
        r.act();
        EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kError + r.text}) << r.text;
    }
    // Show type 2 counts as a geometry but cannot be used for selecting, so the refusal changes
    // from no geometry to no usable one.
    Geometry(QStringLiteral("ring"), 2, {0, 0, 1, 1});
    driver->Trigger(QStringLiteral("几何选择颗粒"));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kError + "几何数量小于0"});
    // The unusable ring is still the only geometry, yet the message is now about ticked groups.
    // That shows the check for ticked groups comes before the one for usable outlines.
    group->setCheckState(0, Qt::Unchecked);
    driver->Trigger(QStringLiteral("几何选择颗粒"));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kError + "当前激活的子节点数量为0"});
    // No dialog title was recorded, so every refusal above came before a dialog was run.
    EXPECT_TRUE(runner.titles.empty());
}

// One disk at (1, 2) with radius 0.5 makes each statistic checkable by hand: x runs from 1 - 0.5 =
// 0.5 to 1.5, y from 1.5 to 2.5.
TEST_F(DiskTree, GroupStatisticsFollowTheStore)
{
    MGDiskGroupTreeItem* group = MaterialGroup("g", {1, 2, 0.5});
    // Held as a reference to the item's live map. The later checks read it again after store
    // changes and depend on seeing the new values.
    const QVariantMap& map = group->GetProperties();
    EXPECT_EQ(map.value("DiskNum").toInt(), 1);
    EXPECT_EQ(map.value("RangeXmin").toDouble(), 0.5);
    EXPECT_EQ(map.value("RangeXmax").toDouble(), 1.5);
    EXPECT_EQ(map.value("RangeYmin").toDouble(), 1.5);
    EXPECT_EQ(map.value("RangeYmax").toDouble(), 2.5);
    // One disk takes eight floats. The last of them, index 7, is the selection flag that turns to
    // 1 further down.
    EXPECT_EQ(map.value("VertData").value<QList<float>>().size(), 8);
    EXPECT_EQ(map.value("GeoShowType").toInt(), 6);
    EXPECT_EQ(map.value("MatId").toInt(), -1);
    EXPECT_FALSE(MaterialNode()->isHidden());
    EXPECT_EQ(group->checkState(0), Qt::Checked);

    // An empty group must report a range of 0 and not the start values of a minimum and maximum
    // search.
    MGDiskGroupTreeItem* empty = MaterialGroup("e", {});
    EXPECT_EQ(empty->GetProperties().value("DiskNum").toInt(), 0);
    EXPECT_EQ(empty->GetProperties().value("RangeXmax").toDouble(), 0.0);
    EXPECT_TRUE(empty->GetProperties().value("VertData").value<QList<float>>().isEmpty());

    // A store change refreshes every item; selection floats follow.
    driver->Trigger(QStringLiteral("全选颗粒"));
    EXPECT_EQ(map.value("VertData").value<QList<float>>()[7], 1.0f);
    EXPECT_EQ(diskSet->GetSelectedDiskIds(), std::vector<int>{0});

    // Hide all unticks every group item; show all ticks them again.
    driver->Trigger(QStringLiteral("隐藏全部颗粒"));
    EXPECT_EQ(group->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(map.value("GeoShow").toBool());
    // The disk's only group is unticked now, so no disk is reported as selected although the
    // selection was not cleared by its own action.
    EXPECT_TRUE(diskSet->GetSelectedDiskIds().empty());
    driver->Trigger(QStringLiteral("显示全部颗粒"));
    EXPECT_EQ(empty->checkState(0), Qt::Checked);
    // The groups here are called g and e, so no numbered name is taken and the numbering starts at
    // 1.
    EXPECT_EQ(MaterialNode()->MakeUniqueGroupName(), QStringLiteral("圆盘材料组1"));
}

// Three disks, each met by exactly one geometry: the square around x = 0, the line at x = 10 and
// the mesh at x = 20. Disk 2 staying unselected shows that the mesh took no part.
TEST_F(DiskTree, GeometricSelectionTakesPolygonsAndLineSets)
{
    MaterialGroup("g", {0, 0, 1, 10, 0, 1, 20, 0, 1});
    // The outline is a list of segments, four floats each, so every corner appears twice: sixteen
    // floats for the four sides, the last one returning to (-2, -2).
    Geometry(QStringLiteral("poly"), 0, {-2, -2, 2, -2, 2, -2, 2, 2, 2, 2, -2, 2, -2, 2, -2, -2});
    Geometry(QStringLiteral("line"), 1, {10, -5, 10, 5});
    Geometry(QStringLiteral("mesh"), 5, {20, -5, 20, 5});
    QStringList offered;
    // The runner answers from its queue while the trigger is still running, so the script has to
    // be queued first. Its captures by reference are valid because the dialog closes before the
    // trigger returns.
    runner.Queue(CFunctionDialogRunner::AndResult([&](QDialog& d) {
        auto* list = d.findChild<QListWidget*>(QStringLiteral("listWidgetAllGroup"));
        // The names are collected before PickAll, which moves the entries out of this list.
        for (int i = 0; i < list->count(); ++i)
            offered << list->item(i)->text();
        PickAll(d);
        Press(d, "PushButtonOK");
    }));
    driver->Trigger(QStringLiteral("几何选择颗粒"));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("poly"), QStringLiteral("line")}));
    EXPECT_EQ(runner.titles.back(), QStringLiteral("几何选泽颗粒"));
    EXPECT_EQ(diskSet->GetSelectedDiskIds(), (std::vector<int>{0, 1}));

    // Deselecting with the line set only.
    runner.Queue(CFunctionDialogRunner::AndResult([&](QDialog& d) {
        // Index 1 of the combo box switches from selecting to deselecting. The line meets only
        // disk 1, so disk 0 remains of the former {0, 1}.
        Pick(d, QStringLiteral("line"));
        d.findChild<QComboBox*>(QStringLiteral("comboBox"))->setCurrentIndex(1);
        Press(d, "PushButtonOK");
    }));
    driver->Trigger(QStringLiteral("几何选择颗粒"));
    EXPECT_EQ(diskSet->GetSelectedDiskIds(), std::vector<int>{0});
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
}

// Covers a rotation with its statistics, then a move of a whole bonded pair and a move of one half
// of it.
TEST_F(DiskTree, RotateAndMoveSelectedDisks)
{
    // Turning (1, 0) by +90 degrees about the origin gives (0, 1), so positive angles run
    // counter-clockwise. The top of the disk is then 1 + 0.1 = 1.1.
    MaterialGroup("g", {1, 0, 0.1});
    driver->Trigger(QStringLiteral("全选颗粒"));
    runner.Queue(CFunctionDialogRunner::AndResult([](QDialog& d) {
        Fill(d, QStringLiteral("lineEditCenterX"), QStringLiteral("0"));
        Fill(d, QStringLiteral("lineEditCenterY"), QStringLiteral("0"));
        d.findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxAngle"))->setValue(90.0);
        Press(d, "pushButtonOk");
    }));
    diskSet->OnRotateSelectedDisks();
    const auto [x, y] = Centre(0);
    // The cosine of 90 degrees is not exactly zero in floating point, hence a tolerance and not an
    // exact comparison.
    EXPECT_NEAR(x, 0.0, 1e-12);
    EXPECT_NEAR(y, 1.0, 1e-12);
    EXPECT_NEAR(MaterialNode()->GetGroups()[0]->GetProperties().value("RangeYmax").toDouble(), 1.1, 1e-12);

    // Two touching disks bonded; moving both keeps the bond, moving one deletes it and the
    // emptied bond group loses its item.
    MGDiskGroupTreeItem* pair = MaterialGroup("p", {10, 0, 1, 12, 0, 1});
    // The rotated disk is still selected. Without clearing, it would be bonded and moved along
    // with the pair.
    driver->Trigger(QStringLiteral("清除已选颗粒"));
    Disks().SelectAllInMaterialGroup(pair->GetGroupId());
    driver->Trigger(QStringLiteral("粘结已选颗粒"));
    ASSERT_EQ(ChildTexts(bonds), (std::vector<QString>{QStringLiteral("微裂纹"), QStringLiteral("粘结单元1")}));
    // Queues the dialog script and then starts the move that consumes it. The vertical shift is
    // fixed at 0, so only x changes.
    const auto move = [&](const char* dx) {
        runner.Queue(CFunctionDialogRunner::AndResult([dx](QDialog& d) {
            Fill(d, QStringLiteral("lineEditMoveX"), QString::fromLatin1(dx));
            Fill(d, QStringLiteral("lineEditMoveY"), QStringLiteral("0"));
            Press(d, "pushButtonOk");
        }));
        diskSet->OnMoveSelectedDisks();
    };
    // The centres go from 10 and 12 to 15 and 17. Their distance stays 2, the sum of the radii, so
    // the bond survives.
    move("5");
    EXPECT_EQ(model->GetBondStore().GetBondCount(), 1);
    EXPECT_EQ(bonds->childCount(), 2);
    driver->Trigger(QStringLiteral("清除已选颗粒"));
    // After the move the second disk covers x from 16 to 18, so the point (15, 0) hits only the
    // first one.
    diskSet->SelectByPoint(15.0, 0.0, true);
    EXPECT_EQ(diskSet->GetSelectedDiskIds().size(), 1u);
    // This takes the disk from 15 to -35 while its partner stays at 17. The pair no longer
    // touches, so the bond goes and its empty group with it.
    move("-50");
    EXPECT_EQ(model->GetBondStore().GetBondCount(), 0);
    EXPECT_EQ(ChildTexts(bonds), std::vector<QString>{QStringLiteral("微裂纹")});
    EXPECT_TRUE(TakeBoxes().empty());
}

// Groups made from a flat number list, the list of groups handed out as strings, and new groups
// made from the selection.
TEST_F(DiskTree, PackedDisksGroupListAndNewGroups)
{
    // Seven numbers make two whole triples; the single 9 at the end is dropped, so two disks
    // result.
    diskSet->AddDisksAsMaterialGroup({0, 0, 1, 5, 0, 1, 9});
    ASSERT_EQ(MaterialNode()->childCount(), 1);
    EXPECT_EQ(Disks().GetDiskCount(), 2);
    EXPECT_EQ(MaterialNode()->child(0)->text(0), QStringLiteral("圆盘材料组1"));
    // Two numbers hold no whole triple, so not even an empty group is made.
    diskSet->AddDisksAsMaterialGroup({0, 0});
    EXPECT_EQ(MaterialNode()->childCount(), 1);
    // A whole triple with radius 0 does make a group, but the disk itself is not stored: the group
    // count rises to 2 and the disk count stays at 2.
    diskSet->AddDisksAsMaterialGroup({7, 7, 0});
    EXPECT_EQ(MaterialNode()->childCount(), 2);
    EXPECT_EQ(Disks().GetDiskCount(), 2);

    // This group exists in the store without a tree item and uses up id 2, after 0 and 1 from the
    // two groups above. That is why A gets 3.
    Disks().AddMaterialGroup("spare");
    const int a = Disks().AddMaterialGroup("A");
    ASSERT_EQ(a, 3);
    MaterialNode()->AddGroupItem(QStringLiteral("A"), a);
    Disks().AddFreeGroup("spare");
    const int b = Disks().AddFreeGroup("B");
    FreeNode()->AddGroupItem(QStringLiteral("B"), b);
    const QStringList list = diskSet->GetDiskGroupList();
    // Each entry is three strings: kind, name and id. The first six belong to the two numbered
    // groups, so mid(6) starts at A. Neither spare group is in the list, since it has no item.
    // Free groups count their ids separately, which gives B the id 1.
    EXPECT_EQ(list.mid(6), (QStringList{"材料组", "A", "3", "自由组", "B", "1"}));

    // New groups from the selection: a material group takes the disks, a free group shares them.
    driver->Trigger(QStringLiteral("全选颗粒"));
    driver->Trigger(QStringLiteral("已选颗粒添加至自由分组"));
    // B is not a numbered name, so the new free group is still number 1 although it is the second
    // child.
    ASSERT_EQ(FreeNode()->childCount(), 2);
    EXPECT_EQ(FreeNode()->child(1)->text(0), QStringLiteral("圆盘自由组1"));
    EXPECT_EQ(Disks().GetFreeGroupDiskCount(static_cast<MGDiskGroupTreeItem*>(FreeNode()->child(1))->GetGroupId()), 2);
    driver->Trigger(QStringLiteral("已选颗粒添加至材料分组"));
    EXPECT_EQ(MaterialNode()->child(0)->data(0, Qt::DisplayRole).toString(), QStringLiteral("圆盘材料组1"));
    // The selection moved to the new material group and left this one with no disks, yet its item
    // stays. Only the numbers 1 and 2 were taken, so the new group is number 3.
    EXPECT_EQ(static_cast<MGDiskGroupTreeItem*>(MaterialNode()->child(0))->GetProperties().value("DiskNum").toInt(), 0);
    EXPECT_EQ(MaterialNode()->child(3)->text(0), QStringLiteral("圆盘材料组3"));
}

// Two files imported by one action have to give one material group each, with one item each and no
// free group.
TEST_F(DiskTree, TwoImportedFilesGiveTwoMaterialGroupsShownOnce)
{
    std::vector<std::string> files;
    for (int k = 0; k < 2; ++k)
    {
        // A separate model writes the files, so the model under test receives its disks only
        // through the import. The two disks of a file lie 3 apart, and the files differ in x.
        CPreModel source;
        const int g = source.GetDiskStore().AddMaterialGroup("s");
        source.GetDiskStore().AddDisk(k, 0, 0.5, g);
        source.GetDiskStore().AddDisk(k, 3, 0.5, g);
        files.push_back((dir / ("in" + std::to_string(k) + ".Disk")).string());
        source.GetDiskStore().ExportMaterialGroup(files.back(), g);
    }
    Prompt().QueueFileName(files[0]);
    Prompt().QueueFileName(files[1]);
    // The import goes on asking for files after each one it reads; the empty name acts as a
    // cancelled prompt and ends it.
    Prompt().QueueFileName("");
    driver->Trigger(QStringLiteral("导入颗粒"));
    ASSERT_FALSE(Prompt().Records().empty());
    EXPECT_EQ(Prompt().Records()[0].text, "颗粒文件(*.disk *.disk2 *.diskc2);;disk文件(*.disk);;disk2文件(*.disk2);;"
                                          "diskc2文件(*.diskc2)");
    // The groups are named by the numbering of the node. The name s used in the source models does
    // not come across.
    EXPECT_EQ(ChildTexts(MaterialNode()),
              (std::vector<QString>{QStringLiteral("圆盘材料组1"), QStringLiteral("圆盘材料组2")}));
    EXPECT_EQ(FreeNode()->childCount(), 0);
    EXPECT_EQ(Disks().GetDiskCount(), 4);
    EXPECT_EQ(Disks().ListMaterialGroups().size(), 2u);

    // A file that cannot be read: one error box from the material-group node, nothing added.
    const std::string broken = (dir / "missing.Disk").string();
    // The prompts of the successful import are cleared so that the check below concerns this
    // import alone.
    Prompt().ClearRecords();
    Prompt().QueueFileName(broken);
    Prompt().QueueFileName("");
    driver->Trigger(QStringLiteral("导入颗粒"));
    const auto boxes = TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes) << Disks().GetDiskCount();
    // Searching at position 0 only tests whether the box starts with the error title. The reason
    // after it is left open.
    EXPECT_EQ(boxes[0].rfind(kError, 0), 0u);
    EXPECT_EQ(MaterialNode()->childCount(), 2);
}

// Checks the reported result against what is on disk, for a single group with four kinds of path
// and then for the batch dialog.
TEST_F(DiskTree, ExportSaysSuccessOnlyForWrittenFiles)
{
    MGDiskGroupTreeItem* group = MaterialGroup("g", {0, 0, 1, 3, 0, 1});
    struct Case
    {
        std::string chosen;
        std::string filter;
        std::string written; // empty: refused
    };
    // In order: a directory that does not exist, an extension that is not a disk format, no
    // extension, where the filter supplies .disk2, and a known extension in other letter case,
    // which is kept even though the filter says .disk2.
    const std::vector<Case> cases = {
        {"/nonexistent-dir-of-the-test/x.disk", "disk文件(*.disk)", ""},
        {(dir / "x.txt").string(), "disk文件(*.disk)", ""},
        {(dir / "plain").string(), "disk2文件(*.disk2)", (dir / "plain.disk2").string()},
        {(dir / "y.Disk").string(), "disk2文件(*.disk2)", (dir / "y.Disk").string()},
    };
    for (const Case& c : cases)
    {
        Prompt().QueueFileName(c.chosen);
        Prompt().QueueSelectedFilter(c.filter);
        group->OnExport();
        const auto boxes = TakeBoxes();
        ASSERT_EQ(boxes.size(), 1u) << c.chosen;
        if (c.written.empty())
        {
            EXPECT_EQ(boxes[0].rfind(kError, 0), 0u) << boxes[0];
            // A refusal must not carry the success text anywhere in the box.
            EXPECT_EQ(boxes[0].find("已成功导出至"), std::string::npos);
        }
        else
        {
            EXPECT_EQ(boxes[0], "导出成功|已成功导出至" + c.written);
            // The box alone would not prove the export, so the file is looked up as well.
            EXPECT_TRUE(std::filesystem::is_regular_file(c.written));
        }
    }

    // The batch export through its dialog.
    const auto batch = [&](const std::string& path) {
        // The file name is consumed when the script presses the path button, so it has to be
        // queued before the dialog runs. The script sets the path first, then the groups, then
        // confirms.
        Prompt().QueueFileName(path);
        runner.Queue(CFunctionDialogRunner::AndResult([](QDialog& d) {
            Press(d, "pushButtonOpenPath");
            PickAll(d);
            Press(d, "PushButtonOK");
        }));
        MaterialNode()->OnExportGroups();
        return TakeBoxes();
    };
    EXPECT_EQ(batch((dir / "all.disk2").string()),
              std::vector<std::string>{"颗粒导出成功|已成功导出至" + (dir / "all.disk2").string()});
    const auto refused = batch("/nonexistent-dir-of-the-test/all.disk");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].rfind(kError, 0), 0u);
    EXPECT_EQ(runner.titles.back(), QStringLiteral("批量导出颗粒"));

    // No file name is queued for this export: an empty group has to be refused on its disk count
    // alone.
    MGDiskGroupTreeItem* empty = MaterialGroup("e", {});
    empty->OnExport();
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{kError + "颗粒数量为0"});
}

// A free group's item turns its property map into boundary conditions in the store and a list of
// ids on the group. The test follows one group through creating, reapplying, clearing and deleting
// them.
TEST_F(DiskTree, FreeGroupConditionsBelongToTheGroup)
{
    MaterialGroup("g", {0, 0, 1, 3, 0, 1});
    driver->Trigger(QStringLiteral("全选颗粒"));
    driver->Trigger(QStringLiteral("已选颗粒添加至自由分组"));
    auto* item = FreeNode()->GetGroups().at(0);
    const int group = item->GetGroupId();
    // A reference into the item, so the inserts below edit the item itself. It dangles as soon as
    // the item is deleted.
    QVariantMap& map = item->GetProperties();
    // -100 means the group has no condition of this kind; ids of real conditions are 0 or more.
    EXPECT_EQ(map.value("FixedLineBCId").toInt(), -100);
    // The contact setting is stored in the same id list as the conditions, as a negative number: 1
    // becomes -1 and, further down, 2 becomes -2.
    map.insert("SaveDiskContact", 1);
    map.insert("FixedLineGroupIdVec", QVariant::fromValue(std::vector<int>{3}));
    item->ApplyProperties();
    const int fixedId = map.value("FixedLineBCId").toInt();
    ASSERT_GE(fixedId, 0);
    EXPECT_EQ(Disks().GetFreeGroupConditionIds(group), (std::vector<int>{-1, fixedId}));
    // Applying unchanged properties again must reuse the condition. A new id here would mean that
    // the old condition was left behind in the store.
    item->ApplyProperties();
    EXPECT_EQ(map.value("FixedLineBCId").toInt(), fixedId);

    map.insert("SaveDiskContact", 2);
    // An empty list withdraws the condition: it leaves the store, the id returns to -100 and only
    // the contact entry -2 stays in the group's list.
    map.insert("FixedLineGroupIdVec", QVariant::fromValue(std::vector<int>{}));
    item->ApplyProperties();
    EXPECT_EQ(map.value("FixedLineBCId").toInt(), -100);
    EXPECT_EQ(model->GetBoundaryConditionStore().Get(fixedId), nullptr);
    EXPECT_EQ(Disks().GetFreeGroupConditionIds(group), std::vector<int>{-2});

    // A group built from the store decodes its list.
    const int other = Disks().AddFreeGroup("o");
    // The opposite direction: the item is created after the list is set and has to read -1 back as
    // setting 1.
    Disks().SetFreeGroupConditionIds(other, {-1});
    EXPECT_EQ(FreeNode()->AddGroupItem(QStringLiteral("o"), other)->GetProperties().value("SaveDiskContact").toInt(),
              1);

    // Deleting the item removes its own conditions and keeps its disks.
    map.insert("JointGroupIdVec", QVariant::fromValue(std::vector<int>{1}));
    item->ApplyProperties();
    // The id is copied out of the map because item and map are gone after DeleteSelf, and the
    // check needs it then.
    const int jointId = map.value("JointBCId").toInt();
    ASSERT_NE(model->GetBoundaryConditionStore().Get(jointId), nullptr);
    item->DeleteSelf();
    EXPECT_EQ(model->GetBoundaryConditionStore().Get(jointId), nullptr);
    EXPECT_EQ(Disks().GetDiskCount(), 2);
    // The group o made above is the one that remains, in the store as well as in the tree.
    EXPECT_EQ(Disks().ListFreeGroups().size(), 1u);
    EXPECT_EQ(FreeNode()->childCount(), 1);
}

// Deleting group a must take its disks together with their bonds and cracks and leave b alone.
// Deleting b then empties the model.
TEST_F(DiskTree, DeletingMaterialGroupsTakesDisksBondsAndCracks)
{
    MGDiskGroupTreeItem* a = MaterialGroup("a", {0, 0, 1, 2, 0, 1});
    MGDiskGroupTreeItem* b = MaterialGroup("b", {10, 0, 1});
    Disks().SelectAllInMaterialGroup(a->GetGroupId());
    driver->Trigger(QStringLiteral("粘结已选颗粒"));
    // The vertical line at x = 1 runs between the centres at 0 and 2, so it cuts the only bond and
    // leaves two cracks.
    Geometry(QStringLiteral("cut"), 1, {1, -5, 1, 5});
    runner.Queue(CFunctionDialogRunner::AndResult([](QDialog& d) {
        PickAll(d);
        Press(d, "PushButtonOK");
    }));
    driver->Trigger(QStringLiteral("几何切割粘结单元"));
    ASSERT_EQ(model->GetCrackStore().GetCrackCount(), 2);
    // The cut removed the bond, so the pair is bonded again. Group a then has both a bond and
    // cracks to lose when it is deleted.
    Disks().SelectAllInMaterialGroup(a->GetGroupId());
    driver->Trigger(QStringLiteral("粘结已选颗粒"));
    ASSERT_EQ(model->GetBondStore().GetBondCount(), 1);

    a->DeleteSelf();
    EXPECT_EQ(Disks().GetDiskCount(), 1);
    EXPECT_EQ(model->GetBondStore().GetBondCount(), 0);
    EXPECT_EQ(model->GetCrackStore().GetCrackCount(), 0);
    EXPECT_EQ(bonds->GetCrackItem()->GetProperties().value("PrimaryCrackNum").toInt(), 0);

    // The last group holds every disk: the store removes all, the node empties itself once.
    Disks().AddFreeGroup("f");
    FreeNode()->AddGroupItem(QStringLiteral("f"), Disks().ListFreeGroups()[0].first);
    b->DeleteSelf();
    EXPECT_EQ(Disks().GetDiskCount(), 0);
    EXPECT_EQ(MaterialNode()->childCount(), 0);
    // The node hides itself once it has no groups; the first test on statistics expects it visible
    // with one.
    EXPECT_TRUE(MaterialNode()->isHidden());
    EXPECT_EQ(FreeNode()->childCount(), 0);
    EXPECT_TRUE(Disks().ListMaterialGroups().empty());
    EXPECT_TRUE(Disks().ListFreeGroups().empty());
    EXPECT_TRUE(TakeBoxes().empty());
}

// Follows the bond groups through creating, splitting, merging, cutting and deleting, checking
// tree and store together.
TEST_F(DiskTree, BondManagerGroupsMergeCutAndDelete)
{
    // Three touching disks in a row and one apart.
    MaterialGroup("g", {0, 0, 1, 2, 0, 1, 4, 0, 1, 40, 0, 1});
    // The rectangle from (-2, -2) to (5, 2) covers the disks at 0, 2 and 4 and leaves out the one
    // at 40. Two touching pairs give two bonds over three distinct disks.
    diskSet->SelectByRectangle(-2, -2, 5, 2, true);
    driver->Trigger(QStringLiteral("粘结已选颗粒"));
    ASSERT_EQ(ChildTexts(bonds), (std::vector<QString>{"微裂纹", "粘结单元1"}));
    driver->Trigger(QStringLiteral("清除已选颗粒"));
    diskSet->SelectByPoint(40, 0, true);
    driver->Trigger(QStringLiteral("粘结已选颗粒")); // nothing touches: no group, no box
    EXPECT_EQ(bonds->childCount(), 2);
    EXPECT_TRUE(TakeBoxes().empty());

    auto* first = static_cast<MGBondTreeItem*>(bonds->child(1));
    EXPECT_EQ(first->GetProperties().value("BondNum").toInt(), 2);
    EXPECT_EQ(first->GetProperties().value("DiskNum").toULongLong(), 3u);
    // One bond to a new group from the selection.
    model->GetBondStore().SelectByPoint(first->GetGroupId(), 1.0, 0.0, true);
    driver->Trigger(QStringLiteral("已选粘结单元添加至新分组"));
    ASSERT_EQ(ChildTexts(bonds), (std::vector<QString>{"微裂纹", "粘结单元1", "粘结单元2"}));
    EXPECT_EQ(first->GetProperties().value("BondNum").toInt(), 1);

    // Merging under a taken name gives the next number and no material.
    runner.Queue(CFunctionDialogRunner::AndResult([](QDialog& d) {
        PickAll(d);
        // The blanks around the name are trimmed first, which makes it equal to an existing
        // group's name. The number 1 is then appended to the whole name, giving 粘结单元11.
        Fill(d, QStringLiteral("lineEdit"), QStringLiteral(" 粘结单元1 "));
        Press(d, "PushButtonOK");
    }));
    driver->Trigger(QStringLiteral("合并粘结单元"));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{});
    EXPECT_EQ(runner.titles.back(), QStringLiteral("合并粘结单元分组"));
    ASSERT_EQ(ChildTexts(bonds), (std::vector<QString>{"微裂纹", "粘结单元11"}));
    // first points to a group that the merge removed, so the item is fetched anew.
    auto* merged = static_cast<MGBondTreeItem*>(bonds->child(1));
    EXPECT_EQ(merged->GetProperties().value("MatId").toInt(), -1);
    EXPECT_EQ(merged->GetProperties().value("BondNum").toInt(), 2);
    EXPECT_EQ(model->GetBondStore().ListGroups().size(), 1u);

    // Cutting crosses one bond: it goes, two primary cracks come.
    Geometry(QStringLiteral("cut"), 1, {1, -5, 1, 5});
    runner.Queue(CFunctionDialogRunner::AndResult([](QDialog& d) {
        PickAll(d);
        Press(d, "PushButtonOK");
    }));
    driver->Trigger(QStringLiteral("几何切割粘结单元"));
    EXPECT_EQ(runner.titles.back(), QStringLiteral("几何切割单元"));
    EXPECT_EQ(model->GetBondStore().GetBondCount(), 1);
    MGCrackTreeItem* crack = bonds->GetCrackItem();
    EXPECT_EQ(crack->GetProperties().value("PrimaryCrackNum").toInt(), 2);
    EXPECT_EQ(crack->GetProperties().value("VertData1").value<QList<float>>().size(), 8);

    // Delete all keeps the micro-crack node first and alive.
    Prompt().QueueAnswer(true);
    driver->Trigger(QStringLiteral("删除全部粘结单元"));
    EXPECT_EQ(ChildTexts(bonds), std::vector<QString>{"微裂纹"});
    EXPECT_EQ(bonds->GetChildNames(), QSet<QString>{"微裂纹"});
    EXPECT_EQ(model->GetBondStore().GetBondCount(), 0);
    // Calling the node through the pointer taken before the deletion shows that it is still the
    // same live item and not a new one.
    crack->ClearPrimaryCracks();
    EXPECT_EQ(crack->GetProperties().value("PrimaryCrackNum").toInt(), 0);
    // The deleted names were released, so the numbering begins at 1 again.
    EXPECT_EQ(bonds->MakeNumberedChildName(QStringLiteral("粘结单元")), QStringLiteral("粘结单元1"));
}

// The order of the items matters: two empty groups side by side catch a loop that skips the item
// after a deleted one, and the empty group behind the full one catches a loop that stops early.
TEST_F(DiskTree, RefreshDeletesEveryEmptyGroupInOnePass)
{
    MaterialGroup("g", {0, 0, 1, 2, 0, 1});
    CPreBondStore& store = model->GetBondStore();
    const int full = store.AddGroup("full");
    // The bond goes straight into the store, joining disks 0 and 1 of the group made above.
    store.AddBond(0, 1, full);
    new MGBondTreeItem(bonds, QStringLiteral("e1"), store.AddGroup("e1"));
    new MGBondTreeItem(bonds, QStringLiteral("e2"), store.AddGroup("e2"));
    new MGBondTreeItem(bonds, QStringLiteral("full"), full);
    new MGBondTreeItem(bonds, QStringLiteral("e3"), store.AddGroup("e3"));
    bonds->RefreshGroups();
    EXPECT_EQ(ChildTexts(bonds), (std::vector<QString>{"微裂纹", "full"}));
    EXPECT_EQ(store.ListGroups().size(), 1u);
}

TEST_F(DiskTree, MicroCrackNodeScalesExportsAndClears)
{
    MGCrackTreeItem* crack = bonds->GetCrackItem();
    // With no cracks the export is refused before a file is asked for; no file name is queued
    // here.
    crack->ExportMicroCracks();
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"导出失败|无微裂纹数据"});
    // The cracks are appended behind the node's back, so the node shows them only after
    // ApplyProperties below.
    auto* cracks = model->GetCrackStore().GetImpl();
    CPreCrack c;
    c.Type = CPreCrack::kPrimary, c.X1 = 0, c.Y1 = 0, c.X2 = 2, c.Y2 = 0;
    cracks->Append(c);
    c.Type = CPreCrack::kShear, c.X1 = 0.1, c.Y1 = 0.2, c.X2 = 0.3, c.Y2 = 0.4;
    cracks->Append(c);
    // Only the type and X1 change; the other three coordinates carry over from the shear crack, as
    // the last exported line shows.
    c.Type = CPreCrack::kTensile, c.X1 = 1234567.0;
    cracks->Append(c);
    crack->GetProperties().insert("PrimaryCrackScale", 2.0);
    crack->ApplyProperties();
    const QVariantMap& map = crack->GetProperties();
    // The scale works about the middle of the crack: from 0 to 2 the middle is 1 and the half
    // length 1, which doubles to 2 and gives -1 to 3.
    EXPECT_EQ(map.value("VertData1").value<QList<float>>(), (QList<float>{-1, 0, 3, 0}));
    EXPECT_EQ(map.value("ShearCrackNum").toInt(), 1);
    EXPECT_EQ(map.value("TensileCrackNum").toInt(), 1);
    EXPECT_EQ(map.value("PrimaryCrackShow").toInt(), 0);

    const std::string path = (dir / "c.MicroCrack").string();
    Prompt().QueueFileName(path);
    crack->ExportMicroCracks();
    // A successful export of cracks is silent, unlike the export of disks, which reports success
    // in a box.
    EXPECT_TRUE(TakeBoxes().empty());
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    // Each line holds the type number and four coordinates, with a blank before the line end. The
    // coordinates are the stored ones, 0 to 2, not the scaled ones. Six significant digits are
    // written, so 1234567 is rounded to 1.23457e+06.
    EXPECT_EQ(text.str(), "0 0 0 2 0 \n1 0.1 0.2 0.3 0.4 \n2 1.23457e+06 0.2 0.3 0.4 \n");
    Prompt().QueueFileName("/nonexistent-dir-of-the-test/c.MicroCrack");
    crack->ExportMicroCracks();
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"导出失败|文件打开失败"});

    // Only the primary cracks go. The shear count stays at 1 and the tensile crack keeps its four
    // floats.
    crack->ClearPrimaryCracks();
    EXPECT_EQ(map.value("PrimaryCrackNum").toInt(), 0);
    EXPECT_EQ(map.value("ShearCrackNum").toInt(), 1);
    EXPECT_EQ(map.value("VertData3").value<QList<float>>().size(), 4);
}

TEST_F(DiskTree, SelectionOverlapsRepairAndDeleteSelected)
{
    MGDiskGroupTreeItem* group = MaterialGroup("g", {0, 0, 1, 2, 0, 1, 30, 0, 1});
    // Only disk 0 is selected, so the free group made next holds a disk that is also in the
    // material group. The overlap is what the following checks need.
    Disks().SelectMaterialGroupByPoint(group->GetGroupId(), 0, 0, true);
    driver->Trigger(QStringLiteral("已选颗粒添加至自由分组"));
    // Invert toggles a disk once per ticked group holding it: disk 0 is in both and stays.
    driver->Trigger(QStringLiteral("反选颗粒"));
    // Disk 0 was selected and is toggled twice, so it stays; disks 1 and 2 are toggled once each.
    // From a cleared selection the same rule leaves disk 0 out, giving {1, 2}.
    EXPECT_EQ(diskSet->GetSelectedDiskIds(), (std::vector<int>{0, 1, 2}));
    driver->Trigger(QStringLiteral("清除已选颗粒"));
    driver->Trigger(QStringLiteral("反选颗粒"));
    EXPECT_EQ(diskSet->GetSelectedDiskIds(), (std::vector<int>{1, 2}));
    // A disk selected only through its free group counts while the material group is hidden.
    group->setCheckState(0, Qt::Unchecked);
    driver->Trigger(QStringLiteral("清除已选颗粒"));
    EXPECT_TRUE(diskSet->GetSelectedDiskIds().empty());
    // The circle lies around disk 0, whose material group is unticked. It can be reached only
    // through the free group, which is still ticked.
    diskSet->SelectByCircle(0, 0, 0.5, true);
    EXPECT_EQ(diskSet->GetSelectedDiskIds(), std::vector<int>{0});
    group->setCheckState(0, Qt::Checked);

    // Repair: a bonded pair and a floating disk; no bond goes, nothing is shown.
    driver->Trigger(QStringLiteral("清除已选颗粒"));
    // All three disks are selected, but only those at 0 and 2 touch, so the one at 30 gets no bond
    // and is the single floating disk.
    Disks().SelectAllInMaterialGroup(group->GetGroupId());
    driver->Trigger(QStringLiteral("粘结已选颗粒"));
    EXPECT_EQ(Disks().FindFloatingDisks(), std::vector<int>{2});
    driver->Trigger(QStringLiteral("修复悬浮颗粒"));
    EXPECT_EQ(model->GetBondStore().GetBondCount(), 1);
    EXPECT_EQ(bonds->childCount(), 2);
    EXPECT_TRUE(TakeBoxes().empty());

    driver->Trigger(QStringLiteral("清除已选颗粒"));
    diskSet->SelectByPoint(30, 0, true);
    driver->Trigger(QStringLiteral("删除已选颗粒"));
    EXPECT_EQ(Disks().GetDiskCount(), 2);
    // The group's item follows the deletion without being asked, and the bond between the two
    // remaining disks is untouched.
    EXPECT_EQ(group->GetProperties().value("DiskNum").toInt(), 2);
    EXPECT_EQ(model->GetBondStore().GetBondCount(), 1);

    Prompt().QueueAnswer(true);
    driver->Trigger(QStringLiteral("删除全部颗粒"));
    EXPECT_EQ(Disks().GetDiskCount(), 0);
    EXPECT_EQ(MaterialNode()->childCount(), 0);
    EXPECT_EQ(FreeNode()->childCount(), 0);
    // What remains under the bond manager is the micro-crack node.
    EXPECT_EQ(bonds->childCount(), 1);
}

TEST_F(DiskTree, ResetAndCloseDeleteEveryGroupWithoutRefreshingPerDeletion)
{
    // Fills the model with all kinds of groups: seven material groups, six of them empty, one free
    // group with a condition, one bond group and a crack. It runs twice, so it must also work on a
    // model that has just been reset.
    const auto build = [&] {
        MaterialGroup("all", {0, 0, 1, 2, 0, 1, 4, 0, 1});
        for (int k = 0; k < 6; ++k)
            MaterialGroup("empty" + std::to_string(k), {});
        driver->Trigger(QStringLiteral("全选颗粒"));
        driver->Trigger(QStringLiteral("已选颗粒添加至自由分组"));
        driver->Trigger(QStringLiteral("粘结已选颗粒"));
        auto* free = FreeNode()->GetGroups().at(0);
        // Applying this property adds the one boundary condition that belongs to the group, the
        // third in the store.
        free->GetProperties().insert("MovableLineGroupIdVec", QVariant::fromValue(std::vector<int>{2}));
        free->ApplyProperties();
        auto* cracks = model->GetCrackStore().GetImpl();
        cracks->Append(CPreCrack{});
        // The group holding every disk comes first, so its deletion empties the store midway.
        ASSERT_EQ(MaterialNode()->child(0)->text(0), QStringLiteral("all"));
    };
    build();
    const std::size_t conditionsBefore = model->GetBoundaryConditionStore().GetAllIds().size();
    ASSERT_EQ(conditionsBefore, 3u); // the two reserved ones and the group's own
    const int updatesBefore = view.updates;
    root->ResetModel();
    // A few redraws of the micro-crack node, none per deleted group.
    EXPECT_LE(view.updates - updatesBefore, 3);
    EXPECT_TRUE(Disks().ListMaterialGroups().empty());
    EXPECT_TRUE(Disks().ListFreeGroups().empty());
    EXPECT_TRUE(model->GetBondStore().ListGroups().empty());
    // The reserved conditions outlast the reset; only the one owned by the free group goes.
    EXPECT_EQ(model->GetBoundaryConditionStore().GetAllIds().size(), 2u);
    EXPECT_EQ(MaterialNode()->childCount() + FreeNode()->childCount(), 0);
    EXPECT_EQ(ChildTexts(bonds), std::vector<QString>{"微裂纹"});
    EXPECT_TRUE(TakeBoxes().empty());

    // Built again, then the window closes with everything in place (checked by the sanitizers).
    build();
    const int updatesBeforeClose = view.updates;
    // From here on the pointers in the fixture dangle. Only view may still be read, because the
    // fixture owns it and not the window.
    driver.reset();
    EXPECT_EQ(view.updates, updatesBeforeClose);
}

// The deletion starts inside the context menu of the item that is to go. The test checks that it
// completes for a material group, a free group, a whole free-group node and a bond group.
TEST_F(DiskTree, GroupsDeletedFromTheirOwnMenusGoAfterTheMenuCloses)
{
    MGDiskGroupTreeItem* a = MaterialGroup("a", {0, 0, 1});
    MaterialGroup("b", {5, 0, 1});
    Disks().SelectAllInMaterialGroup(a->GetGroupId());
    driver->Trigger(QStringLiteral("已选颗粒添加至自由分组"));
    // Adding to a free group leaves the selection and the disk's membership as they are, so the
    // same disk can fill a second group.
    driver->Trigger(QStringLiteral("已选颗粒添加至自由分组"));
    ASSERT_EQ(FreeNode()->childCount(), 2);

    // The confirmation comes up while the menu entry is being handled, so its answer is queued
    // before the menu opens.
    Prompt().QueueAnswer(true);
    ChooseFromMenu(a, QStringLiteral("删除"));
    EXPECT_EQ(ChildTexts(MaterialNode()), std::vector<QString>{"b"});
    // Disk 0 went with group a, but both free groups that shared it remain as items; the steps
    // below delete them one at a time and then together.
    EXPECT_EQ(Disks().GetDiskCount(), 1);

    Prompt().QueueAnswer(true);
    ChooseFromMenu(FreeNode()->GetGroups().at(0), QStringLiteral("删除分组"));
    EXPECT_EQ(FreeNode()->childCount(), 1);
    Prompt().QueueAnswer(true);
    ChooseFromMenu(FreeNode(), QStringLiteral("删除全部自由组"));
    EXPECT_EQ(FreeNode()->childCount(), 0);
    EXPECT_TRUE(FreeNode()->isHidden());
    EXPECT_TRUE(Disks().ListFreeGroups().empty());

    Disks().SelectAllInMaterialGroup(1);
    // Group 1 is b, whose disk lies at 5. A disk of radius 1 at 7 touches it, so selecting all and
    // bonding gives exactly one bond group.
    Disks().AddDisk(7, 0, 1, 1);
    driver->Trigger(QStringLiteral("全选颗粒"));
    driver->Trigger(QStringLiteral("粘结已选颗粒"));
    ASSERT_EQ(bonds->childCount(), 2);
    Prompt().QueueAnswer(true);
    ChooseFromMenu(bonds->GetChildNode(1), QStringLiteral("删除"));
    EXPECT_EQ(bonds->childCount(), 1);
    EXPECT_TRUE(model->GetBondStore().ListGroups().empty());
}

// The geometry selections' pick: the chosen names in their order, closed outlines apart from
// segment sets, names of no outline passed over.
TEST(GeometryOutlinePick, ChosenNamesInOrderSplitByKind)
{
    // The flag is true for a set of separate segments and false for a closed outline.
    const std::vector<CGeometryOutline> outlines{{QStringLiteral("矩形"), false, {0, 0, 1, 0}},
                                                 {QStringLiteral("线段"), true, {0, 0, 2, 2}},
                                                 {QStringLiteral("圆"), false, {1, 1, 2, 1}}};
    EXPECT_EQ(GeometryOutlineNames(outlines),
              QStringList({QStringLiteral("矩形"), QStringLiteral("线段"), QStringLiteral("圆")}));
    // The names come in a different order from the outlines. The polygons must follow the chosen
    // order, circle before rectangle, and the unknown name is skipped without leaving a gap.
    const CPickedGeometryOutlines picked = PickGeometryOutlines(
        outlines, {QStringLiteral("圆"), QStringLiteral("无此几何"), QStringLiteral("线段"), QStringLiteral("矩形")});
    ASSERT_EQ(picked.polygons.size(), 2u);
    // The result holds pointers into outlines and no copies, so outlines must outlive picked and
    // must not be changed while it is in use.
    EXPECT_EQ(picked.polygons[0], &outlines[2].vertData);
    EXPECT_EQ(picked.polygons[1], &outlines[0].vertData);
    ASSERT_EQ(picked.lineSets.size(), 1u);
    EXPECT_EQ(picked.lineSets[0], &outlines[1].vertData);
}
