// MGBCTopTreeItem: the top node of the boundary conditions under the model root.
#pragma once

#include "MGTreeItemBase.h"

#include <QAction>
#include <QIcon>
#include <QMap>
#include <QString>

class MGBCTopTreeItem : public MGTreeItemBase
{
public:
    explicit MGBCTopTreeItem(MGTreeItemBase* root) : MGTreeItemBase(root)
    {
        setText(0, QObject::tr("边界条件"));
        setIcon(0, QIcon(QStringLiteral(":/Tree/Boundary.svg")));
    }

    QString GetTypeName() const override { return QStringLiteral("Default"); }
    // The node's actions keyed by text, shown in its menu and on the ribbon.
    const QMap<QString, QAction*>& GetActionMap() const { return m_actionMap; }

private:
    QMap<QString, QAction*> m_actionMap;
};
