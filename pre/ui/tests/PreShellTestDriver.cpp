// PreShellTestDriver: the main window as the program builds it, driven by action texts.
#include "PreShellTestDriver.h"

#include "MGMessageWidget.h"
#include "MGProjectWidget.h"
#include "PreUiMetaTypes.h"
#include "tree/MGModelTreeItem.h"

#include <QAction>
#include <QEvent>
#include <QPointer>

// These helpers run the real main window in tests and stand in for a user working its menus and
// actions. Qt holds a context menu in a nested event loop that blocks the caller, so a watcher
// must be in place before the menu opens; it queues the work, which then runs inside that loop.
// The driver needs the application object before it builds a window. The recording view and test
// node keep counters that tests read afterwards.
QApplication& PreShellApp()
{
    static int argc = 1;
    // QApplication keeps references to argc and argv, so both must live as long as the application
    // does.
    static char name[] = "test_preui";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // The window shows the OpenGL view, which draws only on a real X server: under the test
        // script's virtual display the tests run on it.
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "xcb");
        auto* a = new QApplication(argc, argv);
        RegisterPreUiMetaTypes();
        return a;
    }();
    return *app;
}

namespace
{
// Watches the application for the first menu shown and queues the caller's work on that menu;
// the queued call belongs to this object, so Qt drops it if the menu's loop never ran it.
class CMenuWatcher : public QObject
{
public:
    explicit CMenuWatcher(const std::function<void(QMenu&)>& inside) : m_inside(inside)
    {
        qApp->installEventFilter(this);
    }
    ~CMenuWatcher() override { qApp->removeEventFilter(this); }

    bool Ran() const { return m_ran; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Show arrives before the menu's loop starts, hence the queued call. The m_queued flag
        // limits the work to the first menu, so a submenu opened later is ignored.
        if (event->type() == QEvent::Show && !m_queued)
            if (auto* menu = qobject_cast<QMenu*>(watched))
            {
                m_queued = true;
                // The menu may be gone by the time the queued call runs; the guarded pointer then
                // reads null.
                QPointer<QMenu> shown(menu);
                QMetaObject::invokeMethod(
                    this,
                    [this, shown] {
                        if (shown.isNull() || !shown->isVisible())
                            return;
                        m_ran = true;
                        m_inside(*shown);
                        // The work may have destroyed the menu, as deleting a CTestNode does. If
                        // it still exists, closing it ends the loop and lets the blocked caller go
                        // on.
                        if (!shown.isNull())
                            shown->close();
                    },
                    Qt::QueuedConnection);
            }
        return false;
    }

private:
    std::function<void(QMenu&)> m_inside;
    bool m_queued = false;
    bool m_ran = false;
};
} // namespace

bool RunInContextMenu(MGTreeItemBase& node, const std::function<void(QMenu&)>& inside, const QPoint& globalPos)
{
    // Must exist before the next call, which blocks while the menu is open.
    CMenuWatcher watcher(inside);
    node.ShowContextMenu(globalPos);
    return watcher.Ran();
}

bool ChooseInContextMenu(MGTreeItemBase& node, const QString& text, const QPoint& globalPos)
{
    bool found = false;
    const bool shown = RunInContextMenu(
        node,
        [&found, &text](QMenu& menu) {
            for (QAction* action : menu.actions())
                if (action->text() == text)
                {
                    found = true;
                    action->trigger();
                    break;
                }
        },
        globalPos);
    return shown && found;
}

QStringList ContextMenuTexts(MGTreeItemBase& node, const QPoint& globalPos)
{
    QStringList texts;
    RunInContextMenu(
        node,
        [&texts](QMenu& menu) {
            for (QAction* action : menu.actions())
                texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
        },
        globalPos);
    return texts;
}

PreShellTestDriver::PreShellTestDriver()
{
    PreShellApp();
    // The window holds a pointer to m_prompt, which is declared before it and so outlives it.
    m_window = std::make_unique<MGMainWindow>(&m_prompt);
    m_window->GetProjectWidget()->SetDialogRunner(&m_dialogs);
    QCoreApplication::processEvents();
}

PreShellTestDriver::~PreShellTestDriver()
{
    // The window goes first, while the prompt and dialog runner it was given still exist.
    m_window.reset();
    // Panels replaced during the test go by deleteLater.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool PreShellTestDriver::Trigger(const QString& text)
{
    QAction* action = m_window->GetActionMap().value(text);
    if (action == nullptr)
        return false;
    // A disabled action ignores the trigger, yet the result is still true: it only tells that the
    // text was found.
    action->trigger();
    return true;
}

QStringList PreShellTestDriver::LogLines() const
{
    // An empty log gives one empty string, not an empty list.
    return m_window->GetMessageWidget()->PlainText().split(QLatin1Char('\n'));
}

QStringList PreShellTestDriver::TopNodeTexts() const
{
    QStringList texts;
    MGModelTreeItem* root = m_window->GetProjectWidget()->GetRootItem();
    for (int i = 0; i < root->childCount(); ++i)
        texts << root->child(i)->text(0);
    return texts;
}

void CRecordingView::AddRenderObject(QVariantMap& properties)
{
    ++adds;
    // The id is written into the caller's map, which ties later updates and removals to this
    // drawing. Ids run 1, 2, 3 and are not restarted by a clear.
    properties.insert(QStringLiteral("RenderId"), m_nextId++);
    ++m_counts[properties.value(QStringLiteral("Kind")).toString()];
    drawn[properties.value(QStringLiteral("RenderId")).toInt()] = properties;
}

void CRecordingView::UpdateRenderObject(QVariantMap& properties)
{
    ++updates;
    // An id that isn't drawn changes nothing here but still counts as an update. A map without
    // "RenderId" reads as 0, which is never handed out.
    const auto it = drawn.find(properties.value(QStringLiteral("RenderId")).toInt());
    if (it != drawn.end())
        it->second = properties;
}

void CRecordingView::RemoveRenderObject(QVariantMap& properties)
{
    ++removes;
    drawn.erase(properties.value(QStringLiteral("RenderId")).toInt());
    // The map must carry the same "Kind" as when it was added, or the wrong count drops.
    --m_counts[properties.value(QStringLiteral("Kind")).toString()];
}

void CRecordingView::ClearRenderObjects()
{
    ++clears;
    drawn.clear();
    m_counts.clear();
}

int CRecordingView::DrawableCount(const QString& kind) const
{
    auto it = m_counts.find(kind);
    return it == m_counts.end() ? 0 : it->second;
}

// Shared by all nodes and not reset here, so compare it with its value before the step under test.
int CTestNode::destroyed = 0;

CTestNode::CTestNode(MGTreeItemBase* parent, const QString& text, const QString& typeName)
    : MGTreeItemBase(parent), m_typeName(typeName)
{
    setText(0, text);
    GetProperties().insert(QStringLiteral("Kind"), QStringLiteral("Test"));
    if (parent != nullptr)
        parent->AddChildName(text);
    // Created without a parent, so the destructor has to delete it.
    m_menu = new QMenu;
    connect(m_menu->addAction(QStringLiteral("删除")), &QAction::triggered, this, &MGTreeItemBase::OnDelete);
    connect(m_menu->addAction(QStringLiteral("删除全部")), &QAction::triggered, this, [this] {
        if (MGTreeItemBase* parentNode = GetParentNode())
            parentNode->RemoveAllChildren();
    });
}

CTestNode::~CTestNode()
{
    delete m_menu;
    ++destroyed;
}

void CTestNode::ShowContextMenu(const QPoint& globalPos)
{
    // Copied because the chosen entry can delete this node while the menu's loop is still running.
    const QString choice = m_menuChoice;
    // Chosen from inside the menu's own event loop, as a click would be.
    CMenuWatcher watcher([choice](QMenu& menu) {
        for (QAction* action : menu.actions())
            if (action->text() == choice)
                action->trigger();
    });
    ExecContextMenu(*m_menu, globalPos);
}
