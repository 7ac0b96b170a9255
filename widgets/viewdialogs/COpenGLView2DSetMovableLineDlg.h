// COpenGLView2DSetMovableLineDlg: movable-line display (shown, width, colour), a member of the
// per-kind display dialogs that nothing opens; its values are plain members. The check box
// starts unticked while the flag starts true; the show slot inverts the flag and ticks the box
// to it, enabling the width edit and the colour button with it.
#pragma once

#include "CPromptSlot.h"
#include "ViewDisplayDialogParts.h"

#include <QColor>
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

class COpenGLView2DSetMovableLineDlg : public QDialog
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit COpenGLView2DSetMovableLineDlg(QWidget* parent = nullptr);

    // The colour chooser's prompt; not owned.
    void SetPrompt(IPrompt* prompt) { m_prompt.Set(prompt); }

    bool ShowMovableLine() const { return m_showMovableLine; }
    float MovableLineWidth() const { return m_movableLineWidth; }
    QColor MovableLineColor() const { return m_movableLineColor; }

    QCheckBox* ShowBox() const { return m_widgets.showBox; }
    QLineEdit* WidthEdit() const { return m_widgets.widthEdit; }
    QPushButton* ColorButton() const { return m_widgets.colorButton; }
    QPushButton* OkButton() const { return m_widgets.buttons.ok; }
    QPushButton* CancelButton() const { return m_widgets.buttons.cancel; }

private slots:
    void CheckBoxShowMovableLineChanged();
    void MovableLineColorChosen();

private:
    ViewDisplayDialog::LineDisplayWidgets m_widgets;
    bool m_showMovableLine = true;
    float m_movableLineWidth = 1.0f;
    QColor m_movableLineColor = Qt::yellow;
    CPromptSlot m_prompt;
};

Q_DECLARE_METATYPE(COpenGLView2DSetMovableLineDlg)
