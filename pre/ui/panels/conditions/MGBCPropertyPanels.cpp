// The boundary-condition panels: form, fill, checks and write of a kind-table row.
#include "MGBCPropertyPanels.h"

#include "DrawerWidget.h"
#include "NamedWidget.h"
#include "StringCellDelegate.h"
#include "StringCellTableModel.h"
#include "StringCellTableOps.h"
#include "tree/conditions/BCKindTable.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace
{
// Turns one row of the kind table into a working panel. The constructor builds the form at once:
// BuildContents makes the widgets and binds each line edit to its map key, and BuildTable adds the
// time table where the row asks for one. The base frame handles the bound fields, while the three
// OwnFields methods fill, check and write what bindings do not cover: the table and the checks
// across two fields. Each of the classes at the end merely picks its row by class name.
PanelFrameSettings SettingsOf(const BCPanelKind& kind)
{
    PanelFrameSettings settings;
    settings.styleSheet = kind.styleSheet;
    settings.strongFocus = kind.strongFocus;
    settings.marking = PanelFrameSettings::Marking::AllLineEdits;
    return settings;
}

const BCPanelKind& KindNamed(const char* className)
{
    for (const BCPanelKind& kind : BCPanelKinds())
        if (qstrcmp(kind.className, className) == 0)
            return kind;
    // qFatal ends the program, which is why no return follows. A class without a row in the table
    // thus shows up as soon as its panel is constructed.
    qFatal("no boundary-condition panel named %s", className);
}

QString Text(const char* text) { return QString::fromUtf8(text); }

double Measure(EBCPanelMeasure measure, double a, double b)
{
    // For 3 and 4, Length gives 5 and AbsSum 7. None falls through to 0.0, which does not fail the
    // default minimum of 0.0, so a default check always passes.
    switch (measure)
    {
    case EBCPanelMeasure::None: break;
    case EBCPanelMeasure::Length: return std::hypot(a, b);
    case EBCPanelMeasure::AbsSum: return std::abs(a) + std::abs(b);
    }
    return 0.0;
}
} // namespace

MGBCPropertyPanel::MGBCPropertyPanel(const BCPanelKind& kind, QWidget* parent)
    : MGPropertyPanelFrame(SettingsOf(kind), parent), m_kind(kind)
{
    // Runs after the initializer list because it needs both the frame's scroll area and m_kind.
    BuildForm();
}

void MGBCPropertyPanel::BuildForm()
{
    setObjectName(Text(m_kind.className));
    setWindowTitle(Text(m_kind.windowTitle));
    resize(m_kind.width, m_kind.height);
    if (m_kind.emptyWidgetAbove != nullptr)
    {
        auto* above = new QWidget(this);
        above->setObjectName(Text(m_kind.emptyWidgetAbove));
        if (auto* box = qobject_cast<QBoxLayout*>(layout()))
            box->insertWidget(0, above);
    }
    // The frame's scroll area holds the sections (or the one grid), then the rows below them.
    auto* holder = qobject_cast<QBoxLayout*>(ScrollArea()->widget()->layout());
    // Holds one widget per section, in the same order, so index s fits both lists below. Without
    // sections it holds exactly one widget, which makes front() valid.
    const std::vector<QWidget*> contents = BuildContents();
    if (m_kind.sections.empty())
        holder->addWidget(contents.front());
    else
        for (std::size_t s = 0; s < m_kind.sections.size(); ++s)
            AddSection(Text(m_kind.sections[s].title), contents[s])->setObjectName(Text(m_kind.sections[s].drawer));

    // A null name means that the kind has no check box, and m_checkBox is then not assigned here.
    if (m_kind.checkBox.name != nullptr)
    {
        auto* row = new QHBoxLayout;
        row->setObjectName(QStringLiteral("horizontalLayout"));
        m_checkBox = new QCheckBox(Text(m_kind.checkBox.text), ScrollArea()->widget());
        m_checkBox->setObjectName(Text(m_kind.checkBox.name));
        row->addWidget(m_checkBox);
        row->addStretch(1);
        holder->addLayout(row);
        // Bound like the line edits, so the OwnFields methods need no code for it.
        AddBinding(PanelField::Check(m_checkBox, Text(m_kind.checkBox.key)));
    }
    if (m_kind.note != nullptr)
    {
        auto* row = new QHBoxLayout;
        row->setObjectName(QStringLiteral("horizontalLayout_3"));
        auto* note = new QLabel(Text(m_kind.note), ScrollArea()->widget());
        note->setObjectName(QStringLiteral("labelNote"));
        note->setMaximumHeight(60);
        row->addWidget(note);
        row->addStretch(1);
        holder->addLayout(row);
    }
    FinishForm();
}

std::vector<QWidget*> MGBCPropertyPanel::BuildContents()
{
    // One content widget per section, or one for the whole grid form; the table's section holds
    // the table, the others a grid of field rows.
    std::vector<QWidget*> contents;
    // Runs parallel to `contents`, with null for the table's section. A time-dependent kind yields
    // {grid, null}.
    std::vector<QGridLayout*> grids;
    const std::size_t contentCount = m_kind.sections.empty() ? 1 : m_kind.sections.size();
    for (std::size_t s = 0; s < contentCount; ++s)
    {
        auto* content = new QWidget(ScrollArea()->widget());
        QGridLayout* grid = nullptr;
        if (m_kind.table.key != nullptr && static_cast<int>(s) == m_kind.table.section)
            BuildTable(content);
        else
        {
            grid = new QGridLayout(content);
            grid->setObjectName(QStringLiteral("gridLayout"));
            // Gives spare width to the line edits, so labels and units stay narrow.
            grid->setColumnStretch(1, 1);
        }
        if (!m_kind.sections.empty())
            content->setObjectName(Text(m_kind.sections[s].content));
        contents.push_back(content);
        grids.push_back(grid);
    }
    // The rows in the table's order, which is the order of Save's checks.
    for (const BCPanelField& field : m_kind.fields)
    {
        // A field's section indexes both lists; at() throws if the kind names a section that does
        // not exist. It must not name the table's section, whose grid pointer is null and is used
        // unchecked below.
        QWidget* content = contents.at(static_cast<std::size_t>(field.section));
        QGridLayout* grid = grids.at(static_cast<std::size_t>(field.section));
        auto* label = new QLabel(Text(field.label), content);
        auto* edit = new QLineEdit(content);
        edit->setObjectName(Text(field.name));
        grid->addWidget(label, field.gridRow, 0);
        grid->addWidget(edit, field.gridRow, 1);
        if (m_kind.labelMaxWidth > 0)
            label->setMaximumWidth(m_kind.labelMaxWidth);
        if (field.unit != nullptr)
        {
            auto* unit = new QLabel(Text(field.unit), content);
            if (m_kind.unitMaxWidth > 0)
                unit->setMaximumWidth(m_kind.unitMaxWidth);
            grid->addWidget(unit, field.gridRow, 2);
        }
        // Pushed in the order of m_kind.fields, so a field has the same index in both lists. The
        // `first` and `second` of a BCPanelCheck depend on that.
        m_fields.push_back(edit);
        // Signed, because displacements, velocities, loads and directions may all be negative.
        AddBinding(
            PanelField::Text(edit, Text(field.key), PanelParts::NumberKind::Signed, Text(field.emptyMessage), true));
    }
    return contents;
}

QWidget* MGBCPropertyPanel::BuildTable(QWidget* content)
{
    auto* layout = new QVBoxLayout(content);
    layout->setObjectName(QStringLiteral("verticalLayout_2"));
    // Starts from the current margins so that only the bottom one changes.
    QMargins margins = layout->contentsMargins();
    margins.setBottom(10);
    layout->setContentsMargins(margins);

    m_tableView = new QTableView(content);
    m_tableView->setObjectName(QStringLiteral("tableViewTimeLoadSize"));
    m_tableView->setMinimumHeight(150);
    m_tableView->setMidLineWidth(0);
    m_tableView->setTextElideMode(Qt::ElideMiddle);
    // The panel is the model's parent and deletes it. m_tableModel also tells the OwnFields
    // methods whether this kind has a table.
    if (m_kind.table.velocity)
        m_tableModel = new TimeVelocityModel(this);
    else
        m_tableModel = new TimeLoadModel(this);
    // A view does not take ownership of its delegate, so the delegate gets the view as its parent.
    m_tableView->setItemDelegate(new QTimeVariableDelegate(m_tableView));
    m_tableView->setModel(m_tableModel);
    m_tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The pointer need not be kept: the filter makes itself a child of the view and installs
    // itself there.
    new StringCellKeyFilter(m_tableView, m_tableModel);
    layout->addWidget(m_tableView);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_3"));
    // Buttons appear in the order of the calls. The lambda captures locals by reference and must
    // not outlive this method.
    auto makeButton = [&](const char* name, const QString& text) {
        auto* button = NewNamed<QPushButton>(name, text, content);
        buttons->addWidget(button);
        return button;
    };
    QPushButton* add = makeButton("pushButtonAdd", QStringLiteral("新增"));
    QPushButton* remove = makeButton("pushButtonDelete", QStringLiteral("删除"));
    QPushButton* sort = makeButton("pushButtonSort", QStringLiteral("排序"));
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // With `this` as context, the connections end together with the panel. Nothing sorts
    // automatically: rows entered out of order are refused by CheckOwnFields until the sort button
    // has been used.
    connect(add, &QPushButton::clicked, this, [this] { AddTableRow(m_tableModel); });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveTableRow(m_tableView, m_tableModel); });
    connect(sort, &QPushButton::clicked, this, [this] { SortTimeTableRows(m_tableModel); });
    return content;
}

void MGBCPropertyPanel::FillOwnFields(const QVariantMap& map)
{
    if (m_tableModel == nullptr)
        return;
    // The shortest text that reads back as the same double: an unedited Save changes nothing.
    QStringList cells;
    // The vector is flat and row by row, as the model stores its cells: in two columns, {0, 10, 1,
    // 20} becomes the rows (0, 10) and (1, 20). The list starts empty, so no row of an earlier
    // fill remains.
    for (const double value : BCTableOf(map.value(Text(m_kind.table.key))))
        cells << BCValueText(value);
    m_tableModel->ResetCells(cells);
}

bool MGBCPropertyPanel::CheckOwnFields()
{
    // The rows have been checked: every field holds a finite number.
    for (const BCPanelCheck& check : m_kind.checks)
    {
        // Uses the fields' present text, not the stored map. Checks run in the order of the kind's
        // list and the first failure ends them, so at most one message appears.
        const double a = PanelParts::ReadNumber(Field(check.first)->text()).value;
        const double b = PanelParts::ReadNumber(Field(check.second)->text()).value;
        if (Measure(check.measure, a, b) < check.minimum)
        {
            ShowError(Text(check.message));
            return false;
        }
    }
    // The table comes last, after the checks on the fields. CheckTimeTable shows its own message
    // through the prompt, so no ShowError is needed here.
    if (m_tableModel != nullptr)
        return CheckTimeTable(Prompt(), *m_tableModel);
    return true;
}

void MGBCPropertyPanel::WriteOwnFields(QVariantMap& map)
{
    if (m_tableModel == nullptr)
        return;
    std::vector<double> table;
    table.reserve(static_cast<std::size_t>(m_tableModel->Cells().size()));
    // Writes the same flat order that FillOwnFields reads. Once CheckTimeTable has passed, every
    // cell is a number and the 0.0 fallback is not reached.
    for (const QString& cell : m_tableModel->Cells())
        table.push_back(CellNumber(cell).value_or(0.0));
    // Stored as std::vector<double>; code that takes it out of the map has to ask for that type.
    map.insert(Text(m_kind.table.key), QVariant::fromValue(table));
}

// #ClassName turns the class name into the text that KindNamed looks up. It must match the row's
// className letter for letter, and the compiler cannot check that. Renaming a class therefore
// means changing the table as well.
#define VOREX_BC_PANEL_CONSTRUCTOR(ClassName)                                                                          \
    ClassName::ClassName(QWidget* parent) : MGBCPropertyPanel(KindNamed(#ClassName), parent) {}

// A further panel kind needs a line here, its class declaration and a row in the kind table.
VOREX_BC_PANEL_CONSTRUCTOR(MGBCInitDisplacementPropertyWidget)
VOREX_BC_PANEL_CONSTRUCTOR(MGBCInitVelocityPropertyWidget)
VOREX_BC_PANEL_CONSTRUCTOR(MGBCInitPointsLoadPropertyWidget)
VOREX_BC_PANEL_CONSTRUCTOR(MGBCGravityLoadPropertyWidget)
VOREX_BC_PANEL_CONSTRUCTOR(MGBCConstantPointsLoadPropertyWidget)
VOREX_BC_PANEL_CONSTRUCTOR(MGBCConstantDistributedLoadPropertyWidget)
VOREX_BC_PANEL_CONSTRUCTOR(MGBCPointDisplacementConstraintPropertyWidget)
VOREX_BC_PANEL_CONSTRUCTOR(MGBCDirectionalityDisplacementConstraintPropertyWidget)
VOREX_BC_PANEL_CONSTRUCTOR(MGBCTimeDependentLoadPropertyWidget)
VOREX_BC_PANEL_CONSTRUCTOR(MGBCTimeDependentVelocityPropertyWidget)
VOREX_BC_PANEL_CONSTRUCTOR(MGBCNonReflectingPropertyWidget)

#undef VOREX_BC_PANEL_CONSTRUCTOR
