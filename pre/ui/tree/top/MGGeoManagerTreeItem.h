// MGGeoManagerTreeItem: the top node of the geometry items under the model root.
#pragma once

#include "MGTreeItemBase.h"

#include <QAction>
#include <QIcon>
#include <QMap>
#include <QString>

class MGGeoManagerTreeItem : public MGTreeItemBase
{
public:
    explicit MGGeoManagerTreeItem(MGTreeItemBase* root) : MGTreeItemBase(root)
    {
        setText(0, QObject::tr("几何管理"));
        setIcon(0, QIcon(QStringLiteral(":/Tree/Geo/GeometryManager.svg")));
    }

    QString GetTypeName() const override { return QStringLiteral("Default"); }
    // The node's actions keyed by text, shown in its menu and on the ribbon.
    const QMap<QString, QAction*>& GetActionMap() const { return m_actionMap; }

private:
    QMap<QString, QAction*> m_actionMap;
};
