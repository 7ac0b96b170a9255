// Ui_MGGraphSettingDialog: the form of the solver's graph settings dialog, built in code.
//
// A list of six pages (background, lines and bolts, disks, bonds, micro-cracks, calculation
// area) beside a stacked widget, above the preview/OK/Cancel row. Controls carry their object
// names; every widget is owned by the dialog through its layouts.
#pragma once

#include "CGraphSettingDialog.h"


class Ui_MGGraphSettingDialog : public Ui_GraphSettingCommon
{
public:
    void setupUi(QDialog* dialog);

    DrawerWidget* DrawerWidgetFixedLineColor = nullptr;
    DrawerWidget* DrawerWidgetMovableLineColor = nullptr;
    DrawerWidget* DrawerWidgetRockBoltColor = nullptr;
    QComboBox* ComboBoxShowFixedLine = nullptr;
    QComboBox* ComboBoxShowFixedLineVert = nullptr;
    ColorComboBox* ComboBoxFixedLineColor = nullptr;
    QSlider* QSliderFixedLineWidth = nullptr;
    QDoubleSpinBox* doubleSpinBoxFixedLineWidth = nullptr;
    QComboBox* ComboBoxShowMovableLine = nullptr;
    QComboBox* ComboBoxShowMovableLineVert = nullptr;
    ColorComboBox* ComboBoxMovableLineColor = nullptr;
    QSlider* QSliderMovableLineWidth = nullptr;
    QDoubleSpinBox* doubleSpinBoxMovableLineWidth = nullptr;
    QComboBox* ComboBoxShowBolt = nullptr;
    QComboBox* ComboBoxShowBoltVert = nullptr;
    ColorComboBox* ComboBoxBoltColor = nullptr;
    QSlider* QSliderRockBoltWidth = nullptr;
    QDoubleSpinBox* doubleSpinBoxRockBoltWidth = nullptr;

    ColorComboBox* ComboBoxDiskColor = nullptr;

    ColorComboBox* ComboBoxBondColor = nullptr;

private:
    void BuildLinePage() override;
    void BuildDiskAndBondPages() override;
};
