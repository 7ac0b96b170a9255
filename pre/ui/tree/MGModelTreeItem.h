// MGModelTreeItem: the root of the model tree: creates the ten top nodes, merges their actions
// for the ribbon, routes the view's mouse selections, keeps the project's global settings and
// shows the project file's name and unsaved-changes mark in its text.
#pragma once

#include "MGTreeItemBase.h"

#include <QAction>
#include <QMap>

#include <vector>

class MGBCTopTreeItem;
class MGBoltManagerTreeItem;
class MGBondManagerTreeItem;
class MGDiskSetTopTreeItem;
class MGFixedLineMangerTreeItem;
class MGGeoManagerTreeItem;
class MGJointMangerTreeItem;
class MGMaterialTopTreeItem;
class MGMovableLineMangerTreeItem;
class MGSolverManagerTreeItem;
class QMenu;
class QTreeWidget;

class MGModelTreeItem : public MGTreeItemBase
{
    Q_OBJECT

public:
    // Adds itself as the tree's top-level item, then builds the top nodes.
    explicit MGModelTreeItem(QTreeWidget* tree);
    ~MGModelTreeItem() override;

    MGGeoManagerTreeItem* GetGeoManager() const { return m_geoManager; }
    MGMaterialTopTreeItem* GetMaterialTop() const { return m_materialTop; }
    MGDiskSetTopTreeItem* GetDiskSetTop() const { return m_diskSetTop; }
    MGBCTopTreeItem* GetBCTop() const { return m_bcTop; }
    MGFixedLineMangerTreeItem* GetFixedLineManager() const { return m_fixedLineManager; }
    MGMovableLineMangerTreeItem* GetMovableLineManager() const { return m_movableLineManager; }
    MGBoltManagerTreeItem* GetBoltManager() const { return m_boltManager; }
    MGBondManagerTreeItem* GetBondManager() const { return m_bondManager; }
    MGSolverManagerTreeItem* GetSolverManager() const { return m_solverManager; }
    MGJointMangerTreeItem* GetJointManager() const { return m_jointManager; }

    QMap<QString, QAction*> GetActionMap() const;

    // The top node that receives selections of an element name ("Disk", "FixedLine",
    // "MovableLine", "RockBolt", "Bond", "Joint", compared exactly); null for any other name.
    MGTreeItemBase* SelectionReceiver(const QString& elementName) const;
    void SelectByPoint(const QString& elementName, double x, double y, bool add);
    void SelectByRectangle(const QString& elementName, double x1, double y1, double x2, double y2, bool add);
    void SelectByCircle(const QString& elementName, double cx, double cy, double r, bool add);
    void SelectByPolygon(const QString& elementName, std::vector<double>& edges, bool add);

    // Empties the tree before a project or model file is loaded.
    void ResetModel();
    void SetModelFilePath(const QString& path);
    void SetModifiedMark(bool modified);
    QString GetFileName() const { return m_fileName; }
    void ImportModelFile();

    void ShowContextMenu(const QPoint& globalPos) override;
    QString GetTypeName() const override;

private:
    void ClearSettings();

    QMenu* m_menu = nullptr;
    MGGeoManagerTreeItem* m_geoManager = nullptr;
    MGMaterialTopTreeItem* m_materialTop = nullptr;
    MGDiskSetTopTreeItem* m_diskSetTop = nullptr;
    MGBCTopTreeItem* m_bcTop = nullptr;
    MGFixedLineMangerTreeItem* m_fixedLineManager = nullptr;
    MGMovableLineMangerTreeItem* m_movableLineManager = nullptr;
    MGBoltManagerTreeItem* m_boltManager = nullptr;
    MGBondManagerTreeItem* m_bondManager = nullptr;
    MGSolverManagerTreeItem* m_solverManager = nullptr;
    MGJointMangerTreeItem* m_jointManager = nullptr;
    QString m_fileName;
};
