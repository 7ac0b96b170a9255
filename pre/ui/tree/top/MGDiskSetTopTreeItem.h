// MGDiskSetTopTreeItem: the top node of the disk groups under the model root.
#pragma once

#include "MGTreeItemBase.h"

#include <QAction>
#include <QIcon>
#include <QMap>
#include <QString>

#include <vector>

class MGDiskSetTopTreeItem : public MGTreeItemBase
{
public:
    explicit MGDiskSetTopTreeItem(MGTreeItemBase* root) : MGTreeItemBase(root)
    {
        setText(0, QObject::tr("散体颗粒"));
        setIcon(0, QIcon(QStringLiteral(":/Tree/Disk/DiskManager.svg")));
    }

    QString GetTypeName() const override { return QStringLiteral("散体圆盘"); }
    // The node's actions keyed by text, shown in its menu and on the ribbon.
    const QMap<QString, QAction*>& GetActionMap() const { return m_actionMap; }
    // The view's mouse selections of this node's elements (routed by the root).
    void SelectByPoint(double, double, bool) {}
    void SelectByRectangle(double, double, double, double, bool) {}
    void SelectByCircle(double, double, double, bool) {}
    void SelectByPolygon(std::vector<double>&, bool) {}
    // Empties the node when a project is opened.
    void ClearAll() { ClearChildren(); }

private:
    QMap<QString, QAction*> m_actionMap;
};
