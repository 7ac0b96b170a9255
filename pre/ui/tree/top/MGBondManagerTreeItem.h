// MGBondManagerTreeItem: the top node of the bond groups under the model root.
#pragma once

#include "MGTreeItemBase.h"

#include <QAction>
#include <QIcon>
#include <QMap>
#include <QString>

#include <vector>

class MGBondManagerTreeItem : public MGTreeItemBase
{
public:
    explicit MGBondManagerTreeItem(MGTreeItemBase* root) : MGTreeItemBase(root)
    {
        setText(0, QObject::tr("粘结单元"));
        setIcon(0, QIcon(QStringLiteral(":/Tree/Bond/Bond.svg")));
    }

    QString GetTypeName() const override { return QStringLiteral("粘结单元分组管理"); }
    // The node's actions keyed by text, shown in its menu and on the ribbon.
    const QMap<QString, QAction*>& GetActionMap() const { return m_actionMap; }
    // The view's mouse selections of this node's elements (routed by the root).
    void SelectByPoint(double, double, bool) {}
    void SelectByRectangle(double, double, double, double, bool) {}
    void SelectByCircle(double, double, double, bool) {}
    void SelectByPolygon(std::vector<double>&, bool) {}
    // Every bond group goes (the store was emptied).
    void OnAllRemoved() { ClearChildren(); }

private:
    QMap<QString, QAction*> m_actionMap;
};
