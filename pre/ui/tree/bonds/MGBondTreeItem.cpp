// MGBondTreeItem: one bond group of the bond manager.
#include "MGBondTreeItem.h"

#include "CPreModel.h"
#include "DiskTreeData.h"
#include "MGModelTreeItem.h"
#include "MGProjectWidget.h"
#include "PreKeys.h"
#include "top/MGBondManagerTreeItem.h"
#include "materials/MGMaterialManagerTreeItem.h"
#include "top/MGMaterialTopTreeItem.h"

#include <QDebug>
#include <QIcon>
#include <QMenu>
#include <QSignalBlocker>
#include <QVector3D>

namespace
{
// Ties a tree node to one bond group of the model's store, identified by its id. Statistics
// computed from the model fill the property map, which the view draws from; edits go to the store
// first and are then read back through Refresh. The node also answers for the group's life:
// deleting or destroying the node deletes the group, once.
CBondGroupStatistics StatisticsOf(MGBondManagerTreeItem* manager, int groupId)
{
    CPreModel* model = manager != nullptr ? manager->Model() : nullptr;
    return model != nullptr ? ComputeBondGroupStatistics(*model, groupId) : CBondGroupStatistics{};
}
} // namespace

// Computes the statistics itself and delegates to the constructor below, for callers that have
// none at hand. Without a manager or model they are default values.
MGBondTreeItem::MGBondTreeItem(MGBondManagerTreeItem* manager, const QString& name, int groupId)
    : MGBondTreeItem(manager, name, groupId, StatisticsOf(manager, groupId))
{
}

MGBondTreeItem::MGBondTreeItem(MGBondManagerTreeItem* manager, const QString& name, int groupId,
                               CBondGroupStatistics&& stats)
    : MGTreeItemBase(manager), m_manager(manager), m_groupId(groupId)
{
    if (manager != nullptr)
        m_model = manager->Model();
    {
        // Keeps the tree widget from signalling item changes while the node is half built. A null
        // tree widget is fine for QSignalBlocker.
        const QSignalBlocker blocker(treeWidget());
        setText(0, name);
        if (manager != nullptr)
            manager->AddChildName(name);
        setIcon(0, QIcon(QStringLiteral(":/Tree/Bond.svg")));
        setCheckState(0, Qt::Checked);
    }
    QVariantMap& map = GetProperties();
    map.insert(PreKeys::Group::GroupId, groupId);
    // Stands until ShowStatistics puts in the group's material; without a model, -1 remains.
    map.insert(PreKeys::Group::MatId, -1);
    map.insert(PreKeys::Geo::GeoShowType, 8);
    map.insert(PreKeys::Geo::GeoShow, true);
    map.insert(PreKeys::Group::UseCustomShow, 0);
    map.insert(PreKeys::Group::CustomBondColor, QVector3D(1.0f, 0.0f, 0.0f));
    map.insert(PreKeys::Group::BondLineWidth, 5.0f);
    map.insert(PreKeys::Group::BondScaleLength, 1.0f);
    map.insert(PreKeys::Group::BondScaleWidth, 1.0f);
    if (m_model != nullptr)
        ShowStatistics(std::move(stats));
    m_menu = std::make_unique<QMenu>();
    connect(m_menu->addAction(tr("重命名")), &QAction::triggered, this, [this] { OnRename(); });
    m_menu->addAction(tr("导出"));
    m_menu->addSeparator();
    connect(m_menu->addAction(tr("删除")), &QAction::triggered, this, [this] { OnDelete(); });
    m_menu->addSeparator();
    m_menu->addAction(tr("属性"));
    // Comes last, so the view gets a node whose display settings and statistics are already in
    // place.
    if (MGProjectWidget* project = GetProjectWidget())
        project->AddItemToView(this);
}

MGBondTreeItem::~MGBondTreeItem() { ReleaseGroup(); }

// Called from both DeleteSelf and the destructor. The flag is set before the store call, so
// neither the second call nor one made during the deletion deletes the group again.
void MGBondTreeItem::ReleaseGroup()
{
    if (m_released || m_model == nullptr)
        return;
    m_released = true;
    m_model->GetBondStore().DeleteGroup(m_groupId);
}

void MGBondTreeItem::ShowContextMenu(const QPoint& globalPos) { ExecContextMenu(*m_menu, globalPos); }

// Writes the material to the store first, because Refresh then overwrites the map's value with the
// one computed from the model.
void MGBondTreeItem::ApplyProperties()
{
    if (m_model != nullptr)
        m_model->GetBondStore().SetGroupMaterial(m_groupId, GetProperties().value(PreKeys::Group::MatId).toInt());
    Refresh();
}

void MGBondTreeItem::DeleteSelf()
{
    MGTreeItemBase* parentNode = GetParentNode();
    if (parentNode == nullptr)
        return;
    if (MGProjectWidget* project = GetProjectWidget())
        project->RemoveItemFromView(this);
    parentNode->RemoveChild(this);
    // Releases the group now rather than in the destructor, which may run only after a menu has
    // returned. The node has already left the tree by then.
    ReleaseGroup();
    DestroyItem(this);
}

MGTreeItemBase* MGBondTreeItem::GetBondMaterialManager() const
{
    MGModelTreeItem* root = m_manager != nullptr ? m_manager->GetRoot() : nullptr;
    MGMaterialTopTreeItem* top = root != nullptr ? root->GetMaterialTop() : nullptr;
    return top != nullptr ? top->GetBondMaterialManager() : nullptr;
}

void MGBondTreeItem::UpdateBondGroup()
{
    qDebug() << "MGBondTreeItem::UpdateBondGroup()";
    if (m_model == nullptr)
        return;
    ShowStatistics(ComputeBondGroupStatistics(*m_model, m_groupId));
}

void MGBondTreeItem::ShowStatistics(CBondGroupStatistics&& stats)
{
    QVariantMap& map = GetProperties();
    map.insert(PreKeys::Group::MatId, stats.materialId);
    map.insert(PreKeys::Group::BondNum, stats.bondCount);
    map.insert(PreKeys::Group::DiskNum, QVariant::fromValue<quint64>(stats.diskCount));
    InsertGroupExtent(map, stats);
    // Must stay last: it moves the vertex data out of stats, which InsertGroupExtent above still
    // receives whole.
    map.insert(PreKeys::Group::VertData, QVariant::fromValue(std::move(stats.vertData)));
}

void MGBondTreeItem::Refresh()
{
    UpdateBondGroup();
    if (MGProjectWidget* project = GetProjectWidget())
        project->UpdateItemInView(this);
}

// Rename does not tell whether it was cancelled, so the current text is always passed to the
// store; after a cancel that is the old name again.
void MGBondTreeItem::OnRename()
{
    Rename();
    if (m_model != nullptr)
        m_model->GetBondStore().RenameGroup(m_groupId, text(0).toStdString());
}
