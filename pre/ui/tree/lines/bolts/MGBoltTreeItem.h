// MGBoltTreeItem: one bolt group under "杆单元", edited in the rock-bolt panel ("锚杆"). Beyond
// the shared group keys it shows the group's material ("MatId") and "OldBolt" false. Its
// "导出" entry does nothing: groups are exported together from the manager.
//
// MGOldBoltTreeItem: "历史锚杆数据", the bolts carried over from a finished run. It stands for no
// store group; its "VertData" holds five values per drawn piece, the fifth being the record's
// state value. Destroying it clears the carried-over bolts from the store, unless detached.
#pragma once

#include "MGLineGroupTreeItem.h"

class MGBoltManagerTreeItem;

class MGBoltTreeItem : public MGLineGroupTreeItem
{
    Q_OBJECT

public:
    MGBoltTreeItem(MGBoltManagerTreeItem* parent, const QString& name, int groupId);

    void UpdateBoltGroup() { UpdateGroup(); }
    // The group takes "MatId"; the drawing is rebuilt from the store and, with the display keys,
    // reaches the view. "MatId" keeps what the panel wrote.
    void ApplyProperties() override;
    void OnExport() override {}

protected:
    void UpdateKindKeys(const std::vector<const CPreLineSegment*>& elements) override;
};

class MGOldBoltTreeItem : public MGTreeItemBase
{
    Q_OBJECT

public:
    explicit MGOldBoltTreeItem(MGBoltManagerTreeItem* parent);
    ~MGOldBoltTreeItem() override;

    void ShowContextMenu(const QPoint& globalPos) override;
    void OnCheckStateChanged() override { ShowByCheckState(); }
    QString GetTypeName() const override { return QStringLiteral("锚杆"); }
    // There is no group: the drawing is rebuilt from the carried-over bolts and reaches the view
    // with the display keys.
    void ApplyProperties() override;

    void UpdateOldBoltGroup();
    // Renames the item only.
    void OnRename() { Rename(); }
    // The item no longer stands for the store's carried-over bolts.
    void Detach() { m_detached = true; }

private:
    MGBoltManagerTreeItem* m_manager = nullptr;
    QMenu* m_menu = nullptr;
    bool m_detached = false;
};
