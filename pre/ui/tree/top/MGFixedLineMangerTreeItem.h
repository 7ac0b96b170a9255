// MGFixedLineMangerTreeItem: "固定线", the manager of the fixed-line groups under the model root
// (the shared line-group design, MGLineGroupManagerTreeItem.h). A merged group takes the material the
// store records for it.
#pragma once

#include "MGLineGroupManagerTreeItem.h"

class MGFixedLineMangerTreeItem : public MGLineGroupManagerTreeItem
{
    Q_OBJECT

public:
    explicit MGFixedLineMangerTreeItem(MGModelTreeItem* root);

protected:
    MGLineGroupTreeItem* MakeGroupItem(const QString& name, int groupId) override;
    void AfterMerge(int groupId) override;
};
