// COpenGLView2DSetCalculationAreaDlg: the calculation-area outline display dialog.
#include "COpenGLView2DSetCalculationAreaDlg.h"

#include <QCheckBox>
#include <QPushButton>

// Edits whether the calculation-area outline is shown and in what colour, with widgets built by
// the shared line-display helper. Clicks on the box and the colour button go to the two slots
// below.
COpenGLView2DSetCalculationAreaDlg::COpenGLView2DSetCalculationAreaDlg(QWidget* parent) : QDialog(parent)
{
    ViewDisplayDialog::InitDialog(this, tr("计算区域显示设置"));
    m_widgets = ViewDisplayDialog::MakeLineDisplay(this, tr("显示计算区域外框"), false, m_calculationAreaOutlineColor);
    using Self = COpenGLView2DSetCalculationAreaDlg;
    // Connected to clicked, which setChecked does not emit, so ticking the box from code leaves
    // the flag alone.
    connect(m_widgets.showBox, &QCheckBox::clicked, this, &Self::CheckBoxShowCalculationAreaOutlineChanged);
    connect(m_widgets.colorButton, &QPushButton::clicked, this, &Self::CalculationAreaOutlineColorChosen);
}

void COpenGLView2DSetCalculationAreaDlg::CheckBoxShowCalculationAreaOutlineChanged()
{
    // Inverted before the call below, which is handed the new value.
    m_showCalculationAreaOutline = !m_showCalculationAreaOutline;
    ViewDisplayDialog::ShowLineFlag(m_widgets, m_showCalculationAreaOutline);
}

void COpenGLView2DSetCalculationAreaDlg::CalculationAreaOutlineColorChosen()
{
    ViewDisplayDialog::PickColor(m_prompt.Get(), m_calculationAreaOutlineColor, m_widgets.colorButton);
}
