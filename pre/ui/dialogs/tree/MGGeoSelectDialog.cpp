// MGGeoSelectDialog: the geometric-selection picker of the group managers.
#include "MGGeoSelectDialog.h"

#include "DialogStyleSheet.h"
#include "TreeDialogParts.h"

#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace TreeDialogParts;

// Lets the user sort names between an available and a chosen list and pick whether the choice adds
// to or removes from a selection. SetAvailableGroups fills the left list; the buttons move the
// highlighted rows and a double click moves a single one, in either direction. CheckAndAccept
// requires at least one chosen row, after which the caller reads GetSelectedGroups and
// IsAddSelection.
MGGeoSelectDialog::MGGeoSelectDialog(QWidget* parent)
    : TreeDialogBase(parent, "MGGeoSelectDialog", kStandardDialogStyleSheet, BoxParent::None)
{
    setWindowTitle(QStringLiteral("Dialog"));
    resize(526, 353);

    auto* column = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(MakeLabel(this, "label_3", tr("可用组")));
    m_available = MakeMultiSelectionList(this, "listWidgetAllGroup");
    left->addWidget(m_available);
    auto* middle = new QVBoxLayout;
    QPushButton* add = MakeButton(this, "pushButtonAdd", tr("添加"));
    QPushButton* remove = MakeButton(this, "pushButtonRemove", tr("移除"));
    middle->addStretch(1);
    middle->addWidget(add);
    middle->addWidget(remove);
    middle->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(MakeLabel(this, "label_4", tr("待选择组")));
    m_chosen = MakeMultiSelectionList(this, "listWidgetMergeGroup");
    right->addWidget(m_chosen);
    lists->addLayout(left);
    lists->addLayout(middle);
    lists->addLayout(right);
    column->addLayout(lists);

    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(MakeLabel(this, "label_5", tr("选择方式：")));
    m_mode = new QComboBox(this);
    m_mode->setObjectName(QStringLiteral("comboBox"));
    // IsAddSelection relies on the adding mode being the first entry; reordering these would
    // invert its answer.
    m_mode->addItems({tr("增选"), tr("弃选")});
    m_mode->setCurrentIndex(0);
    modeRow->addWidget(m_mode, 1);
    column->addLayout(modeRow);

    auto* buttons = new QHBoxLayout;
    QPushButton* ok = MakeButton(this, "PushButtonOK", tr("确定"));
    QPushButton* cancel = MakeButton(this, "PushButtonCancel", tr("取消"));
    AddOkCancel(buttons, ok, cancel);
    column->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, [this] { MoveSelectedItems(m_available, m_chosen); });
    connect(remove, &QPushButton::clicked, this, [this] { MoveSelectedItems(m_chosen, m_available); });
    // Passes on the clicked item itself, so other highlighted rows are not part of this move.
    connect(m_available, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { MoveItem(m_available, m_chosen, item); });
    connect(m_chosen, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { MoveItem(m_chosen, m_available, item); });
    connect(ok, &QPushButton::clicked, this, &MGGeoSelectDialog::CheckAndAccept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Fills the left list only; names already moved to the chosen list stay there.
void MGGeoSelectDialog::SetAvailableGroups(const QStringList& names) { SetListTexts(m_available, names); }

// Takes every row of the right list, highlighted or not: being in that list is what counts as
// chosen.
QStringList MGGeoSelectDialog::GetSelectedGroups() const { return ListTexts(m_chosen); }

bool MGGeoSelectDialog::IsAddSelection() const { return m_mode->currentIndex() == 0; }

void MGGeoSelectDialog::CheckAndAccept()
{
    // Counts rows in the right list, so names merely highlighted on the left do not satisfy it.
    if (m_chosen->count() < 1)
    {
        Refuse(tr("几何数量小于1"));
        return;
    }
    qDebug() << "geometric selection with" << m_chosen->count() << "geometry items";
    accept();
}
