// The disk group nodes and items.
#include "MGDiskGroupTreeItems.h"
#include "SaveFileNames.h"

#include "CDialogRunner.h"
#include "CPreModel.h"
#include "CustomIconStyle.h"
#include "DiskExportReport.h"
#include "DiskTreeData.h"
#include "IPrompt.h"
#include "MGExportDialog.h"
#include "MGModelTreeItem.h"
#include "MGProjectWidget.h"
#include "materials/MGMaterialManagerTreeItem.h"
#include "PreKeys.h"
#include "top/MGBCTopTreeItem.h"
#include "top/MGDiskSetTopTreeItem.h"
#include "top/MGFixedLineMangerTreeItem.h"
#include "top/MGJointMangerTreeItem.h"
#include "top/MGMaterialTopTreeItem.h"
#include "top/MGMovableLineMangerTreeItem.h"
#include "QtFilePath.h"

#include <QDebug>
#include <QFileInfo>
#include <QIcon>
#include <QMap>
#include <QMenu>
#include <QSignalBlocker>
#include <QVector3D>

namespace
{
// Builds the tree's disk group nodes and their items, and keeps them in step with the groups held
// by the disk store. Store notices reach a node, which adds, refreshes or removes items; edits go
// the other way, from an item's property map or text into the store. An item copies its group's
// statistics into its map when it is built and again on each refresh. Deletion runs through
// ReleaseGroup, whose m_released flag lets it take effect once, while the being-emptied mark keeps
// a node from reacting to its own removals. Both export commands pass through RunDiskExport, which
// reports failures, and the callers report success.
const QString kParticleIcon = QStringLiteral(":/Tree/Particle.svg");

// Null when the item has no project widget; Critical then shows nothing.
IPrompt* PromptOf(const MGTreeItemBase* item)
{
    MGProjectWidget* project = item->GetProjectWidget();
    return project != nullptr ? &project->Prompt() : nullptr;
}

void Critical(const MGTreeItemBase* item, const QString& text)
{
    if (IPrompt* prompt = PromptOf(item))
        prompt->Critical(QObject::tr("错误").toStdString(), text.toStdString());
}

QVariant IdList(const std::vector<int>& ids) { return QVariant::fromValue(ids); }

// A missing key, or a value of another type that does not convert, gives an empty list.
std::vector<int> IdListOf(const QVariantMap& map, const char* key)
{
    return map.value(QString::fromLatin1(key)).value<std::vector<int>>();
}

// The fallback covers a missing key only; a value that is present but not numeric comes back as 0
// from toInt.
int IntOf(const QVariantMap& map, const char* key, int fallback)
{
    const auto it = map.constFind(QString::fromLatin1(key));
    return it == map.constEnd() ? fallback : it->toInt();
}
} // namespace

bool RunDiskExport(CPreModel& model, IPrompt& prompt, MGDiskGroupTopTreeItem* errorNode,
                   const std::filesystem::path& path, const std::function<void()>& exportCall)
{
    const QString shown = ToQtFileName(path);
    const std::vector<std::string> extensions = model.GetDiskStore().ListExportExtensions();
    // Checked before anything is registered or muted, so a refused extension returns without the
    // store being asked to write.
    if (!HasListedExtension(path, extensions))
    {
        prompt.Critical(QObject::tr("错误").toStdString(),
                        (QObject::tr("导出失败: ") + shown + QObject::tr(": 不支持的文件格式")).toStdString());
        return false;
    }
    // The watch observes the store just for this call, so an error it holds belongs to this export
    // and not to an earlier operation.
    CStoreErrorWatch watch;
    model.GetDiskStore().AddObserver(&watch);
    // The node is silenced while the export runs; otherwise the user would see the store's message
    // from the node and a second one from here.
    if (errorNode != nullptr)
        errorNode->MuteErrors(true);
    exportCall();
    if (errorNode != nullptr)
        errorNode->MuteErrors(false);
    model.GetDiskStore().RemoveObserver(&watch);
    std::error_code ec;
    // The error_code overload makes a failed file query return false instead of throwing, so it
    // counts as a file that was not written.
    if (watch.HasError() || !std::filesystem::is_regular_file(path, ec))
    {
        // Just the first error text is shown. Without a store error the only way in here is the
        // missing file, hence the fixed reason.
        QString reason = watch.HasError() ? QString::fromStdString(watch.Texts().front()) : QObject::tr("文件未写入");
        prompt.Critical(QObject::tr("错误").toStdString(),
                        (QObject::tr("导出失败: ") + shown + QStringLiteral(": ") + reason).toStdString());
        return false;
    }
    return true;
}

// --- group nodes ------------------------------------------------------------------------------

MGDiskGroupTopTreeItem::MGDiskGroupTopTreeItem(MGDiskSetTopTreeItem* diskSet, bool freeGroups)
    : MGTreeItemBase(diskSet), m_freeGroups(freeGroups), m_diskSet(diskSet)
{
    // Without a disk set the model stays null, which is why the methods that reach the store test
    // it first.
    if (diskSet != nullptr)
        m_model = diskSet->Model();
    setText(0, freeGroups ? tr("自由组管理") : tr("材料组管理"));
    setIcon(0, QIcon(kParticleIcon));
    m_iconStyle = std::make_unique<CustomIconStyle>();
    m_iconStyle->SetIconSize(20);
    m_menu = std::make_unique<QMenu>();
    // setStyle does not take ownership, so the style has to outlive the menu. The member order
    // sees to that: m_menu is declared after m_iconStyle and is destroyed before it.
    m_menu->setStyle(m_iconStyle.get());
    const auto add = [this](const QString& text, const char* icon, auto handler) {
        QAction* action = m_menu->addAction(QIcon(QString::fromLatin1(icon)), text);
        connect(action, &QAction::triggered, this, handler);
    };
    add(tr("导出颗粒"), ":/Tree/Disk/OutputDisk.png", [this] { OnExportGroups(); });
    m_menu->addSeparator();
    if (freeGroups)
    {
        // The cast runs when the action is triggered, not here, where the derived part does not
        // exist yet. It is valid because only MGDiskFreeGroupTopTreeItem passes freeGroups as
        // true.
        add(tr("删除全部自由组"), ":/Tree/Disk/RemoveAllDisk.png",
            [this] { static_cast<MGDiskFreeGroupTopTreeItem*>(this)->OnDeleteAllGroups(); });
        m_menu->addSeparator();
        add(tr("显示全部"), ":/Tree/Disk/ShowDisk.png", [this] { ShowAllChildren(); });
        add(tr("隐藏全部"), ":/Tree/Disk/HideDisk.png", [this] { HideAllChildren(); });
    }
    else
    {
        add(tr("显示全部颗粒"), ":/Tree/Disk/ShowDisk.png", [this] { ShowAllChildren(); });
        add(tr("隐藏全部颗粒"), ":/Tree/Disk/HideDisk.png", [this] { HideAllChildren(); });
    }
}

MGDiskGroupTopTreeItem::~MGDiskGroupTopTreeItem()
{
    // The items go while the node is whole: their destructors read it.
    EmptyNode(false);
}

QString MGDiskGroupTopTreeItem::MakeUniqueGroupName() const
{
    const QString pattern = m_freeGroups ? tr("圆盘自由组%1") : tr("圆盘材料组%1");
    const QSet<QString> names = GetChildNames();
    // Starts from 1 on each call, so gaps are filled: with numbers 1 and 3 taken the result is
    // number 2. The loop ends because the set of names is finite.
    for (qint64 n = 1;; ++n)
    {
        QString candidate = pattern.arg(n);
        if (!names.contains(candidate))
            return candidate;
    }
}

// The cast leaves out children that are not group items, so the result can be shorter than
// childCount.
std::vector<MGDiskGroupTreeItem*> MGDiskGroupTopTreeItem::GetGroups() const
{
    std::vector<MGDiskGroupTreeItem*> groups;
    groups.reserve(static_cast<std::size_t>(childCount()));
    for (int i = 0; i < childCount(); ++i)
        if (auto* item = dynamic_cast<MGDiskGroupTreeItem*>(child(i)))
            groups.push_back(item);
    return groups;
}

std::vector<MGDiskGroupTreeItem*> MGDiskGroupTopTreeItem::GetCheckedGroups() const
{
    std::vector<MGDiskGroupTreeItem*> groups;
    for (MGDiskGroupTreeItem* item : GetGroups())
        if (item->checkState(0) == Qt::Checked)
            groups.push_back(item);
    return groups;
}

std::vector<int> MGDiskGroupTopTreeItem::GetCheckedGroupIds() const
{
    std::vector<int> ids;
    for (MGDiskGroupTreeItem* item : GetCheckedGroups())
        ids.push_back(item->GetGroupId());
    return ids;
}

std::vector<int> MGDiskGroupTopTreeItem::GetSelectedDiskIds() const
{
    if (m_model == nullptr)
        return {};
    const std::vector<int> ids = GetCheckedGroupIds();
    // The second argument takes material group ids and the third free group ids; the kind this
    // node does not hold is passed as an empty list.
    return m_freeGroups ? CollectSelectedDiskIds(*m_model, {}, ids) : CollectSelectedDiskIds(*m_model, ids, {});
}

// The casts rely on m_freeGroups matching the derived class, which the two derived constructors
// fix. The new item belongs to the tree, so the caller must not delete the returned pointer.
MGDiskGroupTreeItem* MGDiskGroupTopTreeItem::AddGroupItem(const QString& name, int groupId)
{
    if (m_freeGroups)
        return new MGDiskFreeGroupTreeItem(static_cast<MGDiskFreeGroupTopTreeItem*>(this), name, groupId);
    return new MGDiskMaterialGroupTreeItem(static_cast<MGDiskMaterialGroupTopTreeItem*>(this), name, groupId);
}

void MGDiskGroupTopTreeItem::OnExportGroups()
{
    MGProjectWidget* project = GetProjectWidget();
    if (project == nullptr || m_model == nullptr)
        return;
    if (childCount() == 0)
    {
        Critical(this, tr("颗粒数量为0"));
        return;
    }
    const std::vector<std::string> extensions = m_model->GetDiskStore().ListExportExtensions();
    const QString filter = MakeDiskExportFilter(extensions);
    QStringList names;
    // The dialog works with names alone, so this map leads from a ticked name back to the group id
    // the store needs.
    QMap<QString, int> idOfName;
    for (MGDiskGroupTreeItem* item : GetGroups())
    {
        names << item->text(0);
        idOfName.insert(item->text(0), item->GetGroupId());
    }
    MGExportDialog dialog;
    dialog.setWindowTitle(QStringLiteral("批量导出颗粒"));
    dialog.SetPrompt(&project->Prompt());
    dialog.SetFileFilter(filter);
    dialog.SetItems(names);
    if (project->DialogRunner().Run(dialog) != QDialog::Accepted)
        return;
    std::vector<int> ids;
    for (const QString& name : dialog.GetCheckedItems())
        if (idOfName.contains(name))
            ids.push_back(idOfName.value(name));
    // The filter argument is empty because this dialog reports no selected filter, unlike the save
    // prompt in MGDiskGroupTreeItem::OnExport.
    const QString completed = CompleteExportPath(ToQtFileName(dialog.GetFilePath()), QString(), extensions);
    const std::filesystem::path path = ToAbsoluteFileSystemPath(completed);
    CPreDiskStore& store = m_model->GetDiskStore();
    // The material group node is the one of the two that shows store errors, so it is the one to
    // mute even when free groups are exported.
    MGDiskGroupTopTreeItem* errorNode =
        m_diskSet != nullptr ? static_cast<MGDiskGroupTopTreeItem*>(m_diskSet->GetMaterialGroupNode()) : nullptr;
    // RunDiskExport calls the lambda before it returns, so capturing the local path, ids and store
    // by reference is enough.
    const bool written = RunDiskExport(*m_model, project->Prompt(), errorNode, path, [&] {
        if (m_freeGroups)
            store.ExportFreeGroups(path, ids);
        else
            store.ExportMaterialGroups(path, ids);
    });
    // There is no else branch: RunDiskExport has already told the user about a failure.
    if (written)
        project->Prompt().Information(tr("颗粒导出成功").toStdString(), (tr("已成功导出至") + completed).toStdString());
}

void MGDiskGroupTopTreeItem::ShowContextMenu(const QPoint& globalPos) { ExecContextMenu(*m_menu, globalPos); }

void MGDiskGroupTopTreeItem::EmptyNode(bool tellView)
{
    MGProjectWidget* project = GetProjectWidget();
    // The hold covers the whole loop and is released last, once the mark is restored, the names
    // are cleared and the node is hidden.
    std::unique_ptr<CPreBulkChange> hold = project != nullptr ? project->HoldStores() : nullptr;
    // Remembers whether an outer call had already set the mark, so that a nested call does not
    // clear it while the outer one is still emptying the node.
    const bool wasMarked = IsMarkedBeingEmptied();
    MarkBeingEmptied(true);
    while (childCount() > 0)
    {
        auto* first = dynamic_cast<MGDiskGroupTreeItem*>(child(0));
        // The view is told while the item is still a child with its group intact; the steps below
        // take both away.
        if (tellView && project != nullptr && first != nullptr)
            project->RemoveItemFromView(first);
        // Detaching comes before destruction. It shortens the child list, which ends the loop, and
        // it lets HideEmptyNode in the item's destructor count only the items that remain.
        QTreeWidgetItem* taken = takeChild(0);
        if (first == nullptr)
        {
            delete taken;
            continue;
        }
        // Released explicitly while the item is whole; the call in its destructor then finds
        // m_released set and does nothing.
        first->ReleaseGroup();
        DestroyItem(first);
    }
    if (!wasMarked)
        MarkBeingEmptied(false);
    // Items taken out this way do not remove their names one by one, so the set is replaced with
    // an empty one. The next generated group name starts at number 1 again.
    GetProperties().insert(QStringLiteral("names"), QVariant::fromValue(QSet<QString>()));
    setHidden(true);
    hold.reset();
}

void MGDiskGroupTopTreeItem::RemoveAllChildren()
{
    EmptyNode(true);
    if (MGProjectWidget* project = GetProjectWidget())
        project->HandleItemClicked(this);
}

void MGDiskGroupTopTreeItem::ClearAll() { EmptyNode(false); }

// Adds one item per stored group and does not remove items already present, so the node is
// expected to be empty by now, as ClearAll leaves it.
void MGDiskGroupTopTreeItem::OnModelReloaded()
{
    if (IgnoresNotices() || m_model == nullptr)
        return;
    const CPreGroupList groups =
        m_freeGroups ? m_model->GetDiskStore().ListFreeGroups() : m_model->GetDiskStore().ListMaterialGroups();
    // The groups' statistics and drawing floats, off the GUI thread during a load; the items take them.
    m_preparedIds.clear();
    for (const auto& [id, name] : groups)
        m_preparedIds.push_back(id);
    // Sized up front so that the work below only fills existing slots; slot k belongs to
    // m_preparedIds[k] and to the k-th group.
    std::vector<CDiskGroupStatistics> stats(groups.size());
    const auto compute = [this, &stats] {
        for (std::size_t k = 0; k < m_preparedIds.size(); ++k)
            stats[k] = ComputeDiskGroupStatistics(*m_model, m_freeGroups, m_preparedIds[k]);
    };
    if (MGProjectWidget* project = GetProjectWidget())
        project->RunLoadWork(compute);
    else
        compute();
    // Must be in place before the items are made, because each item's constructor fetches its
    // share through TakePreparedStatistics.
    m_prepared = std::move(stats);
    for (const auto& [id, name] : groups)
        AddGroupItem(QString::fromStdString(name), id);
    // Emptied so that an item created later cannot pick up figures from this reload and computes
    // its own instead.
    m_preparedIds.clear();
    m_prepared.clear();
}

// The two vectors run in parallel. With prepared ids 4 and 7, asking for 7 moves out slot 1 and
// leaves 4 and -1, so a second request for 7 returns false and the item computes its statistics
// itself.
bool MGDiskGroupTopTreeItem::TakePreparedStatistics(int groupId, CDiskGroupStatistics& stats)
{
    for (std::size_t k = 0; k < m_preparedIds.size(); ++k)
        if (m_preparedIds[k] == groupId)
        {
            stats = std::move(m_prepared[k]);
            m_preparedIds[k] = -1; // handed over
            return true;
        }
    return false;
}

void MGDiskGroupTopTreeItem::OnAllRemoved()
{
    // Stops the node from emptying itself again when the notice arises from its own emptying.
    if (IgnoresNotices())
        return;
    RemoveAllChildren();
}

void MGDiskGroupTopTreeItem::OnDataChanged()
{
    if (IgnoresNotices())
        return;
    RefreshItems(GetGroups());
}

void MGDiskGroupTopTreeItem::RefreshItems(const std::vector<MGDiskGroupTreeItem*>& items)
{
    if (m_model == nullptr || items.empty())
        return;
    std::vector<int> ids;
    ids.reserve(items.size());
    for (MGDiskGroupTreeItem* item : items)
        ids.push_back(item->GetGroupId());
    // One call for the whole list; the result has to keep the order of the ids, since entry k is
    // given to item k below.
    std::vector<CDiskGroupStatistics> stats = ComputeDiskGroupStatistics(*m_model, m_freeGroups, ids);
    MGProjectWidget* project = GetProjectWidget();
    for (std::size_t k = 0; k < items.size(); ++k)
    {
        items[k]->ApplyStatistics(std::move(stats[k]));
        if (project != nullptr)
            project->UpdateItemInView(items[k]);
    }
}

MGDiskMaterialGroupTopTreeItem::MGDiskMaterialGroupTopTreeItem(MGDiskSetTopTreeItem* diskSet)
    : MGDiskGroupTopTreeItem(diskSet, false)
{
}

// Follows disk set, root and material top in turn; the result is null as soon as one of them is
// missing.
MGTreeItemBase* MGDiskMaterialGroupTopTreeItem::GetDiskMaterialManager() const
{
    MGModelTreeItem* root = GetDiskSet() != nullptr ? GetDiskSet()->GetRoot() : nullptr;
    MGMaterialTopTreeItem* top = root != nullptr ? root->GetMaterialTop() : nullptr;
    return top != nullptr ? top->GetDiskMaterialManager() : nullptr;
}

void MGDiskMaterialGroupTopTreeItem::OnError(int code, const std::string& text)
{
    // Two separate reasons for silence: an export that reports its own outcome, and a node that is
    // just being emptied.
    if (m_errorsMuted || IgnoresNotices())
        return;
    ShowStoreError(code, text);
}

void MGDiskMaterialGroupTopTreeItem::OnNotice(const std::string& text)
{
    if (!m_errorsMuted && !IgnoresNotices())
        ShowStoreNotice(text);
}

void MGDiskMaterialGroupTopTreeItem::OnGroupCreated(int groupId)
{
    if (Model() == nullptr)
        return;
    // The name is chosen before the item exists, because the item's constructor adds its own name
    // to the set the search looks at. Store and item then get the same text.
    const QString name = MakeUniqueGroupName();
    Model()->GetDiskStore().RenameMaterialGroup(groupId, name.toStdString());
    AddGroupItem(name, groupId);
}

MGDiskFreeGroupTopTreeItem::MGDiskFreeGroupTopTreeItem(MGDiskSetTopTreeItem* diskSet)
    : MGDiskGroupTopTreeItem(diskSet, true)
{
}

void MGDiskFreeGroupTopTreeItem::OnDeleteAllGroups()
{
    // The confirmation guards the menu command alone; OnAllRemoved calls RemoveAllChildren without
    // asking.
    if (ConfirmDeleteAllChildren())
        RemoveAllChildren();
}

// --- group items ------------------------------------------------------------------------------

MGDiskGroupTreeItem::MGDiskGroupTreeItem(MGDiskGroupTopTreeItem* node, const QString& name, int groupId)
    : MGTreeItemBase(node), m_node(node), m_groupId(groupId), m_freeGroup(node->HoldsFreeGroups())
{
    m_diskSet = node->GetDiskSet();
    m_model = node->Model();
    // Keeps the tree widget from emitting change signals for the text, icon and check state of a
    // half-built item. The blocker accepts a null widget and lasts to the end of this constructor.
    const QSignalBlocker blocker(treeWidget());
    setText(0, name);
    // An emptied node is hidden, so the first item has to bring it back into sight.
    node->setHidden(false);
    node->AddChildName(name);
    setIcon(0, QIcon(kParticleIcon));
    setCheckState(0, Qt::Checked);
}

MGDiskGroupTreeItem::~MGDiskGroupTreeItem() = default;

// Called at the end of each derived constructor rather than from the base one, because the derived
// class must have put its default properties into the map first. The item goes to the view last,
// when its statistics are already there.
void MGDiskGroupTreeItem::FinishConstruction(const QString& deleteText)
{
    CDiskGroupStatistics prepared;
    // During a reload the figures are ready and are merely moved over; for a group created on its
    // own nothing is prepared and they are computed here.
    if (m_model != nullptr && m_node->TakePreparedStatistics(m_groupId, prepared))
        ApplyStatistics(std::move(prepared));
    else
        UpdateDiskGroup();
    m_menu = std::make_unique<QMenu>();
    connect(m_menu->addAction(tr("重命名")), &QAction::triggered, this, [this] { OnRename(); });
    connect(m_menu->addAction(tr("导出")), &QAction::triggered, this, [this] { OnExport(); });
    m_menu->addSeparator();
    connect(m_menu->addAction(deleteText), &QAction::triggered, this, [this] { OnDelete(); });
    if (m_freeGroup)
        m_menu->addSeparator();
    if (MGProjectWidget* project = GetProjectWidget())
        project->AddItemToView(this);
}

void MGDiskGroupTreeItem::UpdateDiskGroup()
{
    if (m_model != nullptr)
        ApplyStatistics(ComputeDiskGroupStatistics(*m_model, m_freeGroup, m_groupId));
}

void MGDiskGroupTreeItem::ApplyStatistics(CDiskGroupStatistics&& stats)
{
    if (m_model == nullptr)
        return;
    QVariantMap& map = GetProperties();
    map.insert(PreKeys::Group::DiskNum, stats.diskCount);
    // Only material groups carry a material id; it is read from the store each time, which
    // replaces the -1 set by the constructor.
    if (!m_freeGroup)
        map.insert(PreKeys::Group::MatId, m_model->GetDiskStore().GetMaterialGroupMaterialId(m_groupId));
    // Has to come before the next insert, which moves the vertex data out of stats.
    InsertGroupExtent(map, stats);
    map.insert(PreKeys::Group::VertData, QVariant::fromValue(std::move(stats.vertData)));
}

void MGDiskGroupTreeItem::Refresh()
{
    UpdateDiskGroup();
    if (MGProjectWidget* project = GetProjectWidget())
        project->UpdateItemInView(this);
}

void MGDiskGroupTreeItem::OnRename()
{
    Rename();
    if (m_model == nullptr)
        return;
    // Read after Rename, so the store receives whatever text the item then shows, even if it did
    // not change.
    const std::string name = text(0).toStdString();
    if (m_freeGroup)
        m_model->GetDiskStore().RenameFreeGroup(m_groupId, name);
    else
        m_model->GetDiskStore().RenameMaterialGroup(m_groupId, name);
}

void MGDiskGroupTreeItem::OnExport()
{
    MGProjectWidget* project = GetProjectWidget();
    if (project == nullptr || m_model == nullptr)
        return;
    CPreDiskStore& store = m_model->GetDiskStore();
    // Asked from the store rather than taken from the property map, so the check does not depend
    // on the last refresh.
    const int count = m_freeGroup ? store.GetFreeGroupDiskCount(m_groupId) : store.GetMaterialGroupDiskCount(m_groupId);
    if (count == 0)
    {
        Critical(this, tr("颗粒数量为0"));
        return;
    }
    const std::vector<std::string> extensions = store.ListExportExtensions();
    std::string selectedFilter;
    const std::string chosen =
        AskSaveFileName(project->Prompt(), tr("保存颗粒数据").toStdString(), std::string(),
                                          MakeDiskExportFilter(extensions).toStdString(), selectedFilter);
    // An empty name means that no file was chosen, so the command ends without a message.
    if (chosen.empty())
        return;
    const QString completed =
        CompleteExportPath(QString::fromStdString(chosen), QString::fromStdString(selectedFilter), extensions);
    // The completed name serves both the export and the success message, so the user is shown the
    // extension that was actually used.
    const std::filesystem::path path = ToAbsoluteFileSystemPath(completed);
    MGDiskGroupTopTreeItem* errorNode =
        m_diskSet != nullptr ? static_cast<MGDiskGroupTopTreeItem*>(m_diskSet->GetMaterialGroupNode()) : nullptr;
    const bool written = RunDiskExport(*m_model, project->Prompt(), errorNode, path, [&] {
        if (m_freeGroup)
            store.ExportFreeGroup(path, m_groupId);
        else
            store.ExportMaterialGroup(path, m_groupId);
    });
    if (written)
        project->Prompt().Information(tr("导出成功").toStdString(), (tr("已成功导出至") + completed).toStdString());
}

void MGDiskGroupTreeItem::ShowContextMenu(const QPoint& globalPos)
{
    if (m_menu)
        ExecContextMenu(*m_menu, globalPos);
}

// The order matters: the view lets go of the item while it is still in the tree, then it leaves
// its parent, and only then is the group deleted. DestroyItem comes last, and no member may be
// used after it. Without a parent nothing happens and the group stays in the store.
void MGDiskGroupTreeItem::DeleteSelf()
{
    MGTreeItemBase* parentNode = GetParentNode();
    if (parentNode == nullptr)
        return;
    if (MGProjectWidget* project = GetProjectWidget())
        project->RemoveItemFromView(this);
    parentNode->RemoveChild(this);
    HideEmptyNode();
    ReleaseGroup();
    DestroyItem(this);
}

void MGDiskGroupTreeItem::HideEmptyNode()
{
    if (m_node == nullptr)
        return;
    // Counts the siblings whether or not this item is still attached. With three children
    // including this one the result is 2; once detached, childCount already leaves it out and
    // nothing is subtracted.
    const int others = m_node->childCount() - (m_node->indexOfChild(this) >= 0 ? 1 : 0);
    if (others == 0)
        m_node->setHidden(true);
}

MGDiskMaterialGroupTreeItem::MGDiskMaterialGroupTreeItem(MGDiskMaterialGroupTopTreeItem* node, const QString& name,
                                                         int groupId)
    : MGDiskGroupTreeItem(node, name, groupId)
{
    QVariantMap& map = GetProperties();
    map.insert(PreKeys::Group::GroupId, groupId);
    // A placeholder that remains only without a model; otherwise FinishConstruction overwrites it
    // with the store's value.
    map.insert(PreKeys::Group::MatId, -1);
    map.insert(PreKeys::Geo::GeoShowType, 6);
    map.insert(PreKeys::Geo::GeoShow, true);
    map.insert(PreKeys::Group::UseCustomShow, 0);
    FinishConstruction(tr("删除"));
}

// The release belongs in this destructor and not in the base one: by the time the base destructor
// runs the derived part is gone, and ReleaseGroup is pure virtual there.
MGDiskMaterialGroupTreeItem::~MGDiskMaterialGroupTreeItem()
{
    HideEmptyNode();
    ReleaseGroup();
}

void MGDiskMaterialGroupTreeItem::ReleaseGroup()
{
    if (m_released || m_model == nullptr)
        return;
    // Set before the store call, so that a notice leading back here during the deletion does not
    // delete the group twice.
    m_released = true;
    m_model->GetDiskStore().DeleteMaterialGroup(m_groupId);
}

void MGDiskMaterialGroupTreeItem::ApplyProperties()
{
    // The edited id goes into the store first, because Refresh reads it back from there into the
    // map. A map without the key sends -1.
    if (m_model != nullptr)
        m_model->GetDiskStore().SetMaterialGroupMaterial(m_groupId, IntOf(GetProperties(), PreKeys::Group::MatId, -1));
    Refresh();
}

MGTreeItemBase* MGDiskMaterialGroupTreeItem::GetDiskMaterialManager() const
{
    auto* node = dynamic_cast<MGDiskMaterialGroupTopTreeItem*>(m_node);
    return node != nullptr ? node->GetDiskMaterialManager() : nullptr;
}

MGDiskFreeGroupTreeItem::MGDiskFreeGroupTreeItem(MGDiskFreeGroupTopTreeItem* node, const QString& name, int groupId)
    : MGDiskGroupTreeItem(node, name, groupId)
{
    QVariantMap& map = GetProperties();
    map.insert(PreKeys::Group::GroupId, groupId);
    map.insert(PreKeys::Geo::GeoShowType, 7);
    map.insert(PreKeys::Geo::GeoShow, true);
    map.insert(PreKeys::Group::UseCustomShow, 0);
    // Without a model the default conditions are written, so the keys below exist in either case.
    CFreeGroupConditions conditions;
    if (m_model != nullptr)
        conditions = DecodeFreeGroupConditions(*m_model, groupId);
    map.insert(PreKeys::Group::SaveDiskContact, conditions.saveDiskContact);
    map.insert(PreKeys::Group::FixedLineBCId, conditions.fixedLineBCId);
    map.insert(PreKeys::Group::MovableLineBCId, conditions.movableLineBCId);
    map.insert(PreKeys::Group::JointBCId, conditions.jointBCId);
    map.insert(PreKeys::Group::FixedLineGroupIdVec, IdList(conditions.fixedLineGroupIds));
    map.insert(PreKeys::Group::MovableLineGroupIdVec, IdList(conditions.movableLineGroupIds));
    map.insert(PreKeys::Group::JointGroupIdVec, IdList(conditions.jointGroupIds));
    map.insert(PreKeys::Group::BCIdVec, IdList(conditions.otherConditionIds));
    // Comes after the condition keys, since this call hands the item to the view and the map
    // should be complete by then.
    FinishConstruction(tr("删除分组"));
}

MGDiskFreeGroupTreeItem::~MGDiskFreeGroupTreeItem()
{
    HideEmptyNode();
    qDebug() << "~MGDiskFreeGroupTreeItem";
    ReleaseGroup();
}

void MGDiskFreeGroupTreeItem::ReleaseGroup()
{
    if (m_released || m_model == nullptr)
        return;
    m_released = true;
    m_model->GetDiskStore().DeleteFreeGroup(m_groupId);
    const QVariantMap& map = GetProperties();
    // Only the three condition ids of this group are filled in. The line and joint group lists and
    // the other condition ids stay at their defaults, so they are not named for removal. The ids
    // come from the property map, which is still there after the group has left the store.
    CFreeGroupConditions own;
    own.fixedLineBCId = IntOf(map, PreKeys::Group::FixedLineBCId, CFreeGroupConditions::kNone);
    own.movableLineBCId = IntOf(map, PreKeys::Group::MovableLineBCId, CFreeGroupConditions::kNone);
    own.jointBCId = IntOf(map, PreKeys::Group::JointBCId, CFreeGroupConditions::kNone);
    RemoveDedicatedConditions(*m_model, own);
}

void MGDiskFreeGroupTreeItem::ApplyProperties()
{
    QVariantMap& map = GetProperties();
    if (m_model != nullptr)
    {
        CFreeGroupConditions conditions;
        conditions.saveDiskContact = IntOf(map, PreKeys::Group::SaveDiskContact, 0);
        conditions.fixedLineBCId = IntOf(map, PreKeys::Group::FixedLineBCId, CFreeGroupConditions::kNone);
        conditions.movableLineBCId = IntOf(map, PreKeys::Group::MovableLineBCId, CFreeGroupConditions::kNone);
        conditions.jointBCId = IntOf(map, PreKeys::Group::JointBCId, CFreeGroupConditions::kNone);
        conditions.fixedLineGroupIds = IdListOf(map, PreKeys::Group::FixedLineGroupIdVec);
        conditions.movableLineGroupIds = IdListOf(map, PreKeys::Group::MovableLineGroupIdVec);
        conditions.jointGroupIds = IdListOf(map, PreKeys::Group::JointGroupIdVec);
        conditions.otherConditionIds = IdListOf(map, PreKeys::Group::BCIdVec);
        // The encoding takes the conditions gathered from the map, and the three condition ids are
        // copied back afterwards. The map thus holds the ids that are current after encoding,
        // which ReleaseGroup later relies on to remove the group's own conditions.
        EncodeFreeGroupConditions(*m_model, m_groupId, conditions);
        map.insert(PreKeys::Group::FixedLineBCId, conditions.fixedLineBCId);
        map.insert(PreKeys::Group::MovableLineBCId, conditions.movableLineBCId);
        map.insert(PreKeys::Group::JointBCId, conditions.jointBCId);
    }
    // Runs even without a model; the statistics are then left as they are and only the view is
    // updated.
    Refresh();
}

namespace
{
MGModelTreeItem* RootOf(const MGDiskSetTopTreeItem* diskSet)
{
    return diskSet != nullptr ? diskSet->GetRoot() : nullptr;
}
} // namespace

// Like the three getters below, gives null when the item has no disk set or the disk set has no
// root, so callers have to test the result.
MGTreeItemBase* MGDiskFreeGroupTreeItem::GetBCTop() const
{
    MGModelTreeItem* root = RootOf(m_diskSet);
    return root != nullptr ? static_cast<MGTreeItemBase*>(root->GetBCTop()) : nullptr;
}

MGTreeItemBase* MGDiskFreeGroupTreeItem::GetFixedLineManager() const
{
    MGModelTreeItem* root = RootOf(m_diskSet);
    return root != nullptr ? static_cast<MGTreeItemBase*>(root->GetFixedLineManager()) : nullptr;
}

MGTreeItemBase* MGDiskFreeGroupTreeItem::GetMovableLineManager() const
{
    MGModelTreeItem* root = RootOf(m_diskSet);
    return root != nullptr ? static_cast<MGTreeItemBase*>(root->GetMovableLineManager()) : nullptr;
}

MGTreeItemBase* MGDiskFreeGroupTreeItem::GetJointManager() const
{
    MGModelTreeItem* root = RootOf(m_diskSet);
    return root != nullptr ? static_cast<MGTreeItemBase*>(root->GetJointManager()) : nullptr;
}
