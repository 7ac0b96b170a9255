// MGGraphSettingDialog (pre-processor): form, interlocks and the row table of its 25 keys.
#include "MGGraphSettingDialog.h"

#include "ColorComboBox.h"
#include "DrawerWidget.h"
#include "GraphSettingParts.h"
#include "PreKeys.h"

#include <QComboBox>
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

namespace
{
using F = MGGraphSettingDialog::Form;
namespace SettingKey = PreKeys::ViewSetting;

// The three line kinds of the line page: each a drawer with its unselected and selected colours
// and its width pair, and their keys.
struct LineKind
{
    // The table holds plain texts; BuildLinePage passes this one through Tr when the form is built
    // and puts it in front of the row labels and the drawer title.
    const char* kind;
    // A pointer to a member of Form, not to a widget: it names the field, so one constant table
    // serves every dialog, and the field is reached with m_form.*k.unselected.
    ColorComboBox* F::*unselected;
    const char* unselectedName;
    const char* unselectedKey;
    ColorComboBox* F::*selected;
    const char* selectedName;
    const char* selectedKey;
    // Index into Form::widths, where the slider and spin box of this kind are kept.
    MGGraphSettingDialog::WidthPair pair;
    const char* sliderName;
    const char* spinName;
    const char* widthKey;
};
// The order here is the order of the drawers on the line page and of the row groups in Rows. A new
// kind needs its two colour fields in Form and its own WidthPair value as well as an entry here.
const LineKind kLineKinds[] = {
    {"固定线", &F::ComboBoxUnSelectFixedLineColor, "ComboBoxUnSelectFixedLineColor", SettingKey::UnSelectFixedLineColor,
     &F::ComboBoxSelectFixedLineColor, "ComboBoxSelectFixedLineColor", SettingKey::SelectFixedLineColor,
     MGGraphSettingDialog::FixedLine, "QSliderFixedLineWidth", "doubleSpinBoxFixedLineWidth",
     SettingKey::FixedLineWidth},
    {"可动线", &F::ComboBoxUnSelectMovableLineColor, "ComboBoxUnSelectMovableLineColor",
     SettingKey::UnSelectMovableLineColor, &F::ComboBoxSelectMovableLineColor, "ComboBoxSelectMovableLineColor",
     SettingKey::SelectMovableLineColor, MGGraphSettingDialog::MovableLine, "QSliderMovableLineWidth",
     "doubleSpinBoxMovableLineWidth", SettingKey::MovableLineWidth},
    {"杆单元", &F::ComboBoxUnSelectRockBoltColor, "ComboBoxUnSelectRockBoltColor", SettingKey::UnSelectRockBoltColor,
     &F::ComboBoxSelectRockBoltColor, "ComboBoxSelectRockBoltColor", SettingKey::SelectRockBoltColor,
     MGGraphSettingDialog::RockBolt, "QSliderRockBoltWidth", "doubleSpinBoxRockBoltWidth", SettingKey::RockBoltWidth}};

// A page of sections inside a scroll area: a section with a title is an unfolded drawer, one
// without is its plain form.
QWidget* ScrollPage(const QList<QPair<QString, QFormLayout*>>& sections)
{
    // Made without a parent, because setWidget below hands it to the scroll area. The scroll area
    // itself is returned without a parent, so the caller must add it to the stacked widget, which
    // then owns it.
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    for (const auto& [title, form] : sections)
    {
        auto* content = new QWidget;
        // Setting the layout also moves the form's widgets under content. They were created with
        // the dialog as parent, and from here on they live and scroll with their section.
        content->setLayout(form);
        if (title.isEmpty())
        {
            column->addWidget(content);
        }
        else
        {
            auto* drawer = new DrawerWidget(inner);
            drawer->SetContentWidget(content, title);
            drawer->Unfold();
            column->addWidget(drawer);
        }
    }
    // Takes up spare height, so that short pages keep their sections at the top.
    column->addStretch(1);
    auto* scroll = new QScrollArea;
    // Lets the inner widget follow the width of the scroll area; otherwise it would stay at its
    // own size.
    scroll->setWidgetResizable(true);
    scroll->setWidget(inner);
    return scroll;
}
} // namespace

MGGraphSettingDialog::MGGraphSettingDialog(QWidget* parent) : CGraphSettingDialog(parent)
{
    // Must come first: the steps below use the widget pointers that it stores in m_form, and Rows
    // copies them.
    BuildForm();
    setWindowTitle(tr("颜色设置"));
    // The list row is used directly as the page index, so titles and pages must stand in the same
    // order.
    connect(m_form.listWidget, &QListWidget::currentRowChanged, m_form.stackedWidget, &QStackedWidget::setCurrentIndex);
    SetUpRowTable(Rows());
    ConnectInterlocks();
    resize(755, 540);
    // Opens on the line page with no row selected.
    m_form.stackedWidget->setCurrentIndex(2);
    // A change to row -1 is passed on to the stacked widget, which has no page at that index and
    // keeps the current one, so the line page stays open.
    m_form.listWidget->setCurrentRow(-1);
}

MGGraphSettingDialog::~MGGraphSettingDialog() = default;

// The list and the stacked widget are made first because the page builders add to the latter, and
// BuildButtons comes last because it lays out both.
void MGGraphSettingDialog::BuildForm()
{
    m_form.listWidget = new QListWidget(this);
    m_form.listWidget->setObjectName(QStringLiteral("listWidget"));
    // The six titles match the pages by position: 0 background, 1 geometry, 2 lines, 3 disks, 4
    // bonds, 5 area. A new page needs its title at the same position, and the start index 2 in the
    // constructor must still name the line page.
    SetUpPageList(m_form.listWidget,
                  {Tr("背景颜色"), Tr("几何颜色"), Tr("线单元颜色"), Tr("颗粒颜色"), Tr("粘结单元"), Tr("求解区域")});
    m_form.stackedWidget = new QStackedWidget(this);
    m_form.stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    BuildBackgroundPage();
    BuildGeometryPage();
    BuildLinePage();
    BuildDiskAndBondPages();
    BuildAreaPage();
    BuildButtons();
}

QWidget* MGGraphSettingDialog::BuildWidthPair(WidthPair pair, const char* sliderName, const char* spinName)
{
    // The pair's slot in m_form.widths receives both controls, which Rows and
    // HandleGeoPolygonPlanChanged later read from there. Every width of the dialog is built here,
    // so all share the same two limits.
    Width& w = m_form.widths[pair];
    return Pair(this, w.slider, sliderName, w.spin, spinName, 150, 15.0);
}

void MGGraphSettingDialog::BuildBackgroundPage()
{
    Form& f = m_form;
    auto* background = new QFormLayout;
    // The order of the texts matters: the setting is handled as an index, and ConnectInterlocks
    // selects 1 to start with the gradient.
    f.ComboBoxBackgroundType = Combo(this, "ComboBoxBackgroundType", {Tr("纯色"), Tr("渐变")});
    f.ComboBoxTopColor = Colours(this, "ComboBoxTopColor");
    f.ComboBoxBottomColor = Colours(this, "ComboBoxBottomColor");
    background->addRow(Tr("背景颜色（样式）"), f.ComboBoxBackgroundType);
    background->addRow(Tr("背景颜色（顶部）"), f.ComboBoxTopColor);
    background->addRow(Tr("背景颜色（底部）"), f.ComboBoxBottomColor);
    // The empty title makes ScrollPage put the form straight on the page, without a drawer.
    f.stackedWidget->addWidget(ScrollPage({{QString(), background}}));
}

void MGGraphSettingDialog::BuildGeometryPage()
{
    Form& f = m_form;
    auto* polygon = new QFormLayout;
    // HandleGeoPolygonPlanChanged decides by position: 0 is fill and edge, 1 fill only, 2 edge
    // only. Reordering the texts would enable the wrong controls.
    f.comboBoxGeoPolygonPlan =
        Combo(this, "comboBoxGeoPolygonPlan", {Tr("显示填充和边框"), Tr("显示填充"), Tr("显示边框")});
    f.ComboBoxGeoFaceColor = Colours(this, "ComboBoxGeoFaceColor");
    f.ComboBoxGeoLineColor = Colours(this, "ComboBoxGeoLineColor");
    polygon->addRow(Tr("配色方案："), f.comboBoxGeoPolygonPlan);
    polygon->addRow(Tr("填充颜色："), f.ComboBoxGeoFaceColor);
    polygon->addRow(Tr("边框颜色："), f.ComboBoxGeoLineColor);
    // This pair belongs to the polygon's edge and is enabled and disabled together with the edge
    // colour; the segment pair below has no such lock.
    polygon->addRow(Tr("边框线宽："), BuildWidthPair(GeoLine, "QSliderGeoLineWidth", "doubleSpinBoxGeoLineWidth"));
    auto* segment = new QFormLayout;
    f.ComboBoxSegmentColor = Colours(this, "ComboBoxSegmentColor");
    segment->addRow(Tr("颜色："), f.ComboBoxSegmentColor);
    segment->addRow(Tr("线宽："), BuildWidthPair(Segment, "QSliderSegmentWidth", "doubleSpinBoxSegmentWidth"));
    f.stackedWidget->addWidget(ScrollPage({{Tr("封闭几何颜色"), polygon}, {Tr("线段颜色"), segment}}));
}

void MGGraphSettingDialog::BuildLinePage()
{
    QList<QPair<QString, QFormLayout*>> sections;
    // Each table entry becomes one drawer, and all drawers share a single page.
    for (const LineKind& k : kLineKinds)
    {
        const QString kind = Tr(k.kind);
        auto* lines = new QFormLayout;
        // Stores the new combo box in the field that the entry names: for the first entry this
        // sets m_form.ComboBoxUnSelectFixedLineColor. Rows reads it back through the same member
        // pointer.
        m_form.*k.unselected = Colours(this, k.unselectedName);
        m_form.*k.selected = Colours(this, k.selectedName);
        // The label is joined from two translated parts: "固定线" and "未选颜色：" give "固定线未选颜色：".
        lines->addRow(kind + Tr("未选颜色："), m_form.*k.unselected);
        lines->addRow(kind + Tr("选中颜色："), m_form.*k.selected);
        lines->addRow(kind + Tr("线宽："), BuildWidthPair(k.pair, k.sliderName, k.spinName));
        sections.append({kind + Tr("颜色"), lines});
    }
    m_form.stackedWidget->addWidget(ScrollPage(sections));
}

// Adds two pages, disks first and then bonds, as the titles at rows 3 and 4 require. It is the
// only builder that adds more than one.
void MGGraphSettingDialog::BuildDiskAndBondPages()
{
    Form& f = m_form;
    auto* disks = new QFormLayout;
    f.ComboBoxUnSelectDiskColor = Colours(this, "ComboBoxUnSelectDiskColor");
    f.ComboBoxSelectDiskColor = Colours(this, "ComboBoxSelectDiskColor");
    disks->addRow(Tr("颗粒未选中颜色："), f.ComboBoxUnSelectDiskColor);
    disks->addRow(Tr("颗粒选中颜色："), f.ComboBoxSelectDiskColor);
    f.stackedWidget->addWidget(ScrollPage({{QString(), disks}}));
    auto* bonds = new QFormLayout;
    f.ComboBoxUnSelectBondColor = Colours(this, "ComboBoxUnSelectBondColor");
    f.ComboBoxSelectBondColor = Colours(this, "ComboBoxSelectBondColor");
    bonds->addRow(Tr("粘结单元未选中颜色："), f.ComboBoxUnSelectBondColor);
    bonds->addRow(Tr("粘结单元选中颜色："), f.ComboBoxSelectBondColor);
    f.stackedWidget->addWidget(ScrollPage({{QString(), bonds}}));
}

void MGGraphSettingDialog::BuildAreaPage()
{
    Form& f = m_form;
    auto* area = new QFormLayout;
    // The calculation area is drawn over the background: it offers the background colours.
    f.ComboBoxCalculationAreaLineColor = new ColorComboBox(this);
    // The object name is set by hand because this box is not made by Colours, which the other
    // colour boxes use.
    f.ComboBoxCalculationAreaLineColor->setObjectName(QStringLiteral("ComboBoxCalculationAreaLineColor"));
    f.ComboBoxCalculationAreaLineColor->appendBackgroundColors();
    area->addRow(Tr("计算区域颜色："), f.ComboBoxCalculationAreaLineColor);
    area->addRow(Tr("计算区域线宽："), BuildWidthPair(CalculationAreaLine, "QSliderCalculationAreaLineWidth",
                                                      "doubleCalculationAreaLineWidth"));
    auto* initial = new QFormLayout;
    f.ComboBoxInitialDiskColor = Colours(this, "ComboBoxInitialDiskColor");
    initial->addRow(Tr("初始颗粒颜色："), f.ComboBoxInitialDiskColor);
    // Two drawers on the last page, one for each solver kind.
    f.stackedWidget->addWidget(ScrollPage({{Tr("常规DDA求解器区域"), area}, {Tr("颗粒放大-DDA初始颗粒"), initial}}));
}

void MGGraphSettingDialog::BuildButtons()
{
    Form& f = m_form;
    f.pushButtonOk = new QPushButton(Tr("确定"), this);
    f.pushButtonOk->setObjectName(QStringLiteral("pushButtonOk"));
    f.pushButtonCancel = new QPushButton(Tr("取消"), this);
    f.pushButtonCancel->setObjectName(QStringLiteral("pushButtonCancel"));
    // The buttons only end the dialog as accepted or rejected; no value is read or written here.
    connect(f.pushButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(f.pushButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(f.listWidget);
    // The stretch factor gives extra width to the pages and leaves the list near its own size.
    top->addWidget(f.stackedWidget, 1);
    auto* buttons = new QHBoxLayout;
    // The leading stretch pushes both buttons to the right edge.
    buttons->addStretch(1);
    buttons->addWidget(f.pushButtonOk);
    buttons->addWidget(f.pushButtonCancel);
    // Constructed with the dialog, this becomes its layout and takes over the two inner layouts
    // added below.
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top, 1);
    outer->addLayout(buttons);
}

// Ties each setting key to the control that edits it. The rows hold copies of the widget pointers,
// so the form must be complete before the call. The count is 9 background and geometry rows, 3 for
// each of the 3 line kinds and 7 others: 25.
std::vector<CGraphSettingDialog::Row> MGGraphSettingDialog::Rows() const
{
    using K = RowKind;
    const Form& f = m_form;
    auto colour = [](const char* key, ColorComboBox* combo) { return Row{K::Colour, key, combo}; };
    // The spin box comes first and the slider second, the reverse of the order in BuildWidthPair.
    // The position tells them apart in the row, so they must not be swapped.
    auto width = [&f](WidthPair pair, const char* key) {
        return Row{K::Width, key, f.widths[pair].spin, f.widths[pair].slider};
    };
    std::vector<Row> rows = {{K::Index, SettingKey::BackgroundType, f.ComboBoxBackgroundType},
                             colour(SettingKey::BackgroundTopColor, f.ComboBoxTopColor),
                             colour(SettingKey::BackgroundBottomColor, f.ComboBoxBottomColor),
                             {K::Index, SettingKey::GeoPolygonShowType, f.comboBoxGeoPolygonPlan},
                             colour(SettingKey::GeoPolygonFaceColor, f.ComboBoxGeoFaceColor),
                             colour(SettingKey::GeoPolygonLineColor, f.ComboBoxGeoLineColor),
                             width(GeoLine, SettingKey::GeoPolygonLineWidth),
                             colour(SettingKey::GeoSegmentColor, f.ComboBoxSegmentColor),
                             width(Segment, SettingKey::GeoSegmentWidth)};
    // Uses the same table as BuildLinePage, so a line kind cannot have controls on the page
    // without having its rows here.
    for (const LineKind& k : kLineKinds)
    {
        rows.push_back(colour(k.unselectedKey, f.*k.unselected));
        rows.push_back(colour(k.selectedKey, f.*k.selected));
        rows.push_back(width(k.pair, k.widthKey));
    }
    const std::vector<Row> rest = {colour(SettingKey::UnSelectDiskColor, f.ComboBoxUnSelectDiskColor),
                                   colour(SettingKey::SelectDiskColor, f.ComboBoxSelectDiskColor),
                                   colour(SettingKey::UnSelectBondColor, f.ComboBoxUnSelectBondColor),
                                   colour(SettingKey::SelectBondColor, f.ComboBoxSelectBondColor),
                                   colour(SettingKey::CalculationAreaLineColor, f.ComboBoxCalculationAreaLineColor),
                                   width(CalculationAreaLine, SettingKey::CalculationAreaLineWidth),
                                   colour(SettingKey::EnlargeInitialDiskColor, f.ComboBoxInitialDiskColor)};
    rows.insert(rows.end(), rest.begin(), rest.end());
    return rows;
}

void MGGraphSettingDialog::ConnectInterlocks()
{
    Form& f = m_form;
    // Only the bottom colour is tied to the background type; the top colour is used by both styles
    // and stays out of the coupling.
    CoupleBackgroundType(f.ComboBoxBackgroundType, f.ComboBoxBottomColor);
    // Connected before the start values are set, so that a change of index made below already
    // reaches the handler.
    connect(f.comboBoxGeoPolygonPlan, &QComboBox::currentIndexChanged, this,
            &MGGraphSettingDialog::HandleGeoPolygonPlanChanged);
    // Run each interlock once: the dialog opens with a gradient background and both edges shown.
    f.ComboBoxBackgroundType->setCurrentIndex(1);
    f.comboBoxGeoPolygonPlan->setCurrentIndex(0);
    // Called directly because setCurrentIndex emits no signal when the index is already 0; without
    // this call the enabled states would not be set on opening.
    HandleGeoPolygonPlanChanged(0);
}

// Enables the controls that the chosen plan uses: index 0 enables all four, 1 only the fill
// colour, 2 only the edge colour with its slider and spin box. Another index, such as -1 for no
// selection, disables all four. Disabled controls keep their values.
void MGGraphSettingDialog::HandleGeoPolygonPlanChanged(int index)
{
    const bool fill = index == 0 || index == 1;
    const bool edge = index == 0 || index == 2;
    m_form.ComboBoxGeoFaceColor->setEnabled(fill);
    m_form.ComboBoxGeoLineColor->setEnabled(edge);
    // Slider and spin box edit the same width, so both must be switched together; otherwise the
    // width could still be changed through the other one.
    m_form.widths[GeoLine].slider->setEnabled(edge);
    m_form.widths[GeoLine].spin->setEnabled(edge);
}
