// MGLineGroupManagerTreeItem: the shared design of the line-element
// branches (fixed lines, joints, bolts, movable lines). A manager sits under the root, observes
// its kind's store and holds one checked group item per store group; its twelve actions
// (import, export, geometric selection, select all, invert, clear, selection to a new group,
// merge, delete selected, delete all, show all, hide all) and the group item's rename, export and
// delete act on the store through the kind's record (LineGroupKinds.h).
//
// A group item's check box means both "drawn" and "takes part in every selection and group
// operation". An item stands for exactly one store group: new groups take a name free both
// among the manager's children and in the store, and destroying an item deletes its group with
// its elements from the store, unless the item was detached (its group merged away or replaced
// by a load).
#pragma once

#include "LineGroupKinds.h"
#include "MGTreeItemBase.h"
#include "VOREXPreObserver.h"

#include <QAction>
#include <QMap>
#include <QString>

#include <filesystem>
#include <functional>
#include <vector>

class CPreModel;
class MGLineGroupTreeItem;
class MGModelTreeItem;
class QMenu;

class MGLineGroupManagerTreeItem : public MGTreeItemBase, public VOREXPreObserver
{
    Q_OBJECT

public:
    // Destroys its group items first (each deletes its group while the manager is whole).
    ~MGLineGroupManagerTreeItem() override;

    const CLineGroupKind& Kind() const { return m_kind; }
    CPreModel* GetModel() const { return m_model; }

    void ShowContextMenu(const QPoint& globalPos) override;
    QString GetTypeName() const override;

    // A copy of the action map (key: the action's text).
    QMap<QString, QAction*> GetActionMap() const { return m_actionMap; }
    // Two texts per child, in child order: its text and its "GroupId".
    QStringList GetGroupList() const;

    // The view's selections of this kind, on the participating groups.
    void SelectByCircle(double cx, double cy, double r, bool add);
    void SelectByPoint(double x, double y, bool add);
    void SelectByPolygon(std::vector<double>& edges, bool add);
    void SelectByRectangle(double x1, double y1, double x2, double y2, bool add);

    // A new group from segments (x1, y1, x2, y2 each); fewer than four numbers make nothing.
    void CreateGroupFromSegments(const QList<float>& xyxy);

    // The handlers of the twelve actions (delete all, show all and hide all are the base's). A
    // kind may replace the export and the merge (bolts and movable lines differ there).
    void OnImport();
    virtual void OnExport();
    void OnGeoSelect();
    void OnSelectAll();
    void OnInvertSelection();
    void OnClearSelection();
    void OnSelectedToNewGroup();
    virtual void OnMerge();
    void OnDeleteSelected();

    // The first base + n (n = 1, 2, ...) that no child and no store group holds.
    QString FreeGroupName(const QString& base) const;
    // Writes to the file through `write`, then tells the user: the notice (title, text) only
    // when the file was written; a critical box "错误" for an extension without a format or a
    // failure reported by the store during the call. True when written.
    bool ExportAndReport(const std::filesystem::path& path, const std::function<void()>& write,
                         const QString& noticeTitle, const QString& noticeText);

    // --- store notifications ---
    void OnModelReloaded() override;
    void OnDataChanged() override;
    void OnError(int code, const std::string& text) override;
    // An import's remark (what a DXF import passed over) becomes a log line.
    void OnNotice(const std::string& text) override;
    void OnGroupCreated(int groupId) override;

protected:
    MGLineGroupManagerTreeItem(MGModelTreeItem* root, const CLineGroupKind& kind);

    // The context menu (a kind may take an action out of it; the action map keeps it).
    QMenu* Menu() const { return m_menu; }
    // The group item of this kind (constructed, drawn and made current).
    virtual MGLineGroupTreeItem* MakeGroupItem(const QString& name, int groupId) = 0;
    // After a merge filled the new group.
    virtual void AfterMerge(int groupId) { (void)groupId; }
    // After CreateGroupFromSegments filled the new group.
    virtual void AfterSegmentsAdded(int groupId) { (void)groupId; }
    // Children that are no group item but count in the merge's and the geometric selection's
    // checks (`shownOnly`: only those shown).
    virtual int ExtraCountedChildren(bool shownOnly) const
    {
        (void)shownOnly;
        return 0;
    }
    // After the merge dialog: may reorder the chosen groups or stop the merge (false) before
    // anything changed.
    virtual bool PrepareMerge(std::vector<MGLineGroupTreeItem*>& chosen)
    {
        (void)chosen;
        return true;
    }
    // Before selected elements of these groups move into a new group: false stops it.
    virtual bool ConfirmMoveToNewGroup(const std::vector<MGLineGroupTreeItem*>& groups)
    {
        (void)groups;
        return true;
    }

    // Group items in child order; `participating` keeps those that take part in selections.
    std::vector<MGLineGroupTreeItem*> GroupItems(bool participating) const;
    // Refreshes and redraws the items.
    void Refresh(const std::vector<MGLineGroupTreeItem*>& items);
    void Refuse(const QString& text);

private:
    // Runs op on every participating group, then refreshes and redraws each once.
    void ForEachParticipating(const std::function<void(CPreModel&, int)>& op);
    std::vector<int> SelectedIdsOfParticipating() const;
    // Takes the items out of the tree and the view and destroys them without touching their
    // groups.
    void DropDetached(const std::vector<MGLineGroupTreeItem*>& items);

    const CLineGroupKind& m_kind;
    CPreModel* m_model = nullptr;
    QMenu* m_menu = nullptr;
    QMap<QString, QAction*> m_actionMap;
    // Failures the store reported during an export call.
    int m_errorsDuringCall = 0;
    bool m_errorShownDuringCall = false;
};
