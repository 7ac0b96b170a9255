// MGGraphSettingDialog (solver): the form and its rows (lines and bolts with their end-point
// switch and one colour, one disk colour, one bond colour).
#include "MGGraphSettingDialog.h"

#include "ColorComboBox.h"
#include "Ui_MGGraphSettingDialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSlider>

// Binds each display key to the form control that edits it and hands the table to the base dialog,
// which does the rest; lines and bolts, disks and bonds go in as three groups.
MGGraphSettingDialog::MGGraphSettingDialog(QWidget* parent)
    : CGraphSettingDialog(parent), m_ui(std::make_unique<Ui_MGGraphSettingDialog>())
{
    Ui_MGGraphSettingDialog& ui = *m_ui;
    // Must run before the tables below, which copy the control pointers it creates.
    ui.setupUi(this);
    using K = RowKind;
    // Each row holds a kind, a key and its control; Width rows add the slider paired with the spin
    // box.
    const std::vector<Row> lines = {
        {K::Shown, "FixedLineShow", ui.ComboBoxShowFixedLine},
        {K::Shown, "FixedLineVertShow", ui.ComboBoxShowFixedLineVert},
        {K::Colour, "FixedLineColor", ui.ComboBoxFixedLineColor},
        {K::Width, "FixedLineWidth", ui.doubleSpinBoxFixedLineWidth, ui.QSliderFixedLineWidth},
        {K::Shown, "MovableLineShow", ui.ComboBoxShowMovableLine},
        {K::Shown, "MovableLineVertShow", ui.ComboBoxShowMovableLineVert},
        {K::Colour, "MovableLineColor", ui.ComboBoxMovableLineColor},
        {K::Width, "MovableLineWidth", ui.doubleSpinBoxMovableLineWidth, ui.QSliderMovableLineWidth},
        {K::Shown, "BoltShow", ui.ComboBoxShowBolt},
        {K::Shown, "BoltVertShow", ui.ComboBoxShowBoltVert},
        {K::Colour, "BoltColor", ui.ComboBoxBoltColor},
        {K::Width, "BoltLineWidth", ui.doubleSpinBoxRockBoltWidth, ui.QSliderRockBoltWidth}};
    FinishSetup(ui, SharedRows(ui, lines, {{K::Colour, "DiskColor", ui.ComboBoxDiskColor}},
                               {{K::Colour, "BondColor", ui.ComboBoxBondColor}}));
}

// Defaulted here, where the form's type is complete; the header only declares it, and unique_ptr
// could not delete it there.
MGGraphSettingDialog::~MGGraphSettingDialog() = default;
