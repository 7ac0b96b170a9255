// MGBondTreeItem: one bond group under the bond manager, with the group's statistics and its
// packed bonds for the view (eleven floats per bond). Destroying the item deletes its group.
#pragma once

#include "MGTreeItemBase.h"

#include <memory>

class CPreModel;
struct CBondGroupStatistics;
class MGBondManagerTreeItem;
class QMenu;

class MGBondTreeItem : public MGTreeItemBase
{
    Q_OBJECT

public:
    MGBondTreeItem(MGBondManagerTreeItem* manager, const QString& name, int groupId);
    // The same with the group's statistics already computed (ComputeBondGroupStatistics).
    MGBondTreeItem(MGBondManagerTreeItem* manager, const QString& name, int groupId, CBondGroupStatistics&& stats);
    ~MGBondTreeItem() override;

    int GetGroupId() const { return m_groupId; }
    QString GetTypeName() const override { return QStringLiteral("粘结单元"); }
    void ShowContextMenu(const QPoint& globalPos) override;
    void OnCheckStateChanged() override { ShowByCheckState(); }
    void ApplyProperties() override;
    // Leaves the tree first, then deletes the group.
    void DeleteSelf() override;
    MGTreeItemBase* GetBondMaterialManager() const;

    void UpdateBondGroup();
    // Writes the statistics and the drawing floats into the item's map.
    void ShowStatistics(CBondGroupStatistics&& stats);
    // Statistics, then the view.
    void Refresh();
    void OnRename();
    // Deletes the group from the store once (the destructor calls it when nobody did).
    void ReleaseGroup();

private:
    MGBondManagerTreeItem* m_manager = nullptr;
    CPreModel* m_model = nullptr;
    int m_groupId = -1;
    bool m_released = false;
    std::unique_ptr<QMenu> m_menu;
};
