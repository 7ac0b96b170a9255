// ReNameDialog: asks for a node's new text; refuses a blank text and a sibling's text.
#pragma once

#include <QDialog>
#include <QSet>

class IPrompt;
class QLineEdit;

class ReNameDialog : public QDialog
{
    Q_OBJECT

public:
    // Warnings go through the prompt, which must outlive the dialog.
    explicit ReNameDialog(IPrompt& prompt, QWidget* parent = nullptr);

    void SetText(const QString& text);
    // The trimmed text of the line edit.
    QString GetText() const;
    // Texts the dialog refuses; null: no such check. Not owned.
    void SetTakenNames(const QSet<QString>* names) { m_takenNames = names; }

private:
    void OnOk();

    QLineEdit* m_lineEdit = nullptr;
    const QSet<QString>* m_takenNames = nullptr;
    IPrompt& m_prompt;
};
