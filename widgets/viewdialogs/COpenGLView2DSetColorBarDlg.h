// COpenGLView2DSetColorBarDlg: the small colour-bar range dialog (mode, quantity, range,
// automatic range), kept for completeness of the display-dialog family; the colour-bar settings
// dialog is the one the views open. It comes in two forms, chosen at construction:
// - the solver's: an extra "科学计数法：" row (neither stored nor read), and OK accepts only a
//   usable range (automatic, or a maximum above the minimum by more than 1e-10) after storing
//   mode, quantity and range; otherwise a warning (through the prompt) keeps the dialog open;
// - the pre- and post-processor's: no such row, and OK only accepts (mode and range keep their
//   construction values).
// The parent-only constructor (the one the meta-type system uses) builds the program's form,
// chosen once at start-up with UseForm (the solver's until then).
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
    enum class Form
    {
        Solver,
        PreOrPostProcessor,
    };
    // The program's form; affects dialogs built afterwards through the parent-only constructor.
    static void UseForm(Form form);
    static Form ProgramForm();

    Q_INVOKABLE explicit COpenGLView2DSetColorBarDlg(QWidget* parent = nullptr);
    explicit COpenGLView2DSetColorBarDlg(Form form, QWidget* parent = nullptr);

    Form DialogForm() const { return m_form; }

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
    // Null in the pre- and post-processor's form.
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
    const Form m_form;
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

Q_DECLARE_METATYPE(COpenGLView2DSetColorBarDlg)
