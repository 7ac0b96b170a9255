// Ui_MGGraphSettingDialog (post-processor): building the form.
#include "Ui_MGGraphSettingDialog.h"

#include "ColorComboBox.h"
#include "DrawerWidget.h"
#include "GraphSettingParts.h"

#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace GraphSettingParts;

void Ui_MGGraphSettingDialog::setupUi(QDialog* dialog)
{
    dialog->setObjectName(QStringLiteral("MGGraphSettingDialog"));
    dialog->resize(841, 688);

    listWidget = new QListWidget(dialog);
    listWidget->setObjectName(QStringLiteral("listWidget"));
    SetUpPageList(listWidget,
                  {Tr("背景颜色"), Tr("线单元颜色"), Tr("颗粒颜色"), Tr("粘结单元"), Tr("微裂纹"), Tr("求解区域")});
    stackedWidget = new QStackedWidget(dialog);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));

    // 0: background.
    QFormLayout* form = nullptr;
    QWidget* page = FormPage(stackedWidget, form);
    ComboBoxBackgroundType = Combo(page, "ComboBoxBackgroundType", {Tr("纯色"), Tr("渐变")});
    ComboBoxTopColor = Colours(page, "ComboBoxTopColor");
    ComboBoxBottomColor = Colours(page, "ComboBoxBottomColor");
    form->addRow(Tr("背景颜色（样式）"), ComboBoxBackgroundType);
    form->addRow(Tr("背景颜色（顶部）"), ComboBoxTopColor);
    form->addRow(Tr("背景颜色（底部）"), ComboBoxBottomColor);
    stackedWidget->addWidget(page);

    // 1: line elements, each in a drawer section.
    auto* lineHolder = new QWidget;
    auto element = [&](const char* kind, QComboBox*& show, const char* showName, ColorComboBox*& unselected,
                       const char* unselectedName, ColorComboBox*& selected, const char* selectedName, QSlider*& slider,
                       const char* sliderName, QDoubleSpinBox*& spin, const char* spinName) {
        QFormLayout* sectionForm = nullptr;
        QWidget* content = FormPage(lineHolder, sectionForm);
        show = Combo(content, showName, ShowHide());
        unselected = Colours(content, unselectedName);
        selected = Colours(content, selectedName);
        sectionForm->addRow(Tr(kind) + Tr("显示："), show);
        sectionForm->addRow(Tr(kind) + Tr("未选颜色："), unselected);
        sectionForm->addRow(Tr(kind) + Tr("被选颜色："), selected);
        sectionForm->addRow(Tr(kind) + Tr("线宽："), Pair(content, slider, sliderName, spin, spinName, 150, 15.0));
        return content;
    };
    auto helper = [&](const char* kind, ColorComboBox*& colour, const char* colourName, QSlider*& slider,
                      const char* sliderName, QDoubleSpinBox*& spin, const char* spinName) {
        QFormLayout* sectionForm = nullptr;
        QWidget* content = FormPage(lineHolder, sectionForm);
        colour = Colours(content, colourName);
        sectionForm->addRow(Tr(kind) + Tr("颜色："), colour);
        sectionForm->addRow(Tr(kind) + Tr("线宽："), Pair(content, slider, sliderName, spin, spinName, 150, 15.0));
        return content;
    };
    DrawerWidgetFixedLineColor =
        Drawer(lineHolder, "DrawerWidgetFixedLineColor", "固定线颜色",
               element("固定线", ComboBoxShowFixedLine, "ComboBoxShowFixedLine", ComboBoxFixedLineUnSelectColor,
                       "ComboBoxFixedLineUnSelectColor", ComboBoxFixedLineSelectColor, "ComboBoxFixedLineSelectColor",
                       QSliderFixedLineWidth, "QSliderFixedLineWidth", doubleSpinBoxFixedLineWidth,
                       "doubleSpinBoxFixedLineWidth"));
    DrawerWidgetMovableLineColor =
        Drawer(lineHolder, "DrawerWidgetMovableLineColor", "可动线颜色",
               element("可动线", ComboBoxShowMovableLine, "ComboBoxShowMovableLine", ComboBoxMovableLineUnSelectColor,
                       "ComboBoxMovableLineUnSelectColor", ComboBoxMovableLineSelectColor,
                       "ComboBoxMovableLineSelectColor", QSliderMovableLineWidth, "QSliderMovableLineWidth",
                       doubleSpinBoxMovableLineWidth, "doubleSpinBoxMovableLineWidth"));
    DrawerWidgetRockBoltColor = Drawer(
        lineHolder, "DrawerWidgetRockBoltColor", "杆单元颜色",
        element("杆单元", ComboBoxShowBolt, "ComboBoxShowBolt", ComboBoxBoltUnSelectColor, "ComboBoxBoltUnSelectColor",
                ComboBoxBoltSelectColor, "ComboBoxBoltSelectColor", QSliderRockBoltWidth, "QSliderRockBoltWidth",
                doubleSpinBoxRockBoltWidth, "doubleSpinBoxRockBoltWidth"));
    DrawerWidgetSelectionLine =
        Drawer(lineHolder, "DrawerWidgetSelectionLine", "选择线颜色",
               helper("选择线", ComboBoxSelectLineColor, "ComboBoxSelectLineColor", QSliderSelectLineWidth,
                      "QSliderSelectLineWidth", doubleSpinBoxSelectLineWidth, "doubleSpinBoxSelectLineWidth"));
    DrawerWidgetSelectRect =
        Drawer(lineHolder, "DrawerWidgetSelectRect", "选择框颜色",
               helper("选择框", ComboBoxSelectRectColor, "ComboBoxSelectRectColor", QSliderSelectRectWidth,
                      "QSliderSelectRectWidth", doubleSpinBoxSelectRectWidth, "doubleSpinBoxSelectRectWidth"));
    DrawerWidgetCutLine = Drawer(lineHolder, "DrawerWidgetCutLine", "切割线颜色",
                                 helper("切割线", ComboBoxCutLineColor, "ComboBoxCutLineColor", QSliderCutLineWidth,
                                        "QSliderCutLineWidth", doubleSpinBoxCutLineWidth, "doubleSpinBoxCutLineWidth"));
    QWidget* linePage = DrawerPage(stackedWidget,
                                   {DrawerWidgetFixedLineColor, DrawerWidgetMovableLineColor, DrawerWidgetRockBoltColor,
                                    DrawerWidgetSelectionLine, DrawerWidgetSelectRect, DrawerWidgetCutLine},
                                   lineHolder);
    scrollArea = static_cast<QScrollArea*>(linePage);
    stackedWidget->addWidget(linePage);

    // 2: disks.
    page = FormPage(stackedWidget, form);
    ComboBoxShowDisk = Combo(page, "ComboBoxShowDisk", {Tr("实体"), Tr("空心圆"), Tr("隐藏")});
    ComboBoxDiskUnSelectColor = Colours(page, "ComboBoxDiskUnSelectColor");
    ComboBoxDiskSelectColor = Colours(page, "ComboBoxDiskSelectColor");
    form->addRow(Tr("颗粒显示："), ComboBoxShowDisk);
    form->addRow(Tr("颗粒未选中颜色："), ComboBoxDiskUnSelectColor);
    form->addRow(Tr("颗粒被选中颜色："), ComboBoxDiskSelectColor);
    stackedWidget->addWidget(page);

    // 3: bonds.
    page = new QWidget(stackedWidget);
    auto* bondLayout = new QVBoxLayout(page);
    auto* bondModeForm = new QFormLayout;
    ComboBoxShowBond = Combo(page, "ComboBoxShowBond",
                             {Tr("包络型-填充显示"), Tr("包络型-线框显示"), Tr("粘结型-填充显示"),
                              Tr("粘结型-线框显示"), Tr("连心型-线框显示"), Tr("隐藏")});
    bondModeForm->addRow(Tr("粘结单元显示："), ComboBoxShowBond);
    bondLayout->addLayout(bondModeForm);
    widgetShowBond = new QWidget(page);
    widgetShowBond->setObjectName(QStringLiteral("widgetShowBond"));
    auto* colourForm = new QFormLayout(widgetShowBond);
    colourForm->setContentsMargins(0, 0, 0, 0);
    ComboBoxBondUnSelectColor = Colours(widgetShowBond, "ComboBoxBondUnSelectColor");
    ComboBoxBondSelectColor = Colours(widgetShowBond, "ComboBoxBondSelectColor");
    colourForm->addRow(Tr("粘结单元未选颜色："), ComboBoxBondUnSelectColor);
    colourForm->addRow(Tr("粘结单元已选颜色:"), ComboBoxBondSelectColor);
    bondLayout->addWidget(widgetShowBond);
    widgetBondLineWidth = new QWidget(page);
    widgetBondLineWidth->setObjectName(QStringLiteral("widgetBondLineWidth"));
    auto* widthForm = new QFormLayout(widgetBondLineWidth);
    widthForm->setContentsMargins(0, 0, 0, 0);
    widthForm->addRow(Tr("线框宽度："), Pair(widgetBondLineWidth, QSliderBondLineWidth, "QSliderBondLineWidth",
                                             doubleSpinBoxBondLineWidth, "doubleSpinBoxBondLineWidth", 1000, 100.0));
    bondLayout->addWidget(widgetBondLineWidth);
    widgetBondScale = new QWidget(page);
    widgetBondScale->setObjectName(QStringLiteral("widgetBondScale"));
    auto* scaleForm = new QFormLayout(widgetBondScale);
    scaleForm->setContentsMargins(0, 0, 0, 0);
    scaleForm->addRow(Tr("长度缩放系数："),
                      Pair(widgetBondScale, QSliderBondMode2ScaleLength, "QSliderBondMode2ScaleLength",
                           doubleSpinBoxBondMode2ScaleLength, "doubleSpinBoxBondMode2ScaleLength", 20, 2.0));
    scaleForm->addRow(Tr("宽度缩放系数："),
                      Pair(widgetBondScale, QSliderBondMode2ScaleWidth, "QSliderBondMode2ScaleWidth",
                           doubleSpinBoxBondMode2ScaleWidth, "doubleSpinBoxBondMode2ScaleWidth", 20, 2.0));
    bondLayout->addWidget(widgetBondScale);
    bondLayout->addStretch(1);
    stackedWidget->addWidget(page);

    // 4: micro-cracks.
    auto* crackHolder = new QWidget;
    auto crackSection = [&](const char* kind, QComboBox*& show, const char* showName, ColorComboBox*& colour,
                            const char* colourName) {
        QFormLayout* sectionForm = nullptr;
        QWidget* content = FormPage(crackHolder, sectionForm);
        show = Combo(content, showName, ShowHide());
        colour = Colours(content, colourName);
        sectionForm->addRow(Tr(kind) + Tr("显示："), show);
        sectionForm->addRow(Tr(kind) + Tr("颜色："), colour);
        return content;
    };
    DrawerWidgetOriginalMicroCrack =
        Drawer(crackHolder, "DrawerWidgetOriginalMicroCrack", "原生裂纹颜色",
               crackSection("原生裂纹", ComboBoxShowOriginalMicroCrack, "ComboBoxShowOriginalMicroCrack",
                            ComboBoxOriginalMicroCrackColor, "ComboBoxOriginalMicroCrackColor"));
    DrawerWidgetShearMicroCrack =
        Drawer(crackHolder, "DrawerWidgetShearMicroCrack", "剪切裂纹颜色",
               crackSection("剪切裂纹", ComboBoxShowShearMicroCrack, "ComboBoxShowShearMicroCrack",
                            ComboBoxShearMicroCrackColor, "ComboBoxShearMicroCrackColor"));
    DrawerWidgetTensileMicroCrack =
        Drawer(crackHolder, "DrawerWidgetTensileMicroCrack", "拉伸裂纹颜色",
               crackSection("拉伸裂纹", ComboBoxShowTensileMicroCrack, "ComboBoxShowTensileMicroCrack",
                            ComboBoxTensileMicroCrackColor, "ComboBoxTensileMicroCrackColor"));
    QFormLayout* sizeForm = nullptr;
    QWidget* sizeContent = FormPage(crackHolder, sizeForm);
    sizeForm->addRow(Tr("裂纹放大倍数："), Pair(sizeContent, QSliderScale, "QSliderScale", doubleSpinBoxScale,
                                                "doubleSpinBoxScale", 20, 2.0));
    sizeForm->addRow(Tr("裂纹线宽："), Pair(sizeContent, QSliderCrackWidth, "QSliderCrackWidth", doubleSpinCrackWidth,
                                            "doubleSpinCrackWidth", 150, 15.0));
    DrawerWidgetMicroCrackScale = Drawer(crackHolder, "DrawerWidgetMicroCrackScale", "裂纹尺寸", sizeContent);
    stackedWidget->addWidget(DrawerPage(stackedWidget,
                                        {DrawerWidgetOriginalMicroCrack, DrawerWidgetShearMicroCrack,
                                         DrawerWidgetTensileMicroCrack, DrawerWidgetMicroCrackScale},
                                        crackHolder));

    // 5: calculation area.
    page = FormPage(stackedWidget, form);
    ComboBoxShowCalculationArea = Combo(page, "ComboBoxShowCalculationArea", ShowHide());
    ComboBoxCalculationAreaLineColor = Colours(page, "ComboBoxCalculationAreaLineColor");
    form->addRow(Tr("计算区域显示："), ComboBoxShowCalculationArea);
    form->addRow(Tr("计算区域颜色："), ComboBoxCalculationAreaLineColor);
    form->addRow(Tr("计算区域线宽："),
                 Pair(page, QSliderCalculationAreaLineWidth, "QSliderCalculationAreaLineWidth",
                      doubleCalculationAreaLineWidth, "doubleCalculationAreaLineWidth", 150, 15.0));
    stackedWidget->addWidget(page);

    pushButtonApply = new QPushButton(dialog);
    pushButtonApply->setObjectName(QStringLiteral("pushButtonApply"));
    pushButtonOk = new QPushButton(dialog);
    pushButtonOk->setObjectName(QStringLiteral("pushButtonOk"));
    pushButtonCancel = new QPushButton(dialog);
    pushButtonCancel->setObjectName(QStringLiteral("pushButtonCancel"));

    auto* body = new QHBoxLayout;
    body->addWidget(listWidget);
    body->addWidget(stackedWidget);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(pushButtonApply);
    buttons->addWidget(pushButtonOk);
    buttons->addWidget(pushButtonCancel);
    auto* outer = new QVBoxLayout(dialog);
    outer->addLayout(body);
    outer->addLayout(buttons);
    retranslateUi(dialog);
}

void Ui_MGGraphSettingDialog::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(Tr("颜色设置"));
    pushButtonApply->setText(Tr("预览"));
    pushButtonOk->setText(Tr("确定"));
    pushButtonCancel->setText(Tr("取消"));
}
