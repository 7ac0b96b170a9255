// MGColorBarSettingDialog: construction, handlers, loading and saving the settings map.
#include "MGColorBarSettingDialog.h"

#include "CQtPrompt.h"
#include "ColorComboBox.h"
#include "ColorSchemes.h"
#include "DrawerWidget.h"
#include "NumberFieldValidators.h"
#include "Ui_MGColorBarSettingDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSequentialIterable>
#include <QSpinBox>
#include <QStyleFactory>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace
{
// Edits the colour bar settings held in a QVariantMap: SetSettings loads the map into the
// controls, the handlers keep dependent controls consistent, and GetSettings writes the controls
// back. The controls themselves are the working state; beside them the dialog keeps the list of
// automatic ranges, from which the two range edits are filled when the quantity changes or the
// automatic box is ticked. The OK handler checks a manually entered range before it accepts, and
// stores nothing itself. Loading depends on its order, because changing the quantity overwrites
// the title and range edits.
constexpr int QuantityCount = 8;
constexpr int SchemeCount = 7;

// The default title of each quantity (index 0 keeps the title).
const char* const DefaultTitles[QuantityCount] = {
    nullptr, "分组显示", "速度(m/s)", "位移(m)", "速度X(m/s)", "速度Y(m/s)", "位移X(m)", "位移Y(m)",
};
// The automatic-range pair of each quantity; -1: none (both edits get 0).
constexpr int RangePairOfQuantity[QuantityCount] = {-1, -1, 2, 5, 0, 1, 3, 4};

// A float list from a stored value: a QList<float>, or any sequence of numbers.
QList<float> ToFloatList(const QVariant& value)
{
    // The exact type is taken as it is. Other sequences are converted item by item, where an item
    // that is no number becomes 0; a value that is no sequence gives an empty list, which
    // FillAutoNumericalRange reads as zeros.
    if (value.metaType() == QMetaType::fromType<QList<float>>())
        return value.value<QList<float>>();
    QList<float> list;
    if (value.canConvert<QVariantList>())
    {
        const QVariantList items = value.toList();
        for (const QVariant& item : items)
            list.append(item.toFloat());
    }
    return list;
}

// A missing value reads as 0, which is in range, so the fallback serves only numbers outside 0 to
// count - 1: with a count of 8, 7 is kept, while 8 and -1 are replaced.
int IndexIn(const QVariant& value, int count, int fallback)
{
    const int index = value.toInt();
    return index >= 0 && index < count ? index : fallback;
}

const char* const DialogStyleSheet = R"(
QLineEdit:disabled, QDoubleSpinBox:disabled, QComboBox:disabled, QLabel:disabled, QCheckBox:disabled {
    background-color: #eeeeee; color: #888888;
}
QPushButton { background-color: #0078d7; color: white; border: none; padding: 5px 10px; border-radius: 4px; }
QPushButton:hover, QToolButton:hover { background-color: #2893e0; }
QPushButton:pressed, QToolButton:pressed { background-color: #005a9e; }
QPushButton:disabled, QToolButton:disabled { background-color: #cccccc; color: #888888; }
QScrollArea { border: none; background: transparent; }
)";

// Set on the bold and italic buttons themselves, where it takes precedence over the dialog's
// sheet. The checked rule is what shows that a style is switched on.
const char* const StyleButtonSheet =
    "QToolButton { border: 1px solid gray; border-radius: 4px; padding: 4px; background-color: white; }"
    "QToolButton:checked { background-color: lightgray; border: 1px solid black; }";
} // namespace

// Sets up the controls first, then their ranges and defaults, and connects the handlers after
// that, so the defaults do not trigger them. The handlers are run once by hand at the end to bring
// the enabled states in line.
MGColorBarSettingDialog::MGColorBarSettingDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui_MGColorBarSettingDialog>())
{
    Ui_MGColorBarSettingDialog& ui = *m_ui;
    ui.setupUi(this);
    setWindowTitle(tr("颜色条设置"));
    FillColorSchemes();
    // Min and max alternate in this list. RangePairOfQuantity uses pairs 0 to 5, that is elements
    // 0 to 11.
    m_autoNumericalRange = QList<float>(14, 0.0f);

    ui.DrawerWidgetColor->SetContentWidget(ui.widgetColor, tr("配色设置"));
    ui.DrawerWidgetlayout->SetContentWidget(ui.widgetLayout, tr("布局设置"));
    ui.DrawerWidgetValue->SetContentWidget(ui.widgetValueShow, tr("物理量设置"));
    ui.DrawerWidgetColor->Unfold();
    ui.DrawerWidgetlayout->Unfold();
    ui.DrawerWidgetValue->Unfold();

    // One validator serves both edits. QLineEdit does not take ownership of it.
    auto* validator = MakeSignedNumberValidator(this);
    ui.lineEditValueMin->setValidator(validator);
    ui.lineEditValueMax->setValidator(validator);

    // These ranges also limit what SetSettings loads, since setValue clamps: a stored segment
    // count of 0 becomes 1, and a font size of 72 becomes 30.
    ui.SpinBoxSignificantFigure->setRange(0, 6);
    ui.SpinBoxSignificantFigure->setSingleStep(1);
    ui.SpinBoxSignificantFigure->setValue(3);
    ui.spinBoxSegement->setRange(1, 20);
    ui.spinBoxSegement->setSingleStep(1);
    ui.spinBoxSegement->setValue(10);
    for (QSpinBox* size : {ui.spinBoxTitleFontSize, ui.spinBoxLableFontSize})
    {
        size->setRange(1, 30);
        size->setSingleStep(1);
        size->setValue(9);
    }

    // Separate groups keep the three choices independent; radio buttons under one parent would
    // otherwise exclude each other. All four label sides share a group, so moving the labels to
    // another side unchecks the old one.
    auto* orientation = new QButtonGroup(this);
    orientation->addButton(ui.radioButtonHorizontal);
    orientation->addButton(ui.radioButtonVertical);
    auto* titleSide = new QButtonGroup(this);
    titleSide->addButton(ui.radioButtonTitleBottom);
    titleSide->addButton(ui.radioButtonTitleTop);
    auto* labelSide = new QButtonGroup(this);
    for (QRadioButton* b :
         {ui.radioButtonLabelLeft, ui.radioButtonLabelRight, ui.radioButtonLabelTop, ui.radioButtonLableBottom})
        labelSide->addButton(b);
    ui.radioButtonVertical->setChecked(true);
    ui.radioButtonTitleTop->setChecked(true);
    ui.radioButtonLabelRight->setChecked(true);

    for (QToolButton* b : {ui.toolButtonTitleB, ui.toolButtonTitleI, ui.toolButtonLableB, ui.toolButtonLableI})
    {
        b->setCheckable(true);
        b->setChecked(false);
        b->setStyleSheet(QLatin1String(StyleButtonSheet));
    }

    ui.ComboBoxTitleColor->appendPredefinedColors();
    ui.comboBoxLableColor->appendPredefinedColors();

    ApplyLook();
    setFixedSize(600, 700);

    connect(ui.pushButtonOk, &QPushButton::clicked, this, [this]() { HandlePushButtonOkClicked(); });
    connect(ui.pushButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui.checkBoxAutoNumericalRange, &QCheckBox::stateChanged, this,
            [this](int) { HandleCheckBoxAutoNumericalRangeChanged(); });
    connect(ui.comboBoxShowedPhysicalQuantity, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { HandlePhysicalQuantityChanged(index); });
    // clicked comes from the user and not from setChecked, so code that changes the orientation
    // must call UpdateLabelLayoutOptions itself, as the constructor and SetSettings do.
    connect(ui.radioButtonHorizontal, &QRadioButton::clicked, this, [this]() { UpdateLabelLayoutOptions(); });
    connect(ui.radioButtonVertical, &QRadioButton::clicked, this, [this]() { UpdateLabelLayoutOptions(); });

    // The combo box sends no change when index 0 is already current, so the handler is called
    // directly as well.
    ui.comboBoxShowedPhysicalQuantity->setCurrentIndex(0);
    HandlePhysicalQuantityChanged(0);
    UpdateLabelLayoutOptions();
}

// Defined here because destroying what m_ui holds needs the complete Ui_MGColorBarSettingDialog,
// which this file includes.
MGColorBarSettingDialog::~MGColorBarSettingDialog() = default;

// The pointer is kept, not copied, so the prompt must outlive its use here. Passing null makes
// Prompt() fall back to the dialog's own prompt.
void MGColorBarSettingDialog::SetPrompt(IPrompt* prompt)
{
    m_prompt = prompt;
    m_ui->ComboBoxTitleColor->SetPrompt(prompt);
    m_ui->comboBoxLableColor->SetPrompt(prompt);
}

// The dialog's own prompt is created on first need and then reused; a prompt given through
// SetPrompt takes precedence even if the own one already exists.
IPrompt& MGColorBarSettingDialog::Prompt()
{
    if (m_prompt)
        return *m_prompt;
    if (!m_ownPrompt)
        m_ownPrompt = std::make_unique<CQtPrompt>(nullptr);
    return *m_ownPrompt;
}

void MGColorBarSettingDialog::FillColorSchemes()
{
    QComboBox* combo = m_ui->comboBoxColorScheme;
    const QFontMetrics metrics(combo->font());
    int widest = 0;
    for (const ColorSchemePreviewMaker& scheme : ColorSchemePreviewMakers())
        widest = std::max(widest, metrics.horizontalAdvance(scheme.name));
    // The strip gets what the widest name leaves of 430 pixels, but at least 16: a widest name of
    // 70 gives icons of 360 x 16. All names are measured first because the items share one icon
    // size.
    const QSize iconSize(std::max(430 - widest, 16), 16);
    combo->setIconSize(iconSize);
    // Items are appended in table order, so item index k stands for scheme code k + 1. SchemeCount
    // must equal the length of that table, or SetSettings would refuse valid indexes or let
    // through missing ones.
    for (const ColorSchemePreviewMaker& scheme : ColorSchemePreviewMakers())
        combo->insertItem(combo->count(), QIcon(scheme.maker(iconSize.width(), iconSize.height())), scheme.name);
}

void MGColorBarSettingDialog::ApplyLook()
{
    // create returns null when the style is not available, and the current style then stays.
    // setStyle does not take ownership, so the dialog is made the parent to have the style deleted
    // with it.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
    {
        fusion->setParent(this);
        setStyle(fusion);
    }
    setStyleSheet(QLatin1String(DialogStyleSheet));
}

// Enables the parts that suit the quantity and resets title and range to its defaults. Index 0
// switches off colours, range, layout and title; index 1 allows layout and title; from 2 on
// everything here is enabled. Text already in the title edit is lost for any index from 1 to 7, so
// a stored title must be set after the quantity.
void MGColorBarSettingDialog::HandlePhysicalQuantityChanged(int index)
{
    Ui_MGColorBarSettingDialog& ui = *m_ui;
    ui.widgetColor->setEnabled(index >= 2);
    ui.widgetValueRange->setEnabled(index >= 2);
    ui.widgetLayout->setEnabled(index != 0);
    ui.labelTitleContent->setEnabled(index != 0);
    ui.lineEditTitle->setEnabled(index != 0);
    if (index >= 1 && index < QuantityCount)
        ui.lineEditTitle->setText(tr(DefaultTitles[index]));
    FillAutoNumericalRange();
}

// Copies the current quantity's pair into the edits, whether or not the automatic box is ticked.
// Quantity 3 maps to pair 5 and so reads elements 10 and 11; quantity 4 maps to pair 0 and reads
// elements 0 and 1.
void MGColorBarSettingDialog::FillAutoNumericalRange()
{
    const int quantity = m_ui->comboBoxShowedPhysicalQuantity->currentIndex();
    const int pair = quantity >= 0 && quantity < QuantityCount ? RangePairOfQuantity[quantity] : -1;
    // A list shorter than the pair reads zeros for the missing values.
    auto valueAt = [this](int i) { return i >= 0 && i < m_autoNumericalRange.size() ? m_autoNumericalRange[i] : 0.0f; };
    const double min = pair < 0 ? 0.0 : valueAt(2 * pair);
    const double max = pair < 0 ? 0.0 : valueAt(2 * pair + 1);
    // Six digits hide the noise of widening a float to double: 0.1f shows as 0.1 and not as
    // 0.100000001. The text is also what GetSettings reads back, so further digits are dropped.
    m_ui->lineEditValueMin->setText(QString::number(min, 'g', 6));
    m_ui->lineEditValueMax->setText(QString::number(max, 'g', 6));
}

// Ticking the box refills the edits and locks them. Unticking leaves the automatic values in place
// as a starting point for manual input.
void MGColorBarSettingDialog::HandleCheckBoxAutoNumericalRangeChanged()
{
    const bool automatic = m_ui->checkBoxAutoNumericalRange->isChecked();
    if (automatic)
        FillAutoNumericalRange();
    m_ui->lineEditValueMin->setEnabled(!automatic);
    m_ui->lineEditValueMax->setEnabled(!automatic);
}

// Allows top and bottom labels for a horizontal bar, left and right for a vertical one. A label
// side that no longer fits moves to the right or to the bottom; one that fits is kept.
void MGColorBarSettingDialog::UpdateLabelLayoutOptions()
{
    Ui_MGColorBarSettingDialog& ui = *m_ui;
    const bool horizontal = ui.radioButtonHorizontal->isChecked();
    const bool vertical = ui.radioButtonVertical->isChecked();
    ui.radioButtonLabelTop->setEnabled(horizontal);
    ui.radioButtonLableBottom->setEnabled(horizontal);
    ui.radioButtonLabelLeft->setEnabled(vertical);
    ui.radioButtonLabelRight->setEnabled(vertical);
    if (vertical && (ui.radioButtonLabelTop->isChecked() || ui.radioButtonLableBottom->isChecked()))
        ui.radioButtonLabelRight->setChecked(true);
    if (horizontal && (ui.radioButtonLabelLeft->isChecked() || ui.radioButtonLabelRight->isChecked()))
        ui.radioButtonLableBottom->setChecked(true);
}

void MGColorBarSettingDialog::HandlePushButtonOkClicked()
{
    const Ui_MGColorBarSettingDialog& ui = *m_ui;
    // A range is checked only when it was entered by hand. isEnabled() is also false when a parent
    // widget is disabled, so a quantity without a usable range does not block OK.
    if (!ui.checkBoxAutoNumericalRange->isChecked() && ui.checkBoxAutoNumericalRange->isEnabled())
    {
        const QString minText = ui.lineEditValueMin->text();
        const QString maxText = ui.lineEditValueMax->text();
        // Empty text would read as 0 in toFloat and could pass as a real limit, so it is caught
        // before the conversion.
        if (minText.isEmpty() || maxText.isEmpty())
        {
            Prompt().Warning(tr("提示").toStdString(), tr("输入无效：色条数值范围过小！").toStdString());
            return;
        }
        // Compared as the floats the map will hold: a range that collapses or overflows in
        // single precision is refused like an inverted one (written so NaN is refused too).
        const float min = minText.toFloat();
        const float max = maxText.toFloat();
        // 16777216 and 16777217 become the same float and fail min < max; 1e39 reads as infinity
        // and fails the finite test.
        if (!std::isfinite(min) || !std::isfinite(max) || !(min < max))
        {
            Prompt().Warning(tr("提示").toStdString(), tr("输入无效：色条数值范围ValueMin>=ValueMax！").toStdString());
            return;
        }
    }
    accept();
}

// Loads the controls from the map. A missing key reads as false, 0 or empty text. The automatic
// ranges come first, because the change of quantity in the next step already fills the edits from
// them.
void MGColorBarSettingDialog::SetSettings(const QVariantMap& settings)
{
    Ui_MGColorBarSettingDialog& ui = *m_ui;
    m_autoNumericalRange = ToFloatList(settings.value(QStringLiteral("ColorBarAutoNumerical")));
    ui.comboBoxShowedPhysicalQuantity->setCurrentIndex(
        IndexIn(settings.value(QStringLiteral("ShowedPhysicalQuantity")), QuantityCount, 0));
    // Has to follow the quantity, whose handler has just put a default title in this edit.
    ui.lineEditTitle->setText(settings.value(QStringLiteral("TitleContent")).toString());
    ui.checkBoxShowDisk->setChecked(settings.value(QStringLiteral("ColorBarRelatedDisk")).toBool());
    ui.checkBoxShowBond->setChecked(settings.value(QStringLiteral("ColorBarRelatedBond")).toBool());
    ui.checkBoxShowMovabeLine->setChecked(settings.value(QStringLiteral("ColorBarRelatedMovableLine")).toBool());
    // The stored limits replace those filled in by the quantity handler. They last only with the
    // automatic box off; otherwise HandleCheckBoxAutoNumericalRangeChanged overwrites them below.
    ui.lineEditValueMin->setText(QString::number(settings.value(QStringLiteral("ColorBarValueMin")).toFloat(), 'g', 6));
    ui.lineEditValueMax->setText(QString::number(settings.value(QStringLiteral("ColorBarValueMax")).toFloat(), 'g', 6));
    ui.checkBoxAutoNumericalRange->setChecked(settings.value(QStringLiteral("AutoNumericalRange")).toBool());
    // Also when the box kept its state and so sent no change.
    HandleCheckBoxAutoNumericalRangeChanged();

    ui.SpinBoxSignificantFigure->setValue(settings.value(QStringLiteral("SignificantFigure")).toInt());
    ui.checkBoxUseScientificNotation->setChecked(settings.value(QStringLiteral("UseScientificNotation")).toBool());
    ui.comboBoxColorScheme->setCurrentIndex(IndexIn(settings.value(QStringLiteral("ColorBarMode")), SchemeCount, 0));
    ui.comboBoxColorMode->setCurrentIndex(settings.value(QStringLiteral("ColorSegementMode")).toInt() != 0 ? 1 : 0);
    ui.spinBoxSegement->setValue(settings.value(QStringLiteral("ColorSegement")).toInt());
    ui.checkBoxColorInversion->setChecked(settings.value(QStringLiteral("ColorInversion")).toBool());

    // The wanted button is checked in each branch, because setChecked(false) on the checked button
    // of an exclusive group has no effect.
    if (settings.value(QStringLiteral("ColorBarTitleTopLayout")).toBool())
        ui.radioButtonTitleTop->setChecked(true);
    else
        ui.radioButtonTitleBottom->setChecked(true);
    // The position in this array is the stored code: 0 left, 1 right, 2 top, 3 bottom. GetSettings
    // must write the same numbers.
    QRadioButton* const labelButtons[] = {ui.radioButtonLabelLeft, ui.radioButtonLabelRight, ui.radioButtonLabelTop,
                                          ui.radioButtonLableBottom};
    // A value without a label button falls back to the right, the fresh-map side.
    labelButtons[IndexIn(settings.value(QStringLiteral("ColorBarLabelLayout")), 4, 1)]->setChecked(true);
    if (settings.value(QStringLiteral("ColorBarVerticalLayout")).toBool())
        ui.radioButtonVertical->setChecked(true);
    else
        ui.radioButtonHorizontal->setChecked(true);
    // Runs once both label side and orientation are set, and settles pairs that do not fit: a
    // stored left side with a horizontal bar becomes bottom.
    UpdateLabelLayoutOptions();

    struct FontControls
    {
        const char* key;
        QFontComboBox* font;
        QSpinBox* size;
        QToolButton* bold;
        QToolButton* italic;
    };
    for (const FontControls& c : {FontControls{"ColorBarTitleFont", ui.fontComboBoxTitle, ui.spinBoxTitleFontSize,
                                               ui.toolButtonTitleB, ui.toolButtonTitleI},
                                  FontControls{"ColorBarLableFont", ui.fontComboBoxLable, ui.spinBoxLableFontSize,
                                               ui.toolButtonLableB, ui.toolButtonLableI}})
    {
        // Without a stored font this is a default QFont, which is the application's font.
        const QFont font = settings.value(QLatin1String(c.key)).value<QFont>();
        c.font->setCurrentFont(font);
        // A font sized in pixels has no point size; the box keeps its own then.
        if (font.pointSize() > 0)
            c.size->setValue(font.pointSize());
        // The button knows two states, so weights above 500 load as bold: a font of weight 600
        // comes back from GetSettings as QFont::Bold, 700. Likewise an oblique font loads as
        // italic and is saved as italic.
        c.bold->setChecked(font.weight() > 500);
        c.italic->setChecked(font.style() != QFont::StyleNormal);
    }

    ui.ComboBoxTitleColor->setCurrentColor(settings.value(QStringLiteral("ColorBarTitleColor")).value<QColor>());
    ui.comboBoxLableColor->setCurrentColor(settings.value(QStringLiteral("ColorBarLabelColor")).value<QColor>());
}

// Writes the controls into the caller's map and leaves its other keys alone. ColorBarAutoNumerical
// is among those, as the dialog reads that list but does not change it.
void MGColorBarSettingDialog::GetSettings(QVariantMap& settings) const
{
    const Ui_MGColorBarSettingDialog& ui = *m_ui;
    settings[QStringLiteral("ShowedPhysicalQuantity")] = ui.comboBoxShowedPhysicalQuantity->currentIndex();
    settings[QStringLiteral("TitleContent")] = ui.lineEditTitle->text();
    settings[QStringLiteral("ColorBarRelatedDisk")] = ui.checkBoxShowDisk->isChecked();
    settings[QStringLiteral("ColorBarRelatedBond")] = ui.checkBoxShowBond->isChecked();
    settings[QStringLiteral("ColorBarRelatedMovableLine")] = ui.checkBoxShowMovabeLine->isChecked();
    // Taken from the edits in automatic mode too, where they hold the automatic range. A limit
    // loaded as 1.2345678 was shown as 1.23457 and is saved as that.
    settings[QStringLiteral("ColorBarValueMin")] = ui.lineEditValueMin->text().toFloat();
    settings[QStringLiteral("ColorBarValueMax")] = ui.lineEditValueMax->text().toFloat();
    settings[QStringLiteral("AutoNumericalRange")] = ui.checkBoxAutoNumericalRange->isChecked();
    settings[QStringLiteral("SignificantFigure")] = ui.SpinBoxSignificantFigure->value();
    settings[QStringLiteral("UseScientificNotation")] = ui.checkBoxUseScientificNotation->isChecked();
    // This is the item index from 0, not the scheme code, and the inversion is saved under its own
    // key instead of as a sign.
    settings[QStringLiteral("ColorBarMode")] = ui.comboBoxColorScheme->currentIndex();
    settings[QStringLiteral("ColorSegementMode")] = ui.comboBoxColorMode->currentIndex();
    settings[QStringLiteral("ColorSegement")] = ui.spinBoxSegement->value();
    settings[QStringLiteral("ColorInversion")] = ui.checkBoxColorInversion->isChecked();
    settings[QStringLiteral("ColorBarVerticalLayout")] = ui.radioButtonVertical->isChecked();
    settings[QStringLiteral("ColorBarTitleTopLayout")] = ui.radioButtonTitleTop->isChecked();
    // Left is the default, so it needs no test; the codes match the order of labelButtons in
    // SetSettings.
    int labelLayout = 0;
    if (ui.radioButtonLableBottom->isChecked())
        labelLayout = 3;
    else if (ui.radioButtonLabelTop->isChecked())
        labelLayout = 2;
    else if (ui.radioButtonLabelRight->isChecked())
        labelLayout = 1;
    settings[QStringLiteral("ColorBarLabelLayout")] = labelLayout;

    auto fontOf = [](const QFontComboBox* combo, const QSpinBox* size, const QToolButton* bold,
                     const QToolButton* italic) {
        // The font box supplies the family, while weight, size and slant come from the other
        // controls. Setting a point size replaces a pixel size, so a font that was stored in
        // pixels is saved in points.
        QFont font = combo->currentFont();
        font.setWeight(bold->isChecked() ? QFont::Bold : QFont::Normal);
        font.setPointSize(size->value());
        font.setItalic(italic->isChecked());
        return font;
    };
    settings[QStringLiteral("ColorBarTitleFont")] =
        fontOf(ui.fontComboBoxTitle, ui.spinBoxTitleFontSize, ui.toolButtonTitleB, ui.toolButtonTitleI);
    settings[QStringLiteral("ColorBarLableFont")] =
        fontOf(ui.fontComboBoxLable, ui.spinBoxLableFontSize, ui.toolButtonLableB, ui.toolButtonLableI);
    settings[QStringLiteral("ColorBarTitleColor")] = ui.ComboBoxTitleColor->currentColor();
    settings[QStringLiteral("ColorBarLabelColor")] = ui.comboBoxLableColor->currentColor();
}
