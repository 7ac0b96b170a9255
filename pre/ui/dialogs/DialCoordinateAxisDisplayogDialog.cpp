// DialCoordinateAxisDisplayogDialog: its form and the mirrored zoom rows.
#include "DialCoordinateAxisDisplayogDialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace
{
// Builds the form and keeps the slider and spin box of each zoom row in step. setupUi creates the
// widgets as children of the dialog; the constructor then wires them and matches the enabled state
// to the check boxes. A slider move writes the spin box, whose signal returns to the slider and
// stops there; a spin-box edit writes the slider with its signals blocked. The widgets hold all
// the values, so nothing is copied out on OK.
void SetZoomRanges(QSlider* slider, QDoubleSpinBox* spin)
{
    spin->setRange(1.0, 10.0);
    spin->setSingleStep(0.5);
    spin->setDecimals(1);
    slider->setRange(1, 10);
}

// Switches a row as a unit. The values survive while it is disabled, so both zooms stay readable
// and return unchanged when the row is enabled again.
void EnableRow(bool enabled, QLabel* caption, QSlider* slider, QDoubleSpinBox* spin)
{
    caption->setEnabled(enabled);
    slider->setEnabled(enabled);
    spin->setEnabled(enabled);
}
} // namespace

namespace Ui
{
// The dialog's form: the axis rows, a separator, the rotation-centre rows, the button row.
class DialCoordinateAxisDisplayogDialog
{
public:
    QCheckBox* checkBoxAxisDisplay = nullptr;
    QCheckBox* checkBoxAxisDisplayXYZLetterDisplay = nullptr;
    QLabel* labelAxisDisplay = nullptr;
    QSlider* horizontalSliderAxisDisplay = nullptr;
    QDoubleSpinBox* doubleSpinBoxAxisDisplay = nullptr;
    QFrame* line = nullptr;
    QCheckBox* checkBoxCenterRotationDisplay = nullptr;
    QCheckBox* checkBoxXYZLetterCenterRotationDisplay = nullptr;
    QLabel* labelCenterRotationDisplay = nullptr;
    QSlider* horizontalSliderCenterRotationDisplay = nullptr;
    QDoubleSpinBox* doubleSpinBoxCenterRotationDisplay = nullptr;
    QPushButton* pushButtonOK = nullptr;
    QPushButton* pushButtonCancle = nullptr;

    // Must run before the members are used, since they are null until assigned here. The order of
    // creation also gives the default tab order.
    void setupUi(QDialog* dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName("DialCoordinateAxisDisplayogDialog");
        dialog->resize(264, 254);
        auto* verticalLayout = new QVBoxLayout(dialog);
        checkBoxAxisDisplay = Named(new QCheckBox(dialog), "checkBoxAxisDisplay");
        checkBoxAxisDisplayXYZLetterDisplay = Named(new QCheckBox(dialog), "checkBoxAxisDisplayXYZLetterDisplay");
        verticalLayout->addWidget(checkBoxAxisDisplay);
        verticalLayout->addWidget(checkBoxAxisDisplayXYZLetterDisplay);
        labelAxisDisplay = Named(new QLabel(dialog), "labelAxisDisplay");
        horizontalSliderAxisDisplay = Named(new QSlider(Qt::Horizontal, dialog), "horizontalSliderAxisDisplay");
        doubleSpinBoxAxisDisplay = Named(new QDoubleSpinBox(dialog), "doubleSpinBoxAxisDisplay");
        // A new spin box stands at 0, so the range lifts it to 1.0, level with the slider at 1. No
        // slot is connected yet to hear it.
        SetZoomRanges(horizontalSliderAxisDisplay, doubleSpinBoxAxisDisplay);
        verticalLayout->addLayout(Row({labelAxisDisplay, horizontalSliderAxisDisplay, doubleSpinBoxAxisDisplay}));
        line = Named(new QFrame(dialog), "line");
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        verticalLayout->addWidget(line);
        checkBoxCenterRotationDisplay = Named(new QCheckBox(dialog), "checkBoxCenterRotationDisplay");
        checkBoxXYZLetterCenterRotationDisplay = Named(new QCheckBox(dialog), "checkBoxXYZLetterCenterRotationDisplay");
        verticalLayout->addWidget(checkBoxCenterRotationDisplay);
        verticalLayout->addWidget(checkBoxXYZLetterCenterRotationDisplay);
        labelCenterRotationDisplay = Named(new QLabel(dialog), "labelCenterRotationDisplay");
        horizontalSliderCenterRotationDisplay =
            Named(new QSlider(Qt::Horizontal, dialog), "horizontalSliderCenterRotationDisplay");
        doubleSpinBoxCenterRotationDisplay = Named(new QDoubleSpinBox(dialog), "doubleSpinBoxCenterRotationDisplay");
        SetZoomRanges(horizontalSliderCenterRotationDisplay, doubleSpinBoxCenterRotationDisplay);
        verticalLayout->addLayout(Row(
            {labelCenterRotationDisplay, horizontalSliderCenterRotationDisplay, doubleSpinBoxCenterRotationDisplay}));
        auto* buttonRow = new QHBoxLayout;
        buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        pushButtonOK = Named(new QPushButton(dialog), "pushButtonOK");
        pushButtonCancle = Named(new QPushButton(dialog), "pushButtonCancle");
        buttonRow->addWidget(pushButtonOK);
        buttonRow->addWidget(pushButtonCancle);
        verticalLayout->addLayout(buttonRow);

        retranslateUi(dialog);
        // Matches slots by name, so it has to follow the naming of the widgets. The dialog
        // declares no such slot; its connections are the ones made in the constructor.
        QMetaObject::connectSlotsByName(dialog);
    }

    // Texts are looked up when this runs, so a language change needs a new call. That also puts
    // the window title back to "Dialog", and the title set in the constructor must then be set
    // again.
    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(Tr("Dialog"));
        checkBoxAxisDisplay->setText(Tr("坐标轴显示"));
        checkBoxAxisDisplayXYZLetterDisplay->setText(Tr("X、Y、Z字母显示"));
        labelAxisDisplay->setText(Tr("缩放倍数"));
        checkBoxCenterRotationDisplay->setText(Tr("旋转中心显示"));
        checkBoxXYZLetterCenterRotationDisplay->setText(Tr("X、Y、Z字母显示"));
        labelCenterRotationDisplay->setText(Tr("缩放倍数"));
        pushButtonOK->setText(Tr("确定"));
        pushButtonCancle->setText(Tr("取消"));
    }

private:
    // The context string equals the class name that tr() uses in the constructor. Without a
    // matching translation the source text itself is returned.
    static QString Tr(const char* text)
    {
        return QCoreApplication::translate("DialCoordinateAxisDisplayogDialog", text);
    }
    // Lines the widgets up in list order. The returned layout has no parent, so the caller must
    // pass it to addLayout, which takes ownership.
    static QHBoxLayout* Row(std::initializer_list<QWidget*> widgets)
    {
        auto* row = new QHBoxLayout;
        for (QWidget* widget : widgets)
            row->addWidget(widget);
        return row;
    }
    template <typename W> static W* Named(W* widget, const char* name)
    {
        widget->setObjectName(name);
        return widget;
    }
};
} // namespace Ui

DialCoordinateAxisDisplayogDialog::DialCoordinateAxisDisplayogDialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::DialCoordinateAxisDisplayogDialog)
{
    ui->setupUi(this);
    // Has to follow setupUi, which sets the title to "Dialog".
    setWindowTitle(tr("坐标轴显示设置"));
    using Self = DialCoordinateAxisDisplayogDialog;

    SetZoomRanges(ui->horizontalSliderAxisDisplay, ui->doubleSpinBoxAxisDisplay);
    connect(ui->horizontalSliderAxisDisplay, &QSlider::valueChanged, this, &Self::SliderAxisDisplayChanged);
    connect(ui->doubleSpinBoxAxisDisplay, &QDoubleSpinBox::valueChanged, this, &Self::SpinBoxAxisDisplayChanged);
    // stateChanged fires on a change alone, so the first state is applied by hand: the box starts
    // unticked and the row starts disabled.
    CheckBoxAxisDisplayChanged();
    connect(ui->checkBoxAxisDisplay, &QCheckBox::stateChanged, this, &Self::CheckBoxAxisDisplayChanged);

    SetZoomRanges(ui->horizontalSliderCenterRotationDisplay, ui->doubleSpinBoxCenterRotationDisplay);
    connect(ui->horizontalSliderCenterRotationDisplay, &QSlider::valueChanged, this,
            &Self::SliderCenterRotationDisplayChanged);
    connect(ui->doubleSpinBoxCenterRotationDisplay, &QDoubleSpinBox::valueChanged, this,
            &Self::SpinBoxCenterRotationDisplayChanged);
    CheckBoxCenterRotationDisplayChanged();
    connect(ui->checkBoxCenterRotationDisplay, &QCheckBox::stateChanged, this,
            &Self::CheckBoxCenterRotationDisplayChanged);

    // Both buttons just end the dialog with a result. Edits stay in the widgets after a reject, so
    // a caller should take the values over only when the result is Accepted.
    connect(ui->pushButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->pushButtonCancle, &QPushButton::clicked, this, &QDialog::reject);
}

// Frees the struct of pointers; the widgets belong to the dialog and are destroyed by its base
// class.
DialCoordinateAxisDisplayogDialog::~DialCoordinateAxisDisplayogDialog() { delete ui; }

// Moving the slider to 3 sets the spin box to 3.0; its signal then writes 3 to a slider already
// there, and the chain ends. With the spin box at 2.5 the slider stands at 2, so the fraction
// stays until the slider leaves 2.
void DialCoordinateAxisDisplayogDialog::SliderAxisDisplayChanged(int value)
{
    ui->doubleSpinBoxAxisDisplay->setValue(value);
}

void DialCoordinateAxisDisplayogDialog::SpinBoxAxisDisplayChanged(double value)
{
    // Without the blocker, raising the spin box from 1.5 to 2.5 would move the slider from 1 to 2,
    // and its signal would set the spin box to 2.0, losing the half.
    const QSignalBlocker blocker(ui->horizontalSliderAxisDisplay);
    ui->horizontalSliderAxisDisplay->setValue(static_cast<int>(value)); // truncates toward zero
}

void DialCoordinateAxisDisplayogDialog::CheckBoxAxisDisplayChanged()
{
    EnableRow(ui->checkBoxAxisDisplay->isChecked(), ui->labelAxisDisplay, ui->horizontalSliderAxisDisplay,
              ui->doubleSpinBoxAxisDisplay);
}

void DialCoordinateAxisDisplayogDialog::SliderCenterRotationDisplayChanged(int value)
{
    ui->doubleSpinBoxCenterRotationDisplay->setValue(value);
}

void DialCoordinateAxisDisplayogDialog::SpinBoxCenterRotationDisplayChanged(double value)
{
    // Same one-way update as in the axis row: 3.5 puts the slider at 3 and the spin box keeps 3.5.
    const QSignalBlocker blocker(ui->horizontalSliderCenterRotationDisplay);
    ui->horizontalSliderCenterRotationDisplay->setValue(static_cast<int>(value));
}

// The letter check box has no part in this and stays usable while the row is disabled.
void DialCoordinateAxisDisplayogDialog::CheckBoxCenterRotationDisplayChanged()
{
    EnableRow(ui->checkBoxCenterRotationDisplay->isChecked(), ui->labelCenterRotationDisplay,
              ui->horizontalSliderCenterRotationDisplay, ui->doubleSpinBoxCenterRotationDisplay);
}
