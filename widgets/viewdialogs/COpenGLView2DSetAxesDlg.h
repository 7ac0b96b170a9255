// COpenGLView2DSetAxesDlg: switches the coordinate axes of a 2D view, their letters, and sets
// their size factor.
//
// Calling order: construct, LoadSetting(map), exec(); when accepted, SaveSetting into a copy of
// the map and take the three keys only when the scale is acceptable to the view. The scale edit
// shows 6 significant digits; text that is no number gives the scale 0.
#pragma once

#include <QDialog>
#include <QVariantMap>

class QCheckBox;
class QLineEdit;
class QPushButton;

class COpenGLView2DSetAxesDlg : public QDialog
{
    Q_OBJECT

public:
    explicit COpenGLView2DSetAxesDlg(QWidget* parent = nullptr);

    void LoadSetting(const QVariantMap& settings);
    void SaveSetting(QVariantMap& settings);

    QCheckBox* ShowAxesBox() const { return m_showAxesBox; }
    QCheckBox* ShowLettersBox() const { return m_showLettersBox; }
    QLineEdit* ScaleEdit() const { return m_scaleEdit; }
    QPushButton* OkButton() const { return m_okButton; }
    QPushButton* CancelButton() const { return m_cancelButton; }

private slots:
    void CheckBoxShowAxesChanged();
    void CheckBoxShowLettersChanged();

private:
    void ShowValues();

    QCheckBox* m_showAxesBox = nullptr;
    QCheckBox* m_showLettersBox = nullptr;
    QLineEdit* m_scaleEdit = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    bool m_showAxes = true;
    bool m_showLetters = true;
    double m_scale = 1.0;
};
