// MGGraphSettingDialog (solver): behaviour, loading and saving of the form.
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
} // namespace

MGGraphSettingDialog::MGGraphSettingDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui_MGGraphSettingDialog>())
{
    m_ui->setupUi(this);
    ApplyFusionStyle(this);
    setStyleSheet(QLatin1String(GraphSettingParts::kDialogStyleSheet));
    ConnectControls();
    m_ui->ComboBoxBackgroundType->setCurrentIndex(1);
    m_ui->ComboBoxBackgroundType->setCurrentIndex(0);
    m_ui->ComboBoxShowBond->setCurrentIndex(0);
    HandleShowBondChanged(0);
    m_ui->listWidget->setCurrentRow(3);
}

MGGraphSettingDialog::~MGGraphSettingDialog() = default;

void MGGraphSettingDialog::ConnectControls()
{
    Ui_MGGraphSettingDialog& ui = *m_ui;
    connect(ui.listWidget, &QListWidget::currentRowChanged, ui.stackedWidget, &QStackedWidget::setCurrentIndex);
    connect(ui.ComboBoxBackgroundType, &QComboBox::currentIndexChanged, this,
            &MGGraphSettingDialog::HandleBackgroundTypeChanged);
    connect(ui.ComboBoxShowBond, &QComboBox::currentIndexChanged, this, &MGGraphSettingDialog::HandleShowBondChanged);
    CouplePair(ui.QSliderFixedLineWidth, ui.doubleSpinBoxFixedLineWidth);
    CouplePair(ui.QSliderMovableLineWidth, ui.doubleSpinBoxMovableLineWidth);
    CouplePair(ui.QSliderRockBoltWidth, ui.doubleSpinBoxRockBoltWidth);
    CouplePair(ui.QSliderBondLineWidth, ui.doubleSpinBoxBondLineWidth);
    CouplePair(ui.QSliderBondMode2ScaleLength, ui.doubleSpinBoxBondMode2ScaleLength);
    CouplePair(ui.QSliderBondMode2ScaleWidth, ui.doubleSpinBoxBondMode2ScaleWidth);
    CouplePair(ui.QSliderScale, ui.doubleSpinBoxScale);
    CouplePair(ui.QSliderCrackWidth, ui.doubleSpinCrackWidth);
    CouplePair(ui.QSliderCalculationAreaLineWidth, ui.doubleCalculationAreaLineWidth);
    connect(ui.pushButtonApply, &QPushButton::clicked, this, &MGGraphSettingDialog::ApplySetting);
    connect(ui.pushButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui.pushButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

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
    auto number = [&s](const char* key) { return s.value(QLatin1String(key)).toDouble(); };
    ui.ComboBoxBackgroundType->setCurrentIndex(s.value(QStringLiteral("BackgroundType")).toInt());
    ui.ComboBoxTopColor->setCurrentColor(Colour(s, "BackgroundTopColor"));
    ui.ComboBoxBottomColor->setCurrentColor(Colour(s, "BackgroundBottomColor"));
    ui.ComboBoxShowFixedLine->setCurrentIndex(ShowIndex(s, "FixedLineShow"));
    ui.ComboBoxShowFixedLineVert->setCurrentIndex(ShowIndex(s, "FixedLineVertShow"));
    ui.ComboBoxFixedLineColor->setCurrentColor(Colour(s, "FixedLineColor"));
    SetPairValue(ui.doubleSpinBoxFixedLineWidth, ui.QSliderFixedLineWidth, number("FixedLineWidth"));
    ui.ComboBoxShowMovableLine->setCurrentIndex(ShowIndex(s, "MovableLineShow"));
    ui.ComboBoxShowMovableLineVert->setCurrentIndex(ShowIndex(s, "MovableLineVertShow"));
    ui.ComboBoxMovableLineColor->setCurrentColor(Colour(s, "MovableLineColor"));
    SetPairValue(ui.doubleSpinBoxMovableLineWidth, ui.QSliderMovableLineWidth, number("MovableLineWidth"));
    ui.ComboBoxShowBolt->setCurrentIndex(ShowIndex(s, "BoltShow"));
    ui.ComboBoxShowBoltVert->setCurrentIndex(ShowIndex(s, "BoltVertShow"));
    ui.ComboBoxBoltColor->setCurrentColor(Colour(s, "BoltColor"));
    SetPairValue(ui.doubleSpinBoxRockBoltWidth, ui.QSliderRockBoltWidth, number("BoltLineWidth"));
    ui.ComboBoxShowDisk->setCurrentIndex(s.value(QStringLiteral("DiskShow")).toInt());
    ui.ComboBoxDiskColor->setCurrentColor(Colour(s, "DiskColor"));
    ui.ComboBoxShowBond->setCurrentIndex(s.value(QStringLiteral("BondShow")).toInt());
    ui.ComboBoxBondColor->setCurrentColor(Colour(s, "BondColor"));
    SetPairValue(ui.doubleSpinBoxBondLineWidth, ui.QSliderBondLineWidth, number("BondLineWidth"));
    SetPairValue(ui.doubleSpinBoxBondMode2ScaleLength, ui.QSliderBondMode2ScaleLength, number("BondScaleLength"));
    SetPairValue(ui.doubleSpinBoxBondMode2ScaleWidth, ui.QSliderBondMode2ScaleWidth, number("BondScaleWidth"));
    ui.ComboBoxShowOriginalMicroCrack->setCurrentIndex(ShowIndex(s, "OriginalMicroCrackShow"));
    ui.ComboBoxOriginalMicroCrackColor->setCurrentColor(Colour(s, "OriginalMicroCrackColor"));
    ui.ComboBoxShowShearMicroCrack->setCurrentIndex(ShowIndex(s, "ShearMicroCrackShow"));
    ui.ComboBoxShearMicroCrackColor->setCurrentColor(Colour(s, "ShearMicroCrackColor"));
    ui.ComboBoxShowTensileMicroCrack->setCurrentIndex(ShowIndex(s, "TensileMicroCrackShow"));
    ui.ComboBoxTensileMicroCrackColor->setCurrentColor(Colour(s, "TensileMicroCrackColor"));
    SetPairValue(ui.doubleSpinCrackWidth, ui.QSliderCrackWidth, number("CrackLineWidth"));
    SetPairValue(ui.doubleSpinBoxScale, ui.QSliderScale, number("CrackScale"));
    ui.ComboBoxShowCalculationArea->setCurrentIndex(ShowIndex(s, "CalculationAreaShow"));
    ui.ComboBoxCalculationAreaLineColor->setCurrentColor(Colour(s, "CalculationAreaLineColor"));
    SetPairValue(ui.doubleCalculationAreaLineWidth, ui.QSliderCalculationAreaLineWidth,
                 number("CalculationAreaLineWidth"));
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
    s[QStringLiteral("FixedLineVertShow")] = shown(ui.ComboBoxShowFixedLineVert);
    s[QStringLiteral("FixedLineColor")] = ui.ComboBoxFixedLineColor->currentColorVector3D();
    s[QStringLiteral("FixedLineWidth")] = width(ui.doubleSpinBoxFixedLineWidth);
    s[QStringLiteral("MovableLineShow")] = shown(ui.ComboBoxShowMovableLine);
    s[QStringLiteral("MovableLineVertShow")] = shown(ui.ComboBoxShowMovableLineVert);
    s[QStringLiteral("MovableLineColor")] = ui.ComboBoxMovableLineColor->currentColorVector3D();
    s[QStringLiteral("MovableLineWidth")] = width(ui.doubleSpinBoxMovableLineWidth);
    s[QStringLiteral("BoltShow")] = shown(ui.ComboBoxShowBolt);
    s[QStringLiteral("BoltVertShow")] = shown(ui.ComboBoxShowBoltVert);
    s[QStringLiteral("BoltColor")] = ui.ComboBoxBoltColor->currentColorVector3D();
    s[QStringLiteral("BoltLineWidth")] = width(ui.doubleSpinBoxRockBoltWidth);
    s[QStringLiteral("DiskShow")] = ui.ComboBoxShowDisk->currentIndex();
    s[QStringLiteral("DiskColor")] = ui.ComboBoxDiskColor->currentColorVector3D();
    s[QStringLiteral("BondShow")] = ui.ComboBoxShowBond->currentIndex();
    s[QStringLiteral("BondColor")] = ui.ComboBoxBondColor->currentColorVector3D();
    s[QStringLiteral("BondLineWidth")] = width(ui.doubleSpinBoxBondLineWidth);
    s[QStringLiteral("BondScaleLength")] = width(ui.doubleSpinBoxBondMode2ScaleLength);
    s[QStringLiteral("BondScaleWidth")] = width(ui.doubleSpinBoxBondMode2ScaleWidth);
    s[QStringLiteral("OriginalMicroCrackShow")] = shown(ui.ComboBoxShowOriginalMicroCrack);
    s[QStringLiteral("OriginalMicroCrackColor")] = ui.ComboBoxOriginalMicroCrackColor->currentColorVector3D();
    s[QStringLiteral("ShearMicroCrackShow")] = shown(ui.ComboBoxShowShearMicroCrack);
    s[QStringLiteral("ShearMicroCrackColor")] = ui.ComboBoxShearMicroCrackColor->currentColorVector3D();
    s[QStringLiteral("TensileMicroCrackShow")] = shown(ui.ComboBoxShowTensileMicroCrack);
    s[QStringLiteral("TensileMicroCrackColor")] = ui.ComboBoxTensileMicroCrackColor->currentColorVector3D();
    s[QStringLiteral("CrackLineWidth")] = ui.doubleSpinCrackWidth->value();
    s[QStringLiteral("CrackScale")] = ui.doubleSpinBoxScale->value();
    s[QStringLiteral("CalculationAreaShow")] = shown(ui.ComboBoxShowCalculationArea);
    s[QStringLiteral("CalculationAreaLineWidth")] = width(ui.doubleCalculationAreaLineWidth);
    s[QStringLiteral("CalculationAreaLineColor")] = ui.ComboBoxCalculationAreaLineColor->currentColorVector3D();
}
