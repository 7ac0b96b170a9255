// MGMessageWidget: the message window.
#include "MGMessageWidget.h"

#include <QDateTime>
#include <QGridLayout>
#include <QTextEdit>

// Keeps a running log in one read-only text box that fills the widget. AppendMessage puts the
// current time before each text, and CleanTextEdit empties the box and then logs the title line
// through AppendMessage.
MGMessageWidget::MGMessageWidget(QWidget* parent) : QWidget(parent)
{
    m_textEdit = new QTextEdit(this);
    m_textEdit->setReadOnly(true);
    setWindowTitle(tr("消息窗口"));
    // The box must exist by now, as this writes the first line into it.
    CleanTextEdit();
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_textEdit, 0, 0);
}

void MGMessageWidget::AppendMessage(const QString& text)
{
    m_textEdit->append(QLatin1Char('[') + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                       QStringLiteral(" ]:  ") + text);
}

void MGMessageWidget::CleanTextEdit()
{
    m_textEdit->clear();
    AppendMessage(QString::fromLatin1(kTitleLine));
}

QString MGMessageWidget::PlainText() const { return m_textEdit->toPlainText(); }
