// MGMessageWidget: the message window, the log of every tree and panel operation.
//
// Each line reads "[yyyy-MM-dd hh:mm:ss ]:  " followed by the text. The first line names the
// program; CleanTextEdit starts the log again with it.
#pragma once

#include <QWidget>

class QTextEdit;

class MGMessageWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char* kTitleLine = "KELMORATH.2D-Pre V1.1";

    explicit MGMessageWidget(QWidget* parent = nullptr);

    void AppendMessage(const QString& text);
    QString PlainText() const;

public slots:
    void CleanTextEdit();

private:
    QTextEdit* m_textEdit = nullptr;
};
