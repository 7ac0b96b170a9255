// MGMergeDialog: the merge picker of the group managers.
#include "MGMergeDialog.h"

#include "DialogStyleSheet.h"
#include "NumberFieldValidators.h"
#include "TreeDialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace TreeDialogParts;

// Lets the user collect groups to merge and name the result. Items travel between the available
// and merge lists: the two buttons move the whole selection, a double click moves one item, and
// both ways end in MoveItem, which takes the item out of its source. The widgets hold all the
// state, so GetMergeGroups and GetMergedName read whatever they show at the time of the call. OK
// goes through CheckAndAccept, which closes the dialog only when the name and the number of groups
// pass.
MGMergeDialog::MGMergeDialog(QWidget* parent)
    : TreeDialogBase(parent, "MGMergeDialog", kStandardDialogStyleSheet, BoxParent::None),
      m_errorStyleSheet(QString::fromLatin1(kErrorLineEditStyleSheet))
{
    setWindowTitle(QStringLiteral("Dialog"));
    resize(484, 306);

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
    right->addWidget(MakeLabel(this, "label_4", tr("待合并组")));
    m_merge = MakeMultiSelectionList(this, "listWidgetMergeGroup");
    right->addWidget(m_merge);
    lists->addLayout(left);
    lists->addLayout(middle);
    lists->addLayout(right);
    column->addLayout(lists);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(MakeLabel(this, "label_5", tr("合并后组名：")));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("lineEdit"));
    nameRow->addWidget(m_name, 1);
    column->addLayout(nameRow);

    auto* buttons = new QHBoxLayout;
    QPushButton* ok = MakeButton(this, "PushButtonOK", tr("确定"));
    QPushButton* cancel = MakeButton(this, "PushButtonCancel", tr("取消"));
    AddOkCancel(buttons, ok, cancel);
    column->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, &MGMergeDialog::AddSelectedGroups);
    connect(remove, &QPushButton::clicked, this, &MGMergeDialog::RemoveSelectedGroups);
    connect(m_name, &QLineEdit::textChanged, this, &MGMergeDialog::UpdateNameStyle);
    // The signal hands over the double-clicked item itself, so that item moves even when other
    // rows are selected.
    connect(m_available, &QListWidget::itemDoubleClicked, this, &MGMergeDialog::AddGroupItem);
    connect(m_merge, &QListWidget::itemDoubleClicked, this, &MGMergeDialog::RemoveGroupItem);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &MGMergeDialog::CheckAndAccept);
}

void MGMergeDialog::SetAvailableGroups(const QStringList& names) { SetListTexts(m_available, names); }

// setText emits textChanged when the text really changes, so a proposed name goes through
// UpdateNameStyle just like a typed one.
void MGMergeDialog::SetMergedName(const QString& name) { m_name->setText(name); }

QStringList MGMergeDialog::GetMergeGroups() const { return ListTexts(m_merge); }

// CheckAndAccept tests this same trimmed value, so the name that was checked is the name the
// caller reads: " A " gives "A".
QString MGMergeDialog::GetMergedName() const { return m_name->text().trimmed(); }

void MGMergeDialog::AddSelectedGroups() { MoveSelectedItems(m_available, m_merge); }

void MGMergeDialog::RemoveSelectedGroups() { MoveSelectedItems(m_merge, m_available); }

void MGMergeDialog::AddGroupItem(QListWidgetItem* item) { MoveItem(m_available, m_merge, item); }

void MGMergeDialog::RemoveGroupItem(QListWidgetItem* item) { MoveItem(m_merge, m_available, item); }

// textChanged also delivers the new text, but the slot drops it and lets the style helper work on
// the field itself.
void MGMergeDialog::UpdateNameStyle() { UpdateRequiredFieldStyle(m_name, m_errorStyleSheet); }

void MGMergeDialog::CheckAndAccept()
{
    // The trimmed name: a name of blanks only would make a group without a name.
    if (GetMergedName().isEmpty())
    {
        Refuse(tr("合并后组名为空"));
        return;
    }
    // Counts every row of the merge list, whether selected or not. One row is refused and two
    // pass; the name check comes first, so an empty dialog reports only the missing name.
    if (m_merge->count() < 2)
    {
        Refuse(tr("待合并组数量小于2"));
        return;
    }
    accept();
}
