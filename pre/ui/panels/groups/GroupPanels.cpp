// The group panels and the micro-crack panel on the property-panel frame.
#include "GroupPanels.h"

#include "ColorComboBox.h"
#include "DrawerWidget.h"
#include "GraphSettingParts.h"
#include "MGModelTreeItem.h"
#include "PreKeys.h"
#include "tree/MGTreeItemBase.h"
#include "tree/top/MGMaterialTopTreeItem.h"
#include "tree/materials/MGMaterialManagerTreeItem.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QSlider>

namespace
{
// Takes the kind as an argument because it runs while the base class is being constructed, when
// m_kind does not hold its value yet. Only the two flags differ between kinds; the marking and the
// kept keys are the same for all group panels.
PanelFrameSettings SettingsOf(const GroupPanelKind& kind)
{
    PanelFrameSettings settings;
    settings.strongFocus = kind.strongFocus;
    settings.applyBeforeNewSnapshot = kind.applyBeforeNewSnapshot;
    settings.marking = PanelFrameSettings::Marking::None;
    // The check box owns the shown state: an undo must not show a group the user has hidden since.
    settings.restoreKeeps = {PreKeys::Geo::GeoShow};
    return settings;
}

// The shortest form keeps just the digits needed to read the same double back, so 0.1 appears as
// "0.1" without a tail of binary noise, and no digits are lost to a fixed precision.
QString Stiffness(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

// Each of these two keys is used both for the field binding and for the entry in m_filled.
// ReadKeptNumber finds the remembered value only if both spell the key alike, so use these
// constants in both places.
const char* const kAperture = PreKeys::Group::JointWidth;
const char* const kFriction = PreKeys::Group::FrictionFactor;
} // namespace

// Climbs the parent chain from the item itself until it meets the model root, so it works at any
// depth. A null item, an item with no model root above it and a root without a material top all
// end in null. The cast of a null node is null as well, so an exhausted climb needs no test of its
// own.
const MGTreeItemBase* FindMaterialManager(const MGTreeItemBase* item, MaterialSource source)
{
    const QTreeWidgetItem* node = item;
    while (node != nullptr && dynamic_cast<const MGModelTreeItem*>(node) == nullptr)
        node = node->parent();
    const auto* root = dynamic_cast<const MGModelTreeItem*>(node);
    const MGMaterialTopTreeItem* top = root != nullptr ? root->GetMaterialTop() : nullptr;
    if (top == nullptr)
        return nullptr;
    switch (source)
    {
    case MaterialSource::Disk: return top->GetDiskMaterialManager();
    case MaterialSource::Bond: return top->GetBondMaterialManager();
    case MaterialSource::Line: return top->GetLineMaterialManager();
    case MaterialSource::Bolt: return top->GetBoltMaterialManager();
    case MaterialSource::None: break;
    }
    return nullptr;
}

// The kind is built by the lambda on the first call and then shared for the rest of the run, so
// the returned reference stays valid. A panel copies it into m_kind. Changes made here also reach
// the bond kind, which starts as a copy of this one.
const GroupPanelKind& DiskMaterialGroupPanelKind()
{
    static const GroupPanelKind kind = [] {
        GroupPanelKind k;
        k.infoTitle = QStringLiteral("颗粒集信息");
        k.rangeTitle = QStringLiteral("颗粒范围");
        k.materialLabel = QStringLiteral("材料：");
        k.material = MaterialSource::Disk;
        k.countLabel = QStringLiteral("颗粒数量：");
        k.countObject = QStringLiteral("lineEditDiskNums");
        k.countKey = PreKeys::Group::DiskNum;
        k.diskStatistics = true;
        k.customDiskMaterial = true;
        k.scheme = GroupScheme::Disk;
        return k;
    }();
    return kind;
}

const GroupPanelKind& BondGroupPanelKind()
{
    static const GroupPanelKind kind = [] {
        // Starting from the disk kind keeps its titles, its disk count row and diskStatistics. A
        // bond panel therefore shows the disk count, the area and the radii as well as its own
        // bond count.
        GroupPanelKind k = DiskMaterialGroupPanelKind();
        k.material = MaterialSource::Bond;
        k.customDiskMaterial = false;
        k.bondStatistics = true;
        k.scheme = GroupScheme::Bond;
        k.applyBeforeNewSnapshot = true;
        return k;
    }();
    return kind;
}

const GroupPanelKind& FixedLinePanelKind()
{
    static const GroupPanelKind kind = [] {
        GroupPanelKind k;
        k.infoTitle = QStringLiteral("固定线信息");
        k.rangeTitle = QStringLiteral("固定线范围");
        k.materialLabel = QStringLiteral("固定线材料：");
        k.material = MaterialSource::Line;
        k.countLabel = QStringLiteral("固定线数量：");
        k.countObject = QStringLiteral("lineEditLineNums");
        k.countKey = PreKeys::Group::FixedLineNum;
        return k;
    }();
    return kind;
}

const GroupPanelKind& RockBoltPanelKind()
{
    static const GroupPanelKind kind = [] {
        // Only the texts, the material source and the lock differ. The object name
        // "lineEditLineNums" and the FixedLineNum key are inherited, so the rod count is read from
        // the same property as the fixed-line count.
        GroupPanelKind k = FixedLinePanelKind();
        k.infoTitle = QStringLiteral("杆信息");
        k.rangeTitle = QStringLiteral("杆范围");
        k.materialLabel = QStringLiteral("杆材料：");
        k.material = MaterialSource::Bolt;
        k.countLabel = QStringLiteral("杆数量：");
        k.historyBoltLock = true;
        return k;
    }();
    return kind;
}

// materialLabel stays empty, which makes BuildInfo skip the material row. m_materials and m_list
// are then null in this panel, and FillMaterial and ReadMaterial are never bound. The scheme keeps
// its default, Line, so the panel gets a line-width row.
const GroupPanelKind& JointPanelKind()
{
    static const GroupPanelKind kind = [] {
        GroupPanelKind k;
        k.infoTitle = QStringLiteral("节理信息");
        k.rangeTitle = QStringLiteral("节理范围");
        k.countLabel = QStringLiteral("节理数量：");
        k.countObject = QStringLiteral("lineEditLineNums");
        k.countKey = PreKeys::Group::JointNum;
        k.joint = true;
        k.strongFocus = false;
        return k;
    }();
    return kind;
}

// The three Build calls create the widgets and register the field bindings, so they come before
// FinishForm. The scheme signal is connected only after BuildColour has made m_scheme and the
// widgets the slot touches. The direct call at the end is needed because the combo box took index
// 0 before the connection existed; it puts the rows into the state for the default scheme.
MGGroupPanel::MGGroupPanel(const GroupPanelKind& kind, QWidget* parent)
    : MGPropertyPanelFrame(SettingsOf(kind), parent), m_kind(kind)
{
    AddSection(m_kind.infoTitle, BuildInfo())->setObjectName(QStringLiteral("DrawerWidgetGroupInfo"));
    AddSection(m_kind.rangeTitle, BuildRange())->setObjectName(QStringLiteral("DrawerWidgetGroupRange"));
    AddSection(QStringLiteral("颜色"), BuildColour())->setObjectName(QStringLiteral("DrawerWidgetColor"));
    FinishForm();
    connect(m_scheme, &QComboBox::currentIndexChanged, this, &MGGroupPanel::OnColorPlanChanged);
    OnColorPlanChanged();
}

MGGroupPanel::~MGGroupPanel() = default;

// Null for a kind without a material label, such as the joint kind, so callers have to test it.
QComboBox* MGGroupPanel::MaterialCombo() const { return m_materials; }

QLineEdit* MGGroupPanel::Shown(const QString& object, const QString& key, bool count)
{
    return AddShownNumber(this, object, key, count);
}

// Builds the first section from the flags of the kind: material, bond force, joint values, counts,
// then areas and radii. Widgets made only under a flag leave their members null otherwise, so code
// that uses m_materials or the joint fields must check the same flag first.
QWidget* MGGroupPanel::BuildInfo()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("widgetGroupInfo"));
    auto* form = new QFormLayout(page);
    if (!m_kind.materialLabel.isEmpty())
    {
        m_materials = new QComboBox(page);
        m_materials->setObjectName(QStringLiteral("comboBoxMatId"));
        m_list = std::make_unique<PanelMaterialList>(m_materials);
        form->addRow(PanelParts::Label(m_kind.materialLabel, page), m_materials);
        // The list needs a custom binding because its content depends on the item: FillMaterial
        // may lock it on a single entry, and ReadMaterial then answers with a fixed id instead of
        // asking the list.
        AddBinding(PanelField::Custom(
            m_materials, PreKeys::Group::MatId, [this](const QVariant& value) { FillMaterial(value); },
            [this] { return ReadMaterial(); }));
    }
    if (m_kind.bondStatistics)
    {
        // The choice is kept for the form's sake; nothing reads or stores it.
        auto* force = new QComboBox(page);
        force->setObjectName(QStringLiteral("comboBoxBondForce"));
        force->addItems({QStringLiteral("重置粘结力"), QStringLiteral("使用历史粘结力")});
        form->addRow(PanelParts::Label(QStringLiteral("粘结力："), page), force);
    }
    if (m_kind.joint)
    {
        m_aperture = new QDoubleSpinBox(page);
        m_aperture->setObjectName(QStringLiteral("doubleSpinBoxJointWidth"));
        m_aperture->setRange(0, 10000);
        m_aperture->setDecimals(3);
        m_aperture->setSingleStep(1);
        auto* apertureRow = new QWidget(page);
        auto* apertureLayout = new QHBoxLayout(apertureRow);
        apertureLayout->setContentsMargins(0, 0, 0, 0);
        apertureLayout->addWidget(m_aperture);
        apertureLayout->addWidget(PanelParts::Label(QStringLiteral("mm"), apertureRow));
        form->addRow(PanelParts::Label(QStringLiteral("节理隙宽："), page), apertureRow);
        m_friction = new QDoubleSpinBox(page);
        m_friction->setObjectName(QStringLiteral("doubleSpinBoxFrictionFactor"));
        m_friction->setRange(0, 1);
        m_friction->setDecimals(4);
        m_friction->setSingleStep(0.1);
        form->addRow(PanelParts::Label(QStringLiteral("摩擦系数："), page), m_friction);
        m_stiffness = new QLineEdit(page);
        m_stiffness->setObjectName(QStringLiteral("lineEditYM"));
        auto* stiffnessRow = new QWidget(page);
        auto* stiffnessLayout = new QHBoxLayout(stiffnessRow);
        stiffnessLayout->setContentsMargins(0, 0, 0, 0);
        stiffnessLayout->addWidget(m_stiffness);
        stiffnessLayout->addWidget(PanelParts::Label(QStringLiteral("Pa"), stiffnessRow));
        form->addRow(PanelParts::Label(QStringLiteral("节理刚度："), page), stiffnessRow);
        // A value the user left alone is written back as stored: not rounded to the spin box's
        // decimals nor clamped to its range.
        AddBinding(PanelField::Custom(
            m_aperture, QString::fromLatin1(kAperture),
            [this](const QVariant& v) { m_aperture->setValue(v.toDouble()); },
            [this] { return ReadKeptNumber(m_aperture, QString::fromLatin1(kAperture)); }));
        AddBinding(PanelField::Custom(
            m_friction, QString::fromLatin1(kFriction),
            [this](const QVariant& v) { m_friction->setValue(v.toDouble()); },
            [this] { return ReadKeptNumber(m_friction, QString::fromLatin1(kFriction)); }));
        auto stiffness = PanelField::Text(m_stiffness, PreKeys::Group::YoungModulus, PanelParts::NumberKind::Unsigned,
                                          QStringLiteral("节理刚度输入为空"));
        stiffness.form = StoredForm::Double;
        AddBinding(stiffness);
    }
    form->addRow(PanelParts::Label(m_kind.countLabel, page), Shown(m_kind.countObject, m_kind.countKey, true));
    if (m_kind.bondStatistics)
        form->addRow(PanelParts::Label(QStringLiteral("粘结数量："), page),
                     Shown(QStringLiteral("lineEditBondNums"), PreKeys::Group::BondNum, true));
    // True for the bond kind too, since it is copied from the disk kind; that is why the tooltip
    // below has to tell the two apart.
    if (m_kind.diskStatistics)
    {
        auto* area = new QWidget(page);
        auto* areaLayout = new QHBoxLayout(area);
        areaLayout->setContentsMargins(0, 0, 0, 0);
        QLineEdit* total = Shown(QStringLiteral("lineEditToatlArea"), PreKeys::Group::ToatlArea, false);
        // A bond group's total is the sum of its bonds' areas, not the area its disks cover: a
        // pack of touching disks of radius r has about two bonds a disk, each counted as π·(2r)².
        total->setToolTip(m_kind.bondStatistics
                              ? QStringLiteral("各粘结面积之和：每个粘结按 π·(2r)² 计（r 为其第一个颗粒的半径），"
                                               "不是颗粒覆盖的面积")
                              : QStringLiteral("各颗粒面积之和：每个颗粒按 π·r² 计"));
        areaLayout->addWidget(total);
        auto* unit = PanelParts::Label(QStringLiteral("m<sup>2</sup>"), area);
        unit->setTextFormat(Qt::RichText);
        areaLayout->addWidget(unit);
        form->addRow(PanelParts::Label(QStringLiteral("总面积："), page), area);
        auto* radius = new QWidget(page);
        auto* radiusLayout = new QHBoxLayout(radius);
        radiusLayout->setContentsMargins(0, 0, 0, 0);
        radiusLayout->addWidget(Shown(QStringLiteral("lineEditRmin"), PreKeys::Group::Rmin, false));
        radiusLayout->addWidget(PanelParts::Label(QStringLiteral("~"), radius));
        radiusLayout->addWidget(Shown(QStringLiteral("lineEditRmax"), PreKeys::Group::Rmax, false));
        radiusLayout->addWidget(PanelParts::Label(QStringLiteral("m"), radius));
        form->addRow(PanelParts::Label(QStringLiteral("颗粒半径："), page), radius);
    }
    return page;
}

QWidget* MGGroupPanel::BuildRange()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("widget"));
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(6, 6, 6, 6);
    AddRangeRows(grid, page);
    return page;
}

// Makes a slider and a spin box that show one value, the slider in whole steps of 1/factor. The
// limits have to agree: min is 1/factor and sliderMax is max times factor. For the line width, 1
// to 150 with factor 10 covers 0.1 to 15. Both widgets are created under the panel and moved to
// their row by the caller.
MGGroupPanel::Pair MGGroupPanel::AddPair(const QString& slider, const QString& spin, int sliderMax, double min,
                                         double max, int decimals, double step, double factor, bool single)
{
    Pair pair;
    pair.slider = new QSlider(Qt::Horizontal, this);
    pair.slider->setObjectName(slider);
    pair.slider->setRange(1, sliderMax);
    pair.spin = new QDoubleSpinBox(this);
    pair.spin->setObjectName(spin);
    // setRange rounds its limits to the decimals in force, two by default, which is enough for a
    // minimum of 0.1. A finer minimum such as 0.001 would become 0 here, so it would need
    // setDecimals to come first.
    pair.spin->setRange(min, max);
    pair.spin->setDecimals(decimals);
    pair.spin->setSingleStep(step);
    pair.factor = factor;
    pair.single = single;
    GraphSettingParts::CouplePair(pair.slider, pair.spin, factor,
                                  single ? GraphSettingParts::PairPrecision::Single
                                         : GraphSettingParts::PairPrecision::Double);
    // FillOwnFields walks this list to set the sliders, so a pair built without AddPair would keep
    // its old slider position when another item is shown.
    m_pairs.push_back(pair);
    return pair;
}

QWidget* MGGroupPanel::BuildColour()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("widgetColor"));
    auto* form = new QFormLayout(page);
    m_scheme = new QComboBox(page);
    m_scheme->setObjectName(QStringLiteral("comboBoxColorPlan"));
    // The order of the entries is part of the data: the index is what the UseCustomShow binding
    // stores, and OnColorPlanChanged compares against these numbers. Inserting an entry in the
    // middle would change the meaning of saved items.
    if (m_kind.scheme == GroupScheme::Bond)
        m_scheme->addItems({QStringLiteral("默认"), QStringLiteral("包络型-填充显示"),
                            QStringLiteral("包络型-线框显示"), QStringLiteral("粘结型-填充显示"),
                            QStringLiteral("粘结型-线框显示"), QStringLiteral("连心型-线框显示")});
    else
        m_scheme->addItems({QStringLiteral("默认"), QStringLiteral("自定义")});
    form->addRow(PanelParts::Label(QStringLiteral("配色方案："), page), m_scheme);
    AddBinding(PanelField::ComboIndex(m_scheme, PreKeys::Group::UseCustomShow));

    // One condition shared by the colour, width and scale rows, so that they are written or held
    // back together, following the chosen scheme.
    const auto custom = PanelField::WhileSchemeIsCustom(m_scheme);
    m_colour = new ColorComboBox(page);
    m_colour->appendPredefinedColors();
    // The line colour is the starting value; the disk and bond branches replace it, and the last
    // branch leaves it as it is.
    QString colourKey = PreKeys::Group::CustomLineColor;
    if (m_kind.scheme == GroupScheme::Disk)
    {
        m_colour->setObjectName(QStringLiteral("ComboBoxDiskColor"));
        colourKey = PreKeys::Group::CustomDiskColor;
        m_colourLabel = PanelParts::Label(QStringLiteral("颜色："), page, QStringLiteral("labelColor"));
    }
    else if (m_kind.scheme == GroupScheme::Bond)
    {
        m_colour->setObjectName(QStringLiteral("ComboBoxBondColor"));
        colourKey = PreKeys::Group::CustomBondColor;
        m_colourLabel = PanelParts::Label(QStringLiteral("粘结单元颜色："), page, QStringLiteral("labelBondColor"));
    }
    else
    {
        m_colour->setObjectName(QStringLiteral("ComboBoxLineColor"));
        m_colourLabel = PanelParts::Label(QStringLiteral("颜色："), page, QStringLiteral("labelColor"));
    }
    form->addRow(m_colourLabel, m_colour);
    auto colourRow = PanelField::Colour(m_colour, colourKey);
    colourRow.writeIf = custom;

    // Moves the pair from the panel into a row of its own and gives the slider ten parts of the
    // stretch to the spin box's one.
    const auto pairRow = [this, page](const Pair& pair, const QString& object) {
        auto* row = new QWidget(page);
        row->setObjectName(object);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        pair.slider->setParent(row);
        pair.spin->setParent(row);
        layout->addWidget(pair.slider, 10);
        layout->addWidget(pair.spin, 1);
        return row;
    };
    if (m_kind.scheme == GroupScheme::Line)
    {
        AddBinding(colourRow);
        const Pair width = AddPair(QStringLiteral("QSliderLineWidth"), QStringLiteral("doubleSpinBoxLineWidth"), 150,
                                   0.1, 15, 1, 0.1, 10, true);
        auto* label = PanelParts::Label(QStringLiteral("线宽："), page, QStringLiteral("labelLineWidth"));
        form->addRow(label, pairRow(width, QStringLiteral("widgetLineWidth")));
        // Filled for the line scheme only. For disks the list stays empty and the loop in
        // OnColorPlanChanged does nothing.
        m_widthWidgets = {label, width.slider, width.spin};
        auto row = PanelField::Spin(width.spin, PreKeys::Group::CustomLineWidth);
        row.writeIf = custom;
        AddBinding(row);
    }
    else if (m_kind.scheme == GroupScheme::Bond)
    {
        AddBinding(colourRow);
        // The spin box has two decimals but the slider moves in tenths, so a width such as 0.25
        // lies between two slider positions. FillOwnFields must therefore keep the slider from
        // writing its position back.
        const Pair width = AddPair(QStringLiteral("QSliderBondLineWidth"), QStringLiteral("doubleSpinBoxBondLineWidth"),
                                   1000, 0.1, 100, 2, 0.1, 10, false);
        m_widthRow = new QWidget(page);
        m_widthRow->setObjectName(QStringLiteral("widgetBondLineWidth"));
        auto* widthLayout = new QHBoxLayout(m_widthRow);
        widthLayout->setContentsMargins(0, 0, 0, 0);
        widthLayout->addWidget(PanelParts::Label(QStringLiteral("线框宽度："), m_widthRow));
        widthLayout->addWidget(pairRow(width, QStringLiteral("widgetBondLineWidthPair")));
        form->addRow(m_widthRow);
        // The two scale factors share one block so that OnColorPlanChanged can hide or show them
        // with a single call, separately from the frame width above.
        m_scaleBlock = new QWidget(page);
        m_scaleBlock->setObjectName(QStringLiteral("widgetBondScale"));
        auto* grid = new QGridLayout(m_scaleBlock);
        grid->setContentsMargins(0, 0, 0, 0);
        const Pair length =
            AddPair(QStringLiteral("QSliderBondMode2ScaleLength"), QStringLiteral("doubleSpinBoxBondMode2ScaleLength"),
                    20, 0.1, 2.0, 2, 0.1, 10, false);
        const Pair across =
            AddPair(QStringLiteral("QSliderBondMode2ScaleWidth"), QStringLiteral("doubleSpinBoxBondMode2ScaleWidth"),
                    20, 0.1, 2.0, 2, 0.1, 10, false);
        int r = 0;
        for (const auto& [text, pair] :
             {std::pair{QStringLiteral("长度缩放系数："), length}, std::pair{QStringLiteral("宽度缩放系数："), across}})
        {
            grid->addWidget(PanelParts::Label(text, m_scaleBlock), r, 0);
            pair.slider->setParent(m_scaleBlock);
            pair.spin->setParent(m_scaleBlock);
            grid->addWidget(pair.slider, r, 1);
            grid->addWidget(pair.spin, r, 2);
            ++r;
        }
        form->addRow(m_scaleBlock);
        for (const auto& [spin, key] : {std::pair{width.spin, PreKeys::Group::BondLineWidth},
                                        std::pair{length.spin, PreKeys::Group::BondScaleLength},
                                        std::pair{across.spin, PreKeys::Group::BondScaleWidth}})
        {
            // The three bond numbers are stored as floats, unlike the line width above, which uses
            // the default stored form.
            auto row = PanelField::Spin(spin, key, StoredForm::Float);
            row.writeIf = custom;
            AddBinding(row);
        }
    }
    else
    {
        AddBinding(colourRow);
    }
    return page;
}

// Brings the rows in line with the chosen scheme. It changes only what is enabled or visible, not
// the values. It runs on the combo box's signal, at the end of construction and after each
// FillOwnFields.
void MGGroupPanel::OnColorPlanChanged()
{
    const int index = m_scheme->currentIndex();
    if (m_kind.scheme == GroupScheme::Bond)
    {
        m_colour->setEnabled(index != 0);
        m_colourLabel->setEnabled(index != 0);
        // The frame width matters to the wireframe styles, at indexes 2, 4 and 5; the scale
        // factors matter to the two bonded styles, 3 and 4. Index 4 thus shows both rows, index 3
        // only the scales, and index 1 neither, though its colour can be chosen.
        m_widthRow->setVisible(index == 2 || index > 3);
        m_scaleBlock->setVisible(index == 3 || index == 4);
        return;
    }
    // Any other index, such as the -1 of a combo box without a selection, leaves the widgets as
    // they were.
    if (index != 0 && index != 1)
        return;
    m_colour->setEnabled(index == 1);
    m_colourLabel->setEnabled(index == 1);
    for (QWidget* widget : m_widthWidgets)
        widget->setEnabled(index == 1);
}

// Works out the two material flags before handing the item to the frame, so that a fill started
// there finds them matching the new item; FillMaterial and ReadMaterial both depend on them. A
// missing OldBolt counts as false, and a missing MatId reads as 0, which is not the custom id -2.
// A null item leaves the flags untouched.
void MGGroupPanel::SetTreeItem(MGTreeItemBase* item)
{
    if (item != nullptr)
    {
        const QVariantMap& map = item->GetProperties();
        m_history = m_kind.historyBoltLock && map.value(PreKeys::Group::OldBolt).toBool();
        m_custom = m_kind.customDiskMaterial && map.value(PreKeys::Group::MatId).toInt() == kCustomDiskMaterialId;
    }
    MGPropertyPanelFrame::SetTreeItem(item);
}

// Chooses between three states: a custom disk material is one locked entry, a history bolt group
// is the list locked on its first entry, and anything else is the normal list from the material
// manager.
void MGGroupPanel::FillMaterial(const QVariant& value)
{
    if (m_custom)
    {
        // Clearing and refilling moves the current index to -1 and then to 0. The blocker keeps
        // these steps from reaching listeners as if the user had picked a material.
        const QSignalBlocker blocker(m_materials);
        m_materials->clear();
        m_materials->addItem(QStringLiteral("自定义材料"), kCustomDiskMaterialId);
        m_materials->setEnabled(false);
        return;
    }
    const MGTreeItemBase* manager = FindMaterialManager(GetTreeItem(), m_kind.material);
    // The history bolt group has no material of its own: "无", locked.
    m_list->Fill(manager, m_history ? QVariant(-1) : value);
    if (m_history)
        m_materials->setCurrentIndex(0);
    // Needed for unlocking as much as for locking: the same panel may have shown a locked group
    // before this one, and the list would otherwise stay disabled.
    m_materials->setEnabled(!m_history);
}

// Tests the flags in the same order as FillMaterial, so what is read matches what was shown. The
// locked states give their fixed ids, -2 for a custom material and -1 for a history group,
// whatever the list holds.
QVariant MGGroupPanel::ReadMaterial() const
{
    if (m_custom)
        return kCustomDiskMaterialId;
    if (m_history)
        return -1;
    return m_list->Value();
}

// Returns the stored number as long as the spin box still shows what it showed after the fill. A
// stored aperture of 0.12345 is shown as 0.123; left alone, it is read back as 0.12345, while
// typing 0.2 gives 0.2. A stored friction of 1.5 is shown as 1 and likewise comes back as 1.5.
// Without an item or a remembered value, the spin box decides.
QVariant MGGroupPanel::ReadKeptNumber(QDoubleSpinBox* spin, const QString& key) const
{
    const QVariantMap* map = GetTreeItem() != nullptr ? &GetTreeItem()->GetProperties() : nullptr;
    // Exact comparison works here because both sides come from value() of the same spin box.
    // Typing another number and then the shown one again also counts as unchanged.
    if (map != nullptr && m_filled.contains(key) && spin->value() == m_filled.value(key).toDouble() &&
        map->contains(key))
        return map->value(key).toDouble();
    return spin->value();
}

// Completes what the bindings leave open. It reads the spin boxes, so they must already hold the
// item's values when it runs.
void MGGroupPanel::FillOwnFields(const QVariantMap& map)
{
    for (const Pair& pair : m_pairs)
    {
        // Without the blocker the coupled slider would write its own coarser value into the spin
        // box. A bond scale of 0.25 with factor 10 falls between positions 2 and 3, so merely
        // showing the item would alter the number.
        const QSignalBlocker blocker(pair.slider);
        pair.slider->setValue(GraphSettingParts::SliderPosition(
            pair.spin->value(), pair.factor,
            pair.single ? GraphSettingParts::PairPrecision::Single : GraphSettingParts::PairPrecision::Double));
    }
    if (m_kind.joint)
    {
        // Replaces the text with the shortest exact form of the stored number. A missing key gives
        // 0, which CheckOwnFields refuses until the user enters a stiffness.
        m_stiffness->setText(Stiffness(map.value(PreKeys::Group::YoungModulus).toDouble()));
        m_filled.clear();
        // Takes the values back from the spin boxes, not from the map, because ReadKeptNumber
        // compares with what is displayed after rounding and clamping.
        m_filled.insert(QString::fromLatin1(kAperture), m_aperture->value());
        m_filled.insert(QString::fromLatin1(kFriction), m_friction->value());
    }
    // Called directly because the combo box sends no signal when the new item has the same scheme
    // index as the last one.
    OnColorPlanChanged();
}

bool MGGroupPanel::CheckOwnFields()
{
    // The joint flag has to be tested first, since m_stiffness is null for the other kinds. The
    // comparison is on the parsed number, so "0" and "0.00" are refused alike.
    if (m_kind.joint && PanelParts::ReadNumber(m_stiffness->text().trimmed()).value == 0.0)
    {
        ShowError(QStringLiteral("节理刚度输入无效"));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Micro-crack panel

namespace
{
// The key and the object names are plain ASCII and are read as Latin-1; the title and the word
// hold Chinese text and must go through fromUtf8.
struct CrackKind
{
    const char* key;     // key prefix: Primary, Shear, Tensile
    const char* title;   // section title
    const char* drawer;  // section object
    const char* content; // content object
    const char* word;    // label prefix
    const char* detail;  // detail box object
};

// The order of the rows is the order of the sections on the panel. The key also becomes part of
// the property names: "Shear" leads to "ShearCrackNum", "ShearCrackShow" and "ShearCrackColor", so
// renaming a key would detach its section from the stored data.
const CrackKind kCrackKinds[] = {
    {"Primary", "初始裂纹信息", "DrawerWidgetInitCrack", "widgetPrimaryCrack", "原生裂纹", "widgetInitCrackColor"},
    {"Shear", "剪切裂纹信息", "DrawerWidgetShearCrack", "widgetShearCrack", "剪切裂纹", "widgetShearCrackColor"},
    {"Tensile", "拉伸裂纹信息", "DrawerWidgetTensileCrack", "widgetTensileCrack", "拉伸裂纹",
     "widgetTensileCrackColor"},
};

PanelFrameSettings CrackSettings()
{
    PanelFrameSettings settings;
    settings.snapshotLeftOut = {PreKeys::Group::VertData1, PreKeys::Group::VertData2, PreKeys::Group::VertData3};
    settings.applyBeforeNewSnapshot = true;
    settings.marking = PanelFrameSettings::Marking::None;
    return settings;
}
} // namespace

// Runs once through the table and builds a section per crack kind: a disabled count, a show/hide
// choice and a detail box with colour, line width and scale. The widgets needed later are gathered
// in w and kept in m_kinds for FillOwnFields. FinishForm comes after the loop, once all sections
// and bindings exist.
MGCrackPropertyWidget::MGCrackPropertyWidget(QWidget* parent) : MGPropertyPanelFrame(CrackSettings(), parent)
{
    for (const CrackKind& kind : kCrackKinds)
    {
        const QString key = QString::fromLatin1(kind.key);
        const QString word = QString::fromUtf8(kind.word);
        auto* page = new QWidget(this);
        page->setObjectName(QString::fromLatin1(kind.content));
        auto* form = new QFormLayout(page);
        KindWidgets w;

        auto* count = new QLineEdit(page);
        count->setObjectName(QStringLiteral("lineEditInit%1Crack").arg(key));
        count->setEnabled(false);
        form->addRow(PanelParts::Label(word + QStringLiteral("数量："), page), count);
        AddBinding(PanelField::ShownNumber(count, key + QStringLiteral("CrackNum"), true));

        w.show = new QComboBox(page);
        w.show->setObjectName(QStringLiteral("ComboBox%1CracksShow").arg(key));
        w.show->addItems({QStringLiteral("显示"), QStringLiteral("隐藏")});
        form->addRow(PanelParts::Label(word + QStringLiteral("显示："), page), w.show);
        AddBinding(PanelField::ComboIndex(w.show, key + QStringLiteral("CrackShow")));

        w.detail = new QWidget(page);
        w.detail->setObjectName(QString::fromLatin1(kind.detail));
        auto* detail = new QFormLayout(w.detail);
        detail->setContentsMargins(0, 0, 0, 0);
        auto* colour = new ColorComboBox(w.detail);
        colour->setObjectName(QStringLiteral("ComboBox%1CracksColor").arg(key));
        colour->appendPredefinedColors();
        detail->addRow(PanelParts::Label(word + QStringLiteral("颜色："), w.detail), colour);
        AddBinding(PanelField::Colour(colour, key + QStringLiteral("CrackColor")));

        // The limits follow the same rule as in AddPair: 150 steps at factor 10 reach 15, and 200
        // steps at factor 100 reach 2, with step 1 giving 0.1 and 0.01.
        const struct
        {
            const char* label;
            QString slider;
            QString spin;
            int sliderMax;
            double min, max, step, factor;
            QString keySuffix;
        } pairs[] = {
            {"线宽：", QStringLiteral("QSlider%1CracksLineWidth").arg(key),
             QStringLiteral("doubleSpinBox%1CracksLineWidth").arg(key), 150, 0.1, 15, 0.1, 10,
             QStringLiteral("CrackWidth")},
            {"比例：", QStringLiteral("QSlider%1CracksLineScale").arg(key),
             QStringLiteral("doubleSpinBox%1CracksLineScale").arg(key), 200, 0.01, 2, 0.01, 100,
             QStringLiteral("CrackScale")},
        };
        for (const auto& p : pairs)
        {
            auto* row = new QWidget(w.detail);
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 0, 0, 0);
            auto* slider = new QSlider(Qt::Horizontal, row);
            slider->setObjectName(p.slider);
            slider->setRange(1, p.sliderMax);
            auto* spin = new QDoubleSpinBox(row);
            spin->setObjectName(p.spin);
            spin->setRange(p.min, p.max);
            spin->setDecimals(2);
            spin->setSingleStep(p.step);
            GraphSettingParts::CouplePair(slider, spin, p.factor, GraphSettingParts::PairPrecision::Double);
            layout->addWidget(slider, 10);
            layout->addWidget(spin, 1);
            detail->addRow(PanelParts::Label(word + QString::fromUtf8(p.label), w.detail), row);
            AddBinding(PanelField::Spin(spin, key + p.keySuffix));
            // The factor also tells the two rows apart: 10 is the width, anything else the scale.
            // A third pair would overwrite one of these pointers, so it would need its own test
            // and members.
            if (p.factor == 10)
                (w.widthSlider = slider, w.width = spin);
            else
                (w.scaleSlider = slider, w.scale = spin);
        }
        form->addRow(w.detail);
        // The lambda gets a copy of the pointer because w ends with each pass of the loop. The box
        // is also the context object, so the connection goes away with it. Index 0 is "显示"; hidden
        // cracks have their details greyed out.
        QWidget* box = w.detail;
        connect(w.show, &QComboBox::currentIndexChanged, box, [box](int index) { box->setEnabled(index == 0); });
        m_kinds.push_back(w);
        AddSection(QString::fromUtf8(kind.title), page)->setObjectName(QString::fromLatin1(kind.drawer));
    }
    FinishForm();
}

// Sets each slider from its spin box after the bindings have filled it. The factors 10 and 100
// repeat those of the constructor's table and must change with them.
void MGCrackPropertyWidget::FillOwnFields(const QVariantMap&)
{
    for (const KindWidgets& w : m_kinds)
    {
        for (const auto& [slider, spin, factor] :
             {std::tuple{w.widthSlider, w.width, 10.0}, std::tuple{w.scaleSlider, w.scale, 100.0}})
        {
            // Keeps the slider from answering with its own value: a width of 0.25 has no position
            // of its own at factor 10 and would be changed just by being shown.
            const QSignalBlocker blocker(slider);
            slider->setValue(
                GraphSettingParts::SliderPosition(spin->value(), factor, GraphSettingParts::PairPrecision::Double));
        }
        // Repeats the rule of the signal handler, since no signal comes when the index is the same
        // as for the previous item.
        w.detail->setEnabled(w.show->currentIndex() == 0);
    }
}
