// Tests of the boundary-condition node and items: creation of the eleven kinds through their
// actions, applying maps to the store, rebuilding after a load, menus, renaming and deletion.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "BCTestSupport.h"

#include "CDataStream.h"
#include "frame/MGRibbonBar.h"
#include "frame/MGRibbonGroup.h"
#include "frame/MGRibbonPage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <numbers>

namespace
{
using Table = std::vector<double>;

// Loads the source model's part into the window's model, as opening a project does after the reset.
bool LoadModel(BCWindow& w, const CPreModel& source)
{
    // The bytes go through a second stream, so that Load reads from a stream of its own and not
    // from the one Save has just written to.
    CDataStream written;
    source.Save(written);
    CDataStream stream;
    stream.Assign(written.Data(), written.Size());
    // The reset comes before Load, so the old items are gone by the time the store is replaced.
    // The test of items left from a replaced store skips this step on purpose.
    w.project.GetRootItem()->ResetModel();
    return w.project.GetModel()->Load(stream);
}

// A null item gives false, and a class derived from T counts as T too. Each instantiation has the
// plain signature that KindRow::isClass needs, so the table can hold its address.
template <class T>
bool Is(MGTreeItemBase* item)
{
    return dynamic_cast<T*>(item) != nullptr;
}

// Expected state of one kind right after its creation action. The strings are UTF-8 literals, so
// comparisons with Qt text go through QString::fromUtf8, while the condition's own name is
// compared as it stands.
struct KindRow
{
    const char* action;
    int typeId;
    const char* name;
    // The item's type name and the "BCType" entry of its map are separate texts and may differ:
    // type 8 has "恒定点荷载" here and "恒定荷载" in the map.
    const char* typeName;
    const char* bcType;
    QVariantMap map;     // every key of the kind as a new item shows it
    // Holds neither the average flag nor a time table. Kinds 12 and 13 therefore list just the two
    // direction components.
    Table storeValues;   // the condition's doubles in record order
    bool (*isClass)(MGTreeItemBase*);
};

// A variant that holds an empty table, not an empty variant. The comparison in ExpectMapHolds thus
// also requires the new item's entry to hold a table.
const QVariant kEmptyTable = QVariant::fromValue(Table{});

// The rows run by type id from 4 to 14, and the tests create the items in this order. The row
// index is therefore the child index: gravity, type 7, is the fourth row and so Item(3). Moving or
// inserting a row shifts those fixed indexes.
const std::vector<KindRow>& KindRows()
{
    // The record order of the doubles can differ from the order of the map's keys. For the
    // distributed load the store holds begin load, end load, direction, begin point and end point,
    // so its defaults read 0, 1, then (1, 0), (0, 0) and (0, 1).
    static const std::vector<KindRow> rows = {
        {"创建初始位移场", 4, "初始位移场1", "初始位移", "初始位移",
         {{"InitDisplacementX", "0"}, {"InitDisplacementY", "0"}}, {0, 0}, &Is<MGInitDisplacementTreeItem>},
        {"创建初始速度场", 5, "初始速度场1", "初始速度", "初始速度",
         {{"InitVelocityX", "0"}, {"InitVelocityY", "0"}, {"InitRotationVelocity", "0"}}, {0, 0, 0},
         &Is<MGInitVelocityTreeItem>},
        {"创建瞬时点荷载", 6, "瞬时点荷载1", "瞬时点荷载", "瞬时点荷载",
         {{"InitPointLoadX", "1"}, {"InitPointLoadY", "1"}, {"InitPointLoadAverage", false}}, {1, 1},
         &Is<MGInitPointLoadTreeItem>},
        {"创建重力场", 7, "重力场1", "重力", "重力", {{"GravityX", "0"}, {"GravityY", "-9.8"}}, {0, -9.8},
         &Is<MGGravityLoadTreeItem>},
        {"创建恒定点荷载", 8, "恒定荷载1", "恒定点荷载", "恒定荷载",
         {{"ConstantPointLoadX", "1"}, {"ConstantPointLoadY", "1"}, {"ConstantPointLoadAverage", false}}, {1, 1},
         &Is<MGConstantPointLoadTreeItem>},
        {"创建恒定线荷载", 9, "恒定分布荷载1", "恒定分布荷载", "恒定分布荷载",
         {{"LocationBeginX", "0"}, {"LocationBeginY", "0"}, {"LocationEndX", "0"}, {"LocationEndY", "1"},
          {"BeginLoad", "0"}, {"EndLoad", "1"}, {"LoadVx", "1"}, {"LoadVy", "0"}},
         {0, 1, 1, 0, 0, 0, 0, 1}, &Is<MGConstantDistributionLoadTreeItem>},
        {"创建固定点位移约束", 10, "点位移约束1", "点位移约束", "点位移约束",
         {{"DisplacementConstraintX", "0"}, {"DisplacementConstraintY", "0"},
          {"DisplacementConstraintYangModulus", "1e+14"}},
         {0, 0, 1e14}, &Is<MGPointDisplacementConstraintTreeItem>},
        {"创建方向位移约束", 11, "方向位移约束1", "方向位移约束", "方向位移约束",
         {{"DirectionalityConstraintX", "0"}, {"DirectionalityConstraintY", "1"},
          {"DirectionalityConstraintDisplacement", "0"}, {"DirectionalityConstraintYangModulus", "1e+14"}},
         {0, 1, 0, 1e14}, &Is<MGDirectionalConstraintTreeItem>},
        {"创建时变荷载", 12, "时变荷载1", "时变荷载", "时变荷载",
         {{"TimeLoadData", kEmptyTable}, {"TimeLoadDirectionX", "0"}, {"TimeLoadDirectionY", "1"}}, {0, 1},
         &Is<MGTimeDependentLoadTreeItem>},
        {"创建时变速度", 13, "时变速度1", "时变速度", "时变速度",
         {{"TimeVelocityData", kEmptyTable}, {"TimeVelocityDirectionX", "0"}, {"TimeVelocityDirectionY", "1"}},
         {0, 1}, &Is<MGTimeDependentVelocityTreeItem>},
        {"创建无反射边界", 14, "无反射边界1", "无反射边界", "无反射边界",
         {{"WaveVelocityX", "0"}, {"WaveVelocityY", "0"}}, {0, 0}, &Is<MGNonReflectingBoundaryTreeItem>},
    };
    return rows;
}

// Checks a subset: keys of the map that are missing from the expected one pass unnoticed, so a
// case names just the entries it cares about. A failed ASSERT leaves this helper alone, and the
// calling test goes on.
void ExpectMapHolds(const QVariantMap& map, const QVariantMap& expected, const std::string& where)
{
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
    {
        // The presence check comes first because value() returns an invalid variant for a missing
        // key, which would give a less clear message.
        ASSERT_TRUE(map.contains(it.key())) << where << " lacks " << it.key().toStdString();
        EXPECT_EQ(map.value(it.key()), it.value())
            << where << " " << it.key().toStdString() << " = " << map.value(it.key()).toString().toStdString();
    }
}

TEST(BCItems, EveryKindIsCreatedThroughItsActionWithItsCreationValues)
{
    BCWindow w;
    // Ids are checked relative to the store's next one. With a first id n the eleven rows get n to
    // n+10, and expectedId ends at n+11.
    int expectedId = w.store.GetNextId();
    for (const KindRow& row : KindRows())
    {
        const std::string where = row.action;
        ASSERT_TRUE(w.driver.Trigger(QString::fromUtf8(row.action))) << where;
        // New items are appended, so the last child is the one the action has just made.
        MGBCTreeItem* item = w.Item(w.node.childCount() - 1);
        ASSERT_NE(item, nullptr) << where;
        EXPECT_TRUE(row.isClass(item)) << where;
        EXPECT_EQ(item->text(0), QString::fromUtf8(row.name)) << where;
        EXPECT_EQ(item->GetTypeName(), QString::fromUtf8(row.typeName)) << where;
        const QVariantMap& map = item->GetProperties();
        EXPECT_EQ(map.value("BCType"), QString::fromUtf8(row.bcType)) << where;
        EXPECT_EQ(map.value("BCID"), expectedId) << where << ": consecutive ids";
        ExpectMapHolds(map, row.map, where);
        // Looks up the condition of this row and moves on to the id for the next one. The map's
        // "BCID" has to be compared before this line.
        const CBoundaryConditionBase* condition = w.store.Get(expectedId++);
        ASSERT_NE(condition, nullptr) << where;
        EXPECT_EQ(condition->GetTypeId(), row.typeId) << where;
        EXPECT_EQ(condition->GetValues(), row.storeValues) << where;
        EXPECT_FALSE(condition->GetAverage()) << where;
        EXPECT_EQ(condition->GetName(), row.name) << where;
        EXPECT_EQ(w.project.GetCurrentItem(), item) << where << ": the new item is current";
    }
    // The next of a kind takes the first free number; a deleted one's number is free again.
    w.driver.Prompt().QueueAnswer(true);
    w.driver.Trigger("创建重力场");
    EXPECT_EQ(w.Item(w.node.childCount() - 1)->text(0), "重力场2");
    // The id is read before the deletion, since the item cannot be asked afterwards.
    const int firstGravityId = w.Item(3)->GetConditionId();
    // The answer queued above is used up by the confirmation of this deletion. Without a queued
    // answer the prompt counts as No and the item would stay.
    ASSERT_TRUE(ChooseInMenu(*w.Item(3), *w.Item(3)->GetContextMenu(), "删除"));
    EXPECT_EQ(w.store.Get(firstGravityId), nullptr);
    w.driver.Trigger("创建重力场");
    MGBCTreeItem* again = w.Item(w.node.childCount() - 1);
    EXPECT_EQ(again->text(0), "重力场1");
    // "重力场2" took expectedId itself, so the item created after the deletion gets the one after it.
    // Names fill gaps, ids do not.
    EXPECT_EQ(again->GetConditionId(), expectedId + 1) << "ids are not reused";
}

// Both maps build their own vector, so the first comparison can succeed only if the elements are
// compared, not the storage.
TEST(BCItems, TablesInTheMapCompareByValue)
{
    // Panels tell a changed map from an unchanged one by comparing the maps.
    const QVariantMap a = {{"TimeLoadData", QVariant::fromValue(Table{0, 1, 2, 3})}};
    QVariantMap b = {{"TimeLoadData", QVariant::fromValue(Table{0, 1, 2, 3})}};
    EXPECT_EQ(a, b);
    // insert replaces the value under an existing key. The tables now differ in their last number
    // alone, 3 against 4.
    b.insert("TimeLoadData", QVariant::fromValue(Table{0, 1, 2, 4}));
    EXPECT_NE(a, b);
}

// One edit of a freshly created item. Keys not named in the edits keep their creation values,
// which is why storeValues is always the full record.
struct ApplyCase
{
    const char* action;
    QVariantMap edits;
    Table storeValues;      // after ApplyProperties
    // Again a subset of the map. It shows the store's values formatted anew, so it can differ from
    // the text entered: "2e9" comes back as "2e+09".
    QVariantMap reloaded;   // the map of the item rebuilt from the store
    Table table = {};       // time table in the store (kinds 12, 13)
    bool average = false;
};

// Follows the values all the way round: edits go into the map, ApplyProperties puts them into the
// store, the project is written and opened, and the rebuilt item shows what the store held.
TEST(BCItems, ApplyWritesTheMapIntoTheStoreAndReopeningShowsTheStore)
{
    const double pi = std::numbers::pi;
    // Directions are normalised on applying: (3, 4) has length 5 and is stored as (0.6, 0.8), and
    // (0, -2) becomes (0, -1). Rotation is entered in degrees and stored in radians, so 180
    // becomes pi and is shown as 180 again. Text that is no number, such as "abc", is stored as 0.
    // A table may come as a Table or as a list of variants, and a plain string gives an empty
    // table.
    const ApplyCase cases[] = {
        {"创建初始速度场", {{"InitVelocityX", "1.5"}, {"InitRotationVelocity", "180"}}, {1.5, 0, pi},
         {{"InitVelocityX", "1.5"}, {"InitRotationVelocity", "180"}}},
        {"创建初始速度场", {{"InitRotationVelocity", "30"}}, {0, 0, 30 * 0.017453292519943295},
         {{"InitRotationVelocity", "30"}}},
        {"创建方向位移约束",
         {{"DirectionalityConstraintX", "3"}, {"DirectionalityConstraintY", "4"},
          {"DirectionalityConstraintDisplacement", "0.25"}, {"DirectionalityConstraintYangModulus", "2e9"}},
         {0.6, 0.8, 0.25, 2e9},
         {{"DirectionalityConstraintX", "0.6"}, {"DirectionalityConstraintY", "0.8"},
          {"DirectionalityConstraintYangModulus", "2e+09"}}},
        {"创建恒定线荷载",
         {{"LocationBeginX", "1"}, {"LocationBeginY", "2"}, {"LocationEndX", "3"}, {"LocationEndY", "4"},
          {"BeginLoad", "5"}, {"EndLoad", "6"}, {"LoadVx", "0"}, {"LoadVy", "-2"}},
         {5, 6, 0, -1, 1, 2, 3, 4}, {{"LoadVy", "-1"}, {"LocationEndY", "4"}, {"BeginLoad", "5"}}},
        {"创建瞬时点荷载", {{"InitPointLoadX", "-2.5"}, {"InitPointLoadAverage", true}}, {-2.5, 1},
         {{"InitPointLoadX", "-2.5"}, {"InitPointLoadAverage", true}}, {}, true},
        {"创建重力场", {{"GravityX", "abc"}, {"GravityY", "-9.81"}}, {0, -9.81}, {{"GravityX", "0"}, {"GravityY", "-9.81"}}},
        {"创建固定点位移约束", {{"DisplacementConstraintYangModulus", "1e-05"}}, {0, 0, 1e-05},
         {{"DisplacementConstraintYangModulus", "1e-05"}}},
        {"创建时变荷载",
         {{"TimeLoadDirectionX", "0"}, {"TimeLoadDirectionY", "2"},
          {"TimeLoadData", QVariant::fromValue(Table{0, 0, 1, 100.5})}},
         {0, 1}, {{"TimeLoadDirectionY", "1"}, {"TimeLoadData", QVariant::fromValue(Table{0, 0, 1, 100.5})}},
         {0, 0, 1, 100.5}},
        {"创建时变速度",
         {{"TimeVelocityDirectionX", "1"}, {"TimeVelocityDirectionY", "0"},
          {"TimeVelocityData", QVariantList{0.0, 2.0, 1.5, 3.0}}},
         {1, 0}, {{"TimeVelocityDirectionX", "1"}, {"TimeVelocityData", QVariant::fromValue(Table{0, 2, 1.5, 3})}},
         {0, 2, 1.5, 3}},
        {"创建时变速度", {{"TimeVelocityData", QStringLiteral("not a table")}}, {0, 1},
         {{"TimeVelocityData", QVariant::fromValue(Table{})}}},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid()) << dir.errorString().toStdString();
    for (const ApplyCase& c : cases)
    {
        // The edited keys are part of the label because some actions occur in more than one case.
        const std::string where = std::string(c.action) + " " + QStringList(c.edits.keys()).join(',').toStdString();
        // Each case gets a window of its own, so its item is Item(0) and its name carries the
        // number 1.
        BCWindow w;
        ASSERT_TRUE(w.driver.Trigger(QString::fromUtf8(c.action)));
        MGBCTreeItem* item = w.Item(0);
        const QString name = item->text(0);
        for (auto it = c.edits.constBegin(); it != c.edits.constEnd(); ++it)
            item->GetProperties().insert(it.key(), it.value());
        // A copy, not a reference: GetProperties gives access to the item's own map, and a
        // reference would compare that map with itself.
        const QVariantMap written = item->GetProperties();
        item->ApplyProperties();
        EXPECT_EQ(item->GetProperties(), written) << where << ": the map is not rewritten";
        CBoundaryConditionBase* condition = item->GetCondition();
        ASSERT_NE(condition, nullptr);
        const Table values = condition->GetValues();
        // The sizes must agree before the loop, which indexes both tables with the same i. A
        // mismatch ends the test here.
        ASSERT_EQ(values.size(), c.storeValues.size()) << where;
        // Normalising and converting degrees round, so exact equality is not asked for. The
        // tolerance is 1e-15 for values up to 1 and grows with larger ones: for 2e9 it is 2e-6.
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(values[i], c.storeValues[i], 1e-15 * std::max(1.0, std::fabs(c.storeValues[i]))) << where;
        EXPECT_EQ(condition->GetAverage(), c.average) << where;
        // Kinds without a time table give null here and skip the check.
        if (const Table* table = TimeTableOf(condition))
        {
            EXPECT_EQ(*table, c.table) << where;
        }

        // Saved and opened again: the item is rebuilt from the store.
        const QString path = dir.filePath("model.VX2D");
        // All cases write to the same path, so each one overwrites the project of the case before.
        ASSERT_TRUE(w.project.WriteProjectFile(path));
        // The name has to be queued before OpenProject, which asks for the file through the
        // prompt.
        w.driver.Prompt().QueueFileName(path.toStdString());
        ASSERT_TRUE(w.project.OpenProject()) << where;
        ASSERT_EQ(w.node.childCount(), 1) << where;
        // The item is fetched again, because opening has rebuilt the tree and the earlier item and
        // condition pointers belong to the state before it.
        ExpectMapHolds(w.Item(0)->GetProperties(), c.reloaded, where + " reopened");
        EXPECT_EQ(w.Item(0)->text(0), name) << where;
    }
}

// Conditions get their ids in the order they are added: types 1, 12, 7, 0, 14 and 3 become ids 0
// to 5. Types 1, 0 and 3 have no item, which leaves ids 1, 2 and 4 in the tree.
TEST(BCItems, ReloadBuildsOneItemPerShownConditionInIdOrderWithItsName)
{
    BCWindow w;
    CPreModel source;
    CPreBoundaryConditionStore& conditions = source.GetBoundaryConditionStore();
    for (int typeId : {1, 12, 7, 0, 14, 3})
    {
        std::unique_ptr<CBoundaryConditionBase> condition = CPreModel::CreateBoundaryCondition(typeId);
        // The name is set before Add, since the move hands the condition over to the store and
        // leaves this pointer null.
        condition->SetName("条件" + std::to_string(typeId));
        conditions.Add(std::move(condition));
    }
    ASSERT_TRUE(LoadModel(w, source));
    EXPECT_EQ(w.ItemTexts(), QStringList({"条件12", "条件7", "条件14"}));
    EXPECT_EQ(w.Item(0)->GetConditionId(), 1);
    EXPECT_EQ(w.Item(2)->GetConditionId(), 4);
    EXPECT_TRUE(Is<MGNonReflectingBoundaryTreeItem>(w.Item(2)));
    // The condition of type 1 is also called "条件1", but it has no item. Its name does not count
    // among the children, so number 1 is still free.
    EXPECT_EQ(w.node.MakeNumberedChildName("条件"), "条件1") << "the names are known to the node";

    // A model holding only the reserved conditions gives no item.
    w.project.GetRootItem()->ResetModel();
    // Ids 1, 2 and 4 had items and went with them. Ids 0, 3 and 5 stay until the next Load
    // replaces the store.
    EXPECT_EQ(w.StoreIds(), (std::vector<int>{-2, -1, 0, 3, 5})) << "reset removes only conditions with items";
    ASSERT_TRUE(LoadModel(w, CPreModel()));
    EXPECT_EQ(w.node.childCount(), 0);
    EXPECT_EQ(w.StoreIds(), (std::vector<int>{-2, -1}));
}

// The leftover items still carry ids that the new store may have given to its own conditions.
// Removing such an item must not delete by id whatever the store now holds.
TEST(BCItems, ItemsLeftFromAReplacedStoreGoWithoutDeletingTheNewConditions)
{
    // A model file imported without emptying the tree first replaces the store under the items.
    BCWindow w;
    w.driver.Trigger("创建重力场");
    w.driver.Trigger("创建无反射边界");
    CPreModel source;
    // Types 9 and 5 differ from the gravity and non-reflecting items already in the tree, so the
    // class checks below can tell rebuilt items from leftover ones.
    for (int typeId : {9, 5})
        source.GetBoundaryConditionStore().Add(CPreModel::CreateBoundaryCondition(typeId));
    CDataStream written;
    source.Save(written);
    CDataStream stream;
    stream.Assign(written.Data(), written.Size());
    // Loads straight into the model. LoadModel would reset the tree first and miss the situation
    // under test.
    ASSERT_TRUE(w.project.GetModel()->Load(stream));
    ASSERT_EQ(w.node.childCount(), 2);
    EXPECT_TRUE(Is<MGConstantDistributionLoadTreeItem>(w.Item(0)));
    EXPECT_TRUE(Is<MGInitVelocityTreeItem>(w.Item(1)));
    EXPECT_EQ(w.StoreIds(), (std::vector<int>{-2, -1, 0, 1})) << "the new conditions are all kept";
}

TEST(BCItems, MenusRenameAndDelete)
{
    BCWindow w;
    for (const KindRow& row : KindRows())
    {
        w.driver.Trigger(QString::fromUtf8(row.action));
        MGBCTreeItem* item = w.Item(w.node.childCount() - 1);
        // These two kinds hold a time table, and their menu starts with the export entry. In the
        // expected texts "|" stands for a separator.
        const bool timed = row.typeId == 12 || row.typeId == 13;
        EXPECT_EQ(MenuTexts(*item->GetContextMenu()),
                  timed ? QStringList({"导出", "重命名", "|", "删除", "|", "属性"})
                        : QStringList({"重命名", "|", "删除", "|", "属性"}))
            << row.action;
    }
    // Renaming reaches the condition, also when the text stays.
    MGBCTreeItem* gravity = w.Item(3);
    // The dialog's script is queued before the menu entry is chosen: it fills the line edit and
    // then presses "确定".
    w.driver.Dialogs().QueueRun({{{{QStringLiteral("lineEdit"), QStringLiteral("地震重力")}}, QStringLiteral("确定")}});
    ASSERT_TRUE(ChooseInMenu(*gravity, *gravity->GetContextMenu(), "重命名"));
    EXPECT_EQ(gravity->text(0), "地震重力");
    EXPECT_EQ(gravity->GetCondition()->GetName(), "地震重力");
    EXPECT_TRUE(w.node.GetChildNames().contains("地震重力"));
    // Makes the condition's name differ from the item's text. Renaming to the same text must then
    // still write the name, so a shortcut for unchanged text would fail the check below.
    gravity->GetCondition()->SetName("stale");
    w.driver.Dialogs().QueueRun({{{{QStringLiteral("lineEdit"), QStringLiteral("地震重力")}}, QStringLiteral("确定")}});
    ChooseInMenu(*gravity, *gravity->GetContextMenu(), "重命名");
    EXPECT_EQ(gravity->GetCondition()->GetName(), "地震重力");

    // "删除": No keeps the item, Yes removes it and its condition.
    const int id = gravity->GetConditionId();
    // No answer is queued, so the prompt counts as No and all eleven items remain.
    ChooseInMenu(*gravity, *gravity->GetContextMenu(), "删除");
    EXPECT_EQ(w.node.childCount(), 11);
    w.driver.Prompt().QueueAnswer(true);
    ChooseInMenu(*w.Item(3), *w.Item(3)->GetContextMenu(), "删除");
    EXPECT_EQ(w.node.childCount(), 10);
    EXPECT_EQ(w.store.Get(id), nullptr);
    const auto messages = w.driver.Prompt().Messages();
    // Both deletions asked, the refused one and the confirmed one. The size is checked before
    // back() is used.
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages.back().title, "确认删除");
    // The question quotes the item's current text, here the name given by the renaming above.
    EXPECT_EQ(messages.back().text, "确定要删除 地震重力 节点吗？");
}

TEST(BCItems, DeleteAllAsksAndRemovesOnlyConditionsWithItems)
{
    BCWindow w;
    for (const char* action : {"创建重力场", "创建时变荷载", "创建无反射边界"})
        w.driver.Trigger(action);
    // Type 1 gets no item, so this condition is in the store alone and must outlive the deletion
    // of all children.
    const int contactId = w.store.Add(CPreModel::CreateBoundaryCondition(1));
    const std::vector<int> before = w.StoreIds();

    // Nothing is queued for this first question, which makes it a No. The store is compared with
    // the ids taken just before.
    ASSERT_TRUE(ChooseInMenu(w.node, *w.node.GetContextMenu(), "删除所有边界条件"));
    const auto question = w.driver.Prompt().Messages().back();
    EXPECT_EQ(question.title, "确认删除");
    EXPECT_EQ(question.text, "确定要删除 边界条件 下的所有子节点吗？");
    EXPECT_EQ(w.node.childCount(), 3) << "No changes nothing";
    EXPECT_EQ(w.StoreIds(), before);

    w.driver.Prompt().QueueAnswer(true);
    ChooseInMenu(w.node, *w.node.GetContextMenu(), "删除所有边界条件");
    EXPECT_EQ(w.node.childCount(), 0);
    EXPECT_EQ(w.StoreIds(), (std::vector<int>{-2, -1, contactId}));
    w.driver.Trigger("创建重力场");
    // Deleting all children frees their names as well, so numbering starts at 1 again.
    EXPECT_EQ(w.Item(0)->text(0), "重力场1");
}

TEST(BCItems, NodeMenuAndRibbonOfferTheActionsInOrder)
{
    BCWindow w;
    EXPECT_EQ(MenuTexts(*w.node.GetContextMenu()),
              QStringList({"创建初始位移场", "创建初始速度场", "|", "创建重力场", "|", "创建瞬时点荷载", "创建恒定点荷载",
                           "创建恒定线荷载", "|", "导入时变荷载文件", "创建时变荷载", "导入时变速度文件", "创建时变速度",
                           "|", "创建固定点位移约束", "创建方向位移约束", "|", "创建无反射边界", "|", "删除所有边界条件",
                           "|"}));
    // The same order as in the menu, without the import and delete entries. Gravity comes third
    // here, unlike in KindRows, where it is fourth.
    const QStringList ribbonOrder = {"创建初始位移场", "创建初始速度场", "创建重力场",   "创建瞬时点荷载",
                                     "创建恒定点荷载", "创建恒定线荷载", "创建时变荷载", "创建时变速度",
                                     "创建固定点位移约束", "创建方向位移约束", "创建无反射边界"};
    // The root's map must also contain the node's actions, so each text is looked up there below.
    const QMap<QString, QAction*> merged = w.project.GetRootItem()->GetActionMap();
    QStringList nodeActions = w.node.GetActionMap().keys();
    // Both lists are sorted because this check is about which actions exist. The order is checked
    // on the ribbon page at the end.
    nodeActions.sort();
    QStringList sorted = ribbonOrder;
    sorted.sort();
    EXPECT_EQ(nodeActions, sorted) << "exactly the eleven creation actions";
    for (const QString& text : ribbonOrder)
    {
        ASSERT_TRUE(merged.contains(text)) << text.toStdString();
        EXPECT_EQ(merged.value(text)->toolTip(), text);
    }
    MGRibbonPage* page = nullptr;
    for (MGRibbonPage* candidate : w.driver.Window().GetRibbonBar()->Pages())
        if (candidate->Title() == "边界条件")
            page = candidate;
    // The page pointer stays null if no title matches, and the test must stop before using it.
    ASSERT_NE(page, nullptr);
    QStringList shown;
    // Separators and actions without text are skipped, so the list holds just the labels to
    // compare with ribbonOrder.
    for (QAction* action : page->Groups()[0]->actions())
        if (!action->isSeparator() && !action->text().isEmpty())
            shown << action->text();
    EXPECT_EQ(shown, ribbonOrder);
}
} // namespace
