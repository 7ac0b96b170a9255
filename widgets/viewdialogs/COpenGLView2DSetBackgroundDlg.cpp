// COpenGLView2DSetBackgroundDlg: the background display dialog.
#include "COpenGLView2DSetBackgroundDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

// Lets the user pick one background colour through a button. The constructor parents the widgets
// to the dialog, which therefore deletes them, and a click on the colour button leads to
// BackgroundColorChosen.
COpenGLView2DSetBackgroundDlg::COpenGLView2DSetBackgroundDlg(QWidget* parent) : QDialog(parent)
{
    ViewDisplayDialog::InitDialog(this, tr("背景显示设置"));
    auto* caption = new QLabel(tr("背景颜色："), this);
    m_colorButton = ViewDisplayDialog::MakeColorButton(tr("更改\n颜色"), m_backgroundColor, QSize(50, 50), this);
    m_buttons = ViewDisplayDialog::MakeOkCancel(this);
    connect(m_buttons.ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout;
    grid->addWidget(caption, 0, 0);
    grid->addWidget(m_colorButton, 0, 1);
    ViewDisplayDialog::LayOutGridAboveButtons(this, grid, m_buttons);

    connect(m_colorButton, &QPushButton::clicked, this, &COpenGLView2DSetBackgroundDlg::BackgroundColorChosen);
}

void COpenGLView2DSetBackgroundDlg::BackgroundColorChosen()
{
    // The prompt is fetched at each click, so one given to SetPrompt after construction still
    // serves the next click.
    ViewDisplayDialog::PickColor(m_prompt.Get(), m_backgroundColor, m_colorButton);
}
