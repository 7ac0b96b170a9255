// TreeDialogBase: what the small modal dialogs of the model tree and the panels share: the
// dialog's object name, the Fusion style with a dialog style sheet, and the prompt through
// which a refused OK is reported.
//
// Callers create a dialog without a parent, give it their prompt (SetPrompt; by default a Qt
// prompt), run it through their dialog runner and read it only when it was accepted.
#pragma once

#include "CPromptSlot.h"

#include <QDialog>

class IPrompt;

class TreeDialogBase : public QDialog
{
    Q_OBJECT

public:
    // The prompt of the message boxes (and file dialogs); not owned, must outlive the dialog.
    // Null restores the dialog's own Qt prompt.
    void SetPrompt(IPrompt* prompt) { m_prompt.Set(prompt); }

protected:
    // Where the own Qt prompt puts its boxes: without a parent window or over the dialog.
    enum class BoxParent
    {
        None,
        Dialog,
    };

    // `styleSheet` null: the Fusion style alone.
    TreeDialogBase(QWidget* parent, const char* objectName, const char* styleSheet, BoxParent boxParent);

    IPrompt& Prompt() { return m_prompt.Get(); }
    // The refusal of a check on OK: a critical box "错误" with the text; the dialog stays open.
    void Refuse(const QString& text);

private:
    CPromptSlot m_prompt;
};
