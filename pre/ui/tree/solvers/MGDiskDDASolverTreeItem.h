// MGDiskDDASolverTreeItem: a conventional DDA solver item under the solver manager. Its property
// map holds every setting of one run (see DDASolverItemMap.h); its menu exports the solver task.
// The settings it owns by value hold the values of the last export attempt that passed the
// item's own checks, not the current map.
#pragma once

#include "MGTreeItemBase.h"

#include "CPreDiskDDASolverSettings.h"
#include "SolverItemCommon.h"

#include <QStringList>

#include <optional>

class QMenu;

class MGDiskDDASolverTreeItem : public MGTreeItemBase
{
    Q_OBJECT

public:
    // A new item with default settings.
    MGDiskDDASolverTreeItem(MGTreeItemBase* parent, const QString& name);
    // An item restored from a saved map (taken as it is; the settings are filled at export).
    MGDiskDDASolverTreeItem(MGTreeItemBase* parent, const QString& name, const QVariantMap& savedMap);
    // An item made from settings the model holds.
    MGDiskDDASolverTreeItem(MGTreeItemBase* parent, const QString& name, const CPreDiskDDASolverSettings& settings);
    ~MGDiskDDASolverTreeItem() override;

    void ShowContextMenu(const QPoint& globalPos) override;
    void OnCheckStateChanged() override { ShowByCheckState(); }
    QString GetTypeName() const override { return QStringLiteral("常规DDA求解器"); }

    const CPreDiskDDASolverSettings& GetSettings() const { return m_settings; }

    // Rebuilds VertData from the area keys and, unless the item is being built, redraws it.
    void UpdateCalculationAreaOutline();

    // The group tables of the solver panel, read from the model's stores: three texts per disk
    // group (kind "材料组" or "自由组", name, GroupId), two per line group (name, GroupId).
    QStringList GetDiskGroupList() const;
    QStringList GetFixedLineGroups() const;
    QStringList GetMovableLineGroups() const;

    // The checks before an export; the first failure is shown in a box and answers false. When
    // they pass, the settings are written from the map and the model is checked.
    bool CheckBeforeExport();

public slots:
    // Asks for a ".Sol2" file and has the model write the task to it.
    void ExportSolverTask();

private:
    void InitItem(MGTreeItemBase* parent, const QString& name);

    QMenu* m_menu = nullptr;
    CPreDiskDDASolverSettings m_settings;
    bool m_building = false;
};
