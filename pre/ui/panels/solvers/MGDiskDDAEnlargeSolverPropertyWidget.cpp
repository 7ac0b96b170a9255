// MGDiskDDAEnlargeSolverPropertyWidget: form, write-on-edit handlers, generation checks and the
// open and locked states of the enlargement solver panel.
#include "MGDiskDDAEnlargeSolverPropertyWidget.h"

#include "CDoubleValidator.h"
#include "DrawerWidget.h"
#include "IPrompt.h"
#include "NamedWidget.h"
#include "PreKeys.h"
#include "StringCellDelegate.h"
#include "StringCellTableModel.h"
#include "StringCellTableOps.h"
#include "tree/solvers/MGDiskEnlargeSolverTreeItem.h"
#include "tree/top/MGGeoManagerTreeItem.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableView>

#include <cmath>

namespace
{
// A field's number as the generation reads it: a text that is no finite number counts as 0.
double FieldNumber(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

// The geometry item an entry carries, if it is still a child of the manager.
MGTreeItemBase* EntryItem(const QComboBox* combo, const MGGeoManagerTreeItem* manager)
{
    // An empty combo has index -1 and carries nothing to look up.
    if (manager == nullptr || combo->currentIndex() < 0)
        return nullptr;
    // FillGeometryCombos stored the pointer as MGTreeItemBase* turned into void*, so it has to be
    // cast back to exactly that type. The "无" entry was added without data and gives null here.
    auto* carried = static_cast<MGTreeItemBase*>(combo->currentData().value<void*>());
    if (carried == nullptr)
        return nullptr;
    // The pointer was put into the combo earlier and its item may have been deleted since, so it
    // is compared by address and not dereferenced before it is found among the children. A
    // geometry that is gone thus counts as no geometry.
    for (int i = 0; i < manager->childCount(); ++i)
        if (manager->child(i) == carried)
            return carried;
    return nullptr;
}
} // namespace

MGDiskDDAEnlargeSolverPropertyWidget::MGDiskDDAEnlargeSolverPropertyWidget(QWidget* parent)
    : SolverPanelBase(false, parent)
{
    setObjectName(QStringLiteral("MGDiskDDAEnlargeSolverPropertyWidget"));
    // The Build calls come first because they create the widgets whose member pointers the rest of
    // this constructor configures, binds and connects. The region and particle pages are kept in
    // members, since the open and locked states switch them on and off later.
    QWidget* solverPage = BuildSolverPage();
    m_regionPage = BuildRegionPage();
    m_diskPage = BuildDiskPage();
    QWidget* postPage = BuildPostPage();
    // Shown top to bottom: region, particles, solver settings, output.
    AddSection(QStringLiteral("填充区域"), m_regionPage)->setObjectName(QStringLiteral("DrawerWidgetPolygonArea"));
    AddSection(QStringLiteral("初始颗粒"), m_diskPage)->setObjectName(QStringLiteral("DrawerWidgetInitDisk"));
    AddSection(QStringLiteral("求解设置"), solverPage)->setObjectName(QStringLiteral("DrawerWidgetSolverSetting"));
    AddSection(QStringLiteral("后处理输出设置"), postPage)->setObjectName(QStringLiteral("DrawerWidgetPostSetting"));
    FinishForm();

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_4"));
    m_submit = NewNamed<QPushButton>("pushButtonSubmit", QStringLiteral("提交计算任务"), this);
    m_submit->hide();
    m_export = NewNamed<QPushButton>("pushButtonExport", QStringLiteral("导出求解文件"), this);
    buttons->addWidget(m_submit);
    buttons->addWidget(m_export);
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->addLayout(buttons);

    // The grading table.
    m_grading = new CustomRModel(this);
    m_table->setItemDelegate(new CustomRModelDelegate(m_table));
    m_table->setModel(m_grading);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setMinimumHeight(200);
    new StringCellKeyFilter(m_table, m_grading);
    connect(m_addRow, &QPushButton::clicked, this, &MGDiskDDAEnlargeSolverPropertyWidget::AddGradingRow);
    connect(m_removeRow, &QPushButton::clicked, this, &MGDiskDDAEnlargeSolverPropertyWidget::RemoveGradingRow);
    // dataChanged reports edits of existing cells, not inserted or removed rows. That is why
    // AddGradingRow and RemoveGradingRow call WriteGradingTable themselves.
    connect(m_grading, &QAbstractItemModel::dataChanged, this,
            &MGDiskDDAEnlargeSolverPropertyWidget::WriteGradingTable);

    // Range and decimals are set before the width is bound below. With the two decimals a
    // QDoubleSpinBox starts with, a width of 0.001 would be rounded to 0.00; six decimals keep it.
    m_width->setRange(0, 10000);
    m_width->setDecimals(6);
    m_width->setSingleStep(0.01);
    // The range comes before the value because a spin box clamps to the range in force, which is 0
    // to 99 until this call.
    m_monitor->setRange(1, 100000000);
    m_monitor->setSingleStep(10);
    m_monitor->setValue(10);
    auto* power = new CDoubleValidator(this);
    power->setBottom(1);
    power->setDecimals(6);
    // The count is a result: generation, clearing and loading set it, the user does not.
    // ClearInitialDisks leaves this field out when it enables the page again.
    m_diskNum->setEnabled(false);

    using PanelParts::NumberKind;
    AddBinding(PanelField::ComboIndex(m_output, PreKeys::Solver::SavePostFileType));
    // The distribution is known by its index, so the order of the entries in BuildDiskPage is part
    // of the stored data. OnDistributionTypeChanged and FirstGenerationProblem switch on the same
    // numbers, 0 to 4, and must change together with the list.
    AddBinding(PanelField::ComboIndex(m_distribution, PreKeys::Solver::DiskDistributionType));
    // One row for each plain text field: the edit, its key in the item's map and the kind of
    // number it takes. A further text field needs a row here and its edit created in a Build
    // method.
    const struct
    {
        QLineEdit* edit;
        const char* key;
        NumberKind kind;
    } texts[] = {{m_compactness, PreKeys::Solver::Compactness, NumberKind::Unsigned},
                 {m_rmin, PreKeys::Solver::DiskDistributionTypeRmin, NumberKind::Unsigned},
                 {m_rmax, PreKeys::Solver::DiskDistributionTypeRmax, NumberKind::Unsigned},
                 {m_rmean, PreKeys::Solver::DiskDistributionTypeRMean, NumberKind::Unsigned},
                 {m_stdDev, PreKeys::Solver::DiskDistributionTypeStandardDeviation, NumberKind::Unsigned},
                 {m_power, PreKeys::Solver::DiskDistributionTypePower, NumberKind::None},
                 {m_timeStep, PreKeys::Solver::TimeStep, NumberKind::Unsigned},
                 {m_threshold, PreKeys::Solver::ConvergenceValue, NumberKind::Unsigned},
                 {m_error, PreKeys::Solver::SolveError, NumberKind::Unsigned}};
    for (const auto& text : texts)
        AddBinding(PanelField::Text(text.edit, QString::fromLatin1(text.key), text.kind, {}, true));
    // The exponent is bound with NumberKind::None above and takes its own validator here, because
    // its lower limit is 1 while the other fields take an unsigned number.
    m_power->setValidator(power);
    AddBinding(PanelField::IntSpin(m_monitor, PreKeys::Solver::ConvergenceMonitoringStep));
    AddBinding(PanelField::ComboIndex(m_special, PreKeys::Solver::SpecialSetting));
    AddBinding(PanelField::ComboIndex(m_widthType, PreKeys::Solver::FractureWidthType));
    AddBinding(PanelField::Spin(m_width, PreKeys::Solver::FractureWidth));

    connect(m_distribution, &QComboBox::currentIndexChanged, this,
            &MGDiskDDAEnlargeSolverPropertyWidget::OnDistributionTypeChanged);
    // The region and fracture combos have no binding: one choice writes several keys at once
    // (name, vertices and, for the region, the area), which the two handlers do.
    connect(m_polygon, &QComboBox::currentIndexChanged, this, &MGDiskDDAEnlargeSolverPropertyWidget::OnPolygonChanged);
    connect(m_crack, &QComboBox::currentIndexChanged, this, &MGDiskDDAEnlargeSolverPropertyWidget::OnFractureChanged);
    connect(m_generate, &QPushButton::clicked, this, &MGDiskDDAEnlargeSolverPropertyWidget::GenerateInitialDisks);
    connect(m_clear, &QPushButton::clicked, this, &MGDiskDDAEnlargeSolverPropertyWidget::ClearInitialDisks);
    connect(m_export, &QPushButton::clicked, this, &MGDiskDDAEnlargeSolverPropertyWidget::ExportTaskFile);
    connect(m_widthType, &QComboBox::currentIndexChanged, this,
            &MGDiskDDAEnlargeSolverPropertyWidget::OnFractureWidthTypeChanged);
    // Both handlers are called once by hand. The combos already stand at index 0, so no change
    // signal would come to hide the fields that do not belong to the first entry.
    OnDistributionTypeChanged();
    OnFractureWidthTypeChanged();
}

MGDiskDDAEnlargeSolverPropertyWidget::~MGDiskDDAEnlargeSolverPropertyWidget() = default;

QWidget* MGDiskDDAEnlargeSolverPropertyWidget::BuildRegionPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("widgetPolygon"));
    auto* grid = new QGridLayout(page);
    grid->setColumnStretch(1, 1);
    m_polygon = PanelParts::Combo(page, "comboBoxPolygon", {});
    m_crack = PanelParts::Combo(page, "comboBoxCrack", {});
    grid->addWidget(Label(page, "label_5", QStringLiteral("填充区域：")), 0, 0);
    grid->addWidget(m_polygon, 0, 1);
    grid->addWidget(Label(page, "label_6", QStringLiteral("阻碍线:")), 1, 0);
    grid->addWidget(m_crack, 1, 1);
    grid->addWidget(Label(page, "label_2", QStringLiteral("阻碍线宽：")), 2, 0);
    auto* row = new QWidget(page);
    row->setObjectName(QStringLiteral("widget"));
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(7);
    // OnFractureWidthTypeChanged tests for index 1, the second entry, to show the number box and
    // its unit.
    m_widthType = PanelParts::Combo(row, "comboBoxWidth", {QStringLiteral("零线宽"), QStringLiteral("自定义")});
    m_width = new QDoubleSpinBox(row);
    m_width->setObjectName(QStringLiteral("doubleSpinBoxWidth"));
    m_widthUnit = Label(row, "labelWidth", QStringLiteral("m"));
    rowLayout->addWidget(m_widthType, 2);
    rowLayout->addWidget(m_width, 1);
    rowLayout->addWidget(m_widthUnit);
    grid->addWidget(row, 2, 1);
    // "无" has to stay at index 0: FirstGenerationProblem takes an index of 0 or below as no region
    // chosen, and the loading code falls back to 0 for a name it can't find.
    for (QComboBox* combo : {m_polygon, m_crack})
        combo->addItem(QStringLiteral("无"));
    return page;
}

QWidget* MGDiskDDAEnlargeSolverPropertyWidget::BuildDiskPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("widgetDiskGen"));
    auto* column = new QVBoxLayout(page);
    // Lays the given widgets side by side and hands the row back, so that the caller can add to
    // it, as the button row at the end does with its stretch.
    auto addRow = [&](std::initializer_list<QWidget*> widgets, int stretchLast) {
        auto* row = new QHBoxLayout;
        for (QWidget* widget : widgets)
            row->addWidget(widget);
        // The stretch goes to the last widget: for {label, edit} the count is 2, so index 1, the
        // edit, takes the spare width. A stretchLast of 0 leaves the row as it is.
        if (stretchLast > 0)
            row->setStretch(row->count() - 1, stretchLast);
        column->addLayout(row);
        return row;
    };
    m_compactness = NewNamed<QLineEdit>("lineEditCompactness", page);
    addRow({Label(page, "labelCompactness", QStringLiteral("最终密实度：")), m_compactness}, 1);
    m_distribution =
        PanelParts::Combo(page, "comboBoxDiskDistributionType",
                          {QStringLiteral("等径分布"), QStringLiteral("均匀分布"), QStringLiteral("正态分布"),
                           QStringLiteral("幂律分布"), QStringLiteral("自定义级配")});
    addRow({Label(page, "label_4", QStringLiteral("粒径分布类型：")), m_distribution}, 1);

    // The radius rows share one child widget of the page. ClearInitialDisks enables only direct
    // children of the page, and the edits in here follow because a child widget becomes usable
    // again with its parent.
    m_radiusInput = new QWidget(page);
    m_radiusInput->setObjectName(QStringLiteral("widgetRInput"));
    auto* grid = new QGridLayout(m_radiusInput);
    // Each row holds the addresses of two member pointers, so the loop below can both create the
    // widgets and store them in the members. The members are unset until that loop has run.
    const struct
    {
        const char* label;
        const char* edit;
        const char* text;
        QLabel** labelOut;
        QLineEdit** editOut;
    } rows[] = {{"labelRmin", "lineEditRmin", "最小值：", &m_rminLabel, &m_rmin},
                {"labelRmax", "lineEditRmax", "最大值：", &m_rmaxLabel, &m_rmax},
                {"labelRMean", "lineEditRMean", "平均值：", &m_rmeanLabel, &m_rmean},
                {"labelStdD", "lineEditStdD", "标准差：", &m_stdDevLabel, &m_stdDev},
                {"labelPower", "lineEditPower", "幂指数：", &m_powerLabel, &m_power}};
    int r = 0;
    for (const auto& row : rows)
    {
        *row.labelOut = Label(m_radiusInput, row.label, QString::fromUtf8(row.text));
        *row.editOut = NewNamed<QLineEdit>(row.edit, m_radiusInput);
        grid->addWidget(*row.labelOut, r, 0);
        // r is raised only after the edit is placed, so label and edit share a grid row: the first
        // pair is on row 0, the exponent pair on row 4.
        grid->addWidget(*row.editOut, r++, 1);
    }
    column->addWidget(m_radiusInput);

    // The grading table and its buttons form one widget too, so choosing the distribution "自定义级配"
    // can show or hide them with a single call.
    m_customPage = new QWidget(page);
    m_customPage->setObjectName(QStringLiteral("widgetRCustom"));
    auto* customColumn = new QVBoxLayout(m_customPage);
    customColumn->setContentsMargins(0, 0, 0, 0);
    m_table = new QTableView(m_customPage);
    m_table->setObjectName(QStringLiteral("tableView"));
    customColumn->addWidget(m_table);
    auto* tableButtons = new QHBoxLayout;
    m_addRow = NewNamed<QPushButton>("pushButtonAddRow", QStringLiteral("添加"), m_customPage);
    m_removeRow = NewNamed<QPushButton>("pushButtonRemoveRow", QStringLiteral("删除"), m_customPage);
    tableButtons->addWidget(m_addRow);
    tableButtons->addWidget(m_removeRow);
    tableButtons->addStretch(1);
    customColumn->addLayout(tableButtons);
    column->addWidget(m_customPage);

    // This field must be a direct child of the page: ClearInitialDisks goes through the direct
    // children and picks it out by its pointer to keep it disabled.
    m_diskNum = NewNamed<QLineEdit>("lineEditDiskNum", page);
    addRow({Label(page, "labelDiskNum", QStringLiteral("颗粒数量：")), m_diskNum}, 1);
    m_generate = NewNamed<QPushButton>("pushButtonGenDisk", QStringLiteral("生成初始颗粒"), page);
    m_clear = NewNamed<QPushButton>("pushButtonRemove", QStringLiteral("清除初始颗粒"), page);
    // No widget of this row gets a stretch factor; the empty stretch added after the buttons takes
    // the spare width and keeps them at the left.
    addRow({m_generate, m_clear}, 0)->addStretch(1);
    return page;
}

QWidget* MGDiskDDAEnlargeSolverPropertyWidget::BuildSolverPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("widgetSolverSetting"));
    auto* grid = new QGridLayout(page);
    m_timeStep = NewNamed<QLineEdit>("lineEditTimeStep", page);
    m_monitor = new QSpinBox(page);
    m_monitor->setObjectName(QStringLiteral("spinBoxConvergenceMonitoringStep"));
    // The displacement increment in metres below which the solver setting speaks of convergence;
    // the constructor binds it to the ConvergenceValue key.
    m_threshold = NewNamed<QLineEdit>("lineEditMaxDisplacement", page);
    m_error = NewNamed<QLineEdit>("lineEditError", page);
    // The constructor binds this combo by index, so 0 is "无" and 1 removes floating particles. New
    // entries belong at the end, or stored items would change their meaning.
    m_special =
        PanelParts::Combo(page, "comboBoxSpecialSetting", {QStringLiteral("无"), QStringLiteral("消除悬浮颗粒")});
    grid->addWidget(Label(page, "AllowableError_Test_2", QStringLiteral("时间步长：")), 0, 0);
    grid->addWidget(m_timeStep, 0, 1);
    grid->addWidget(Label(page, "label_3", QStringLiteral("s")), 0, 2);
    grid->addWidget(Label(page, "labelConvergenceMonitoringStep", QStringLiteral("连续监测步数：")), 1, 0);
    grid->addWidget(m_monitor, 1, 1);
    grid->addWidget(Label(page, "labelConvergenceMonitoringStepUnit", QStringLiteral("步")), 1, 2);
    grid->addWidget(Label(page, "lableConvergenceCriterion", QStringLiteral("位移增量阀值：")), 2, 0);
    grid->addWidget(m_threshold, 2, 1);
    grid->addWidget(Label(page, "labelConvergenceCriterionUnit", QStringLiteral("m")), 2, 2);
    grid->addWidget(Label(page, "AllowableError_Test", QStringLiteral("允许误差：")), 3, 0);
    grid->addWidget(m_error, 3, 1);
    grid->addWidget(Label(page, "label_7", QStringLiteral("特殊设置：")), 4, 0);
    grid->addWidget(m_special, 4, 1);
    return page;
}

QWidget* MGDiskDDAEnlargeSolverPropertyWidget::BuildPostPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("widgetPostSetting"));
    auto* column = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    // The index of the entry is what gets bound to SavePostFileType: 0 saves nothing, 1 to 3
    // choose a format. The order has to stay as it is for stored items.
    m_output = PanelParts::Combo(
        page, "comboBoxEnableOutput",
        {QStringLiteral("不保存"), QStringLiteral("VXFP2文件"), QStringLiteral("VTK文件"), QStringLiteral("表格文件")});
    row->addWidget(Label(page, "label_16", QStringLiteral("文件类型：")));
    row->addWidget(m_output, 1);
    column->addLayout(row);
    return page;
}

// --- fill-region and fracture combos ---

void MGDiskDDAEnlargeSolverPropertyWidget::FillGeometryCombos()
{
    // Without a manager there is nothing to list, and both combos keep the entries they have.
    if (m_geoManager == nullptr)
        return;
    // clear() and the first addItem both change the current index. Unblocked, OnPolygonChanged and
    // OnFractureChanged would write "无" over the stored names, which ClearInitialDisks still has
    // to read after this call.
    const QSignalBlocker polygonBlocker(m_polygon);
    const QSignalBlocker crackBlocker(m_crack);
    m_polygon->clear();
    m_crack->clear();
    m_polygon->addItem(QStringLiteral("无"));
    m_crack->addItem(QStringLiteral("无"));
    for (int i = 0; i < m_geoManager->childCount(); ++i)
    {
        // A child of another type has no property map to ask and is passed over.
        auto* child = dynamic_cast<MGTreeItemBase*>(m_geoManager->child(i));
        if (child == nullptr)
            continue;
        // ok matters here: a missing show type converts to 0, and without the test such a child
        // would be listed as a fill region.
        bool ok = false;
        const int showType = child->GetProperties().value(PreKeys::Geo::GeoShowType).toInt(&ok);
        // The entry carries the address of the item as MGTreeItemBase*. EntryItem casts it back to
        // that type and checks that the item still exists before it is used.
        const QVariant carried = QVariant::fromValue(static_cast<void*>(child));
        // Show type 0 goes into the region list and 1 into the fracture list; a child with any
        // other value appears in neither.
        if (ok && showType == 0)
            m_polygon->addItem(child->text(0), carried);
        else if (ok && showType == 1)
            m_crack->addItem(child->text(0), carried);
    }
}

void MGDiskDDAEnlargeSolverPropertyWidget::WritePolygonKeys()
{
    if (m_solver == nullptr)
        return;
    // The keys go straight into the item's map and the project is not marked here.
    // OnPolygonChanged marks it after an edit, while FillOwnFields uses the same method during a
    // load, which is no edit.
    QVariantMap& map = m_solver->GetProperties();
    map.insert(PreKeys::Solver::PolygonName, m_polygon->currentText());
    if (MGTreeItemBase* geometry = EntryItem(m_polygon, m_geoManager))
    {
        // Area and vertices are copied as they are now and do not follow later changes of the
        // geometry. Loading the panel in the open state copies them again.
        map.insert(PreKeys::Solver::PolygonArea, geometry->GetProperties().value(PreKeys::Geo::Area));
        map.insert(PreKeys::Solver::PolygonVertData, geometry->GetProperties().value(PreKeys::Solver::VertData));
    }
    else
    {
        // Both keys are overwritten even without a geometry; otherwise the area and outline of the
        // region chosen before would stay in the map beside the name "无".
        map.insert(PreKeys::Solver::PolygonArea, -1);
        map.insert(PreKeys::Solver::PolygonVertData, QVariant::fromValue(QList<float>{}));
    }
}

void MGDiskDDAEnlargeSolverPropertyWidget::WriteFractureKeys()
{
    if (m_solver == nullptr)
        return;
    QVariantMap& map = m_solver->GetProperties();
    map.insert(PreKeys::Solver::FractureName, m_crack->currentText());
    // Works like WritePolygonKeys, but a line has no area, so only its vertices are copied. With
    // "无" an empty list replaces the former ones.
    if (MGTreeItemBase* geometry = EntryItem(m_crack, m_geoManager))
        map.insert(PreKeys::Solver::FractureVertData, geometry->GetProperties().value(PreKeys::Solver::VertData));
    else
        map.insert(PreKeys::Solver::FractureVertData, QVariant::fromValue(QList<float>{}));
}

void MGDiskDDAEnlargeSolverPropertyWidget::OnPolygonChanged()
{
    // During a load the entries are set by the program, and FillOwnFields writes the keys itself.
    // Going on here would also mark a project that nobody has edited.
    if (Loading())
        return;
    WritePolygonKeys();
    MarkProjectModified();
}

void MGDiskDDAEnlargeSolverPropertyWidget::OnFractureChanged()
{
    if (Loading())
        return;
    WriteFractureKeys();
    MarkProjectModified();
}

void MGDiskDDAEnlargeSolverPropertyWidget::OnFractureWidthTypeChanged()
{
    // Only visibility changes. The number box keeps its value, so a switch to "零线宽" and back shows
    // the former width again.
    const bool custom = m_widthType->currentIndex() == 1;
    m_width->setVisible(custom);
    m_widthUnit->setVisible(custom);
}

void MGDiskDDAEnlargeSolverPropertyWidget::OnDistributionTypeChanged()
{
    // Everything is hidden first because the types share fields: Rmin, for example, belongs to
    // types 1, 2 and 3. Each case then names only what it needs, and an index of -1 leaves all
    // hidden.
    m_customPage->hide();
    for (QWidget* widget : QList<QWidget*>{m_rminLabel, m_rmin, m_rmaxLabel, m_rmax, m_rmeanLabel, m_rmean,
                                           m_stdDevLabel, m_stdDev, m_powerLabel, m_power})
        widget->hide();
    QList<QWidget*> shown;
    // The case numbers follow the entry order in BuildDiskPage: 0 equal, 1 uniform, 2 normal, 3
    // power law, 4 own grading. Labels are listed with their edits, or a caption would stand
    // without its field.
    switch (m_distribution->currentIndex())
    {
    case 0: shown = {m_rmeanLabel, m_rmean}; break;
    case 1: shown = {m_rminLabel, m_rmin, m_rmaxLabel, m_rmax}; break;
    case 2: shown = {m_rminLabel, m_rmin, m_rmaxLabel, m_rmax, m_rmeanLabel, m_rmean, m_stdDevLabel, m_stdDev}; break;
    case 3: shown = {m_rminLabel, m_rmin, m_rmaxLabel, m_rmax, m_powerLabel, m_power}; break;
    case 4: shown = {m_customPage}; break;
    default: break;
    }
    for (QWidget* widget : shown)
        widget->show();
}

// --- grading table ---

void MGDiskDDAEnlargeSolverPropertyWidget::WriteGradingTable()
{
    // The whole table is written each time as one flat list, three cells to a row, so cell 3 is
    // the first cell of the second row.
    WriteKey(PreKeys::Solver::CustomRModel, m_grading->Cells());
}

void MGDiskDDAEnlargeSolverPropertyWidget::AddGradingRow()
{
    AddTableRow(m_grading);
    WriteGradingTable();
}

void MGDiskDDAEnlargeSolverPropertyWidget::RemoveGradingRow()
{
    // With no row there is nothing to remove, and returning here also avoids writing the key
    // without a change.
    if (m_grading->rowCount() == 0)
        return;
    RemoveTableRow(m_table, m_grading);
    WriteGradingTable();
}

// --- generation and clearing ---

QString MGDiskDDAEnlargeSolverPropertyWidget::FirstGenerationProblem() const
{
    // The checks run in a fixed order and stop at the first failure, so the user gets one message
    // at a time. Index 0 is "无" in the open state; after a load into the locked state the single
    // stored name also stands at 0 and is refused here.
    if (m_polygon->currentIndex() <= 0)
        return QStringLiteral("填充区域输入为空");
    if (m_compactness->text().isEmpty())
        return QStringLiteral("密实度输入为空");
    const double compactness = FieldNumber(m_compactness->text());
    // Both limits are excluded: 0.85 passes, while 0 and 1 are refused. A text that is no number
    // was read as 0 and fails here as well.
    if (!(compactness > 0.0 && compactness < 1.0))
        return QStringLiteral("密实度输入错误");
    // A field that must hold a radius (or deviation) above 0.
    auto radius = [](const QLineEdit* edit, const char* emptyText, const char* zeroText) -> QString {
        // An empty field gets its own message; a text such as "0" or "abc" reads as 0 and gets the
        // second one.
        if (edit->text().isEmpty())
            return QString::fromUtf8(emptyText);
        if (!(FieldNumber(edit->text()) > 0.0))
            return QString::fromUtf8(zeroText);
        return {};
    };
    // The three values are read before the switch whatever the type is. Fields hidden for the
    // current type may hold old text, which does no harm because only the matching cases look at
    // them.
    const double rmin = FieldNumber(m_rmin->text());
    const double rmax = FieldNumber(m_rmax->text());
    const double rmean = FieldNumber(m_rmean->text());
    QString problem;
    switch (m_distribution->currentIndex())
    {
    case 0: return radius(m_rmean, "RMean输入为空", "RMean输入错误");
    case 1:
    case 2:
    case 3: {
        // problem is assigned inside the condition and returned if it holds a message. The order
        // Rmin, RMax, RMean decides which message comes first.
        if (!(problem = radius(m_rmin, "Rmin输入为空", "Rmin输入错误")).isEmpty())
            return problem;
        if (!(problem = radius(m_rmax, "RMax输入为空", "RMax输入错误")).isEmpty())
            return problem;
        const int type = m_distribution->currentIndex();
        if (type == 2 && !(problem = radius(m_rmean, "RMean输入为空", "RMean输入错误")).isEmpty())
            return problem;
        // Reached only after both radii proved to be above 0. Equal values are refused too: Rmin
        // 0.5 with RMax 0.5 fails.
        if (rmin >= rmax)
            return QStringLiteral("Rmin>=RMax输入错误");
        if (type == 2)
        {
            // The mean must lie strictly between the limits: with 0.1 and 0.3, a mean of 0.2
            // passes and a mean of 0.3 is refused.
            if (rmin >= rmean || rmean >= rmax)
                return QStringLiteral("RMean范围输入错误");
            return radius(m_stdDev, "标准差输入为空", "标准差输入错误");
        }
        if (type == 3 && m_power->text().isEmpty())
            return QStringLiteral("幂指数输入为空");
        return {};
    }
    case 4: {
        const QStringList& cells = m_grading->Cells();
        // A row takes three cells, so fewer than three means that the table has no complete row.
        if (cells.size() < 3)
            return QStringLiteral("自定义级配表输入为空");
        // row is the index of a row's first cell: six cells are visited at 0 and 3. The test on
        // row + 2 keeps all three reads inside the list.
        for (qsizetype row = 0; row + 2 < cells.size(); row += 3)
        {
            if (cells[row].trimmed().isEmpty() || cells[row + 1].trimmed().isEmpty() ||
                cells[row + 2].trimmed().isEmpty())
                return QStringLiteral("自定义级配表输入为空");
            // Here equal limits are allowed, unlike in the cases above, so a grading row may
            // describe a single radius. The third cell only has to be filled in.
            if (FieldNumber(cells[row].trimmed()) > FieldNumber(cells[row + 1].trimmed()))
                return QStringLiteral("自定义级配表Rmin>RMax输入错误");
        }
        return {};
    }
    default: return {};
    }
}

void MGDiskDDAEnlargeSolverPropertyWidget::EnterLockedState()
{
    // The clear button stays usable because it is the way back to the open state. The region is
    // locked as well, so the shown region remains the one the particles were made in.
    DisableSectionExcept(m_diskPage, m_clear);
    m_regionPage->setEnabled(false);
}

void MGDiskDDAEnlargeSolverPropertyWidget::GenerateInitialDisks()
{
    if (m_solver == nullptr)
        return;
    // All field checks come before the item is touched, so a refusal leaves the map and the
    // project as they were.
    if (const QString problem = FirstGenerationProblem(); !problem.isEmpty())
    {
        ShowError(problem);
        return;
    }
    // An unset m_seed asks for a random run; a seed set through SetGenerationSeed makes the run
    // repeatable.
    const EnlargeMapGenerationOutcome outcome = m_solver->GenerateDisks(m_seed);
    if (outcome.status == EnlargeGenerationStatus::Cancelled)
        return; // nothing was written
    const QVariantMap& map = m_solver->GetProperties();
    const int diskNum = map.value(PreKeys::Solver::DiskNum).toInt();
    // Only a cancelled run is known to have written nothing. Any other outcome marks the project,
    // even when no particles came out of it.
    MarkProjectModified();
    // The item has shown why nothing was generated; the panel stays open.
    if (outcome.status != EnlargeGenerationStatus::Generated)
        return;
    // A run can succeed and still place no particle. It is reported as an error and the panel
    // stays open, since a count of 0 means the open state to FillOwnFields too.
    if (diskNum <= 0)
    {
        ShowError(QStringLiteral("所选区域未能生成颗粒"));
        return;
    }
    m_diskNum->setText(QString::number(diskNum));
    // The time step is shown again from the map, because the generation works on the same item and
    // the field has to agree with what is stored there.
    m_timeStep->setText(map.value(PreKeys::Solver::TimeStep).toString());
    EnterLockedState();
    // The message is optional: without a prompt the panel is locked all the same and the count
    // shows the result.
    if (IPrompt* prompt = Prompt())
        prompt->Information("初始颗粒生成成功", QStringLiteral("已经生成%1个初始颗粒！").arg(diskNum).toStdString());
}

void MGDiskDDAEnlargeSolverPropertyWidget::ClearInitialDisks()
{
    // The combos are refilled first because a load into the locked state leaves them with the
    // stored names only. The refill is silent, so the names in the map are still there to be
    // looked up below.
    FillGeometryCombos();
    m_regionPage->setEnabled(true);
    // Only direct children are enabled; the edits and the table inside the nested widgets follow
    // their parents. The particle count is left disabled.
    for (QWidget* child : m_diskPage->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->setEnabled(child != m_diskNum);
    if (m_solver != nullptr)
    {
        const QVariantMap& map = m_solver->GetProperties();
        // findText gives -1 for an unknown name and 0 for "无"; neither needs a selection. An index
        // above 0 is set without a blocker, so OnPolygonChanged runs and copies the region's
        // present area and vertices into the map.
        const int polygon = m_polygon->findText(map.value(PreKeys::Solver::PolygonName).toString());
        if (polygon > 0)
            m_polygon->setCurrentIndex(polygon);
        const int crack = m_crack->findText(map.value(PreKeys::Solver::FractureName).toString());
        if (crack > 0)
            m_crack->setCurrentIndex(crack);
    }
    m_diskNum->setText(QStringLiteral("0"));
    if (m_solver != nullptr)
    {
        m_solver->ClearDisks();
        MarkProjectModified();
    }
}

void MGDiskDDAEnlargeSolverPropertyWidget::ExportTaskFile()
{
    if (m_solver != nullptr)
        m_solver->ExportRUD2File();
}

// --- loading ---

void MGDiskDDAEnlargeSolverPropertyWidget::FillOwnFields(const QVariantMap& map)
{
    // The item is remembered for all handlers. If it is of another type the pointer is null, and
    // the handlers that use it then do nothing.
    m_solver = dynamic_cast<MGDiskEnlargeSolverTreeItem*>(GetTreeItem());
    if (m_solver == nullptr)
        return;
    m_geoManager = m_solver->GetGeoManager();
    // This count decides between the two states. A missing key reads as 0, so a new item starts
    // open.
    const int diskNum = map.value(PreKeys::Solver::DiskNum).toInt();
    m_diskNum->setText(QString::number(diskNum));
    if (diskNum <= 0)
    {
        FillGeometryCombos();
        {
            // The choices are restored silently, since the keys are written once below and a load
            // must not mark the project.
            const QSignalBlocker polygonBlocker(m_polygon);
            const QSignalBlocker crackBlocker(m_crack);
            // findText returns -1 when the name is no longer listed; max turns that into 0, the
            // "无" entry.
            m_polygon->setCurrentIndex(
                std::max(0, m_polygon->findText(map.value(PreKeys::Solver::PolygonName).toString())));
            m_crack->setCurrentIndex(
                std::max(0, m_crack->findText(map.value(PreKeys::Solver::FractureName).toString())));
        }
        // The keys follow the current geometry: a stale name falls back to "无" and drops its data.
        WritePolygonKeys();
        WriteFractureKeys();
    }
    else
    {
        EnterLockedState();
        const QSignalBlocker polygonBlocker(m_polygon);
        const QSignalBlocker crackBlocker(m_crack);
        // The stored names are shown as plain entries without item data, and no keys are written:
        // the region data belonging to the existing particles stays as it is, even if the geometry
        // has changed since.
        m_polygon->clear();
        m_crack->clear();
        m_polygon->addItem(map.value(PreKeys::Solver::PolygonName).toString());
        m_crack->addItem(map.value(PreKeys::Solver::FractureName).toString());
    }
    // Called directly because a load that leaves an index unchanged sends no signal, and the
    // visible fields still have to match it.
    OnFractureWidthTypeChanged();
    OnDistributionTypeChanged();
    const QStringList cells = map.value(PreKeys::Solver::CustomRModel).toStringList();
    // Only whole rows of three are handed to the table: six cells are two rows, seven are not
    // accepted. An empty list passes as well and empties the table.
    if (cells.size() % 3 == 0)
        m_grading->ResetCells(cells);
}
