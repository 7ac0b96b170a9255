// The boundary-condition items of the model tree: one item per condition of types 4 to 14 in the
// model's boundary-condition store, kept under the "边界条件" node (MGBCTopTreeItem).
//
// The store is the truth: an item holds the condition's id ("BCID") and mirrors its values in the
// property map as display texts (BCKindTable.h). The property panels edit the map and call
// ApplyProperties, which writes the map back into the store; the items check no values. An item's
// text is the condition's name. Destroying an item that has an owner removes its condition.
//
// The eleven kinds share MGBCTreeItem, which does everything from the kind's table row; each kind
// keeps its own class so that the tree and the panels can tell them apart.
#pragma once

#include "MGTreeItemBase.h"

struct BCKindSpec;
class CBoundaryConditionBase;
class CPreBoundaryConditionStore;
class IPrompt;
class MGBCTopTreeItem;
class QAction;
class QMenu;

class MGBCTreeItem : public MGTreeItemBase
{
    Q_OBJECT

public:
    ~MGBCTreeItem() override;

    void ShowContextMenu(const QPoint& globalPos) override;
    QString GetTypeName() const override;
    // Writes the map into the condition with the map's "BCID".
    void ApplyProperties() override;

    int GetConditionId() const;
    const BCKindSpec& GetKind() const { return m_kind; }
    QMenu* GetContextMenu() const { return m_menu; }
    // The condition in the store; null for an item without owner.
    CBoundaryConditionBase* GetCondition() const;
    // Lets go of the store: the item no longer reaches its condition, and its destruction removes
    // nothing (for items left over from a store whose content was replaced).
    void ForgetCondition() { m_store = nullptr; }

protected:
    // Attaches the item under the owner (when given) and names it. A negative conditionId creates a
    // condition of the kind with its creation values in the store; any other adopts the store's
    // condition with that id unchanged. Then fills the map, builds the menu and hands the item to
    // the view, which makes it current.
    MGBCTreeItem(int typeId, MGBCTopTreeItem* owner, const QString& name, int conditionId);
    // "导出" of the time-table kinds; null for the others.
    QAction* GetExportAction() const { return m_exportAction; }
    // The prompt of the window holding the item; null outside a window.
    IPrompt* GetPrompt() const;

private:
    void BuildMenu();
    void OnRename();

    QMenu* m_menu = nullptr;
    MGBCTopTreeItem* m_owner = nullptr;
    const BCKindSpec& m_kind;
    // The owner's store, kept so that the destructor reaches it after the item left the tree.
    CPreBoundaryConditionStore* m_store = nullptr;
    QAction* m_exportAction = nullptr;
};

#define VOREX_BC_ITEM_CLASS(ClassName, TypeId)                                                                         \
    class ClassName final : public MGBCTreeItem                                                                        \
    {                                                                                                                  \
    public:                                                                                                            \
        ClassName(MGBCTopTreeItem* owner, const QString& name, int conditionId)                                        \
            : MGBCTreeItem(TypeId, owner, name, conditionId)                                                           \
        {                                                                                                              \
        }                                                                                                              \
    };

VOREX_BC_ITEM_CLASS(MGInitDisplacementTreeItem, 4)
VOREX_BC_ITEM_CLASS(MGInitVelocityTreeItem, 5)
VOREX_BC_ITEM_CLASS(MGInitPointLoadTreeItem, 6)
VOREX_BC_ITEM_CLASS(MGGravityLoadTreeItem, 7)
VOREX_BC_ITEM_CLASS(MGConstantPointLoadTreeItem, 8)
VOREX_BC_ITEM_CLASS(MGConstantDistributionLoadTreeItem, 9)
VOREX_BC_ITEM_CLASS(MGPointDisplacementConstraintTreeItem, 10)
VOREX_BC_ITEM_CLASS(MGDirectionalConstraintTreeItem, 11)
VOREX_BC_ITEM_CLASS(MGTimeDependentVelocityTreeItem, 13)
VOREX_BC_ITEM_CLASS(MGNonReflectingBoundaryTreeItem, 14)

#undef VOREX_BC_ITEM_CLASS

// The time-dependent load, whose "导出" writes its condition to a time-table file.
class MGTimeDependentLoadTreeItem final : public MGBCTreeItem
{
    Q_OBJECT

public:
    MGTimeDependentLoadTreeItem(MGBCTopTreeItem* owner, const QString& name, int conditionId);

    // Writes the store's direction and table to a .TimeLoad file the user chooses. An empty table
    // is refused with "无荷载数据"; a file that cannot be written is reported in a critical box.
    void ExportTimeTable();
};
