// Ui_MGColorBarSettingDialog: the form of the colour-bar settings dialog, built in code.
//
// Three drawer sections (quantity, colours, layout) above the OK/Cancel row. Controls carry
// their object names; every widget is owned by the dialog through its layouts.
#pragma once

// Forward declarations are enough because the form holds only pointers. Code that uses a control
// has to include that control's own header.
class ColorComboBox;
class DrawerWidget;
class QCheckBox;
class QComboBox;
class QDialog;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QVBoxLayout;
class QWidget;

// Holds plain pointers and has no destructor: the widgets belong to the dialog's object tree, so
// the pointers must not be deleted or used once the dialog has destroyed its children.
class Ui_MGColorBarSettingDialog
{
public:
    // Creates every control below; until it has run, all of them are null.
    void setupUi(QDialog* dialog);

    // Each control's object name is spelled exactly like its member, odd spellings included.
    // Renaming a member means changing the name string too, or look-ups by name no longer agree
    // with it.
    DrawerWidget* DrawerWidgetValue = nullptr;
    QWidget* widgetValueShow = nullptr;
    QComboBox* comboBoxShowedPhysicalQuantity = nullptr;
    QLabel* labelTitleContent = nullptr;
    QLineEdit* lineEditTitle = nullptr;
    // Parent of the controls from checkBoxShowDisk to checkBoxUseScientificNotation, itself a row
    // inside widgetValueShow.
    QWidget* widgetValueRange = nullptr;
    QCheckBox* checkBoxShowDisk = nullptr;
    QCheckBox* checkBoxShowBond = nullptr;
    QCheckBox* checkBoxShowMovabeLine = nullptr;
    QCheckBox* checkBoxAutoNumericalRange = nullptr;
    QLineEdit* lineEditValueMin = nullptr;
    QLineEdit* lineEditValueMax = nullptr;
    QSpinBox* SpinBoxSignificantFigure = nullptr;
    QCheckBox* checkBoxUseScientificNotation = nullptr;

    DrawerWidget* DrawerWidgetColor = nullptr;
    QWidget* widgetColor = nullptr;
    QComboBox* comboBoxColorScheme = nullptr;
    QComboBox* comboBoxColorMode = nullptr;
    QSpinBox* spinBoxSegement = nullptr;
    QCheckBox* checkBoxColorInversion = nullptr;

    DrawerWidget* DrawerWidgetlayout = nullptr;
    QWidget* widgetLayout = nullptr;
    // Holds the radio buttons only; the font rows below them are children of widgetLayout.
    QWidget* widgetTitleAndLablePos = nullptr;
    QRadioButton* radioButtonVertical = nullptr;
    QRadioButton* radioButtonHorizontal = nullptr;
    QRadioButton* radioButtonTitleTop = nullptr;
    QRadioButton* radioButtonTitleBottom = nullptr;
    QRadioButton* radioButtonLabelLeft = nullptr;
    QRadioButton* radioButtonLabelRight = nullptr;
    QRadioButton* radioButtonLabelTop = nullptr;
    QRadioButton* radioButtonLableBottom = nullptr;
    QFontComboBox* fontComboBoxTitle = nullptr;
    ColorComboBox* ComboBoxTitleColor = nullptr;
    QSpinBox* spinBoxTitleFontSize = nullptr;
    QToolButton* toolButtonTitleB = nullptr;
    QToolButton* toolButtonTitleI = nullptr;
    QFontComboBox* fontComboBoxLable = nullptr;
    ColorComboBox* comboBoxLableColor = nullptr;
    QSpinBox* spinBoxLableFontSize = nullptr;
    QToolButton* toolButtonLableB = nullptr;
    QToolButton* toolButtonLableI = nullptr;

    QPushButton* pushButtonOk = nullptr;
    QPushButton* pushButtonCancel = nullptr;

private:
    // Each of the three section builders creates its drawer and content widget, and setupUi then
    // places the drawer.
    void BuildQuantitySection(QDialog* dialog);
    void BuildColourSection(QDialog* dialog);
    void BuildLayoutSection(QDialog* dialog);
    // Called last by BuildLayoutSection, so the font rows land below the radio buttons.
    void BuildFontRows(QVBoxLayout* layoutLayout);
};
