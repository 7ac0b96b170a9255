/*
 * Builds the form of one movable-line group and moves its values between the stored properties and
 * the widgets. Simple fields go through bindings given to the frame; the mode, its parameters, the
 * load and the times are handled by FillOwnFields, CheckOwnFields and WriteOwnFields.
 * CheckOwnFields leaves the parsed numbers in m_checked and WriteOwnFields writes those, so it
 * must follow a check that returned true. m_leavingStartToEnd carries the result of that check on
 * to AfterSave, which clears the undo history once the store has left the mode.
 */
#include "MovableLinePanel.h"

#include "ColorComboBox.h"
#include "GraphSettingParts.h"
#include "GroupPanels.h"
#include "MGProjectWidget.h"
#include "PreKeys.h"
#include "tree/MGTreeItemBase.h"

#include <IPrompt.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
PanelFrameSettings MovableLineSettings()
{
    PanelFrameSettings settings;
    settings.marking = PanelFrameSettings::Marking::None; // the panel marks its own fields
    // The check box owns the shown state: an undo must not show a group the user has hidden since.
    settings.restoreKeeps = {PreKeys::Geo::GeoShow};
    return settings;
}

// "ModeParameter" as the tree item keeps it (QList<double>) or as a variant list.
QList<double> Parameters(const QVariant& stored)
{
    // The type must match exactly; this is the form WriteOwnFields stores.
    if (stored.metaType() == QMetaType::fromType<QList<double>>())
        return stored.value<QList<double>>();
    // An entry that does not convert to a number becomes 0 and keeps its place, so the values
    // after it still reach the right fields.
    QList<double> values;
    // Only a list is a list: a text or a number stored here fills nothing.
    if (stored.metaType() == QMetaType::fromType<QVariantList>())
        for (const QVariant& v : stored.toList())
            values << v.toDouble();
    return values;
}
} // namespace

MGMovableLinePropertyWidget::MGMovableLinePropertyWidget(QWidget* parent)
    : MGPropertyPanelFrame(MovableLineSettings(), parent)
{
    // The sections come before the connections because their Build methods create the widgets
    // connected below.
    AddSection(QStringLiteral("可动线信息"), BuildInfo());
    AddSection(QStringLiteral("可动线范围"), BuildRange());
    AddSection(QStringLiteral("移动模式"), BuildModes());
    AddSection(QStringLiteral("移动荷载"), BuildLoad());
    AddSection(QStringLiteral("作用时间段"), BuildTimes());
    AddSection(QStringLiteral("颜色"), BuildColour());
    FinishForm();

    connect(m_mode, &QComboBox::currentIndexChanged, this, &MGMovableLinePropertyWidget::OnMoveModeChanged);
    connect(m_scheme, &QComboBox::currentIndexChanged, this, &MGMovableLinePropertyWidget::UpdateColorWidgets);
    QList<QLineEdit*> watched;
    for (const auto& [mode, fields] : m_modeFields)
        watched << fields;
    watched << m_loadFields << m_start << m_end;
    for (QLineEdit* edit : watched)
        connect(edit, &QLineEdit::textChanged, this, &MGMovableLinePropertyWidget::MarkEmptyFields);
    // Runs after the frame's Save (connected earlier).
    connect(ToolButtonSave(), &QToolButton::clicked, this, &MGMovableLinePropertyWidget::AfterSave);
    // The scheme combo took index 0 when its items were added, before its signal was connected, so
    // the colour and width widgets are disabled here by hand.
    for (QWidget* w : std::initializer_list<QWidget*>{m_colour, m_widthSlider, m_width, m_colourLabel, m_widthLabel})
        w->setEnabled(false);
}

MGMovableLinePropertyWidget::~MGMovableLinePropertyWidget() = default;

QList<QLineEdit*> MGMovableLinePropertyWidget::ModeFields(int mode) const
{
    const auto it = m_modeFields.find(mode);
    return it != m_modeFields.end() ? it->second : QList<QLineEdit*>{};
}

QLineEdit* MGMovableLinePropertyWidget::Shown(QWidget* parent, const char* object, const char* key, bool count)
{
    return AddShownNumber(parent, QString::fromLatin1(object), QString::fromLatin1(key), count);
}

QWidget* MGMovableLinePropertyWidget::BuildInfo()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    m_materials = new QComboBox(page);
    m_materials->setObjectName(QStringLiteral("comboBoxMatId"));
    m_list = std::make_unique<PanelMaterialList>(m_materials);
    form->addRow(PanelParts::Label(QStringLiteral("可动线材料："), page), m_materials);
    // The lambda asks for the tree item each time it is called, so the binding follows the panel
    // to another group.
    AddBinding(m_list->Binding([this] { return FindMaterialManager(GetTreeItem(), MaterialSource::Line); }));
    form->addRow(PanelParts::Label(QStringLiteral("可动线线数量："), page),
                 Shown(page, "lineEditLineNums", PreKeys::Group::MovableLineNum, true));
    return page;
}

QWidget* MGMovableLinePropertyWidget::BuildRange()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    AddRangeRows(grid, page);
    return page;
}

QWidget* MGMovableLinePropertyWidget::BuildModes()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* head = new QHBoxLayout;
    m_mode = new QComboBox(page);
    m_mode->setObjectName(QStringLiteral("comboBoxMoveMode"));
    head->addWidget(PanelParts::Label(QStringLiteral("移动模式："), page));
    head->addWidget(m_mode, 1);
    layout->addLayout(head);
    const auto& modes = MovableLineModes();
    // A page sits at mode value - 1, so the values in the table must run from 1 without gaps. A
    // new mode also has to be added to the literal list at the end of this method, or its page
    // gets no place in the layout.
    m_pages.resize(static_cast<qsizetype>(modes.size()));
    for (const MovableLineMode& mode : modes)
    {
        auto* modePage = new QWidget(page);
        modePage->setObjectName(QStringLiteral("widgetMode%1").arg(mode.value));
        auto* grid = new QGridLayout(modePage);
        grid->setContentsMargins(0, 0, 0, 0);
        QList<QLineEdit*> fields;
        int r = 0;
        for (const MovableLineField& field : mode.fields)
        {
            auto* edit = new QLineEdit(modePage);
            edit->setObjectName(QString::fromUtf8(field.name));
            edit->setValidator(PanelParts::MakeValidator(field.kind, edit));
            grid->addWidget(PanelParts::Label(QString::fromUtf8(field.label), modePage), r, 0);
            grid->addWidget(edit, r, 1);
            if (*field.unit != '\0')
                grid->addWidget(PanelParts::Label(QString::fromUtf8(field.unit), modePage), r, 2);
            fields << edit;
            ++r;
        }
        m_modeFields[mode.value] = fields;
        m_pages[mode.value - 1] = modePage;
        modePage->setVisible(false);
    }
    // Layout order of the pages: 1, 2, 3, 5, 4.
    for (int value : {1, 2, 3, 5, 4})
        layout->addWidget(m_pages[value - 1]);
    return page;
}

QWidget* MGMovableLinePropertyWidget::BuildLoad()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    m_load = new QGroupBox(QStringLiteral("启用移动荷载"), page);
    m_load->setObjectName(QStringLiteral("groupBoxMoveLoad"));
    m_load->setCheckable(true);
    m_load->setChecked(false);
    auto* grid = new QGridLayout(m_load);
    // Same order as MovableLineLoadFields; r is both the index here and the grid row, so a fourth
    // load field needs a fourth name.
    const char* objects[] = {"lineEditMoveLoad", "lineEditMoveLoadVx", "lineEditMoveLoadVy"};
    int r = 0;
    for (const MovableLineField& field : MovableLineLoadFields())
    {
        auto* edit = new QLineEdit(m_load);
        edit->setObjectName(QString::fromLatin1(objects[r]));
        edit->setValidator(PanelParts::MakeValidator(field.kind, edit));
        grid->addWidget(PanelParts::Label(QString::fromUtf8(field.label), m_load), r, 0);
        grid->addWidget(edit, r, 1);
        if (*field.unit != '\0')
            grid->addWidget(PanelParts::Label(QString::fromUtf8(field.unit), m_load), r, 2);
        m_loadFields << edit;
        ++r;
    }
    layout->addWidget(m_load);
    return page;
}

QWidget* MGMovableLinePropertyWidget::BuildTimes()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    // Each row carries the address of a member, so the loop sets m_start and m_end through it.
    const struct
    {
        const char* label;
        const char* object;
        QLineEdit** edit;
    } rows[] = {{"生效时刻:", "lineEditStartTime", &m_start}, {"失效时刻:", "lineEditEndTime", &m_end}};
    int r = 0;
    for (const auto& row : rows)
    {
        *row.edit = new QLineEdit(page);
        (*row.edit)->setObjectName(QString::fromLatin1(row.object));
        (*row.edit)->setValidator(PanelParts::MakeValidator(PanelParts::NumberKind::Unsigned, *row.edit));
        grid->addWidget(PanelParts::Label(QString::fromUtf8(row.label), page), r, 0);
        grid->addWidget(*row.edit, r, 1);
        grid->addWidget(PanelParts::Label(QStringLiteral("s"), page), r, 2);
        ++r;
    }
    return page;
}

QWidget* MGMovableLinePropertyWidget::BuildColour()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    m_scheme = new QComboBox(page);
    m_scheme->setObjectName(QStringLiteral("comboBoxColorPlan"));
    // The order matters: UpdateColorWidgets enables the colour and width widgets at index 1 and
    // disables them at index 0.
    m_scheme->addItems({QStringLiteral("默认"), QStringLiteral("自定义")});
    form->addRow(PanelParts::Label(QStringLiteral("配色方案："), page), m_scheme);
    AddBinding(PanelField::ComboIndex(m_scheme, PreKeys::Group::UseCustomShow));
    const auto custom = PanelField::WhileSchemeIsCustom(m_scheme);

    m_colour = new ColorComboBox(page);
    m_colour->setObjectName(QStringLiteral("ComboBoxLineColor"));
    m_colour->appendPredefinedColors();
    m_colourLabel = PanelParts::Label(QStringLiteral("颜色："), page, QStringLiteral("labelColor"));
    form->addRow(m_colourLabel, m_colour);
    auto colour = PanelField::Colour(m_colour, PreKeys::Group::CustomLineColor);
    colour.writeIf = custom;
    AddBinding(colour);

    auto* row = new QWidget(page);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    m_widthSlider = new QSlider(Qt::Horizontal, row);
    m_widthSlider->setObjectName(QStringLiteral("QSliderLineWidth"));
    // The slider counts tenths to match the factor 10 given to CouplePair: 1 stands for 0.1, 35
    // for 3.5 and 150 for 15. The two ranges and the factor have to change together.
    m_widthSlider->setRange(1, 150);
    m_widthSlider->setSingleStep(1);
    m_widthSlider->setValue(1);
    m_width = new QDoubleSpinBox(row);
    m_width->setObjectName(QStringLiteral("doubleSpinBoxLineWidth"));
    m_width->setDecimals(1);
    m_width->setRange(0.1, 15);
    m_width->setSingleStep(0.1);
    m_width->setValue(0.1);
    GraphSettingParts::CouplePair(m_widthSlider, m_width, 10, GraphSettingParts::PairPrecision::Single);
    rowLayout->addWidget(m_widthSlider, 10);
    rowLayout->addWidget(m_width, 1);
    m_widthLabel = PanelParts::Label(QStringLiteral("线宽："), page, QStringLiteral("labelLineWidth"));
    form->addRow(m_widthLabel, row);
    auto width = PanelField::Spin(m_width, PreKeys::Group::CustomLineWidth);
    width.writeIf = custom;
    AddBinding(width);
    return page;
}

int MGMovableLinePropertyWidget::CurrentMode() const
{
    // The -1 for a combo without a choice is not in the mode table, so CheckMovableLineInput
    // refuses it as an invalid mode.
    return m_mode->currentIndex() < 0 ? -1 : m_mode->currentData().toInt();
}

void MGMovableLinePropertyWidget::OnMoveModeChanged(int index)
{
    if (index < 0)
        return;
    // The row is not the mode: without start-to-end in the list row 3 is mode 5, with it row 3 is
    // mode 4. The item data holds the mode value.
    const int mode = m_mode->itemData(index).toInt();
    for (QWidget* page : m_pages)
        page->setVisible(false);
    if (mode >= 1 && mode <= static_cast<int>(m_pages.size()))
        m_pages[mode - 1]->setVisible(true);
    // Mode 5 goes without the load, so the box is switched off and locked. Leaving mode 5 unlocks
    // it but does not switch it on again.
    const bool adaptive = mode == 5;
    if (adaptive)
        m_load->setChecked(false);
    m_load->setEnabled(!adaptive);
}

void MGMovableLinePropertyWidget::UpdateColorWidgets()
{
    const int index = m_scheme->currentIndex();
    if (index != 0 && index != 1)
        return;
    for (QWidget* w : std::initializer_list<QWidget*>{m_colour, m_widthSlider, m_width, m_colourLabel, m_widthLabel})
        w->setEnabled(index == 1);
}

void MGMovableLinePropertyWidget::MarkEmptyFields()
{
    // The marks do not stop a Save; an empty field is refused in CheckMovableLineInput, and there
    // only for the chosen mode.
    for (const auto& [mode, fields] : m_modeFields)
        for (QLineEdit* edit : fields)
            PanelParts::MarkEmptyField(edit);
    if (m_load->isChecked())
        for (QLineEdit* edit : m_loadFields)
            PanelParts::MarkEmptyField(edit);
    PanelParts::MarkEmptyField(m_start);
    PanelParts::MarkEmptyField(m_end);
}

void MGMovableLinePropertyWidget::FillModeCombo(int storedMode)
{
    {
        // Adding the first item to an empty combo makes it current; the blocker keeps that and the
        // clearing from running the connected slots.
        const QSignalBlocker blocker(m_mode);
        m_mode->clear();
        m_mode->addItem(QString::fromUtf8(FindMovableLineMode(1)->text), 1);
    }
    // Called by hand because the signals were blocked. It shows page 1, which is needed when
    // storedMode is 1 or unknown: the index then stays 0 and no signal follows.
    OnMoveModeChanged(0);
    {
        const QSignalBlocker blocker(m_mode);
        for (const MovableLineMode& mode : MovableLineModes())
            if (mode.value != 1 && (mode.value != kStartToEndMode || storedMode == kStartToEndMode))
                m_mode->addItem(QString::fromUtf8(mode.text), mode.value);
    }
    // A stored 0, as from a missing entry, is not found and the combo stays on mode 1. A stored 3
    // is found in row 2, and setCurrentIndex then runs OnMoveModeChanged.
    const int index = m_mode->findData(storedMode);
    if (index >= 0)
        m_mode->setCurrentIndex(index);
}

void MGMovableLinePropertyWidget::FillOwnFields(const QVariantMap& map)
{
    // The load goes first: for a stored mode 5, FillModeCombo below switches it off again, and
    // setting it afterwards would leave it on in a locked box.
    m_load->setChecked(map.value(PreKeys::Group::UseModeLoad).toBool());
    const char* loadKeys[] = {PreKeys::Group::ModeLoad, PreKeys::Group::ModeLoadVx, PreKeys::Group::ModeLoadVy};
    for (int i = 0; i < m_loadFields.size(); ++i)
        m_loadFields[i]->setText(PanelParts::FormatNumber(map.value(QString::fromLatin1(loadKeys[i])).toDouble()));
    m_start->setText(PanelParts::FormatNumber(map.value(PreKeys::Group::StartTime).toDouble()));
    m_end->setText(PanelParts::FormatNumber(map.value(PreKeys::Group::EndTime).toDouble()));

    const int stored = map.value(PreKeys::Group::MoveMode).toInt();
    const QList<double> parameters = Parameters(map.value(PreKeys::Group::ModeParameter));
    FillModeCombo(stored);
    // The values the list holds fill the mode's fields in order; fields past its end are cleared.
    const QList<QLineEdit*> fields = ModeFields(stored);
    // After a Save the list is longer than the fields: mode 1 stores 3 values and 4 zeros, and the
    // loop takes the first 3.
    for (int i = 0; i < fields.size(); ++i)
    {
        if (i < parameters.size())
            fields[i]->setText(PanelParts::FormatNumber(parameters[i]));
        else
            fields[i]->clear();
    }
    // Both are called by hand because the combo and the edits signal only a real change: a field
    // that was empty and stays empty would otherwise not be marked.
    UpdateColorWidgets();
    MarkEmptyFields();
}

bool MGMovableLinePropertyWidget::CheckOwnFields()
{
    // Cleared first, so that a refused Save cannot leave an old answer for AfterSave to act on.
    m_leavingStartToEnd = false;
    MGTreeItemBase* item = GetTreeItem();
    const int stored = item->GetProperties().value(PreKeys::Group::MoveMode).toInt();
    const int chosen = CurrentMode();
    // Compared with the stored mode, not with the one chosen before in the combo. The question
    // comes ahead of the field checks, so a user may confirm and still be refused for an empty
    // field.
    const bool leaving = stored == kStartToEndMode && chosen != kStartToEndMode;
    if (leaving)
    {
        IPrompt* prompt = Prompt();
        // A missing prompt counts as a refusal, so the mode is not given up without a
        // confirmation.
        const bool ok = prompt != nullptr &&
                        prompt->WarningOkCancel(
                            QStringLiteral("警告").toStdString(),
                            QStringLiteral("移动模式正由(起点到终点线性插值)转到其他模式，保存后无法恢复。\n是否继续？")
                                .toStdString());
        if (!ok)
            return false;
    }
    MovableLineInput input;
    input.mode = chosen;
    // Only the chosen mode's texts are taken; empty fields on the other pages do not block the
    // Save.
    for (QLineEdit* edit : ModeFields(chosen))
        input.modeTexts << edit->text();
    input.useLoad = m_load->isChecked();
    for (QLineEdit* edit : m_loadFields)
        input.loadTexts << edit->text();
    input.startTime = m_start->text();
    input.endTime = m_end->text();
    m_checked = CheckMovableLineInput(input);
    if (!m_checked.message.isEmpty())
    {
        ShowError(m_checked.message);
        return false;
    }
    m_leavingStartToEnd = leaving;
    return true;
}

void MGMovableLinePropertyWidget::WriteOwnFields(QVariantMap& map)
{
    map.insert(PreKeys::Group::UseModeLoad, m_load->isChecked());
    // With the load switched off these are the defaults of MovableLineValues, 0 and (0, 1), not
    // the texts in the fields.
    map.insert(PreKeys::Group::ModeLoad, m_checked.load);
    map.insert(PreKeys::Group::ModeLoadVx, m_checked.loadVx);
    map.insert(PreKeys::Group::ModeLoadVy, m_checked.loadVy);
    map.insert(PreKeys::Group::StartTime, m_checked.startTime);
    map.insert(PreKeys::Group::EndTime, m_checked.endTime);
    map.insert(PreKeys::Group::ModeParameter,
               QVariant::fromValue(QList<double>(m_checked.parameters.begin(), m_checked.parameters.end())));
    map.insert(PreKeys::Group::MoveMode, CurrentMode());
}

void MGMovableLinePropertyWidget::AfterSave()
{
    // The click arrives here after a refused Save too; the flag is then false and the history
    // stays.
    if (!m_leavingStartToEnd)
        return;
    m_leavingStartToEnd = false;
    // The store is read again: if it still holds start-to-end, the change did not take effect and
    // the history is kept.
    MGTreeItemBase* item = GetTreeItem();
    if (item == nullptr || item->GetProperties().value(PreKeys::Group::MoveMode).toInt() == kStartToEndMode)
        return;
    // The lines have left start-to-end for good: no step of the history may restore it.
    item->GetUndoStack().clear();
    if (MGProjectWidget* project = item->GetProjectWidget())
        project->SendMessage(QStringLiteral("移动模式已离开起点到终点，撤销记录已清除: \"%1\"").arg(item->text(0)));
    // Setting the same item again refills the panel, and FillModeCombo then finds another stored
    // mode and leaves start-to-end out of the list.
    SetTreeItem(item);
}
