// ProjectFileSeams: the calls of the project file and of the geometry items' generation actions
// into tree nodes that are not part of this tree yet (solver items, the line-group managers, the
// disk groups). Each goes through one replaceable function here, so the callers stay as they will
// be; the defaults are the smallest stand-ins.
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <vector>

class MGModelTreeItem;
class MGSolverManagerTreeItem;

// The line-group managers that take a geometry outline.
enum class ELineGroupKind
{
    FixedLine,
    MovableLine,
    Bolt,
    Joint,
};

struct CTreeSeams
{
    // Rebuilds a saved solver item under the solver manager.
    std::function<void(MGSolverManagerTreeItem*, const QString&, const QVariantMap&)> createSolverItem;
    // One new line group of the kind from x1, y1, x2, y2 per segment; false when nothing was made.
    std::function<bool(MGModelTreeItem*, ELineGroupKind, const QList<float>&)> createLineGroup;
    // One new disk material group from x, y, r triples; false when nothing was made.
    std::function<bool(MGModelTreeItem*, const std::vector<double>&)> addDisksAsMaterialGroup;
};

// The seams in use (tests may replace members and must put the defaults back).
CTreeSeams& TreeSeams();
CTreeSeams DefaultTreeSeams();

inline void CreateSavedSolverItem(MGSolverManagerTreeItem* manager, const QString& text, const QVariantMap& map)
{
    TreeSeams().createSolverItem(manager, text, map);
}
