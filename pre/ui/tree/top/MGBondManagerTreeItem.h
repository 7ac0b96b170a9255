// MGBondManagerTreeItem: the node "粘结单元" under the model root. It mirrors the bond store as
// one item per bond group after the micro-crack node (always child 0) and carries the bond
// operations: geometric selection, select all, invert, clear, new group from the selection,
// merge, cutting with line geometry, deleting, showing and hiding.
#pragma once

#include "MGTreeItemBase.h"
#include "VOREXPreObserver.h"

#include <QAction>
#include <QMap>
#include <QString>

#include <memory>
#include <vector>

class CPreModel;
class CustomIconStyle;
class MGBondTreeItem;
class MGCrackTreeItem;
class MGModelTreeItem;
class QMenu;

class MGBondManagerTreeItem : public MGTreeItemBase, public VOREXPreObserver
{
    Q_OBJECT

public:
    explicit MGBondManagerTreeItem(MGModelTreeItem* root);
    ~MGBondManagerTreeItem() override;

    QString GetTypeName() const override { return QStringLiteral("粘结单元分组管理"); }
    void ShowContextMenu(const QPoint& globalPos) override;
    // Removes every bond-group item (each deleting its group); the micro-crack node stays.
    void RemoveAllChildren() override;
    const QMap<QString, QAction*>& GetActionMap() const { return m_actionMap; }
    MGCrackTreeItem* GetCrackItem() const { return m_crack; }
    MGModelTreeItem* GetRoot() const;
    CPreModel* Model() const { return m_model; }

    std::vector<MGTreeItemBase*> GetBondGroupItems() const;
    std::vector<MGTreeItemBase*> GetCheckedGroupItems() const;

    // The view's mouse selections (routed by the root); add false deselects.
    void SelectByPoint(double x, double y, bool add);
    void SelectByRectangle(double x1, double y1, double x2, double y2, bool add);
    void SelectByCircle(double cx, double cy, double r, bool add);
    void SelectByPolygon(const std::vector<double>& xy, bool add);

    void BondSelectedDisks(const std::vector<int>& diskIds);
    // Refreshes every group, deleting the items of groups left without bonds, then the cracks.
    void RefreshGroups();
    void AddMissingGroupItems();

    void SelectByGeometry();
    void CutBondsByGeometry();
    void SelectAllBonds();
    void InvertBondSelection();
    void ClearSelectedBonds();
    void NewGroupFromSelection();
    void MergeGroups();
    void DeleteSelectedBonds();

    void OnModelReloaded() override;
    void OnAllRemoved() override;
    void OnDataChanged() override;
    void OnError(int code, const std::string& text) override;
    void OnGroupCreated(int groupId) override;

private:
    template <class Op> void ForCheckedGroups(Op op);
    void Refuse(const QString& text);
    void EmptyGroups(bool tellView);

    CPreModel* m_model = nullptr;
    bool m_refreshing = false;
    std::unique_ptr<CustomIconStyle> m_iconStyle;
    std::unique_ptr<QMenu> m_menu;
    MGCrackTreeItem* m_crack = nullptr;
    QMap<QString, QAction*> m_actionMap;
};
