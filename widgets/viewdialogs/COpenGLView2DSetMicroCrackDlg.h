// COpenGLView2DSetMicroCrackDlg: micro-crack display (initial, tensile and shear cracks: shown
// and colour of each), a member of the per-kind display dialogs that nothing opens; its values
// are plain members. The check boxes start unticked while the flags start true; each show slot
// inverts its flag, ticks its box to it and enables that kind's colour button with it.
#pragma once

#include "CPromptSlot.h"
#include "ViewDisplayDialogParts.h"

#include <QColor>
#include <QDialog>

#include <array>

class QCheckBox;
class QPushButton;

class COpenGLView2DSetMicroCrackDlg : public QDialog
{
    Q_OBJECT

public:
    // The three kinds, in the order of the rows.
    enum class Crack
    {
        Original,
        Tensile,
        Shear,
    };

    Q_INVOKABLE explicit COpenGLView2DSetMicroCrackDlg(QWidget* parent = nullptr);

    // The colour chooser's prompt; not owned.
    void SetPrompt(IPrompt* prompt) { m_prompt.Set(prompt); }

    bool ShowOriginalMicroCrack() const { return Row(Crack::Original).shown; }
    bool ShowTensileMicroCrack() const { return Row(Crack::Tensile).shown; }
    bool ShowShearMicroCrack() const { return Row(Crack::Shear).shown; }
    QColor OriginalMicroCrackColor() const { return Row(Crack::Original).colour; }
    QColor TensileMicroCrackColor() const { return Row(Crack::Tensile).colour; }
    QColor ShearMicroCrackColor() const { return Row(Crack::Shear).colour; }

    QCheckBox* ShowBox(Crack crack) const { return Row(crack).showBox; }
    QPushButton* ColorButton(Crack crack) const { return Row(crack).colorButton; }
    QPushButton* OkButton() const { return m_buttons.ok; }
    QPushButton* CancelButton() const { return m_buttons.cancel; }

private slots:
    void CheckBoxShowOriginalMicroCrackChanged();
    void CheckBoxShowTensileMicroCrackChanged();
    void CheckBoxShowShearMicroCrackChanged();
    void OriginalMicroCrackColorChosen();
    void TensileMicroCrackColorChosen();
    void ShearMicroCrackColorChosen();

private:
    struct CrackRow
    {
        QCheckBox* showBox = nullptr;
        QPushButton* colorButton = nullptr;
        bool shown = true;
        QColor colour;
    };
    const CrackRow& Row(Crack crack) const { return m_rows[static_cast<int>(crack)]; }
    CrackRow& Row(Crack crack) { return m_rows[static_cast<int>(crack)]; }
    void ToggleShown(Crack crack);
    void ChooseColor(Crack crack);

    std::array<CrackRow, 3> m_rows{CrackRow{nullptr, nullptr, true, Qt::black},
                                   CrackRow{nullptr, nullptr, true, Qt::yellow},
                                   CrackRow{nullptr, nullptr, true, Qt::cyan}};
    ViewDisplayDialog::OkCancel m_buttons;
    CPromptSlot m_prompt;
};

Q_DECLARE_METATYPE(COpenGLView2DSetMicroCrackDlg)
