// MGTreeItemBase: the base of every node of the pre-processor's model tree.
#include "MGTreeItemBase.h"

#include "CDialogRunner.h"
#include "IPrompt.h"
#include "MGProjectWidget.h"
#include "PreKeys.h"
#include "ReNameDialog.h"

#include <QMenu>
#include <QPointer>

#include <vector>

namespace
{
// Implements what the tree's nodes share: finding the window and neighbours, keeping child names,
// asking before deletion, and destroying nodes at a moment when nothing still uses them. A
// deletion takes the node out of the view, then out of its parent, and finally hands it to
// DestroyItem. That deletes it at once or, while g_menuDepth is above zero, queues it for
// ExecContextMenu. Names live in the property map under this key, apart from the item texts, so
// code that adds, renames or removes a child must keep both in step.
const QString kNamesKey = QStringLiteral("names");

// Nodes removed while a context menu runs wait here until the outermost menu has returned.
int g_menuDepth = 0;
std::vector<QPointer<MGTreeItemBase>>& PendingDestruction()
{
    // QPointer turns null when its object dies, so a queued node that is destroyed earlier, for
    // instance along with its QObject parent, is not deleted twice.
    static std::vector<QPointer<MGTreeItemBase>> pending;
    return pending;
}
} // namespace

// The new node gets no QObject parent; the tree item link alone makes the parent node own it.
MGTreeItemBase::MGTreeItemBase(MGTreeItemBase* parent) : QObject(nullptr), QTreeWidgetItem(QTreeWidgetItem::Type)
{
    if (parent != nullptr)
        parent->addChild(this);
}

MGTreeItemBase::~MGTreeItemBase() = default;

// Gives null for a node outside a tree as well as for one in a tree widget of another class, so
// callers test the result.
MGProjectWidget* MGTreeItemBase::GetProjectWidget() const { return qobject_cast<MGProjectWidget*>(treeWidget()); }

MGTreeItemBase* MGTreeItemBase::GetParentNode() const
{
    // Qualified because QObject has a parent() too, and the two parents can differ.
    return dynamic_cast<MGTreeItemBase*>(QTreeWidgetItem::parent());
}

// An index out of range gives null, as does a child that is not an MGTreeItemBase.
MGTreeItemBase* MGTreeItemBase::GetChildNode(int index) const { return dynamic_cast<MGTreeItemBase*>(child(index)); }

void MGTreeItemBase::ShowContextMenu(const QPoint&) {}
void MGTreeItemBase::OnClicked() {}
void MGTreeItemBase::OnCheckStateChanged() {}

QString MGTreeItemBase::GetTypeName() const { return QStringLiteral("Default"); }

// Replaces the whole map, including the "names" entry: the recorded child names become whatever
// the new map holds.
void MGTreeItemBase::SetProperties(const QVariantMap& map) { m_properties = map; }

void MGTreeItemBase::ApplyProperties() {}

// Sets both parents. The QTreeWidgetItem base is destroyed before the QObject base, so the
// children die with the item and leave the QObject list before QObject would delete them. The
// child's name is not recorded here; that is up to the caller.
void MGTreeItemBase::AddChild(MGTreeItemBase* child)
{
    if (child == nullptr)
        return;
    addChild(child);
    child->setParent(this);
}

// Detaches the child without destroying it, then moves the selection on. An item that is not a
// direct child is ignored.
void MGTreeItemBase::RemoveChild(MGTreeItemBase* removed)
{
    const int index = indexOfChild(removed);
    if (index < 0)
        return;
    RemoveChildName(removed->text(0));
    takeChild(index);
    // The detached node stays a QObject child of this one, so it is still destroyed if this node
    // dies before its turn in the queue.
    removed->setParent(this);
    MGProjectWidget* project = GetProjectWidget();
    if (project == nullptr)
        return;
    // Picks the child that moved into the freed place, or the last one if the end was removed.
    // Taking index 0 of three selects the new index 0; taking index 2 leaves two children and
    // selects index 1. With none left, this node is selected.
    if (childCount() > 0)
        project->HandleItemClicked(child(index < childCount() ? index : childCount() - 1));
    else
        project->HandleItemClicked(this);
}

void MGTreeItemBase::RemoveAllChildren()
{
    MGProjectWidget* project = GetProjectWidget();
    while (childCount() > 0)
    {
        // Null for a plain tree item, which is unknown to the view and is deleted directly below.
        auto* first = GetChildNode(0);
        if (project != nullptr && first != nullptr)
            project->RemoveItemFromView(first);
        RemoveChildName(child(0)->text(0));
        QTreeWidgetItem* taken = takeChild(0);
        if (first != nullptr)
            DestroyItem(first);
        else
            delete taken;
    }
    // Also drops names that were recorded without a matching child.
    SetChildNames({});
    if (project != nullptr)
        project->HandleItemClicked(this);
}

void MGTreeItemBase::DeleteSelf()
{
    MGTreeItemBase* parentNode = GetParentNode();
    if (parentNode == nullptr)
        return; // the root and free nodes are never deleted this way
    // Must come before RemoveChild: once taken out of the tree, the node can no longer reach the
    // project widget.
    if (MGProjectWidget* project = GetProjectWidget())
        project->RemoveItemFromView(this);
    parentNode->RemoveChild(this);
    // Has to be the last step, since outside a menu it deletes this object immediately.
    DestroyItem(this);
}

bool MGTreeItemBase::HasChildName(const QString& text) const
{
    auto it = m_properties.constFind(kNamesKey);
    return it != m_properties.constEnd() && it->value<QSet<QString>>().contains(text);
}

QSet<QString> MGTreeItemBase::GetChildNames() const { return m_properties.value(kNamesKey).value<QSet<QString>>(); }

void MGTreeItemBase::SetChildNames(const QSet<QString>& names)
{
    m_properties.insert(kNamesKey, QVariant::fromValue(names));
}

// QVariant hands out a copy of the set, so the changed set must be written back.
void MGTreeItemBase::AddChildName(const QString& text)
{
    QSet<QString> names = GetChildNames();
    names.insert(text);
    SetChildNames(names);
}

void MGTreeItemBase::RemoveChildName(const QString& text)
{
    QSet<QString> names = GetChildNames();
    names.remove(text);
    SetChildNames(names);
}

// Finds the smallest free number from 1 up: with "A1" and "A3" recorded, base "A" gives "A2". The
// name is not reserved; the caller records it with AddChildName.
QString MGTreeItemBase::MakeNumberedChildName(const QString& base) const
{
    const QSet<QString> names = GetChildNames();
    for (qint64 n = 1;; ++n)
    {
        QString candidate = base + QString::number(n);
        if (!names.contains(candidate))
            return candidate;
    }
}

void MGTreeItemBase::Rename()
{
    MGProjectWidget* project = GetProjectWidget();
    if (project == nullptr)
        return;
    const QString oldText = text(0);
    ReNameDialog dialog(project->Prompt());
    dialog.setWindowTitle(QObject::tr("重命名：") + QLatin1Char('"') + oldText + QLatin1Char('"'));
    dialog.SetText(oldText);
    MGTreeItemBase* parentNode = GetParentNode();
    // Declared outside the block because the dialog keeps only a pointer to the set, which must
    // stay alive until Run returns. The node's own text is taken out so that confirming it
    // unchanged is not refused as a duplicate.
    QSet<QString> siblings;
    if (parentNode != nullptr)
    {
        siblings = parentNode->GetChildNames();
        siblings.remove(oldText);
        dialog.SetTakenNames(&siblings);
    }
    if (project->DialogRunner().Run(dialog) != QDialog::Accepted)
        return;
    const QString newText = dialog.GetText();
    if (parentNode != nullptr)
    {
        // The old name goes first; in the reverse order, confirming an unchanged text would erase
        // the name just added.
        parentNode->RemoveChildName(oldText);
        parentNode->AddChildName(newText);
        if (newText != oldText)
            project->SendMessageAndMarkModified(QObject::tr("已重命名节点: ") + QLatin1Char('"') + oldText +
                                                QLatin1Char('"') + QStringLiteral("-->") + QLatin1Char('"') + newText +
                                                QLatin1Char('"'));
    }
    setText(0, newText);
}

bool MGTreeItemBase::ConfirmDelete()
{
    MGProjectWidget* project = GetProjectWidget();
    if (project == nullptr)
        return false;
    return project->Prompt().Question(QObject::tr("确认删除").toStdString(),
                                      (QObject::tr("确定要删除 ") + text(0) + QObject::tr(" 节点吗？")).toStdString());
}

bool MGTreeItemBase::ConfirmDeleteAllChildren()
{
    MGProjectWidget* project = GetProjectWidget();
    if (project == nullptr)
        return false;
    return project->Prompt().Question(
        QObject::tr("确认删除").toStdString(),
        (QObject::tr("确定要删除 ") + text(0) + QObject::tr(" 下的所有子节点吗？")).toStdString());
}

void MGTreeItemBase::OnDelete()
{
    if (ConfirmDelete())
        DeleteSelf();
}

void MGTreeItemBase::OnDeleteAndLog()
{
    if (!ConfirmDelete())
        return;
    // Logged before the deletion, while the node still has its text and its link to the project
    // widget.
    if (MGProjectWidget* project = GetProjectWidget())
        project->SendMessageAndMarkModified(QObject::tr("已删除节点: ") + QLatin1Char('"') + text(0) +
                                            QLatin1Char('"'));
    DeleteSelf();
}

void MGTreeItemBase::OnDeleteAllChildren()
{
    if (ConfirmDeleteAllChildren())
        RemoveAllChildren();
}

void MGTreeItemBase::ClearChildren()
{
    // Remembered so that a call on a node already marked by an outer emptying does not lift that
    // mark early.
    const bool wasMarked = m_beingEmptied;
    // The descendants need marks of their own: takeChild cuts a child's link to this node, so
    // IgnoresNotices could no longer find the mark here while the child is dying.
    MarkBeingEmptied(true);
    while (childCount() > 0)
    {
        QTreeWidgetItem* taken = takeChild(0);
        if (auto* node = dynamic_cast<MGTreeItemBase*>(taken))
            DestroyItem(node);
        else
            delete taken;
    }
    m_beingEmptied = wasMarked;
    SetChildNames({});
}

void MGTreeItemBase::SetChildrenCheckState(Qt::CheckState state)
{
    // The count is read again before each step: a child's hook may change the tree.
    for (int i = 0; i < childCount(); ++i)
        child(i)->setCheckState(0, state);
}

void MGTreeItemBase::ShowAllChildren() { SetChildrenCheckState(Qt::Checked); }

void MGTreeItemBase::HideAllChildren() { SetChildrenCheckState(Qt::Unchecked); }

void MGTreeItemBase::ShowInView() { setCheckState(0, Qt::Checked); }

void MGTreeItemBase::HideInView() { setCheckState(0, Qt::Unchecked); }

void MGTreeItemBase::ShowByCheckState()
{
    m_properties.insert(PreKeys::Geo::GeoShow, checkState(0) == Qt::Checked);
    if (MGProjectWidget* project = GetProjectWidget())
        project->UpdateItemInView(this);
}

void MGTreeItemBase::ShowStoreError(int code, const std::string& text)
{
    MGProjectWidget* project = GetProjectWidget();
    if (project != nullptr && code == -1)
        project->Prompt().Critical(QObject::tr("错误").toStdString(), text);
}

void MGTreeItemBase::ShowStoreNotice(const std::string& text)
{
    if (MGProjectWidget* project = GetProjectWidget())
        emit project->SendMessage(QString::fromStdString(text));
}

void MGTreeItemBase::ExecContextMenu(QMenu& menu, const QPoint& globalPos)
{
    ++g_menuDepth;
    menu.exec(globalPos);
    // Only the outermost menu empties the queue; a nested one returns with its nodes still
    // waiting, as an outer menu may be using them.
    if (--g_menuDepth > 0)
        return;
    // The menu may belong to a node destroyed here: nothing of it is touched afterwards.
    std::vector<QPointer<MGTreeItemBase>> pending;
    // Swapped into a local list so that the loop stays valid even if a destructor adds to the
    // queue.
    pending.swap(PendingDestruction());
    for (QPointer<MGTreeItemBase>& item : pending)
        delete item.data();
}

void MGTreeItemBase::DestroyItem(MGTreeItemBase* item)
{
    if (item == nullptr)
        return;
    if (g_menuDepth > 0)
    {
        PendingDestruction().emplace_back(item);
        return;
    }
    delete item;
}

void MGTreeItemBase::MarkBeingEmptied(bool marked)
{
    m_beingEmptied = marked;
    for (int i = 0; i < childCount(); ++i)
        if (MGTreeItemBase* node = GetChildNode(i))
            node->MarkBeingEmptied(marked);
}

// Looks at the node itself and then up through its ancestors, so one mark covers the whole branch
// below it.
bool MGTreeItemBase::IgnoresNotices() const
{
    for (const MGTreeItemBase* node = this; node != nullptr; node = node->GetParentNode())
        if (node->m_beingEmptied)
            return true;
    return false;
}
