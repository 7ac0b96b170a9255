// COpenGLView2DSetBoltDlg: the bolt display dialog.
#include "COpenGLView2DSetBoltDlg.h"

#include "ViewDisplayDialogParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

COpenGLView2DSetBoltDlg::COpenGLView2DSetBoltDlg(QWidget* parent) : QDialog(parent)
{
    ViewDisplayDialog::InitDialog(this, tr("锚杆显示设置"));
    m_showBox = new QCheckBox(tr("显示锚杆"), this);
    m_showBox->setChecked(m_showFixedLine);
    m_widthEdit = ViewDisplayDialog::MakeFixedLineEdit(QSize(60, 20), this);
    m_colorButton = ViewDisplayDialog::MakeColorButton(tr("更改颜色"), m_fixedLineColor, QSize(70, 30), this);
    const ViewDisplayDialog::OkCancel buttons = ViewDisplayDialog::MakeOkCancel(this);
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout;
    grid->addWidget(m_showBox, 0, 0, 1, 2);
    grid->addWidget(new QLabel(tr("线宽："), this), 1, 0);
    grid->addWidget(m_widthEdit, 1, 1);
    grid->addWidget(new QLabel(tr("颜色："), this), 2, 0);
    grid->addWidget(m_colorButton, 2, 1);
    ViewDisplayDialog::LayOutGridBesideButtons(this, grid, buttons);

    connect(m_showBox, &QCheckBox::clicked, this, &COpenGLView2DSetBoltDlg::CheckBoxShowFixedLineChanged);
    connect(m_colorButton, &QPushButton::clicked, this, &COpenGLView2DSetBoltDlg::FixedLineColorChosen);
}

void COpenGLView2DSetBoltDlg::CheckBoxShowFixedLineChanged()
{
    m_showFixedLine = !m_showFixedLine;
    m_showBox->setChecked(m_showFixedLine);
    m_widthEdit->setEnabled(m_showFixedLine);
    m_colorButton->setEnabled(m_showFixedLine);
}

void COpenGLView2DSetBoltDlg::FixedLineColorChosen()
{
    if (const std::optional<QColor> colour = ViewDisplayDialog::ChooseColor(m_prompt.Get(), m_fixedLineColor)) {
        m_fixedLineColor = *colour;
        ViewDisplayDialog::ShowColor(m_colorButton, m_fixedLineColor);
    }
}
