// COpenGLView2DSetDiskDlg: disk display (selected and unselected disks shown and their colours,
// colouring by group), a member of the per-kind display dialogs that nothing opens; its values
// are plain members. The check boxes start unticked while the flags start true; each show slot
// inverts its flag and ticks its box to it. Each colour button is enabled while its kind is
// shown, "按组号配色" while either kind is.
#pragma once

#include "CPromptSlot.h"
#include "ViewDisplayDialogParts.h"

#include <QColor>
#include <QDialog>

class QCheckBox;
class QPushButton;

class COpenGLView2DSetDiskDlg : public QDialog
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit COpenGLView2DSetDiskDlg(QWidget* parent = nullptr);

    // The colour chooser's prompt; not owned.
    void SetPrompt(IPrompt* prompt) { m_prompt.Set(prompt); }

    bool ShowSelectedDisk() const { return m_showSelectedDisk; }
    QColor SelectedDiskColor() const { return m_selectedDiskColor; }
    bool ShowUnselectedDisk() const { return m_showUnselectedDisk; }
    QColor UnselectedDiskColor() const { return m_unselectedDiskColor; }
    bool DiskColorForGroup() const { return m_diskColorForGroup; }

    QCheckBox* ShowSelectedBox() const { return m_showSelectedBox; }
    QPushButton* SelectedColorButton() const { return m_selectedColorButton; }
    QCheckBox* ShowUnselectedBox() const { return m_showUnselectedBox; }
    QPushButton* UnselectedColorButton() const { return m_unselectedColorButton; }
    QCheckBox* ColorForGroupBox() const { return m_colorForGroupBox; }
    QPushButton* OkButton() const { return m_buttons.ok; }
    QPushButton* CancelButton() const { return m_buttons.cancel; }

private slots:
    void CheckBoxShowSelectedDiskChanged();
    void SelectedDiskColorChosen();
    void CheckBoxShowUnselectedDiskChanged();
    void UnselectedDiskColorChosen();
    void CheckBoxDiskColorForGroupChanged();

private:
    void EnableDependentWidgets();

    QCheckBox* m_showSelectedBox = nullptr;
    QPushButton* m_selectedColorButton = nullptr;
    QCheckBox* m_showUnselectedBox = nullptr;
    QPushButton* m_unselectedColorButton = nullptr;
    QCheckBox* m_colorForGroupBox = nullptr;
    ViewDisplayDialog::OkCancel m_buttons;
    bool m_showSelectedDisk = true;
    QColor m_selectedDiskColor = Qt::red;
    bool m_showUnselectedDisk = true;
    QColor m_unselectedDiskColor = Qt::blue;
    bool m_diskColorForGroup = true;
    CPromptSlot m_prompt;
};

Q_DECLARE_METATYPE(COpenGLView2DSetDiskDlg)
