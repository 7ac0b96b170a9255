// MGMoveSelectDisksDialog: displacement of the selected disks.
#include "MGMoveSelectDisksDialog.h"

#include "IPrompt.h"
#include "TreeDialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace TreeDialogParts;

// Asks for the X and Y displacement and shows a red warning that bonds of the moved disks are
// deleted. Both fields start at "0", so an untouched dialog passes CheckAndAccept and yields a
// zero move. The getters convert the text anew on each call and cannot report a failure, so read
// them after acceptance.
MGMoveSelectDisksDialog::MGMoveSelectDisksDialog(QWidget* parent)
    : TreeDialogBase(parent, "MGMoveSelectDisksDialog", nullptr, BoxParent::Dialog)
{
    setWindowTitle(tr("移动已选颗粒"));
    resize(320, 160);

    auto* column = new QVBoxLayout(this);
    m_moveX = AddSignedFieldRow(column, this, QStringLiteral("Move X:"), "lineEditMoveX", QStringLiteral("m"));
    m_moveY = AddSignedFieldRow(column, this, QStringLiteral("Move Y:"), "lineEditMoveY", QStringLiteral("m"));
    m_warning = MakeWarningLabel(this, tr("\u26A0\uFE0F 移动已选颗粒会删除对应的粘接单元"));
    column->addWidget(m_warning);
    column->addStretch(1);
    m_ok = MakeButton(this, "pushButtonOk", tr("确定"));
    m_cancel = MakeButton(this, "pushButtonCancel", tr("取消"));
    auto* buttons = new QHBoxLayout;
    AddOkCancel(buttons, m_ok, m_cancel);
    column->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &MGMoveSelectDisksDialog::CheckAndAccept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

double MGMoveSelectDisksDialog::GetMoveX() const { return m_moveX->text().toDouble(); }

double MGMoveSelectDisksDialog::GetMoveY() const { return m_moveY->text().toDouble(); }

void MGMoveSelectDisksDialog::CheckAndAccept()
{
    // An emptied field does not convert either and ends here. The message goes straight to
    // Prompt() as a warning, not through Refuse, which shows a critical box.
    if (!AllConvert({m_moveX, m_moveY}))
    {
        Prompt().Warning(tr("输入错误").toStdString(), tr("请输入有效的数字！").toStdString());
        return;
    }
    accept();
}
