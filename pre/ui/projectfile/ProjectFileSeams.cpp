// ProjectFileSeams: the geometry items' line groups, each made by the manager of its kind.
#include "ProjectFileSeams.h"

#include "tree/MGModelTreeItem.h"
#include "tree/top/MGBoltManagerTreeItem.h"
#include "tree/top/MGFixedLineMangerTreeItem.h"
#include "tree/top/MGJointMangerTreeItem.h"
#include "tree/top/MGMovableLineMangerTreeItem.h"

// Builds a stateless callable that picks the manager from the root on each call, so one maker
// serves every window's tree.
LineGroupMaker DefaultLineGroupMaker()
{
    return [](MGModelTreeItem* root, ELineGroupKind kind, const QList<float>& xyxy) {
        // One segment takes four floats, so a list of 0 to 3 values holds no whole segment and is
        // turned away before any manager is reached.
        if (root == nullptr || xyxy.size() < 4)
            return false;
        switch (kind)
        {
        case ELineGroupKind::FixedLine: root->GetFixedLineManager()->CreateGroupFromSegments(xyxy); return true;
        case ELineGroupKind::Joint: root->GetJointManager()->CreateGroupFromSegments(xyxy); return true;
        case ELineGroupKind::MovableLine: root->GetMovableLineManager()->CreateGroupFromSegments(xyxy); return true;
        case ELineGroupKind::Bolt: root->GetBoltManager()->CreateGroupFromSegments(xyxy); return true;
        }
        // Reached only by a value outside the four enumerators, since each case returns.
        return false;
    };
}

LineGroupMaker& LineGroupSeam()
{
    // Built on the first call and shared from then on; returning a reference lets an assignment
    // change every later CreateLineGroupFromSegments.
    static LineGroupMaker maker = DefaultLineGroupMaker();
    return maker;
}
