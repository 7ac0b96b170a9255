// CGraphSettingDialog: the shared pages of the form, the row table's loading and saving, and
// the behaviour of the shared controls.
#include "CGraphSettingDialog.h"

#include "ColorComboBox.h"
#include "DialogStyleSheet.h"
#include "DrawerWidget.h"
#include "GraphSettingParts.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVector3D>

using namespace GraphSettingParts;

// ---- the shared parts of the form ----

void Ui_GraphSettingCommon::BuildForm(QDialog* dialog, int width, int height)
{
    // The order of the calls is fixed. BuildFrame makes the list and the stack that the page
    // builders add to, each page's stack index is its turn in this sequence, and BuildButtons lays
    // out both widgets, so it comes last.
    BuildFrame(dialog, width, height);
    BuildBackgroundPage();
    BuildLinePage();
    BuildDiskAndBondPages();
    BuildMicroCrackPage();
    BuildCalculationAreaPage();
    BuildButtons(dialog);
}

// The six list texts stand in stack order, because FinishSetup shows the page whose index equals
// the chosen row. A page added, dropped or moved in BuildForm needs the same change here: "粘结单元"
// is row 3 and so needs the bond page at index 3.
void Ui_GraphSettingCommon::BuildFrame(QDialog* dialog, int width, int height)
{
    dialog->setObjectName(QStringLiteral("MGGraphSettingDialog"));
    dialog->resize(width, height);
    listWidget = Named(new QListWidget(dialog), "listWidget");
    SetUpPageList(listWidget,
                  {Tr("背景颜色"), Tr("线单元颜色"), Tr("颗粒颜色"), Tr("粘结单元"), Tr("微裂纹"), Tr("求解区域")});
    stackedWidget = Named(new QStackedWidget(dialog), "stackedWidget");
}

// The type combo is saved by index, so its item order is part of the stored settings: 0 is "纯色"
// and 1 is "渐变", the value CoupleBackgroundType tests for.
void Ui_GraphSettingCommon::BuildBackgroundPage()
{
    // FormPage sets this pointer to the new page's layout, so it is usable only after that call.
    QFormLayout* form = nullptr;
    QWidget* page = FormPage(stackedWidget, form);
    ComboBoxBackgroundType = Combo(page, "ComboBoxBackgroundType", {Tr("纯色"), Tr("渐变")});
    ComboBoxTopColor = Colours(page, "ComboBoxTopColor");
    ComboBoxBottomColor = Colours(page, "ComboBoxBottomColor");
    form->addRow(Tr("背景颜色（样式）"), ComboBoxBackgroundType);
    form->addRow(Tr("背景颜色（顶部）"), ComboBoxTopColor);
    form->addRow(Tr("背景颜色（底部）"), ComboBoxBottomColor);
    stackedWidget->addWidget(page);
}

// The combo is stored in the form and also returned, because it is not placed in a layout here;
// the calling page builder does that. Its index is the saved "DiskShow" value, so reordering the
// items changes what stored settings mean.
QComboBox* Ui_GraphSettingCommon::BuildDiskModeCombo(QWidget* page)
{
    ComboBoxShowDisk = Combo(page, "ComboBoxShowDisk", {Tr("实体"), Tr("空心圆"), Tr("隐藏")});
    return ComboBoxShowDisk;
}

// HandleShowBondChanged tests these positions by number: 0 and 2 are the filled modes, 2 and 3 the
// "粘结型" ones, 5 is "隐藏". The index is also the saved "BondShow" value. Like the disk combo, it is
// left for the caller to lay out.
QComboBox* Ui_GraphSettingCommon::BuildBondModeCombo(QWidget* page)
{
    ComboBoxShowBond = Combo(page, "ComboBoxShowBond",
                             {Tr("包络型-填充显示"), Tr("包络型-线框显示"), Tr("粘结型-填充显示"),
                              Tr("粘结型-线框显示"), Tr("连心型-线框显示"), Tr("隐藏")});
    return ComboBoxShowBond;
}

// Each group gets a widget of its own so that HandleShowBondChanged can disable or hide it, labels
// included, with one call. widgetShowBond is not made here; a program's BuildDiskAndBondPages has
// to set it before FinishSetup runs, which dereferences it.
void Ui_GraphSettingCommon::BuildBondPairs(QWidget* widthParent, QWidget* scaleParent)
{
    widgetBondLineWidth = Named(new QWidget(widthParent), "widgetBondLineWidth");
    auto* widthForm = new QFormLayout(widgetBondLineWidth);
    widthForm->setContentsMargins(0, 0, 0, 0);
    widthForm->addRow(Tr("线框宽度："), Pair(widgetBondLineWidth, QSliderBondLineWidth, "QSliderBondLineWidth",
                                             doubleSpinBoxBondLineWidth, "doubleSpinBoxBondLineWidth", 1000, 100.0));
    widgetBondScale = Named(new QWidget(scaleParent), "widgetBondScale");
    auto* scaleForm = new QFormLayout(widgetBondScale);
    scaleForm->setContentsMargins(0, 0, 0, 0);
    scaleForm->addRow(Tr("长度缩放系数："),
                      Pair(widgetBondScale, QSliderBondMode2ScaleLength, "QSliderBondMode2ScaleLength",
                           doubleSpinBoxBondMode2ScaleLength, "doubleSpinBoxBondMode2ScaleLength", 20, 2.0));
    scaleForm->addRow(Tr("宽度缩放系数："),
                      Pair(widgetBondScale, QSliderBondMode2ScaleWidth, "QSliderBondMode2ScaleWidth",
                           doubleSpinBoxBondMode2ScaleWidth, "doubleSpinBoxBondMode2ScaleWidth", 20, 2.0));
}

// The three crack kinds share one section layout, built by the lambda below; the size section
// holds two slider/spin pairs instead and is built by hand. The holder starts without a parent and
// goes to DrawerPage at the end, together with the four drawers in the order they are to appear.
void Ui_GraphSettingCommon::BuildMicroCrackPage()
{
    auto* crackHolder = new QWidget;
    // The combos come in as references to pointers, so the call fills the form's own fields while
    // returning the section's content for the drawer. The kind is put before both labels: "剪切裂纹"
    // gives "剪切裂纹显示：" and "剪切裂纹颜色：".
    auto crackSection = [&](const char* kind, QComboBox*& show, const char* showName, ColorComboBox*& colour,
                            const char* colourName) {
        QFormLayout* sectionForm = nullptr;
        QWidget* content = FormPage(crackHolder, sectionForm);
        show = Combo(content, showName, ShowHide());
        colour = Colours(content, colourName);
        sectionForm->addRow(Tr(kind) + Tr("显示："), show);
        sectionForm->addRow(Tr(kind) + Tr("颜色："), colour);
        return content;
    };
    DrawerWidgetOriginalMicroCrack =
        Drawer(crackHolder, "DrawerWidgetOriginalMicroCrack", "原生裂纹颜色",
               crackSection("原生裂纹", ComboBoxShowOriginalMicroCrack, "ComboBoxShowOriginalMicroCrack",
                            ComboBoxOriginalMicroCrackColor, "ComboBoxOriginalMicroCrackColor"));
    DrawerWidgetShearMicroCrack =
        Drawer(crackHolder, "DrawerWidgetShearMicroCrack", "剪切裂纹颜色",
               crackSection("剪切裂纹", ComboBoxShowShearMicroCrack, "ComboBoxShowShearMicroCrack",
                            ComboBoxShearMicroCrackColor, "ComboBoxShearMicroCrackColor"));
    DrawerWidgetTensileMicroCrack =
        Drawer(crackHolder, "DrawerWidgetTensileMicroCrack", "拉伸裂纹颜色",
               crackSection("拉伸裂纹", ComboBoxShowTensileMicroCrack, "ComboBoxShowTensileMicroCrack",
                            ComboBoxTensileMicroCrackColor, "ComboBoxTensileMicroCrackColor"));
    QFormLayout* sizeForm = nullptr;
    QWidget* sizeContent = FormPage(crackHolder, sizeForm);
    sizeForm->addRow(Tr("裂纹放大倍数："), Pair(sizeContent, QSliderScale, "QSliderScale", doubleSpinBoxScale,
                                                "doubleSpinBoxScale", 20, 2.0));
    sizeForm->addRow(Tr("裂纹线宽："), Pair(sizeContent, QSliderCrackWidth, "QSliderCrackWidth", doubleSpinCrackWidth,
                                            "doubleSpinCrackWidth", 150, 15.0));
    DrawerWidgetMicroCrackScale = Drawer(crackHolder, "DrawerWidgetMicroCrackScale", "裂纹尺寸", sizeContent);
    stackedWidget->addWidget(DrawerPage(stackedWidget,
                                        {DrawerWidgetOriginalMicroCrack, DrawerWidgetShearMicroCrack,
                                         DrawerWidgetTensileMicroCrack, DrawerWidgetMicroCrackScale},
                                        crackHolder));
}

// Added last, so it gets stack index 5. The show combo has to list "显示" first, since Shown rows
// take index 0 as true.
void Ui_GraphSettingCommon::BuildCalculationAreaPage()
{
    QFormLayout* form = nullptr;
    QWidget* page = FormPage(stackedWidget, form);
    ComboBoxShowCalculationArea = Combo(page, "ComboBoxShowCalculationArea", ShowHide());
    ComboBoxCalculationAreaLineColor = Colours(page, "ComboBoxCalculationAreaLineColor");
    form->addRow(Tr("计算区域显示："), ComboBoxShowCalculationArea);
    form->addRow(Tr("计算区域颜色："), ComboBoxCalculationAreaLineColor);
    form->addRow(Tr("计算区域线宽："),
                 Pair(page, QSliderCalculationAreaLineWidth, "QSliderCalculationAreaLineWidth",
                      doubleCalculationAreaLineWidth, "doubleCalculationAreaLineWidth", 150, 15.0));
    stackedWidget->addWidget(page);
}

// Builds the dialog's layout around the list and the stack, so both must exist already. The
// stretch ahead of the buttons keeps them at the right edge.
void Ui_GraphSettingCommon::BuildButtons(QDialog* dialog)
{
    dialog->setWindowTitle(Tr("颜色设置"));
    pushButtonApply = Named(new QPushButton(Tr("预览"), dialog), "pushButtonApply");
    pushButtonOk = Named(new QPushButton(Tr("确定"), dialog), "pushButtonOk");
    pushButtonCancel = Named(new QPushButton(Tr("取消"), dialog), "pushButtonCancel");
    auto* body = new QHBoxLayout;
    body->addWidget(listWidget);
    body->addWidget(stackedWidget);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(pushButtonApply);
    buttons->addWidget(pushButtonOk);
    buttons->addWidget(pushButtonCancel);
    auto* outer = new QVBoxLayout(dialog);
    outer->addLayout(body);
    outer->addLayout(buttons);
}

// ---- the dialog ----

CGraphSettingDialog::CGraphSettingDialog(QWidget* parent) : QDialog(parent) {}

CGraphSettingDialog::~CGraphSettingDialog() = default;

// The widget pointers are copied out of the form, so BuildForm must have run first or the rows
// would hold nulls. With no program rows the table has 3 + 1 + 1 + 14 = 19 entries. Keys are kept
// as bare char pointers, so those in the program's rows must outlive the dialog, as string
// literals do.
std::vector<CGraphSettingDialog::Row> CGraphSettingDialog::SharedRows(const Ui_GraphSettingCommon& ui,
                                                                      const std::vector<Row>& lineRows,
                                                                      const std::vector<Row>& diskColourRows,
                                                                      const std::vector<Row>& bondColourRows)
{
    using K = RowKind;
    std::vector<Row> rows = {{K::Index, "BackgroundType", ui.ComboBoxBackgroundType},
                             {K::Colour, "BackgroundTopColor", ui.ComboBoxTopColor},
                             {K::Colour, "BackgroundBottomColor", ui.ComboBoxBottomColor}};
    rows.insert(rows.end(), lineRows.begin(), lineRows.end());
    rows.push_back({K::Index, "DiskShow", ui.ComboBoxShowDisk});
    rows.insert(rows.end(), diskColourRows.begin(), diskColourRows.end());
    rows.push_back({K::Index, "BondShow", ui.ComboBoxShowBond});
    rows.insert(rows.end(), bondColourRows.begin(), bondColourRows.end());
    // Width and Factor rows carry a slider beside the spin box; the other kinds leave it null,
    // which is how SetUpRowTable finds the pairs to couple.
    const std::vector<Row> rest = {
        {K::Width, "BondLineWidth", ui.doubleSpinBoxBondLineWidth, ui.QSliderBondLineWidth},
        {K::Width, "BondScaleLength", ui.doubleSpinBoxBondMode2ScaleLength, ui.QSliderBondMode2ScaleLength},
        {K::Width, "BondScaleWidth", ui.doubleSpinBoxBondMode2ScaleWidth, ui.QSliderBondMode2ScaleWidth},
        {K::Shown, "OriginalMicroCrackShow", ui.ComboBoxShowOriginalMicroCrack},
        {K::Colour, "OriginalMicroCrackColor", ui.ComboBoxOriginalMicroCrackColor},
        {K::Shown, "ShearMicroCrackShow", ui.ComboBoxShowShearMicroCrack},
        {K::Colour, "ShearMicroCrackColor", ui.ComboBoxShearMicroCrackColor},
        {K::Shown, "TensileMicroCrackShow", ui.ComboBoxShowTensileMicroCrack},
        {K::Colour, "TensileMicroCrackColor", ui.ComboBoxTensileMicroCrackColor},
        {K::Factor, "CrackScale", ui.doubleSpinBoxScale, ui.QSliderScale},
        {K::Factor, "CrackLineWidth", ui.doubleSpinCrackWidth, ui.QSliderCrackWidth},
        {K::Shown, "CalculationAreaShow", ui.ComboBoxShowCalculationArea},
        {K::Colour, "CalculationAreaLineColor", ui.ComboBoxCalculationAreaLineColor},
        {K::Width, "CalculationAreaLineWidth", ui.doubleCalculationAreaLineWidth, ui.QSliderCalculationAreaLineWidth}};
    rows.insert(rows.end(), rest.begin(), rest.end());
    return rows;
}

// A slider marks the row's widget as a QDoubleSpinBox. The cast is unchecked, so a slider given to
// an Index, Shown or Colour row would treat a combo as a spin box.
void CGraphSettingDialog::SetUpRowTable(std::vector<Row> rows)
{
    m_rows = std::move(rows);
    ApplyFusionStyle(this);
    setStyleSheet(QLatin1String(kDialogStyleSheet));
    for (const Row& row : m_rows)
        if (row.slider != nullptr)
            CouplePair(row.slider, static_cast<QDoubleSpinBox*>(row.widget));
}

// The connection acts only when the index changes and does not set the state at the time of the
// call, so the caller has to bring about the first change itself, as FinishSetup does.
void CGraphSettingDialog::CoupleBackgroundType(QComboBox* backgroundType, ColorComboBox* bottomColour)
{
    connect(backgroundType, &QComboBox::currentIndexChanged, this,
            [bottomColour](int index) { bottomColour->setEnabled(index == 1); });
}

// Needs a fully built form. The form is kept by address, not copied, so it must live as long as
// the bond combo can still signal this dialog.
void CGraphSettingDialog::FinishSetup(const Ui_GraphSettingCommon& ui, std::vector<Row> rows)
{
    // Set before anything below can run HandleShowBondChanged, which reads the form through this
    // pointer.
    m_common = &ui;
    SetUpRowTable(std::move(rows));
    connect(ui.listWidget, &QListWidget::currentRowChanged, ui.stackedWidget, &QStackedWidget::setCurrentIndex);
    CoupleBackgroundType(ui.ComboBoxBackgroundType, ui.ComboBoxBottomColor);
    connect(ui.ComboBoxShowBond, &QComboBox::currentIndexChanged, this, &CGraphSettingDialog::HandleShowBondChanged);
    // Signal to signal: the click is passed on as ApplySetting and the dialog stays open.
    connect(ui.pushButtonApply, &QPushButton::clicked, this, &CGraphSettingDialog::ApplySetting);
    connect(ui.pushButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui.pushButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    // A combo already at 0 emits nothing when set to 0, which would leave the bottom colour
    // enabled. Going to 1 and back to 0 makes sure the last signal carries 0 and disables it.
    ui.ComboBoxBackgroundType->setCurrentIndex(1);
    ui.ComboBoxBackgroundType->setCurrentIndex(0);
    ui.ComboBoxShowBond->setCurrentIndex(0);
    // Called directly for the same reason: if the combo already stood at 0, the line above emitted
    // nothing.
    HandleShowBondChanged(0);
    // Has to follow the list's connection above, through which it also turns the stack to page 3.
    ui.listWidget->setCurrentRow(3);
}

// The search covers the whole child tree, so a program's own colour combos are reached too. Combos
// created after this call are not, so call it once the form is built.
void CGraphSettingDialog::SetPrompt(IPrompt* prompt)
{
    for (ColorComboBox* combo : findChildren<ColorComboBox*>())
        combo->SetPrompt(prompt);
}

// Mode 1 enables the width and hides the scales, mode 2 disables the width and shows the scales,
// mode 3 offers both, mode 4 the width alone. Mode 5 disables widgetShowBond and everything inside
// it. It runs on user choices and also when LoadSetting changes the bond combo, so the groups
// follow loaded data.
void CGraphSettingDialog::HandleShowBondChanged(int index)
{
    m_common->widgetBondLineWidth->setEnabled(index != 0 && index != 2);
    m_common->widgetShowBond->setEnabled(index != 5);
    m_common->widgetBondScale->setVisible(index == 2 || index == 3);
}

// Setting a widget emits its change signals, so the couplings made during setup run while the rows
// load.
void CGraphSettingDialog::LoadSetting(const QVariantMap& s)
{
    for (const Row& row : m_rows)
    {
        // value() does not insert a missing key but gives an invalid QVariant, which the
        // conversions below turn into their defaults.
        const QVariant value = s.value(QLatin1String(row.key));
        // There is no default label, so compilers that check enum switches can point out a new
        // RowKind; SaveSetting needs the matching case.
        switch (row.kind)
        {
        case RowKind::Index: static_cast<QComboBox*>(row.widget)->setCurrentIndex(value.toInt()); break;
        // Index 0 is "显示", so true selects 0. A missing key reads as false and selects 1, hidden.
        case RowKind::Shown: static_cast<QComboBox*>(row.widget)->setCurrentIndex(value.toBool() ? 0 : 1); break;
        case RowKind::Colour: static_cast<ColorComboBox*>(row.widget)->setCurrentColor(value.value<QVector3D>()); break;
        case RowKind::Width:
        case RowKind::Factor:
            SetPairValue(static_cast<QDoubleSpinBox*>(row.widget), row.slider, value.toDouble());
            break;
        }
    }
}

// Writes just the keys in the table and leaves other entries of the map alone, so a view can pass
// in its full settings map.
void CGraphSettingDialog::SaveSetting(QVariantMap& s) const
{
    for (const Row& row : m_rows)
    {
        // operator[] inserts the key if it is absent; the assignment below then sets both the
        // value and its stored type.
        QVariant& value = s[QLatin1String(row.key)];
        switch (row.kind)
        {
        case RowKind::Index: value = static_cast<const QComboBox*>(row.widget)->currentIndex(); break;
        case RowKind::Shown: value = static_cast<const QComboBox*>(row.widget)->currentIndex() == 0; break;
        case RowKind::Colour: value = static_cast<const ColorComboBox*>(row.widget)->currentColorVector3D(); break;
        // The cast makes the map hold a float, where Factor below stores a double. This is the one
        // difference between the two kinds.
        case RowKind::Width: value = static_cast<float>(static_cast<const QDoubleSpinBox*>(row.widget)->value()); break;
        case RowKind::Factor: value = static_cast<const QDoubleSpinBox*>(row.widget)->value(); break;
        }
    }
}
