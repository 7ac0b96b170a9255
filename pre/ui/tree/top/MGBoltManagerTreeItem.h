// MGBoltManagerTreeItem: "杆单元", the manager of the bolt groups under the model root (the shared
// line-group design, MGLineGroupManagerTreeItem.h). Beside the group items it may hold one
// MGOldBoltTreeItem, "历史锚杆数据", which draws the bolts carried over from a finished run: they
// belong to no group, and every selection, merge, move and export passes the item by, while the
// merge's and the geometric selection's checks count it. A merged group keeps the material of
// its first bolt.
#pragma once

#include "MGLineGroupManagerTreeItem.h"

class MGOldBoltTreeItem;

class MGBoltManagerTreeItem : public MGLineGroupManagerTreeItem
{
    Q_OBJECT

public:
    explicit MGBoltManagerTreeItem(MGModelTreeItem* root);

    // The first child standing for the carried-over bolts, or null.
    MGOldBoltTreeItem* FindOldBoltItem() const;

    void OnModelReloaded() override;
    void OnDataChanged() override;

protected:
    MGLineGroupTreeItem* MakeGroupItem(const QString& name, int groupId) override;
    void AfterMerge(int groupId) override;
    int ExtraCountedChildren(bool shownOnly) const override;
};
