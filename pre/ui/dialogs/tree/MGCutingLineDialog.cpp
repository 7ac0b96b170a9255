// MGCutingLineDialog: the cutting-line picker of the bond manager.
#include "MGCutingLineDialog.h"

#include "DialogStyleSheet.h"
#include "TreeDialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace TreeDialogParts;

// Offers a list of names to tick and closes with OK only when at least one is ticked. SetLines
// fills the list before the dialog runs, CheckAndAccept guards the OK button, and GetCheckedLines
// serves both that guard and the caller afterwards.
MGCutingLineDialog::MGCutingLineDialog(QWidget* parent)
    : TreeDialogBase(parent, "MGCutingLineDialog", kStandardDialogStyleSheet, BoxParent::None)
{
    setWindowTitle(QStringLiteral("Dialog"));
    resize(278, 277);

    auto* column = new QVBoxLayout(this);
    column->addWidget(MakeLabel(this, "label_3", tr("切割线")));
    m_lines = MakeMultiSelectionList(this, "listWidgetAllGroup");
    column->addWidget(m_lines);
    auto* buttons = new QHBoxLayout;
    QPushButton* ok = MakeButton(this, "PushButtonOK", tr("确定"));
    QPushButton* cancel = MakeButton(this, "PushButtonCancel", tr("取消"));
    AddOkCancel(buttons, ok, cancel);
    column->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &MGCutingLineDialog::CheckAndAccept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void MGCutingLineDialog::SetLines(const QStringList& names)
{
    // AppendCheckableItems adds to what is there, so without this a second call would keep the old
    // names and their ticks.
    m_lines->clear();
    AppendCheckableItems(m_lines, names);
}

QStringList MGCutingLineDialog::GetCheckedLines() const { return CheckedListTexts(m_lines); }

void MGCutingLineDialog::CheckAndAccept()
{
    if (GetCheckedLines().isEmpty())
    {
        Refuse(tr("未选择切割线"));
        // Leaves before accept(), so the refusal does not close the dialog with an accepted
        // result.
        return;
    }
    accept();
}
