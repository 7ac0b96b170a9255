// COpenGLView2DSetBackgroundDlg: background colour of a 2D view, a member of the per-kind
// display dialogs that nothing opens; its value is a plain member.
#pragma once

#include "CPromptSlot.h"
#include "ViewDisplayDialogParts.h"

#include <QColor>
#include <QDialog>

class QPushButton;

class COpenGLView2DSetBackgroundDlg : public QDialog
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit COpenGLView2DSetBackgroundDlg(QWidget* parent = nullptr);

    // The colour chooser's prompt; not owned.
    void SetPrompt(IPrompt* prompt) { m_prompt.Set(prompt); }

    QColor BackgroundColor() const { return m_backgroundColor; }

    QPushButton* ColorButton() const { return m_colorButton; }
    QPushButton* OkButton() const { return m_buttons.ok; }
    QPushButton* CancelButton() const { return m_buttons.cancel; }

private slots:
    void BackgroundColorChosen();

private:
    QPushButton* m_colorButton = nullptr;
    ViewDisplayDialog::OkCancel m_buttons;
    QColor m_backgroundColor = Qt::red;
    CPromptSlot m_prompt;
};

Q_DECLARE_METATYPE(COpenGLView2DSetBackgroundDlg)
