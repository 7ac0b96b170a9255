// CoordinateAxisOptionDialog: its form and the visibility rule.
#include "CoordinateAxisOptionDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace
{
// Above zero, so neither axis scale can be set to nothing or to a negative value.
constexpr double kScaleMinimum = 0.01;
constexpr double kBigScaleMaximum = 1000000.0;
// A tenth of the big axes' limit: 1000000 / 10 = 100000.
constexpr double kSmallScaleMaximum = kBigScaleMaximum / 10.0;

// Sets the decimals first, because QDoubleSpinBox rounds the range ends to the decimals in force.
// The range also lifts the value: a new spin box stands at 0, so it becomes 0.01, and no later
// code here sets another start value.
void SetScaleRange(QDoubleSpinBox* spin, double maximum)
{
    spin->setDecimals(3);
    spin->setRange(kScaleMinimum, maximum);
    spin->setSingleStep(0.1);
}
} // namespace

namespace Ui
{
// The dialog's form: six captions beside six controls, then the button row.
class CoordinateAxisOptionDialog
{
public:
    // Rows 0 to 2 of the grid serve the big axes and rows 3 to 5 the small ones, each in the order
    // show, title, scale. The dialog is the parent of every widget and deletes them.
    QLabel* LabelBigAxesShow = nullptr;
    QLabel* LabelBigAxesTitleShow = nullptr;
    QLabel* LabelBigAxesScale = nullptr;
    QLabel* LabelSmallAxesShow = nullptr;
    QLabel* LabelSmallAxesTitleShow = nullptr;
    QLabel* LabelSmallAxesScale = nullptr;
    QComboBox* ComboBoxBigAxesShow = nullptr;
    QComboBox* ComboBoxBigAxesTitleShow = nullptr;
    QDoubleSpinBox* SpinBoxBigAxesScale = nullptr;
    QComboBox* ComboBoxSmallAxesShow = nullptr;
    QComboBox* ComboBoxSmallAxesTitleShow = nullptr;
    QDoubleSpinBox* SpinBoxSmallAxesScale = nullptr;
    QPushButton* PushButtonOK = nullptr;
    QPushButton* PushButtonCancel = nullptr;

    // Fills in all the pointers, so it must run once and before any other use of the form.
    void setupUi(QDialog* dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName("CoordinateAxisOptionDialog");
        dialog->resize(342, 480);
        auto* verticalLayout = new QVBoxLayout(dialog);
        auto* gridLayout = new QGridLayout;
        // Holds the addresses of the members, not their values, so the loop can store each new
        // label in its field. Row 2, for instance, creates LabelBigAxesScale, which ends up beside
        // SpinBoxBigAxesScale.
        QLabel** captions[] = {&LabelBigAxesShow,   &LabelBigAxesTitleShow,   &LabelBigAxesScale,
                               &LabelSmallAxesShow, &LabelSmallAxesTitleShow, &LabelSmallAxesScale};
        // Must keep the order of captions, as both arrays are read with the same row number.
        const char* captionNames[] = {"LabelBigAxesShow",   "LabelBigAxesTitleShow",   "LabelBigAxesScale",
                                      "LabelSmallAxesShow", "LabelSmallAxesTitleShow", "LabelSmallAxesScale"};
        for (int row = 0; row < 6; ++row)
        {
            *captions[row] = new QLabel(dialog);
            (*captions[row])->setObjectName(captionNames[row]);
            gridLayout->addWidget(*captions[row], row, 0);
        }
        ComboBoxBigAxesShow = Named(new QComboBox(dialog), "ComboBoxBigAxesShow");
        ComboBoxBigAxesTitleShow = Named(new QComboBox(dialog), "ComboBoxBigAxesTitleShow");
        SpinBoxBigAxesScale = Named(new QDoubleSpinBox(dialog), "SpinBoxBigAxesScale");
        SetScaleRange(SpinBoxBigAxesScale, kBigScaleMaximum);
        ComboBoxSmallAxesShow = Named(new QComboBox(dialog), "ComboBoxSmallAxesShow");
        ComboBoxSmallAxesTitleShow = Named(new QComboBox(dialog), "ComboBoxSmallAxesTitleShow");
        SpinBoxSmallAxesScale = Named(new QDoubleSpinBox(dialog), "SpinBoxSmallAxesScale");
        SetScaleRange(SpinBoxSmallAxesScale, kSmallScaleMaximum);
        // Copies the pointer values, so it has to come after the controls are created. Its order
        // must match captions, or a caption would stand beside the wrong control.
        QWidget* controls[] = {ComboBoxBigAxesShow,   ComboBoxBigAxesTitleShow,   SpinBoxBigAxesScale,
                               ComboBoxSmallAxesShow, ComboBoxSmallAxesTitleShow, SpinBoxSmallAxesScale};
        for (int row = 0; row < 6; ++row)
            gridLayout->addWidget(controls[row], row, 1);
        verticalLayout->addLayout(gridLayout);
        verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        auto* buttonRow = new QHBoxLayout;
        buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        PushButtonOK = Named(new QPushButton(dialog), "PushButtonOK");
        PushButtonCancel = Named(new QPushButton(dialog), "PushButtonCancel");
        buttonRow->addWidget(PushButtonOK);
        buttonRow->addWidget(PushButtonCancel);
        verticalLayout->addLayout(buttonRow);

        // Has to precede the index calls below: it fills the boxes, and index 1 does not exist in
        // an empty one. Filling leaves them at index 0, hidden, hence the change to 1, shown.
        retranslateUi(dialog);
        ComboBoxBigAxesShow->setCurrentIndex(1);
        ComboBoxSmallAxesShow->setCurrentIndex(1);
        QMetaObject::connectSlotsByName(dialog);
    }

    // Refills the four combo boxes, which puts each back to index 0. A caller that runs it again
    // has to restore the choices afterwards.
    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(Tr("Dialog"));
        LabelBigAxesShow->setText(Tr("大坐标轴显示"));
        // The markup is part of the text used to look up the translation, so changing it here
        // without the translation files would lose the translated caption.
        LabelBigAxesTitleShow->setText(Tr("<html><head/><body><p>大坐标轴标题</p></body></html>"));
        LabelBigAxesScale->setText(Tr("<html><head/><body><p>大坐标轴缩放</p></body></html>"));
        LabelSmallAxesShow->setText(Tr("小坐标轴显示"));
        LabelSmallAxesTitleShow->setText(Tr("<html><head/><body><p>小坐标轴标题</p></body></html>"));
        LabelSmallAxesScale->setText(Tr("<html><head/><body><p>小坐标轴缩放</p></body></html>"));
        for (QComboBox* show : {ComboBoxBigAxesShow, ComboBoxSmallAxesShow})
        {
            show->clear();
            // The order is fixed: the two show handlers take index 1 as shown.
            show->addItems({Tr("隐藏坐标轴"), Tr("显示坐标轴")});
        }
        for (QComboBox* title : {ComboBoxBigAxesTitleShow, ComboBoxSmallAxesTitleShow})
        {
            title->clear();
            title->addItems({Tr("隐藏标题"), Tr("显示标题")});
        }
        PushButtonOK->setText(Tr("确定"));
        PushButtonCancel->setText(Tr("取消"));
    }

private:
    // Keeps the translation context the same for every text; it must match the context in the
    // translation files.
    static QString Tr(const char* text) { return QCoreApplication::translate("CoordinateAxisOptionDialog", text); }
    template <typename W> static W* Named(W* widget, const char* name)
    {
        widget->setObjectName(name);
        return widget;
    }
};
} // namespace Ui

CoordinateAxisOptionDialog::CoordinateAxisOptionDialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::CoordinateAxisOptionDialog)
{
    ui->setupUi(this);
    setWindowTitle(tr("坐标轴设置"));
    SetScaleRange(ui->SpinBoxBigAxesScale, kBigScaleMaximum);
    SetScaleRange(ui->SpinBoxSmallAxesScale, kSmallScaleMaximum);
    ui->ComboBoxBigAxesShow->setCurrentIndex(1);
    ui->ComboBoxSmallAxesShow->setCurrentIndex(1);
    // Each emits once here, before anybody can be connected.
    ComboBoxBigAxesShowChanged();
    // The handlers are called by hand because their signals are not connected yet. With both boxes
    // at index 1, this leaves the title and scale controls enabled.
    ComboBoxSmallAxesShowChanged();

    connect(ui->PushButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->PushButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    using Self = CoordinateAxisOptionDialog;
    // The show boxes go through a handler, which updates the enabled states before it emits. A
    // listener therefore finds the controls already in step.
    connect(ui->ComboBoxBigAxesShow, &QComboBox::currentIndexChanged, this, &Self::ComboBoxBigAxesShowChanged);
    connect(ui->ComboBoxSmallAxesShow, &QComboBox::currentIndexChanged, this, &Self::ComboBoxSmallAxesShowChanged);
    // Connects signal to signal: the new index is dropped, and listeners get only the news that
    // something changed.
    connect(ui->ComboBoxBigAxesTitleShow, &QComboBox::currentIndexChanged, this, &Self::CoordinateAxisOptionChanged);
    connect(ui->ComboBoxSmallAxesTitleShow, &QComboBox::currentIndexChanged, this, &Self::CoordinateAxisOptionChanged);
    // Emits for each step of the arrows and, with Qt's default keyboard tracking, for valid values
    // while they are being typed.
    connect(ui->SpinBoxBigAxesScale, &QDoubleSpinBox::valueChanged, this, &Self::CoordinateAxisOptionChanged);
    connect(ui->SpinBoxSmallAxesScale, &QDoubleSpinBox::valueChanged, this, &Self::CoordinateAxisOptionChanged);
}

// Frees only the form object; the base class destructor deletes the child widgets later.
CoordinateAxisOptionDialog::~CoordinateAxisOptionDialog() { delete ui; }

// Enables the big axes' title and scale, with their captions, only at index 1. Disabling keeps
// their values, so hiding and showing the axes again brings back the earlier choices.
void CoordinateAxisOptionDialog::ComboBoxBigAxesShowChanged()
{
    const bool shown = ui->ComboBoxBigAxesShow->currentIndex() == 1;
    // The list type is spelled out because combo box, spin box and label pointers have no common
    // type to deduce.
    for (QWidget* widget : std::initializer_list<QWidget*>{ui->ComboBoxBigAxesTitleShow, ui->SpinBoxBigAxesScale,
                                                           ui->LabelBigAxesScale, ui->LabelBigAxesTitleShow})
        widget->setEnabled(shown);
    // Sent on every change rather than on OK, so a listener can follow the settings while the
    // dialog is open.
    emit CoordinateAxisOptionChanged();
}

// The same rule for the small axes. The two groups are independent: hiding one leaves the other's
// controls as they are.
void CoordinateAxisOptionDialog::ComboBoxSmallAxesShowChanged()
{
    const bool shown = ui->ComboBoxSmallAxesShow->currentIndex() == 1;
    for (QWidget* widget : std::initializer_list<QWidget*>{ui->ComboBoxSmallAxesTitleShow, ui->SpinBoxSmallAxesScale,
                                                           ui->LabelSmallAxesScale, ui->LabelSmallAxesTitleShow})
        widget->setEnabled(shown);
    emit CoordinateAxisOptionChanged();
}
