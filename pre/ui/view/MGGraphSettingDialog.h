// MGGraphSettingDialog (pre-processor): the colour settings dialog of the pre-processor's view.
// A page list beside six pages edits the global styles of 25 display-settings keys: background,
// closed geometry and segments, the three line kinds, disks, bonds, the calculation area and
// the enlargement solver's initial disks. The form is its own; loading and saving walk its rows
// in the shared row table (CGraphSettingDialog). LoadSetting fills the controls, SaveSetting
// writes all 25 keys back (only after OK; the caller decides). Nothing is validated: every
// control holds only valid values. Each width is a slider (1–150) paired with a spin box
// (0.1–15), slider = spin × 10.
#pragma once

#include "CGraphSettingDialog.h"

#include <array>

class MGGraphSettingDialog : public CGraphSettingDialog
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

    const Form& Widgets() const { return m_form; }

private:
    // The page list, the six pages (each a scrolling page of plain forms or drawers) and the
    // OK/Cancel row.
    void BuildForm();
    void BuildBackgroundPage();
    void BuildGeometryPage();
    void BuildLinePage();
    void BuildDiskAndBondPages();
    void BuildAreaPage();
    void BuildButtons();
    // A width pair in the form (named as `sliderName` and `spinName`) as one row widget.
    QWidget* BuildWidthPair(WidthPair pair, const char* sliderName, const char* spinName);
    // The 25 keys in the order SaveSetting writes them.
    std::vector<Row> Rows() const;
    void ConnectInterlocks();
    void HandleGeoPolygonPlanChanged(int index);

    Form m_form;
};
