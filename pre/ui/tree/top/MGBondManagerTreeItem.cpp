// MGBondManagerTreeItem: the bond groups of the model tree.
#include "MGBondManagerTreeItem.h"

#include "CDialogRunner.h"
#include "CPreModel.h"
#include "CustomIconStyle.h"
#include "IPrompt.h"
#include "MGCutingLineDialog.h"
#include "MGGeoSelectDialog.h"
#include "MGMergeDialog.h"
#include "MGModelTreeItem.h"
#include "MGProjectWidget.h"
#include "DiskTreeData.h"
#include "bonds/MGBondTreeItem.h"
#include "bonds/MGCrackTreeItem.h"
#include "disks/GeometryOutlines.h"
#include "top/MGGeoManagerTreeItem.h"

#include <QIcon>
#include <QMenu>

#include <map>
#include <set>

// Turns menu actions and mouse selections into changes of the model's bond store and keeps the
// tree's group items in step with it. Selecting and cutting run through ForCheckedGroups, which
// changes one checked group after another and refreshes its item; moving and deleting first gather
// bond keys from the checked groups and then hand them to the store in one call. In the other
// direction the store's notices arrive in the On... handlers, which build, refresh or remove
// items. An item and its group are tied by the group id alone, so whoever creates a group must
// also see that exactly one item is made for it.
MGBondManagerTreeItem::MGBondManagerTreeItem(MGModelTreeItem* root) : MGTreeItemBase(root)
{
    // Outside a project widget m_model stays null; the methods that need the store test for that
    // and return without doing anything.
    if (MGProjectWidget* project = GetProjectWidget())
        m_model = project->GetModel();
    setText(0, tr("粘结单元"));
    setIcon(0, QIcon(QStringLiteral(":/Tree/Bond/Bond.svg")));
    setExpanded(true);
    // Made before any group item, so it takes index 0. The loops over the children nevertheless
    // recognise it by type, not by position.
    m_crack = new MGCrackTreeItem(this);
    m_iconStyle = std::make_unique<CustomIconStyle>();
    m_iconStyle->SetIconSize(20);
    m_menu = std::make_unique<QMenu>();
    // QWidget::setStyle does not take ownership, so the style has to outlive the menu. The member
    // order sees to that: m_iconStyle is declared before m_menu and is therefore destroyed after
    // it.
    m_menu->setStyle(m_iconStyle.get());
    // Each entry made here also lands in m_actionMap under its translated text, so two entries
    // with the same text would replace one another in the map. Actions made without this helper
    // are missing from the map as well as from the menu.
    const auto add = [this](const QString& text, const char* icon, auto handler) {
        QAction* action = m_menu->addAction(QIcon(QString::fromLatin1(icon)), text);
        action->setToolTip(text);
        m_actionMap.insert(text, action);
        connect(action, &QAction::triggered, this, handler);
    };
    add(tr("几何选择粘结单元"), ":/Tree/Bond/GeoSelectBond.png", [this] { SelectByGeometry(); });
    add(tr("全选粘结单元"), ":/Tree/Bond/SelectAllBond.png", [this] { SelectAllBonds(); });
    add(tr("反选粘结单元"), ":/Tree/Bond/ToggleSelectBond.png", [this] { InvertBondSelection(); });
    add(tr("清除已选粘结单元"), ":/Tree/Bond/DeselectDisk.png", [this] { ClearSelectedBonds(); });
    m_menu->addSeparator();
    add(tr("已选粘结单元添加至新分组"), ":/Tree/Bond/CreatBondGroup.png", [this] { NewGroupFromSelection(); });
    add(tr("合并粘结单元"), ":/Tree/Bond/MergeGroup.png", [this] { MergeGroups(); });
    m_menu->addSeparator();
    add(tr("几何切割粘结单元"), ":/Tree/Bond/BondCutting.png", [this] { CutBondsByGeometry(); });
    m_menu->addSeparator();
    add(tr("删除已选粘结单元"), ":/Tree/Bond/RemoveSelectBond.png", [this] { DeleteSelectedBonds(); });
    add(tr("删除全部粘结单元"), ":/Tree/Bond/RemoveAllMovableBond.png", [this] { OnDeleteAllChildren(); });
    m_menu->addSeparator();
    add(tr("显示全部粘结单元"), ":/Tree/Bond/ShowBond.png", [this] { ShowAllChildren(); });
    add(tr("隐藏全部粘结单元"), ":/Tree/Bond/HideBond.png", [this] { HideAllChildren(); });
    // Reached by no menu entry: the first adds items for groups without one, the second does nothing.
    auto* import = new QAction(QIcon(QStringLiteral(":/Tree/Bond/BondImport.png")), tr("导入粘结单元"), m_menu.get());
    connect(import, &QAction::triggered, this, [this] { AddMissingGroupItems(); });
    new QAction(QIcon(QStringLiteral(":/Tree/Bond/BondExport.png")), tr("导出粘结单元"), m_menu.get());
    // Registered last, when m_crack exists: OnAllRemoved uses it without a null test.
    if (m_model != nullptr)
        m_model->GetBondStore().AddObserver(this);
}

MGBondManagerTreeItem::~MGBondManagerTreeItem()
{
    // The group items go while the manager is whole; the crack node goes with the tree.
    EmptyGroups(false);
}

MGModelTreeItem* MGBondManagerTreeItem::GetRoot() const { return dynamic_cast<MGModelTreeItem*>(GetParentNode()); }

void MGBondManagerTreeItem::ShowContextMenu(const QPoint& globalPos) { ExecContextMenu(*m_menu, globalPos); }

// The type test leaves out the micro-crack node. Callers rely on this when they static_cast the
// returned nodes to MGBondTreeItem, so no other kind of node may be let into the list.
std::vector<MGTreeItemBase*> MGBondManagerTreeItem::GetBondGroupItems() const
{
    std::vector<MGTreeItemBase*> items;
    for (int i = 0; i < childCount(); ++i)
        if (auto* item = dynamic_cast<MGBondTreeItem*>(child(i)))
            items.push_back(item);
    return items;
}

std::vector<MGTreeItemBase*> MGBondManagerTreeItem::GetCheckedGroupItems() const
{
    std::vector<MGTreeItemBase*> items;
    // Only a full check mark counts; a partially checked group is passed over by the operations
    // that work on checked groups.
    for (MGTreeItemBase* item : GetBondGroupItems())
        if (item->checkState(0) == Qt::Checked)
            items.push_back(item);
    return items;
}

// Runs op on the store for each checked group and refreshes that group's item right after it. The
// list of items is taken before the first op, so op must not destroy group items: the loop would
// go on with dangling pointers.
template <class Op> void MGBondManagerTreeItem::ForCheckedGroups(Op op)
{
    if (m_model == nullptr)
        return;
    for (MGTreeItemBase* node : GetCheckedGroupItems())
    {
        auto* item = static_cast<MGBondTreeItem*>(node);
        op(m_model->GetBondStore(), item->GetGroupId());
        item->Refresh();
    }
}

void MGBondManagerTreeItem::Refuse(const QString& text)
{
    if (MGProjectWidget* project = GetProjectWidget())
        project->Prompt().Critical(tr("错误").toStdString(), text.toStdString());
}

void MGBondManagerTreeItem::SelectByPoint(double x, double y, bool add)
{
    ForCheckedGroups([&](CPreBondStore& s, int id) { s.SelectByPoint(id, x, y, add); });
}

void MGBondManagerTreeItem::SelectByRectangle(double x1, double y1, double x2, double y2, bool add)
{
    ForCheckedGroups([&](CPreBondStore& s, int id) { s.SelectByRectangle(id, x1, y1, x2, y2, add); });
}

void MGBondManagerTreeItem::SelectByCircle(double cx, double cy, double r, bool add)
{
    ForCheckedGroups([&](CPreBondStore& s, int id) { s.SelectByCircle(id, cx, cy, r, add); });
}

void MGBondManagerTreeItem::SelectByPolygon(const std::vector<double>& xy, bool add)
{
    ForCheckedGroups([&](CPreBondStore& s, int id) { s.SelectByPolygon(id, xy, add); });
}

void MGBondManagerTreeItem::SelectAllBonds()
{
    ForCheckedGroups([](CPreBondStore& s, int id) { s.SelectAll(id); });
}

void MGBondManagerTreeItem::InvertBondSelection()
{
    ForCheckedGroups([](CPreBondStore& s, int id) { s.InvertSelection(id); });
}

void MGBondManagerTreeItem::ClearSelectedBonds()
{
    ForCheckedGroups([](CPreBondStore& s, int id) { s.ClearSelection(id); });
}

// The tests run from cheap to costly, and each one refuses with its own message before a dialog
// appears: no bonds in the store, no checked group, no geometry to choose from.
void MGBondManagerTreeItem::SelectByGeometry()
{
    MGProjectWidget* project = GetProjectWidget();
    if (project == nullptr || m_model == nullptr)
        return;
    if (m_model->GetBondStore().GetBondCount() <= 0)
        return Refuse(tr("粘结单元数量为0"));
    if (GetCheckedGroupItems().empty())
        return Refuse(tr("当前激活的子节点数量为0"));
    MGModelTreeItem* root = GetRoot();
    // With false the outlines may be closed polygons as well as line sets, and both kinds are
    // applied below; CutBondsByGeometry passes true and gets segments only.
    const std::vector<CGeometryOutline> outlines =
        CollectGeometryOutlines(root != nullptr ? root->GetGeoManager() : nullptr, false);
    if (outlines.empty())
        return Refuse(tr("几何数量小于0"));
    MGGeoSelectDialog dialog;
    dialog.setWindowTitle(QStringLiteral("几何选泽粘结单元"));
    dialog.SetPrompt(&project->Prompt());
    dialog.SetAvailableGroups(GeometryOutlineNames(outlines));
    if (project->DialogRunner().Run(dialog) != QDialog::Accepted)
        return;
    const bool add = dialog.IsAddSelection();
    const CPickedGeometryOutlines picked = PickGeometryOutlines(outlines, dialog.GetSelectedGroups());
    // All picked shapes are applied to one group before its item is refreshed, so three shapes and
    // two checked groups give six store calls but two refreshes. The shapes are held as pointers,
    // so the coordinates behind them must stay alive until the loop ends.
    ForCheckedGroups([&](CPreBondStore& s, int id) {
        for (const std::vector<double>* polygon : picked.polygons)
            s.SelectByPolygon(id, *polygon, add);
        for (const std::vector<double>* lines : picked.lineSets)
            s.SelectByCuttingLines(id, *lines, add);
    });
}

void MGBondManagerTreeItem::CutBondsByGeometry()
{
    MGProjectWidget* project = GetProjectWidget();
    if (project == nullptr || m_model == nullptr)
        return;
    if (m_model->GetBondStore().GetBondCount() <= 0)
        return Refuse(tr("粘结单元数量为0"));
    if (GetCheckedGroupItems().empty())
        return Refuse(tr("当前激活的子节点数量为0"));
    MGModelTreeItem* root = GetRoot();
    const std::vector<CGeometryOutline> outlines =
        CollectGeometryOutlines(root != nullptr ? root->GetGeoManager() : nullptr, true);
    if (outlines.empty())
        return Refuse(tr("几何线段数量为0"));
    MGCutingLineDialog dialog;
    dialog.setWindowTitle(QStringLiteral("几何切割单元"));
    dialog.SetPrompt(&project->Prompt());
    dialog.SetLines(GeometryOutlineNames(outlines));
    if (project->DialogRunner().Run(dialog) != QDialog::Accepted)
        return;
    // The outlines were collected as segment sets only.
    const CPickedGeometryOutlines picked = PickGeometryOutlines(outlines, dialog.GetCheckedLines());
    ForCheckedGroups([&](CPreBondStore& s, int id) {
        for (const std::vector<double>* lines : picked.lineSets)
            s.CutBondsByLines(id, *lines);
    });
}

void MGBondManagerTreeItem::NewGroupFromSelection()
{
    if (m_model == nullptr)
        return;
    CPreBondStore& store = m_model->GetBondStore();
    std::vector<std::uint64_t> keys;
    for (MGTreeItemBase* item : GetCheckedGroupItems())
    {
        const std::vector<std::uint64_t> selected =
            store.GetSelectedBondKeys(static_cast<MGBondTreeItem*>(item)->GetGroupId());
        keys.insert(keys.end(), selected.begin(), selected.end());
    }
    // Leaving here, before AddGroup, keeps an empty selection from producing a group and an item
    // without bonds.
    if (keys.empty())
        return;
    const QString name = MakeNumberedChildName(QStringLiteral("粘结单元"));
    const int id = store.AddGroup(name.toStdString());
    store.MoveBondsToGroup(keys, id);
    // Listed before the new item is added, so that it holds just the groups the bonds came from.
    // They are refreshed because they have lost bonds; the new item is built after the move and
    // needs no refresh.
    const std::vector<MGTreeItemBase*> sources = GetCheckedGroupItems();
    new MGBondTreeItem(this, name, id);
    for (MGTreeItemBase* item : sources)
        static_cast<MGBondTreeItem*>(item)->Refresh();
}

void MGBondManagerTreeItem::MergeGroups()
{
    MGProjectWidget* project = GetProjectWidget();
    if (project == nullptr || m_model == nullptr)
        return;
    const std::vector<MGTreeItemBase*> items = GetBondGroupItems();
    if (items.size() < 2)
        return Refuse(tr("分组数量小于2,无法合并"));
    QStringList names;
    // The dialog hands back names only, and this map leads from a name to its item. A returned
    // name that is not in the map is skipped.
    std::map<QString, MGBondTreeItem*> byName;
    for (MGTreeItemBase* item : items)
    {
        names << item->text(0);
        byName[item->text(0)] = static_cast<MGBondTreeItem*>(item);
    }
    MGMergeDialog dialog;
    dialog.setWindowTitle(QStringLiteral("合并粘结单元分组"));
    dialog.SetPrompt(&project->Prompt());
    dialog.SetMergedName(MakeNumberedChildName(QStringLiteral("粘结单元")));
    dialog.SetAvailableGroups(names);
    if (project->DialogRunner().Run(dialog) != QDialog::Accepted)
        return;
    std::vector<MGBondTreeItem*> merged;
    for (const QString& name : dialog.GetMergeGroups())
        if (const auto it = byName.find(name); it != byName.end())
            merged.push_back(it->second);
    QString name = dialog.GetMergedName().trimmed();
    // A name already in use becomes the base for a numbered one, so the merged group does not
    // share its name with another child.
    if (HasChildName(name))
        name = MakeNumberedChildName(name);
    CPreBondStore& store = m_model->GetBondStore();
    // The chosen groups are all merged into a newly added group, none of them into another chosen
    // one, which is why every chosen item can be removed afterwards.
    const int target = store.AddGroup(name.toStdString());
    for (MGBondTreeItem* item : merged)
        store.MergeGroups(item->GetGroupId(), target);
    // Must follow the merge loop: the material id is read from the target once the groups are in
    // it, and is then set on the target as a whole.
    store.SetGroupMaterial(target, store.GetGroupMaterialId(target));
    new MGBondTreeItem(this, name, target);
    // The order matters: the view lets go of the item first, its name is freed while the text can
    // still be read, and it leaves the tree before it is destroyed. The index is looked up anew
    // each time because it shifts: with the chosen items at 1 and 2, taking the first moves the
    // second to 1.
    for (MGBondTreeItem* item : merged)
    {
        project->RemoveItemFromView(item);
        RemoveChildName(item->text(0));
        takeChild(indexOfChild(item));
        DestroyItem(item);
    }
}

void MGBondManagerTreeItem::DeleteSelectedBonds()
{
    if (m_model == nullptr)
        return;
    CPreBondStore& store = m_model->GetBondStore();
    std::vector<std::uint64_t> keys;
    // Keys from all checked groups are collected first, so the store gets a single deletion
    // instead of one per group. Unlike ForCheckedGroups, this method refreshes no item itself.
    for (MGTreeItemBase* item : GetCheckedGroupItems())
    {
        const std::vector<std::uint64_t> selected =
            store.GetSelectedBondKeys(static_cast<MGBondTreeItem*>(item)->GetGroupId());
        keys.insert(keys.end(), selected.begin(), selected.end());
    }
    store.DeleteBonds(keys);
}

void MGBondManagerTreeItem::BondSelectedDisks(const std::vector<int>& diskIds)
{
    if (diskIds.empty() || m_model == nullptr)
        return;
    const QString name = MakeNumberedChildName(QStringLiteral("粘结单元"));
    const int id = m_model->GetBondStore().BondDisks(diskIds, name.toStdString());
    // A negative id means that no group was made, and then no item may appear; 0 is a valid id.
    if (id >= 0)
        new MGBondTreeItem(this, name, id);
}

void MGBondManagerTreeItem::RefreshGroups()
{
    if (m_model == nullptr)
        return;
    // One pass: the index moves on only past a child that stays. The store's notices of the
    // deletions on the way are not followed: this pass refreshes every group anyway.
    const bool wasRefreshing = m_refreshing;
    m_refreshing = true;
    int i = 0;
    while (i < childCount())
    {
        auto* item = dynamic_cast<MGBondTreeItem*>(child(i));
        if (item == nullptr)
        {
            ++i;
            continue;
        }
        if (m_model->GetBondStore().GetGroupBondCount(item->GetGroupId()) == 0)
        {
            // The loop relies on DeleteSelf taking the item out of the children, otherwise it
            // would never end. With the crack node at 0, an empty group at 1 and a filled one at
            // 2, the deletion moves the filled one to 1, where the unchanged index finds it next.
            item->DeleteSelf();
            continue;
        }
        item->Refresh();
        ++i;
    }
    m_refreshing = wasRefreshing;
    m_crack->UpdateCracks();
    if (MGProjectWidget* project = GetProjectWidget())
        project->UpdateItemInView(m_crack);
}

void MGBondManagerTreeItem::AddMissingGroupItems()
{
    if (m_model == nullptr)
        return;
    std::set<int> shown;
    for (MGTreeItemBase* item : GetBondGroupItems())
        shown.insert(static_cast<MGBondTreeItem*>(item)->GetGroupId());
    CPreBondStore& store = m_model->GetBondStore();
    for (const auto& [id, storedName] : store.ListGroups())
    {
        // Groups without bonds get no item, nor do those already shown. With groups 1, 2 and 3,
        // where 1 is shown and 2 is empty, only 3 gets one.
        if (store.GetGroupBondCount(id) == 0 || shown.count(id) != 0)
            continue;
        const QString name = MakeNumberedChildName(QStringLiteral("粘结单元"));
        // The tree's numbered name replaces the stored one, so that store and tree agree.
        // OnModelReloaded does the opposite and keeps the stored names.
        store.RenameGroup(id, name.toStdString());
        new MGBondTreeItem(this, name, id);
    }
}

void MGBondManagerTreeItem::EmptyGroups(bool tellView)
{
    MGProjectWidget* project = GetProjectWidget();
    // Held over the whole loop, so that the group deletions fall within one bulk change.
    std::unique_ptr<CPreBulkChange> hold = project != nullptr ? project->HoldStores() : nullptr;
    // Only the call that set the mark clears it, so emptying from within a larger emptying leaves
    // the outer mark in place.
    const bool wasMarked = IsMarkedBeingEmptied();
    MarkBeingEmptied(true);
    int i = 0;
    while (i < childCount())
    {
        auto* item = dynamic_cast<MGBondTreeItem*>(child(i));
        if (item == nullptr)
        {
            ++i;
            continue;
        }
        if (tellView && project != nullptr)
            project->RemoveItemFromView(item);
        // Taking the item out moves the next one to the same index, so i advances only past
        // children that stay. The item is already detached when ReleaseGroup gives up its group,
        // and is destroyed last.
        takeChild(i);
        item->ReleaseGroup();
        DestroyItem(item);
    }
    if (!wasMarked)
        MarkBeingEmptied(false);
    // Replaces the whole set of used names instead of freeing them one by one. Only the name 微裂纹
    // remains taken, so group names can be given out again from the start.
    GetProperties().insert(QStringLiteral("names"), QVariant::fromValue(QSet<QString>{QStringLiteral("微裂纹")}));
    // Released last, when the mark is settled and the names are reset, so anything the release
    // sets off meets the manager in its final state.
    hold.reset();
}

void MGBondManagerTreeItem::RemoveAllChildren()
{
    EmptyGroups(true);
    if (MGProjectWidget* project = GetProjectWidget())
        project->HandleItemClicked(this);
}

// Adds an item for every stored group, including those without bonds, and removes nothing
// beforehand. It therefore expects a tree without group items; otherwise groups would be shown
// twice.
void MGBondManagerTreeItem::OnModelReloaded()
{
    if (IgnoresNotices() || m_model == nullptr)
        return;
    // The groups' statistics and drawing floats, in one pass per group, off the GUI thread during a load.
    const CPreGroupList groups = m_model->GetBondStore().ListGroups();
    std::vector<CBondGroupStatistics> stats(groups.size());
    // Each pass writes only its own slot of the presized vector and touches no tree item. The
    // locals are captured by reference and read right after the call, so RunLoadWork must not
    // return before the work is done.
    const auto compute = [this, &groups, &stats] {
        for (std::size_t k = 0; k < groups.size(); ++k)
            stats[k] = ComputeBondGroupStatistics(*m_model, groups[k].first);
    };
    if (MGProjectWidget* project = GetProjectWidget())
        project->RunLoadWork(compute);
    else
        compute();
    // The items are built here, after the computation, because Qt's GUI objects belong to the GUI
    // thread. The shared index k pairs each group with its statistics, which are moved into the
    // item.
    for (std::size_t k = 0; k < groups.size(); ++k)
        new MGBondTreeItem(this, QString::fromStdString(groups[k].second), groups[k].first, std::move(stats[k]));
}

void MGBondManagerTreeItem::OnAllRemoved()
{
    if (IgnoresNotices())
        return;
    EmptyGroups(true);
    m_crack->ClearVertData();
}

void MGBondManagerTreeItem::OnDataChanged()
{
    // m_refreshing is set while RefreshGroups walks the children; answering then would refresh
    // every group again for each deletion. This handler deletes no items itself; dropping groups
    // without bonds is left to RefreshGroups.
    if (IgnoresNotices() || m_refreshing)
        return;
    for (MGTreeItemBase* item : GetBondGroupItems())
        static_cast<MGBondTreeItem*>(item)->Refresh();
}

void MGBondManagerTreeItem::OnError(int code, const std::string& text)
{
    if (!IgnoresNotices())
        ShowStoreError(code, text);
}

// Gives a group created elsewhere its item and writes the tree's numbered name back to the store.
// NewGroupFromSelection, MergeGroups and BondSelectedDisks add their items themselves, so this
// notice must not arrive for their groups, or those would have two items.
void MGBondManagerTreeItem::OnGroupCreated(int groupId)
{
    if (m_model == nullptr)
        return;
    const QString name = MakeNumberedChildName(QStringLiteral("粘结单元"));
    m_model->GetBondStore().RenameGroup(groupId, name.toStdString());
    new MGBondTreeItem(this, name, groupId);
}
