// COpenGLView2DSetBoltDlg: bolt display (shown, width, colour), a member of the per-kind display
// dialogs kept for completeness; nothing reads its values.
#pragma once

#include "CPromptSlot.h"

#include <QColor>
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

class COpenGLView2DSetBoltDlg : public QDialog
{
    Q_OBJECT

public:
    explicit COpenGLView2DSetBoltDlg(QWidget* parent = nullptr);

    // The colour chooser's prompt; not owned.
    void SetPrompt(IPrompt* prompt) { m_prompt.Set(prompt); }

    bool ShowFixedLine() const { return m_showFixedLine; }
    float FixedLineWidth() const { return m_fixedLineWidth; }
    QColor FixedLineColor() const { return m_fixedLineColor; }

    QCheckBox* ShowBox() const { return m_showBox; }
    QLineEdit* WidthEdit() const { return m_widthEdit; }
    QPushButton* ColorButton() const { return m_colorButton; }
    QPushButton* OkButton() const { return m_okButton; }
    QPushButton* CancelButton() const { return m_cancelButton; }

private slots:
    void CheckBoxShowFixedLineChanged();
    void FixedLineColorChosen();

private:
    QCheckBox* m_showBox = nullptr;
    QLineEdit* m_widthEdit = nullptr;
    QPushButton* m_colorButton = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    bool m_showFixedLine = true;
    float m_fixedLineWidth = 1.0f;
    QColor m_fixedLineColor = Qt::red;
    CPromptSlot m_prompt;
};
