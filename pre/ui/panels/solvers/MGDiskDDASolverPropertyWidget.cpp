// MGDiskDDASolverPropertyWidget: form, write-on-edit handlers and loading of the DDA solver panel.
#include "MGDiskDDASolverPropertyWidget.h"

#include "CustomParameterBlock.h"
#include "DrawerWidget.h"
#include "NamedWidget.h"
#include "PreKeys.h"
#include "ProcessFileNames.h"
#include "StringCellTableModel.h"
#include "tree/solvers/MGDiskDDASolverTreeItem.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cmath>
#include <limits>

namespace
{
// Number of quantities in the variable list. The list has one row more, because row 0 is "全选";
// quantity q therefore stands at row q + 1 throughout this panel.
constexpr int kOutputCount = ProcessFile::Names::kFieldOutputCount;

QSpinBox* Spin(QWidget* parent, const char* name, int minimum, int maximum, int step)
{
    auto* spin = NewNamed<QSpinBox>(name, parent);
    // Qt moves the value into the new range at once, so a box with a minimum of 1 starts at 1 and
    // not at 0.
    spin->setRange(minimum, maximum);
    spin->setSingleStep(step);
    return spin;
}

QList<int> IntList(const QVariant& value)
{
    // Entries that are no integers are dropped and the order is kept: 1, "x", 3 gives 1, 3. A
    // missing key gives an empty list.
    QList<int> ids;
    for (const QVariant& entry : value.toList())
    {
        bool ok = false;
        const int id = entry.toInt(&ok);
        if (ok)
            ids.append(id);
    }
    return ids;
}

// The stop value of a switch to total steps: the text as a number, brought into the int range
// before it is truncated (no text reaches an undefined conversion); not a positive count: 10000.
int StepCountFromText(const QString& text)
{
    // A text that is no number gives 0 here and so ends at the default of 10000.
    const double value = text.toDouble();
    int steps = 0;
    if (std::isfinite(value))
    {
        // Both int limits are exactly representable as double, so the cast below stays in range:
        // "1e12" becomes 2147483647. "3.7" is cut to 3, and "inf" skips this block and keeps 0.
        const double clamped = std::fmin(std::fmax(value, static_cast<double>(std::numeric_limits<int>::min())),
                                         static_cast<double>(std::numeric_limits<int>::max()));
        steps = static_cast<int>(std::trunc(clamped));
    }
    // "0.5" is cut to 0 and therefore also gives 10000, as do 0 and negative numbers.
    return steps < 1 ? 10000 : steps;
}

// The check state of "全选" from the enabled items below it.
void UpdateSelectAll(QListWidget* list)
{
    // Counting starts at row 1, as row 0 is the entry being worked out. The list must have that
    // row, which the callers make sure of before they call.
    int enabled = 0;
    int checked = 0;
    for (int i = 1; i < list->count(); ++i)
    {
        QListWidgetItem* entry = list->item(i);
        // Disabled entries can't be checked by the user. If they were counted, "全选" could never
        // become fully checked in the variable list.
        if (!(entry->flags() & Qt::ItemIsEnabled))
            continue;
        ++enabled;
        if (entry->checkState() == Qt::Checked)
            ++checked;
    }
    // Of five enabled entries, 0 checked gives unchecked, 5 gives checked and 3 gives partially
    // checked. The zero test comes first, so a list without enabled entries shows unchecked.
    const Qt::CheckState state = checked == 0 ? Qt::Unchecked : checked == enabled ? Qt::Checked : Qt::PartiallyChecked;
    // This sends itemChanged like a click would. Callers hold a signal blocker on the list, or the
    // handler would take it for a click on "全选".
    list->item(0)->setCheckState(state);
}

// "全选" changed: every enabled item takes its state.
void ApplySelectAll(QListWidget* list)
{
    // A partial state counts as checked, so the entries end up in one of two plain states.
    const Qt::CheckState state = list->item(0)->checkState() == Qt::Unchecked ? Qt::Unchecked : Qt::Checked;
    for (int i = 1; i < list->count(); ++i)
        if (list->item(i)->flags() & Qt::ItemIsEnabled)
            list->item(i)->setCheckState(state);
}
} // namespace

MGDiskDDASolverPropertyWidget::MGDiskDDASolverPropertyWidget(QWidget* parent) : SolverPanelBase(true, parent)
{
    setObjectName(QStringLiteral("MGDiskDDASolverPropertyWidget"));
    setWindowTitle(QStringLiteral("Form"));
    // Both validators are made once and owned by the panel. OnCalSpanContModeChanged swaps them on
    // the stop value, which takes whole steps in one mode and a decimal number in the others.
    m_stepValidator = PanelParts::MakeValidator(PanelParts::NumberKind::PositiveInteger, this);
    m_unsignedValidator = PanelParts::MakeValidator(PanelParts::NumberKind::Unsigned, this);

    // Returns the drawer again, so the call can be chained, as with hide() below.
    auto named = [](DrawerWidget* drawer, const char* name) {
        drawer->setObjectName(QString::fromLatin1(name));
        return drawer;
    };
    named(AddSection(QStringLiteral("计算范围"), BuildRangePage()), "DrawerWidgetCalculationRange");
    named(AddSection(QStringLiteral("求解设置"), BuildSolverPage()), "DrawerWidgetSolverSetting");
    CustomParameterBlock::WriteBack atOnce;
    m_custom = new CustomParameterBlock(this, QStringLiteral("自定义全局参数"), atOnce);
    named(AddSection(m_custom->Section()), "DrawerWidgetCustom");
    named(AddSection(QStringLiteral("文件输出设置"), BuildFileOutputPage()), "DrawerWidgetPostSetting");
    // The group-output sections get no content and stay hidden (and folded).
    for (const char* name : {"DrawerWidgetDiskOutput", "DrawerWidgetFixedLineOutput", "DrawerWidgetMovableLineOutput"})
        named(AddSection(new DrawerWidget), name)->hide();
    // Counting from 0 over the AddSection calls here, this is section 7, the index
    // OnFileOutputChanged shows and hides. A section inserted before it would shift that index.
    named(AddSection(QStringLiteral("变量输出设置"), BuildFieldOutputPage()), "DrawerWidgetFieldDataOutput");
    FinishForm();

    auto* buttons = new QHBoxLayout;
    m_submit = new QPushButton(QStringLiteral("提交计算任务"), this);
    m_submit->setObjectName(QStringLiteral("pushButtonSubmit"));
    m_submit->hide();
    m_export = new QPushButton(QStringLiteral("导出求解文件"), this);
    m_export->setObjectName(QStringLiteral("pushButtonExport"));
    buttons->addWidget(m_submit);
    buttons->addWidget(m_export);
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->addLayout(buttons);

    // Field table: the eight texts (each edit rewrites all eight, below), the simple writers.
    m_mapped = {{{m_xmin, PreKeys::Solver::CAX1},
                 {m_xmax, PreKeys::Solver::CAX2},
                 {m_ymin, PreKeys::Solver::CAY1},
                 {m_ymax, PreKeys::Solver::CAY2},
                 {m_stopValue, PreKeys::Solver::ConvergenceValue},
                 {m_timeStep, PreKeys::Solver::TimeStep},
                 {m_error, PreKeys::Solver::SolverError},
                 {m_applyTime, PreKeys::Solver::CPLIT}}};
    // Matched to m_mapped by position: the four range limits may be negative, the other four may
    // not. A new row in m_mapped needs its kind at the same place here.
    const PanelParts::NumberKind kinds[] = {PanelParts::NumberKind::Signed,   PanelParts::NumberKind::Signed,
                                            PanelParts::NumberKind::Signed,   PanelParts::NumberKind::Signed,
                                            PanelParts::NumberKind::Unsigned, PanelParts::NumberKind::Unsigned,
                                            PanelParts::NumberKind::Unsigned, PanelParts::NumberKind::Unsigned};
    for (std::size_t i = 0; i < m_mapped.size(); ++i)
    {
        AddBinding(PanelField::Text(m_mapped[i].edit, QString::fromLatin1(m_mapped[i].key), kinds[i], {}, true));
        // Besides its binding, each of the eight edits runs the shared handler, which also
        // remembers the stop value for its mode and redraws the calculation area.
        connect(m_mapped[i].edit, &QLineEdit::textChanged, this, &MGDiskDDASolverPropertyWidget::OnLineEditTextChanged);
    }
    // Combos bound by index store the position of the entry, so the order of the lists in the
    // Build methods must not change.
    AddBinding(PanelField::ComboIndex(m_level, PreKeys::Solver::CalculationDynamicGrade));
    AddBinding(PanelField::IntSpin(m_monitor, PreKeys::Solver::ConvergenceMonitoringStep));
    AddBinding(PanelField::IntSpin(m_viewUpdate, PreKeys::Solver::UVI));
    AddBinding(PanelField::ComboIndex(m_special, PreKeys::Solver::SpecialSetting));
    AddBinding(PanelField::IntSpin(m_saveInterval, PreKeys::Solver::SaveInterva));

    m_monitor->setValue(10);
    // The combo already stands at 0, so no signal would come. The direct call sets label, unit and
    // validator of the first mode and hides the monitoring row.
    OnCalSpanContModeChanged(0);
    connect(m_mode, &QComboBox::currentIndexChanged, this, &MGDiskDDASolverPropertyWidget::OnCalSpanContModeChanged);
    connect(m_fileOutput, &QComboBox::currentIndexChanged, this, &MGDiskDDASolverPropertyWidget::OnFileOutputChanged);
    const struct
    {
        QComboBox* combo;
        QListWidget* list;
        const char* key;
    } groups[] = {{m_diskSelect, m_diskList, PreKeys::Solver::DiskOutput},
                  {m_fixedSelect, m_fixedList, PreKeys::Solver::FixedLineOutput},
                  {m_movableSelect, m_movableList, PreKeys::Solver::MovableLineOutput}};
    for (const auto& g : groups)
    {
        // The lambdas outlive this loop, so they capture plain copies of the pointers instead of a
        // reference to the table row g.
        QComboBox* combo = g.combo;
        QListWidget* list = g.list;
        const char* key = g.key;
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, combo, list, key] { OnGroupOutputChanged(combo, list, key); });
        connect(list, &QListWidget::itemChanged, this,
                [this, list](QListWidgetItem* entry) { OnGroupItemChanged(list, entry); });
        // Called once so that the lists start hidden, since each combo stands at "全部".
        OnGroupOutputChanged(combo, list, key);
    }
    connect(m_fieldOutput, &QListWidget::itemChanged, this, &MGDiskDDASolverPropertyWidget::OnFieldOutputItemChanged);
    // The custom parameters write their keys themselves; their edits mark the project modified.
    StringCellTableModel* model = m_custom->Model();
    // These two signals have the same parameter list and fit into one loop; dataChanged has
    // another one and is connected separately below.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, &MGDiskDDASolverPropertyWidget::MarkProjectModified);
    connect(model, &QAbstractItemModel::dataChanged, this, &MGDiskDDASolverPropertyWidget::MarkProjectModified);
    // clicked comes from the user and not from setChecked, so a group box switched by a load does
    // not mark the project.
    connect(m_custom->GroupBox(), &QGroupBox::clicked, this, &MGDiskDDASolverPropertyWidget::MarkProjectModified);
    connect(m_export, &QPushButton::clicked, this, &MGDiskDDASolverPropertyWidget::ExportTaskFile);
}

MGDiskDDASolverPropertyWidget::~MGDiskDDASolverPropertyWidget() = default;

bool MGDiskDDASolverPropertyWidget::OutputSupported(int quantity)
{
    // True for 0, 1 and 3 to 9. Quantity 2, negative numbers and everything from 10 on are not
    // offered, and the lists, the loading and the writing all ask here.
    return quantity >= 0 && quantity <= 9 && quantity != 2;
}

MGDiskDDASolverTreeItem* MGDiskDDASolverPropertyWidget::SolverItem() const
{
    // Looked up at each use instead of being stored. The result is null when no item is set or it
    // is of another type, and callers have to test it.
    return dynamic_cast<MGDiskDDASolverTreeItem*>(GetTreeItem());
}

QWidget* MGDiskDDASolverPropertyWidget::BuildRangePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("widgetCalculationRange"));
    auto* grid = new QGridLayout(page);
    // The edits have to exist before the table below, which copies their pointers.
    m_xmin = NewNamed<QLineEdit>("lineEditXmin", page);
    m_xmax = NewNamed<QLineEdit>("lineEditXmax", page);
    m_ymin = NewNamed<QLineEdit>("lineEditYmin", page);
    m_ymax = NewNamed<QLineEdit>("lineEditYmax", page);
    const struct
    {
        const char* axis;
        QLineEdit* low;
        QLineEdit* high;
    } rows[] = {{"X:", m_xmin, m_xmax}, {"Y:", m_ymin, m_ymax}};
    int r = 0;
    for (const auto& row : rows)
    {
        grid->addWidget(new QLabel(QString::fromLatin1(row.axis), page), r, 0);
        grid->addWidget(row.low, r, 1);
        grid->addWidget(new QLabel(QStringLiteral("~"), page), r, 2);
        grid->addWidget(row.high, r, 3);
        grid->addWidget(new QLabel(QStringLiteral("m"), page), r, 4);
        ++r;
    }
    return page;
}

QWidget* MGDiskDDASolverPropertyWidget::BuildSolverPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("widgetSolverSetting"));
    auto* grid = new QGridLayout(page);
    m_level = PanelParts::Combo(page, "comboBoxLevel",
                                {QStringLiteral("零位移静力平衡计算"), QStringLiteral("零速度准静态计算"),
                                 QStringLiteral("低速动力计算"), QStringLiteral("中速动力计算"),
                                 QStringLiteral("中高速动力计算"), QStringLiteral("超高速动力计算")});
    // The index of the mode is stored and also selects the label, the unit and the remembered stop
    // text: 0 total time, 1 total steps, 2 displacement increment. These lists have to stay in the
    // same order.
    m_mode = PanelParts::Combo(
        page, "comboBoxCalculationSpan",
        {QStringLiteral("总计算时间"), QStringLiteral("总计算步数"), QStringLiteral("位移增量收敛标准")});
    // Label, box and unit are kept in members because the three are shown together only in mode 2.
    m_monitorLabel = Label(page, "labelConvergenceMonitoringStep", QStringLiteral("连续监测步数："));
    m_monitor = Spin(page, "spinBoxConvergenceMonitoringStep", 1, 100000000, 10);
    m_monitorUnit = Label(page, "labelConvergenceMonitoringStepUnit", QStringLiteral("步"));
    // The caption and unit given here are those of mode 0; OnCalSpanContModeChanged replaces both
    // with each switch, so one edit serves all three modes.
    m_stopLabel = Label(page, "lableConvergenceCriterion", QStringLiteral("总计算时间："));
    m_stopValue = NewNamed<QLineEdit>("lineEditConvergenceCriterion", page);
    m_stopUnit = Label(page, "labelConvergenceCriterionUnit", QStringLiteral("s"));
    m_timeStep = NewNamed<QLineEdit>("lineEditTimeStep", page);
    m_error = NewNamed<QLineEdit>("lineEditError", page);
    m_applyTime = NewNamed<QLineEdit>("lineEditApplyTime", page);
    m_viewUpdate = Spin(page, "spinBoxViewUpdata", 1, std::numeric_limits<int>::max(), 1);
    m_special = PanelParts::Combo(page, "comboBoxSpecialSetting", {QStringLiteral("无"), QStringLiteral("大嵌入模拟")});

    // r names the current grid row and is raised in the last addWidget of each row. The monitoring
    // row, for instance, uses r, r and then r++, which puts its three widgets on row 2 and the
    // stop value on row 3.
    int r = 0;
    grid->addWidget(new QLabel(QStringLiteral("计算动态等级："), page), r, 0);
    grid->addWidget(m_level, r++, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("计算控制模式："), page), r, 0);
    grid->addWidget(m_mode, r++, 1, 1, 2);
    grid->addWidget(m_monitorLabel, r, 0);
    grid->addWidget(m_monitor, r, 1);
    grid->addWidget(m_monitorUnit, r++, 2);
    grid->addWidget(m_stopLabel, r, 0);
    grid->addWidget(m_stopValue, r, 1);
    grid->addWidget(m_stopUnit, r++, 2);
    grid->addWidget(new QLabel(QStringLiteral("时间步长："), page), r, 0);
    grid->addWidget(m_timeStep, r, 1);
    grid->addWidget(new QLabel(QStringLiteral("s"), page), r++, 2);
    grid->addWidget(new QLabel(QStringLiteral("允许误差："), page), r, 0);
    grid->addWidget(m_error, r++, 1);
    grid->addWidget(new QLabel(QStringLiteral("恒定荷载增长时间："), page), r, 0);
    grid->addWidget(m_applyTime, r, 1);
    grid->addWidget(new QLabel(QStringLiteral("s"), page), r++, 2);
    grid->addWidget(new QLabel(QStringLiteral("视图更新频率："), page), r, 0);
    grid->addWidget(m_viewUpdate, r++, 1);
    grid->addWidget(new QLabel(QStringLiteral("特殊设置："), page), r, 0);
    grid->addWidget(m_special, r++, 1, 1, 2);
    return page;
}

QWidget* MGDiskDDASolverPropertyWidget::BuildGroupOutput(const char* widgetName, const char* comboName,
                                                         const char* listName, const QString& label, QComboBox*& combo,
                                                         QListWidget*& list)
{
    // The holder is made without a parent and handed to the caller, who places it. Combo and list
    // go back through the two reference parameters.
    auto* holder = new QWidget;
    holder->setObjectName(QString::fromLatin1(widgetName));
    auto* column = new QVBoxLayout(holder);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label, holder));
    // Index 0 outputs all groups; index 1 uses the list below, which OnGroupOutputChanged shows
    // for that entry alone.
    combo = PanelParts::Combo(holder, comboName, {QStringLiteral("全部"), QStringLiteral("自定义")});
    row->addWidget(combo, 1);
    column->addLayout(row);
    list = new QListWidget(holder);
    list->setObjectName(QString::fromLatin1(listName));
    column->addWidget(list);
    return holder;
}

QWidget* MGDiskDDASolverPropertyWidget::BuildFileOutputPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("widgetPostSetting"));
    auto* column = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    m_fileOutput =
        PanelParts::Combo(page, "comboBoxFileOutput", {QStringLiteral("不保存"), QStringLiteral("VXFP2文件")});
    // The interval row is kept in members because OnFileOutputChanged hides it when no file is
    // saved.
    m_saveLabel = Label(page, "LabelSaveInterval", QStringLiteral("保存间隔："));
    m_saveInterval = Spin(page, "spinBoxSaveInterva", 1, std::numeric_limits<int>::max(), 1);
    m_saveUnit = Label(page, "labelSaveTimeStepUnit", QStringLiteral("×时步"));
    grid->addWidget(new QLabel(QStringLiteral("文件保存："), page), 0, 0);
    grid->addWidget(m_fileOutput, 0, 1, 1, 2);
    grid->addWidget(m_saveLabel, 1, 0);
    grid->addWidget(m_saveInterval, 1, 1);
    grid->addWidget(m_saveUnit, 1, 2);
    column->addLayout(grid);
    // The group outputs are kept in the map but not offered: their holders stay hidden.
    QWidget* disks = BuildGroupOutput("widgetDiskOutput", "comboBoxDiskSelect", "listWidgetDiskSelect",
                                      QStringLiteral("颗粒输出："), m_diskSelect, m_diskList);
    QWidget* fixed = BuildGroupOutput("widgetFixedLineOutput", "comboBoxFixedLineSelect", "listWidgetFixedLineSelect",
                                      QStringLiteral("固定线输出："), m_fixedSelect, m_fixedList);
    QWidget* movable =
        BuildGroupOutput("widgetMovableLineOutput", "comboBoxMovableLineSelect", "listWidgetMovableLineSelect",
                         QStringLiteral("可动线输出："), m_movableSelect, m_movableList);
    for (QWidget* holder : {disks, fixed, movable})
    {
        holder->setParent(page);
        column->addWidget(holder);
        // An explicit hide is needed: a child that was merely never shown would appear together
        // with its page.
        holder->hide();
    }
    return page;
}

QWidget* MGDiskDDASolverPropertyWidget::BuildFieldOutputPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("widgetFieldDataOutput"));
    auto* column = new QVBoxLayout(page);
    m_fieldOutput = new QListWidget(page);
    m_fieldOutput->setObjectName(QStringLiteral("listWidgetFieldOutput"));
    m_fieldOutput->setMinimumHeight(200);
    // Row 0 is "全选"; the other rows take the text one place earlier in the name table, so row 1
    // shows text 0.
    const auto text = [](int k) {
        return QString::fromUtf8(k == 0 ? "全选" : ProcessFile::Names::kFieldOutputTexts[k - 1]);
    };
    for (int k = 0; k <= kOutputCount; ++k)
    {
        auto* entry = new QListWidgetItem(text(k), m_fieldOutput);
        const bool offered = k == 0 || OutputSupported(k - 1);
        // An entry that is not offered lacks the enabled flag: it appears grey, can't be clicked
        // and is passed over by the "全选" helpers. Quantity 2 on row 3 is such an entry.
        entry->setFlags(offered ? Qt::ItemIsUserCheckable | Qt::ItemIsEnabled : Qt::ItemIsUserCheckable);
        // Every offered entry starts checked. The list is not yet connected to its handler while
        // it is built, so nothing is written here.
        entry->setCheckState(offered ? Qt::Checked : Qt::Unchecked);
    }
    column->addWidget(m_fieldOutput);
    return page;
}

// --- handlers ---

void MGDiskDDASolverPropertyWidget::OnLineEditTextChanged()
{
    MGDiskDDASolverTreeItem* item = SolverItem();
    // The Loading test protects the stored data: a load fills the edits one after another, and
    // writing all eight after the first would put the previous item's texts over values not yet
    // shown.
    if (item == nullptr || Loading())
        return;
    for (const MappedEdit& mapped : m_mapped)
    {
        PanelParts::MarkEmptyField(mapped.edit);
        WriteKey(QString::fromLatin1(mapped.key), mapped.edit->text().trimmed());
    }
    const int mode = m_mode->currentIndex();
    // The text is remembered for the current mode, so that returning to total time or displacement
    // increment brings back its own value. An index of -1 has no slot.
    if (mode >= 0 && mode < 3)
        m_stopTexts[static_cast<std::size_t>(mode)] = m_stopValue->text();
    // The outline is renewed after the loop, when the map already holds the new limits.
    item->UpdateCalculationAreaOutline();
    MarkProjectModified();
}

void MGDiskDDASolverPropertyWidget::OnCalSpanContModeChanged(int mode)
{
    // An index of -1 means no selection, and anything outside 0 to 2 would read past the tables
    // below.
    if (mode < 0 || mode > 2)
        return;
    static const char* const labels[] = {"总计算时间：", "总计算步数：", "位移增量阀值："};
    static const char* const units[] = {"s", "步", "m"};
    m_stopLabel->setText(QString::fromUtf8(labels[mode]));
    m_stopUnit->setText(QString::fromUtf8(units[mode]));
    if (mode == 1)
    {
        m_stopValue->setValidator(m_stepValidator);
        // The step count is taken from the text still shown from the mode before, so this must run
        // before setText below. Leaving total time with "12.5" gives "12" steps; an empty text
        // gives "10000".
        m_stopTexts[1] = QString::number(StepCountFromText(m_stopValue->text()));
    }
    else
    {
        m_stopValue->setValidator(m_unsignedValidator);
    }
    // Watching a number of consecutive steps belongs to the displacement criterion, so the row
    // appears in mode 2 alone.
    const bool monitored = mode == 2;
    m_monitorLabel->setVisible(monitored);
    m_monitor->setVisible(monitored);
    m_monitorUnit->setVisible(monitored);
    // If the text differs, this runs OnLineEditTextChanged, which writes the stop value. The combo
    // has already moved to the new mode by then, so the text is remembered under the right one.
    m_stopValue->setText(m_stopTexts[static_cast<std::size_t>(mode)]);
    WriteKey(PreKeys::Solver::CalSpanContMode, mode);
}

void MGDiskDDASolverPropertyWidget::OnFileOutputChanged()
{
    // Every index other than 0 counts as saving.
    const bool saving = m_fileOutput->currentIndex() != 0;
    m_saveLabel->setVisible(saving);
    m_saveInterval->setVisible(saving);
    m_saveUnit->setVisible(saving);
    // Section 7 is the variable output, which has a use only when a file is saved. The size test
    // keeps the index inside the list.
    if (Sections().size() > 7)
        Sections()[7]->setVisible(saving);
    WriteKey(PreKeys::Solver::FileOutput, m_fileOutput->currentIndex());
}

void MGDiskDDASolverPropertyWidget::OnGroupOutputChanged(QComboBox* combo, QListWidget* list, const char* key)
{
    list->setVisible(combo->currentIndex() == 1);
    WriteKey(QString::fromLatin1(key), combo->currentIndex());
}

void MGDiskDDASolverPropertyWidget::OnFieldOutputItemChanged(QListWidgetItem* changed)
{
    {
        // The check states set below would each call this handler again. With the signals blocked
        // one click is worked through once and written once.
        const QSignalBlocker blocker(m_fieldOutput);
        const int row = m_fieldOutput->row(changed);
        if (row == 0)
        {
            // All enabled entries get the same state here, rows 5 and 6 included, so the bond rule
            // of the other branch can't be broken.
            ApplySelectAll(m_fieldOutput);
        }
        else
        {
            // Row 6, the bond force, needs row 5, the bond positions. Unchecking the positions
            // therefore unchecks the force, and checking the force checks the positions; the other
            // two clicks have no side effect.
            if (row == 5 && changed->checkState() == Qt::Unchecked)
                m_fieldOutput->item(6)->setCheckState(Qt::Unchecked);
            if (row == 6 && changed->checkState() == Qt::Checked)
                m_fieldOutput->item(5)->setCheckState(Qt::Checked);
        }
        // Comes after the bond rule, so that a second entry changed by it is counted too.
        UpdateSelectAll(m_fieldOutput);
    }
    WriteFieldOutput();
}

QList<int> MGDiskDDASolverPropertyWidget::ShownFieldOutput() const
{
    QList<int> ids;
    // Rows are turned back into quantity numbers: rows 1, 2 and 4 checked give 0, 1, 3. Row 0 is
    // no quantity and is left out.
    for (int k = 1; k <= kOutputCount; ++k)
        if (OutputSupported(k - 1) && m_fieldOutput->item(k)->checkState() == Qt::Checked)
            ids.append(k - 1);
    return ids;
}

void MGDiskDDASolverPropertyWidget::WriteFieldOutput()
{
    WriteKey(PreKeys::Solver::FieldOutput, QVariant::fromValue(ShownFieldOutput()));
}

void MGDiskDDASolverPropertyWidget::OnGroupItemChanged(QListWidget* list, QListWidgetItem* changed)
{
    // A list without groups has no "全选" row, and the helpers below access row 0 without a test.
    if (list->count() == 0)
        return;
    {
        // Setting the other entries would send itemChanged for each of them and write the ids
        // every time; here they are written once at the end.
        const QSignalBlocker blocker(list);
        if (list->row(changed) == 0)
            ApplySelectAll(list);
        else
            UpdateSelectAll(list);
    }
    WriteGroupIds(list);
}

QVariantMap MGDiskDDASolverPropertyWidget::ShownGroupIds(QListWidget* list) const
{
    QList<int> first;
    QList<int> second;
    // Row 0 is "全选" and carries no id.
    for (int i = 1; i < list->count(); ++i)
    {
        QListWidgetItem* entry = list->item(i);
        if (entry->checkState() != Qt::Checked)
            continue;
        // The roles differ by list, as FillGroupList sets them. A disk entry holds its free flag
        // in UserRole and its id in the role after it; a line entry holds its id in UserRole.
        if (list == m_diskList)
            (entry->data(Qt::UserRole).toBool() ? second : first).append(entry->data(Qt::UserRole + 1).toInt());
        else
            first.append(entry->data(Qt::UserRole).toInt());
    }
    QVariantMap keys;
    if (list == m_diskList)
    {
        // first holds the material groups and second the free ones. Both keys are returned even
        // when empty, so that ids unchecked by the user do not remain in the map.
        keys.insert(PreKeys::Solver::DiskRegularGroupId, QVariant::fromValue(first));
        keys.insert(PreKeys::Solver::DiskFreeGroupId, QVariant::fromValue(second));
    }
    else
    {
        // Anything that is neither the disk list nor the fixed-line list is taken as the movable
        // lines.
        keys.insert(list == m_fixedList ? PreKeys::Solver::FixedLineGroupId : PreKeys::Solver::MovableLineGroupId,
                    QVariant::fromValue(first));
    }
    return keys;
}

void MGDiskDDASolverPropertyWidget::WriteGroupIds(QListWidget* list)
{
    const QVariantMap keys = ShownGroupIds(list);
    for (auto it = keys.constBegin(); it != keys.constEnd(); ++it)
        WriteKey(it.key(), it.value());
}

void MGDiskDDASolverPropertyWidget::SetTreeItem(MGTreeItemBase* item)
{
    // The base class goes first, because what follows stores the contents of the widgets and they
    // must already show the new item.
    SolverPanelBase::SetTreeItem(item);
    if (item == nullptr || SolverItem() == nullptr)
        return;
    // The map is stored as shown, so the export writes what the panel shows: the supported
    // quantities with the bond rule applied, and only the ids of groups that exist (none without
    // groups). Like the clamped spin boxes, this is no edit: the project is not marked.
    QVariantMap& map = item->GetProperties();
    map.insert(PreKeys::Solver::FieldOutput, QVariant::fromValue(ShownFieldOutput()));
    for (QListWidget* list : {m_diskList, m_fixedList, m_movableList})
    {
        // FillGroupList lists existing groups only, so an outdated id drops out here: stored ids 1
        // and 4 with groups 1 and 2 leave just 1.
        const QVariantMap keys = ShownGroupIds(list);
        for (auto it = keys.constBegin(); it != keys.constEnd(); ++it)
            map.insert(it.key(), it.value());
    }
}

void MGDiskDDASolverPropertyWidget::FillGroupList(QListWidget* list, const QStringList& groups, int textsPerGroup,
                                                  const QList<int>& regular, const QList<int>& free)
{
    // Clearing, adding and checking entries must not reach OnGroupItemChanged, which would write
    // half-filled lists into the map.
    const QSignalBlocker blocker(list);
    list->clear();
    // Whole groups only, by integer division: seven texts at three per group make two groups, and
    // the last text is ignored.
    const int count = static_cast<int>(groups.size()) / textsPerGroup;
    // Without groups the list stays entirely empty, without "全选"; OnGroupItemChanged relies on
    // that and tests for it.
    if (count == 0)
        return;
    auto* all = new QListWidgetItem(QStringLiteral("全选"), list);
    all->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    // A provisional state: it gives the entry its check box, and UpdateSelectAll at the end sets
    // the real value.
    all->setCheckState(Qt::Unchecked);
    for (int g = 0; g < count; ++g)
    {
        auto* entry = new QListWidgetItem(list);
        entry->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        bool checked = false;
        // Disk groups come as three texts: kind, name and id. Line groups come as two: name and
        // id.
        if (textsPerGroup == 3)
        {
            const QString kind = groups[3 * g];
            // Any kind other than "材料组" counts as free.
            const bool isFree = kind != QStringLiteral("材料组");
            const int id = groups[3 * g + 2].toInt();
            entry->setText(QStringLiteral("%1 - %2").arg(kind, groups[3 * g + 1]));
            entry->setData(Qt::UserRole, isFree);
            entry->setData(Qt::UserRole + 1, id);
            // The id is looked up in the list of its own kind, because a material group and a free
            // group may have the same number. Id 2 stored as regular does not check a free group
            // 2.
            checked = (isFree ? free : regular).contains(id);
        }
        else
        {
            // Lines have no kinds, so their stored ids arrive in regular and free is not used.
            const int id = groups[2 * g + 1].toInt();
            entry->setText(groups[2 * g]);
            entry->setData(Qt::UserRole, id);
            checked = regular.contains(id);
        }
        entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    UpdateSelectAll(list);
}

void MGDiskDDASolverPropertyWidget::FillOwnFields(const QVariantMap& map)
{
    MGDiskDDASolverTreeItem* item = SolverItem();
    if (item == nullptr)
        return;
    const QVariant storedMode = map.value(PreKeys::Solver::CalSpanContMode);
    bool modeOk = false;
    // modeOk tells a stored 0 from a missing key, which also converts to 0. A missing mode thus
    // goes to the last branch instead of counting as total time.
    const int mode = storedMode.toInt(&modeOk);
    if (modeOk && mode >= 0 && mode <= 2)
    {
        // The text in the edit belongs to the stored mode and goes into that mode's slot first.
        // The mode handler sets the edit from this slot and would otherwise put back the text of
        // the item shown before.
        m_stopTexts[static_cast<std::size_t>(mode)] = m_stopValue->text();
        // setCurrentIndex sends no signal when the index is already right, so in that case the
        // handler is called directly.
        if (m_mode->currentIndex() != mode)
            m_mode->setCurrentIndex(mode); // shows the mode's label, unit, pattern and rows
        else
            OnCalSpanContModeChanged(mode);
    }
    else
    {
        // A mode this panel does not know: nothing is selected and nothing remembered.
        const QSignalBlocker blocker(m_mode);
        m_mode->setCurrentIndex(-1);
    }
    m_custom->SetItem(item);

    m_fileOutput->setCurrentIndex(map.value(PreKeys::Solver::FileOutput).toInt());
    // Called even if the index did not change, so that the interval row and the variable section
    // match the item in every case.
    OnFileOutputChanged();

    m_diskSelect->setCurrentIndex(map.value(PreKeys::Solver::DiskOutput).toInt());
    // The disk list takes two sets of stored ids, one for material groups and one for free ones;
    // the two line lists below pass an empty second set.
    FillGroupList(m_diskList, item->GetDiskGroupList(), 3, IntList(map.value(PreKeys::Solver::DiskRegularGroupId)),
                  IntList(map.value(PreKeys::Solver::DiskFreeGroupId)));
    m_fixedSelect->setCurrentIndex(map.value(PreKeys::Solver::FixedLineOutput).toInt());
    FillGroupList(m_fixedList, item->GetFixedLineGroups(), 2, IntList(map.value(PreKeys::Solver::FixedLineGroupId)),
                  {});
    m_movableSelect->setCurrentIndex(map.value(PreKeys::Solver::MovableLineOutput).toInt());
    FillGroupList(m_movableList, item->GetMovableLineGroups(), 2,
                  IntList(map.value(PreKeys::Solver::MovableLineGroupId)), {});

    {
        // Without the blocker the first changed entry would run the click handler and write a
        // half-restored selection over the stored one.
        const QSignalBlocker blocker(m_fieldOutput);
        const QList<int> stored = IntList(map.value(PreKeys::Solver::FieldOutput));
        // Each row is set either way, so no check mark of the previous item survives. Stored 2 and
        // 5 leave row 3 unchecked and check row 6; the bond rule below then adds row 5, and 4 and
        // 5 are shown.
        for (int k = 1; k <= kOutputCount; ++k)
            m_fieldOutput->item(k)->setCheckState(OutputSupported(k - 1) && stored.contains(k - 1) ? Qt::Checked
                                                                                                   : Qt::Unchecked);
        // The bond rule holds for what is shown: a bond force needs the bond positions.
        if (m_fieldOutput->item(6)->checkState() == Qt::Checked)
            m_fieldOutput->item(5)->setCheckState(Qt::Checked);
        UpdateSelectAll(m_fieldOutput);
    }
}

void MGDiskDDASolverPropertyWidget::ExportTaskFile()
{
    if (MGDiskDDASolverTreeItem* item = SolverItem())
        item->ExportSolverTask();
}
