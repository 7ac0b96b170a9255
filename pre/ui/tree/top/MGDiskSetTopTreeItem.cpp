// MGDiskSetTopTreeItem: the disk operations of the model tree.
#include "MGDiskSetTopTreeItem.h"

#include "CDialogRunner.h"
#include "CPreModel.h"
#include "CustomIconStyle.h"
#include "DiskTreeData.h"
#include "IPrompt.h"
#include "MGGeoSelectDialog.h"
#include "MGModelTreeItem.h"
#include "MGMoveSelectDisksDialog.h"
#include "MGProjectWidget.h"
#include "MGRotateSelectDiskDialog.h"
#include "disks/GeometryOutlines.h"
#include "disks/MGDiskGroupTreeItems.h"
#include "top/MGBondManagerTreeItem.h"
#include "top/MGGeoManagerTreeItem.h"
#include "QtFilePath.h"

#include <QDebug>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>

#include <map>

// Builds the disk branch of the model tree and turns its menu and ribbon commands into calls on
// the model's disk and bond stores. The constructor fetches the model, creates the two group
// nodes, registers them with the disk store and fills the menu from one table. Selection commands
// run through ForCheckedGroups, which applies a store operation to the ticked groups and then
// refreshes their items. Commands on selected disks take their ids from GetSelectedDiskIds and
// stop on an empty list. m_model stays null without a project, so a method or its caller has to
// rule that out before reaching a store.
MGDiskSetTopTreeItem::MGDiskSetTopTreeItem(MGModelTreeItem* root) : MGTreeItemBase(root)
{
    if (MGProjectWidget* project = GetProjectWidget())
        m_model = project->GetModel();
    setText(0, tr("散体颗粒"));
    setIcon(0, QIcon(QStringLiteral(":/Tree/Disk/DiskManager.svg")));
    setExpanded(true);
    m_iconStyle = std::make_unique<CustomIconStyle>();
    m_iconStyle->SetIconSize(20);
    m_menu = std::make_unique<QMenu>();
    // Both nodes have to exist before the AddObserver calls below, which hand their pointers to
    // the store.
    m_materialNode = new MGDiskMaterialGroupTopTreeItem(this);
    m_freeNode = new MGDiskFreeGroupTopTreeItem(this);
    m_materialNode->setHidden(true);
    m_freeNode->setHidden(true);
    // QWidget::setStyle does not take ownership, so m_iconStyle has to outlive m_menu.
    m_menu->setStyle(m_iconStyle.get());
    // The store announces imported groups to its first observer only: the material-group node.
    if (m_model != nullptr)
    {
        m_model->GetDiskStore().AddObserver(m_materialNode);
        m_model->GetDiskStore().AddObserver(m_freeNode);
    }
    // One menu row, in display order. A null text makes a separator; a null handler marks the two
    // "add to new group" rows, whose target takes a bool and so does not fit the handler type.
    struct Entry
    {
        const char* text;
        const char* icon;
        const char* key; // null: menu only
        void (MGDiskSetTopTreeItem::*handler)();
    };
    static const Entry entries[] = {
        {"导入颗粒", ":/Tree/Disk/InputDisk.png", "导入颗粒", &MGDiskSetTopTreeItem::OnImportDisks},
        {"导出颗粒", ":/Tree/Disk/OutputDisk.png", "导出颗粒", &MGDiskSetTopTreeItem::OnExportDisks},
        {nullptr, nullptr, nullptr, nullptr},
        {"修复悬浮颗粒", ":/Tree/Disk/GeoSelectDisk.png", "修复悬浮颗粒", &MGDiskSetTopTreeItem::OnRepairFloatingDisks},
        {nullptr, nullptr, nullptr, nullptr},
        {"几何选择颗粒", ":/Tree/Disk/GeoSelectDisk.png", "几何选择颗粒", &MGDiskSetTopTreeItem::OnGeoSelectDisks},
        {"全选颗粒", ":/Tree/Disk/SelectAllDisk.png", "全选颗粒", &MGDiskSetTopTreeItem::OnSelectAllDisks},
        {"反转选择", ":/Tree/Disk/ToggleSelectBond.png", "反选颗粒", &MGDiskSetTopTreeItem::OnInvertSelection},
        {"清除已选颗粒", ":/Tree/Disk/DeselectDisk.png", "清除已选颗粒", &MGDiskSetTopTreeItem::OnClearSelection},
        {nullptr, nullptr, nullptr, nullptr},
        {"已选颗粒添加至材料分组", ":/Tree/Disk/CreatToMaterialGroup.png", "已选颗粒添加至材料分组", nullptr},
        {"已选颗粒添加至自由分组", ":/Tree/Disk/CreatToFreeGroup.png", "已选颗粒添加至自由分组", nullptr},
        {nullptr, nullptr, nullptr, nullptr},
        {"粘结已选颗粒", ":/Tree/Disk/BondSelectDisk.png", "粘结已选颗粒", &MGDiskSetTopTreeItem::OnBondSelectedDisks},
        {nullptr, nullptr, nullptr, nullptr},
        {"移动已选颗粒", ":/Tree/Disk/BondSelectDisk.png", nullptr, &MGDiskSetTopTreeItem::OnMoveSelectedDisks},
        {"旋转已选颗粒", ":/Tree/Disk/BondSelectDisk.png", nullptr, &MGDiskSetTopTreeItem::OnRotateSelectedDisks},
        {nullptr, nullptr, nullptr, nullptr},
        {"删除已选颗粒", ":/Tree/Disk/RemoveSelectDisk.png", "删除已选颗粒",
         &MGDiskSetTopTreeItem::OnDeleteSelectedDisks},
        {"删除全部颗粒", ":/Tree/Disk/RemoveAllDisk.png", "删除全部颗粒", &MGDiskSetTopTreeItem::OnDeleteAllDisks},
        {nullptr, nullptr, nullptr, nullptr},
        {"显示全部颗粒", ":/Tree/Disk/ShowDisk.png", "显示全部颗粒", &MGDiskSetTopTreeItem::OnShowAllDisks},
        {"隐藏全部颗粒", ":/Tree/Disk/HideDisk.png", "隐藏全部颗粒", &MGDiskSetTopTreeItem::OnHideAllDisks},
    };
    for (const Entry& entry : entries)
    {
        if (entry.text == nullptr)
        {
            m_menu->addSeparator();
            continue;
        }
        const QString text = tr(entry.text);
        QAction* action = m_menu->addAction(QIcon(QString::fromUtf8(entry.icon)), text);
        if (entry.key != nullptr)
        {
            // The key may differ from the menu text: the row "反转选择" is filed under "反选颗粒". Code
            // that looks an action up in m_actionMap has to use the key, and a repeated key would
            // replace the earlier action. The move and rotate rows have no key and so stay out of
            // the map.
            const QString key = QString::fromUtf8(entry.key);
            action->setToolTip(key);
            m_actionMap.insert(key, action);
        }
        if (entry.handler != nullptr)
            connect(action, &QAction::triggered, this, [this, handler = entry.handler] { (this->*handler)(); });
        else
        {
            // The group kind is read from the table's own text, not from the translated one, so a
            // translation cannot change it. "已选颗粒添加至自由分组" contains "自由" and gives true; the
            // material row gives false. Rewording these rows has to keep that difference.
            const bool freeGroup = QString::fromUtf8(entry.text).contains(QStringLiteral("自由"));
            connect(action, &QAction::triggered, this, [this, freeGroup] { AddSelectedDisksToNewGroup(freeGroup); });
        }
    }
}

// Defaulted here, where CustomIconStyle and QMenu are complete types, as the unique_ptr members
// need for deletion. Members are destroyed in reverse order of declaration, so m_menu goes before
// the style it uses; swapping the two in the header would break that.
MGDiskSetTopTreeItem::~MGDiskSetTopTreeItem() = default;

// Null when the parent node is missing or is not an MGModelTreeItem; callers test the result
// before using it.
MGModelTreeItem* MGDiskSetTopTreeItem::GetRoot() const { return dynamic_cast<MGModelTreeItem*>(GetParentNode()); }

void MGDiskSetTopTreeItem::ShowContextMenu(const QPoint& globalPos) { ExecContextMenu(*m_menu, globalPos); }

// Without a project the text is dropped and the caller still stops. Returning void lets void
// handlers write "return Refuse(...)" as one step.
void MGDiskSetTopTreeItem::Refuse(const QString& text)
{
    if (MGProjectWidget* project = GetProjectWidget())
        project->Prompt().Critical(tr("错误").toStdString(), text.toStdString());
}

bool MGDiskSetTopTreeItem::RefuseWithoutDisks()
{
    // A missing model counts as zero disks, so after a false result the caller may use m_model
    // without testing it again.
    if (m_model != nullptr && m_model->GetDiskStore().GetDiskCount() >= 1)
        return false;
    Refuse(tr("颗粒数量为0"));
    return true;
}

// Callers must have ruled out a null m_model. The two callables receive the store and a group id,
// which lets one loop serve operations that have separate store calls for material and free
// groups. With nothing ticked neither callable runs.
template <class MaterialOp, class FreeOp>
void MGDiskSetTopTreeItem::ForCheckedGroups(MaterialOp materialOp, FreeOp freeOp)
{
    // The operations first, then the refresh of each node's ticked items in one pass.
    CPreDiskStore& store = m_model->GetDiskStore();
    // The list is kept in a local so that the refresh covers exactly the items the operation ran
    // on.
    const std::vector<MGDiskGroupTreeItem*> material = m_materialNode->GetCheckedGroups();
    for (MGDiskGroupTreeItem* item : material)
        materialOp(store, item->GetGroupId());
    m_materialNode->RefreshItems(material);
    const std::vector<MGDiskGroupTreeItem*> free = m_freeNode->GetCheckedGroups();
    for (MGDiskGroupTreeItem* item : free)
        freeOp(store, item->GetGroupId());
    m_freeNode->RefreshItems(free);
}

// Like the other mouse selections, this returns without a message when there is no model or no
// disk; the menu commands answer the same case with a refusal box.
void MGDiskSetTopTreeItem::SelectByPoint(double x, double y, bool add)
{
    if (m_model == nullptr || m_model->GetDiskStore().GetDiskCount() < 1)
        return;
    ForCheckedGroups([&](CPreDiskStore& s, int id) { s.SelectMaterialGroupByPoint(id, x, y, add); },
                     [&](CPreDiskStore& s, int id) { s.SelectFreeGroupByPoint(id, x, y, add); });
}

void MGDiskSetTopTreeItem::SelectByRectangle(double x1, double y1, double x2, double y2, bool add)
{
    if (m_model == nullptr || m_model->GetDiskStore().GetDiskCount() < 1)
        return;
    ForCheckedGroups([&](CPreDiskStore& s, int id) { s.SelectMaterialGroupByRectangle(id, x1, y1, x2, y2, add); },
                     [&](CPreDiskStore& s, int id) { s.SelectFreeGroupByRectangle(id, x1, y1, x2, y2, add); });
}

void MGDiskSetTopTreeItem::SelectByCircle(double cx, double cy, double r, bool add)
{
    if (m_model == nullptr || m_model->GetDiskStore().GetDiskCount() < 1)
        return;
    ForCheckedGroups([&](CPreDiskStore& s, int id) { s.SelectMaterialGroupByCircle(id, cx, cy, r, add); },
                     [&](CPreDiskStore& s, int id) { s.SelectFreeGroupByCircle(id, cx, cy, r, add); });
}

void MGDiskSetTopTreeItem::SelectByPolygon(std::vector<double>& outline, bool add)
{
    if (m_model == nullptr || m_model->GetDiskStore().GetDiskCount() < 1)
        return;
    ForCheckedGroups([&](CPreDiskStore& s, int id) { s.SelectMaterialGroupByPolygon(id, outline, add); },
                     [&](CPreDiskStore& s, int id) { s.SelectFreeGroupByPolygon(id, outline, add); });
}

// An empty result covers four cases: no model, no disks, no ticked group, or nothing selected in
// the ticked groups. A non-empty result therefore also proves that m_model is set, which
// OnDeleteSelectedDisks relies on.
std::vector<int> MGDiskSetTopTreeItem::GetSelectedDiskIds() const
{
    if (m_model == nullptr || m_model->GetDiskStore().GetDiskCount() < 1)
        return {};
    return CollectSelectedDiskIds(*m_model, m_materialNode->GetCheckedGroupIds(), m_freeNode->GetCheckedGroupIds());
}

QStringList MGDiskSetTopTreeItem::GetDiskGroupList() const
{
    // The list is flat, three strings per group, so group k starts at index 3k. Two material
    // groups and one free group give 9 strings, with the free group at indexes 6 to 8. Readers
    // depend on this stride.
    QStringList list;
    for (MGDiskGroupTreeItem* item : m_materialNode->GetGroups())
        list << QStringLiteral("材料组") << item->text(0) << QString::number(item->GetGroupId());
    for (MGDiskGroupTreeItem* item : m_freeNode->GetGroups())
        list << QStringLiteral("自由组") << item->text(0) << QString::number(item->GetGroupId());
    return list;
}

void MGDiskSetTopTreeItem::AddDisksAsMaterialGroup(const std::vector<double>& xyr)
{
    // Fewer than three values hold no full triple, so this returns before a group is created.
    if (xyr.size() < 3 || m_model == nullptr)
        return;
    CPreDiskStore& store = m_model->GetDiskStore();
    const QString name = m_materialNode->MakeUniqueGroupName();
    const int id = store.AddMaterialGroup(name.toStdString());
    // The bound i + 2 < size drops an incomplete last triple: with 7 values i takes 0 and 3, and
    // at 6 the test 8 < 7 fails. Triples with a radius below 1e-8 are skipped, and so is a NaN
    // radius, since its comparison is false.
    for (std::size_t i = 0; i + 2 < xyr.size(); i += 3)
        if (xyr[i + 2] >= 1e-8)
            store.AddDisk(xyr[i], xyr[i + 1], xyr[i + 2], id);
    // The item is added last, once the group exists in the store and has received its disks.
    m_materialNode->AddGroupItem(name, id);
}

void MGDiskSetTopTreeItem::ClearAll()
{
    m_materialNode->ClearAll();
    m_freeNode->ClearAll();
}

void MGDiskSetTopTreeItem::OnImportDisks()
{
    MGProjectWidget* project = GetProjectWidget();
    if (project == nullptr || m_model == nullptr)
        return;
    const QString filter = MakeDiskImportFilter(m_model->GetDiskStore().ListImportExtensions());
    const std::vector<std::string> files =
        project->Prompt().GetOpenFileNames(tr("选择圆盘数据文件").toStdString(), std::string(), filter.toStdString());
    // Files are imported one by one in the order the prompt returned them. No tree item is made
    // here: the store announces imported groups to the material-group node, its first observer.
    for (const std::string& file : files)
        if (!file.empty())
            m_model->GetDiskStore().ImportFile(ToAbsoluteFileSystemPath(QString::fromStdString(file)));
}

void MGDiskSetTopTreeItem::OnExportDisks()
{
    // The export is left entirely to the material-group node; the free-group node takes no part.
    m_materialNode->OnExportGroups();
    qDebug() << "导出颗粒";
}

// Works on bonds, not on the disks: every bond of each disk the store reports as floating is
// removed, while this method leaves the disks themselves alone. The bond groups are refreshed once
// at the end, and not at all when no floating disk was found.
void MGDiskSetTopTreeItem::OnRepairFloatingDisks()
{
    if (RefuseWithoutDisks())
        return;
    const std::vector<int> ids = m_model->GetDiskStore().FindFloatingDisks();
    for (const int id : ids)
        m_model->GetBondStore().RemoveBondsOfDisk(id);
    if (ids.empty())
        return;
    if (MGModelTreeItem* root = GetRoot())
        root->GetBondManager()->RefreshGroups();
}

void MGDiskSetTopTreeItem::OnGeoSelectDisks()
{
    MGProjectWidget* project = GetProjectWidget();
    if (project == nullptr || RefuseWithoutDisks())
        return;
    // The checks go from ticked groups to geometry items to usable outlines, each with its own
    // message, so the dialog opens only when there are both groups to act on and outlines to
    // offer.
    if (m_materialNode->GetCheckedGroups().empty() && m_freeNode->GetCheckedGroups().empty())
        return Refuse(tr("当前激活的子节点数量为0"));
    MGModelTreeItem* root = GetRoot();
    MGTreeItemBase* geoManager = root != nullptr ? root->GetGeoManager() : nullptr;
    if (geoManager == nullptr || geoManager->childCount() == 0)
        return Refuse(tr("几何数量为0"));
    const std::vector<CGeometryOutline> outlines = CollectGeometryOutlines(geoManager, false);
    if (outlines.empty())
        return Refuse(tr("几何数量小于0"));
    MGGeoSelectDialog dialog;
    dialog.setWindowTitle(QStringLiteral("几何选泽颗粒"));
    dialog.SetPrompt(&project->Prompt());
    dialog.SetAvailableGroups(GeometryOutlineNames(outlines));
    if (project->DialogRunner().Run(dialog) != QDialog::Accepted)
        return;
    const bool add = dialog.IsAddSelection();
    // The result carries pointers to coordinate vectors instead of copies, so keep outlines alive
    // and unchanged until the last group has been handled.
    const CPickedGeometryOutlines picked = PickGeometryOutlines(outlines, dialog.GetSelectedGroups());
    // Each ticked group is tested against every picked outline in turn, polygons first and then
    // line sets, all with the same add flag. The items are refreshed after all outlines, not after
    // each one.
    ForCheckedGroups(
        [&](CPreDiskStore& s, int id) {
            for (const std::vector<double>* polygon : picked.polygons)
                s.SelectMaterialGroupByPolygon(id, *polygon, add);
            for (const std::vector<double>* lines : picked.lineSets)
                s.SelectMaterialGroupByPolyline(id, *lines, add);
        },
        [&](CPreDiskStore& s, int id) {
            for (const std::vector<double>* polygon : picked.polygons)
                s.SelectFreeGroupByPolygon(id, *polygon, add);
            for (const std::vector<double>* lines : picked.lineSets)
                s.SelectFreeGroupByPolyline(id, *lines, add);
        });
}

// "All" means all disks of the ticked groups; unticked groups are not passed to the store.
void MGDiskSetTopTreeItem::OnSelectAllDisks()
{
    if (RefuseWithoutDisks())
        return;
    ForCheckedGroups([](CPreDiskStore& s, int id) { s.SelectAllInMaterialGroup(id); },
                     [](CPreDiskStore& s, int id) { s.SelectAllInFreeGroup(id); });
}

void MGDiskSetTopTreeItem::OnInvertSelection()
{
    if (RefuseWithoutDisks())
        return;
    ForCheckedGroups([](CPreDiskStore& s, int id) { s.InvertMaterialGroupSelection(id); },
                     [](CPreDiskStore& s, int id) { s.InvertFreeGroupSelection(id); });
}

void MGDiskSetTopTreeItem::OnClearSelection()
{
    if (RefuseWithoutDisks())
        return;
    ForCheckedGroups([](CPreDiskStore& s, int id) { s.ClearMaterialGroupSelection(id); },
                     [](CPreDiskStore& s, int id) { s.ClearFreeGroupSelection(id); });
}

void MGDiskSetTopTreeItem::AddSelectedDisksToNewGroup(bool freeGroup)
{
    if (RefuseWithoutDisks())
        return;
    // The ids are collected before the new group exists, so they come from the groups ticked at
    // the time of the command.
    const std::vector<int> ids = GetSelectedDiskIds();
    if (ids.empty())
        return Refuse(tr("无选中的颗粒"));
    CPreDiskStore& store = m_model->GetDiskStore();
    // The branches differ in the store call: disks are moved into a material group but added to a
    // free group. In both, the store has to create the group first, because its id is needed for
    // the disks and for the tree item.
    if (freeGroup)
    {
        const QString name = m_freeNode->MakeUniqueGroupName();
        const int id = store.AddFreeGroup(name.toStdString());
        store.AddDisksToFreeGroup(ids, id);
        m_freeNode->AddGroupItem(name, id);
    }
    else
    {
        const QString name = m_materialNode->MakeUniqueGroupName();
        const int id = store.AddMaterialGroup(name.toStdString());
        store.MoveDisksToMaterialGroup(ids, id);
        m_materialNode->AddGroupItem(name, id);
    }
    // Regrouping can change the contents of groups other than the new one, so the ticked items of
    // both kinds are refreshed.
    m_materialNode->RefreshItems(m_materialNode->GetCheckedGroups());
    m_freeNode->RefreshItems(m_freeNode->GetCheckedGroups());
}

void MGDiskSetTopTreeItem::OnBondSelectedDisks()
{
    if (RefuseWithoutDisks())
        return;
    const std::vector<int> ids = GetSelectedDiskIds();
    if (ids.empty())
        return Refuse(tr("无选中的颗粒"));
    if (MGModelTreeItem* root = GetRoot())
        root->GetBondManager()->BondSelectedDisks(ids);
}

// Callers must have ruled out a null m_model; both do so through RefuseWithoutDisks.
void MGDiskSetTopTreeItem::AfterDisksMoved()
{
    if (MGModelTreeItem* root = GetRoot())
        root->GetBondManager()->RefreshGroups();
    CPreDiskStore& store = m_model->GetDiskStore();
    for (MGDiskGroupTreeItem* item : m_materialNode->GetCheckedGroups())
    {
        // An item whose group no longer holds a disk is deleted instead of refreshed; the free
        // groups below follow the same rule.
        if (store.GetMaterialGroupDiskCount(item->GetGroupId()) > 0)
            item->Refresh();
        else
            item->DeleteSelf();
    }
    for (MGDiskGroupTreeItem* item : m_freeNode->GetGroups())
    {
        if (store.GetFreeGroupDiskCount(item->GetGroupId()) > 0)
            item->Refresh();
        else
            item->DeleteSelf();
    }
}

void MGDiskSetTopTreeItem::OnMoveSelectedDisks()
{
    MGProjectWidget* project = GetProjectWidget();
    if (project == nullptr || RefuseWithoutDisks())
        return;
    // The ids are fixed before the dialog opens, so the user is not asked for an offset when
    // nothing is selected. Cancelling leaves the store untouched.
    const std::vector<int> ids = GetSelectedDiskIds();
    if (ids.empty())
        return Refuse(tr("无选中的颗粒"));
    MGMoveSelectDisksDialog dialog;
    dialog.SetPrompt(&project->Prompt());
    if (project->DialogRunner().Run(dialog) != QDialog::Accepted)
        return;
    m_model->GetDiskStore().TranslateDisks(ids, dialog.GetMoveX(), dialog.GetMoveY());
    AfterDisksMoved();
}

void MGDiskSetTopTreeItem::OnRotateSelectedDisks()
{
    MGProjectWidget* project = GetProjectWidget();
    if (project == nullptr || RefuseWithoutDisks())
        return;
    const std::vector<int> ids = GetSelectedDiskIds();
    if (ids.empty())
        return Refuse(tr("无选中的颗粒"));
    MGRotateSelectDiskDialog dialog;
    dialog.SetPrompt(&project->Prompt());
    if (project->DialogRunner().Run(dialog) != QDialog::Accepted)
        return;
    // Centre and angle are passed on just as the dialog returns them, with no unit conversion
    // here.
    m_model->GetDiskStore().RotateDisks(ids, dialog.GetRotationCenterX(), dialog.GetRotationCenterY(),
                                        dialog.GetRotationAngle());
    AfterDisksMoved();
}

void MGDiskSetTopTreeItem::OnDeleteSelectedDisks()
{
    // No separate disk check is needed, since an empty store also gives an empty id list and ends
    // in the same refusal.
    const std::vector<int> ids = GetSelectedDiskIds();
    if (ids.empty())
        return Refuse(tr("已选颗粒数量为0"));
    m_model->GetDiskStore().DeleteDisks(ids);
}

void MGDiskSetTopTreeItem::OnDeleteAllDisks()
{
    // Checked first, so that the user is not asked to confirm a deletion with no disks to delete.
    if (RefuseWithoutDisks())
        return;
    if (ConfirmDeleteAllChildren())
        m_model->GetDiskStore().RemoveAllDisks();
}

// Goes straight to both group nodes instead of through ForCheckedGroups, so the ticks are not
// consulted here; OnHideAllDisks works the same way.
void MGDiskSetTopTreeItem::OnShowAllDisks()
{
    m_materialNode->ShowAllChildren();
    m_freeNode->ShowAllChildren();
}

void MGDiskSetTopTreeItem::OnHideAllDisks()
{
    m_materialNode->HideAllChildren();
    m_freeNode->HideAllChildren();
}
