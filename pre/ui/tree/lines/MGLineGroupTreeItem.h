// MGLineGroupTreeItem: one group of a line-element kind under its manager
// (MGLineGroupManagerTreeItem.h). Its check box means "drawn" and "takes part in the manager's
// selections and group operations"; its keys show the group's statistics; destroying it deletes
// its group with its elements from the store, unless it was detached.
#pragma once

#include "LineGroupKinds.h"
#include "MGTreeItemBase.h"

#include <vector>

class CPreModel;
class MGLineGroupManagerTreeItem;
class QMenu;

class MGLineGroupTreeItem : public MGTreeItemBase
{
    Q_OBJECT

public:
    // Deletes its group from the store unless detached.
    ~MGLineGroupTreeItem() override;

    MGLineGroupManagerTreeItem* GetManager() const { return m_manager; }
    int GroupId() const { return m_groupId; }
    // The item no longer stands for a store group; its destruction leaves the store alone.
    void Detach() { m_detached = true; }

    void ShowContextMenu(const QPoint& globalPos) override;
    void OnCheckStateChanged() override { ShowByCheckState(); }
    QString GetTypeName() const override;
    // Whether the group takes part in the selections and group operations: checked.
    virtual bool TakesPartInSelections() const;

    // Refreshes the statistics keys from the store (count, ranges, "VertData", the kind's keys).
    void UpdateGroup();
    // Refreshes only what the view draws and the panel shows of the elements (count, ranges,
    // "VertData"), leaving the kind's keys as the panel wrote them: a restore from an undo
    // snapshot, which holds no "VertData", must still leave the group drawn as the store holds it.
    void UpdateDrawing();

    void OnRename();
    virtual void OnExport();

protected:
    MGLineGroupTreeItem(MGLineGroupManagerTreeItem* manager, const QString& name, int groupId);
    // The end of every kind's constructor: the first refresh, then drawn and made current.
    void FinishConstruction();
    // The kind's own keys from the group's elements (ascending id, possibly none).
    virtual void UpdateKindKeys(const std::vector<const CPreLineSegment*>& elements) { (void)elements; }
    CPreModel* Model() const { return m_model; }
    // The group's elements in the store (ascending id, possibly none).
    std::vector<const CPreLineSegment*> Elements() const;

private:
    void WriteElementKeys(const std::vector<const CPreLineSegment*>& elements);

    const CLineGroupKind& m_kind;
    MGLineGroupManagerTreeItem* m_manager = nullptr;
    CPreModel* m_model = nullptr;
    QMenu* m_menu = nullptr;
    int m_groupId = -1;
    bool m_detached = false;
};
