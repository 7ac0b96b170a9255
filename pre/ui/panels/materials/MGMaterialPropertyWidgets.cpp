/*
 * Builds the material property panels, mostly from row tables that link fields to keys of the
 * item's map. MGMaterialPanel turns a row into label, field, binding and, if the row has a rank, a
 * check. FinishSections then closes the form and sorts the checks, so rows belong before it and
 * extra checks after it. At Save the checks run in that order up to the first failure, then the
 * custom parameters are checked. The bond panel also recalculates one pair of elastic values while
 * the other is typed. The LBM panel takes no input; the batch panel and its table model do not use
 * the row tables.
 */
#include "MGMaterialPropertyWidgets.h"

#include "CDoubleValidator.h"
#include "CustomParameterBlock.h"
#include "DrawerWidget.h"
#include "IPrompt.h"
#include "NamedWidget.h"
#include "PreKeys.h"
#include "StringCellTableModel.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
// The settings shared by the panels built on MGMaterialPanel. Just the inset varies: the bond
// panel passes one pixel on each side, the others leave it to the default argument.
PanelFrameSettings MaterialSettings(const QMargins& outlineInset)
{
    PanelFrameSettings settings;
    settings.styleSheet = PanelParts::StyleSheet::SolverMaterialWithScrollArea;
    settings.strongFocus = true;
    settings.trimOnSave = false; // texts are stored as typed
    settings.marking = PanelFrameSettings::Marking::MarkedFields;
    settings.outlineInset = outlineInset;
    return settings;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const QString& objectName = {})
{
    QLabel* label = PanelParts::Label(text, parent, objectName);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// A null pointer becomes an empty string, so a table row may leave out texts such as the label
// name.
QString Utf8(const char* text) { return text != nullptr ? QString::fromUtf8(text) : QString(); }

// Writes a text without running the edit's handlers.
void SetTextQuietly(QLineEdit* edit, const QString& text)
{
    // The bond fields are connected in both directions. Without the block, writing E_out from the
    // E_in handler would start the E_out handler, which would write E_in again under the user's
    // cursor. The old state is put back instead of a plain false, so an outer block survives.
    const bool blocked = edit->blockSignals(true);
    edit->setText(text);
    edit->blockSignals(blocked);
    // With signals blocked no handler sees the new text, so the mark for an empty field is
    // refreshed by hand.
    PanelParts::MarkEmptyField(edit);
}

double Operand(const QLineEdit* edit)
{
    return edit->text().toDouble(); // no number reads as 0
}
} // namespace

// --- the shared material panel ---

MGMaterialPanel::MGMaterialPanel(QWidget* parent, const QMargins& outlineInset)
    : MGPropertyPanelFrame(MaterialSettings(outlineInset), parent)
{
    // The custom parameters reach the map at Save, so a change of them alone is applied,
    // logged and undoable like any other.
    m_custom = new CustomParameterBlock(this, QStringLiteral("自定义参数"), {false, false, false});
}

// Finds just the fields that went through AddField and gives null for an unknown name. The names
// come from the row tables, so renaming a field there means changing the lookups in the
// constructors too.
QLineEdit* MGMaterialPanel::Field(const QString& objectName) const
{
    for (QLineEdit* edit : m_fields)
        if (edit->objectName() == objectName)
            return edit;
    return nullptr;
}

// Registers a field in three places: the binding that moves its text to and from the map, the
// validator that limits typing, and m_fields, which Field searches. A field that skips this method
// is neither bound nor found.
QLineEdit* MGMaterialPanel::AddField(QLineEdit* edit, const QString& key, EMaterialValidator validator)
{
    // The frame checks nothing of these rows: the panel's check list does, in its own order.
    AddBinding(PanelField::Text(edit, key, PanelParts::NumberKind::None, {}, true));
    // Stays null for a value without a case below; a null validator puts no limit on the text.
    QValidator* made = nullptr;
    // Makes a validator for a closed range with up to six decimals. The panel is its parent and so
    // deletes it.
    auto decimal = [this](double bottom, double top) {
        auto* v = new CDoubleValidator(this);
        v->setRange(bottom, top, 6);
        return v;
    };
    switch (validator)
    {
    case EMaterialValidator::Unsigned: made = PanelParts::MakeValidator(PanelParts::NumberKind::Unsigned, this); break;
    case EMaterialValidator::Signed: made = PanelParts::MakeValidator(PanelParts::NumberKind::Signed, this); break;
    case EMaterialValidator::UnitInterval: made = decimal(0.0, 1.0); break;
    case EMaterialValidator::BoltPoisson: made = decimal(-1.0, 0.5); break;
    // Narrower than the bolt range above: -0.7 lies within -1 to 0.5 but outside -0.5 to 0.5.
    case EMaterialValidator::OutputPoisson: made = decimal(-0.5, 0.5); break;
    }
    edit->setValidator(made);
    m_fields.append(edit);
    return edit;
}

QToolButton* MGMaterialPanel::MakeHelpButton(QWidget* parent, const char* objectName, EMaterialHelp help)
{
    auto* button = NewNamed<QToolButton>(objectName, parent);
    button->setText(QStringLiteral("?"));
    // The help kind is captured by value because the button outlives this call. The prompt is
    // fetched at the click, so one set after construction is used, and without a prompt the click
    // does nothing.
    connect(button, &QToolButton::clicked, this, [this, help] {
        if (IPrompt* prompt = Prompt())
            prompt->Information(MaterialHelpText(help).title, MaterialHelpMessage(help).toStdString());
    });
    return button;
}

// Adds one grid line per table row, starting at firstRow: label in column 0, field in column 1,
// help button or unit in column 2. It may be called several times before FinishSections; the bond
// panel does so for five grids, and their checks end up in one common order.
void MGMaterialPanel::AddRows(QGridLayout* grid, int firstRow, std::span<const MaterialFieldRow> rows)
{
    // The grid must already be installed on a widget, since that widget becomes the parent of what
    // is made here.
    QWidget* holder = grid->parentWidget();
    std::vector<std::pair<int, Check>> ranked;
    int r = firstRow;
    for (const MaterialFieldRow& row : rows)
    {
        grid->addWidget(MakeLabel(holder, Utf8(row.label), Utf8(row.labelName)), r, 0);
        auto* edit = new QLineEdit(holder);
        edit->setObjectName(Utf8(row.edit));
        grid->addWidget(edit, r, 1);
        // Column 2 has room for one widget, and help wins: a row with both a help text and a unit
        // shows just the button.
        if (row.help != EMaterialHelp::None)
        {
            // The button's name follows from the field's: lineEditECI gives toolButtonECI, the
            // name the bond constructor later looks for.
            const QByteArray name = QByteArray(row.edit).replace("lineEdit", "toolButton");
            grid->addWidget(MakeHelpButton(holder, name.constData(), row.help), r, 2);
        }
        else if (row.unit != nullptr)
        {
            grid->addWidget(MakeLabel(holder, Utf8(row.unit)), r, 2);
        }
        AddField(edit, Utf8(row.key), row.validator);
        // A rank of 0 or less means that Save does not check the field. The rank decides the order
        // of the messages and is independent of the order on screen.
        if (row.checkRank > 0)
        {
            Check check;
            check.edit = edit;
            check.emptyMessage = Utf8(row.emptyMessage);
            check.positive = row.positive;
            if (row.onlyInMode >= 0)
            {
                // The mode is copied out of the row because the check outlives this loop. A
                // negative onlyInMode leaves the check without a condition, so it applies in any
                // mode.
                const int mode = row.onlyInMode;
                // The mode is asked for when the check runs, so it follows the combo box as it
                // stands at Save.
                check.active = [this, mode] { return CheckMode() == mode; };
            }
            ranked.emplace_back(row.checkRank, std::move(check));
        }
        ++r;
    }
    for (auto& entry : ranked)
        m_ranked.push_back(std::move(entry));
}

// Works on the finished list, so it has to be called after FinishSections; before that the list is
// still empty and the check would end up ahead of the ranked ones. If no check belongs to the
// field, the new one goes last.
void MGMaterialPanel::InsertCheckAfter(const QLineEdit* edit, Check check)
{
    auto it = std::find_if(m_checks.begin(), m_checks.end(), [edit](const Check& c) { return c.edit == edit; });
    m_checks.insert(it == m_checks.end() ? it : it + 1, std::move(check));
}

// Ends the building of the panel: the given widget becomes the first section, the custom
// parameters the second, and the collected checks get their final order. Call it once, after the
// last AddRows.
void MGMaterialPanel::FinishSections(QWidget* defaults)
{
    DrawerWidget* section = AddSection(QStringLiteral("默认属性"), defaults);
    section->setObjectName(QStringLiteral("DrawerWidgetDefalut"));
    AddSection(m_custom->Section());
    FinishForm();
    // Equal ranks keep the order in which their rows were added: ranks 2, 1, 1 run as the first 1,
    // the second 1, then the 2.
    std::stable_sort(m_ranked.begin(), m_ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& entry : m_ranked)
        m_checks.push_back(std::move(entry.second));
    // The entries were moved from above, so what is left in them must not be used again.
    m_ranked.clear();
}

void MGMaterialPanel::FillOwnFields(const QVariantMap& map) { m_custom->Load(map); }

// Returns true when the check passes or does not apply. On a failure it has already shown the
// message, so the caller just stops.
bool MGMaterialPanel::RunCheck(const Check& check)
{
    // Tested before anything is read, so an empty field that belongs to the other bond type does
    // not hold up Save.
    if (check.active && !check.active())
        return true;
    // A check with a rule is decided by the rule alone; its field, if it has one, is not read
    // here. An empty text from the rule means that it passed.
    if (check.rule)
    {
        const QString message = check.rule();
        if (message.isEmpty())
            return true;
        ShowError(message);
        return false;
    }
    if (check.edit == nullptr)
        return true;
    // Blanks count as empty; a text on its way to a number, or no finite number, is refused.
    const PanelParts::NumberReading reading =
        PanelParts::ReadNumber(check.edit->text(), PanelParts::NumberKind::Signed);
    if (reading.state != PanelParts::NumberState::Valid)
    {
        // One stored text serves both cases: FieldMessage gets it together with the reading's
        // state, so empty and invalid input can be told apart.
        ShowError(PanelParts::FieldMessage(check.emptyMessage, reading.state));
        return false;
    }
    // Zero is refused along with negative numbers; 0.001 passes.
    if (check.positive && !(reading.value > 0.0))
    {
        ShowError(PositiveMessage(check.emptyMessage));
        return false;
    }
    return true;
}

// Stops at the first failing check, so the user gets one message at a time, and the custom
// parameters are looked at only when the fields passed.
bool MGMaterialPanel::CheckOwnFields()
{
    for (const Check& check : m_checks)
        if (!RunCheck(check))
            return false;
    // Runs whether or not the custom parameters are in use: the rows are kept in the map.
    return CheckCustomParameters(Prompt(), *m_custom->Model());
}

void MGMaterialPanel::WriteOwnFields(QVariantMap& map) { m_custom->WriteInto(map); }

// --- disk and line ---

namespace
{
// Makes the parentless widget that is later handed to FinishSections, and returns its grid through
// the reference. A negative spacing keeps the style's own: the disk panel asks for 7, the line and
// bolt panels pass -1.
QWidget* MakeDefaults(QGridLayout*& grid, int spacing)
{
    auto* defaults = new QWidget;
    defaults->setObjectName(QStringLiteral("widgetDefalut"));
    grid = new QGridLayout(defaults);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setContentsMargins(6, 6, 6, 6);
    if (spacing >= 0)
        grid->setHorizontalSpacing(spacing);
    return defaults;
}
} // namespace

MGMaterialDiskPropertyWidget::MGMaterialDiskPropertyWidget(QWidget* parent) : MGMaterialPanel(parent)
{
    setObjectName(QStringLiteral("MGMaterialDiskPropertyWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(655, 629);
    QGridLayout* grid = nullptr;
    QWidget* defaults = MakeDefaults(grid, 7);
    AddRows(grid, 0, DiskMaterialRows());
    FinishSections(defaults);
}

MGMaterialLinePropertyWidget::MGMaterialLinePropertyWidget(QWidget* parent) : MGMaterialPanel(parent)
{
    setObjectName(QStringLiteral("MGMaterialLinePropertyWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(469, 659);
    QGridLayout* grid = nullptr;
    QWidget* defaults = MakeDefaults(grid, -1);
    AddRows(grid, 0, LineMaterialRows());
    FinishSections(defaults);
}

// --- bar element ---

MGMaterialBoltPropertyWidget::MGMaterialBoltPropertyWidget(QWidget* parent) : MGMaterialPanel(parent)
{
    setObjectName(QStringLiteral("MGMaterialBoltPropertyWidget"));
    setWindowTitle(QStringLiteral("Form"));
    QGridLayout* grid = nullptr;
    QWidget* defaults = MakeDefaults(grid, -1);

    grid->addWidget(MakeLabel(defaults, QStringLiteral("杆类型:")), 0, 0);
    m_boltType = new QComboBox(defaults);
    m_boltType->setObjectName(QStringLiteral("comboBoxBoltType"));
    m_boltType->addItem(QStringLiteral("端部锚固锚杆"));
    grid->addWidget(m_boltType, 0, 1);
    AddBinding(PanelField::ComboIndex(m_boltType, PreKeys::Material::BoltType));

    grid->addWidget(MakeLabel(defaults, QStringLiteral("杆直径:")), 1, 0);
    m_diameter = new QDoubleSpinBox(defaults);
    m_diameter->setObjectName(QStringLiteral("doubleSpinBoxDiameter"));
    // The limits are in millimetres: 0.02 in the map shows as 20. By default the spin box keeps
    // two decimals, so the shown diameter is rounded to 0.01 mm, and values outside the range are
    // moved to its nearest end.
    m_diameter->setRange(0.01, 100.0);
    m_diameter->setSingleStep(1.0);
    grid->addWidget(m_diameter, 1, 1);
    grid->addWidget(MakeLabel(defaults, QStringLiteral("mm")), 1, 2);
    // The map holds metres, the field millimetres.
    AddBinding(PanelField::Custom(
        m_diameter, PreKeys::Material::Diameter,
        [this](const QVariant& v) { m_diameter->setValue(v.toDouble() * 1000.0); },
        [this] { return QVariant(m_diameter->value() / 1000.0); }));

    // Starts at 2 because the type and the diameter, placed by hand, fill grid rows 0 and 1.
    AddRows(grid, 2, BoltMaterialRows());
    FinishSections(defaults);

    // Equal strengths pass; a yield strength above the tensile strength does not.
    Check strengths;
    // The fields are read when the rule runs, not when it is made. With 400 for both strengths the
    // rule returns an empty text; a yield strength of 401 against 400 gives the message.
    strengths.rule = [this] {
        const double yield = PanelParts::ReadNumber(Field(QStringLiteral("lineEditYieldStrength"))->text()).value;
        const double tensile = PanelParts::ReadNumber(Field(QStringLiteral("lineEditTensileStrength"))->text()).value;
        return yield > tensile ? QStringLiteral("抗拉强度应大于屈服强度") : QString();
    };
    // This has to follow FinishSections, which fills the list. Behind the tensile strength's own
    // check, the comparison runs when that text has already been accepted as a number.
    InsertCheckAfter(Field(QStringLiteral("lineEditTensileStrength")), std::move(strengths));
}

// --- bond ---

namespace
{
// Creating the grid with the widget as its parent also installs it as the widget's layout. AddRows
// depends on that, because it reaches the widget through the grid.
QWidget* MakeGridWidget(QWidget* parent, const char* name, const char* gridName, QGridLayout*& grid)
{
    auto* widget = NewNamed<QWidget>(name, parent);
    grid = NewNamed<QGridLayout>(gridName, widget);
    grid->setContentsMargins(0, 0, 0, 0);
    return widget;
}
} // namespace

MGMaterialBondPropertyWidget::MGMaterialBondPropertyWidget(QWidget* parent)
    : MGMaterialPanel(parent, QMargins(1, 1, 1, 1))
{
    setObjectName(QStringLiteral("MGMaterialBondPropertyWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(756, 590);
    // The combo box does not exist yet. That is fine, since the function reads it when a check
    // asks for the mode; the index doubles as the onlyInMode number of the rows.
    SetCheckMode([this] { return m_bondType->currentIndex(); });

    auto* defaults = new QWidget;
    defaults->setObjectName(QStringLiteral("widgetDefalut"));
    auto* column = new QVBoxLayout(defaults);
    column->setObjectName(QStringLiteral("verticalLayout_3"));
    column->setSpacing(4);
    column->setContentsMargins(6, 6, 6, 6);

    auto* typeRow = new QHBoxLayout;
    typeRow->setObjectName(QStringLiteral("horizontalLayoutBondType"));
    typeRow->addWidget(MakeLabel(defaults, QStringLiteral("粘结类型："), QStringLiteral("label")));
    m_bondType =
        PanelParts::Combo(defaults, "comboBoxBondType", {QStringLiteral("脆性材料"), QStringLiteral("柔性材料")});
    typeRow->addWidget(m_bondType, 1);
    column->addLayout(typeRow);

    // The elastic block: the relationship and the input/output grid.
    m_elastic = new QWidget(defaults);
    m_elastic->setObjectName(QStringLiteral("widgetElastic"));
    auto* elasticColumn = new QVBoxLayout(m_elastic);
    elasticColumn->setObjectName(QStringLiteral("verticalLayout_2"));
    elasticColumn->setContentsMargins(0, 0, 0, 0);
    auto* relationRow = new QHBoxLayout;
    relationRow->setObjectName(QStringLiteral("horizontalLayoutElasticParameterRelationship"));
    relationRow->addWidget(MakeLabel(m_elastic, QStringLiteral("弹性参数对应关系："),
                                     QStringLiteral("labelElasticParameterRelationship")));
    // No binding is added for this box: it decides which side can be typed in, and its choice does
    // not go to the map.
    m_relationship = PanelParts::Combo(m_elastic, "comboBoxElasticParameterRelationship",
                                       {QStringLiteral("输入值-->输出值"), QStringLiteral("输出值-->输入值")});
    relationRow->addWidget(m_relationship, 1);
    elasticColumn->addLayout(relationRow);
    QGridLayout* grid = nullptr;
    QWidget* input = MakeGridWidget(m_elastic, "widgetElasticInput", "gridLayout_4", grid);
    elasticColumn->addWidget(input);
    // The rows fill before the combo boxes' bindings: the bond type is filled first below.
    AddBinding(PanelField::ComboIndex(m_bondType, PreKeys::Material::BondType));
    // Made here, well before it is placed in the layout below, so that its binding comes ahead of
    // those of the rows.
    m_canBeBroken = PanelParts::Combo(defaults, "comboBoxCanBeBroken", {QStringLiteral("否"), QStringLiteral("是")});
    AddBinding(PanelField::ComboIndex(m_canBeBroken, PreKeys::Material::BondCBB));
    AddRows(grid, 0, BondElasticRows());
    // Enlarges the labels that exist in the elastic grid at this point, so it must come after the
    // rows are added; the labels of the later grids keep their size.
    for (QLabel* label : input->findChildren<QLabel*>())
    {
        QFont font = label->font();
        font.setPointSize(12);
        label->setFont(font);
    }
    column->addWidget(m_elastic);

    QGridLayout* factorGrid = nullptr;
    m_elasticFactor = MakeGridWidget(defaults, "widgetEFactor", "horizontalLayout_5", factorGrid);
    AddRows(factorGrid, 0, BondFactorRows());
    column->addWidget(m_elasticFactor);

    auto* breakRow = new QHBoxLayout;
    breakRow->setObjectName(QStringLiteral("horizontalLayoutCanBeBroken"));
    breakRow->setSpacing(0);
    breakRow->addWidget(MakeLabel(defaults, QStringLiteral("允许断裂："), QStringLiteral("label_2")));
    breakRow->addWidget(m_canBeBroken, 1);
    column->addLayout(breakRow);

    QGridLayout* tensileGrid = nullptr;
    QWidget* tensile =
        MakeGridWidget(defaults, "widgetTensileStrength", "horizontalLayoutTensileStrength", tensileGrid);
    AddRows(tensileGrid, 0, BondTensileRows());
    column->addWidget(tensile);

    QGridLayout* strengthGrid = nullptr;
    m_strength = MakeGridWidget(defaults, "widgetStrengthFactor", "gridLayout_3", strengthGrid);
    AddRows(strengthGrid, 0, BondStrengthRows());
    column->addWidget(m_strength);

    QGridLayout* velocityGrid = nullptr;
    QWidget* velocity = MakeGridWidget(defaults, "widgetECI", "horizontalLayoutECI", velocityGrid);
    AddRows(velocityGrid, 0, BondVelocityRows());
    column->addWidget(velocity);
    // AddRows named the button after its field; it gets its final name here. The test covers a row
    // table without a help button in this row.
    if (auto* help = velocity->findChild<QToolButton*>(QStringLiteral("toolButtonECI")))
        help->setObjectName(QStringLiteral("toolButtonECIHelp"));

    FinishSections(defaults);

    // These lookups need the rows, and the label lookups below also need FinishSections: the
    // widget holding them was made without a parent, and findChild sees just the panel's
    // descendants.
    m_ein = Field(QStringLiteral("lineEditEin"));
    m_vin = Field(QStringLiteral("lineEditVin"));
    m_eout = Field(QStringLiteral("lineEditEout"));
    m_vout = Field(QStringLiteral("lineEditVout"));
    auto find = [this](const char* name) { return findChild<QWidget*>(QString::fromLatin1(name)); };
    m_inputSide = {find("labelEin"), find("labelVin"), m_ein, m_vin};
    m_outputSide = {find("labelEout"), find("labelVout"), m_eout, m_vout};
    // The unit labels of E_in and E_out follow their fields.
    if (auto* unit = qobject_cast<QGridLayout*>(input->layout()))
    {
        // Relies on E_in being row 0 and E_out row 2 of the elastic table, each with something in
        // column 2. Reordering that table means changing these positions.
        m_inputSide.append(unit->itemAtPosition(0, 2)->widget());
        m_outputSide.append(unit->itemAtPosition(2, 2)->widget());
    }

    connect(m_relationship, &QComboBox::currentIndexChanged, this,
            &MGMaterialBondPropertyWidget::OnRelationshipChanged);
    connect(m_bondType, &QComboBox::currentIndexChanged, this, &MGMaterialBondPropertyWidget::OnBondTypeChanged);
    // Called once by hand, because the boxes got their first index before the connections existed
    // and no signal will report it.
    OnRelationshipChanged();
    OnBondTypeChanged();
    // textChanged also fires when code sets a text, not just on typing. With the four fields
    // connected both ways, the quiet writes in WriteResult are what keeps one change from running
    // in circles.
    connect(m_ein, &QLineEdit::textChanged, this, &MGMaterialBondPropertyWidget::OnInputModulusEdited);
    connect(m_vin, &QLineEdit::textChanged, this, &MGMaterialBondPropertyWidget::OnInputPoissonEdited);
    connect(m_eout, &QLineEdit::textChanged, this, &MGMaterialBondPropertyWidget::OnOutputModulusEdited);
    connect(m_vout, &QLineEdit::textChanged, this, &MGMaterialBondPropertyWidget::OnOutputPoissonEdited);
}

// Index 0 shows the elastic block and the strengths, any other index shows the factor block.
// Hidden fields keep their texts, so switching back and forth loses nothing.
void MGMaterialBondPropertyWidget::OnBondTypeChanged()
{
    const bool brittle = m_bondType->currentIndex() == 0;
    m_elastic->setVisible(brittle);
    m_strength->setVisible(brittle);
    m_elasticFactor->setVisible(!brittle);
}

// Just the chosen source side can be typed in; the other side shows results. Labels and units are
// switched together with their fields.
void MGMaterialBondPropertyWidget::OnRelationshipChanged()
{
    const bool fromInput = m_relationship->currentIndex() == 0;
    for (QWidget* widget : m_inputSide)
        widget->setEnabled(fromInput);
    for (QWidget* widget : m_outputSide)
        widget->setEnabled(!fromInput);
}

// No value empties the field, so an old result is not left beside input it does not fit. Values
// are shown with six significant digits: 1234567 becomes 1.23457e+06.
void MGMaterialBondPropertyWidget::WriteResult(QLineEdit* target, const std::optional<double>& value)
{
    SetTextQuietly(target, value ? QString::number(*value, 'g', 6) : QString());
}

void MGMaterialBondPropertyWidget::OnInputModulusEdited()
{
    // Clearing a field to type a new number leaves the results as they are until there is a digit
    // to work with. The three handlers below do the same.
    if (m_ein->text().trimmed().isEmpty())
        return;
    // The Poisson ratio counts as 0 while its field is empty, so a modulus typed first already
    // gives a result.
    WriteResult(m_eout, BondElastic::OutputModulus(m_ein->text().trimmed().toDouble(), Operand(m_vin)));
}

void MGMaterialBondPropertyWidget::OnInputPoissonEdited()
{
    if (m_vin->text().trimmed().isEmpty())
        return;
    const double poisson = m_vin->text().trimmed().toDouble();
    WriteResult(m_vout, BondElastic::OutputPoisson(poisson));
    // The output modulus depends on both input values, so a new ratio changes it as well. A new
    // modulus leaves the output ratio alone, which is why the handler above writes one field and
    // this one two.
    WriteResult(m_eout, BondElastic::OutputModulus(Operand(m_ein), poisson));
}

void MGMaterialBondPropertyWidget::OnOutputModulusEdited()
{
    if (m_eout->text().trimmed().isEmpty())
        return;
    // This function takes the output ratio as shown. The handler below already has the input ratio
    // and therefore uses a different function for the same field.
    WriteResult(m_ein, BondElastic::InputModulusFromOutput(m_eout->text().trimmed().toDouble(), Operand(m_vout)));
}

void MGMaterialBondPropertyWidget::OnOutputPoissonEdited()
{
    if (m_vout->text().trimmed().isEmpty())
        return;
    // May have no value. In that case both input fields are emptied, because the modulus cannot be
    // found without the ratio.
    const std::optional<double> poisson = BondElastic::InputPoisson(m_vout->text().trimmed().toDouble());
    WriteResult(m_vin, poisson);
    WriteResult(m_ein, poisson ? BondElastic::InputModulus(Operand(m_eout), *poisson) : std::nullopt);
}

void MGMaterialBondPropertyWidget::FillOwnFields(const QVariantMap& map)
{
    MGMaterialPanel::FillOwnFields(map);
    // The shown output values always follow the loaded input values.
    WriteResult(m_vout, BondElastic::OutputPoisson(Operand(m_vin)));
    // The operands come from the fields and not from the map, so the bound texts must be in place
    // before this runs. Whatever the output fields showed until then is replaced.
    WriteResult(m_eout, BondElastic::OutputModulus(Operand(m_ein), Operand(m_vin)));
}

// --- LBM fluid ---

namespace
{
// Differs from the material settings in using no marking: the fields of this panel are disabled
// and start empty.
PanelFrameSettings LBMSettings()
{
    PanelFrameSettings settings;
    settings.styleSheet = PanelParts::StyleSheet::SolverMaterialWithScrollArea;
    settings.strongFocus = true;
    settings.marking = PanelFrameSettings::Marking::None;
    return settings;
}
} // namespace

MGMaterialLBMPropertyWidget::MGMaterialLBMPropertyWidget(QWidget* parent) : MGPropertyPanelFrame(LBMSettings(), parent)
{
    setObjectName(QStringLiteral("MGMaterialLBMPropertyWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(412, 568);
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("widgetDefalut"));
    auto* grid = new QGridLayout(block);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setContentsMargins(6, 6, 6, 6);
    struct Row
    {
        const char* label;
        const char* labelText;
        const char* edit;
    };
    constexpr Row kRows[] = {
        {"labelE_2", "流体密度:", "lineEditDensity"},
        {"labelE", "运动粘度:", "lineEditKinematicViscosity"},
        {"labelFC", "松弛时间:", "lineEditRelaxationTime"},
        {"labelAntiRollingCoefficient", "雷诺数:", "lineEditReynoldsNumber"},
    };
    // Grid row of the next field; the order of kRows is therefore the order on screen.
    int r = 0;
    for (const Row& row : kRows)
    {
        grid->addWidget(MakeLabel(block, QString::fromUtf8(row.labelText), QString::fromLatin1(row.label)), r, 0);
        auto* edit = new QLineEdit(block);
        edit->setObjectName(QString::fromLatin1(row.edit));
        // Nothing typed here could be kept: the fields take no input.
        edit->setEnabled(false);
        grid->addWidget(edit, r, 1);
        m_fields.append(edit);
        ++r;
    }
    AddSection(QStringLiteral("默认属性"), block);
    // A disconnect removes just the links that exist at that moment, so the one below must come
    // after the form is finished.
    FinishForm();
    // The panel saves nothing: Save neither runs nor invites input.
    disconnect(ToolButtonSave(), nullptr, this, nullptr);
    ToolButtonSave()->setEnabled(false);
}

// --- batch disk materials ---

MGMaterialDiskBatchPropertyWidget::MGMaterialDiskBatchPropertyWidget(QWidget* parent) : MGTreeItemPropertyWidget(parent)
{
    setObjectName(QStringLiteral("MGMaterialDiskBatchPropertyWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(916, 555);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto* tools = new QHBoxLayout;
    tools->setObjectName(QStringLiteral("horizontalLayout_3"));
    // The stretch comes first and pushes the three tool buttons to the right edge, in the order of
    // the list below.
    tools->addStretch(1);
    for (const auto& [name, text] : {std::pair{"ToolButtonUndo", "撤销"}, std::pair{"ToolButtonRedo", "重做"},
                                     std::pair{"ToolButtonSave", "保存"}})
    {
        auto* button = NewNamed<QToolButton>(name, this);
        button->setText(QString::fromUtf8(text));
        tools->addWidget(button);
    }
    layout->addLayout(tools);
    auto* table = new QTableView(this);
    table->setObjectName(QStringLiteral("tableView"));
    layout->addWidget(table);
    auto* count = new QHBoxLayout;
    count->setObjectName(QStringLiteral("horizontalLayout"));
    count->addWidget(MakeLabel(this, QStringLiteral("材料数量："), QStringLiteral("label")));
    count->addWidget(MakeLabel(this, QStringLiteral("100"), QStringLiteral("labelMaterialNum")));
    count->addStretch(1);
    layout->addLayout(count);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    for (const auto& [name, text] :
         {std::pair{"pushButtonAddCol", "新增列"}, std::pair{"pushButtonRemoveCol", "删除列"},
          std::pair{"pushButtonAddRow", "新增行"}, std::pair{"pushButtonRemoveRow", "删除行"}})
    {
        buttons->addWidget(NewNamed<QPushButton>(name, QString::fromUtf8(text), this));
    }
    layout->addLayout(buttons);
}

// The model joins two stores: the fixed columns are kept row by row, the extra ones column by
// column. The number of fixed headers is the border between them.
DiskMaterialBatchTableModel::DiskMaterialBatchTableModel()
    : m_fixedHeaders{QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Age")}
{
}

int DiskMaterialBatchTableModel::rowCount(const QModelIndex& parent) const
{
    // Qt asks a table model for the children of a cell too, and the answer there is 0. The fixed
    // rows alone set the height, so an extra column longer than them is not shown to its end.
    return parent.isValid() ? 0 : static_cast<int>(m_fixedRows.size());
}

int DiskMaterialBatchTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_fixedHeaders.size() + m_extraColumns.size());
}

QVariant DiskMaterialBatchTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const qsizetype row = index.row();
    const qsizetype column = index.column();
    if (column < m_fixedHeaders.size())
    {
        // Rows may be shorter than the header list; a missing cell gives an empty value instead of
        // a read past the end.
        if (row < m_fixedRows.size() && column < m_fixedRows[row].size())
            return m_fixedRows[row][column];
        return {};
    }
    // With three fixed headers, table column 4 is extra column 1.
    const qsizetype extra = column - m_fixedHeaders.size();
    // The indexes are the other way round than for the fixed part: column first, then row.
    if (extra < m_extraColumns.size() && row < m_extraColumns[extra].size())
        return m_extraColumns[extra][row];
    return {};
}

QVariant DiskMaterialBatchTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return {};
    // Row numbers are shown from 1, while the model counts from 0.
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < m_fixedHeaders.size())
        return m_fixedHeaders[section];
    const qsizetype extra = section - m_fixedHeaders.size();
    // Titles and extra columns are two separate lists, and columnCount goes by the columns. A
    // column without a title gets an empty header, so the lists should grow and shrink together.
    if (extra < m_extraHeaders.size())
        return m_extraHeaders[extra];
    return {};
}
