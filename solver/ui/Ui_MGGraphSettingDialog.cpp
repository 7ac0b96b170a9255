// Ui_MGGraphSettingDialog: building the form.
#include "Ui_MGGraphSettingDialog.h"

#include "ColorComboBox.h"
#include "DrawerWidget.h"
#include "GraphSettingParts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace GraphSettingParts;

// Builds the line, disk and bond pages of the settings form in code, with setupUi handing the
// dialog on to the inherited BuildForm. Both overrides add their finished pages to stackedWidget,
// so that widget must exist before they run. A page's index is its place in the order of adding,
// which is why the line page has to be added before the disk page and the disk page before the
// bond page. The member pointers declared by this class stay null until the override that creates
// their controls has run.
void Ui_MGGraphSettingDialog::setupUi(QDialog* dialog) { BuildForm(dialog, 610, 608); }

void Ui_MGGraphSettingDialog::BuildLinePage()
{
    // 1: lines and bolts.
    auto* lineHolder = new QWidget;
    // The control pointers come in by reference, so one call fills five members of the class and
    // returns the widget that a drawer will hold. Passing the members by value would leave them
    // null.
    auto lineSection = [&](const char* kind, QComboBox*& show, const char* showName, QComboBox*& vert,
                           const char* vertName, ColorComboBox*& colour, const char* colourName, QSlider*& slider,
                           const char* sliderName, QDoubleSpinBox*& spin, const char* spinName) {
        QFormLayout* sectionForm = nullptr;
        // FormPage sets sectionForm through its reference parameter; the addRow calls below
        // dereference it, so this call has to come first.
        QWidget* content = FormPage(lineHolder, sectionForm);
        show = Combo(content, showName, ShowHide());
        vert = Combo(content, vertName, ShowHide());
        colour = Colours(content, colourName);
        sectionForm->addRow(Tr(kind) + Tr("显示："), show);
        sectionForm->addRow(Tr(kind) + Tr("端点："), vert);
        sectionForm->addRow(Tr(kind) + Tr("颜色："), colour);
        // Slider and spin box share one row, and Pair assigns both members. The numbers 150 and
        // 15.0 are fixed here, so a change applies to the fixed, movable and bolt sections alike.
        sectionForm->addRow(Tr(kind) + Tr("线宽："), Pair(content, slider, sliderName, spin, spinName, 150, 15.0));
        return content;
    };
    // The lineSection call is an argument, so the section's controls exist before Drawer is
    // entered.
    DrawerWidgetFixedLineColor =
        Drawer(lineHolder, "DrawerWidgetFixedLineColor", "固定线颜色",
               lineSection("固定线", ComboBoxShowFixedLine, "ComboBoxShowFixedLine", ComboBoxShowFixedLineVert,
                           "ComboBoxShowFixedLineVert", ComboBoxFixedLineColor, "ComboBoxFixedLineColor",
                           QSliderFixedLineWidth, "QSliderFixedLineWidth", doubleSpinBoxFixedLineWidth,
                           "doubleSpinBoxFixedLineWidth"));
    DrawerWidgetMovableLineColor =
        Drawer(lineHolder, "DrawerWidgetMovableLineColor", "可动线颜色",
               lineSection("可动线", ComboBoxShowMovableLine, "ComboBoxShowMovableLine", ComboBoxShowMovableLineVert,
                           "ComboBoxShowMovableLineVert", ComboBoxMovableLineColor, "ComboBoxMovableLineColor",
                           QSliderMovableLineWidth, "QSliderMovableLineWidth", doubleSpinBoxMovableLineWidth,
                           "doubleSpinBoxMovableLineWidth"));
    // The names are mixed in this section: the drawer and the width controls say RockBolt, the two
    // show combos and the colour say Bolt. Code that looks controls up by object name needs the
    // exact one.
    DrawerWidgetRockBoltColor =
        Drawer(lineHolder, "DrawerWidgetRockBoltColor", "杆单元颜色",
               lineSection("杆单元", ComboBoxShowBolt, "ComboBoxShowBolt", ComboBoxShowBoltVert, "ComboBoxShowBoltVert",
                           ComboBoxBoltColor, "ComboBoxBoltColor", QSliderRockBoltWidth, "QSliderRockBoltWidth",
                           doubleSpinBoxRockBoltWidth, "doubleSpinBoxRockBoltWidth"));
    // The list copies the three pointers, so the drawers must be assigned before this call.
    stackedWidget->addWidget(
        DrawerPage(stackedWidget, {DrawerWidgetFixedLineColor, DrawerWidgetMovableLineColor, DrawerWidgetRockBoltColor},
                   lineHolder));
}

void Ui_MGGraphSettingDialog::BuildDiskAndBondPages()
{
    // 2: disks.
    QFormLayout* form = nullptr;
    QWidget* page = FormPage(stackedWidget, form);
    // ComboBoxShowDisk is not assigned in this method; the mode combo has to be built before the
    // row below uses it.
    BuildDiskModeCombo(page);
    ComboBoxDiskColor = Colours(page, "ComboBoxDiskColor");
    form->addRow(Tr("颗粒显示："), ComboBoxShowDisk);
    form->addRow(Tr("颗粒颜色："), ComboBoxDiskColor);
    stackedWidget->addWidget(page);

    // 3: bonds.
    page = new QWidget(stackedWidget);
    auto* bondLayout = new QVBoxLayout(page);
    auto* bondModeForm = new QFormLayout;
    BuildBondModeCombo(page);
    bondModeForm->addRow(Tr("粘结单元显示："), ComboBoxShowBond);
    bondLayout->addLayout(bondModeForm);
    // Colour, line width and scale sit in this one container while the mode combo stays outside,
    // so hiding the container leaves the mode selectable.
    widgetShowBond = Named(new QWidget(page), "widgetShowBond");
    auto* showBondLayout = new QVBoxLayout(widgetShowBond);
    // Without zero margins the nested layout would add its own, and these rows would be inset
    // against the mode row above.
    showBondLayout->setContentsMargins(0, 0, 0, 0);
    auto* colourForm = new QFormLayout;
    ComboBoxBondColor = Colours(widgetShowBond, "ComboBoxBondColor");
    colourForm->addRow(Tr("粘结单元颜色："), ComboBoxBondColor);
    showBondLayout->addLayout(colourForm);
    // Has to run before the two addWidget calls below, which use widgetBondLineWidth and
    // widgetBondScale.
    BuildBondPairs(widgetShowBond, widgetShowBond);
    showBondLayout->addWidget(widgetBondLineWidth);
    showBondLayout->addWidget(widgetBondScale);
    bondLayout->addWidget(widgetShowBond);
    // The stretch takes the spare height, keeping the rows together at the top of the page.
    bondLayout->addStretch(1);
    stackedWidget->addWidget(page);
}
