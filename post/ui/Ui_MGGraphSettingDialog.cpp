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

// Builds the widgets of the colour dialog, stores them in members for the dialog's key table to
// pick up, and then sets the window title and button texts. The texts come last because
// retranslateUi dereferences the three buttons, which must exist by then. The page builders append
// to stackedWidget, so the order in which they run decides each page's index.
void Ui_MGGraphSettingDialog::setupUi(QDialog* dialog)
{
    BuildForm(dialog, 841, 688);
    retranslateUi(dialog);
}

// Appends one page, so stackedWidget must already exist and hold exactly one page for the line
// elements to land at index 1.
void Ui_MGGraphSettingDialog::BuildLinePage()
{
    // 1: line elements, each in a drawer section.
    auto* lineHolder = new QWidget;
    // Makes the content of one section for an element with separate selected and unselected
    // colours. The widget parameters are references to pointers, so each call fills the form's own
    // members, and the returned widget goes straight into a drawer.
    auto element = [&](const char* kind, QComboBox*& show, const char* showName, ColorComboBox*& unselected,
                       const char* unselectedName, ColorComboBox*& selected, const char* selectedName, QSlider*& slider,
                       const char* sliderName, QDoubleSpinBox*& spin, const char* spinName) {
        // FormPage has to set this pointer, as the rows below are added through it.
        QFormLayout* sectionForm = nullptr;
        QWidget* content = FormPage(lineHolder, sectionForm);
        show = Combo(content, showName, ShowHide());
        unselected = Colours(content, unselectedName);
        selected = Colours(content, selectedName);
        // The label is joined from two pieces: 固定线 and 显示： give 固定线显示：.
        sectionForm->addRow(Tr(kind) + Tr("显示："), show);
        sectionForm->addRow(Tr(kind) + Tr("未选颜色："), unselected);
        sectionForm->addRow(Tr(kind) + Tr("被选颜色："), selected);
        sectionForm->addRow(Tr(kind) + Tr("线宽："), Pair(content, slider, sliderName, spin, spinName, 150, 15.0));
        return content;
    };
    // The shorter variant for the selection line, selection square and cutting line: one colour
    // and a width, with no show choice and no selected state, matching their two rows each in the
    // dialog's table.
    auto helper = [&](const char* kind, ColorComboBox*& colour, const char* colourName, QSlider*& slider,
                      const char* sliderName, QDoubleSpinBox*& spin, const char* spinName) {
        QFormLayout* sectionForm = nullptr;
        QWidget* content = FormPage(lineHolder, sectionForm);
        colour = Colours(content, colourName);
        sectionForm->addRow(Tr(kind) + Tr("颜色："), colour);
        sectionForm->addRow(Tr(kind) + Tr("线宽："), Pair(content, slider, sliderName, spin, spinName, 150, 15.0));
        return content;
    };
    // The element call is an argument, so the section's widgets exist and the members are set
    // before Drawer wraps them.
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
    // The combo box members here say Bolt while the slider and spin box say RockBolt; the dialog's
    // table uses these same names, so a rename must cover both.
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
    // A section takes part in the page through this list; a new drawer has to be added here as
    // well as built above.
    QWidget* linePage = DrawerPage(stackedWidget,
                                   {DrawerWidgetFixedLineColor, DrawerWidgetMovableLineColor, DrawerWidgetRockBoltColor,
                                    DrawerWidgetSelectionLine, DrawerWidgetSelectRect, DrawerWidgetCutLine},
                                   lineHolder);
    // The cast is unchecked: DrawerPage must go on returning a QScrollArea, or scrollArea would
    // point to an object of the wrong type without a compile error.
    scrollArea = static_cast<QScrollArea*>(linePage);
    stackedWidget->addWidget(linePage);
}

// Appends two pages, disks and then bonds, and must run after BuildLinePage for them to become
// indexes 2 and 3.
void Ui_MGGraphSettingDialog::BuildDiskAndBondPages()
{
    // 2: disks.
    QFormLayout* form = nullptr;
    QWidget* page = FormPage(stackedWidget, form);
    // Has to come before the rows, since ComboBoxShowDisk is added below but not assigned in this
    // function.
    BuildDiskModeCombo(page);
    ComboBoxDiskUnSelectColor = Colours(page, "ComboBoxDiskUnSelectColor");
    ComboBoxDiskSelectColor = Colours(page, "ComboBoxDiskSelectColor");
    form->addRow(Tr("颗粒显示："), ComboBoxShowDisk);
    form->addRow(Tr("颗粒未选中颜色："), ComboBoxDiskUnSelectColor);
    form->addRow(Tr("颗粒被选中颜色："), ComboBoxDiskSelectColor);
    stackedWidget->addWidget(page);

    // 3: bonds.
    page = new QWidget(stackedWidget);
    // The bond page stacks several blocks vertically: the display mode, the two colours, the line
    // width and the scale. The form variable still belongs to the disk page, so this page uses
    // layouts of its own.
    auto* bondLayout = new QVBoxLayout(page);
    auto* bondModeForm = new QFormLayout;
    BuildBondModeCombo(page);
    bondModeForm->addRow(Tr("粘结单元显示："), ComboBoxShowBond);
    bondLayout->addLayout(bondModeForm);
    // Holds both colour rows in one named widget, so they can be reached as a unit.
    widgetShowBond = new QWidget(page);
    widgetShowBond->setObjectName(QStringLiteral("widgetShowBond"));
    auto* colourForm = new QFormLayout(widgetShowBond);
    // A layout set on a widget gets the style's margins, while one nested in another layout gets
    // none; zero margins keep these rows in line with the mode row above.
    colourForm->setContentsMargins(0, 0, 0, 0);
    ComboBoxBondUnSelectColor = Colours(widgetShowBond, "ComboBoxBondUnSelectColor");
    ComboBoxBondSelectColor = Colours(widgetShowBond, "ComboBoxBondSelectColor");
    colourForm->addRow(Tr("粘结单元未选颜色："), ComboBoxBondUnSelectColor);
    colourForm->addRow(Tr("粘结单元已选颜色:"), ComboBoxBondSelectColor);
    bondLayout->addWidget(widgetShowBond);
    // Must precede the next two lines, which add widgetBondLineWidth and widgetBondScale without
    // creating them here.
    BuildBondPairs(page, page);
    bondLayout->addWidget(widgetBondLineWidth);
    bondLayout->addWidget(widgetBondScale);
    // The stretch takes the spare height, so the blocks stay together at the top of the page.
    bondLayout->addStretch(1);
    stackedWidget->addWidget(page);
}

// Covers just the title and the three buttons. Row labels and drawer titles get their text while
// the pages are built, so calling this again does not change them.
void Ui_MGGraphSettingDialog::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(Tr("颜色设置"));
    pushButtonApply->setText(Tr("预览"));
    pushButtonOk->setText(Tr("确定"));
    pushButtonCancel->setText(Tr("取消"));
}
