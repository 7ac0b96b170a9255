// MGAddBCDialog: ticks (name, type) rows in a two-column list: the boundary conditions of a
// disk free group, or with other column titles its no-interlock joints. Pairs go in and come
// out flat, name and type alternating.
#pragma once

#include "TreeDialogBase.h"

#include <QStringList>

class QTreeWidget;

class MGAddBCDialog : public TreeDialogBase
{
    Q_OBJECT

public:
    explicit MGAddBCDialog(QWidget* parent = nullptr);

    void SetHeaderLabels(const QString& first, const QString& second);
    // Appends one unticked row per whole pair; a trailing entry without its partner is ignored.
    void SetBoundaryConditions(const QStringList& pairs);
    // Name and type of every ticked row, in row order.
    QStringList GetCheckedBoundaryConditions() const;

private:
    void SetAllChecked(bool checked);

    QTreeWidget* m_tree = nullptr;
};
