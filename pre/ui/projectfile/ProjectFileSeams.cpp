// ProjectFileSeams: the stand-in for the line-group managers' CreateGroupFromSegments.
#include "ProjectFileSeams.h"

LineGroupMaker DefaultLineGroupMaker()
{
    return [](MGModelTreeItem*, ELineGroupKind, const QList<float>&) { return false; };
}

LineGroupMaker& LineGroupSeam()
{
    static LineGroupMaker maker = DefaultLineGroupMaker();
    return maker;
}
