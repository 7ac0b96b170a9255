// Ui_MGColorBarSettingDialog: building the form.
#include "Ui_MGColorBarSettingDialog.h"

#include "ColorComboBox.h"
#include "DrawerWidget.h"
#include "NamedWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
QString Tr(const char* text) { return QCoreApplication::translate("MGColorBarSettingDialog", text); }

QHBoxLayout* Row(QLayout* into)
{
    auto* row = new QHBoxLayout;
    if (auto* box = qobject_cast<QBoxLayout*>(into))
        box->addLayout(row);
    return row;
}

QToolButton* StyleButton(QWidget* parent, const char* name, const char* text, bool italic)
{
    auto* button = Named(new QToolButton(parent), name);
    button->setText(QLatin1String(text));
    button->setMaximumWidth(20);
    if (italic)
    {
        QFont font = button->font();
        font.setItalic(true);
        button->setFont(font);
    }
    return button;
}
} // namespace

void Ui_MGColorBarSettingDialog::setupUi(QDialog* dialog)
{
    dialog->setObjectName(QStringLiteral("MGColorBarSettingDialog"));
    auto* main = new QVBoxLayout(dialog);

    // Quantity section.
    DrawerWidgetValue = Named(new DrawerWidget(dialog), "DrawerWidgetValue");
    widgetValueShow = Named(new QWidget(dialog), "widgetValueShow");
    auto* valueLayout = new QVBoxLayout(widgetValueShow);
    {
        QHBoxLayout* row = Row(valueLayout);
        row->addWidget(new QLabel(Tr("显示物理量："), widgetValueShow));
        comboBoxShowedPhysicalQuantity = Named(new QComboBox(widgetValueShow), "comboBoxShowedPhysicalQuantity");
        for (const char* item : {"无", "组号", "速度", "位移", "速度X", "速度Y", "位移X", "位移Y"})
            comboBoxShowedPhysicalQuantity->addItem(Tr(item));
        row->addWidget(comboBoxShowedPhysicalQuantity, 1);
    }
    {
        QHBoxLayout* row = Row(valueLayout);
        labelTitleContent = Named(new QLabel(Tr("标题内容："), widgetValueShow), "labelTitleContent");
        lineEditTitle = Named(new QLineEdit(widgetValueShow), "lineEditTitle");
        row->addWidget(labelTitleContent);
        row->addWidget(lineEditTitle);
    }
    widgetValueRange = Named(new QWidget(widgetValueShow), "widgetValueRange");
    valueLayout->addWidget(widgetValueRange);
    auto* rangeLayout = new QVBoxLayout(widgetValueRange);
    rangeLayout->setContentsMargins(0, 0, 0, 0);
    {
        QHBoxLayout* row = Row(rangeLayout);
        row->addWidget(new QLabel(Tr("关联单元："), widgetValueRange));
        checkBoxShowDisk = Named(new QCheckBox(Tr("颗粒"), widgetValueRange), "checkBoxShowDisk");
        checkBoxShowBond = Named(new QCheckBox(Tr("粘结单元"), widgetValueRange), "checkBoxShowBond");
        checkBoxShowMovabeLine = Named(new QCheckBox(Tr("可动线"), widgetValueRange), "checkBoxShowMovabeLine");
        row->addWidget(checkBoxShowDisk, 1);
        row->addWidget(checkBoxShowBond, 1);
        row->addWidget(checkBoxShowMovabeLine, 1);
    }
    checkBoxAutoNumericalRange =
        Named(new QCheckBox(Tr("自动数值范围"), widgetValueRange), "checkBoxAutoNumericalRange");
    rangeLayout->addWidget(checkBoxAutoNumericalRange);
    {
        QHBoxLayout* row = Row(rangeLayout);
        row->addWidget(new QLabel(Tr("数值范围："), widgetValueRange));
        lineEditValueMin = Named(new QLineEdit(widgetValueRange), "lineEditValueMin");
        lineEditValueMax = Named(new QLineEdit(widgetValueRange), "lineEditValueMax");
        row->addWidget(lineEditValueMin);
        row->addWidget(new QLabel(QStringLiteral("~"), widgetValueRange));
        row->addWidget(lineEditValueMax);
    }
    {
        QHBoxLayout* row = Row(rangeLayout);
        row->addWidget(new QLabel(Tr("保留小数位："), widgetValueRange));
        SpinBoxSignificantFigure = Named(new QSpinBox(widgetValueRange), "SpinBoxSignificantFigure");
        row->addWidget(SpinBoxSignificantFigure, 1);
    }
    checkBoxUseScientificNotation =
        Named(new QCheckBox(Tr("使用科学计数法"), widgetValueRange), "checkBoxUseScientificNotation");
    rangeLayout->addWidget(checkBoxUseScientificNotation);
    main->addWidget(DrawerWidgetValue);

    // Colour section.
    DrawerWidgetColor = Named(new DrawerWidget(dialog), "DrawerWidgetColor");
    widgetColor = Named(new QWidget(dialog), "widgetColor");
    auto* colorGrid = new QGridLayout(widgetColor);
    colorGrid->setColumnStretch(1, 1);
    comboBoxColorScheme = Named(new QComboBox(widgetColor), "comboBoxColorScheme");
    comboBoxColorMode = Named(new QComboBox(widgetColor), "comboBoxColorMode");
    comboBoxColorMode->addItem(Tr("渐变"));
    comboBoxColorMode->addItem(Tr("离散"));
    spinBoxSegement = Named(new QSpinBox(widgetColor), "spinBoxSegement");
    checkBoxColorInversion = Named(new QCheckBox(Tr("颜色倒置"), widgetColor), "checkBoxColorInversion");
    colorGrid->addWidget(new QLabel(Tr("配色方案:"), widgetColor), 0, 0);
    colorGrid->addWidget(comboBoxColorScheme, 0, 1);
    colorGrid->addWidget(new QLabel(Tr("显示模式:"), widgetColor), 1, 0);
    colorGrid->addWidget(comboBoxColorMode, 1, 1);
    colorGrid->addWidget(new QLabel(Tr("分段数:"), widgetColor), 2, 0);
    colorGrid->addWidget(spinBoxSegement, 2, 1);
    colorGrid->addWidget(checkBoxColorInversion, 3, 0, 1, 2);
    main->addWidget(DrawerWidgetColor);

    // Layout section.
    DrawerWidgetlayout = Named(new DrawerWidget(dialog), "DrawerWidgetlayout");
    widgetLayout = Named(new QWidget(dialog), "widgetLayout");
    auto* layoutLayout = new QVBoxLayout(widgetLayout);
    widgetTitleAndLablePos = Named(new QWidget(widgetLayout), "widgetTitleAndLablePos");
    auto* posGrid = new QGridLayout(widgetTitleAndLablePos);
    posGrid->setContentsMargins(0, 0, 0, 0);
    for (int column = 1; column <= 4; ++column)
        posGrid->setColumnStretch(column, 1);
    QWidget* pos = widgetTitleAndLablePos;
    radioButtonVertical = Named(new QRadioButton(Tr("垂直"), pos), "radioButtonVertical");
    radioButtonHorizontal = Named(new QRadioButton(Tr("水平"), pos), "radioButtonHorizontal");
    radioButtonTitleTop = Named(new QRadioButton(Tr("上侧"), pos), "radioButtonTitleTop");
    radioButtonTitleBottom = Named(new QRadioButton(Tr("下侧"), pos), "radioButtonTitleBottom");
    radioButtonLabelLeft = Named(new QRadioButton(Tr("左侧"), pos), "radioButtonLabelLeft");
    radioButtonLabelRight = Named(new QRadioButton(Tr("右侧"), pos), "radioButtonLabelRight");
    radioButtonLabelTop = Named(new QRadioButton(Tr("上侧"), pos), "radioButtonLabelTop");
    radioButtonLableBottom = Named(new QRadioButton(Tr("下侧"), pos), "radioButtonLableBottom");
    posGrid->addWidget(new QLabel(Tr("颜色条布局："), pos), 0, 0);
    posGrid->addWidget(radioButtonVertical, 0, 1);
    posGrid->addWidget(radioButtonHorizontal, 0, 2);
    posGrid->addWidget(new QLabel(Tr("标题布局："), pos), 1, 0);
    posGrid->addWidget(radioButtonTitleTop, 1, 1);
    posGrid->addWidget(radioButtonTitleBottom, 1, 2);
    posGrid->addWidget(new QLabel(Tr("标签布局："), pos), 2, 0);
    posGrid->addWidget(radioButtonLabelLeft, 2, 1);
    posGrid->addWidget(radioButtonLabelRight, 2, 2);
    posGrid->addWidget(radioButtonLabelTop, 2, 3);
    posGrid->addWidget(radioButtonLableBottom, 2, 4);
    layoutLayout->addWidget(widgetTitleAndLablePos);

    struct FontRow
    {
        const char* label;
        QFontComboBox** font;
        const char* fontName;
        ColorComboBox** colour;
        const char* colourName;
        QSpinBox** size;
        const char* sizeName;
        QToolButton** bold;
        const char* boldName;
        QToolButton** italic;
        const char* italicName;
    };
    const FontRow rows[] = {
        {"标题字体：", &fontComboBoxTitle, "fontComboBoxTitle", &ComboBoxTitleColor, "ComboBoxTitleColor",
         &spinBoxTitleFontSize, "spinBoxTitleFontSize", &toolButtonTitleB, "toolButtonTitleB", &toolButtonTitleI,
         "toolButtonTitleI"},
        {"标签字体：", &fontComboBoxLable, "fontComboBoxLable", &comboBoxLableColor, "comboBoxLableColor",
         &spinBoxLableFontSize, "spinBoxLableFontSize", &toolButtonLableB, "toolButtonLableB", &toolButtonLableI,
         "toolButtonLableI"},
    };
    for (const FontRow& r : rows)
    {
        QHBoxLayout* row = Row(layoutLayout);
        row->addWidget(new QLabel(Tr(r.label), widgetLayout));
        *r.font = Named(new QFontComboBox(widgetLayout), r.fontName);
        *r.colour = Named(new ColorComboBox(widgetLayout), r.colourName);
        (*r.colour)->setMaximumWidth(80);
        *r.size = Named(new QSpinBox(widgetLayout), r.sizeName);
        *r.bold = StyleButton(widgetLayout, r.boldName, "B", false);
        *r.italic = StyleButton(widgetLayout, r.italicName, "I", true);
        row->addWidget(*r.font, 1);
        row->addWidget(*r.colour);
        row->addWidget(*r.size);
        row->addWidget(*r.bold);
        row->addWidget(*r.italic);
    }
    main->addWidget(DrawerWidgetlayout);

    main->addStretch();
    QHBoxLayout* buttons = Row(main);
    buttons->addStretch();
    pushButtonOk = Named(new QPushButton(Tr("确定"), dialog), "pushButtonOk");
    pushButtonCancel = Named(new QPushButton(Tr("取消"), dialog), "pushButtonCancel");
    buttons->addWidget(pushButtonOk);
    buttons->addWidget(pushButtonCancel);
}
