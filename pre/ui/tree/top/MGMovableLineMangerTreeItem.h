// MGMovableLineMangerTreeItem: "可动线", the manager of the movable-line groups under the model root
// (the shared line-group design, MGLineGroupManagerTreeItem.h). Its "导出可动线" action stays in
// the action map only (a group is exported from its own item). Merges and new groups that would
// put start-to-end lines (起点到终点) together with lines of another mode ask first; a merge takes
// the movement of the last chosen group not in that mode, and ends without a material.
#pragma once

#include "MGLineGroupManagerTreeItem.h"

class MGMovableLineMangerTreeItem : public MGLineGroupManagerTreeItem
{
    Q_OBJECT

public:
    explicit MGMovableLineMangerTreeItem(MGModelTreeItem* root);

protected:
    MGLineGroupTreeItem* MakeGroupItem(const QString& name, int groupId) override;
    void AfterMerge(int groupId) override;
    bool PrepareMerge(std::vector<MGLineGroupTreeItem*>& chosen) override;
    bool ConfirmMoveToNewGroup(const std::vector<MGLineGroupTreeItem*>& groups) override;

private:
    // The warning with OK and Cancel; true for OK.
    bool AskToMixStartToEnd(const QString& text);
};
