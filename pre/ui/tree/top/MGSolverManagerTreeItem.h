// MGSolverManagerTreeItem: the top node of the solver settings under the model root.
#pragma once

#include "MGTreeItemBase.h"

#include <QAction>
#include <QIcon>
#include <QMap>
#include <QString>

class MGSolverManagerTreeItem : public MGTreeItemBase
{
public:
    explicit MGSolverManagerTreeItem(MGTreeItemBase* root) : MGTreeItemBase(root)
    {
        setText(0, QObject::tr("求解器管理"));
        setIcon(0, QIcon(QStringLiteral(":/Tree/SolverManager.svg")));
    }

    QString GetTypeName() const override { return QStringLiteral("求解器管理"); }
    // The node's actions keyed by text, shown in its menu and on the ribbon.
    const QMap<QString, QAction*>& GetActionMap() const { return m_actionMap; }

private:
    QMap<QString, QAction*> m_actionMap;
};
