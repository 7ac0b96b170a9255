// Tests of the project widget's services: view updates, current item and panels, the factory,
// the root's text, selection routing, and teardown and reset with observing group nodes.
#include "PreShellTestDriver.h"

#include "CPreModel.h"
#include "MGProjectWidget.h"
#include "MGPropertyWidgetFactory.h"
#include "MGTreeItemPropertyWidget.h"
#include "VOREXPreObserver.h"
#include "frame/MGDock.h"
#include "tree/MGModelTreeItem.h"
#include "tree/top/MGFixedLineMangerTreeItem.h"
#include "tree/top/MGGeoManagerTreeItem.h"
#include "tree/top/MGBoltManagerTreeItem.h"
#include "tree/top/MGBondManagerTreeItem.h"
#include "tree/top/MGDiskSetTopTreeItem.h"
#include "tree/top/MGJointMangerTreeItem.h"
#include "tree/top/MGMovableLineMangerTreeItem.h"
#include "tree/top/MGSolverManagerTreeItem.h"

#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
// A panel that counts how often it is given an item.
class CCountingPanel : public MGTreeItemPropertyWidget
{
public:
    // Counting in the constructor lets a test tell a newly built panel from one that was reused,
    // without holding a pointer to it.
    CCountingPanel() { ++built; }
    void SetTreeItem(MGTreeItemBase* item) override
    {
        ++setCalls;
        MGTreeItemPropertyWidget::SetTreeItem(item);
    }
    // Both counters are static because the registered row creates the panels and the tests rarely
    // see the object itself. They outlive a single test, so the fixture has to zero them.
    static int built;
    static int setCalls;
};
int CCountingPanel::built = 0;
int CCountingPanel::setCalls = 0;

// One combination for the view test: whether the project has a graphics view, and whether the item
// was already clicked before it is added to that view.
struct ViewCase
{
    bool viewSet;
    bool itemCurrent;
};

// Shared setup for all project tests here: a project wired to a scripted prompt and a real
// property dock, but not yet to a view. Tests that need the view attach it themselves, so that
// working without one can be tested too.
class ProjectWidgetTest : public ::testing::TestWithParam<ViewCase>
{
protected:
    ProjectWidgetTest()
    {
        PreShellApp();
        // The row's key is the type name that the tests pass as third argument to CTestNode, so
        // showing such a node builds a counting panel. It is registered before the project exists
        // and must be removed again, since it is not tied to this fixture object.
        SetPropertyWidgetRow(QStringLiteral("测试"), [] { return new CCountingPanel; });
        CCountingPanel::built = CCountingPanel::setCalls = 0;
        // Held by pointer and built in the body so that a test can destroy the project early and
        // look at what its teardown did.
        project = std::make_unique<MGProjectWidget>();
        project->SetPrompt(&prompt);
        // Giving the project a dock is enough to show the root's panel. That panel is not a
        // counting one, so the counters stay at zero until a test node is shown.
        project->SetPropertyDock(&dock);
    }
    ~ProjectWidgetTest() override
    {
        // The project goes first, while the row, the dock, the prompt and the view still exist. If
        // a test has already reset the pointer, this does nothing.
        project.reset();
        RemovePropertyWidgetRow(QStringLiteral("测试"));
        // Replaced panels are deleted through deferred-delete events, which do not run by
        // themselves here because no event loop is running. Flushing them for every receiver keeps
        // old panels from leaking into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QApplication& app = PreShellApp(); // before any widget member
    CScriptedPrompt prompt;
    CRecordingView view;
    MGDock dock{QStringLiteral("属性窗口")};
    std::unique_ptr<MGProjectWidget> project;
};

// Adds and updates one item under each combination of view and click. Without a view the calls
// must change nothing; with one, the add also selects the item, shows its panel and marks the
// project modified.
TEST_P(ProjectWidgetTest, ViewServicesFollowTheViewAndTheCurrentItem)
{
    const ViewCase c = GetParam();
    MGTreeItemBase* manager = project->GetRootItem()->GetGeoManager();
    // The manager becomes the node's parent and so its owner, which is why the test never deletes
    // it.
    auto* item = new CTestNode(manager, QStringLiteral("a"), QStringLiteral("测试"));
    if (c.itemCurrent)
    {
        project->HandleItemClicked(item);
        ASSERT_EQ(CCountingPanel::built, 1);
    }
    if (c.viewSet)
        project->SetGraphicsWidget(&view);
    // This is 1 if the item was clicked above and 0 if not; the branch without a view must leave
    // it at that value.
    const int builtBefore = CCountingPanel::built;

    project->AddItemToView(item);
    project->UpdateItemInView(item);
    // A null item has to be ignored: the update count checked below stays at 1.
    project->UpdateItemInView(nullptr);
    if (!c.viewSet)
    {
        EXPECT_EQ(view.DrawableCount(QStringLiteral("Test")), 0);
        EXPECT_FALSE(project->IsModified());
        EXPECT_EQ(CCountingPanel::built, builtBefore);
        // Only the earlier click decides the current item here. The cast brings the root to the
        // base pointer type that both branches of the conditional can share.
        EXPECT_EQ(project->GetCurrentItem(),
                  c.itemCurrent ? item : static_cast<MGTreeItemBase*>(project->GetRootItem()));
        return;
    }
    EXPECT_EQ(view.DrawableCount(QStringLiteral("Test")), 1);
    EXPECT_TRUE(item->GetProperties().contains(QStringLiteral("RenderId")));
    // Only the explicit update of the item is counted; neither the add before it nor the null call
    // after it raises the number.
    EXPECT_EQ(view.updates, 1);
    // The project's own current item and the tree's highlighted item are kept separately, so both
    // are checked. In the case without a click, the add alone has to move both from the root to
    // the item.
    EXPECT_EQ(project->GetCurrentItem(), item);
    EXPECT_EQ(project->currentItem(), item);
    // The panel is built once, whether it was shown before or by the add.
    EXPECT_EQ(CCountingPanel::built, 1);
    // A panel that already shows the item is not given it a second time. With {true, true} the
    // click makes the one call and the add makes none; with {true, false} the add makes it.
    EXPECT_EQ(CCountingPanel::setCalls, 1);
    EXPECT_EQ(dock.windowTitle(), QStringLiteral("属性窗口-a"));
    EXPECT_TRUE(project->IsModified());
    EXPECT_EQ(project->GetRootItem()->text(0), QStringLiteral("模型(*)"));
    project->RemoveItemFromView(item);
    EXPECT_EQ(view.DrawableCount(QStringLiteral("Test")), 0);
}

INSTANTIATE_TEST_SUITE_P(ViewAndCurrent, ProjectWidgetTest,
                         ::testing::Values(ViewCase{false, false}, ViewCase{false, true}, ViewCase{true, false},
                                           ViewCase{true, true}));

// Gives the tests without parameters a suite of their own. They share the fixture but have no
// ViewCase, so they must not call GetParam().
class ProjectWidgetPlainTest : public ProjectWidgetTest
{
};

TEST_F(ProjectWidgetPlainTest, StartsWithTheRootPanelAndReplacesPanelsLater)
{
    // Nothing has been clicked yet: the title comes from attaching the dock in the fixture. A new
    // project with no file already carries the star in its text.
    EXPECT_EQ(dock.windowTitle(), QStringLiteral("属性窗口-模型(*)"));
    EXPECT_EQ(project->GetCurrentItem(), project->GetRootItem());
    // A QPointer turns null when its widget is destroyed, so it shows exactly when the old panel
    // goes.
    QPointer<QWidget> rootPanel = dock.Content();
    ASSERT_NE(rootPanel, nullptr);
    project->HandleItemClicked(project->GetRootItem()->GetGeoManager());
    EXPECT_EQ(dock.windowTitle(), QStringLiteral("属性窗口-几何管理"));
    EXPECT_NE(rootPanel, nullptr) << "the old panel goes later, not inside the call";
    // Runs the pending deferred deletion by hand; only now may the old panel disappear.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(rootPanel, nullptr);

    // Without a property dock nothing is shown.
    MGProjectWidget bare;
    bare.ShowItemProperties(bare.GetRootItem());
    bare.HandleItemClicked(bare.GetRootItem());
    EXPECT_EQ(bare.GetCurrentItem(), bare.GetRootItem());
}

// Toggling a check box changes and redraws the node but leaves the selection alone, while a right
// click on a node first makes that node current and shows its panel.
TEST_F(ProjectWidgetPlainTest, CheckBoxKeepsThePanelAndItsHighlightAndRightClickSwitchesThePanelFirst)
{
    project->SetGraphicsWidget(&view);
    MGTreeItemBase* manager = project->GetRootItem()->GetGeoManager();
    auto* a = new CTestNode(manager, QStringLiteral("a"), QStringLiteral("测试"));
    auto* b = new CTestNode(manager, QStringLiteral("b"), QStringLiteral("测试"));
    project->HandleItemClicked(a);
    ASSERT_EQ(CCountingPanel::built, 1);
    const int updates = view.updates; // setting a text in the tree reports a change too
    // The change is made on b while a is current, so a handler that selected the changed node
    // would be caught by the checks below.
    b->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(project->currentItem(), a) << "the highlight stays with the panel";
    EXPECT_EQ(project->GetCurrentItem(), a) << "the panel stays";
    EXPECT_EQ(CCountingPanel::built, 1);
    EXPECT_FALSE(b->GetProperties().value(QStringLiteral("GeoShow")).toBool());
    EXPECT_EQ(view.updates, updates + 1);

    project->resize(400, 600);
    // The tree must be shown and its events processed before the item has a usable rectangle to
    // aim the right click at.
    project->show();
    QCoreApplication::processEvents();
    const QRect rect = project->visualItemRect(b);
    ASSERT_TRUE(rect.isValid());
    // The signal is emitted directly in place of a real right click. visualItemRect() gives
    // viewport coordinates, so the centre of the rectangle lands on b.
    emit project->customContextMenuRequested(rect.center());
    EXPECT_EQ(project->GetCurrentItem(), b);
    EXPECT_EQ(project->currentItem(), b);
    EXPECT_EQ(CCountingPanel::built, 2);
    EXPECT_EQ(dock.windowTitle(), QStringLiteral("属性窗口-b"));
    emit project->customContextMenuRequested(QPoint(-5, -5)); // over no item: nothing
    EXPECT_EQ(CCountingPanel::built, 2);
}

TEST_F(ProjectWidgetPlainTest, TypeNamesWithoutARowGetTheBarePanel)
{
    for (const char* name : {"Default", "散体圆盘", "求解器管理", "", "模型x"})
    {
        // The caller owns the panel it gets back, hence the unique_ptr.
        std::unique_ptr<MGTreeItemPropertyWidget> panel(MGProjectWidget::CreatePropertyWidget(QString::fromUtf8(name)));
        ASSERT_NE(panel, nullptr);
        // Comparing the meta-object rather than casting rules out a derived panel class with its
        // own Q_OBJECT, which a cast to the base would let through.
        EXPECT_EQ(panel->metaObject(), &MGTreeItemPropertyWidget::staticMetaObject) << name;
        EXPECT_EQ(panel->GetTreeItem(), nullptr);
    }
    std::unique_ptr<MGTreeItemPropertyWidget> counting(MGProjectWidget::CreatePropertyWidget(QStringLiteral("测试")));
    // CCountingPanel has no Q_OBJECT and reports the base's meta-object, so only the counter
    // identifies it. A count of exactly 1 also shows that none of the names in the loop built one.
    EXPECT_EQ(CCountingPanel::built, 1);
    // Showing a node calls SetTreeItem once and the panel remembers the node.
    auto* solver = static_cast<MGTreeItemBase*>(project->GetRootItem()->GetSolverManager());
    ASSERT_NE(solver, nullptr);
    project->HandleItemClicked(solver);
    auto* shown = static_cast<MGTreeItemPropertyWidget*>(dock.Content());
    EXPECT_EQ(shown->GetTreeItem(), solver);
    EXPECT_EQ(dock.windowTitle(), QStringLiteral("属性窗口-求解器管理"));
}

TEST_F(ProjectWidgetPlainTest, RootTextFollowsFileAndModifiedMark)
{
    MGModelTreeItem* root = project->GetRootItem();
    project->SendMessageAndMarkModified(QStringLiteral("x"));
    EXPECT_EQ(root->text(0), QStringLiteral("模型(*)"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid()) << dir.errorString().toStdString();
    // The name is queued first because SaveProjectAs() takes the file name from the prompt.
    prompt.QueueFileName(dir.filePath(QStringLiteral("a.VX2D")).toStdString());
    ASSERT_TRUE(project->SaveProjectAs());
    // Saving drops the star, and only the file name appears in the text, not the directory.
    EXPECT_EQ(root->text(0), QStringLiteral("模型(a.VX2D)"));
    EXPECT_FALSE(project->IsModified());
    project->SendMessageAndMarkModified(QStringLiteral("y"));
    EXPECT_EQ(root->text(0), QStringLiteral("模型(a.VX2D*)"));
    root->ResetModel();
    EXPECT_EQ(root->text(0), QStringLiteral("模型(*)"));
    EXPECT_EQ(root->GetProperties().value(QStringLiteral("ModelFilePath")).toString(), QString());
    // The reset clears the root's text and its path property, but the project still knows the
    // saved file: the next modified mark brings the name back.
    project->SendMessageAndMarkModified(QStringLiteral("z"));
    EXPECT_EQ(root->text(0), QStringLiteral("模型(a.VX2D*)"));
}

TEST_F(ProjectWidgetPlainTest, SelectionsAreRoutedByExactElementName)
{
    MGModelTreeItem* root = project->GetRootItem();
    // The last three entries check that matching is exact: wrong case, an empty name and an
    // unknown name all give no receiver.
    const std::pair<const char*, MGTreeItemBase*> routes[] = {
        {"Disk", static_cast<MGTreeItemBase*>(root->GetDiskSetTop())},
        {"FixedLine", static_cast<MGTreeItemBase*>(root->GetFixedLineManager())},
        {"MovableLine", static_cast<MGTreeItemBase*>(root->GetMovableLineManager())},
        {"RockBolt", static_cast<MGTreeItemBase*>(root->GetBoltManager())},
        {"Bond", static_cast<MGTreeItemBase*>(root->GetBondManager())},
        {"Joint", static_cast<MGTreeItemBase*>(root->GetJointManager())},
        {"disk", nullptr},
        {"", nullptr},
        {"Geo", nullptr},
    };
    for (const auto& [name, receiver] : routes)
        EXPECT_EQ(root->SelectionReceiver(QString::fromUtf8(name)), receiver) << name;
    // Read in fours, these are the edges (0,0)-(1,0), (1,0)-(0,1) and (0,1)-(0,0), a closed
    // triangle.
    std::vector<double> edges{0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0};
    // The names without a receiver go through all four handlers too, which must cope with a null
    // receiver. Selecting in an empty model must not mark the project modified.
    for (const auto& [name, receiver] : routes)
    {
        project->HandleMousePointSelectObject(QString::fromUtf8(name), 0, 0, true);
        project->HandleMouseRectSelectObject(QString::fromUtf8(name), 0, 0, 1, 1, false);
        project->HandleMouseCircleSelectObject(QString::fromUtf8(name), 0, 0, 1, true);
        project->HandleMousePolygonSelectObject(QString::fromUtf8(name), edges, true);
    }
    EXPECT_FALSE(project->IsModified());
}

// --- teardown and reset with group nodes that observe the model ---------------------------

struct NoticeCounts
{
    int handled = 0;
    int ignored = 0;
};
// Kept outside the nodes because the interesting notices arrive while the nodes are being
// destroyed.
NoticeCounts g_notices;

// A group node observing the fixed-line store; its destructor deletes its group and reports
// the store emptied, as group items of the model do.
class CObservingGroupNode : public MGTreeItemBase, public VOREXPreObserver
{
public:
    CObservingGroupNode(MGTreeItemBase* manager, CPreModel& model, int groupId)
        : MGTreeItemBase(manager), m_model(model), m_groupId(groupId)
    {
        setText(0, QStringLiteral("组%1").arg(groupId));
        manager->AddChildName(text(0));
        model.GetFixedLineStore().AddObserver(this);
    }
    // The store is used here, so the model must outlive the node. The notices go out while sibling
    // nodes may still be registered, which is the situation the teardown test is about.
    ~CObservingGroupNode() override
    {
        m_model.GetFixedLineStore().DeleteGroup(m_groupId);
        m_model.GetFixedLineStore().ImplBase().NotifyAllRemoved();
        m_model.GetFixedLineStore().ImplBase().NotifyDataChanged();
    }
    void OnAllRemoved() override { Count(); }
    void OnDataChanged() override { Count(); }
    void OnGroupCreated(int) override { Count(); }

private:
    // Sorts each notice by whether the node is being emptied at the moment it arrives.
    void Count()
    {
        if (IgnoresNotices())
            ++g_notices.ignored;
        else
            ++g_notices.handled;
    }
    CPreModel& m_model;
    int m_groupId;
};

// Adds the given number of groups to the store, each with one line and one observing node under
// the fixed-line manager. For g = 2 the line is added with 0, 2, 1, 2, so each group's line
// differs.
void Populate(MGProjectWidget& project, int groups)
{
    CPreModel& model = *project.GetModel();
    MGTreeItemBase* manager = project.GetRootItem()->GetFixedLineManager();
    for (int g = 0; g < groups; ++g)
    {
        const int id = model.GetFixedLineStore().AddGroup("组" + std::to_string(g));
        model.GetFixedLineStore().AddFixedLine(0, g, 1, g, id);
        new CObservingGroupNode(manager, model, id);
    }
}

TEST_F(ProjectWidgetPlainTest, ResetAndTeardownSendNoNoticeToNodesBeingEmptied)
{
    Populate(*project, 4);
    // Cleared because filling the store may already have sent notices to the nodes.
    g_notices = {};
    // Four nodes each hear this one notice, giving 4. It proves that they are registered, so a
    // zero later cannot come from nodes that never listened.
    project->GetModel()->GetFixedLineStore().ImplBase().NotifyAllRemoved();
    EXPECT_EQ(g_notices.handled, 4) << "live nodes hear the store";

    g_notices = {};
    project->GetRootItem()->ResetModel();
    EXPECT_EQ(project->GetRootItem()->GetFixedLineManager()->childCount(), 0);
    EXPECT_EQ(g_notices.handled, 0);
    // Notices did arrive during the reset, so the zero above means they were ignored, not that
    // none were sent.
    EXPECT_GT(g_notices.ignored, 0);
    EXPECT_EQ(project->GetModel()->GetFixedLineStore().ListGroups().size(), 0u);

    Populate(*project, 3);
    g_notices = {};
    // Destroys the whole project with its nodes still in place, without a reset first. The same
    // rule must hold on this path.
    project.reset();
    EXPECT_EQ(g_notices.handled, 0);
    EXPECT_GT(g_notices.ignored, 0);
}
} // namespace
