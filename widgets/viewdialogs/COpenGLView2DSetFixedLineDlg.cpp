// COpenGLView2DSetFixedLineDlg: the fixed-line display dialog.
#include "COpenGLView2DSetFixedLineDlg.h"

#include <QCheckBox>
#include <QPushButton>

// Edits the display of fixed lines, and through a second constructor serves derived dialogs with
// other texts. This public constructor only delegates; the other one builds and wires the widgets.
COpenGLView2DSetFixedLineDlg::COpenGLView2DSetFixedLineDlg(QWidget* parent)
    : COpenGLView2DSetFixedLineDlg(tr("固定线显示设置"), tr("显示固定线"), false, parent)
{
}

// boxTicked goes to the check box only. m_showFixedLine starts true whatever is passed, so box and
// flag agree from the start only when it is true.
COpenGLView2DSetFixedLineDlg::COpenGLView2DSetFixedLineDlg(const QString& title, const QString& boxText, bool boxTicked,
                                                           QWidget* parent)
    : QDialog(parent)
{
    ViewDisplayDialog::InitDialog(this, title);
    m_widgets = ViewDisplayDialog::MakeLineDisplay(this, boxText, boxTicked, m_fixedLineColor);
    connect(m_widgets.showBox, &QCheckBox::clicked, this, &COpenGLView2DSetFixedLineDlg::CheckBoxShowFixedLineChanged);
    connect(m_widgets.colorButton, &QPushButton::clicked, this, &COpenGLView2DSetFixedLineDlg::FixedLineColorChosen);
}

void COpenGLView2DSetFixedLineDlg::CheckBoxShowFixedLineChanged()
{
    m_showFixedLine = !m_showFixedLine;
    // Receives the flag just inverted, not the state the click gave the box.
    ViewDisplayDialog::ShowLineFlag(m_widgets, m_showFixedLine);
}

void COpenGLView2DSetFixedLineDlg::FixedLineColorChosen()
{
    ViewDisplayDialog::PickColor(m_prompt.Get(), m_fixedLineColor, m_widgets.colorButton);
}
