// COpenGLView2DSetMovableLineDlg: the movable-line display dialog.
#include "COpenGLView2DSetMovableLineDlg.h"

#include <QCheckBox>
#include <QPushButton>

// Edits whether movable lines are shown and in what colour, using the shared line-display helper
// for its widgets. Both slots work on m_widgets, which is filled before they are connected.
COpenGLView2DSetMovableLineDlg::COpenGLView2DSetMovableLineDlg(QWidget* parent) : QDialog(parent)
{
    ViewDisplayDialog::InitDialog(this, tr("可动线显示设置"));
    m_widgets = ViewDisplayDialog::MakeLineDisplay(this, tr("显示可动线"), false, m_movableLineColor);
    using Self = COpenGLView2DSetMovableLineDlg;
    connect(m_widgets.showBox, &QCheckBox::clicked, this, &Self::CheckBoxShowMovableLineChanged);
    connect(m_widgets.colorButton, &QPushButton::clicked, this, &Self::MovableLineColorChosen);
}

void COpenGLView2DSetMovableLineDlg::CheckBoxShowMovableLineChanged()
{
    // The flag, not the box, decides the new state: it goes from true to false on the first click,
    // whatever the box showed.
    m_showMovableLine = !m_showMovableLine;
    ViewDisplayDialog::ShowLineFlag(m_widgets, m_showMovableLine);
}

void COpenGLView2DSetMovableLineDlg::MovableLineColorChosen()
{
    ViewDisplayDialog::PickColor(m_prompt.Get(), m_movableLineColor, m_widgets.colorButton);
}
