// MGLineGroupManagerTreeItem: the shared line-group manager.
#include "MGLineGroupManagerTreeItem.h"

#include "MGLineGroupTreeItem.h"

#include "CDialogRunner.h"
#include "CPreFileIORegistry.h"
#include "CPreLineSegment.h"
#include "CPreModel.h"
#include "CustomIconStyle.h"
#include "IPrompt.h"
#include "MGExportDialog.h"
#include "MGGeoSelectDialog.h"
#include "MGMergeDialog.h"
#include "MGModelTreeItem.h"
#include "MGProjectWidget.h"
#include "top/MGGeoManagerTreeItem.h"
#include "QtFilePath.h"

#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QMenu>

#include <algorithm>
#include <set>

// ---------------------------------------------------------------------------------------------
// The manager

MGLineGroupManagerTreeItem::MGLineGroupManagerTreeItem(MGModelTreeItem* root, const CLineGroupKind& kind)
    : MGTreeItemBase(root), m_kind(kind)
{
    setText(0, kind.Word());
    setIcon(0, QIcon(QString::fromUtf8(kind.managerIcon)));
    setExpanded(true);
    // Without a project widget the model stays null, so the methods that reach the store test it
    // first.
    if (MGProjectWidget* project = GetProjectWidget())
        m_model = project->GetModel();

    // The menu has no parent, so the destructor deletes it; the style and the actions are its
    // children and go with it.
    m_menu = new QMenu;
    auto* style = new CustomIconStyle;
    style->setParent(m_menu); // a widget does not own the style it is given
    style->SetIconSize(kind.menuIconSize);
    m_menu->setStyle(style);
    if (m_model != nullptr)
        kind.store.handle(*m_model).AddObserver(this);

    using Handler = void (MGLineGroupManagerTreeItem::*)();
    // Handler i belongs to text i and icon i, so the three lists must be changed together. The
    // last three handlers are inherited and convert to member pointers of this class.
    const Handler handlers[12] = {&MGLineGroupManagerTreeItem::OnImport,
                                  &MGLineGroupManagerTreeItem::OnExport,
                                  &MGLineGroupManagerTreeItem::OnGeoSelect,
                                  &MGLineGroupManagerTreeItem::OnSelectAll,
                                  &MGLineGroupManagerTreeItem::OnInvertSelection,
                                  &MGLineGroupManagerTreeItem::OnClearSelection,
                                  &MGLineGroupManagerTreeItem::OnSelectedToNewGroup,
                                  &MGLineGroupManagerTreeItem::OnMerge,
                                  &MGLineGroupManagerTreeItem::OnDeleteSelected,
                                  &MGTreeItemBase::OnDeleteAllChildren,
                                  &MGTreeItemBase::ShowAllChildren,
                                  &MGTreeItemBase::HideAllChildren};
    const QStringList texts = kind.ActionTexts();
    QAction* actions[12] = {};
    for (int i = 0; i < 12; ++i)
    {
        actions[i] = new QAction(QIcon(QString::fromUtf8(kind.actionIcons[i])), texts[i], m_menu);
        actions[i]->setToolTip(texts[i]);
        // The text is the key, so two actions with equal texts would leave only the later one in
        // the map.
        m_actionMap.insert(texts[i], actions[i]);
    }
    // The menu: M1 M2 | M3 M4 M5 M6 | M7 M8 | M9 M10 | M11 M12.
    for (int i = 0; i < 12; ++i)
    {
        m_menu->addAction(actions[i]);
        // The index counts from 0, so i == 1 puts the separator after M2 and i == 9 after M10.
        if (i == 1 || i == 5 || i == 7 || i == 9)
            m_menu->addSeparator();
        connect(actions[i], &QAction::triggered, this, handlers[i]);
    }
}

MGLineGroupManagerTreeItem::~MGLineGroupManagerTreeItem()
{
    // The children are deleted while this object is still a complete manager; left to the tree
    // item's base destructor, they would go after the members of this class are gone. takeChild
    // shortens the child list, which ends the loop.
    while (childCount() > 0)
        delete takeChild(0);
    delete m_menu;
}

void MGLineGroupManagerTreeItem::ShowContextMenu(const QPoint& globalPos) { ExecContextMenu(*m_menu, globalPos); }

QString MGLineGroupManagerTreeItem::GetTypeName() const { return QString::fromUtf8(m_kind.managerType); }

QStringList MGLineGroupManagerTreeItem::GetGroupList() const
{
    // The list is flat, with name and id alternating, as in "节理1", "4", "节理2", "7". Readers must
    // step through it in pairs.
    QStringList list;
    for (MGLineGroupTreeItem* item : GroupItems(false))
        list << item->text(0) << QString::number(item->GroupId());
    return list;
}

std::vector<MGLineGroupTreeItem*> MGLineGroupManagerTreeItem::GroupItems(bool participating) const
{
    // Children that are not line-group items are skipped by the cast, so the result can be shorter
    // than childCount. With participating set, groups that sit out selections are left out too.
    // The pointers stay owned by the tree and must not be kept across a call that removes items.
    std::vector<MGLineGroupTreeItem*> items;
    items.reserve(static_cast<std::size_t>(childCount()));
    for (int i = 0; i < childCount(); ++i)
        if (auto* item = dynamic_cast<MGLineGroupTreeItem*>(child(i)))
            if (!participating || item->TakesPartInSelections())
                items.push_back(item);
    return items;
}

void MGLineGroupManagerTreeItem::Refresh(const std::vector<MGLineGroupTreeItem*>& items)
{
    MGProjectWidget* project = GetProjectWidget();
    for (MGLineGroupTreeItem* item : items)
    {
        // The item's data is brought up to date before the view redraws it; without a project
        // widget only the data is updated.
        item->UpdateGroup();
        if (project != nullptr)
            project->UpdateItemInView(item);
    }
}

void MGLineGroupManagerTreeItem::Refuse(const QString& text)
{
    // Without a project widget there is nowhere to show the message and it is dropped.
    if (MGProjectWidget* project = GetProjectWidget())
        project->Prompt().Critical(tr("错误").toStdString(), text.toStdString());
}

void MGLineGroupManagerTreeItem::ForEachParticipating(const std::function<void(CPreModel&, int)>& op)
{
    if (m_model == nullptr)
        return;
    // The items are collected once, the operation runs on every group, and only then are the same
    // items refreshed, so each redraw sees the finished state of all groups.
    const std::vector<MGLineGroupTreeItem*> items = GroupItems(true);
    for (MGLineGroupTreeItem* item : items)
        op(*m_model, item->GroupId());
    Refresh(items);
}

std::vector<int> MGLineGroupManagerTreeItem::SelectedIdsOfParticipating() const
{
    std::vector<int> ids;
    if (m_model == nullptr)
        return ids;
    for (MGLineGroupTreeItem* item : GroupItems(true))
    {
        // The ids are appended in child order: groups with selections {3, 7} and {12} give {3, 7,
        // 12}.
        const std::vector<int> selected = m_kind.store.selectedIds(*m_model, item->GroupId());
        ids.insert(ids.end(), selected.begin(), selected.end());
    }
    return ids;
}

QString MGLineGroupManagerTreeItem::FreeGroupName(const QString& base) const
{
    // Both the tree and the store are asked, because a name can be in use in one and not in the
    // other. With 节理1 in the tree and 节理2 only in the store, the result is 节理3. Numbering starts
    // at 1 and takes the first gap. The name is not reserved, so the caller should use it before
    // asking for another.
    const QSet<QString> names = GetChildNames();
    for (qint64 n = 1;; ++n)
    {
        const QString candidate = base + QString::number(n);
        if (names.contains(candidate))
            continue;
        // The store answers -1 when no group has the name.
        if (m_model != nullptr && m_kind.store.getGroupId(*m_model, candidate.toStdString()) != -1)
            continue;
        return candidate;
    }
}

void MGLineGroupManagerTreeItem::DropDetached(const std::vector<MGLineGroupTreeItem*>& items)
{
    MGProjectWidget* project = GetProjectWidget();
    for (MGLineGroupTreeItem* item : items)
    {
        // An item that is no longer a child is passed over, so a stale entry in the list does not
        // stop the rest.
        const int index = indexOfChild(item);
        if (index < 0)
            continue;
        if (project != nullptr)
            project->RemoveItemFromView(item);
        // The name is released while the item still exists to give its text; otherwise
        // FreeGroupName would keep treating it as taken.
        RemoveChildName(item->text(0));
        // Detaching comes before destruction so that removing the item leaves the store's groups
        // alone; after a reload, its old id may belong to a newly loaded group.
        item->Detach();
        takeChild(index);
        // takeChild only unlinks the item and hands it to the caller, so it has to be destroyed
        // explicitly.
        DestroyItem(item);
    }
}

// --- the view's selections --------------------------------------------------------------------

void MGLineGroupManagerTreeItem::SelectByCircle(double cx, double cy, double r, bool add)
{
    // Capturing by reference is fine in these four selections, since ForEachParticipating runs the
    // operation before it returns.
    const auto& ops = m_kind.store;
    ForEachParticipating([&](CPreModel& m, int g) { ops.selectByCircle(m, g, cx, cy, r, add); });
}

void MGLineGroupManagerTreeItem::SelectByPoint(double x, double y, bool add)
{
    const auto& ops = m_kind.store;
    ForEachParticipating([&](CPreModel& m, int g) { ops.selectByPoint(m, g, x, y, add); });
}

void MGLineGroupManagerTreeItem::SelectByPolygon(std::vector<double>& edges, bool add)
{
    const auto& ops = m_kind.store;
    ForEachParticipating([&](CPreModel& m, int g) { ops.selectByPolygon(m, g, edges, add); });
}

void MGLineGroupManagerTreeItem::SelectByRectangle(double x1, double y1, double x2, double y2, bool add)
{
    const auto& ops = m_kind.store;
    ForEachParticipating([&](CPreModel& m, int g) { ops.selectByRectangle(m, g, x1, y1, x2, y2, add); });
}

// --- group creation ---------------------------------------------------------------------------

void MGLineGroupManagerTreeItem::CreateGroupFromSegments(const QList<float>& xyxy)
{
    // Fewer than four numbers hold no whole segment, and returning here avoids creating an empty
    // group.
    if (m_model == nullptr || xyxy.size() < 4)
        return;
    const QString name = FreeGroupName(m_kind.Word());
    const int groupId = m_kind.store.addGroup(*m_model, name.toStdString());
    // An incomplete tail is ignored: 10 numbers give two segments, starting at 0 and 4, and the
    // last two numbers are dropped.
    for (qsizetype k = 0; k + 4 <= xyxy.size(); k += 4)
        m_kind.store.addElement(*m_model, double(xyxy[k]), double(xyxy[k + 1]), double(xyxy[k + 2]),
                                double(xyxy[k + 3]), groupId);
    // The kind's hook comes after the elements exist and before the item is made, so the new item
    // can read the values the hook has set, such as the joint parameters.
    AfterSegmentsAdded(groupId);
    MakeGroupItem(name, groupId);
}

void MGLineGroupManagerTreeItem::OnSelectedToNewGroup()
{
    if (m_model == nullptr)
        return;
    // The ids are gathered before anything is changed; with nothing selected, neither a question
    // nor an empty group appears.
    const std::vector<int> ids = SelectedIdsOfParticipating();
    if (ids.empty())
        return;
    // Asked before the group is added, so a refusal leaves the store as it was.
    if (!ConfirmMoveToNewGroup(GroupItems(true)))
        return;
    const QString name = FreeGroupName(m_kind.Word());
    const int groupId = m_kind.store.addGroup(*m_model, name.toStdString());
    // The elements move before the item is made, so the item starts from a filled group. The
    // refresh at the end is for the groups that gave elements away.
    m_kind.store.moveToGroup(*m_model, ids, groupId);
    MakeGroupItem(name, groupId);
    Refresh(GroupItems(true));
}

void MGLineGroupManagerTreeItem::OnMerge()
{
    MGProjectWidget* project = GetProjectWidget();
    if (m_model == nullptr || project == nullptr)
        return;
    const std::vector<MGLineGroupTreeItem*> all = GroupItems(false);
    // Every group can be merged, whether or not it takes part in selections. Other children may
    // count toward the minimum of two: one group item and one extra child are enough to open the
    // dialog.
    if (static_cast<int>(all.size()) + ExtraCountedChildren(false) < 2)
    {
        Refuse(tr("分组数量小于2,无法合并"));
        return;
    }
    QStringList names;
    QHash<QString, MGLineGroupTreeItem*> byName;
    for (MGLineGroupTreeItem* item : all)
    {
        names << item->text(0);
        // The dialog works with texts only, and this map leads from a chosen text back to its
        // item.
        byName.insert(item->text(0), item);
    }
    MGMergeDialog dialog;
    dialog.SetPrompt(&project->Prompt());
    dialog.setWindowTitle(tr("合并") + m_kind.Word() + tr("分组"));
    dialog.SetMergedName(FreeGroupName(m_kind.Word()));
    dialog.SetAvailableGroups(names);
    if (project->DialogRunner().Run(dialog) != QDialog::Accepted)
        return;

    // A text that matches no item gives null and is skipped, and an item named twice is kept once,
    // so the store is never asked to merge the same source twice.
    std::vector<MGLineGroupTreeItem*> chosen;
    for (const QString& text : dialog.GetMergeGroups())
        if (MGLineGroupTreeItem* item = byName.value(text))
            if (std::find(chosen.begin(), chosen.end(), item) == chosen.end())
                chosen.push_back(item);
    // The last point at which the merge can stop with the store still unchanged.
    if (!PrepareMerge(chosen))
        return;

    QString name = dialog.GetMergedName();
    // The name typed in the dialog may already be in use. It then becomes the base for a numbered
    // one, so a taken "A" turns into "A1" if that is free.
    if (HasChildName(name) || m_kind.store.getGroupId(*m_model, name.toStdString()) != -1)
        name = FreeGroupName(name);
    // The target is a newly added group, not one of the chosen ones, so all chosen groups are
    // treated alike as sources.
    const int groupId = m_kind.store.addGroup(*m_model, name.toStdString());
    for (MGLineGroupTreeItem* item : chosen)
        m_kind.store.mergeGroups(*m_model, item->GroupId(), groupId);
    // Must follow the merges, since the hook works on the group with its merged contents; fixed
    // lines set the group material here.
    AfterMerge(groupId);
    // An item goes only when its group is gone from the store; a group the store refused to
    // merge keeps its item and its elements.
    std::set<int> remaining;
    // The store's own list decides what was merged, because the results of the merge calls are not
    // looked at.
    for (const auto& group : m_kind.store.listGroups(*m_model))
        remaining.insert(group.first);
    std::vector<MGLineGroupTreeItem*> merged;
    QStringList refused;
    for (MGLineGroupTreeItem* item : chosen)
    {
        if (remaining.count(item->GroupId()) == 0)
            merged.push_back(item);
        else
            refused << item->text(0);
    }
    // Made after the merges and the hook, so the item is built from the final contents of the
    // group.
    MakeGroupItem(name, groupId);
    DropDetached(merged);
    if (!refused.isEmpty())
        Refuse(tr("以下分组未能合并，已保留: ") + refused.join(tr("、")));
}

// --- selection edits --------------------------------------------------------------------------

void MGLineGroupManagerTreeItem::OnSelectAll() { ForEachParticipating(m_kind.store.selectAll); }

// The table entry already has the shape ForEachParticipating expects, so it is passed on directly
// without a lambda.
void MGLineGroupManagerTreeItem::OnInvertSelection() { ForEachParticipating(m_kind.store.invertSelection); }

void MGLineGroupManagerTreeItem::OnClearSelection() { ForEachParticipating(m_kind.store.clearSelection); }

void MGLineGroupManagerTreeItem::OnDeleteSelected()
{
    // Only selections in participating groups are collected for deletion; what is selected in
    // other groups stays.
    if (m_model == nullptr)
        return;
    // The store answers with one OnDataChanged, which refreshes every group.
    m_kind.store.deleteElements(*m_model, SelectedIdsOfParticipating());
}

void MGLineGroupManagerTreeItem::OnGeoSelect()
{
    MGProjectWidget* project = GetProjectWidget();
    if (m_model == nullptr || project == nullptr)
        return;
    // Counts the elements of the whole store, while the next check looks at the groups that take
    // part, so each case gets its own message.
    if (m_kind.store.elementCount(*m_model) == 0)
    {
        Refuse(m_kind.NoElementsText());
        return;
    }
    const std::vector<MGLineGroupTreeItem*> groups = GroupItems(true);
    if (groups.empty() && ExtraCountedChildren(true) == 0)
    {
        Refuse(tr("当前激活的子节点数量为0"));
        return;
    }
    // If the parent is not a model root, the lookup gets null and returns an empty list, which
    // ends in the refusal below.
    auto* root = dynamic_cast<MGModelTreeItem*>(GetParentNode());
    const std::vector<CClosedGeometry> closed = ClosedGeometryOf(root != nullptr ? root->GetGeoManager() : nullptr);
    if (closed.empty())
    {
        Refuse(m_kind.noClosedGeometryText != nullptr ? QString::fromUtf8(m_kind.noClosedGeometryText)
                                                      : tr("封闭几何数量为0"));
        return;
    }
    QStringList texts;
    QHash<QString, const CClosedGeometry*> byText;
    for (const CClosedGeometry& geometry : closed)
    {
        texts << geometry.text;
        // The map points into closed, so that vector must stay unchanged for as long as the map is
        // used.
        byText.insert(geometry.text, &geometry);
    }
    MGGeoSelectDialog dialog;
    dialog.SetPrompt(&project->Prompt());
    dialog.setWindowTitle(m_kind.geoSelectTitle != nullptr ? QString::fromUtf8(m_kind.geoSelectTitle)
                                                           : tr("几何选泽") + m_kind.Word());
    dialog.SetAvailableGroups(texts);
    if (project->DialogRunner().Run(dialog) != QDialog::Accepted)
        return;
    const bool add = dialog.IsAddSelection();
    // The float edges are converted to the double lists the store takes once, before the loops,
    // and reused for every group.
    std::vector<std::vector<double>> polygons;
    for (const QString& text : dialog.GetSelectedGroups())
        if (const CClosedGeometry* geometry = byText.value(text))
            polygons.emplace_back(geometry->edges.begin(), geometry->edges.end());
    for (MGLineGroupTreeItem* item : groups)
        for (const std::vector<double>& polygon : polygons)
            m_kind.store.selectByPolygon(*m_model, item->GroupId(), polygon, add);
    // The groups are refreshed once, after all polygons have been applied.
    Refresh(groups);
}

// --- files ------------------------------------------------------------------------------------

void MGLineGroupManagerTreeItem::OnImport()
{
    MGProjectWidget* project = GetProjectWidget();
    if (m_model == nullptr || project == nullptr)
        return;
    const QString filter = LineImportFilter(m_kind.Word(), m_kind.store.importExtensions(*m_model));
    const std::vector<std::string> files = project->Prompt().GetOpenFileNames(
        (tr("选择") + m_kind.Word() + tr("数据文件")).toStdString(), std::string(), filter.toStdString());
    // Empty names are skipped and the rest are made absolute before the import. No items are made
    // here; a group the store reports as created gets its item in OnGroupCreated.
    for (const std::string& file : files)
        if (!file.empty())
            m_kind.store.importFile(*m_model, ToAbsoluteFileSystemPath(QString::fromStdString(file)));
}

void MGLineGroupManagerTreeItem::OnExport()
{
    MGProjectWidget* project = GetProjectWidget();
    if (m_model == nullptr || project == nullptr)
        return;
    // Export offers every group, including those that take no part in selections.
    const std::vector<MGLineGroupTreeItem*> all = GroupItems(false);
    if (all.empty())
    {
        Refuse(m_kind.NoElementsText());
        return;
    }
    QStringList texts;
    QHash<QString, int> ids;
    for (MGLineGroupTreeItem* item : all)
    {
        texts << item->text(0);
        ids.insert(item->text(0), item->GroupId());
    }
    MGExportDialog dialog;
    dialog.SetPrompt(&project->Prompt());
    dialog.setWindowTitle(tr("批量导出") + m_kind.Word());
    dialog.SetFileFilter(LineExportFilter(m_kind.store.exportExtensions(*m_model)));
    dialog.SetItems(texts);
    if (project->DialogRunner().Run(dialog) != QDialog::Accepted)
        return;
    std::vector<int> groupIds;
    // Counts over all checked groups together: an empty group may go along with a filled one, and
    // only a total of 0 is refused. That also covers the case where nothing is checked.
    int elements = 0;
    for (const QString& text : dialog.GetCheckedItems())
    {
        const auto it = ids.constFind(text);
        // A text that matches no group is left out.
        if (it == ids.constEnd())
            continue;
        groupIds.push_back(*it);
        elements += m_kind.store.groupElementCount(*m_model, *it);
    }
    if (elements == 0)
    {
        Refuse(m_kind.NoElementsText());
        return;
    }
    const std::filesystem::path path = dialog.GetFilePath();
    // The lambda refers to local variables, which is fine because ExportAndReport runs it before
    // returning.
    ExportAndReport(
        path, [&] { m_kind.store.exportGroups(*m_model, path, groupIds); }, m_kind.Word() + tr("导出成功"),
        tr("已成功导出至") + ToQtFileName(path));
}

bool MGLineGroupManagerTreeItem::ExportAndReport(const std::filesystem::path& path, const std::function<void()>& write,
                                                 const QString& noticeTitle, const QString& noticeText)
{
    MGProjectWidget* project = GetProjectWidget();
    if (m_model == nullptr || project == nullptr)
        return false;
    const std::vector<std::string> extensions = m_kind.store.exportExtensions(*m_model);
    // The key is compared exactly with the store's extensions, which are lower case with the dot.
    // An unsupported format is refused here, before anything is written.
    const std::string key = CPreFileIORegistry::ExtensionKey(path);
    if (std::find(extensions.begin(), extensions.end(), key) == extensions.end())
    {
        Refuse(tr("不支持导出此文件格式: ") + ToQtFileName(path));
        return false;
    }
    // Reset right before the write, so that only errors reported while it runs are counted. The
    // write returns nothing itself; OnError raises the counter, and success means that it is still
    // 0 afterwards.
    m_errorsDuringCall = 0;
    m_errorShownDuringCall = false;
    write();
    if (m_errorsDuringCall > 0)
    {
        // An error with code -1 counts as already shown, so the general failure message appears
        // only when no such error came during the write.
        if (!m_errorShownDuringCall)
            Refuse(tr("导出失败: ") + ToQtFileName(path));
        return false;
    }
    project->Prompt().Information(noticeTitle.toStdString(), noticeText.toStdString());
    return true;
}

// --- store notifications ----------------------------------------------------------------------

void MGLineGroupManagerTreeItem::OnModelReloaded()
{
    if (m_model == nullptr || IgnoresNotices())
        return;
    // Items left from before stand for groups that are no longer theirs: they go without
    // touching the loaded groups.
    DropDetached(GroupItems(false));
    // After the old items are gone, the tree is rebuilt from the store, one item per group, with
    // the stored names and ids.
    for (const auto& [id, name] : m_kind.store.listGroups(*m_model))
        MakeGroupItem(QString::fromStdString(name), id);
}

void MGLineGroupManagerTreeItem::OnDataChanged()
{
    if (IgnoresNotices())
        return;
    // Covers all groups and not just the participating ones, since the notice does not say which
    // group changed.
    Refresh(GroupItems(false));
}

void MGLineGroupManagerTreeItem::OnError(int code, const std::string& text)
{
    if (IgnoresNotices())
        return;
    // Counted before the error is shown, and read by ExportAndReport once its write returns.
    ++m_errorsDuringCall;
    if (code == -1)
        m_errorShownDuringCall = true;
    ShowStoreError(code, text);
}

void MGLineGroupManagerTreeItem::OnNotice(const std::string& text)
{
    if (!IgnoresNotices())
        ShowStoreNotice(text);
}

void MGLineGroupManagerTreeItem::OnGroupCreated(int groupId)
{
    if (m_model == nullptr || IgnoresNotices())
        return;
    // A group that already has its item gets no second one.
    for (MGLineGroupTreeItem* item : GroupItems(false))
        if (item->GroupId() == groupId)
        {
            // The existing item is only refreshed, and the group keeps its name.
            Refresh({item});
            return;
        }
    // The group is renamed in the store to the next free numbered name before its item is made, so
    // that store and tree agree; the name it was created with is not kept.
    const QString name = FreeGroupName(m_kind.Word());
    if (!m_kind.store.renameGroup(*m_model, groupId, name.toStdString()))
        return; // not a group of the store
    MakeGroupItem(name, groupId);
}
