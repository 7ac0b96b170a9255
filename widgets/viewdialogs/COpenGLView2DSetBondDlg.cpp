// COpenGLView2DSetBondDlg: the bond display dialog.
#include "COpenGLView2DSetBondDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

// Edits two show flags and the one colour they share. A click on either check box runs its slot,
// which inverts the flag, copies it back to the box and then has EnableColorButton work out the
// button's state from both flags.
COpenGLView2DSetBondDlg::COpenGLView2DSetBondDlg(QWidget* parent) : QDialog(parent)
{
    ViewDisplayDialog::InitDialog(this, tr("粘结单元显示设置"));
    m_showBondBox = new QCheckBox(tr("显示粘结单元"), this);
    m_showBondOutlineBox = new QCheckBox(tr("显示粘结单元轮廓线"), this);
    auto* caption = new QLabel(tr("颜色："), this);
    m_colorButton =
        ViewDisplayDialog::MakeColorButton(tr("更改颜色"), m_bondColor, ViewDisplayDialog::kColorButtonSize, this);
    m_buttons = ViewDisplayDialog::MakeOkCancel(this);
    connect(m_buttons.ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout;
    grid->addWidget(m_showBondBox, 0, 0, 1, 2);
    grid->addWidget(m_showBondOutlineBox, 1, 0, 1, 2);
    grid->addWidget(caption, 2, 0);
    grid->addWidget(m_colorButton, 2, 1);
    ViewDisplayDialog::LayOutGridBesideButtons(this, grid, m_buttons);

    connect(m_showBondBox, &QCheckBox::clicked, this, &COpenGLView2DSetBondDlg::CheckBoxShowBondChanged);
    connect(m_showBondOutlineBox, &QCheckBox::clicked, this, &COpenGLView2DSetBondDlg::CheckBoxShowBondOutlineChanged);
    connect(m_colorButton, &QPushButton::clicked, this, &COpenGLView2DSetBondDlg::BondColorChosen);
}

void COpenGLView2DSetBondDlg::EnableColorButton() { m_colorButton->setEnabled(m_showBond || m_showBondOutline); }

void COpenGLView2DSetBondDlg::CheckBoxShowBondChanged()
{
    // The flag leads and the box follows. From the starting state (flag true, box unticked) the
    // first click gives flag false and box unticked, and the second gives true and ticked.
    m_showBond = !m_showBond;
    m_showBondBox->setChecked(m_showBond);
    EnableColorButton();
}

void COpenGLView2DSetBondDlg::CheckBoxShowBondOutlineChanged()
{
    m_showBondOutline = !m_showBondOutline;
    // setChecked does not emit clicked, so writing the box here cannot run this slot again.
    m_showBondOutlineBox->setChecked(m_showBondOutline);
    // Must follow the inversion, since the button's state is computed from the new flag.
    EnableColorButton();
}

void COpenGLView2DSetBondDlg::BondColorChosen()
{
    ViewDisplayDialog::PickColor(m_prompt.Get(), m_bondColor, m_colorButton);
}
