// MGJointMangerTreeItem: "节理", the manager of the joint groups under the model root (the
// shared line-group design, MGLineGroupManagerTreeItem.h). Groups made from segments get the joint
// parameters 1e9, 0.3 and width 0.
#pragma once

#include "MGLineGroupManagerTreeItem.h"

class MGJointMangerTreeItem : public MGLineGroupManagerTreeItem
{
    Q_OBJECT

public:
    explicit MGJointMangerTreeItem(MGModelTreeItem* root);

protected:
    MGLineGroupTreeItem* MakeGroupItem(const QString& name, int groupId) override;
    void AfterSegmentsAdded(int groupId) override;
};
