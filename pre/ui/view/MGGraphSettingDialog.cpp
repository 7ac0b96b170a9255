// MGGraphSettingDialog (pre-processor): form, interlocks, width pairs, load and save.
#include "MGGraphSettingDialog.h"

#include "ColorComboBox.h"
#include "DialogStyleSheet.h"
#include "DrawerWidget.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVector3D>

#include <cmath>

namespace
{
// The page list's own rules beside the shared dialog sheet.
constexpr const char* kPageListStyleSheet =
    "QListWidget { background-color: rgb(240, 243, 248); border: none; }\n"
    "QListWidget::item { height: 45px; border-radius: 5px; }\n"
    "QListWidget::item:hover { background-color: rgb(229, 237, 248); }\n"
    "QListWidget::item:selected { background-color: rgb(204, 223, 248); color: rgb(0, 112, 249); }";
constexpr const char* kScrollAreaRule = "\nQScrollArea { border: none; }";

// The colour combos and the width pairs with their keys, in the order SaveSetting writes them.
struct ColorKey
{
    ColorComboBox* MGGraphSettingDialog::Form::*combo;
    const char* key;
};
struct WidthKey
{
    MGGraphSettingDialog::WidthPair pair;
    const char* key;
};
using F = MGGraphSettingDialog::Form;
const ColorKey kColors[] = {
    {&F::ComboBoxTopColor, "BackgroundTopColor"},
    {&F::ComboBoxBottomColor, "BackgroundBottomColor"},
    {&F::ComboBoxGeoFaceColor, "GeoPolygonFaceColor"},
    {&F::ComboBoxGeoLineColor, "GeoPolygonLineColor"},
    {&F::ComboBoxSegmentColor, "GeoSegmentColor"},
    {&F::ComboBoxUnSelectFixedLineColor, "UnSelectFixedLineColor"},
    {&F::ComboBoxSelectFixedLineColor, "SelectFixedLineColor"},
    {&F::ComboBoxUnSelectMovableLineColor, "UnSelectMovableLineColor"},
    {&F::ComboBoxSelectMovableLineColor, "SelectMovableLineColor"},
    {&F::ComboBoxUnSelectRockBoltColor, "UnSelectRockBoltColor"},
    {&F::ComboBoxSelectRockBoltColor, "SelectRockBoltColor"},
    {&F::ComboBoxUnSelectDiskColor, "UnSelectDiskColor"},
    {&F::ComboBoxSelectDiskColor, "SelectDiskColor"},
    {&F::ComboBoxUnSelectBondColor, "UnSelectBondColor"},
    {&F::ComboBoxSelectBondColor, "SelectBondColor"},
    {&F::ComboBoxCalculationAreaLineColor, "CalculationAreaLineColor"},
    {&F::ComboBoxInitialDiskColor, "EnlargeInitialDiskColor"},
};
const WidthKey kWidths[] = {
    {MGGraphSettingDialog::GeoLine, "GeoPolygonLineWidth"},
    {MGGraphSettingDialog::Segment, "GeoSegmentWidth"},
    {MGGraphSettingDialog::FixedLine, "FixedLineWidth"},
    {MGGraphSettingDialog::MovableLine, "MovableLineWidth"},
    {MGGraphSettingDialog::RockBolt, "RockBoltWidth"},
    {MGGraphSettingDialog::CalculationAreaLine, "CalculationAreaLineWidth"},
};

ColorComboBox* MakeColorCombo(const char* name, bool backgroundColours, QWidget* parent)
{
    auto* combo = new ColorComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    if (backgroundColours)
        combo->appendBackgroundColors();
    else
        combo->appendPredefinedColors();
    return combo;
}

QWidget* Row(QWidget* a, QWidget* b = nullptr)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(a);
    if (b != nullptr)
        layout->addWidget(b);
    return row;
}

// A page of drawers (or a plain form when `drawerTitles` is empty) inside a scroll area.
QWidget* ScrollPage(const QList<QPair<QString, QFormLayout*>>& sections)
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    for (const auto& [title, form] : sections)
    {
        auto* content = new QWidget;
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
    column->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(inner);
    return scroll;
}
} // namespace

MGGraphSettingDialog::MGGraphSettingDialog(QWidget* parent) : QDialog(parent)
{
    BuildForm();
    setWindowTitle(tr("颜色设置"));
    connect(m_form.listWidget, &QListWidget::currentRowChanged, m_form.stackedWidget, &QStackedWidget::setCurrentIndex);
    ConnectInterlocks();
    ApplyFusionStyle(this);
    setStyleSheet(QString::fromLatin1(kCompactDialogStyleSheet) + QLatin1String(kScrollAreaRule));
    m_form.listWidget->setStyleSheet(QLatin1String(kPageListStyleSheet));
    resize(755, 540);
    // Opens on the line page with no row selected.
    m_form.stackedWidget->setCurrentIndex(2);
    m_form.listWidget->setCurrentRow(-1);
}

MGGraphSettingDialog::~MGGraphSettingDialog() = default;

void MGGraphSettingDialog::BuildForm()
{
    Form& f = m_form;
    f.listWidget = new QListWidget(this);
    f.listWidget->setObjectName(QStringLiteral("listWidget"));
    f.listWidget->setMaximumWidth(100);
    QFont listFont = f.listWidget->font();
    listFont.setPointSize(12);
    f.listWidget->setFont(listFont);
    for (const char* text : {"背景颜色", "几何颜色", "线单元颜色", "颗粒颜色", "粘结单元", "求解区域"})
        f.listWidget->addItem(tr(text));
    f.stackedWidget = new QStackedWidget(this);
    f.stackedWidget->setObjectName(QStringLiteral("stackedWidget"));

    auto colour = [this](ColorComboBox* Form::*member, const char* name, bool background = false) {
        m_form.*member = MakeColorCombo(name, background, this);
        return m_form.*member;
    };
    auto width = [this](WidthPair pair) {
        Width& w = m_form.widths[pair];
        w.slider = new QSlider(Qt::Horizontal, this);
        w.slider->setRange(1, 150);
        w.spin = new QDoubleSpinBox(this);
        w.spin->setRange(0.1, 15.0);
        w.spin->setDecimals(2);
        w.spin->setSingleStep(0.1);
        return Row(w.slider, w.spin);
    };
    auto form = [] { return new QFormLayout; };

    // Page 0: background.
    QFormLayout* background = form();
    f.ComboBoxBackgroundType = new QComboBox(this);
    f.ComboBoxBackgroundType->setObjectName(QStringLiteral("ComboBoxBackgroundType"));
    f.ComboBoxBackgroundType->addItems({tr("纯色"), tr("渐变")});
    background->addRow(tr("背景颜色（样式）"), f.ComboBoxBackgroundType);
    background->addRow(tr("背景颜色（顶部）"), colour(&Form::ComboBoxTopColor, "ComboBoxTopColor"));
    background->addRow(tr("背景颜色（底部）"), colour(&Form::ComboBoxBottomColor, "ComboBoxBottomColor"));
    f.stackedWidget->addWidget(ScrollPage({{QString(), background}}));

    // Page 1: closed geometry and segments.
    QFormLayout* polygon = form();
    f.comboBoxGeoPolygonPlan = new QComboBox(this);
    f.comboBoxGeoPolygonPlan->setObjectName(QStringLiteral("comboBoxGeoPolygonPlan"));
    f.comboBoxGeoPolygonPlan->addItems({tr("显示填充和边框"), tr("显示填充"), tr("显示边框")});
    polygon->addRow(tr("配色方案："), f.comboBoxGeoPolygonPlan);
    polygon->addRow(tr("填充颜色："), colour(&Form::ComboBoxGeoFaceColor, "ComboBoxGeoFaceColor"));
    polygon->addRow(tr("边框颜色："), colour(&Form::ComboBoxGeoLineColor, "ComboBoxGeoLineColor"));
    polygon->addRow(tr("边框线宽："), width(GeoLine));
    QFormLayout* segment = form();
    segment->addRow(tr("颜色："), colour(&Form::ComboBoxSegmentColor, "ComboBoxSegmentColor"));
    segment->addRow(tr("线宽："), width(Segment));
    f.stackedWidget->addWidget(ScrollPage({{tr("封闭几何颜色"), polygon}, {tr("线段颜色"), segment}}));

    // Page 2: the three line kinds.
    struct LineDrawer
    {
        const char* title;
        const char* prefix;
        ColorComboBox* Form::*unselected;
        const char* unselectedName;
        ColorComboBox* Form::*selected;
        const char* selectedName;
        WidthPair pair;
    };
    const LineDrawer lineDrawers[] = {
        {"固定线", "固定线", &Form::ComboBoxUnSelectFixedLineColor, "ComboBoxUnSelectFixedLineColor",
         &Form::ComboBoxSelectFixedLineColor, "ComboBoxSelectFixedLineColor", FixedLine},
        {"可动线", "可动线", &Form::ComboBoxUnSelectMovableLineColor, "ComboBoxUnSelectMovableLineColor",
         &Form::ComboBoxSelectMovableLineColor, "ComboBoxSelectMovableLineColor", MovableLine},
        {"杆单元", "杆单元", &Form::ComboBoxUnSelectRockBoltColor, "ComboBoxUnSelectRockBoltColor",
         &Form::ComboBoxSelectRockBoltColor, "ComboBoxSelectRockBoltColor", RockBolt}};
    QList<QPair<QString, QFormLayout*>> lineSections;
    for (const LineDrawer& d : lineDrawers)
    {
        const QString prefix = tr(d.prefix);
        QFormLayout* lines = form();
        lines->addRow(prefix + tr("未选颜色："), colour(d.unselected, d.unselectedName));
        lines->addRow(prefix + tr("选中颜色："), colour(d.selected, d.selectedName));
        lines->addRow(prefix + tr("线宽："), width(d.pair));
        lineSections.append({tr(d.title) + tr("颜色"), lines});
    }
    f.stackedWidget->addWidget(ScrollPage(lineSections));

    // Page 3: disks; page 4: bonds.
    QFormLayout* disks = form();
    disks->addRow(tr("颗粒未选中颜色："), colour(&Form::ComboBoxUnSelectDiskColor, "ComboBoxUnSelectDiskColor"));
    disks->addRow(tr("颗粒选中颜色："), colour(&Form::ComboBoxSelectDiskColor, "ComboBoxSelectDiskColor"));
    f.stackedWidget->addWidget(ScrollPage({{QString(), disks}}));
    QFormLayout* bonds = form();
    bonds->addRow(tr("粘结单元未选中颜色："), colour(&Form::ComboBoxUnSelectBondColor, "ComboBoxUnSelectBondColor"));
    bonds->addRow(tr("粘结单元选中颜色："), colour(&Form::ComboBoxSelectBondColor, "ComboBoxSelectBondColor"));
    f.stackedWidget->addWidget(ScrollPage({{QString(), bonds}}));

    // Page 5: the solvers' areas.
    QFormLayout* area = form();
    area->addRow(tr("计算区域颜色："),
                 colour(&Form::ComboBoxCalculationAreaLineColor, "ComboBoxCalculationAreaLineColor", true));
    area->addRow(tr("计算区域线宽："), width(CalculationAreaLine));
    QFormLayout* initial = form();
    initial->addRow(tr("初始颗粒颜色："), colour(&Form::ComboBoxInitialDiskColor, "ComboBoxInitialDiskColor"));
    f.stackedWidget->addWidget(ScrollPage({{tr("常规DDA求解器区域"), area}, {tr("颗粒放大-DDA初始颗粒"), initial}}));

    f.pushButtonOk = new QPushButton(tr("确定"), this);
    f.pushButtonOk->setObjectName(QStringLiteral("pushButtonOk"));
    f.pushButtonCancel = new QPushButton(tr("取消"), this);
    f.pushButtonCancel->setObjectName(QStringLiteral("pushButtonCancel"));
    connect(f.pushButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(f.pushButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(f.listWidget);
    top->addWidget(f.stackedWidget, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(f.pushButtonOk);
    buttons->addWidget(f.pushButtonCancel);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top, 1);
    outer->addLayout(buttons);
}

void MGGraphSettingDialog::ConnectInterlocks()
{
    Form& f = m_form;
    connect(f.ComboBoxBackgroundType, &QComboBox::currentIndexChanged, this,
            &MGGraphSettingDialog::HandleBackgroundTypeChanged);
    connect(f.comboBoxGeoPolygonPlan, &QComboBox::currentIndexChanged, this,
            &MGGraphSettingDialog::HandleGeoPolygonPlanChanged);
    for (int pair = 0; pair < WidthPairCount; ++pair)
    {
        const auto p = static_cast<WidthPair>(pair);
        connect(f.widths[pair].slider, &QSlider::valueChanged, this, [this, p](int v) { HandleSliderMoved(p, v); });
        connect(f.widths[pair].spin, &QDoubleSpinBox::valueChanged, this,
                [this, p](double v) { HandleSpinChanged(p, v); });
    }
    // Run each interlock once.
    f.ComboBoxBackgroundType->setCurrentIndex(1);
    HandleBackgroundTypeChanged(1);
    f.comboBoxGeoPolygonPlan->setCurrentIndex(0);
    HandleGeoPolygonPlanChanged(0);
}

void MGGraphSettingDialog::SetPrompt(IPrompt* prompt)
{
    for (const ColorKey& c : kColors)
        (m_form.*c.combo)->SetPrompt(prompt);
}

void MGGraphSettingDialog::HandleBackgroundTypeChanged(int index)
{
    m_form.ComboBoxBottomColor->setEnabled(index == 1);
}

void MGGraphSettingDialog::HandleGeoPolygonPlanChanged(int index)
{
    const bool fill = index == 0 || index == 1;
    const bool edge = index == 0 || index == 2;
    m_form.ComboBoxGeoFaceColor->setEnabled(fill);
    m_form.ComboBoxGeoLineColor->setEnabled(edge);
    m_form.widths[GeoLine].slider->setEnabled(edge);
    m_form.widths[GeoLine].spin->setEnabled(edge);
}

void MGGraphSettingDialog::HandleSliderMoved(WidthPair pair, int value)
{
    QSignalBlocker block(m_form.widths[pair].spin);
    m_form.widths[pair].spin->setValue(value * 0.1);
}

void MGGraphSettingDialog::HandleSpinChanged(WidthPair pair, double value)
{
    QSignalBlocker block(m_form.widths[pair].slider);
    // 2.35 × 10 is 23.4999… in binary: a small nudge keeps typed hundredths on their tenth.
    m_form.widths[pair].slider->setValue(static_cast<int>(value * 10.0 + 1e-9));
}

void MGGraphSettingDialog::LoadSetting(const QVariantMap& s)
{
    Form& f = m_form;
    f.ComboBoxBackgroundType->setCurrentIndex(s.value(QStringLiteral("BackgroundType")).toInt());
    f.comboBoxGeoPolygonPlan->setCurrentIndex(s.value(QStringLiteral("GeoPolygonShowType")).toInt());
    for (const ColorKey& c : kColors)
        (f.*c.combo)->setCurrentColor(s.value(QLatin1String(c.key)).value<QVector3D>());
    for (const WidthKey& w : kWidths)
    {
        const double value = s.value(QLatin1String(w.key)).toDouble();
        f.widths[w.pair].spin->setValue(value);
        QSignalBlocker block(f.widths[w.pair].slider);
        f.widths[w.pair].slider->setValue(static_cast<int>(f.widths[w.pair].spin->value() * 10.0 + 1e-9));
    }
}

void MGGraphSettingDialog::SaveSetting(QVariantMap& s) const
{
    const Form& f = m_form;
    auto colourOf = [&](ColorComboBox* Form::*combo) {
        return QVariant::fromValue((f.*combo)->currentColorVector3D());
    };
    auto widthOf = [&](WidthPair pair) {
        return QVariant::fromValue(static_cast<float>(f.widths[pair].spin->value()));
    };
    s.insert("BackgroundType", f.ComboBoxBackgroundType->currentIndex());
    s.insert("BackgroundTopColor", colourOf(&Form::ComboBoxTopColor));
    s.insert("BackgroundBottomColor", colourOf(&Form::ComboBoxBottomColor));
    s.insert("GeoPolygonShowType", f.comboBoxGeoPolygonPlan->currentIndex());
    s.insert("GeoPolygonFaceColor", colourOf(&Form::ComboBoxGeoFaceColor));
    s.insert("GeoPolygonLineColor", colourOf(&Form::ComboBoxGeoLineColor));
    s.insert("GeoPolygonLineWidth", widthOf(GeoLine));
    s.insert("GeoSegmentColor", colourOf(&Form::ComboBoxSegmentColor));
    s.insert("GeoSegmentWidth", widthOf(Segment));
    s.insert("UnSelectFixedLineColor", colourOf(&Form::ComboBoxUnSelectFixedLineColor));
    s.insert("SelectFixedLineColor", colourOf(&Form::ComboBoxSelectFixedLineColor));
    s.insert("FixedLineWidth", widthOf(FixedLine));
    s.insert("UnSelectMovableLineColor", colourOf(&Form::ComboBoxUnSelectMovableLineColor));
    s.insert("SelectMovableLineColor", colourOf(&Form::ComboBoxSelectMovableLineColor));
    s.insert("MovableLineWidth", widthOf(MovableLine));
    s.insert("UnSelectRockBoltColor", colourOf(&Form::ComboBoxUnSelectRockBoltColor));
    s.insert("SelectRockBoltColor", colourOf(&Form::ComboBoxSelectRockBoltColor));
    s.insert("RockBoltWidth", widthOf(RockBolt));
    s.insert("UnSelectDiskColor", colourOf(&Form::ComboBoxUnSelectDiskColor));
    s.insert("SelectDiskColor", colourOf(&Form::ComboBoxSelectDiskColor));
    s.insert("UnSelectBondColor", colourOf(&Form::ComboBoxUnSelectBondColor));
    s.insert("SelectBondColor", colourOf(&Form::ComboBoxSelectBondColor));
    s.insert("CalculationAreaLineColor", colourOf(&Form::ComboBoxCalculationAreaLineColor));
    s.insert("CalculationAreaLineWidth", widthOf(CalculationAreaLine));
    s.insert("EnlargeInitialDiskColor", colourOf(&Form::ComboBoxInitialDiskColor));
}
