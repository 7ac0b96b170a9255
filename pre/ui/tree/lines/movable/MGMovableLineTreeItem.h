// MGMovableLineTreeItem: one movable-line group under "可动线", edited in the movable-line panel
// ("可动线"). Beyond the shared group keys it shows the group's material entry and the movement
// settings of its first line (MovableLineMotion.h), and applies the panel's keys to every line.
#pragma once

#include "MGLineGroupTreeItem.h"

class MGMovableLineMangerTreeItem;

class MGMovableLineTreeItem : public MGLineGroupTreeItem
{
    Q_OBJECT

public:
    MGMovableLineTreeItem(MGMovableLineMangerTreeItem* parent, const QString& name, int groupId);

    void UpdateMovableLineGroup() { UpdateGroup(); }
    // Material, mode, time window and load of the map to every line of the group; then the
    // map shows what the store holds and the view is told.
    void ApplyProperties() override;

protected:
    void UpdateKindKeys(const std::vector<const CPreLineSegment*>& elements) override;
};
