// ProjectFileSeams: the geometry items' calls into the line-group managers. They go through one
// replaceable function here; the default hands the outline to the manager of the kind.
#pragma once

#include <QList>

#include <functional>

class MGModelTreeItem;

// The line-group managers that take a geometry outline.
enum class ELineGroupKind
{
    FixedLine,
    MovableLine,
    Bolt,
    Joint,
};

// One new line group of the kind from x1, y1, x2, y2 per segment; false when nothing was made.
using LineGroupMaker = std::function<bool(MGModelTreeItem*, ELineGroupKind, const QList<float>&)>;

// The maker in use (tests may replace it and must put the default back).
LineGroupMaker& LineGroupSeam();
LineGroupMaker DefaultLineGroupMaker();

inline bool CreateLineGroupFromSegments(MGModelTreeItem* root, ELineGroupKind kind, const QList<float>& xyxy)
{
    return LineGroupSeam()(root, kind, xyxy);
}
