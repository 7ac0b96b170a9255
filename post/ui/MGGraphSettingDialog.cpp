// MGGraphSettingDialog (post-processor): the form and its rows (line elements with selected and
// unselected colours, the selection helpers, selected and unselected disk and bond colours).
#include "MGGraphSettingDialog.h"

#include "ColorComboBox.h"
#include "Ui_MGGraphSettingDialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSlider>

// Creates the form, then lists which display key each widget edits and hands those lists to the
// shared dialog base. setupUi has to run first, because it assigns the widget pointers that the
// rows read. The rows are grouped into lines, disks and bonds, SharedRows receives the three
// groups together with the form, and its result goes to FinishSetup as the last step.
MGGraphSettingDialog::MGGraphSettingDialog(QWidget* parent)
    : CGraphSettingDialog(parent), m_ui(std::make_unique<Ui_MGGraphSettingDialog>())
{
    Ui_MGGraphSettingDialog& ui = *m_ui;
    ui.setupUi(this);
    using K = RowKind;
    // Nothing but the row ties a key to its widget, and the names do not always match: key
    // BoltLineWidth belongs to doubleSpinBoxRockBoltWidth. A Width row names the spin box first
    // and its slider second.
    const std::vector<Row> lines = {
        {K::Shown, "FixedLineShow", ui.ComboBoxShowFixedLine},
        {K::Colour, "FixedLineUnSelectColor", ui.ComboBoxFixedLineUnSelectColor},
        {K::Colour, "FixedLineSelectColor", ui.ComboBoxFixedLineSelectColor},
        {K::Width, "FixedLineWidth", ui.doubleSpinBoxFixedLineWidth, ui.QSliderFixedLineWidth},
        {K::Shown, "MovableLineShow", ui.ComboBoxShowMovableLine},
        {K::Colour, "MovableLineUnSelectColor", ui.ComboBoxMovableLineUnSelectColor},
        {K::Colour, "MovableLineSelectColor", ui.ComboBoxMovableLineSelectColor},
        {K::Width, "MovableLineWidth", ui.doubleSpinBoxMovableLineWidth, ui.QSliderMovableLineWidth},
        {K::Shown, "BoltShow", ui.ComboBoxShowBolt},
        {K::Colour, "BoltUnSelectColor", ui.ComboBoxBoltUnSelectColor},
        {K::Colour, "BoltSelectColor", ui.ComboBoxBoltSelectColor},
        {K::Width, "BoltLineWidth", ui.doubleSpinBoxRockBoltWidth, ui.QSliderRockBoltWidth},
        {K::Colour, "SelectLineColor", ui.ComboBoxSelectLineColor},
        {K::Width, "SelectLineWidth", ui.doubleSpinBoxSelectLineWidth, ui.QSliderSelectLineWidth},
        {K::Colour, "SelectRectColor", ui.ComboBoxSelectRectColor},
        {K::Width, "SelectRectWidth", ui.doubleSpinBoxSelectRectWidth, ui.QSliderSelectRectWidth},
        {K::Colour, "CutLineColor", ui.ComboBoxCutLineColor},
        {K::Width, "CutLineWidth", ui.doubleSpinBoxCutLineWidth, ui.QSliderCutLineWidth}};
    const std::vector<Row> disks = {{K::Colour, "DiskUnSelectColor", ui.ComboBoxDiskUnSelectColor},
                                    {K::Colour, "DiskSelectColor", ui.ComboBoxDiskSelectColor}};
    const std::vector<Row> bonds = {{K::Colour, "BondUnSelectColor", ui.ComboBoxBondUnSelectColor},
                                    {K::Colour, "BondSelectColor", ui.ComboBoxBondSelectColor}};
    FinishSetup(ui, SharedRows(ui, lines, disks, bonds));
}

// Defined here because the header only forward-declares Ui_MGGraphSettingDialog, and unique_ptr
// needs the complete type to delete it.
MGGraphSettingDialog::~MGGraphSettingDialog() = default;
