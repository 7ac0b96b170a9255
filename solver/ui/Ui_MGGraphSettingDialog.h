// Ui_MGGraphSettingDialog: the form of the solver's graph settings dialog, built in code.
//
// A list of six pages (background, lines and bolts, disks, bonds, micro-cracks, calculation
// area) beside a stacked widget, above the preview/OK/Cancel row. Controls carry their object
// names; every widget is owned by the dialog through its layouts.
#pragma once

class ColorComboBox;
class DrawerWidget;
class QComboBox;
class QDialog;
class QDoubleSpinBox;
class QListWidget;
class QPushButton;
class QSlider;
class QStackedWidget;
class QWidget;

class Ui_MGGraphSettingDialog
{
public:
    void setupUi(QDialog* dialog);

    QListWidget* listWidget = nullptr;
    QStackedWidget* stackedWidget = nullptr;

    QComboBox* ComboBoxBackgroundType = nullptr;
    ColorComboBox* ComboBoxTopColor = nullptr;
    ColorComboBox* ComboBoxBottomColor = nullptr;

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

    QComboBox* ComboBoxShowDisk = nullptr;
    ColorComboBox* ComboBoxDiskColor = nullptr;

    QComboBox* ComboBoxShowBond = nullptr;
    QWidget* widgetShowBond = nullptr;
    ColorComboBox* ComboBoxBondColor = nullptr;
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
