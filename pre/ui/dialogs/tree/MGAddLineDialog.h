// MGAddLineDialog: ticks fixed-line and movable-line groups under the nodes "固定线单元" and
// "可动线单元". Ticking a node ticks its children; a node shows whether all, none or some of
// its children are ticked.
#pragma once

#include "TreeDialogBase.h"

#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

class MGAddLineDialog : public TreeDialogBase
{
    Q_OBJECT

public:
    explicit MGAddLineDialog(QWidget* parent = nullptr);

    // Each makes its node with one unticked child per name; an empty list makes no node. A
    // second call replaces the node of the first.
    void SetFixedLines(const QStringList& names);
    void SetMovableLines(const QStringList& names);
    // The ticked child names of each node, in child order (never the node's own text).
    QStringList GetCheckedFixedLines() const;
    QStringList GetCheckedMovableLines() const;

private:
    QTreeWidgetItem* MakeNode(QTreeWidgetItem* previous, const QString& text, const QStringList& names);
    void PropagateTicks(QTreeWidgetItem* item, int column);

    QTreeWidget* m_tree = nullptr;
    QTreeWidgetItem* m_fixedNode = nullptr;
    QTreeWidgetItem* m_movableNode = nullptr;
    bool m_propagating = false;
};
