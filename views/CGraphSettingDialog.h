// CGraphSettingDialog: the display-settings dialog "颜色设置" of the solver's and the
// post-processor's views, built from a table of rows.
//
// A program's form (its Ui_MGGraphSettingDialog) derives from Ui_GraphSettingCommon, which
// holds and builds what both forms share: the page list, the background, micro-crack and
// calculation-area pages, the disk and bond mode combos, the bond width and scale pairs and the
// preview/OK/Cancel row. A program's dialog hands FinishSetup its rows (one per key: the widget,
// how it reads and writes the key); LoadSetting and SaveSetting walk them in order, and every
// pair in them is coupled. The pre-processor's dialog builds its own form (other pages, no
// preview) and hands its rows to SetUpRowTable alone. Calling order: construct, LoadSetting(map),
// exec(); "预览" emits ApplySetting so the view can write the dialog into its map and redraw while
// the dialog stays open; when accepted, SaveSetting(map).
#pragma once

#include <QDialog>
#include <QVariantMap>

#include <vector>

class ColorComboBox;
class DrawerWidget;
class IPrompt;
class QComboBox;
class QDoubleSpinBox;
class QListWidget;
class QPushButton;
class QSlider;
class QStackedWidget;
class QWidget;

class Ui_GraphSettingCommon
{
public:
    virtual ~Ui_GraphSettingCommon() = default;

    QListWidget* listWidget = nullptr;
    QStackedWidget* stackedWidget = nullptr;

    QComboBox* ComboBoxBackgroundType = nullptr;
    ColorComboBox* ComboBoxTopColor = nullptr;
    ColorComboBox* ComboBoxBottomColor = nullptr;

    QComboBox* ComboBoxShowDisk = nullptr;

    QComboBox* ComboBoxShowBond = nullptr;
    QWidget* widgetShowBond = nullptr;
    QWidget* widgetBondLineWidth = nullptr;
    QSlider* QSliderBondLineWidth = nullptr;
    QDoubleSpinBox* doubleSpinBoxBondLineWidth = nullptr;
    QWidget* widgetBondScale = nullptr;
    QSlider* QSliderBondMode2ScaleLength = nullptr;
    QDoubleSpinBox* doubleSpinBoxBondMode2ScaleLength = nullptr;
    QSlider* QSliderBondMode2ScaleWidth = nullptr;
    QDoubleSpinBox* doubleSpinBoxBondMode2ScaleWidth = nullptr;

    DrawerWidget* DrawerWidgetOriginalMicroCrack = nullptr;
    DrawerWidget* DrawerWidgetShearMicroCrack = nullptr;
    DrawerWidget* DrawerWidgetTensileMicroCrack = nullptr;
    DrawerWidget* DrawerWidgetMicroCrackScale = nullptr;
    QComboBox* ComboBoxShowOriginalMicroCrack = nullptr;
    ColorComboBox* ComboBoxOriginalMicroCrackColor = nullptr;
    QComboBox* ComboBoxShowShearMicroCrack = nullptr;
    ColorComboBox* ComboBoxShearMicroCrackColor = nullptr;
    QComboBox* ComboBoxShowTensileMicroCrack = nullptr;
    ColorComboBox* ComboBoxTensileMicroCrackColor = nullptr;
    QSlider* QSliderScale = nullptr;
    QDoubleSpinBox* doubleSpinBoxScale = nullptr;
    QSlider* QSliderCrackWidth = nullptr;
    QDoubleSpinBox* doubleSpinCrackWidth = nullptr;

    QComboBox* ComboBoxShowCalculationArea = nullptr;
    ColorComboBox* ComboBoxCalculationAreaLineColor = nullptr;
    QSlider* QSliderCalculationAreaLineWidth = nullptr;
    QDoubleSpinBox* doubleCalculationAreaLineWidth = nullptr;

    QPushButton* pushButtonApply = nullptr;
    QPushButton* pushButtonOk = nullptr;
    QPushButton* pushButtonCancel = nullptr;

protected:
    template <typename T> static T* Named(T* widget, const char* name)
    {
        widget->setObjectName(QLatin1String(name));
        return widget;
    }
    // The whole form in page order: frame, background, the program's line page, its disk and
    // bond pages, micro-cracks, calculation area, buttons.
    void BuildForm(QDialog* dialog, int width, int height);
    // Page 1, and pages 2 and 3: the program's own.
    virtual void BuildLinePage() = 0;
    virtual void BuildDiskAndBondPages() = 0;
    // The dialog's name and size, the page list (six pages) and the empty page stack.
    void BuildFrame(QDialog* dialog, int width, int height);
    // Page 0: background type and its two colours.
    void BuildBackgroundPage();
    // The disk mode combo ("实体", "空心圆", "隐藏") on a disk page.
    QComboBox* BuildDiskModeCombo(QWidget* page);
    // The bond mode combo (six modes) on a bond page.
    QComboBox* BuildBondModeCombo(QWidget* page);
    // The bond line-width pair inside widgetBondLineWidth, and the two scale pairs inside
    // widgetBondScale (both made with the given parents and named).
    void BuildBondPairs(QWidget* widthParent, QWidget* scaleParent);
    // Page 4: the three micro-crack kinds and their size, in drawer sections.
    void BuildMicroCrackPage();
    // Page 5: the calculation area.
    void BuildCalculationAreaPage();
    // The preview/OK/Cancel row under the list and the pages; title and button texts.
    void BuildButtons(QDialog* dialog);
};

class CGraphSettingDialog : public QDialog
{
    Q_OBJECT

public:
    // How a row's widget reads and writes its key (a missing key reads as 0, false or black).
    enum class RowKind
    {
        Index,  // combo index ↔ int
        Shown,  // combo "显示"/"隐藏" ↔ bool
        Colour, // colour combo ↔ QVector3D
        Width,  // slider/spin pair ↔ float
        Factor, // slider/spin pair ↔ double
    };
    struct Row
    {
        RowKind kind;
        const char* key;
        QWidget* widget;
        QSlider* slider = nullptr;
    };

    ~CGraphSettingDialog() override;

    // The prompt of the colour combos' chooser; not owned.
    void SetPrompt(IPrompt* prompt);

    void LoadSetting(const QVariantMap& settings);
    void SaveSetting(QVariantMap& settings) const;

signals:
    void ApplySetting();

protected:
    explicit CGraphSettingDialog(QWidget* parent);

    // The Fusion style and the dialogs' sheet, the rows LoadSetting and SaveSetting walk, and
    // every slider/spin pair in them coupled.
    void SetUpRowTable(std::vector<Row> rows);
    // The bottom colour is enabled only while the background type is 1 ("渐变").
    void CoupleBackgroundType(QComboBox* backgroundType, ColorComboBox* bottomColour);
    // SetUpRowTable, the wiring of the shared controls and the opening state: bottom colour
    // disabled, bond mode 0 (width group disabled, scale group hidden), the bond page shown.
    void FinishSetup(const Ui_GraphSettingCommon& ui, std::vector<Row> rows);
    // The rows in the order both programs load them, around a program's own rows.
    static std::vector<Row> SharedRows(const Ui_GraphSettingCommon& ui, const std::vector<Row>& lineRows,
                                       const std::vector<Row>& diskColourRows, const std::vector<Row>& bondColourRows);

private:
    void HandleShowBondChanged(int index);

    const Ui_GraphSettingCommon* m_common = nullptr;
    std::vector<Row> m_rows;
};
