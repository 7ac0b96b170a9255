// MGColorBarSettingDialog: the modal dialog that edits the colour-bar part of a view's settings.
//
// Calling order of every view: construct, SetSettings(map), exec(); when accepted,
// GetSettings(map); destroy. The dialog never touches the colour bar itself. Its two
// validation warnings go through the injected IPrompt (a Qt prompt without a parent window
// unless SetPrompt replaces it), and the dialog stays open after either.
//
// Settings keys read and written (GetSettings writes the twenty-one edited keys and leaves
// every other entry, including "ColorBarAutoNumerical", as it is): "ShowedPhysicalQuantity",
// "TitleContent", "ColorBarRelatedDisk", "ColorBarRelatedBond", "ColorBarRelatedMovableLine",
// "ColorBarValueMin", "ColorBarValueMax", "AutoNumericalRange", "SignificantFigure",
// "UseScientificNotation", "ColorBarMode", "ColorSegementMode", "ColorSegement",
// "ColorInversion", "ColorBarVerticalLayout", "ColorBarTitleTopLayout", "ColorBarLabelLayout",
// "ColorBarTitleFont", "ColorBarLableFont", "ColorBarTitleColor", "ColorBarLabelColor".
#pragma once

#include <QDialog>
#include <QList>
#include <QVariantMap>

#include <memory>

class IPrompt;
class Ui_MGColorBarSettingDialog;

class MGColorBarSettingDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MGColorBarSettingDialog(QWidget* parent = nullptr);
    ~MGColorBarSettingDialog() override;

    // The prompt of the validation warnings and of the colour combos' chooser; not owned, must
    // outlive the dialog. Null restores the dialog's own Qt prompt.
    void SetPrompt(IPrompt* prompt);

    void SetSettings(const QVariantMap& settings);
    void GetSettings(QVariantMap& settings) const;

    // The form, for the views' tests and for look-ups by control name.
    const Ui_MGColorBarSettingDialog& Form() const { return *m_ui; }
    // The automatic (minimum, maximum) list as loaded.
    const QList<float>& AutoNumericalRange() const { return m_autoNumericalRange; }

private:
    void FillColorSchemes();
    void ApplyLook();
    void HandlePushButtonOkClicked();
    void HandleCheckBoxAutoNumericalRangeChanged();
    void HandlePhysicalQuantityChanged(int index);
    void UpdateLabelLayoutOptions();
    void FillAutoNumericalRange();
    IPrompt& Prompt();

    std::unique_ptr<Ui_MGColorBarSettingDialog> m_ui;
    QList<float> m_autoNumericalRange;
    std::unique_ptr<IPrompt> m_ownPrompt;
    IPrompt* m_prompt = nullptr;
};
