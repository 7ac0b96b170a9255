// COpenGLView2DSetBondDlg: bond display (bonds shown, outlines shown, colour), a member of the
// per-kind display dialogs that nothing opens; its values are plain members. The check boxes
// start unticked while ShowBond starts true; each show slot inverts its flag and ticks its box
// to it. The colour button is enabled while either kind is shown.
#pragma once

#include "CPromptSlot.h"
#include "ViewDisplayDialogParts.h"

#include <QColor>
#include <QDialog>

class QCheckBox;
class QPushButton;

class COpenGLView2DSetBondDlg : public QDialog
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit COpenGLView2DSetBondDlg(QWidget* parent = nullptr);

    // The colour chooser's prompt; not owned.
    void SetPrompt(IPrompt* prompt) { m_prompt.Set(prompt); }

    bool ShowBond() const { return m_showBond; }
    bool ShowBondOutline() const { return m_showBondOutline; }
    QColor BondColor() const { return m_bondColor; }

    QCheckBox* ShowBondBox() const { return m_showBondBox; }
    QCheckBox* ShowBondOutlineBox() const { return m_showBondOutlineBox; }
    QPushButton* ColorButton() const { return m_colorButton; }
    QPushButton* OkButton() const { return m_buttons.ok; }
    QPushButton* CancelButton() const { return m_buttons.cancel; }

private slots:
    void CheckBoxShowBondChanged();
    void CheckBoxShowBondOutlineChanged();
    void BondColorChosen();

private:
    void EnableColorButton();

    QCheckBox* m_showBondBox = nullptr;
    QCheckBox* m_showBondOutlineBox = nullptr;
    QPushButton* m_colorButton = nullptr;
    ViewDisplayDialog::OkCancel m_buttons;
    bool m_showBond = true;
    bool m_showBondOutline = false;
    QColor m_bondColor = Qt::gray;
    CPromptSlot m_prompt;
};

Q_DECLARE_METATYPE(COpenGLView2DSetBondDlg)
