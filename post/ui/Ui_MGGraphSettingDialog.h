// Ui_MGGraphSettingDialog: the form of the post-processor's display-settings dialog, built in
// code: six pages (background, line elements, disks, bonds, micro-cracks, calculation area) in
// a list beside a stacked widget, above the preview/OK/Cancel row. Controls carry their object
// names; every widget is owned by the dialog.
#pragma once

class ColorComboBox;
class DrawerWidget;
class QComboBox;
class QDialog;
class QDoubleSpinBox;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSlider;
class QStackedWidget;
class QWidget;

class Ui_MGGraphSettingDialog
{
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QListWidget* listWidget = nullptr;
    QStackedWidget* stackedWidget = nullptr;

    QComboBox* ComboBoxBackgroundType = nullptr;
    ColorComboBox* ComboBoxTopColor = nullptr;
    ColorComboBox* ComboBoxBottomColor = nullptr;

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

    QComboBox* ComboBoxShowDisk = nullptr;
    ColorComboBox* ComboBoxDiskUnSelectColor = nullptr;
    ColorComboBox* ComboBoxDiskSelectColor = nullptr;

    QComboBox* ComboBoxShowBond = nullptr;
    QWidget* widgetShowBond = nullptr;
    ColorComboBox* ComboBoxBondUnSelectColor = nullptr;
    ColorComboBox* ComboBoxBondSelectColor = nullptr;
    QWidget* widgetBondLineWidth = nullptr;
    QSlider* QSliderBondLineWidth = nullptr;
    QDoubleSpinBox* doubleSpinBoxBondLineWidth = nullptr;
    QWidget* widgetBondScale = nullptr;
    QSlider* QSliderBondMode2ScaleLength = nullptr;
    QDoubleSpinBox* doubleSpinBoxBondMode2ScaleLength = nullptr;
    QSlider* QSliderBondMode2ScaleWidth = nullptr;
    QDoubleSpinBox* doubleSpinBoxBondMode2ScaleWidth = nullptr;

    DrawerWidget* DrawerWidgetOriginalMicroCrack = nullptr;
    DrawerWidget* DrawerWidgetShearMicroCrack = nullptr;
    DrawerWidget* DrawerWidgetTensileMicroCrack = nullptr;
    DrawerWidget* DrawerWidgetMicroCrackScale = nullptr;
    QComboBox* ComboBoxShowOriginalMicroCrack = nullptr;
    ColorComboBox* ComboBoxOriginalMicroCrackColor = nullptr;
    QComboBox* ComboBoxShowShearMicroCrack = nullptr;
    ColorComboBox* ComboBoxShearMicroCrackColor = nullptr;
    QComboBox* ComboBoxShowTensileMicroCrack = nullptr;
    ColorComboBox* ComboBoxTensileMicroCrackColor = nullptr;
    QSlider* QSliderScale = nullptr;
    QDoubleSpinBox* doubleSpinBoxScale = nullptr;
    QSlider* QSliderCrackWidth = nullptr;
    QDoubleSpinBox* doubleSpinCrackWidth = nullptr;

    QComboBox* ComboBoxShowCalculationArea = nullptr;
    ColorComboBox* ComboBoxCalculationAreaLineColor = nullptr;
    QSlider* QSliderCalculationAreaLineWidth = nullptr;
    QDoubleSpinBox* doubleCalculationAreaLineWidth = nullptr;

    QPushButton* pushButtonApply = nullptr;
    QPushButton* pushButtonOk = nullptr;
    QPushButton* pushButtonCancel = nullptr;
};
