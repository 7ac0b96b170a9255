// Tests of the tree item base: numbered names, renaming, removal, delete questions, show/hide
// of all children, store errors, and destruction from a node's own context menu.
#include "PreShellTestDriver.h"

#include "MGProjectWidget.h"
#include "frame/MGDock.h"
#include "tree/MGModelTreeItem.h"
#include "tree/top/MGGeoManagerTreeItem.h"

#include <gtest/gtest.h>

namespace
{
class TreeItemBaseTest : public ::testing::Test
{
protected:
    TreeItemBaseTest()
    {
        PreShellApp();
        project.SetPrompt(&prompt);
        project.SetDialogRunner(&dialogs);
        project.SetGraphicsWidget(&view);
        project.SetPropertyDock(&dock);
        QObject::connect(&project, &MGProjectWidget::SendMessage, [this](const QString& line) { log << line; });
        manager = project.GetRootItem()->GetGeoManager();
    }
    // Runs before any member is destroyed, so panels waiting for deletion go while the project and
    // the dock are still there.
    ~TreeItemBaseTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QApplication& app = PreShellApp(); // before any widget member
    // The prompt, dialog runner, view and dock are declared before the project, so they are
    // destroyed after it and its pointers to them stay valid.
    CScriptedPrompt prompt;
    CScriptedDialogRunner dialogs;
    CRecordingView view;
    MGDock dock{QStringLiteral("属性窗口")};
    MGProjectWidget project;
    QStringList log;
    MGTreeItemBase* manager = nullptr;
};

TEST_F(TreeItemBaseTest, NumberedNamesTakeTheFirstFreeNumber)
{
    struct Case
    {
        QStringList taken;
        const char* expected;
    };
    // The lowest free number wins, not the highest plus one: with 组1 and 组3 taken the result is
    // 组2, and with only 组2 taken it is 组1. Names with another prefix do not count.
    const Case cases[] = {
        {{}, "组1"}, {{"组1", "组2"}, "组3"}, {{"组2"}, "组1"}, {{"组1", "组3"}, "组2"}, {{"其他"}, "组1"},
    };
    for (const Case& c : cases)
    {
        // A node outside any tree is enough, because the names are kept in the node's own
        // properties.
        MGTreeItemBase node;
        EXPECT_EQ(node.MakeNumberedChildName(QStringLiteral("组")), QStringLiteral("组1")) << "without names";
        for (const QString& name : c.taken)
            node.AddChildName(name);
        EXPECT_EQ(node.MakeNumberedChildName(QStringLiteral("组")), QString::fromUtf8(c.expected))
            << c.taken.join(',').toStdString();
    }
    MGTreeItemBase emptied;
    emptied.AddChildName(QStringLiteral("组1"));
    emptied.RemoveChildName(QStringLiteral("组1"));
    // Removing the last name leaves an empty entry behind, so an empty set and a missing one must
    // give the same first number.
    EXPECT_TRUE(emptied.GetProperties().contains(QStringLiteral("names")));
    EXPECT_EQ(emptied.MakeNumberedChildName(QStringLiteral("组")), QStringLiteral("组1"));
}

TEST_F(TreeItemBaseTest, RenameRefusesBlankAndSiblingTextsAndLogsOnlyChanges)
{
    auto* a = new CTestNode(manager, QStringLiteral("a"));
    new CTestNode(manager, QStringLiteral("c"));
    // Blank, then a sibling's text: both warned, the dialog stays open; then a free text.
    dialogs.QueueRun({{{{QStringLiteral("lineEdit"), QStringLiteral("   ")}}, QStringLiteral("确定")},
                      {{{QStringLiteral("lineEdit"), QStringLiteral("c")}}, QStringLiteral("确定")},
                      {{{QStringLiteral("lineEdit"), QStringLiteral(" b ")}}, QStringLiteral("确定")}});
    a->Rename();
    // One title for three played steps: the refused inputs keep the same dialog open and do not
    // start a new one.
    ASSERT_EQ(dialogs.Titles().size(), 1u);
    EXPECT_EQ(dialogs.Titles()[0], QStringLiteral("重命名：\"a\""));
    EXPECT_EQ(dialogs.StepsPlayed(), 3);
    const auto messages = prompt.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "输入字符为空");
    EXPECT_EQ(messages[1].text, "存在重复的标签");
    EXPECT_EQ(messages[1].title, "提示");
    // The input was " b "; the blanks around it are cut off before the text is compared and
    // stored.
    EXPECT_EQ(a->text(0), QStringLiteral("b"));
    // The parent's name set must follow the rename, or the old name would stay blocked and the new
    // one could be given twice.
    EXPECT_TRUE(manager->HasChildName(QStringLiteral("b")));
    EXPECT_FALSE(manager->HasChildName(QStringLiteral("a")));
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0], QStringLiteral("已重命名节点: \"a\"-->\"b\""));

    // Unchanged but for blanks: nothing logged. Cancelled: nothing changes.
    dialogs.QueueRun({{{{QStringLiteral("lineEdit"), QStringLiteral(" b")}}, QStringLiteral("确定")}});
    a->Rename();
    dialogs.QueueRun({{{{QStringLiteral("lineEdit"), QStringLiteral("z")}}, QStringLiteral("取消")}});
    a->Rename();
    EXPECT_EQ(a->text(0), QStringLiteral("b"));
    // Still the single line from the first rename: neither the unchanged text nor the cancelled
    // dialog added one.
    EXPECT_EQ(log.size(), 1);

    // A parent whose set lacks the old text still gets the new one.
    manager->RemoveChildName(QStringLiteral("b"));
    dialogs.QueueRun({{{{QStringLiteral("lineEdit"), QStringLiteral("d")}}, QStringLiteral("确定")}});
    a->Rename();
    EXPECT_TRUE(manager->HasChildName(QStringLiteral("d")));
}

// Deletes the last, then the first, then the only remaining child, to cover each choice of the
// next current item.
TEST_F(TreeItemBaseTest, RemoveChildHandsTheNeighbourOrTheParentToTheClickHandler)
{
    auto* first = new CTestNode(manager, QStringLiteral("1"));
    auto* second = new CTestNode(manager, QStringLiteral("2"));
    auto* third = new CTestNode(manager, QStringLiteral("3"));
    prompt.QueueAnswer(true);
    third->OnDelete();
    // The last child has no successor, so the one before it is selected. The selection goes
    // through the node's click handler, which is what the counter records.
    EXPECT_EQ(second->clicks, 1);
    EXPECT_EQ(project.GetCurrentItem(), second);
    EXPECT_EQ(dock.windowTitle(), QStringLiteral("属性窗口-2"));
    EXPECT_EQ(view.removes, 1);
    EXPECT_FALSE(manager->HasChildName(QStringLiteral("3")));

    prompt.QueueAnswer(true);
    first->OnDelete(); // index 0 now holds the former second child
    // A second click on the same node: deleting the first child selects whatever has moved into
    // its place.
    EXPECT_EQ(second->clicks, 2);
    prompt.QueueAnswer(true);
    second->OnDelete();
    EXPECT_EQ(manager->childCount(), 0);
    // With no sibling left, the parent becomes current.
    EXPECT_EQ(project.GetCurrentItem(), manager);
    EXPECT_EQ(prompt.Messages().back().text, "确定要删除 2 节点吗？");
    EXPECT_EQ(prompt.Messages().back().title, "确认删除");
}

TEST_F(TreeItemBaseTest, OnlyYesDeletes)
{
    auto* node = new CTestNode(manager, QStringLiteral("a"));
    new CTestNode(node, QStringLiteral("x"));
    prompt.QueueAnswer(false);
    node->OnDelete();
    // Both questions were refused up to here, so neither the node nor its child may have changed,
    // in the tree, the name set or the view.
    node->OnDeleteAllChildren(); // no answer queued: No
    EXPECT_EQ(manager->childCount(), 1);
    EXPECT_EQ(node->childCount(), 1);
    EXPECT_TRUE(manager->HasChildName(QStringLiteral("a")));
    EXPECT_EQ(view.removes, 0);
    EXPECT_EQ(prompt.Messages().back().text, "确定要删除 a 下的所有子节点吗？");
    prompt.QueueAnswer(true);
    node->OnDeleteAllChildren();
    EXPECT_EQ(node->childCount(), 0);
    EXPECT_TRUE(node->GetChildNames().isEmpty());
    // The emptied node itself becomes current, since its children can no longer be.
    EXPECT_EQ(project.GetCurrentItem(), node);
}

TEST_F(TreeItemBaseTest, ShowAndHideAllChildrenDriveGeoShowAndTheView)
{
    auto* a = new CTestNode(manager, QStringLiteral("a"));
    auto* b = new CTestNode(manager, QStringLiteral("b"));
    manager->HideAllChildren();
    EXPECT_FALSE(a->GetProperties().value(QStringLiteral("GeoShow")).toBool());
    EXPECT_FALSE(b->GetProperties().value(QStringLiteral("GeoShow")).toBool());
    // Only a lower bound is checked for hiding, because creating the nodes may already have
    // reported updates. From this baseline, showing must add exactly one update for each of the
    // two children.
    const int updates = view.updates;
    EXPECT_GE(updates, 2);
    manager->ShowAllChildren();
    EXPECT_TRUE(a->GetProperties().value(QStringLiteral("GeoShow")).toBool());
    EXPECT_TRUE(b->GetProperties().value(QStringLiteral("GeoShow")).toBool());
    EXPECT_EQ(view.updates, updates + 2);
    EXPECT_TRUE(project.IsModified());
    a->HideAllChildren(); // no children: nothing
    EXPECT_EQ(view.updates, updates + 2);
}

TEST_F(TreeItemBaseTest, StoreErrorsShowOnlyCodeMinusOne)
{
    // Any code but -1 is dropped without a message; here 2 leaves the prompt untouched.
    manager->ShowStoreError(2, "ignored");
    EXPECT_TRUE(prompt.Messages().empty());
    manager->ShowStoreError(-1, "组不存在");
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].kind, CScriptedPrompt::Kind::Critical);
    EXPECT_EQ(prompt.Messages()[0].title, "错误");
    EXPECT_EQ(prompt.Messages()[0].text, "组不存在");
}

// Deleting a node or emptying its parent from the node's own menu: the node (and its menu)
// must outlive the menu's exec.
TEST_F(TreeItemBaseTest, DeletingFromTheNodesOwnMenuIsDeferredUntilTheMenuReturns)
{
    auto* node = new CTestNode(manager, QStringLiteral("a"));
    new CTestNode(manager, QStringLiteral("b"));
    // The counter is static and may hold destructions from earlier tests.
    CTestNode::destroyed = 0;
    prompt.QueueAnswer(true);
    // The choice is set in advance, so ShowContextMenu() acts as if the user had picked this
    // entry.
    node->SetMenuChoice(QStringLiteral("删除"));
    node->ShowContextMenu(QPoint(10, 10));
    // No events are flushed in this test: the deferred deletion must be finished by the time
    // ShowContextMenu() returns.
    EXPECT_EQ(CTestNode::destroyed, 1);
    EXPECT_EQ(manager->childCount(), 1);

    // This is b, which moved to index 0 when a was deleted. The cast holds because the test adds
    // only CTestNode children to this manager.
    auto* other = static_cast<CTestNode*>(manager->child(0));
    new CTestNode(manager, QStringLiteral("c"));
    // This entry empties the parent, so the node whose menu is open is among those deleted. It
    // needs no queued answer.
    other->SetMenuChoice(QStringLiteral("删除全部"));
    other->ShowContextMenu(QPoint(10, 10));
    // One from the first deletion plus b and c makes 3.
    EXPECT_EQ(CTestNode::destroyed, 3);
    EXPECT_EQ(manager->childCount(), 0);
    EXPECT_TRUE(manager->GetChildNames().isEmpty());
}
} // namespace
