// Ui_MGGraphSettingDialog: the form of the post-processor's display-settings dialog, built in
// code: six pages (background, line elements, disks, bonds, micro-cracks, calculation area) in
// a list beside a stacked widget, above the preview/OK/Cancel row; the pages both views share
// come from Ui_GraphSettingCommon, the line elements (with the selection helpers) and the
// selected/unselected disk and bond colours are the post-processor's own. Controls carry their
// object names; every widget is owned by the dialog.
#pragma once

#include "CGraphSettingDialog.h"

class QScrollArea;


class Ui_MGGraphSettingDialog : public Ui_GraphSettingCommon
{
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QScrollArea* scrollArea = nullptr;
    DrawerWidget* DrawerWidgetFixedLineColor = nullptr;
    DrawerWidget* DrawerWidgetMovableLineColor = nullptr;
    DrawerWidget* DrawerWidgetRockBoltColor = nullptr;
    DrawerWidget* DrawerWidgetSelectionLine = nullptr;
    DrawerWidget* DrawerWidgetSelectRect = nullptr;
    DrawerWidget* DrawerWidgetCutLine = nullptr;
    QComboBox* ComboBoxShowFixedLine = nullptr;
    ColorComboBox* ComboBoxFixedLineUnSelectColor = nullptr;
    ColorComboBox* ComboBoxFixedLineSelectColor = nullptr;
    QSlider* QSliderFixedLineWidth = nullptr;
    QDoubleSpinBox* doubleSpinBoxFixedLineWidth = nullptr;
    QComboBox* ComboBoxShowMovableLine = nullptr;
    ColorComboBox* ComboBoxMovableLineUnSelectColor = nullptr;
    ColorComboBox* ComboBoxMovableLineSelectColor = nullptr;
    QSlider* QSliderMovableLineWidth = nullptr;
    QDoubleSpinBox* doubleSpinBoxMovableLineWidth = nullptr;
    QComboBox* ComboBoxShowBolt = nullptr;
    ColorComboBox* ComboBoxBoltUnSelectColor = nullptr;
    ColorComboBox* ComboBoxBoltSelectColor = nullptr;
    QSlider* QSliderRockBoltWidth = nullptr;
    QDoubleSpinBox* doubleSpinBoxRockBoltWidth = nullptr;
    ColorComboBox* ComboBoxSelectLineColor = nullptr;
    QSlider* QSliderSelectLineWidth = nullptr;
    QDoubleSpinBox* doubleSpinBoxSelectLineWidth = nullptr;
    ColorComboBox* ComboBoxSelectRectColor = nullptr;
    QSlider* QSliderSelectRectWidth = nullptr;
    QDoubleSpinBox* doubleSpinBoxSelectRectWidth = nullptr;
    ColorComboBox* ComboBoxCutLineColor = nullptr;
    QSlider* QSliderCutLineWidth = nullptr;
    QDoubleSpinBox* doubleSpinBoxCutLineWidth = nullptr;

    ColorComboBox* ComboBoxDiskUnSelectColor = nullptr;
    ColorComboBox* ComboBoxDiskSelectColor = nullptr;
    ColorComboBox* ComboBoxBondUnSelectColor = nullptr;
    ColorComboBox* ComboBoxBondSelectColor = nullptr;

private:
    void BuildLinePage() override;
    void BuildDiskAndBondPages() override;
};
