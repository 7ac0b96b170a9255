// COpenGLView2DSetDiskDlg: the disk display dialog.
#include "COpenGLView2DSetDiskDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

// Edits how selected and unselected disks are displayed: a show flag and a colour for each, plus
// one flag for colouring by group. The check-box slots invert their flag and write it back to the
// box, and the two show slots then refresh the widgets that depend on them. The colour slots pass
// their own colour and button to the shared picker.
COpenGLView2DSetDiskDlg::COpenGLView2DSetDiskDlg(QWidget* parent) : QDialog(parent)
{
    using namespace ViewDisplayDialog;
    InitDialog(this, tr("圆盘显示设置"));
    m_showSelectedBox = new QCheckBox(tr("显示选中圆盘"), this);
    auto* selectedCaption = new QLabel(tr("颜色："), this);
    m_selectedColorButton = MakeColorButton(tr("更改颜色"), m_selectedDiskColor, kColorButtonSize, this);
    m_showUnselectedBox = new QCheckBox(tr("显示未选中圆盘"), this);
    auto* unselectedCaption = new QLabel(tr("颜色："), this);
    m_unselectedColorButton = MakeColorButton(tr("更改颜色"), m_unselectedDiskColor, kColorButtonSize, this);
    m_colorForGroupBox = new QCheckBox(tr("按组号配色"), this);
    m_buttons = MakeOkCancel(this);
    connect(m_buttons.ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout;
    grid->addWidget(m_showSelectedBox, 0, 0);
    grid->addWidget(selectedCaption, 0, 1);
    grid->addWidget(m_selectedColorButton, 0, 2);
    grid->addWidget(m_showUnselectedBox, 1, 0);
    grid->addWidget(unselectedCaption, 1, 1);
    grid->addWidget(m_unselectedColorButton, 1, 2);
    grid->addWidget(m_colorForGroupBox, 2, 0, 1, 3);
    LayOutGridAboveButtons(this, grid, m_buttons);

    connect(m_showSelectedBox, &QCheckBox::clicked, this, &COpenGLView2DSetDiskDlg::CheckBoxShowSelectedDiskChanged);
    connect(m_selectedColorButton, &QPushButton::clicked, this, &COpenGLView2DSetDiskDlg::SelectedDiskColorChosen);
    // The slots are tied to clicked rather than toggled; toggled would also fire on the setChecked
    // inside the slot and invert the flag again.
    connect(m_showUnselectedBox, &QCheckBox::clicked, this,
            &COpenGLView2DSetDiskDlg::CheckBoxShowUnselectedDiskChanged);
    connect(m_unselectedColorButton, &QPushButton::clicked, this, &COpenGLView2DSetDiskDlg::UnselectedDiskColorChosen);
    connect(m_colorForGroupBox, &QCheckBox::clicked, this, &COpenGLView2DSetDiskDlg::CheckBoxDiskColorForGroupChanged);
}

void COpenGLView2DSetDiskDlg::EnableDependentWidgets()
{
    m_selectedColorButton->setEnabled(m_showSelectedDisk);
    m_unselectedColorButton->setEnabled(m_showUnselectedDisk);
    // Colouring by group matters while at least one kind is shown. With selected off and
    // unselected on, the selected colour button is disabled but this box stays enabled. Disabling
    // it does not change m_diskColorForGroup.
    m_colorForGroupBox->setEnabled(m_showSelectedDisk || m_showUnselectedDisk);
}

void COpenGLView2DSetDiskDlg::CheckBoxShowSelectedDiskChanged()
{
    m_showSelectedDisk = !m_showSelectedDisk;
    m_showSelectedBox->setChecked(m_showSelectedDisk);
    // Runs after the inversion because it reads both show flags, not the boxes.
    EnableDependentWidgets();
}

void COpenGLView2DSetDiskDlg::SelectedDiskColorChosen()
{
    ViewDisplayDialog::PickColor(m_prompt.Get(), m_selectedDiskColor, m_selectedColorButton);
}

void COpenGLView2DSetDiskDlg::CheckBoxShowUnselectedDiskChanged()
{
    // Starting from true with the box unticked, the first click makes the flag false and the box
    // unticked, and the second makes both true.
    m_showUnselectedDisk = !m_showUnselectedDisk;
    m_showUnselectedBox->setChecked(m_showUnselectedDisk);
    EnableDependentWidgets();
}

void COpenGLView2DSetDiskDlg::UnselectedDiskColorChosen()
{
    ViewDisplayDialog::PickColor(m_prompt.Get(), m_unselectedDiskColor, m_unselectedColorButton);
}

void COpenGLView2DSetDiskDlg::CheckBoxDiskColorForGroupChanged()
{
    // No other widget depends on this flag, so there is nothing to enable or disable afterwards.
    m_diskColorForGroup = !m_diskColorForGroup;
    m_colorForGroupBox->setChecked(m_diskColorForGroup);
}
