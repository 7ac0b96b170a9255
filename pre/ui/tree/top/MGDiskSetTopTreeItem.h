// MGDiskSetTopTreeItem: the node "散体颗粒" under the model root, the user's entry to the disks:
// it holds the material-group node and the free-group node, offers the disk operations in its
// menu and on the ribbon, routes the view's mouse selections of disks to the ticked groups, adds
// packed disks as a material group and lists the groups for the solver item.
#pragma once

#include "MGTreeItemBase.h"

#include <QAction>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CPreModel;
class CustomIconStyle;
class MGDiskFreeGroupTopTreeItem;
class MGDiskGroupTreeItem;
class MGDiskMaterialGroupTopTreeItem;
class MGModelTreeItem;
class QMenu;

class MGDiskSetTopTreeItem : public MGTreeItemBase
{
    Q_OBJECT

public:
    explicit MGDiskSetTopTreeItem(MGModelTreeItem* root);
    ~MGDiskSetTopTreeItem() override;

    QString GetTypeName() const override { return QStringLiteral("散体圆盘"); }
    void ShowContextMenu(const QPoint& globalPos) override;
    // The node's actions keyed by text, shown in its menu and on the ribbon.
    const QMap<QString, QAction*>& GetActionMap() const { return m_actionMap; }
    MGDiskMaterialGroupTopTreeItem* GetMaterialGroupNode() const { return m_materialNode; }
    MGDiskFreeGroupTopTreeItem* GetFreeGroupNode() const { return m_freeNode; }
    MGModelTreeItem* GetRoot() const;
    CPreModel* Model() const { return m_model; }

    // The view's mouse selections (routed by the root); add false deselects.
    void SelectByPoint(double x, double y, bool add);
    void SelectByRectangle(double x1, double y1, double x2, double y2, bool add);
    void SelectByCircle(double cx, double cy, double r, bool add);
    void SelectByPolygon(std::vector<double>& outline, bool add);

    // The selected disks of the ticked groups, ascending, each once.
    std::vector<int> GetSelectedDiskIds() const;
    // "材料组"/"自由组", name, id for every group, material groups first.
    QStringList GetDiskGroupList() const;
    // x, y, r triples become a new material group with its item.
    void AddDisksAsMaterialGroup(const std::vector<double>& xyr);
    // Empties both group nodes before a project is read.
    void ClearAll();

    void OnImportDisks();
    void OnExportDisks();
    void OnRepairFloatingDisks();
    void OnGeoSelectDisks();
    void OnSelectAllDisks();
    void OnInvertSelection();
    void OnClearSelection();
    void AddSelectedDisksToNewGroup(bool freeGroup);
    void OnBondSelectedDisks();
    void OnMoveSelectedDisks();
    void OnRotateSelectedDisks();
    void OnDeleteSelectedDisks();
    void OnDeleteAllDisks();
    void OnShowAllDisks();
    void OnHideAllDisks();

private:
    // True (after the refusal "颗粒数量为0") when the store holds no disk.
    bool RefuseWithoutDisks();
    void Refuse(const QString& text);
    // Runs the operation on every ticked group (material groups first) and refreshes each.
    template <class MaterialOp, class FreeOp> void ForCheckedGroups(MaterialOp materialOp, FreeOp freeOp);
    // After moving disks: bond groups, then the ticked material groups and every free group.
    void AfterDisksMoved();

    CPreModel* m_model = nullptr;
    std::unique_ptr<CustomIconStyle> m_iconStyle;
    std::unique_ptr<QMenu> m_menu;
    QMap<QString, QAction*> m_actionMap;
    MGDiskMaterialGroupTopTreeItem* m_materialNode = nullptr;
    MGDiskFreeGroupTopTreeItem* m_freeNode = nullptr;
};
