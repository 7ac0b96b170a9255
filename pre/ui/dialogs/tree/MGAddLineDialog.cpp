// MGAddLineDialog: the line-group picker of a disk free group's panel.
#include "MGAddLineDialog.h"

#include "DialogStyleSheet.h"
#include "TreeDialogParts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace TreeDialogParts;

namespace
{
// Lets the user tick names under up to two parent nodes and returns the ticked names of each node
// separately. The setters build the nodes through MakeNode, and the getters read them back through
// CheckedChildTexts, which answers a node that was never made with an empty list. Each change of a
// tick passes through PropagateTicks, which keeps a node and its children in agreement. OK accepts
// whatever is ticked, even nothing.
QStringList CheckedChildTexts(const QTreeWidgetItem* node)
{
    QStringList texts;
    if (node == nullptr)
        return texts;
    for (int i = 0; i < node->childCount(); ++i)
    {
        const QTreeWidgetItem* child = node->child(i);
        if (child->checkState(0) != Qt::Unchecked)
            texts << child->text(0);
    }
    return texts;
}
} // namespace

MGAddLineDialog::MGAddLineDialog(QWidget* parent)
    : TreeDialogBase(parent, "MGAddLineDialog", kStandardDialogStyleSheet, BoxParent::None)
{
    setWindowTitle(tr("选择线单元"));
    resize(400, 300);

    auto* column = new QVBoxLayout(this);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("treeWidget"));
    m_tree->setColumnCount(1);
    m_tree->setHeaderLabels({QStringLiteral("1")});
    column->addWidget(m_tree);

    auto* buttons = new QHBoxLayout;
    QPushButton* ok = MakeButton(this, "PushButtonOK", tr("添加线单元"));
    QPushButton* cancel = MakeButton(this, "PushButtonCancel", tr("取消"));
    AddOkCancel(buttons, ok, cancel);
    column->addLayout(buttons);

    // Connected before any node exists, so the changes MakeNode makes while it fills the tree
    // reach PropagateTicks as well.
    connect(m_tree, &QTreeWidget::itemChanged, this, &MGAddLineDialog::PropagateTicks);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void MGAddLineDialog::SetFixedLines(const QStringList& names)
{
    m_fixedNode = MakeNode(m_fixedNode, tr("固定线单元"), names);
}

void MGAddLineDialog::SetMovableLines(const QStringList& names)
{
    m_movableNode = MakeNode(m_movableNode, tr("可动线单元"), names);
}

QStringList MGAddLineDialog::GetCheckedFixedLines() const { return CheckedChildTexts(m_fixedNode); }

QStringList MGAddLineDialog::GetCheckedMovableLines() const { return CheckedChildTexts(m_movableNode); }

QTreeWidgetItem* MGAddLineDialog::MakeNode(QTreeWidgetItem* previous, const QString& text, const QStringList& names)
{
    // An empty list leaves an earlier node, its children and their ticks as they are.
    if (names.isEmpty())
        return previous;
    // The item's destructor takes it and its children out of the tree. The caller's member dangles
    // until the new node is returned, so PropagateTicks, which runs in between, must not use
    // m_fixedNode or m_movableNode.
    delete previous;
    // Appended at the end of the tree, so a replaced node moves below the other one.
    auto* node = new QTreeWidgetItem(m_tree, {text});
    node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
    for (const QString& name : names)
    {
        auto* child = new QTreeWidgetItem(node, {name});
        child->setFlags(child->flags() | Qt::ItemIsUserCheckable);
        child->setCheckState(0, Qt::Unchecked);
    }
    node->setCheckState(0, Qt::Unchecked);
    return node;
}

void MGAddLineDialog::PropagateTicks(QTreeWidgetItem* item, int column)
{
    // The changes below raise itemChanged again; they must not re-enter.
    if (column != 0 || item == nullptr || m_propagating)
        return;
    m_propagating = true;
    if (item->childCount() > 0)
    {
        const Qt::CheckState state = item->checkState(0);
        // A partly ticked node has no single state to hand down; copying it would wipe out the
        // children's own ticks.
        if (state != Qt::PartiallyChecked)
        {
            for (int i = 0; i < item->childCount(); ++i)
                item->child(i)->setCheckState(0, state);
        }
    }
    else if (QTreeWidgetItem* parent = item->parent())
    {
        // Recounts all siblings instead of tracking changes. With 3 children of which 2 are
        // ticked, ticked = 2 and unticked = 1; neither equals 3, so the node becomes partly
        // ticked.
        int ticked = 0;
        int unticked = 0;
        for (int i = 0; i < parent->childCount(); ++i)
        {
            const Qt::CheckState state = parent->child(i)->checkState(0);
            ticked += state == Qt::Checked ? 1 : 0;
            unticked += state == Qt::Unchecked ? 1 : 0;
        }
        const int all = parent->childCount();
        parent->setCheckState(0,
                              ticked == all ? Qt::Checked : (unticked == all ? Qt::Unchecked : Qt::PartiallyChecked));
    }
    // Every path that sets the flag must get here, otherwise later ticks would no longer spread.
    m_propagating = false;
}
