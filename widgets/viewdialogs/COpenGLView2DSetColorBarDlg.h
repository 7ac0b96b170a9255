// COpenGLView2DSetColorBarDlg: the solver's small colour-bar range dialog (mode, quantity,
// range, automatic range), kept for completeness of the display-dialog family; the colour-bar
// settings dialog is the one the views open. OK accepts only a usable range: automatic, or a
// maximum above the minimum by more than 1e-10; otherwise a warning (through the prompt) keeps
// the dialog open.
#pragma once

#include "CPromptSlot.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class COpenGLView2DSetColorBarDlg : public QDialog
{
    Q_OBJECT

public:
    explicit COpenGLView2DSetColorBarDlg(QWidget* parent = nullptr);

    void SetPrompt(IPrompt* prompt) { m_prompt.Set(prompt); }

    // Six (minimum, maximum) pairs: velocity X, velocity Y, velocity, displacement X,
    // displacement Y, displacement. A list of another length is padded or cut to 12.
    void SetAutoNumericalRangeValues(const QList<float>& values);
    const QList<float>& AutoNumericalRangeValues() const { return m_autoNumericalRangeValues; }
    int ColorBarMode() const { return m_colorBarMode; }
    int ShowedPhysicalQuantity() const { return m_showedPhysicalQuantity; }
    float ValueMin() const { return m_valueMin; }
    float ValueMax() const { return m_valueMax; }
    bool AutoNumericalRange() const { return m_autoNumericalRange; }

    QComboBox* ModeCombo() const { return m_modeCombo; }
    QComboBox* QuantityCombo() const { return m_quantityCombo; }
    QComboBox* ScientificCombo() const { return m_scientificCombo; }
    QLineEdit* MinEdit() const { return m_minEdit; }
    QLineEdit* MaxEdit() const { return m_maxEdit; }
    QCheckBox* AutoRangeBox() const { return m_autoRangeBox; }
    QPushButton* OkButton() const { return m_okButton; }
    QPushButton* CancelButton() const { return m_cancelButton; }

public slots:
    void Accept();
    void CheckBoxAutoNumericalRangeChanged();
    void ComboBoxShowedPhysicalQuantityChanged();

private:
    QComboBox* m_modeCombo = nullptr;
    QComboBox* m_quantityCombo = nullptr;
    QLineEdit* m_minEdit = nullptr;
    QLineEdit* m_maxEdit = nullptr;
    QComboBox* m_scientificCombo = nullptr;
    QCheckBox* m_autoRangeBox = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QList<float> m_autoNumericalRangeValues;
    int m_colorBarMode = 0;
    int m_showedPhysicalQuantity = 1;
    float m_valueMin = 0.0f;
    float m_valueMax = 100.0f;
    bool m_autoNumericalRange = false;
    CPromptSlot m_prompt;
};
