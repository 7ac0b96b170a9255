// MGDiskFreeGroupPropertyWidget: form, fill, Save of the id lists, pickers and row removal.
#include "FreeGroupPanel.h"

#include "ColorComboBox.h"
#include "MGProjectWidget.h"
#include "NamedWidget.h"
#include "disks/MGDiskGroupTreeItems.h"
#include "PreKeys.h"
#include "tree/MGTreeItemBase.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSizePolicy>
#include <QTableWidget>
#include <QVBoxLayout>

#include <vector>

namespace
{
// Builds the form of one free group and moves four id lists between the item's map and three
// tables. FillOwnFields first rebuilds the lookups from the group's child nodes, then turns stored
// ids into named rows; WriteOwnFields goes the other way and turns the rows back into ids with the
// same lookups. In between, the pickers and the remove buttons work on table rows and leave the
// map to WriteOwnFields. Fixed and movable lines share one table, so the row kind decides which of
// two lists a row belongs to. The plain fields are bound in the Build methods, which must all have
// run before the first fill, because the fill uses the tables and the colour widgets without a
// null check.
const QString kFixedLine = QStringLiteral("固定线");
const QString kMovableLine = QStringLiteral("可动线");
const QString kBCIdVec = PreKeys::Group::BCIdVec;
const QString kFixedLineIds = PreKeys::Group::FixedLineGroupIdVec;
const QString kMovableLineIds = PreKeys::Group::MovableLineGroupIdVec;
const QString kJointIds = PreKeys::Group::JointGroupIdVec;

// Built by value for the base class constructor, which runs before this panel has any members of
// its own; that is why it is a free function and not a method.
PanelFrameSettings FreeGroupSettings()
{
    PanelFrameSettings settings;
    settings.strongFocus = true;
    settings.marking = PanelFrameSettings::Marking::None;
    settings.keepViewState = true;
    // The ids of the group's own conditions always name what the store holds now: a restore
    // keeps them, so its apply removes, updates or creates exactly the conditions that exist.
    // The check box owns the shown state "GeoShow": an undo must not show a hidden group.
    settings.restoreKeeps = {PreKeys::Group::FixedLineBCId, PreKeys::Group::MovableLineBCId, PreKeys::Group::JointBCId,
                             PreKeys::Geo::GeoShow};
    return settings;
}

// An id list as the item keeps it; anything else (missing, another type) reads as empty.
std::vector<int> IdsOf(const QVariantMap& map, const QString& key)
{
    // The type must match exactly: a writer of these keys has to store std::vector<int>, since
    // even a QList<int> with the same numbers gives an empty table here.
    const QVariant value = map.value(key);
    if (value.metaType() != QMetaType::fromType<std::vector<int>>())
        return {};
    return value.value<std::vector<int>>();
}

// Null for a null item as well as for an item of another class, so callers need just one null
// check before they ask for the group's managers.
const MGDiskFreeGroupTreeItem* FreeGroupOf(const MGTreeItemBase* item)
{
    return dynamic_cast<const MGDiskFreeGroupTreeItem*>(item);
}

QTableWidget* MakeTable(QWidget* parent, const char* object)
{
    auto* table = NewNamed<QTableWidget>(object, parent);
    table->setMinimumHeight(150);
    return table;
}
} // namespace

// Each Build method creates the widgets of its section and registers their bindings, so all
// sections are added before FinishForm.
MGDiskFreeGroupPropertyWidget::MGDiskFreeGroupPropertyWidget(QWidget* parent)
    : MGPropertyPanelFrame(FreeGroupSettings(), parent)
{
    // Sections 0 and 1 start folded, the others open.
    AddSection(QStringLiteral("颗粒集信息"), BuildInfo(), false);
    AddSection(QStringLiteral("颗粒范围"), BuildRange(), false);
    AddSection(QStringLiteral("初始接触力"), BuildContacts());
    AddSection(QStringLiteral("无咬合节理接触模型"), BuildJoints());
    AddSection(QStringLiteral("已施加边界条件"), BuildConditions());
    AddSection(QStringLiteral("颜色"), BuildColour());
    FinishForm();
    // Connected last because m_scheme is null until BuildColour has run. It also keeps the index
    // change from -1 to 0, which adding the first combo item causes, away from the slot while the
    // form is being built.
    connect(m_scheme, &QComboBox::currentIndexChanged, this, &MGDiskFreeGroupPropertyWidget::OnColorPlanChanged);
}

MGDiskFreeGroupPropertyWidget::~MGDiskFreeGroupPropertyWidget() = default;

QLineEdit* MGDiskFreeGroupPropertyWidget::Shown(QWidget* parent, const char* object, const char* key, bool count)
{
    return AddShownNumber(parent, QString::fromLatin1(object), QString::fromLatin1(key), count);
}

QWidget* MGDiskFreeGroupPropertyWidget::BuildInfo()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    form->addRow(PanelParts::Label(QStringLiteral("颗粒数量："), page),
                 Shown(page, "lineEditDiskNums", PreKeys::Group::DiskNum, true));
    auto* area = new QHBoxLayout;
    // The key ToatlArea is also what the group overview sums, so its spelling has to stay the same
    // for both.
    area->addWidget(Shown(page, "lineEditToatlArea", PreKeys::Group::ToatlArea, false));
    auto* unit = PanelParts::Label(QStringLiteral("m<sup>2</sup>"), page);
    // Set explicitly so that the sup tag is drawn as a raised 2 and does not depend on the label's
    // format detection.
    unit->setTextFormat(Qt::RichText);
    area->addWidget(unit);
    form->addRow(PanelParts::Label(QStringLiteral("总面积："), page), area);
    auto* radius = new QHBoxLayout;
    radius->addWidget(Shown(page, "lineEditRmin", PreKeys::Group::Rmin, false));
    radius->addWidget(PanelParts::Label(QStringLiteral("~"), page));
    radius->addWidget(Shown(page, "lineEditRmax", PreKeys::Group::Rmax, false));
    radius->addWidget(PanelParts::Label(QStringLiteral("m"), page));
    form->addRow(PanelParts::Label(QStringLiteral("颗粒半径："), page), radius);
    return page;
}

QWidget* MGDiskFreeGroupPropertyWidget::BuildRange()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    AddRangeRows(grid, page);
    return page;
}

// One button row for all three tables. The handlers come in as member pointers and take no
// argument, so the checked flag of clicked is dropped. The two object names must differ from table
// to table for a button to be found by name.
QWidget* MGDiskFreeGroupPropertyWidget::Buttons(QWidget* parent, const char* add, const char* remove,
                                                void (MGDiskFreeGroupPropertyWidget::*onAdd)(),
                                                void (MGDiskFreeGroupPropertyWidget::*onRemove)())
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    // The row sits inside a page layout that has margins of its own; zero here avoids a second
    // indent.
    layout->setContentsMargins(0, 0, 0, 0);
    auto* addButton = new QPushButton(QStringLiteral("添加"), row);
    addButton->setObjectName(QString::fromLatin1(add));
    auto* removeButton = new QPushButton(QStringLiteral("删除"), row);
    removeButton->setObjectName(QString::fromLatin1(remove));
    layout->addWidget(addButton);
    layout->addWidget(removeButton);
    // The stretch takes the spare width, which keeps both buttons at the left at their natural
    // size.
    layout->addStretch(1);
    connect(addButton, &QPushButton::clicked, this, onAdd);
    connect(removeButton, &QPushButton::clicked, this, onRemove);
    return row;
}

QWidget* MGDiskFreeGroupPropertyWidget::BuildContacts()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* head = new QHBoxLayout;
    m_contact = new QComboBox(page);
    m_contact->setObjectName(QStringLiteral("comboBoxSaveDiskDisk"));
    // The order of the entries is part of the stored data: the binding below works by index, so 0
    // keeps the current force, 1 removes it and 2 applies the default repulsion. Inserting an
    // entry anywhere but at the end would change the meaning of saved values.
    m_contact->addItems(
        {QStringLiteral("保持当前接触力"), QStringLiteral("消除接触力"), QStringLiteral("施加默认互斥力")});
    head->addWidget(PanelParts::Label(QStringLiteral("颗粒间接触力:"), page));
    head->addWidget(m_contact, 1);
    layout->addLayout(head);
    AddBinding(PanelField::ComboIndex(m_contact, PreKeys::Group::SaveDiskContact));
    layout->addWidget(PanelParts::Label(QStringLiteral("已消除接触力的线单元："), page));
    QTableWidget* table = MakeTable(page, "tableWidgetAddLine");
    // The two type names stand in the order of the row kinds, kFixedLineRow = 0 and
    // kMovableLineRow = 1; change the list and the constants together.
    m_lines = std::make_unique<AssignmentTable>(table, QStringLiteral("线名称"), QStringLiteral("线类型"),
                                                QStringList{kFixedLine, kMovableLine});
    layout->addWidget(table);
    layout->addWidget(Buttons(page, "pushButtonAddLine", "pushButtonRemoveLine",
                              &MGDiskFreeGroupPropertyWidget::PickLineGroups,
                              &MGDiskFreeGroupPropertyWidget::RemoveSelectedLineGroups));
    return page;
}

QWidget* MGDiskFreeGroupPropertyWidget::BuildJoints()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    QTableWidget* table = MakeTable(page, "tableWidgetAddJoint");
    // No list of type names here: the second column shows the joint width that the lookup supplies
    // as text, and all rows are of one kind.
    m_joints = std::make_unique<AssignmentTable>(table, QStringLiteral("节理名称"), QStringLiteral("张开度(mm)"));
    layout->addWidget(table);
    layout->addWidget(Buttons(page, "pushButtonAddJoint", "pushButtonRemoveJoint",
                              &MGDiskFreeGroupPropertyWidget::EditNoInterlockJoints,
                              &MGDiskFreeGroupPropertyWidget::RemoveSelectedJoints));
    return page;
}

QWidget* MGDiskFreeGroupPropertyWidget::BuildConditions()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    QTableWidget* table = MakeTable(page, "tableWidgetAddBC");
    m_conditions =
        std::make_unique<AssignmentTable>(table, QStringLiteral("边界条件名称"), QStringLiteral("边界条件类型"));
    layout->addWidget(table);
    layout->addWidget(Buttons(page, "pushButtonAddBC", "pushButtonRemoveBC",
                              &MGDiskFreeGroupPropertyWidget::PickBoundaryConditions,
                              &MGDiskFreeGroupPropertyWidget::RemoveSelectedBoundaryConditions));
    return page;
}

// The scheme combo is created before the colour row because the colour binding's write condition
// is made from it.
QWidget* MGDiskFreeGroupPropertyWidget::BuildColour()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("widgetColor"));
    auto* form = new QFormLayout(page);
    m_scheme = new QComboBox(page);
    m_scheme->setObjectName(QStringLiteral("comboBoxColorPlan"));
    // Index 0 is the default scheme and index 1 the custom one; FillOwnFields and
    // OnColorPlanChanged test for these numbers, so the order must not change.
    m_scheme->addItems({QStringLiteral("默认"), QStringLiteral("自定义")});
    // Just the horizontal policy is replaced; the vertical one is read back from the combo to keep
    // its normal height.
    m_scheme->setSizePolicy(QSizePolicy::Expanding, m_scheme->sizePolicy().verticalPolicy());
    QLabel* schemeLabel = PanelParts::Label(QStringLiteral("配色方案："), page);
    schemeLabel->setMaximumWidth(60);
    form->addRow(schemeLabel, m_scheme);
    AddBinding(PanelField::ComboIndex(m_scheme, PreKeys::Group::UseCustomShow));

    m_colour = new ColorComboBox(page);
    m_colour->setObjectName(QStringLiteral("ComboBoxDiskColor"));
    m_colour->appendPredefinedColors();
    m_colourLabel = PanelParts::Label(QStringLiteral("颜色："), page, QStringLiteral("labelColor"));
    form->addRow(m_colourLabel, m_colour);
    auto colourRow = PanelField::Colour(m_colour, PreKeys::Group::CustomDiskColor);
    // Makes the write of the colour depend on the scheme combo, so the colour chosen for the
    // custom scheme is not tied to a save made under the default one.
    colourRow.writeIf = PanelField::WhileSchemeIsCustom(m_scheme);
    AddBinding(colourRow);
    // Matches the combo's initial index 0. Later changes come from FillOwnFields and
    // OnColorPlanChanged.
    m_colour->setEnabled(false);
    m_colourLabel->setEnabled(false);
    return page;
}

// --- fill and save ---

void MGDiskFreeGroupPropertyWidget::FillOwnFields(const QVariantMap& map)
{
    // Null when the panel shows no free group; each lookup below is then built from a null parent
    // instead of a manager node.
    const MGDiskFreeGroupTreeItem* group = FreeGroupOf(GetTreeItem());
    const QString groupId = PreKeys::Group::GroupId;
    // The lookups are assigned here and nowhere else in this class, so a condition, line or joint
    // node added to the tree later is not offered by the pickers until the next fill. They must be
    // ready before the AppendIds calls, which use them to name the rows.
    m_conditionLookup = AssignmentLookup::FromChildren(
        group != nullptr ? group->GetBCTop() : nullptr, PreKeys::BC::BCID,
        [](const QVariantMap& child) { return child.value(PreKeys::BC::BCType).toString(); });
    m_fixedLookup = AssignmentLookup::FromChildren(group != nullptr ? group->GetFixedLineManager() : nullptr, groupId);
    m_movableLookup =
        AssignmentLookup::FromChildren(group != nullptr ? group->GetMovableLineManager() : nullptr, groupId);
    m_jointLookup = AssignmentLookup::FromChildren(
        group != nullptr ? group->GetJointManager() : nullptr, groupId, [](const QVariantMap& child) {
            // The same formatted width serves the table's second column and the picker's pairs, so
            // both show one text for a joint. The stored value is formatted as it is, with no unit
            // conversion.
            return PanelParts::FormatNumber(child.value(PreKeys::Group::JointWidth).toDouble());
        });

    // A fill can run again on a panel that already has rows; without clearing, the old rows would
    // stay in front of the new ones.
    m_conditions->Clear();
    m_lines->Clear();
    m_joints->Clear();
    m_conditions->AppendIds(IdsOf(map, kBCIdVec), m_conditionLookup);
    // Two appends go into one table: the fixed groups come first, then the movable ones, each with
    // its own type text. The ids {4} and {7} thus give a fixed row followed by a movable row.
    m_lines->AppendIds(IdsOf(map, kFixedLineIds), m_fixedLookup, kFixedLine);
    m_lines->AppendIds(IdsOf(map, kMovableLineIds), m_movableLookup, kMovableLine);
    m_joints->AppendIds(IdsOf(map, kJointIds), m_jointLookup);

    // Repeated here because a combo that is set to the index it already has emits no signal, so
    // OnColorPlanChanged alone could leave the colour row in an old state. An index of -1 leaves
    // the row as it is.
    const int scheme = m_scheme->currentIndex();
    if (scheme == 0 || scheme == 1)
    {
        m_colour->setEnabled(scheme == 1);
        m_colourLabel->setEnabled(scheme == 1);
    }
}

// Every list is inserted even when its table is empty, so removing the last row replaces the old
// list instead of leaving it in the map.
void MGDiskFreeGroupPropertyWidget::WriteOwnFields(QVariantMap& map)
{
    map.insert(kBCIdVec, QVariant::fromValue(m_conditions->Ids(m_conditionLookup)));
    // The row kind splits the shared table again: with a fixed row of id 4 and a movable row of id
    // 7, this line collects 4 and the next one 7. Each kind must go with its own lookup, since the
    // ids come from different managers.
    map.insert(kFixedLineIds, QVariant::fromValue(m_lines->Ids(m_fixedLookup, kFixedLineRow)));
    map.insert(kMovableLineIds, QVariant::fromValue(m_lines->Ids(m_movableLookup, kMovableLineRow)));
    map.insert(kJointIds, QVariant::fromValue(m_joints->Ids(m_jointLookup)));
}

void MGDiskFreeGroupPropertyWidget::OnColorPlanChanged(int index)
{
    // A combo without a selection reports -1, which says nothing about the scheme, so the colour
    // row keeps its state.
    if (index != 0 && index != 1)
        return;
    m_colour->setEnabled(index == 1);
    m_colourLabel->setEnabled(index == 1);
}

// --- the pickers ---

IFreeGroupPickers& MGDiskFreeGroupPropertyWidget::Pickers()
{
    // Tested on every call, so pickers set with SetPickers take over even after the panel has made
    // its own. They are not owned and must live as long as they are set here.
    if (m_pickers != nullptr)
        return *m_pickers;
    // Made on first use and then kept. The callbacks look up the item and the project when they
    // are called, so one object goes on working after the panel is given another item; the runner
    // is null when there is no item or no project. They capture this, which is sound because the
    // panel owns the object that holds them.
    if (!m_ownPickers)
        m_ownPickers = std::make_unique<CDialogFreeGroupPickers>(
            [this]() -> IDialogRunner* {
                MGTreeItemBase* item = GetTreeItem();
                MGProjectWidget* project = item != nullptr ? item->GetProjectWidget() : nullptr;
                return project != nullptr ? &project->DialogRunner() : nullptr;
            },
            [this] { return Prompt(); });
    return *m_ownPickers;
}

void MGDiskFreeGroupPropertyWidget::PickBoundaryConditions()
{
    // With no condition under the group there is nothing to choose from, so no dialog opens.
    if (m_conditionLookup.IsEmpty())
        return;
    IFreeGroupPickers::PairRequest request;
    request.pairs = m_conditionLookup.NameTextPairs();
    // An empty optional means that no choice was made, and the table stays untouched. The rows
    // added otherwise reach the map through WriteOwnFields, not here.
    const std::optional<QStringList> checked = Pickers().PickPairs(request);
    if (checked)
        m_conditions->AppendUnlisted(AssignmentTable::PairsToRows(*checked));
}

void MGDiskFreeGroupPropertyWidget::EditNoInterlockJoints()
{
    if (m_jointLookup.IsEmpty())
        return;
    // Same course as PickBoundaryConditions, but with its own title and headers, as the second
    // text is a joint width and not a condition type.
    IFreeGroupPickers::PairRequest request;
    request.title = QStringLiteral("设置无咬合节理");
    request.firstHeader = QStringLiteral("节理名称");
    request.secondHeader = QStringLiteral("节理张开度(mm)");
    request.pairs = m_jointLookup.NameTextPairs();
    const std::optional<QStringList> checked = Pickers().PickPairs(request);
    if (checked)
        m_joints->AppendUnlisted(AssignmentTable::PairsToRows(*checked));
}

void MGDiskFreeGroupPropertyWidget::PickLineGroups()
{
    // One kind is enough to open the dialog; it is skipped when both are empty.
    if (m_fixedLookup.IsEmpty() && m_movableLookup.IsEmpty())
        return;
    const std::optional<IFreeGroupPickers::LineChoice> checked =
        Pickers().PickLines(m_fixedLookup.Names(), m_movableLookup.Names());
    if (!checked)
        return;
    // The kind passed here must be the one WriteOwnFields asks for, or the new rows would end up
    // in the wrong id list. Choosing A as fixed and B as movable gives a row of kind 0 for A and
    // one of kind 1 for B.
    m_lines->AppendUnlisted(AssignmentTable::NamesToRows(checked->fixed, kFixedLine), kFixedLineRow);
    m_lines->AppendUnlisted(AssignmentTable::NamesToRows(checked->movable, kMovableLine), kMovableLineRow);
}

// Takes rows out of the table and leaves the condition nodes in the tree alone; the stored list
// shrinks when WriteOwnFields next collects the remaining rows. The two methods below work the
// same way.
void MGDiskFreeGroupPropertyWidget::RemoveSelectedBoundaryConditions() { m_conditions->RemoveSelectedRows(); }

void MGDiskFreeGroupPropertyWidget::RemoveSelectedLineGroups() { m_lines->RemoveSelectedRows(); }

void MGDiskFreeGroupPropertyWidget::RemoveSelectedJoints() { m_joints->RemoveSelectedRows(); }
