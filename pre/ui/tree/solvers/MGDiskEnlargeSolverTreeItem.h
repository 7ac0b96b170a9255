// MGDiskEnlargeSolverTreeItem: a particle-enlargement solver item under the solver manager. Its
// property map is its whole state (see EnlargeSolverItemMap.h): the region to fill, the
// fractures, the radius distribution, the generated disks and the run settings. It generates
// and clears the initial disks and exports the ".RUD2" task.
#pragma once

#include "MGTreeItemBase.h"

#include "EnlargeItemMap.h"

#include <cstdint>
#include <optional>

class MGGeoManagerTreeItem;
class QMenu;

class MGDiskEnlargeSolverTreeItem : public MGTreeItemBase
{
    Q_OBJECT

public:
    MGDiskEnlargeSolverTreeItem(MGTreeItemBase* parent, const QString& name);
    // An item restored from a saved map (taken as it is).
    MGDiskEnlargeSolverTreeItem(MGTreeItemBase* parent, const QString& name, const QVariantMap& savedMap);
    ~MGDiskEnlargeSolverTreeItem() override;

    void ShowContextMenu(const QPoint& globalPos) override;
    void OnCheckStateChanged() override { ShowByCheckState(); }
    QString GetTypeName() const override { return QStringLiteral("颗粒放大-DDA求解器"); }

    // The geometry manager of the tree the item stands in (item, solver manager, root); null
    // outside such a tree.
    MGGeoManagerTreeItem* GetGeoManager() const;

    // Fills the chosen region with initial disks and redraws them. The generation runs on a worker
    // thread behind a busy bar with a cancel button; a cancel (status Cancelled) changes nothing
    // and is logged. Otherwise, unless the outcome is Generated, a critical box "错误" shows the
    // reason; a refusal changes nothing. The seed is for tests; without it the engine is seeded
    // from std::random_device.
    EnlargeMapGenerationOutcome GenerateDisks(std::optional<std::uint32_t> seed = std::nullopt);
    // Removes the disks (Disk, DiskNum, VertData) and redraws; every other key stays.
    void ClearDisks();

    // The first failed check shows a critical box "错误" and answers false.
    bool CheckBeforeExport();

public slots:
    // Asks for a ".RUD2" file and writes the task to it.
    void ExportRUD2File();

private:
    void InitItem(MGTreeItemBase* parent, const QString& name);

    QMenu* m_menu = nullptr;
};
