// MGMaterialTopTreeItem: "材料属性", the top node of the materials under the model root. Below it
// the four fixed managers (disk, line, bond, bar element), then the LBM managers in the order
// they were made. It owns the create actions the ribbon shows (keyed by text) and registers the
// fixed managers with their stores.
#pragma once

#include "MGTreeItemBase.h"

#include <QAction>
#include <QList>
#include <QMap>
#include <QString>

class CPreModel;
class MGBoltMaterialManagerTreeItem;
class MGBondMaterialManagerTreeItem;
class MGDiskMaterialManagerTreeItem;
class MGLBMMaterialManagerTreeItem;
class MGLineMaterialManagerTreeItem;
class MGModelTreeItem;
class QMenu;

class MGMaterialTopTreeItem : public MGTreeItemBase
{
public:
    // Built as the root's next child; the model is reached through the root's tree.
    explicit MGMaterialTopTreeItem(MGModelTreeItem* root);
    // Destroys the branch first, so every material removes its record while the node is whole.
    ~MGMaterialTopTreeItem() override;

    MGDiskMaterialManagerTreeItem* GetDiskMaterialManager() const { return m_diskManager; }
    MGLineMaterialManagerTreeItem* GetLineMaterialManager() const { return m_lineManager; }
    MGBondMaterialManagerTreeItem* GetBondMaterialManager() const { return m_bondManager; }
    MGBoltMaterialManagerTreeItem* GetBoltMaterialManager() const { return m_boltManager; }
    // The LBM managers, in child order.
    QList<MGLBMMaterialManagerTreeItem*> GetLBMManagers() const;

    // A copy of the action map (key: the action's text).
    QMap<QString, QAction*> GetActionMap() const { return m_actionMap; }

    // Before a project or model is loaded: empties and hides the four fixed managers and
    // deletes the LBM managers, each material removing its record before the stores refill.
    // Asks and logs nothing.
    void ClearAll();
    // Deletes every LBM manager with its materials; their records are removed, or left alone
    // when the store's content was already replaced under them.
    void RemoveLBMManagers(bool removeRecords);

    void ShowContextMenu(const QPoint& globalPos) override;
    void ApplyProperties() override {}

    // "创建LBM流体材料": the first "LBM材料分组" child (made when there is none) creates a material.
    void OnCreateLBMMaterial();
    // "删除所有材料": asks about the node's children; on Yes empties and hides the four fixed
    // managers. LBM managers stay.
    void OnDeleteAllMaterials();

private:
    // RemoveAllChildren on the disk, line, bond and bar-element managers, in this order, then
    // hides them.
    void EmptyFixedManagers();

    QMenu* m_menu = nullptr;
    QMap<QString, QAction*> m_actionMap;
    MGDiskMaterialManagerTreeItem* m_diskManager = nullptr;
    MGLineMaterialManagerTreeItem* m_lineManager = nullptr;
    MGBondMaterialManagerTreeItem* m_bondManager = nullptr;
    MGBoltMaterialManagerTreeItem* m_boltManager = nullptr;
    CPreModel* m_model = nullptr;
};
