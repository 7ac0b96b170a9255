// Tests of the materials branch of the model tree: the top node and its menus, creating,
// copying, renaming and deleting materials of every kind, the delete-all questions, the shared
// show/hide operations and the teardown of a project holding materials.
#include "MaterialBranchFixture.h"

#include "frame/MGRibbonBar.h"
#include "frame/MGRibbonGroup.h"
#include "frame/MGRibbonPage.h"
#include "tree/top/MGGeoManagerTreeItem.h"

#include <functional>

namespace
{
// Runs on a fresh project, so the four fixed managers are already there but hidden, and no LBM
// manager is among the children. An LBM manager appears with its first material.
TEST_F(MaterialBranchTest, TopNodeStartsEmptyAndOwnsTheCreateActions)
{
    EXPECT_EQ(top->text(0), QStringLiteral("材料属性"));
    EXPECT_EQ(top->GetTypeName(), QStringLiteral("Default"));
    EXPECT_EQ(project.GetRootItem()->child(1), top);
    EXPECT_EQ(ChildTexts(top), QStringList({"颗粒材料分组", "线材料分组", "粘结材料分组", "杆单元材料分组"}));
    for (int i = 0; i < top->childCount(); ++i)
        EXPECT_TRUE(top->child(i)->isHidden()) << i;
    // QMap returns its keys sorted by code unit, so the expected list starts with the Latin "LBM"
    // entry and does not follow the order of the menu or of kKinds.
    const QMap<QString, QAction*> actions = top->GetActionMap();
    EXPECT_EQ(actions.keys(),
              QStringList({"创建LBM流体材料", "创建杆单元材料", "创建粘结材料", "创建线材料", "创建颗粒材料"}));
    for (QAction* action : actions)
        EXPECT_EQ(action->toolTip(), action->text());
    // The project's map must hold the very same QAction objects, not equal copies: the fixture's
    // Trigger looks an action up there and expects the top node to act on it.
    for (const KindCase& kind : kKinds)
        EXPECT_EQ(project.GetActionMap().value(QString::fromUtf8(kind.createAction)),
                  actions.value(QString::fromUtf8(kind.createAction)));
}

TEST_F(MaterialBranchTest, MenusOfferTheEntriesOfEachNode)
{
    // The menu offers four create entries although the action map has five: creating an LBM
    // material is not in the top node's menu.
    EXPECT_EQ(MenuTexts(top),
              QStringList({"创建颗粒材料", "创建粘结材料", "创建线材料", "创建杆单元材料", "|", "删除所有材料"}));
    // Every manager menu ends with these entries, so the checks below spell out just the two that
    // differ by kind.
    const QStringList tail = {"|", "删除所有材料", "|", "属性", "|", "展开", "收起"};
    MGMaterialManagerTreeItem* disk = Manager(EMaterialKind::Disk);
    EXPECT_EQ(MenuTexts(disk), QStringList({"创建颗粒材料", "导入颗粒材料"}) + tail);
    EXPECT_EQ(MenuTexts(Manager(EMaterialKind::Bolt)), QStringList({"创建杆单元材料", "导入杆单元材料"}) + tail);
    Choose(disk, QStringLiteral("创建颗粒材料"));
    ASSERT_EQ(ChildTexts(disk), QStringList({"颗粒材料1"}));
    EXPECT_EQ(MenuTexts(disk->GetChildNode(0)), QStringList({"复制", "|", "重命名", "导出", "|", "删除", "|", "属性"}));
    Choose(disk, QStringLiteral("收起"));
    EXPECT_FALSE(disk->isExpanded());
    Choose(disk, QStringLiteral("展开"));
    EXPECT_TRUE(disk->isExpanded());

    Trigger("创建LBM流体材料");
    MGMaterialManagerTreeItem* lbm = Manager(EMaterialKind::LBM);
    ASSERT_NE(lbm, nullptr);
    // The LBM manager's own create entry is worded 创建锚杆材料, unlike the top node's 创建LBM流体材料.
    // Choosing it must still add an LBM item, named LBM材料2 after the one the trigger made.
    EXPECT_EQ(MenuTexts(lbm), QStringList({"创建锚杆材料", "导入锚杆材料"}) + tail);
    Choose(lbm, QStringLiteral("创建锚杆材料"));
    EXPECT_EQ(ChildTexts(lbm), QStringList({"LBM材料1", "LBM材料2"}));
    EXPECT_EQ(Names(Model().GetBoltMaterialStore().ListMaterials()), QStringList({"LBM材料1", "LBM材料2"}));
}

// All kinds run through one project, in table order. The bar element comes before LBM and shares
// its store, so each round must empty its manager at the end; otherwise the store list of the LBM
// round would hold more than the LBM children.
TEST_F(MaterialBranchTest, CopyRenameAndDeleteKeepEveryItemWithItsOwnRecord)
{
    for (const KindCase& kind : kKinds)
    {
        SCOPED_TRACE(kind.createAction);
        MGMaterialTreeItem* first = Create(kind);
        ASSERT_NE(first, nullptr);
        MGMaterialManagerTreeItem* manager = Manager(kind.kind);
        const QString base = QString::fromUtf8(kind.base) + QStringLiteral("1");
        // A changed value travels with the copy.
        const QString key = QString::fromLatin1(first->Kind().keys.back().name);
        // GetProperties gives a reference to the item's own map, and the new value reaches the
        // store with ApplyProperties. 0.125 is exact in binary, so its text comes back unchanged
        // from a copy's record.
        first->GetProperties().insert(key, QStringLiteral("0.125"));
        first->ApplyProperties();

        // Drops the creation message, so the three copies account for all three log lines.
        log.clear();
        Choose(first, QStringLiteral("复制"));
        Choose(first, QStringLiteral("复制"));
        auto* copy = dynamic_cast<MGMaterialTreeItem*>(manager->child(1));
        ASSERT_NE(copy, nullptr);
        // Copying a copy appends to the full name, giving 颗粒材料1_副本1_副本1 for the disk, while a
        // second copy of the original counts up to _副本2. New items go to the end, so this one is
        // child 3 and becomes the current item.
        Choose(copy, QStringLiteral("复制"));
        EXPECT_EQ(ChildTexts(manager), QStringList({base, base + "_副本1", base + "_副本2", base + "_副本1_副本1"}));
        ASSERT_EQ(log.size(), 3);
        EXPECT_EQ(log[0], "已复制节点: \"" + base + "\"-->\"" + base + "_副本1\"");
        EXPECT_EQ(project.GetCurrentItem(), manager->child(3));

        QStringList itemIds;
        for (int i = 0; i < manager->childCount(); ++i)
        {
            auto* item = dynamic_cast<MGMaterialTreeItem*>(manager->child(i));
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->GetTypeName(), QString::fromUtf8(kind.itemType)); // an LBM copy is an LBM item
            EXPECT_EQ(item->GetProperties().value("MatId").toInt(), item->GetMatId());
            EXPECT_EQ(item->GetProperties().value(key), QVariant(QStringLiteral("0.125")));
            itemIds << QString::number(item->GetMatId());
        }
        QStringList storeIds;
        for (const auto& [id, name] : kind.records(Model()))
            storeIds << QString::number(id);
        // Compared as ordered lists: the store's order must equal the children's order, not merely
        // hold the same ids.
        EXPECT_EQ(storeIds, itemIds);
        EXPECT_EQ(Names(kind.records(Model())), ChildTexts(manager));

        // Rename: OK reaches the store; Cancel writes the same name again.
        dialogs.QueueRun({{{{QStringLiteral("lineEdit"), QStringLiteral("改名")}}, QStringLiteral("确定")}});
        Choose(copy, QStringLiteral("重命名"));
        dialogs.QueueRun({{{{QStringLiteral("lineEdit"), QStringLiteral("不用")}}, QStringLiteral("取消")}});
        Choose(copy, QStringLiteral("重命名"));
        EXPECT_EQ(copy->text(0), QStringLiteral("改名"));
        EXPECT_EQ(Names(kind.records(Model())), ChildTexts(manager));

        // Delete: No keeps everything, Yes removes exactly the item's record.
        const int copyId = copy->GetMatId();
        // The answer has to be queued before the entry is chosen, because the question is asked
        // while the menu action runs.
        prompt.QueueAnswer(false);
        Choose(copy, QStringLiteral("删除"));
        EXPECT_EQ(manager->childCount(), 4);
        prompt.QueueAnswer(true);
        log.clear();
        Choose(copy, QStringLiteral("删除"));
        EXPECT_EQ(prompt.Messages().back().text, "确定要删除 改名 节点吗？");
        ASSERT_EQ(log.size(), 1);
        EXPECT_EQ(log[0], QStringLiteral("已删除节点: \"改名\""));
        EXPECT_EQ(manager->childCount(), 3);
        EXPECT_EQ(Names(kind.records(Model())), ChildTexts(manager));
        // Checked by id as well as by name, since a list of names alone would not show which
        // record went.
        for (const auto& record : kind.records(Model()))
            EXPECT_NE(record.first, copyId);

        // Emptying the manager item by item: a fixed manager hides, an LBM manager goes.
        for (MGMaterialManagerTreeItem* m = manager; m != nullptr && m->childCount() > 0; m = Manager(kind.kind))
        {
            // The loop looks the manager up again after each delete. An LBM manager goes with its
            // last item, so the old pointer must not be touched then; the lookup gives null and
            // ends the loop.
            prompt.QueueAnswer(true);
            Choose(m->GetChildNode(0), QStringLiteral("删除"));
        }
        EXPECT_TRUE(kind.records(Model()).empty());
        // For LBM the manager object is gone by now, so the list of managers is checked instead of
        // the saved pointer.
        if (kind.kind == EMaterialKind::LBM)
            EXPECT_TRUE(top->GetLBMManagers().isEmpty());
        else
            EXPECT_TRUE(manager->isHidden());
    }
}

TEST_F(MaterialBranchTest, NamesComeFromTheTreeAndIdsAreNeverReused)
{
    MGMaterialTreeItem* first = Create(kKinds[0]);
    Create(kKinds[0]);
    EXPECT_EQ(first->GetMatId(), 0);
    prompt.QueueAnswer(true);
    // The first two items took ids 0 and 1. Deleting id 0 frees its name for the next item but not
    // its id, so the new 颗粒材料1 gets id 2.
    first->OnDeleteAndLog();
    MGMaterialTreeItem* again = Create(kKinds[0]);
    EXPECT_EQ(again->text(0), QStringLiteral("颗粒材料1"));
    EXPECT_EQ(again->GetMatId(), 2);
    // The store lists id 1 before id 2, so the reused name comes last.
    EXPECT_EQ(Names(kKinds[0].records(Model())), QStringList({"颗粒材料2", "颗粒材料1"}));

    // Two triggers find the one LBM manager; deleting one of two materials keeps it.
    Trigger("创建LBM流体材料");
    Trigger("创建LBM流体材料");
    ASSERT_EQ(top->GetLBMManagers().size(), 1);
    MGMaterialManagerTreeItem* lbm = top->GetLBMManagers()[0];
    EXPECT_EQ(ChildTexts(lbm), QStringList({"LBM材料1", "LBM材料2"}));
    // The fixed managers hold positions 0 to 3, hidden or not, and the LBM manager follows them.
    EXPECT_EQ(top->indexOfChild(lbm), 4);
    prompt.QueueAnswer(true);
    Choose(lbm->GetChildNode(0), QStringLiteral("删除"));
    EXPECT_EQ(top->GetLBMManagers().size(), 1);
    Trigger("创建LBM流体材料");
    EXPECT_EQ(ChildTexts(lbm), QStringList({"LBM材料2", "LBM材料1"}));
}

TEST_F(MaterialBranchTest, DeleteAllAsksExactlyAndNoChangesNothing)
{
    struct Case
    {
        const char* question;
        // A function rather than a pointer, because the table is built before fill() runs and the
        // LBM manager does not exist until then.
        std::function<MGTreeItemBase*()> node;
        const char* log;
    };
    // The first four rows must keep the order of kKinds: the loop over k further down takes its
    // expected log line from cases[k]. The bar element and LBM rows ask about the node itself, the
    // others about its children.
    const Case cases[] = {
        {"确定要删除 颗粒材料分组 下的所有子节点吗？", [this] { return Manager(EMaterialKind::Disk); },
         "已删除所有颗粒材料节点"},
        {"确定要删除 线材料分组 下的所有子节点吗？", [this] { return Manager(EMaterialKind::Line); },
         "已删除所有线材料节点"},
        {"确定要删除 粘结材料分组 下的所有子节点吗？", [this] { return Manager(EMaterialKind::Bond); },
         "已删除所有粘结材料节点"},
        {"确定要删除 杆单元材料分组 节点吗？", [this] { return Manager(EMaterialKind::Bolt); },
         "已删除所有杆单元材料节点"},
        {"确定要删除 LBM材料分组 节点吗？", [this] { return Manager(EMaterialKind::LBM); }, "已删除所有锚杆材料节点"},
        {"确定要删除 材料属性 下的所有子节点吗？", [this] { return top; }, "已删除所有材料节点"},
    };
    const auto fill = [this] {
        for (const KindCase& kind : kKinds)
        {
            Create(kind);
            Create(kind);
        }
    };
    // Leaving LBM out avoids counting the shared store twice. After one fill the stores hold 2 + 2
    // + 2 + 4 = 10 records, the 4 being two bar-element and two LBM ones.
    const auto recordCount = [this] {
        std::size_t n = 0;
        for (const KindCase& kind : kKinds)
            if (kind.kind != EMaterialKind::LBM) // the LBM records are in the bar-element store
                n += kind.records(Model()).size();
        return n;
    };
    fill();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.question);
        MGTreeItemBase* node = c.node();
        ASSERT_NE(node, nullptr);
        const QStringList before = ChildTexts(node);
        const std::size_t records = recordCount();
        prompt.QueueAnswer(false);
        Choose(node, QStringLiteral("删除所有材料"));
        EXPECT_EQ(prompt.Messages().back().text, c.question);
        EXPECT_EQ(prompt.Messages().back().title, "确认删除");
        EXPECT_EQ(ChildTexts(node), before);
        EXPECT_EQ(recordCount(), records);
        EXPECT_EQ(top->GetLBMManagers().size(), 1);
    }

    // Yes, for the kinds: the bar-element manager too deletes only its materials.
    for (int k = 0; k < 4; ++k)
    {
        MGMaterialManagerTreeItem* manager = Manager(kKinds[k].kind);
        log.clear();
        prompt.QueueAnswer(true);
        Choose(manager, QStringLiteral("删除所有材料"));
        EXPECT_EQ(manager->childCount(), 0);
        EXPECT_TRUE(manager->isHidden());
        // An emptied fixed manager is hidden in place, so its index under the top node does not
        // move.
        EXPECT_EQ(top->indexOfChild(manager), k);
        EXPECT_TRUE(kKinds[k].records(Model()).size() == (k == 3 ? 2u : 0u)) << k; // the two LBM records stay
        EXPECT_EQ(log, QStringList({QString::fromUtf8(cases[k].log)}));
    }
    // The LBM manager goes with its materials and their records.
    prompt.QueueAnswer(true);
    Choose(Manager(EMaterialKind::LBM), QStringLiteral("删除所有材料"));
    EXPECT_TRUE(top->GetLBMManagers().isEmpty());
    EXPECT_TRUE(Model().GetBoltMaterialStore().ListMaterials().empty());

    // The top node's delete-all keeps the LBM managers.
    fill();
    prompt.QueueAnswer(true);
    log.clear();
    Choose(top, QStringLiteral("删除所有材料"));
    // One line for the whole operation: the four managers emptied on the way must not log their
    // own.
    EXPECT_EQ(log, QStringList({"已删除所有材料节点"}));
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(Manager(kKinds[k].kind)->isHidden() && Manager(kKinds[k].kind)->childCount() == 0) << k;
    ASSERT_EQ(top->GetLBMManagers().size(), 1);
    EXPECT_EQ(ChildTexts(top->GetLBMManagers()[0]), QStringList({"LBM材料1", "LBM材料2"}));
    EXPECT_EQ(Names(Model().GetBoltMaterialStore().ListMaterials()), QStringList({"LBM材料1", "LBM材料2"}));
}

TEST_F(MaterialBranchTest, ShowAndHideAllDriveTheDrawablesOfEveryChild)
{
    MGTreeItemBase* manager = project.GetRootItem()->GetGeoManager();
    CTestNode* children[] = {new CTestNode(manager, QStringLiteral("a")), new CTestNode(manager, QStringLiteral("b")),
                             new CTestNode(manager, QStringLiteral("c"))};
    for (CTestNode* child : children)
    {
        // Starting checked makes the hide pass a real change, and the show pass then has to turn
        // it back.
        child->setCheckState(0, Qt::Checked);
        project.AddItemToView(child);
    }
    for (auto [state, shown] : {std::pair{Qt::Unchecked, false}, std::pair{Qt::Checked, true}})
    {
        // Cleared for each pass so that at() below throws for a drawable the pass did not update,
        // instead of finding the state left by the previous one.
        view.shown.clear();
        if (shown)
            manager->ShowAllChildren();
        else
            manager->HideAllChildren();
        for (CTestNode* child : children)
        {
            EXPECT_EQ(child->checkState(0), state);
            EXPECT_EQ(child->GetProperties().value("GeoShow"), QVariant(shown));
            EXPECT_EQ(view.shown.at(child->GetProperties().value("RenderId").toInt()), shown);
        }
    }
    // A node without children must cause no view update at all, so the counter has to stand still
    // through the three calls.
    const int updates = view.updates;
    children[0]->HideAllChildren();
    children[0]->ShowAllChildren();
    top->GetDiskMaterialManager()->HideAllChildren(); // no children either
    EXPECT_EQ(view.updates, updates);
    EXPECT_EQ(top->GetTypeName(), QStringLiteral("Default"));
    // The qualified call skips any override in the manager and reads the base class's own type
    // name.
    EXPECT_EQ(static_cast<MGTreeItemBase*>(manager)->MGTreeItemBase::GetTypeName(), QStringLiteral("Default"));
}

// Uses its own driver instead of the fixture. The teardown under test happens at the closing
// brace, when the driver is destroyed with two materials in each of the five managers.
TEST(MaterialBranchTeardown, ProjectWithMaterialsInEveryManagerGoesCleanly)
{
    PreShellTestDriver driver;
    for (const KindCase& kind : kKinds)
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(driver.Trigger(QString::fromUtf8(kind.createAction))) << kind.createAction;
    // LBM is the last row of kKinds, so its second material gives the last log line.
    EXPECT_TRUE(driver.LogLines().last().endsWith(QStringLiteral("已创建节点:\"LBM材料2\"")));
    MGMaterialTopTreeItem* top = driver.Window().GetProjectWidget()->GetRootItem()->GetMaterialTop();
    // Four fixed managers plus one LBM manager, which both LBM triggers share.
    EXPECT_EQ(top->childCount(), 5);
    // The ribbon's page shows the four create actions of the top node.
    MGRibbonGroup* group = driver.Window().GetRibbonBar()->Pages()[1]->Groups()[0];
    for (const char* text : {"创建颗粒材料", "创建粘结材料", "创建线材料", "创建杆单元材料"})
        EXPECT_NE(group->ButtonFor(driver.Window().GetActionMap().value(QString::fromUtf8(text))), nullptr) << text;
}
} // namespace
