// MGSolverManagerTreeItem: the top node of the solver items under the model root. It creates
// conventional DDA solver items and particle-enlargement solver items, restores them from a
// saved project, and makes one DDA item per solver-settings record when a model file is loaded.
#pragma once

#include "MGTreeItemBase.h"
#include "VOREXPreObserver.h"

#include <QAction>
#include <QMap>
#include <QString>
#include <QVariantMap>

class QMenu;

class MGSolverManagerTreeItem : public MGTreeItemBase, public VOREXPreObserver
{
    Q_OBJECT

public:
    // Adds itself under the root and registers with the root's model (when the root stands in a
    // project widget).
    explicit MGSolverManagerTreeItem(MGTreeItemBase* root);
    ~MGSolverManagerTreeItem() override;

    QString GetTypeName() const override { return QStringLiteral("求解器管理"); }
    void ShowContextMenu(const QPoint& globalPos) override;
    // The node's actions keyed by their ribbon texts.
    const QMap<QString, QAction*>& GetActionMap() const { return m_actionMap; }

    // Restores a saved solver item under `parent`: GeoShowType 10 an enlargement item, 11 a DDA
    // item; any other map makes nothing (null).
    MGTreeItemBase* CreateSolverItem(MGTreeItemBase* parent, const QString& name, const QVariantMap& savedMap);

    // One DDA item per settings record of the model; existing children stay.
    void OnModelReloaded() override;

public slots:
    void AddDDASolver();
    void AddEnlargeSolver();

private:
    QMenu* m_menu = nullptr;
    QMap<QString, QAction*> m_actionMap;
};
