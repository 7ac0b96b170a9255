// ProjectFileSeams: the geometry items' line groups. Fixed lines and joints go to their managers;
// the movable-line and bolt managers do not take segments yet, so those make nothing.
#include "ProjectFileSeams.h"

#include "tree/MGModelTreeItem.h"
#include "tree/top/MGFixedLineMangerTreeItem.h"
#include "tree/top/MGJointMangerTreeItem.h"

LineGroupMaker DefaultLineGroupMaker()
{
    return [](MGModelTreeItem* root, ELineGroupKind kind, const QList<float>& xyxy) {
        if (root == nullptr || xyxy.size() < 4)
            return false;
        switch (kind)
        {
        case ELineGroupKind::FixedLine:
            root->GetFixedLineManager()->CreateGroupFromSegments(xyxy);
            return true;
        case ELineGroupKind::Joint:
            root->GetJointManager()->CreateGroupFromSegments(xyxy);
            return true;
        case ELineGroupKind::MovableLine:
        case ELineGroupKind::Bolt:
            break;
        }
        return false;
    };
}

LineGroupMaker& LineGroupSeam()
{
    static LineGroupMaker maker = DefaultLineGroupMaker();
    return maker;
}
