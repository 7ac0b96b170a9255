// ReNameDialog: asks for a node's new text.
#include "ReNameDialog.h"

#include "IPrompt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Lays out a line edit with two buttons and lets only an acceptable name close the dialog as
// accepted. The ok button leads to OnOk, which checks the text and either warns and stays open or
// accepts; cancel rejects directly. The caller sets the starting text and taken names before
// running the dialog, then reads GetText.
ReNameDialog::ReNameDialog(IPrompt& prompt, QWidget* parent) : QDialog(parent), m_prompt(prompt)
{
    auto* column = new QVBoxLayout(this);
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(new QLabel(tr("新名:"), this));
    m_lineEdit = new QLineEdit(this);
    m_lineEdit->setObjectName(QStringLiteral("lineEdit"));
    textRow->addWidget(m_lineEdit);
    column->addLayout(textRow);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    auto* ok = new QPushButton(tr("确定"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    auto* cancel = new QPushButton(tr("取消"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    buttonRow->addWidget(ok);
    buttonRow->addWidget(cancel);
    column->addLayout(buttonRow);
    setFixedWidth(400);
    connect(ok, &QPushButton::clicked, this, &ReNameDialog::OnOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ReNameDialog::SetText(const QString& text) { m_lineEdit->setText(text); }

QString ReNameDialog::GetText() const { return m_lineEdit->text().trimmed(); }

// Checks the trimmed text, so blanks alone count as empty and " A1 " clashes with a taken "A1".
// The comparison is case-sensitive.
void ReNameDialog::OnOk()
{
    const QString text = GetText();
    if (text.isEmpty())
    {
        m_prompt.Warning(tr("提示").toStdString(), tr("输入字符为空").toStdString());
        return;
    }
    if (m_takenNames != nullptr && m_takenNames->contains(text))
    {
        m_prompt.Warning(tr("提示").toStdString(), tr("存在重复的标签").toStdString());
        return;
    }
    accept();
}
