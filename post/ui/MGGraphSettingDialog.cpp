// MGGraphSettingDialog (post-processor): behaviour, loading and saving of the form.
#include "MGGraphSettingDialog.h"

#include "ColorComboBox.h"
#include "DialogStyleSheet.h"
#include "GraphSettingParts.h"
#include "Ui_MGGraphSettingDialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QVector3D>

using GraphSettingParts::CouplePair;
using GraphSettingParts::SetPairValue;

namespace
{
int ShowIndex(const QVariantMap& settings, const char* key)
{
    return settings.value(QLatin1String(key)).toBool() ? 0 : 1;
}

QVector3D Colour(const QVariantMap& settings, const char* key)
{
    return settings.value(QLatin1String(key)).value<QVector3D>();
}

double Number(const QVariantMap& settings, const char* key) { return settings.value(QLatin1String(key)).toDouble(); }

int Index(const QVariantMap& settings, const char* key) { return settings.value(QLatin1String(key)).toInt(); }
} // namespace

MGGraphSettingDialog::MGGraphSettingDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui_MGGraphSettingDialog>())
{
    Ui_MGGraphSettingDialog& ui = *m_ui;
    ui.setupUi(this);
    ApplyFusionStyle(this);
    setStyleSheet(QLatin1String(GraphSettingParts::kDialogStyleSheet));

    connect(ui.listWidget, &QListWidget::currentRowChanged, ui.stackedWidget, &QStackedWidget::setCurrentIndex);
    connect(ui.ComboBoxBackgroundType, &QComboBox::currentIndexChanged, this,
            &MGGraphSettingDialog::HandleBackgroundTypeChanged);
    connect(ui.ComboBoxShowBond, &QComboBox::currentIndexChanged, this, &MGGraphSettingDialog::HandleShowBondChanged);
    CouplePair(ui.QSliderFixedLineWidth, ui.doubleSpinBoxFixedLineWidth);
    CouplePair(ui.QSliderMovableLineWidth, ui.doubleSpinBoxMovableLineWidth);
    CouplePair(ui.QSliderRockBoltWidth, ui.doubleSpinBoxRockBoltWidth);
    CouplePair(ui.QSliderSelectLineWidth, ui.doubleSpinBoxSelectLineWidth);
    CouplePair(ui.QSliderSelectRectWidth, ui.doubleSpinBoxSelectRectWidth);
    CouplePair(ui.QSliderCutLineWidth, ui.doubleSpinBoxCutLineWidth);
    CouplePair(ui.QSliderBondLineWidth, ui.doubleSpinBoxBondLineWidth);
    CouplePair(ui.QSliderBondMode2ScaleLength, ui.doubleSpinBoxBondMode2ScaleLength);
    CouplePair(ui.QSliderBondMode2ScaleWidth, ui.doubleSpinBoxBondMode2ScaleWidth);
    CouplePair(ui.QSliderScale, ui.doubleSpinBoxScale);
    CouplePair(ui.QSliderCrackWidth, ui.doubleSpinCrackWidth);
    CouplePair(ui.QSliderCalculationAreaLineWidth, ui.doubleCalculationAreaLineWidth);
    connect(ui.pushButtonApply, &QPushButton::clicked, this, &MGGraphSettingDialog::ApplySetting);
    connect(ui.pushButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui.pushButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The bottom colour starts disabled; bond mode 0 starts with the width group disabled and
    // the scale group hidden.
    ui.ComboBoxBackgroundType->setCurrentIndex(1);
    ui.ComboBoxBackgroundType->setCurrentIndex(0);
    ui.ComboBoxShowBond->setCurrentIndex(0);
    HandleShowBondChanged(0);
    ui.listWidget->setCurrentRow(3);
}

MGGraphSettingDialog::~MGGraphSettingDialog() = default;

void MGGraphSettingDialog::SetPrompt(IPrompt* prompt)
{
    for (ColorComboBox* combo : findChildren<ColorComboBox*>())
        combo->SetPrompt(prompt);
}

void MGGraphSettingDialog::HandleBackgroundTypeChanged(int index) { m_ui->ComboBoxBottomColor->setEnabled(index == 1); }

void MGGraphSettingDialog::HandleShowBondChanged(int index)
{
    m_ui->widgetBondLineWidth->setEnabled(index != 0 && index != 2);
    m_ui->widgetShowBond->setEnabled(index != 5);
    m_ui->widgetBondScale->setVisible(index == 2 || index == 3);
}

void MGGraphSettingDialog::LoadSetting(const QVariantMap& s)
{
    Ui_MGGraphSettingDialog& ui = *m_ui;
    ui.ComboBoxBackgroundType->setCurrentIndex(Index(s, "BackgroundType"));
    ui.ComboBoxTopColor->setCurrentColor(Colour(s, "BackgroundTopColor"));
    ui.ComboBoxBottomColor->setCurrentColor(Colour(s, "BackgroundBottomColor"));

    ui.ComboBoxShowFixedLine->setCurrentIndex(ShowIndex(s, "FixedLineShow"));
    ui.ComboBoxFixedLineUnSelectColor->setCurrentColor(Colour(s, "FixedLineUnSelectColor"));
    ui.ComboBoxFixedLineSelectColor->setCurrentColor(Colour(s, "FixedLineSelectColor"));
    SetPairValue(ui.doubleSpinBoxFixedLineWidth, ui.QSliderFixedLineWidth, Number(s, "FixedLineWidth"));
    ui.ComboBoxShowMovableLine->setCurrentIndex(ShowIndex(s, "MovableLineShow"));
    ui.ComboBoxMovableLineUnSelectColor->setCurrentColor(Colour(s, "MovableLineUnSelectColor"));
    ui.ComboBoxMovableLineSelectColor->setCurrentColor(Colour(s, "MovableLineSelectColor"));
    SetPairValue(ui.doubleSpinBoxMovableLineWidth, ui.QSliderMovableLineWidth, Number(s, "MovableLineWidth"));
    ui.ComboBoxShowBolt->setCurrentIndex(ShowIndex(s, "BoltShow"));
    ui.ComboBoxBoltUnSelectColor->setCurrentColor(Colour(s, "BoltUnSelectColor"));
    ui.ComboBoxBoltSelectColor->setCurrentColor(Colour(s, "BoltSelectColor"));
    SetPairValue(ui.doubleSpinBoxRockBoltWidth, ui.QSliderRockBoltWidth, Number(s, "BoltLineWidth"));
    ui.ComboBoxSelectLineColor->setCurrentColor(Colour(s, "SelectLineColor"));
    SetPairValue(ui.doubleSpinBoxSelectLineWidth, ui.QSliderSelectLineWidth, Number(s, "SelectLineWidth"));
    ui.ComboBoxSelectRectColor->setCurrentColor(Colour(s, "SelectRectColor"));
    SetPairValue(ui.doubleSpinBoxSelectRectWidth, ui.QSliderSelectRectWidth, Number(s, "SelectRectWidth"));
    ui.ComboBoxCutLineColor->setCurrentColor(Colour(s, "CutLineColor"));
    SetPairValue(ui.doubleSpinBoxCutLineWidth, ui.QSliderCutLineWidth, Number(s, "CutLineWidth"));

    ui.ComboBoxShowDisk->setCurrentIndex(Index(s, "DiskShow"));
    ui.ComboBoxDiskUnSelectColor->setCurrentColor(Colour(s, "DiskUnSelectColor"));
    ui.ComboBoxDiskSelectColor->setCurrentColor(Colour(s, "DiskSelectColor"));

    ui.ComboBoxShowBond->setCurrentIndex(Index(s, "BondShow"));
    ui.ComboBoxBondUnSelectColor->setCurrentColor(Colour(s, "BondUnSelectColor"));
    ui.ComboBoxBondSelectColor->setCurrentColor(Colour(s, "BondSelectColor"));
    SetPairValue(ui.doubleSpinBoxBondLineWidth, ui.QSliderBondLineWidth, Number(s, "BondLineWidth"));
    SetPairValue(ui.doubleSpinBoxBondMode2ScaleLength, ui.QSliderBondMode2ScaleLength, Number(s, "BondScaleLength"));
    SetPairValue(ui.doubleSpinBoxBondMode2ScaleWidth, ui.QSliderBondMode2ScaleWidth, Number(s, "BondScaleWidth"));

    ui.ComboBoxShowOriginalMicroCrack->setCurrentIndex(ShowIndex(s, "OriginalMicroCrackShow"));
    ui.ComboBoxOriginalMicroCrackColor->setCurrentColor(Colour(s, "OriginalMicroCrackColor"));
    ui.ComboBoxShowShearMicroCrack->setCurrentIndex(ShowIndex(s, "ShearMicroCrackShow"));
    ui.ComboBoxShearMicroCrackColor->setCurrentColor(Colour(s, "ShearMicroCrackColor"));
    ui.ComboBoxShowTensileMicroCrack->setCurrentIndex(ShowIndex(s, "TensileMicroCrackShow"));
    ui.ComboBoxTensileMicroCrackColor->setCurrentColor(Colour(s, "TensileMicroCrackColor"));
    SetPairValue(ui.doubleSpinBoxScale, ui.QSliderScale, Number(s, "CrackScale"));
    SetPairValue(ui.doubleSpinCrackWidth, ui.QSliderCrackWidth, Number(s, "CrackLineWidth"));

    ui.ComboBoxShowCalculationArea->setCurrentIndex(ShowIndex(s, "CalculationAreaShow"));
    ui.ComboBoxCalculationAreaLineColor->setCurrentColor(Colour(s, "CalculationAreaLineColor"));
    SetPairValue(ui.doubleCalculationAreaLineWidth, ui.QSliderCalculationAreaLineWidth,
                 Number(s, "CalculationAreaLineWidth"));
}

void MGGraphSettingDialog::SaveSetting(QVariantMap& s) const
{
    const Ui_MGGraphSettingDialog& ui = *m_ui;
    auto shown = [](const QComboBox* combo) { return combo->currentIndex() == 0; };
    auto width = [](const QDoubleSpinBox* spin) { return static_cast<float>(spin->value()); };
    s[QStringLiteral("BackgroundType")] = ui.ComboBoxBackgroundType->currentIndex();
    s[QStringLiteral("BackgroundTopColor")] = ui.ComboBoxTopColor->currentColorVector3D();
    s[QStringLiteral("BackgroundBottomColor")] = ui.ComboBoxBottomColor->currentColorVector3D();

    s[QStringLiteral("FixedLineShow")] = shown(ui.ComboBoxShowFixedLine);
    s[QStringLiteral("FixedLineUnSelectColor")] = ui.ComboBoxFixedLineUnSelectColor->currentColorVector3D();
    s[QStringLiteral("FixedLineSelectColor")] = ui.ComboBoxFixedLineSelectColor->currentColorVector3D();
    s[QStringLiteral("FixedLineWidth")] = width(ui.doubleSpinBoxFixedLineWidth);
    s[QStringLiteral("MovableLineShow")] = shown(ui.ComboBoxShowMovableLine);
    s[QStringLiteral("MovableLineUnSelectColor")] = ui.ComboBoxMovableLineUnSelectColor->currentColorVector3D();
    s[QStringLiteral("MovableLineSelectColor")] = ui.ComboBoxMovableLineSelectColor->currentColorVector3D();
    s[QStringLiteral("MovableLineWidth")] = width(ui.doubleSpinBoxMovableLineWidth);
    s[QStringLiteral("BoltShow")] = shown(ui.ComboBoxShowBolt);
    s[QStringLiteral("BoltUnSelectColor")] = ui.ComboBoxBoltUnSelectColor->currentColorVector3D();
    s[QStringLiteral("BoltSelectColor")] = ui.ComboBoxBoltSelectColor->currentColorVector3D();
    s[QStringLiteral("BoltLineWidth")] = width(ui.doubleSpinBoxRockBoltWidth);
    s[QStringLiteral("SelectLineColor")] = ui.ComboBoxSelectLineColor->currentColorVector3D();
    s[QStringLiteral("SelectLineWidth")] = width(ui.doubleSpinBoxSelectLineWidth);
    s[QStringLiteral("SelectRectColor")] = ui.ComboBoxSelectRectColor->currentColorVector3D();
    s[QStringLiteral("SelectRectWidth")] = width(ui.doubleSpinBoxSelectRectWidth);
    s[QStringLiteral("CutLineColor")] = ui.ComboBoxCutLineColor->currentColorVector3D();
    s[QStringLiteral("CutLineWidth")] = width(ui.doubleSpinBoxCutLineWidth);

    s[QStringLiteral("DiskShow")] = ui.ComboBoxShowDisk->currentIndex();
    s[QStringLiteral("DiskUnSelectColor")] = ui.ComboBoxDiskUnSelectColor->currentColorVector3D();
    s[QStringLiteral("DiskSelectColor")] = ui.ComboBoxDiskSelectColor->currentColorVector3D();

    s[QStringLiteral("BondShow")] = ui.ComboBoxShowBond->currentIndex();
    s[QStringLiteral("BondUnSelectColor")] = ui.ComboBoxBondUnSelectColor->currentColorVector3D();
    s[QStringLiteral("BondSelectColor")] = ui.ComboBoxBondSelectColor->currentColorVector3D();
    s[QStringLiteral("BondLineWidth")] = width(ui.doubleSpinBoxBondLineWidth);
    s[QStringLiteral("BondScaleLength")] = width(ui.doubleSpinBoxBondMode2ScaleLength);
    s[QStringLiteral("BondScaleWidth")] = width(ui.doubleSpinBoxBondMode2ScaleWidth);

    s[QStringLiteral("OriginalMicroCrackShow")] = shown(ui.ComboBoxShowOriginalMicroCrack);
    s[QStringLiteral("OriginalMicroCrackColor")] = ui.ComboBoxOriginalMicroCrackColor->currentColorVector3D();
    s[QStringLiteral("ShearMicroCrackShow")] = shown(ui.ComboBoxShowShearMicroCrack);
    s[QStringLiteral("ShearMicroCrackColor")] = ui.ComboBoxShearMicroCrackColor->currentColorVector3D();
    s[QStringLiteral("TensileMicroCrackShow")] = shown(ui.ComboBoxShowTensileMicroCrack);
    s[QStringLiteral("TensileMicroCrackColor")] = ui.ComboBoxTensileMicroCrackColor->currentColorVector3D();
    s[QStringLiteral("CrackScale")] = ui.doubleSpinBoxScale->value();
    s[QStringLiteral("CrackLineWidth")] = ui.doubleSpinCrackWidth->value();

    s[QStringLiteral("CalculationAreaShow")] = shown(ui.ComboBoxShowCalculationArea);
    s[QStringLiteral("CalculationAreaLineColor")] = ui.ComboBoxCalculationAreaLineColor->currentColorVector3D();
    s[QStringLiteral("CalculationAreaLineWidth")] = width(ui.doubleCalculationAreaLineWidth);
}
