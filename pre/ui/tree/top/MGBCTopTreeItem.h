// MGBCTopTreeItem: the "边界条件" node under the model root. It creates conditions of the eleven
// kinds the tree shows (MGBCTreeItems.h) in the model's boundary-condition store, imports
// time-dependent loads and velocities from time-table files, rebuilds its items after a model was
// loaded, and deletes them all on request. Conditions of types 0 to 3 (among them the reserved
// ids -1 and -2) get no item and are never touched here.
#pragma once

#include "MGTreeItemBase.h"
#include "VOREXPreObserver.h"

#include <QAction>
#include <QMap>
#include <QString>

#include <memory>

class CPreBoundaryConditionStore;
class CustomIconStyle;
class MGBCTreeItem;
class MGModelTreeItem;
class QMenu;

class MGBCTopTreeItem : public MGTreeItemBase, public VOREXPreObserver
{
    Q_OBJECT

public:
    // Appends the node under the root and registers it with the store of the root's model.
    explicit MGBCTopTreeItem(MGTreeItemBase* root);
    ~MGBCTopTreeItem() override;

    void ShowContextMenu(const QPoint& globalPos) override;
    // The eleven creation actions keyed by text, shown on the ribbon.
    const QMap<QString, QAction*>& GetActionMap() const { return m_actionMap; }
    QMenu* GetContextMenu() const { return m_menu; }
    // The store of the model; null for a node outside a project widget.
    CPreBoundaryConditionStore* GetStore() const { return m_store; }

    // Creates a condition of the kind (4 to 14) with its creation values and its item, named with
    // the kind's name base and the first free number. Null for another type id.
    MGBCTreeItem* CreateCondition(int typeId);
    // Asks for a time-table file and creates a time-dependent load (velocity) from it; a file
    // that does not read is reported under "文件错误" and creates nothing.
    void ImportTimeLoadFile();
    void ImportTimeVelocityFile();

    // Builds one item per condition of types 4 to 14, in ascending id order.
    void OnModelReloaded() override;

private:
    void BuildActions();
    void ImportTimeTableFile(int typeId);

    std::unique_ptr<CustomIconStyle> m_menuStyle;
    QMenu* m_menu = nullptr;
    QMap<QString, QAction*> m_actionMap;
    CPreBoundaryConditionStore* m_store = nullptr;
};
