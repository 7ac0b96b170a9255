// MGPropertyPanelFrame: form, field table, undo binding, save protocol, restore, outline.
#include "MGPropertyPanelFrame.h"

#include "ColorComboBox.h"
#include "DrawerWidget.h"
#include "IPrompt.h"
#include "MGProjectWidget.h"
#include "MGTreeItemPropertyWidgetUndoCommand.h"
#include "NamedWidget.h"
#include "PreKeys.h"
#include "tree/MGTreeItemBase.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStyleFactory>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVector3D>

namespace
{
// The text serves as tooltip too, because a tool button shows just its icon by default.
QToolButton* MakeToolButton(QWidget* parent, const char* name, const QString& text, const char* icon)
{
    auto* button = NewNamed<QToolButton>(name, parent);
    button->setText(text);
    button->setToolTip(text);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    return button;
}
} // namespace

// Builds the fixed outer form: the button row for editable panels, then a scroll area that
// receives the sections. Without the editable setting the three buttons are not created, so code
// that touches them must test that setting first, as SetTreeItem does before BindUndoStack.
MGPropertyPanelFrame::MGPropertyPanelFrame(const PanelFrameSettings& settings, QWidget* parent)
    : MGTreeItemPropertyWidget(parent), m_settings(settings)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    if (m_settings.editable)
    {
        auto* row = new QHBoxLayout;
        row->setObjectName(QStringLiteral("horizontalLayout_8"));
        row->addStretch(1);
        m_undo = MakeToolButton(this, "ToolButtonUndo", QStringLiteral("撤销"), ":/PropertyWidget/Undo.svg");
        m_redo = MakeToolButton(this, "ToolButtonRedo", QStringLiteral("重做"), ":/PropertyWidget/Redo.svg");
        m_save = MakeToolButton(this, "ToolButtonSave", QStringLiteral("保存"), ":/PropertyWidget/Save.svg");
        // Undo and Redo act only once bound to an item's stack.
        m_undo->setEnabled(false);
        m_redo->setEnabled(false);
        row->addWidget(m_undo);
        row->addWidget(m_redo);
        row->addWidget(m_save);
        m_layout->addLayout(row);
        auto* line = new QFrame(this);
        line->setObjectName(QStringLiteral("line"));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        m_layout->addWidget(line);
        connect(m_save, &QToolButton::clicked, this, &MGPropertyPanelFrame::SaveData);
    }
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setWidgetResizable(true);
    m_sectionHolder = new QWidget;
    m_sectionHolder->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    m_sectionLayout = new QVBoxLayout(m_sectionHolder);
    // The holder gets its layout before it is handed over, as QScrollArea expects; from here on
    // the scroll area owns it.
    m_scrollArea->setWidget(m_sectionHolder);
    m_layout->addWidget(m_scrollArea, 1);

    if (m_settings.strongFocus)
        setFocusPolicy(Qt::StrongFocus);
    if (m_settings.keepViewState)
    {
        QScrollBar* bar = m_scrollArea->verticalScrollBar();
        connect(bar, &QScrollBar::valueChanged, this, &MGPropertyPanelFrame::StoreScrollPosition);
        // The stored position can be reached only once the content is laid out.
        connect(bar, &QScrollBar::rangeChanged, this, &MGPropertyPanelFrame::RestoreScrollPosition);
    }
    // A widget does not own the style it is given: the panel keeps it as a child.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
    {
        fusion->setParent(this);
        setStyle(fusion);
    }
    setStyleSheet(PanelParts::StyleSheetText(m_settings.styleSheet));
}

MGPropertyPanelFrame::~MGPropertyPanelFrame() = default;

// Unfolding happens before the section is registered, so this first change of state is not yet
// connected to StoreFolds and writes nothing to an item.
DrawerWidget* MGPropertyPanelFrame::AddSection(const QString& title, QWidget* content, bool unfold)
{
    auto* section = new DrawerWidget(m_sectionHolder);
    section->SetContentWidget(content, title);
    if (unfold)
        section->Unfold();
    return AddSection(section);
}

DrawerWidget* MGPropertyPanelFrame::AddSection(DrawerWidget* section)
{
    if (section == nullptr)
        return nullptr;
    m_sectionLayout->addWidget(section); // the layout makes the section a child of the holder
    // The position in this list is what StoreFolds saves. Adding sections in another order would
    // make stored positions fold the wrong ones.
    m_sections.append(section);
    if (m_settings.keepViewState)
        connect(section, &DrawerWidget::FoldStateChanged, this, &MGPropertyPanelFrame::StoreFolds);
    return section;
}

QLineEdit* MGPropertyPanelFrame::AddShownNumber(QWidget* parent, const QString& object, const QString& key, bool count)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(object);
    edit->setEnabled(false);
    auto row = PanelField::ShownNumber(edit, key, count);
    // Used by FillRow in place of a plain setText so that the number is formatted. A missing key
    // arrives as an invalid variant and converts to 0. The lambda holds the bare pointer, so the
    // field has to live as long as the bindings.
    row.fill = [edit, count](const QVariant& value) {
        edit->setText(count ? PanelParts::FormatCount(value.toLongLong()) : PanelParts::FormatNumber(value.toDouble()));
    };
    AddBinding(row);
    return edit;
}

void MGPropertyPanelFrame::AddRangeRows(QGridLayout* grid, QWidget* page)
{
    // One entry per axis; each becomes a grid row of five cells: label, lower bound, tilde, upper
    // bound, unit. The bounds are bound to their keys by AddShownNumber, so Fill updates them with
    // the other fields.
    const struct
    {
        const char* label;
        const char* from;
        const char* to;
        const char* fromKey;
        const char* toKey;
    } rows[] = {{"X:", "lineEditXmin", "lineEditXmax", PreKeys::Group::RangeXmin, PreKeys::Group::RangeXmax},
                {"Y:", "lineEditYmin", "lineEditYmax", PreKeys::Group::RangeYmin, PreKeys::Group::RangeYmax}};
    int r = 0;
    for (const auto& row : rows)
    {
        grid->addWidget(PanelParts::Label(QString::fromLatin1(row.label), page), r, 0);
        grid->addWidget(AddShownNumber(page, QString::fromLatin1(row.from), QString::fromLatin1(row.fromKey), false), r,
                        1);
        auto* tilde = PanelParts::Label(QStringLiteral("~"), page);
        tilde->setAlignment(Qt::AlignCenter);
        grid->addWidget(tilde, r, 2);
        grid->addWidget(AddShownNumber(page, QString::fromLatin1(row.to), QString::fromLatin1(row.toKey), false), r, 3);
        grid->addWidget(PanelParts::Label(QStringLiteral("m"), page), r, 4);
        ++r;
    }
}

// Call it after the last AddSection: the stretch pushes the sections to the top, and one added
// later would end up below it.
void MGPropertyPanelFrame::FinishForm() { m_sectionLayout->addStretch(1); }

// Registers a field in the table that filling, checking and saving walk through, and connects its
// change signal. The widget's type picks the signal, so a widget of a type not tested here is
// still saved but does not write on edit.
void MGPropertyPanelFrame::AddBinding(PanelFieldBinding binding)
{
    m_bindings.push_back(std::move(binding));
    const PanelFieldBinding& row = m_bindings.back();
    // The handlers keep the index because a later push_back may move the rows and leave a
    // reference dangling. Rows must therefore not be removed or reordered once bound.
    const std::size_t index = m_bindings.size() - 1;
    auto onEdit = [this, index] {
        if (m_settings.writeOnEdit)
            WriteRowOnEdit(m_bindings[index]);
    };
    if (auto* edit = qobject_cast<QLineEdit*>(row.widget))
    {
        if (QValidator* validator = PanelParts::MakeValidator(row.number, this))
            edit->setValidator(validator);
        // Connected even without writeOnEdit, since the marking of empty fields has to follow the
        // typing in either case.
        connect(edit, &QLineEdit::textChanged, this, [this, onEdit] {
            MarkEmptyFields();
            onEdit();
        });
        return;
    }
    if (!m_settings.writeOnEdit)
        return;
    if (auto* box = qobject_cast<QAbstractButton*>(row.widget))
        connect(box, &QAbstractButton::toggled, this, onEdit);
    else if (auto* combo = qobject_cast<QComboBox*>(row.widget))
        connect(combo, &QComboBox::currentIndexChanged, this, onEdit);
    else if (auto* spin = qobject_cast<QDoubleSpinBox*>(row.widget))
        connect(spin, &QDoubleSpinBox::valueChanged, this, onEdit);
    else if (auto* intSpin = qobject_cast<QSpinBox*>(row.widget))
        connect(intSpin, &QSpinBox::valueChanged, this, onEdit);
    else if (auto* slider = qobject_cast<QSlider*>(row.widget))
        connect(slider, &QSlider::valueChanged, this, onEdit);
}

// Empty step at the end of the row filling in Fill. It runs while m_filling is set, so bound
// fields changed from here do not write back to the item.
void MGPropertyPanelFrame::FillOwnFields(const QVariantMap&) {}

// Last step of CheckRows, reached once the bound rows have passed; false makes SaveData stop
// before it has changed the item.
bool MGPropertyPanelFrame::CheckOwnFields() { return true; }

// Runs in SaveData after WriteRows, so it may replace a value from the table, and before the new
// snapshot, so its values can be part of the undo step.
void MGPropertyPanelFrame::WriteOwnFields(QVariantMap&) {}

// Called after an edit has put a row's value into the item, not during a save.
void MGPropertyPanelFrame::RowWrittenOnEdit(const PanelFieldBinding&) {}

// A prompt set on the panel wins over the one of the item's project. The result is null when there
// is neither, and ShowError then shows nothing.
IPrompt* MGPropertyPanelFrame::Prompt() const
{
    if (m_prompt != nullptr)
        return m_prompt;
    if (MGTreeItemBase* item = GetTreeItem())
        if (MGProjectWidget* project = item->GetProjectWidget())
            return &project->Prompt();
    return nullptr;
}

void MGPropertyPanelFrame::ShowError(const QString& text, const QString& title)
{
    if (IPrompt* prompt = Prompt())
        prompt->Critical(title.toStdString(), text.toStdString());
}

// --- binding and filling ---

void MGPropertyPanelFrame::SetTreeItem(MGTreeItemBase* item)
{
    // A null item does not refill the form. NullItem::DropItem decides whether the panel lets go
    // of its item or keeps working on the previous one. Under FirstUse::FirstCall this call also
    // uses up the first use, so a later item does not get its undo stack bound.
    if (item == nullptr)
    {
        if (m_settings.nullItem == PanelFrameSettings::NullItem::DropItem)
            MGTreeItemPropertyWidget::SetTreeItem(nullptr);
        if (m_settings.firstUse == PanelFrameSettings::FirstUse::FirstCall)
            m_firstUse = false;
        return;
    }
    MGTreeItemPropertyWidget::SetTreeItem(item);
    // The connections are made once. RestoreData comes through here again with the same item, and
    // a second round would make one click undo two steps.
    if (m_firstUse)
    {
        if (m_settings.editable)
            BindUndoStack(item);
        m_firstUse = false;
    }
    Fill(item->GetProperties());
}

void MGPropertyPanelFrame::BindUndoStack(MGTreeItemBase* item)
{
    MGTreeItemPropertyWidgetUndoCommand::RepointStack(item, this);
    QUndoStack* stack = &item->GetUndoStack();
    connect(m_undo, &QToolButton::clicked, stack, &QUndoStack::undo);
    connect(m_redo, &QToolButton::clicked, stack, &QUndoStack::redo);
    connect(stack, &QUndoStack::canUndoChanged, m_undo, &QToolButton::setEnabled);
    connect(stack, &QUndoStack::canRedoChanged, m_redo, &QToolButton::setEnabled);
    // The stack signals later changes and not its present state, so the buttons are set by hand
    // once.
    m_undo->setEnabled(stack->canUndo());
    m_redo->setEnabled(stack->canRedo());
}

// Puts a property map into the form. While m_filling is set, changed widgets neither write to the
// item nor mark empty fields, and a moving scroll bar is not stored; without it, filling the first
// row would already write back.
void MGPropertyPanelFrame::Fill(const QVariantMap& map)
{
    m_filling = true;
    for (const PanelFieldBinding& row : m_bindings)
        FillRow(row, map.value(row.key));
    FillOwnFields(map);
    if (m_settings.keepViewState)
        ApplyFolds(map);
    m_filling = false;
    // The marking does nothing during filling, so it follows in one pass after the flag is
    // cleared.
    MarkEmptyFields();
    if (m_settings.keepViewState)
        RestoreScrollPosition();
}

void MGPropertyPanelFrame::FillRow(const PanelFieldBinding& row, const QVariant& value)
{
    // A custom row without a fill function is left untouched, whereas a display-only row without
    // one goes on to the plain cases below.
    if (row.form == StoredForm::Custom || (row.form == StoredForm::DisplayOnly && row.fill))
    {
        if (row.fill)
            row.fill(value);
        return;
    }
    // A missing key gives an invalid variant: text is cleared, a box unchecked, a number set from
    // 0. For ComboData, findData returns -1 for an unknown value and the combo box then shows no
    // selection; other combo rows take the value as an index.
    if (auto* edit = qobject_cast<QLineEdit*>(row.widget))
        edit->setText(value.toString());
    else if (auto* label = qobject_cast<QLabel*>(row.widget))
        label->setText(value.toString());
    else if (auto* box = qobject_cast<QAbstractButton*>(row.widget))
        box->setChecked(value.toBool());
    else if (auto* colours = qobject_cast<ColorComboBox*>(row.widget); colours && row.form == StoredForm::Vector3D)
        colours->setCurrentColor(value.value<QVector3D>());
    else if (auto* combo = qobject_cast<QComboBox*>(row.widget))
        combo->setCurrentIndex(row.form == StoredForm::ComboData ? combo->findData(value) : value.toInt());
    else if (auto* spin = qobject_cast<QDoubleSpinBox*>(row.widget))
        spin->setValue(value.toDouble());
    else if (auto* intSpin = qobject_cast<QSpinBox*>(row.widget))
        intSpin->setValue(value.toInt());
    else if (auto* slider = qobject_cast<QSlider*>(row.widget))
        slider->setValue(value.toInt());
}

// The reverse of FillRow, with the same order of widget tests. A change to how one of them treats
// a stored form has to be made in both, or a saved value will not come back as it was.
QVariant MGPropertyPanelFrame::ReadRow(const PanelFieldBinding& row) const
{
    if (row.form == StoredForm::Custom)
        return row.read ? row.read() : QVariant();
    if (auto* edit = qobject_cast<QLineEdit*>(row.widget))
    {
        const QString text = m_settings.trimOnSave ? edit->text().trimmed() : edit->text();
        // Just the value is taken here, not the state of the reading. In a save, CheckRows has
        // already judged the rows that have a number kind.
        if (row.form == StoredForm::Double)
            return PanelParts::ReadNumber(text).value;
        if (row.form == StoredForm::Float)
            return static_cast<float>(PanelParts::ReadNumber(text).value);
        return text;
    }
    if (auto* box = qobject_cast<QAbstractButton*>(row.widget))
        return box->isChecked();
    // A colour box stored in a form other than Vector3D falls through to the tests below.
    if (auto* colours = qobject_cast<ColorComboBox*>(row.widget); colours && row.form == StoredForm::Vector3D)
        return QVariant::fromValue(colours->currentColorVector3D());
    if (auto* combo = qobject_cast<QComboBox*>(row.widget))
        return row.form == StoredForm::ComboData ? combo->currentData() : QVariant(combo->currentIndex());
    // Both branches are wrapped in QVariant: a bare float and double in one conditional would
    // become a double, and the Float form would be lost.
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(row.widget))
        return row.form == StoredForm::Float ? QVariant(static_cast<float>(spin->value())) : QVariant(spin->value());
    if (auto* intSpin = qobject_cast<QSpinBox*>(row.widget))
        return intSpin->value();
    if (auto* slider = qobject_cast<QSlider*>(row.widget))
        return slider->value();
    // Widgets that hold no input, such as a label, give an invalid variant.
    return {};
}

// Tells whether an empty line edit of this row is to be marked. The setting is for the whole
// panel; in the MarkedFields mode the row's own flag decides.
bool MGPropertyPanelFrame::Watched(const PanelFieldBinding& row) const
{
    switch (m_settings.marking)
    {
    case PanelFrameSettings::Marking::None: return false;
    case PanelFrameSettings::Marking::MarkedFields: return row.marked;
    case PanelFrameSettings::Marking::AllLineEdits: return true;
    }
    return false;
}

void MGPropertyPanelFrame::MarkEmptyFields()
{
    if (m_filling)
        return;
    // Goes over the whole table on each change of text, so a mark is also removed as soon as its
    // field is filled.
    for (const PanelFieldBinding& row : m_bindings)
        if (auto* edit = qobject_cast<QLineEdit*>(row.widget); edit && Watched(row))
            PanelParts::MarkEmptyField(edit);
}

// --- save ---

bool MGPropertyPanelFrame::CheckRows()
{
    // Stops at the first row that fails, so the user sees one message per attempt, in the order
    // the fields were bound.
    for (const PanelFieldBinding& row : m_bindings)
    {
        auto* edit = qobject_cast<QLineEdit*>(row.widget);
        if (edit == nullptr || (row.emptyMessage.isEmpty() && row.number == PanelParts::NumberKind::None))
            continue;
        // Without a message of its own the row is named by its key: the key "Length" would give
        // "Length为空".
        const QString message = row.emptyMessage.isEmpty() ? row.key + QStringLiteral("为空") : row.emptyMessage;
        if (row.number == PanelParts::NumberKind::None)
        {
            // Spaces alone count as empty here, whether or not the text is trimmed when saved.
            if (edit->text().trimmed().isEmpty())
            {
                ShowError(message);
                return false;
            }
            continue;
        }
        const PanelParts::NumberReading reading = PanelParts::ReadNumber(edit->text(), row.number);
        // The message doubles as the mark of a required field: an empty number passes without one
        // and fails with one. Text that is not a valid number of the row's kind fails in both
        // cases.
        if (reading.state == PanelParts::NumberState::Empty && row.emptyMessage.isEmpty())
            continue; // an optional number field may stay empty
        if (reading.state != PanelParts::NumberState::Valid)
        {
            ShowError(PanelParts::FieldMessage(message, reading.state));
            return false;
        }
    }
    return CheckOwnFields();
}

void MGPropertyPanelFrame::WriteRows(QVariantMap& map) const
{
    for (const PanelFieldBinding& row : m_bindings)
    {
        if (row.form == StoredForm::DisplayOnly || row.key.isEmpty())
            continue;
        // When the condition is false the key is skipped and not removed, so the map keeps its
        // earlier value.
        if (row.writeIf && !row.writeIf())
            continue;
        map.insert(row.key, ReadRow(row));
    }
}

// Stores a single row as soon as it changes, with the same exclusions as WriteRows but without
// CheckRows. It is also silent during Fill, where the change comes from the item itself.
void MGPropertyPanelFrame::WriteRowOnEdit(const PanelFieldBinding& row)
{
    MGTreeItemBase* item = GetTreeItem();
    if (m_filling || item == nullptr || row.form == StoredForm::DisplayOnly || row.key.isEmpty())
        return;
    if (row.writeIf && !row.writeIf())
        return;
    item->GetProperties().insert(row.key, ReadRow(row));
    RowWrittenOnEdit(row);
}

// Keys that undo and redo must leave alone. The folds and the scroll position belong here because
// a step back in the data should not move the view.
QStringList MGPropertyPanelFrame::KeptKeys() const
{
    QStringList keys = m_settings.restoreKeeps;
    if (m_settings.keepViewState)
        keys << QString::fromLatin1(kFoldedSectionsKey) << QString::fromLatin1(kScrollPositionKey);
    return keys;
}

QVariantMap MGPropertyPanelFrame::Snapshot(const QVariantMap& map) const
{
    // A list in snapshotOnly takes precedence: the lists of left-out and kept keys are then not
    // consulted. A listed key missing from the map is recorded with an invalid value.
    if (!m_settings.snapshotOnly.isEmpty())
    {
        QVariantMap only;
        for (const QString& key : m_settings.snapshotOnly)
            only.insert(key, map.value(key));
        return only;
    }
    // Otherwise a copy of the map is thinned out: from keys A, B and the scroll position, with B
    // left out and the view state kept, just A remains.
    QVariantMap snapshot = map;
    for (const QString& key : m_settings.snapshotLeftOut)
        snapshot.remove(key);
    for (const QString& key : KeptKeys())
        snapshot.remove(key);
    return snapshot;
}

// The item's text follows the prefix in quotes. An item outside a project logs nothing.
void MGPropertyPanelFrame::Log(const QString& prefix)
{
    MGTreeItemBase* item = GetTreeItem();
    if (item == nullptr)
        return;
    if (MGProjectWidget* project = item->GetProjectWidget())
        project->SendMessageAndMarkModified(prefix + QLatin1Char('"') + item->text(0) + QLatin1Char('"'));
}

// Checks the form, writes it to the item, applies it and records one undo step. Nothing in the
// item changes before the checks have passed.
void MGPropertyPanelFrame::SaveData()
{
    MGTreeItemBase* item = GetTreeItem();
    if (item == nullptr || !m_settings.editable)
        return;
    if (!CheckRows())
        return;
    // Has to be taken before WriteRows, which changes the item's own map in place.
    const QVariantMap oldSnapshot = Snapshot(item->GetProperties());
    WriteRows(item->GetProperties());
    WriteOwnFields(item->GetProperties());
    // With this setting, changes that ApplyProperties makes to the map become part of the new
    // snapshot, and the item is applied even when the save turns out to change nothing.
    if (m_settings.applyBeforeNewSnapshot)
        item->ApplyProperties();
    const QVariantMap newSnapshot = Snapshot(item->GetProperties());
    QUndoStack& stack = item->GetUndoStack();
    // An unchanged form adds no step, except on an empty stack: the first save is recorded,
    // applied and logged even if both snapshots are equal.
    if (stack.count() > 0 && oldSnapshot == newSnapshot)
        return;
    if (!m_settings.applyBeforeNewSnapshot)
        item->ApplyProperties();
    if (!m_settings.logAfterRecord)
        Log(QStringLiteral("已保存当前节点数据: "));
    // push takes ownership of the command and calls its redo at once, so the item must already
    // hold the new values. The logAfterRecord setting decides on which side of this call the
    // message appears.
    stack.push(new MGTreeItemPropertyWidgetUndoCommand(oldSnapshot, newSnapshot, this, item, KeptKeys()));
    if (m_settings.logAfterRecord)
        Log(QStringLiteral("已保存当前节点数据: "));
}

// --- restore ---

void MGPropertyPanelFrame::RestoreData(const QVariantMap& map, bool isUndo)
{
    // Brings the item back to a snapshot and then refills the form from it. Panels that are not
    // editable have no undo and leave here.
    MGTreeItemBase* item = GetTreeItem();
    if (item == nullptr || !m_settings.editable)
        return;
    if (m_settings.restore == PanelFrameSettings::Restore::WriteGivenKeys)
    {
        // Just the keys in the snapshot are written; others keep their present value. Applying
        // comes after the loop so that the item sees the complete set.
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            item->GetProperties().insert(it.key(), it.value());
        item->ApplyProperties();
        if (MGProjectWidget* project = item->GetProjectWidget())
            project->SendMessageAndMarkModified(
                (isUndo ? QStringLiteral("已恢复到上一个节点数据: ") : QStringLiteral("恢复被撤销的节点数据: ")) +
                QLatin1Char('"') + item->text(0) + QLatin1Char('"'));
    }
    else
    {
        MGTreeItemPropertyWidgetUndoCommand::RestoreThroughItem(item, map, isUndo, KeptKeys());
    }
    // Shows the restored values by filling the form again. The first use is over by now, so the
    // undo stack is not connected a second time.
    SetTreeItem(item);
}

// --- view state ---

void MGPropertyPanelFrame::ApplyFolds(const QVariantMap& map)
{
    const QVariant stored = map.value(QString::fromLatin1(kFoldedSectionsKey));
    // StoreFolds writes a QList<int>, which converts to QVariantList as well, so a list stored in
    // this session and a general list are read the same way. Without a usable list the sections
    // stay as they are.
    if (!stored.isValid() || !stored.canConvert<QVariantList>())
        return;
    for (const QVariant& entry : stored.value<QVariantList>())
    {
        // The list comes from a project file: anything but a whole position of a section is ignored.
        bool ok = false;
        const double position = entry.toDouble(&ok);
        // With three sections, 2 folds the last one, while 1.5, -1 and 3 are skipped.
        if (!ok || position != static_cast<double>(static_cast<int>(position)) || position < 0 ||
            position >= m_sections.size())
            continue;
        m_sections[static_cast<int>(position)]->Fold();
    }
}

// Writes the complete list anew on each change instead of editing the old one: with the first and
// third sections folded it stores 0 and 2, and with none folded an empty list.
void MGPropertyPanelFrame::StoreFolds()
{
    MGTreeItemBase* item = GetTreeItem();
    if (item == nullptr)
        return;
    QList<int> folded;
    for (int i = 0; i < m_sections.size(); ++i)
        if (m_sections[i]->IsFolded())
            folded.append(i);
    item->GetProperties().insert(QString::fromLatin1(kFoldedSectionsKey), QVariant::fromValue(folded));
}

void MGPropertyPanelFrame::StoreScrollPosition(int value)
{
    // During filling the content may change height and move the bar; that is not the user's
    // scrolling and must not replace the stored position.
    if (MGTreeItemBase* item = GetTreeItem(); item != nullptr && !m_filling)
        item->GetProperties().insert(QString::fromLatin1(kScrollPositionKey), value);
}

// Runs at the end of Fill and again whenever the bar's range changes. If no position is stored,
// the conversion fails and the bar stays where it is.
void MGPropertyPanelFrame::RestoreScrollPosition()
{
    MGTreeItemBase* item = GetTreeItem();
    if (item == nullptr)
        return;
    const QVariant stored = item->GetProperties().value(QString::fromLatin1(kScrollPositionKey));
    bool ok = false;
    const int value = stored.toInt(&ok);
    if (ok)
        m_scrollArea->verticalScrollBar()->setValue(value);
}

void MGPropertyPanelFrame::paintEvent(QPaintEvent* event)
{
    // The base class paints first so that the outline lies on top of it.
    MGTreeItemPropertyWidget::paintEvent(event);
    if (m_settings.paintOutline)
        PanelParts::PaintPanelFrame(this, m_settings.outlineInset);
}
