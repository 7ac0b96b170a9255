// Bolts carried over from a finished run, as the pre-processor meets them: a model file written by
// the solver's own writer, imported into a project, shows them in one item under the bolt manager
// that every group operation passes by.
// The solver's headers come before Qt's, whose "slots" keyword macro they would meet otherwise.
#include "SolverModelFileFixture.h"

#include "LineGroupFixture.h"

#include "CDataStream.h"
#include "CPreBoltStoreImpl.h"
#include "CPreModel.h"
#include "MGBoltTreeItem.h"
#include "TreeDialogParts.h"
#include "bonds/MGBondTreeItem.h"
#include "disks/MGDiskGroupTreeItems.h"
#include "materials/MGMaterialManagerTreeItem.h"
#include "tree/solvers/MGDiskDDASolverTreeItem.h"
#include "tree/top/MGBoltManagerTreeItem.h"
#include "tree/top/MGFixedLineMangerTreeItem.h"
#include "tree/top/MGMovableLineMangerTreeItem.h"
#include "tree/top/MGSolverManagerTreeItem.h"
#include "tree/top/MGBondManagerTreeItem.h"
#include "tree/top/MGDiskSetTopTreeItem.h"
#include "tree/top/MGMaterialTopTreeItem.h"

#include <tuple>

namespace
{

// The file's first bolt is flagged selected; the import takes the bolts unselected.
const QList<float> kOldVertices{103, 104, 105, 106, 0, 103, 104, 107, 108, 0, 105, 106, 109, 110, 0};

} // namespace

// Imports a model file that carries two old bolts and checks the tree against the stores: the
// bolts' own item under the bolt manager, the material managers that disk and bond items find, and
// the group lists of a DDA solver item. The fixture wires a project widget to a scripted prompt, a
// runner with queued dialog handlers, a view and a dock. Each test imports first, then works
// through tree nodes, and the bolt test compares the store's group flags, its old-bolt count and
// the item's vertex list after every action.
class OldBoltItemHandoff : public ::testing::Test
{
protected:
    OldBoltItemHandoff()
    {
        RegisterPreFileFormats();
        project.SetPrompt(&prompt);
        project.SetDialogRunner(&dialogs);
        project.SetGraphicsWidget(&view);
        project.SetPropertyDock(&dock);
        // Taken before any import and used after it, so the tests rely on the import keeping the
        // manager node itself.
        bolts = project.GetRootItem()->GetBoltManager();
    }
    // Delivers pending deleteLater deletions while the members still exist, as the body runs
    // before they are destroyed.
    ~OldBoltItemHandoff() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    CPreBoltStore& Store() { return project.GetModel()->GetBoltStore(); }
    // A missing action ends only this helper, with a failure that names the text; the calling test
    // goes on.
    void Trigger(const char* text)
    {
        QAction* action = bolts->GetActionMap().value(QString::fromUtf8(text));
        ASSERT_NE(action, nullptr) << text;
        action->trigger();
    }
    // The selection flags of every bolt of the groups, in group then bolt order.
    std::vector<int> Flags()
    {
        std::vector<int> flags;
        // Only listed groups are walked. The carried-over bolts belong to none of them, so two
        // grouped bolts give two flags even while the store holds two old bolts as well.
        for (const auto& [id, name] : Store().ListGroups())
            for (const CPreBolt* b : Store().GetBoltsOfGroup(id))
                flags.push_back(b->Selected);
        return flags;
    }
    QList<float> OldVertices(const MGOldBoltTreeItem* old) const
    {
        // A missing or differently typed property gives an empty list, which then fails the
        // comparison with kOldVertices.
        return old->GetProperties().value("VertData").value<QList<float>>();
    }
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> boxes;
        for (const auto& r : prompt.Messages())
            boxes.push_back(r.title + " " + r.text);
        return boxes;
    }

    // Must stay ahead of the widgets, which need a QApplication. `project` is declared after the
    // helpers it points to, so it is destroyed before them.
    QApplication& app = PreShellApp();
    CScriptedPrompt prompt;
    CFunctionDialogRunner dialogs;
    CCountingView view;
    MGDock dock{QStringLiteral("属性窗口")};
    MGProjectWidget project;
    MGBoltManagerTreeItem* bolts = nullptr;
};

TEST_F(OldBoltItemHandoff, ImportedOldBoltsHaveTheirOwnItemThatGroupOperationsPassBy)
{
    const CDataStream file = ModelFileWithOldBolts();
    ASSERT_TRUE(project.GetModel()->ImportModelFileBytes(file.Data(), file.Size(), "run.VXF2"));
    // Two bolts, but three drawn segments: kOldVertices holds 15 values, five for each segment.
    ASSERT_EQ(Store().GetOldBoltCount(), 2);
    MGOldBoltTreeItem* old = bolts->FindOldBoltItem();
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->text(0), QStringLiteral("历史锚杆数据"));
    EXPECT_EQ(OldVertices(old), kOldVertices) << "five values per segment, the state value fifth";
    const QVariantMap& map = old->GetProperties();
    // The range spans the segments' end points: x runs over 103, 105, 107 and 109, y over 104,
    // 106, 108 and 110. The fifth value of each segment must stay out of it, or the minimum would
    // be 0.
    EXPECT_EQ(map.value("RangeXmin").toDouble(), 103.0);
    EXPECT_EQ(map.value("RangeXmax").toDouble(), 109.0);
    EXPECT_EQ(map.value("RangeYmin").toDouble(), 104.0);
    EXPECT_EQ(map.value("RangeYmax").toDouble(), 110.0);

    // One group of two bolts beside it: one inside the rectangle below, one outside.
    for (int i = bolts->childCount() - 1; i >= 0; --i)
        if (bolts->child(i) != old)
        {
            // The name is read from the item, so this must come before the delete.
            bolts->RemoveChildName(bolts->child(i)->text(0));
            // takeChild passes ownership to the caller, hence the delete. Counting down keeps the
            // remaining indices right, as a removal shifts only the children already visited.
            delete bolts->takeChild(i);
        }
    bolts->CreateGroupFromSegments({0, 0, 1, 0, 5, 5, 6, 5});
    ASSERT_EQ(bolts->childCount(), 2);
    auto* box = new CTestNode(project.GetRootItem()->GetGeoManager(), QStringLiteral("矩形1"));
    box->GetProperties().insert(QStringLiteral("GeoShowType"), 0);
    // Four edges, each with both its ends, so every corner appears twice: x from -1 to 2, y from
    // -1 to 1. The bolt from (0, 0) to (1, 0) lies inside, the one from (5, 5) to (6, 5) outside.
    box->GetProperties().insert(
        QStringLiteral("VertData"),
        QVariant::fromValue(QList<float>{-1, -1, 2, -1, 2, -1, 2, 1, 2, 1, -1, 1, -1, 1, -1, -1}));

    struct Step
    {
        const char* action;
        // Empty for an action that is run without a dialog handler.
        std::function<int(QDialog&)> dialog;
        std::vector<int> flags;
    };
    // Each step starts from the flags the last one left, so the order matters. The second
    // inversion selects both bolts again for the last two steps: moving them to a new group keeps
    // them selected, and deleting them leaves the groups without bolts, so Flags() returns an
    // empty list.
    const std::vector<Step> steps = {
        {"全选杆单元", nullptr, {1, 1}},
        {"反选杆单元", nullptr, {0, 0}},
        {"几何选择杆单元", GeoSelectRun({QStringLiteral("矩形1")}, true), {1, 0}},
        {"清除已选杆单元", nullptr, {0, 0}},
        {"反选杆单元", nullptr, {1, 1}},
        {"已选杆单元添加至新分组", nullptr, {1, 1}},
        {"删除已选杆单元", nullptr, {}},
    };
    for (const Step& step : steps)
    {
        // The handler has to be waiting before the action is triggered, because the dialog runs
        // inside the trigger.
        if (step.dialog)
            dialogs.Queue(step.dialog);
        Trigger(step.action);
        EXPECT_EQ(Flags(), step.flags) << step.action;
        EXPECT_EQ(Store().GetOldBoltCount(), 2) << step.action;
        EXPECT_EQ(OldVertices(old), kOldVertices) << step.action << ": still drawn, flags untouched";
        // The same object, not a rebuilt one: `old` is used again after the loop and must stay
        // valid.
        EXPECT_EQ(bolts->FindOldBoltItem(), old) << step.action;
    }
    EXPECT_EQ(Boxes(), std::vector<std::string>{});

    // Merge: with one group left, the carried-over item makes two, so the dialog opens, offering
    // only the group; export offers only groups.
    for (int i = bolts->childCount() - 1; i >= 0; --i)
        if (bolts->child(i) != old)
        {
            bolts->RemoveChildName(bolts->child(i)->text(0));
            delete bolts->takeChild(i);
        }
    bolts->CreateGroupFromSegments({0, 0, 1, 0});
    QStringList mergeOffered, exportOffered;
    // This handler and the export one only read the list and reject, so neither action goes
    // through and the group is still there to compare with.
    dialogs.Queue([&](QDialog& dialog) {
        mergeOffered = TreeDialogParts::ListTexts(dialog.findChild<QListWidget*>(QStringLiteral("listWidgetAllGroup")));
        return int(QDialog::Rejected);
    });
    Trigger("合并杆单元");
    dialogs.Queue([&](QDialog& dialog) {
        exportOffered = TreeDialogParts::ListTexts(dialog.findChild<QListWidget*>(QStringLiteral("listWidget")));
        return int(QDialog::Rejected);
    });
    Trigger("导出杆单元");
    // Takes whichever of the two children is not the carried-over item, so the test does not
    // depend on their order.
    const QStringList groupOnly{bolts->child(0) == old ? bolts->child(1)->text(0) : bolts->child(0)->text(0)};
    EXPECT_EQ(mergeOffered, groupOnly);
    EXPECT_EQ(exportOffered, groupOnly);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_EQ(Store().GetOldBoltCount(), 2);

    // Renaming changes only its text; deleting it clears the carried-over bolts from the store.
    QTreeWidgetItem* asItem = old;
    // QTreeWidgetItem::setText is not virtual, so the base pointer selects Qt's own version;
    // OnRename is then called by hand with the new text already in place.
    asItem->setText(0, QStringLiteral("旧锚杆"));
    old->OnRename();
    EXPECT_EQ(old->text(0), QStringLiteral("旧锚杆"));
    EXPECT_EQ(Store().GetOldBoltCount(), 2);
    EXPECT_EQ(OldVertices(old), kOldVertices);
    // `old` dangles from here on, so the checks below ask only the store and the manager.
    delete bolts->takeChild(bolts->indexOfChild(old));
    EXPECT_EQ(Store().GetOldBoltCount(), 0);
    EXPECT_TRUE(Store().GetOldBoltData().empty());
    EXPECT_EQ(bolts->FindOldBoltItem(), nullptr);
}

// The disk and bond items reach the real material managers of the material top node, for a
// model read from a run's file.
TEST_F(OldBoltItemHandoff, DiskAndBondItemsReachTheirMaterialManagers)
{
    const CDataStream file = ModelFileWithOldBolts();
    ASSERT_TRUE(project.GetModel()->ImportModelFileBytes(file.Data(), file.Size(), "run.VXF2"));
    MGModelTreeItem* root = project.GetRootItem();
    MGDiskMaterialGroupTopTreeItem* node = root->GetDiskSetTop()->GetMaterialGroupNode();
    ASSERT_GT(node->childCount(), 0);
    auto* group = dynamic_cast<MGDiskMaterialGroupTreeItem*>(node->child(0));
    ASSERT_NE(group, nullptr);
    const std::vector<MGTreeItemBase*> bondItems = root->GetBondManager()->GetBondGroupItems();
    ASSERT_FALSE(bondItems.empty());
    auto* bond = dynamic_cast<MGBondTreeItem*>(bondItems.front());
    ASSERT_NE(bond, nullptr);

    MGTreeItemBase* diskMaterials = root->GetMaterialTop()->GetDiskMaterialManager();
    MGTreeItemBase* bondMaterials = root->GetMaterialTop()->GetBondMaterialManager();
    ASSERT_NE(diskMaterials, nullptr);
    // The two managers must differ, or the rows below could not tell a disk item's answer from a
    // bond item's.
    ASSERT_NE(bondMaterials, diskMaterials);
    const std::vector<std::tuple<const char*, MGTreeItemBase*, MGTreeItemBase*>> rows = {
        {"disk material group node", node->GetDiskMaterialManager(), diskMaterials},
        {"disk material group", group->GetDiskMaterialManager(), diskMaterials},
        {"bond group", bond->GetBondMaterialManager(), bondMaterials},
    };
    for (const auto& [what, got, expected] : rows)
        EXPECT_EQ(got, expected) << what;
}

// The DDA solver item's group lists are the tree's: the disk set's and the line managers'.
TEST_F(OldBoltItemHandoff, DDASolverItemListsTheTreeGroups)
{
    const CDataStream file = ModelFileWithOldBolts();
    ASSERT_TRUE(project.GetModel()->ImportModelFileBytes(file.Data(), file.Size(), "run.VXF2"));
    MGModelTreeItem* root = project.GetRootItem();
    // Gives the movable-line row at least one group, since every list below must be non-empty.
    root->GetMovableLineManager()->CreateGroupFromSegments({0, 0, 1, 1});
    MGSolverManagerTreeItem* solvers = root->GetSolverManager();
    solvers->AddDDASolver();
    // The new solver is expected as the manager's last child; the cast and the check after it
    // confirm its type.
    auto* item = dynamic_cast<MGDiskDDASolverTreeItem*>(solvers->child(solvers->childCount() - 1));
    ASSERT_NE(item, nullptr);
    const std::vector<std::tuple<const char*, QStringList, QStringList>> rows = {
        {"disk groups", item->GetDiskGroupList(), root->GetDiskSetTop()->GetDiskGroupList()},
        {"fixed-line groups", item->GetFixedLineGroups(), root->GetFixedLineManager()->GetGroupList()},
        {"movable-line groups", item->GetMovableLineGroups(), root->GetMovableLineManager()->GetGroupList()},
    };
    for (const auto& [what, got, tree] : rows)
    {
        // Two empty lists would compare equal, so emptiness is ruled out first.
        EXPECT_FALSE(got.isEmpty()) << what;
        EXPECT_EQ(got, tree) << what;
    }
    // value(0) gives an empty string for an empty list, so a missing group fails here without an
    // out-of-range access.
    EXPECT_EQ(item->GetDiskGroupList().value(0), QStringLiteral("材料组"));
}
