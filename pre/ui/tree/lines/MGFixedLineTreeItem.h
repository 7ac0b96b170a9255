// MGFixedLineTreeItem: one fixed-line group under "固定线". Beyond the shared group keys it shows
// the group's line material ("MatId"), which its panel edits.
#pragma once

#include "MGLineGroupTreeItem.h"

class MGFixedLineMangerTreeItem;
class MGLineMaterialManagerTreeItem;

class MGFixedLineTreeItem : public MGLineGroupTreeItem
{
    Q_OBJECT

public:
    MGFixedLineTreeItem(MGFixedLineMangerTreeItem* parent, const QString& name, int groupId);

    void UpdateFixedLineGroup() { UpdateGroup(); }
    // The panel's hook: the group takes "MatId", then the item is refreshed and redrawn.
    void ApplyProperties() override;
    // The line materials the panel offers; null outside a whole tree.
    MGLineMaterialManagerTreeItem* GetLineMaterialManager() const;

protected:
    void UpdateKindKeys(const std::vector<const CPreLineSegment*>& elements) override;
};
