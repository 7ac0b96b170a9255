// Ui_CModelDataSetExportCalculationProcessDataDlg: the form of the calculation-process export
// dialog, built in code.
//
// Range options (time, time step or frame number on three pages), element options, the
// optional per-frame quantities, the output path and the "导出"/"取消" row. Controls carry their
// object names; every widget is owned by the dialog through its layouts. The step fields and
// the frame fields are 64-bit-capable: decimal spin boxes with no decimals, exact for every
// whole number up to 2^53.
#pragma once

class QComboBox;
class QDialog;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;

class Ui_CModelDataSetExportCalculationProcessDataDlg
{
public:
    void setupUi(QDialog* dialog);

    QVBoxLayout* verticalLayout_7 = nullptr;

    QGroupBox* groupBox = nullptr;
    QComboBox* comboBoxExportSpanType = nullptr;
    QStackedWidget* stackedWidget = nullptr;

    QWidget* page = nullptr;
    QDoubleSpinBox* doubleSpinBoxStartTime = nullptr;
    QDoubleSpinBox* doubleSpinBoxEndTime = nullptr;
    QSpinBox* spinBoxTimeInterval = nullptr;
    QLabel* LabelSaveDataTimeInterval = nullptr;
    QLabel* LabelMinTime = nullptr;
    QLabel* LabelMaxTime = nullptr;

    QWidget* page_2 = nullptr;
    QDoubleSpinBox* spinBoxStartTimeStep = nullptr;
    QDoubleSpinBox* spinBoxEndTimeStep = nullptr;
    QSpinBox* spinBoxTimeStepInterval = nullptr;
    QLabel* labelSaveTimeStepInterval = nullptr;
    QLabel* LabelMinTimeStep = nullptr;
    QLabel* LabelMaxTimeStep = nullptr;

    QWidget* page_3 = nullptr;
    QDoubleSpinBox* spinBoxStartFrame = nullptr;
    QDoubleSpinBox* spinBoxEndFrame = nullptr;
    QSpinBox* spinBoxFrameInterval = nullptr;
    QLabel* LabelMinFrame = nullptr;
    QLabel* LabelMaxFrame = nullptr;

    QGroupBox* groupBox_2 = nullptr;
    QComboBox* comboBoxParticleSelect = nullptr;
    QComboBox* comboBoxFixedLineSelect = nullptr;
    QComboBox* comboBoxMovableLineSelect = nullptr;

    QGroupBox* groupBox_3 = nullptr;
    QListWidget* listWidgetFieldOutput = nullptr;

    QLineEdit* lineEditFilePath = nullptr;
    QToolButton* toolButtonSelectFilePath = nullptr;

    QPushButton* pushButtonOK = nullptr;
    QPushButton* pushButtonCancel = nullptr;

private:
    void BuildRangeGroup(QDialog* dialog);
    void BuildTimePage();
    void BuildTimeStepPage();
    void BuildFramePage();
    void BuildElementGroup(QDialog* dialog);
    void BuildQuantityGroup(QDialog* dialog);
    void BuildPathAndButtons(QDialog* dialog);
};
