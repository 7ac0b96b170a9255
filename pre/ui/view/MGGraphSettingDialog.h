// MGGraphSettingDialog (pre-processor): the colour settings dialog of the pre-processor's view.
// A page list beside six pages edits the global styles of 25 display-settings keys: background,
// closed geometry and segments, the three line kinds, disks, bonds, the calculation area and
// the enlargement solver's initial disks. LoadSetting fills the controls, SaveSetting writes all
// 25 keys back (only after OK; the caller decides). Nothing is validated: every control holds
// only valid values. Each width is a slider (1–150) paired with a spin box (0.1–15), slider =
// spin × 10.
#pragma once

#include <QDialog>
#include <QVariantMap>

#include <array>

class ColorComboBox;
class IPrompt;
class QComboBox;
class QDoubleSpinBox;
class QListWidget;
class QPushButton;
class QSlider;
class QStackedWidget;

class MGGraphSettingDialog : public QDialog
{
    Q_OBJECT

public:
    enum WidthPair
    {
        GeoLine,
        Segment,
        FixedLine,
        MovableLine,
        RockBolt,
        CalculationAreaLine,
        WidthPairCount
    };
    struct Width
    {
        QSlider* slider = nullptr;
        QDoubleSpinBox* spin = nullptr;
    };
    struct Form
    {
        QListWidget* listWidget = nullptr;
        QStackedWidget* stackedWidget = nullptr;
        QPushButton* pushButtonOk = nullptr;
        QPushButton* pushButtonCancel = nullptr;
        QComboBox* ComboBoxBackgroundType = nullptr;
        QComboBox* comboBoxGeoPolygonPlan = nullptr;
        ColorComboBox* ComboBoxTopColor = nullptr;
        ColorComboBox* ComboBoxBottomColor = nullptr;
        ColorComboBox* ComboBoxGeoFaceColor = nullptr;
        ColorComboBox* ComboBoxGeoLineColor = nullptr;
        ColorComboBox* ComboBoxSegmentColor = nullptr;
        ColorComboBox* ComboBoxUnSelectFixedLineColor = nullptr;
        ColorComboBox* ComboBoxSelectFixedLineColor = nullptr;
        ColorComboBox* ComboBoxUnSelectMovableLineColor = nullptr;
        ColorComboBox* ComboBoxSelectMovableLineColor = nullptr;
        ColorComboBox* ComboBoxUnSelectRockBoltColor = nullptr;
        ColorComboBox* ComboBoxSelectRockBoltColor = nullptr;
        ColorComboBox* ComboBoxUnSelectDiskColor = nullptr;
        ColorComboBox* ComboBoxSelectDiskColor = nullptr;
        ColorComboBox* ComboBoxUnSelectBondColor = nullptr;
        ColorComboBox* ComboBoxSelectBondColor = nullptr;
        ColorComboBox* ComboBoxCalculationAreaLineColor = nullptr;
        ColorComboBox* ComboBoxInitialDiskColor = nullptr;
        std::array<Width, WidthPairCount> widths;
    };

    explicit MGGraphSettingDialog(QWidget* parent = nullptr);
    ~MGGraphSettingDialog() override;

    // The colour combos' "other colour" chooser asks through this prompt (not owned).
    void SetPrompt(IPrompt* prompt);
    void LoadSetting(const QVariantMap& settings);
    void SaveSetting(QVariantMap& settings) const;

    const Form& Widgets() const { return m_form; }

private:
    void BuildForm();
    void ConnectInterlocks();
    void HandleBackgroundTypeChanged(int index);
    void HandleGeoPolygonPlanChanged(int index);
    void HandleSliderMoved(WidthPair pair, int value);
    void HandleSpinChanged(WidthPair pair, double value);

    Form m_form;
};
