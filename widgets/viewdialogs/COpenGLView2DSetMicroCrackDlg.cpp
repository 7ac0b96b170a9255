// COpenGLView2DSetMicroCrackDlg: the micro-crack display dialog.
#include "COpenGLView2DSetMicroCrackDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

// Edits a show flag and a colour for each of three kinds of micro-crack, held as rows of one
// array. A Crack value is at once the array index and the grid row, so the enum, the array's
// initial colours and the layout must keep the same order. Each slot names its kind and passes it
// to ToggleShown or ChooseColor, which do the work.
COpenGLView2DSetMicroCrackDlg::COpenGLView2DSetMicroCrackDlg(QWidget* parent) : QDialog(parent)
{
    using namespace ViewDisplayDialog;
    InitDialog(this, tr("微裂纹显示设置"));
    // The boxes are made one by one because their texts differ, and before the loop because it
    // places them in the grid.
    Row(Crack::Original).showBox = new QCheckBox(tr("显示原生微裂纹"), this);
    Row(Crack::Tensile).showBox = new QCheckBox(tr("显示次生拉伸微裂纹"), this);
    Row(Crack::Shear).showBox = new QCheckBox(tr("显示次生剪切微裂纹"), this);
    auto* grid = new QGridLayout;
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i)
    {
        // Must be a reference: the button pointer stored below has to land in m_rows, where the
        // connections and slots look for it.
        CrackRow& row = m_rows[i];
        auto* caption = new QLabel(tr("颜色："), this);
        row.colorButton = MakeColorButton(tr("更改颜色"), row.colour, kColorButtonSize, this);
        grid->addWidget(row.showBox, i, 0);
        grid->addWidget(caption, i, 1);
        grid->addWidget(row.colorButton, i, 2);
    }
    m_buttons = MakeOkCancel(this);
    connect(m_buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
    LayOutGridAboveButtons(this, grid, m_buttons);

    using Self = COpenGLView2DSetMicroCrackDlg;
    // The connections come after the loop, since the colour buttons are null until it has run.
    connect(Row(Crack::Original).showBox, &QCheckBox::clicked, this, &Self::CheckBoxShowOriginalMicroCrackChanged);
    connect(Row(Crack::Tensile).showBox, &QCheckBox::clicked, this, &Self::CheckBoxShowTensileMicroCrackChanged);
    connect(Row(Crack::Shear).showBox, &QCheckBox::clicked, this, &Self::CheckBoxShowShearMicroCrackChanged);
    connect(Row(Crack::Original).colorButton, &QPushButton::clicked, this, &Self::OriginalMicroCrackColorChosen);
    connect(Row(Crack::Tensile).colorButton, &QPushButton::clicked, this, &Self::TensileMicroCrackColorChosen);
    connect(Row(Crack::Shear).colorButton, &QPushButton::clicked, this, &Self::ShearMicroCrackColorChosen);
}

// Affects one row only, so hiding tensile cracks disables the tensile colour button and leaves the
// other two as they were.
void COpenGLView2DSetMicroCrackDlg::ToggleShown(Crack crack)
{
    CrackRow& row = Row(crack);
    row.shown = !row.shown;
    row.showBox->setChecked(row.shown);
    row.colorButton->setEnabled(row.shown);
}

void COpenGLView2DSetMicroCrackDlg::ChooseColor(Crack crack)
{
    CrackRow& row = Row(crack);
    ViewDisplayDialog::PickColor(m_prompt.Get(), row.colour, row.colorButton);
}

// The clicked signal cannot say which kind was meant, so each kind has its own slot to supply it.
void COpenGLView2DSetMicroCrackDlg::CheckBoxShowOriginalMicroCrackChanged() { ToggleShown(Crack::Original); }
void COpenGLView2DSetMicroCrackDlg::CheckBoxShowTensileMicroCrackChanged() { ToggleShown(Crack::Tensile); }
void COpenGLView2DSetMicroCrackDlg::CheckBoxShowShearMicroCrackChanged() { ToggleShown(Crack::Shear); }
void COpenGLView2DSetMicroCrackDlg::OriginalMicroCrackColorChosen() { ChooseColor(Crack::Original); }
void COpenGLView2DSetMicroCrackDlg::TensileMicroCrackColorChosen() { ChooseColor(Crack::Tensile); }
void COpenGLView2DSetMicroCrackDlg::ShearMicroCrackColorChosen() { ChooseColor(Crack::Shear); }
