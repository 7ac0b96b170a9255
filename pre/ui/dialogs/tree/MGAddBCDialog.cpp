// MGAddBCDialog: the (name, type) picker of a disk free group's panel.
#include "MGAddBCDialog.h"

#include "DialogStyleSheet.h"
#include "TreeDialogParts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace TreeDialogParts;

// Builds a two-column list of tickable rows and hands the ticked ones back as a flat list of
// alternating texts. The caller fills it with SetBoundaryConditions, runs the dialog, then reads
// GetCheckedBoundaryConditions; the ticks in m_tree are the only state. OK accepts without a
// check, so an accepted dialog can still return an empty list.
MGAddBCDialog::MGAddBCDialog(QWidget* parent)
    : TreeDialogBase(parent, "MGAddBCDialog", kStandardDialogStyleSheet, BoxParent::None)
{
    setWindowTitle(tr("选择边界条件"));
    resize(400, 286);

    auto* column = new QVBoxLayout(this);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("treeWidget"));
    m_tree->setColumnCount(2);
    // The rows have no children, so the space for expand arrows is dropped.
    m_tree->setRootIsDecorated(false);
    m_tree->setHeaderLabels({tr("边界条件名称"), tr("边界条件类型")});
    column->addWidget(m_tree);

    // Created without a parent; addLayout below hands its ownership to column.
    auto* tickRow = new QHBoxLayout;
    QPushButton* tickAll = MakeButton(this, "PushButtonAddAll", tr("全选"));
    QPushButton* untickAll = MakeButton(this, "PushButtonReMoveAll", tr("全部不选"));
    tickRow->addWidget(tickAll);
    tickRow->addWidget(untickAll);
    tickRow->addStretch(1);
    column->addLayout(tickRow);

    auto* buttons = new QHBoxLayout;
    QPushButton* ok = MakeButton(this, "PushButtonOK", tr("添加边界条件"));
    QPushButton* cancel = MakeButton(this, "PushButtonCancel", tr("取消"));
    AddOkCancel(buttons, ok, cancel);
    column->addLayout(buttons);

    connect(tickAll, &QPushButton::clicked, this, [this] { SetAllChecked(true); });
    connect(untickAll, &QPushButton::clicked, this, [this] { SetAllChecked(false); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void MGAddBCDialog::SetHeaderLabels(const QString& first, const QString& second)
{
    m_tree->setHeaderLabels({first, second});
}

void MGAddBCDialog::SetBoundaryConditions(const QStringList& pairs)
{
    // The bound i + 1 keeps pairs[i + 1] in range: with 5 entries the rows use indexes 0-1 and
    // 2-3, and at i = 4 the test 5 < 5 ends the loop. An empty list never enters it.
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
    {
        // Passing m_tree to the constructor appends the row and makes the tree its owner.
        auto* row = new QTreeWidgetItem(m_tree, {pairs[i], pairs[i + 1]});
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        // Needed even for an unticked row, because the view draws a check box only once a check
        // state has been set.
        row->setCheckState(0, Qt::Unchecked);
    }
}

QStringList MGAddBCDialog::GetCheckedBoundaryConditions() const
{
    QStringList pairs;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
    {
        const QTreeWidgetItem* row = m_tree->topLevelItem(i);
        if (row->checkState(0) != Qt::Unchecked)
            pairs << row->text(0) << row->text(1);
    }
    return pairs;
}

void MGAddBCDialog::SetAllChecked(bool checked)
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        m_tree->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}
