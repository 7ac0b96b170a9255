// BackgroundColorDialog: its form and the style rule.
#include "BackgroundColorDialog.h"

#include "ColorComboBox.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Ui
{
// The dialog's form: captions beside the three combo boxes, then the button row.
class BackgroundColorDialog
{
public:
    // The three labels caption the style, the top colour and the bottom colour, in grid rows 0 to
    // 2. As with the other widgets here, the dialog is their parent and deletes them, not this
    // form object.
    QLabel* label = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label_3 = nullptr;
    // Holds two plain text entries rather than colours; the constructor fills only the other two
    // boxes with the predefined colours.
    ColorComboBox* ComboBoxType = nullptr;
    ColorComboBox* ComboBoxTop = nullptr;
    ColorComboBox* ComboBoxBottom = nullptr;
    QPushButton* DefinepushButton = nullptr;
    QPushButton* CancelpushButton = nullptr;

    // Must run once, before anything else uses the form, since the pointers are null until then.
    void setupUi(QDialog* dialog)
    {
        // Keeps a name that was set on the dialog earlier.
        if (dialog->objectName().isEmpty())
            dialog->setObjectName("BackgroundColorDialog");
        dialog->resize(264, 202);
        auto* verticalLayout = new QVBoxLayout(dialog);
        auto* gridLayout = new QGridLayout;
        label = Named(new QLabel(dialog), "label");
        label_2 = Named(new QLabel(dialog), "label_2");
        label_3 = Named(new QLabel(dialog), "label_3");
        ComboBoxType = Named(new ColorComboBox(dialog), "ComboBoxType");
        ComboBoxTop = Named(new ColorComboBox(dialog), "ComboBoxTop");
        ComboBoxBottom = Named(new ColorComboBox(dialog), "ComboBoxBottom");
        gridLayout->addWidget(label, 0, 0);
        gridLayout->addWidget(label_2, 1, 0);
        gridLayout->addWidget(label_3, 2, 0);
        gridLayout->addWidget(ComboBoxType, 0, 1);
        gridLayout->addWidget(ComboBoxTop, 1, 1);
        gridLayout->addWidget(ComboBoxBottom, 2, 1);
        verticalLayout->addLayout(gridLayout);
        // Takes up the spare height, so the grid stays at the top and the buttons at the bottom
        // when the dialog grows.
        verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
        auto* buttonRow = new QHBoxLayout;
        buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        DefinepushButton = Named(new QPushButton(dialog), "DefinepushButton");
        CancelpushButton = Named(new QPushButton(dialog), "CancelpushButton");
        buttonRow->addWidget(DefinepushButton);
        buttonRow->addWidget(CancelpushButton);
        verticalLayout->addLayout(buttonRow);

        // Comes after all widgets are made, because it dereferences the labels, the style box and
        // both buttons.
        retranslateUi(dialog);
        QMetaObject::connectSlotsByName(dialog);
    }

    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(QCoreApplication::translate("BackgroundColorDialog", "Dialog"));
        label->setText(QCoreApplication::translate("BackgroundColorDialog", "背景颜色（样式）"));
        label_2->setText(QCoreApplication::translate("BackgroundColorDialog", "背景颜色（顶部）"));
        label_3->setText(QCoreApplication::translate("BackgroundColorDialog", "背景颜色（底部）"));
        // Clearing first keeps a repeated call from doubling the entries. It also puts the style
        // back to index 0, since a combo box selects the first item added to an empty list.
        ComboBoxType->clear();
        // The order is fixed: ComboBoxTypeChanged takes index 1 as the gradient.
        ComboBoxType->addItem(QCoreApplication::translate("BackgroundColorDialog", "纯色"));
        ComboBoxType->addItem(QCoreApplication::translate("BackgroundColorDialog", "渐变"));
        DefinepushButton->setText(QCoreApplication::translate("BackgroundColorDialog", "确定"));
        CancelpushButton->setText(QCoreApplication::translate("BackgroundColorDialog", "取消"));
    }

private:
    // Sets the object name and hands the widget back, so creation and naming fit in one
    // assignment. Callers can find the widgets by these names.
    template <typename W> static W* Named(W* widget, const char* name)
    {
        widget->setObjectName(name);
        return widget;
    }
};
} // namespace Ui

BackgroundColorDialog::BackgroundColorDialog(QWidget* parent) : QDialog(parent), ui(new Ui::BackgroundColorDialog)
{
    ui->setupUi(this);
    setWindowTitle(tr("背景显示设置"));
    // The colours must be in the list before the bottom box's index 0 is selected below; an empty
    // box has no such index.
    ui->ComboBoxTop->appendPredefinedColors();
    ui->ComboBoxBottom->appendPredefinedColors();
    connect(ui->CancelpushButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->DefinepushButton, &QPushButton::clicked, this, &QDialog::accept);
    ui->ComboBoxBottom->setCurrentIndex(0);
    // Run by hand because the signal is connected only on the next line. The style is at index 0
    // here, so the bottom colour starts disabled.
    ComboBoxTypeChanged();
    connect(ui->ComboBoxType, &QComboBox::currentIndexChanged, this, &BackgroundColorDialog::ComboBoxTypeChanged);
}

// Frees only the form object; the widgets go afterwards, as children, in the base class
// destructor.
BackgroundColorDialog::~BackgroundColorDialog() { delete ui; }

void BackgroundColorDialog::ComboBoxTypeChanged()
{
    // Index -1, which a cleared box reports, counts as solid too.
    const bool gradient = ui->ComboBoxType->currentIndex() == 1;
    ui->ComboBoxBottom->setEnabled(gradient);
    ui->label_3->setEnabled(gradient);
}
