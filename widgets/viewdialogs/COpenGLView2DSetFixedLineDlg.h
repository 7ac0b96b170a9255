// COpenGLView2DSetFixedLineDlg: fixed-line display (shown, width, colour), a member of the
// per-kind display dialogs that nothing opens; its values are plain members. The bolt dialog
// is this dialog under another title and check-box text.
//
// Like every member of the family the check box starts unticked while the flag starts true;
// the show slot inverts the flag and ticks the box to it, so an opener ticks the box first.
#pragma once

#include "CPromptSlot.h"
#include "ViewDisplayDialogParts.h"

#include <QColor>
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

class COpenGLView2DSetFixedLineDlg : public QDialog
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit COpenGLView2DSetFixedLineDlg(QWidget* parent = nullptr);

    // The colour chooser's prompt; not owned.
    void SetPrompt(IPrompt* prompt) { m_prompt.Set(prompt); }

    bool ShowFixedLine() const { return m_showFixedLine; }
    float FixedLineWidth() const { return m_fixedLineWidth; }
    QColor FixedLineColor() const { return m_fixedLineColor; }

    QCheckBox* ShowBox() const { return m_widgets.showBox; }
    QLineEdit* WidthEdit() const { return m_widgets.widthEdit; }
    QPushButton* ColorButton() const { return m_widgets.colorButton; }
    QPushButton* OkButton() const { return m_widgets.buttons.ok; }
    QPushButton* CancelButton() const { return m_widgets.buttons.cancel; }

protected:
    // The bolt dialog's form: its own title and check-box text, and its box may start ticked.
    COpenGLView2DSetFixedLineDlg(const QString& title, const QString& boxText, bool boxTicked, QWidget* parent);

private slots:
    void CheckBoxShowFixedLineChanged();
    void FixedLineColorChosen();

private:
    ViewDisplayDialog::LineDisplayWidgets m_widgets;
    bool m_showFixedLine = true;
    float m_fixedLineWidth = 1.0f;
    QColor m_fixedLineColor = Qt::red;
    CPromptSlot m_prompt;
};

Q_DECLARE_METATYPE(COpenGLView2DSetFixedLineDlg)
