// MGMaterialTopTreeItem: the top node of the materials under the model root.
#pragma once

#include "MGTreeItemBase.h"

#include <QAction>
#include <QIcon>
#include <QMap>
#include <QString>

class MGMaterialTopTreeItem : public MGTreeItemBase
{
public:
    explicit MGMaterialTopTreeItem(MGTreeItemBase* root) : MGTreeItemBase(root)
    {
        setText(0, QObject::tr("材料属性"));
        setIcon(0, QIcon(QStringLiteral(":/Tree/Material/Material.svg")));
    }

    QString GetTypeName() const override { return QStringLiteral("Default"); }
    // The node's actions keyed by text, shown in its menu and on the ribbon.
    const QMap<QString, QAction*>& GetActionMap() const { return m_actionMap; }
    // Empties the node when a project is opened.
    void ClearAll() { ClearChildren(); }

private:
    QMap<QString, QAction*> m_actionMap;
};
