// MGBondTreeItem: one bond group of the bond manager.
#include "MGBondTreeItem.h"

#include "CPreModel.h"
#include "DiskTreeData.h"
#include "MGModelTreeItem.h"
#include "MGProjectWidget.h"
#include "top/MGBondManagerTreeItem.h"
#include "materials/MGMaterialManagerTreeItem.h"
#include "top/MGMaterialTopTreeItem.h"

#include <QDebug>
#include <QIcon>
#include <QMenu>
#include <QSignalBlocker>
#include <QVector3D>

MGBondTreeItem::MGBondTreeItem(MGBondManagerTreeItem* manager, const QString& name, int groupId)
    : MGTreeItemBase(manager), m_manager(manager), m_groupId(groupId)
{
    if (manager != nullptr)
        m_model = manager->Model();
    {
        const QSignalBlocker blocker(treeWidget());
        setText(0, name);
        if (manager != nullptr)
            manager->AddChildName(name);
        setIcon(0, QIcon(QStringLiteral(":/Tree/Bond.svg")));
        setCheckState(0, Qt::Checked);
    }
    QVariantMap& map = GetProperties();
    map.insert(QStringLiteral("GroupId"), groupId);
    map.insert(QStringLiteral("MatId"), -1);
    map.insert(QStringLiteral("GeoShowType"), 8);
    map.insert(QStringLiteral("GeoShow"), true);
    map.insert(QStringLiteral("UseCustomShow"), 0);
    map.insert(QStringLiteral("CustomBondColor"), QVector3D(1.0f, 0.0f, 0.0f));
    map.insert(QStringLiteral("BondLineWidth"), 5.0f);
    map.insert(QStringLiteral("BondScaleLength"), 1.0f);
    map.insert(QStringLiteral("BondScaleWidth"), 1.0f);
    UpdateBondGroup();
    m_menu = std::make_unique<QMenu>();
    connect(m_menu->addAction(tr("重命名")), &QAction::triggered, this, [this] { OnRename(); });
    m_menu->addAction(tr("导出"));
    m_menu->addSeparator();
    connect(m_menu->addAction(tr("删除")), &QAction::triggered, this, [this] { OnDelete(); });
    m_menu->addSeparator();
    m_menu->addAction(tr("属性"));
    if (MGProjectWidget* project = GetProjectWidget())
        project->AddItemToView(this);
}

MGBondTreeItem::~MGBondTreeItem() { ReleaseGroup(); }

void MGBondTreeItem::ReleaseGroup()
{
    if (m_released || m_model == nullptr)
        return;
    m_released = true;
    m_model->GetBondStore().DeleteGroup(m_groupId);
}

void MGBondTreeItem::ShowContextMenu(const QPoint& globalPos) { ExecContextMenu(*m_menu, globalPos); }

void MGBondTreeItem::ApplyProperties()
{
    if (m_model != nullptr)
        m_model->GetBondStore().SetGroupMaterial(m_groupId, GetProperties().value(QStringLiteral("MatId")).toInt());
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
    CBondGroupStatistics stats = ComputeBondGroupStatistics(*m_model, m_groupId);
    QVariantMap& map = GetProperties();
    map.insert(QStringLiteral("MatId"), stats.materialId);
    map.insert(QStringLiteral("BondNum"), stats.bondCount);
    map.insert(QStringLiteral("DiskNum"), QVariant::fromValue<quint64>(stats.diskCount));
    map.insert(QStringLiteral("Rmin"), stats.rmin);
    map.insert(QStringLiteral("Rmax"), stats.rmax);
    map.insert(QStringLiteral("ToatlArea"), stats.area);
    map.insert(QStringLiteral("RangeXmin"), stats.xmin);
    map.insert(QStringLiteral("RangeXmax"), stats.xmax);
    map.insert(QStringLiteral("RangeYmin"), stats.ymin);
    map.insert(QStringLiteral("RangeYmax"), stats.ymax);
    map.insert(QStringLiteral("VertData"), QVariant::fromValue(std::move(stats.vertData)));
}

void MGBondTreeItem::Refresh()
{
    UpdateBondGroup();
    if (MGProjectWidget* project = GetProjectWidget())
        project->UpdateItemInView(this);
}

void MGBondTreeItem::OnRename()
{
    Rename();
    if (m_model != nullptr)
        m_model->GetBondStore().RenameGroup(m_groupId, text(0).toStdString());
}
