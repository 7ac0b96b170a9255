// COpenGLView2DSetAxesDlg: the axes settings dialog.
#include "COpenGLView2DSetAxesDlg.h"

#include "ViewDisplayDialogParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Edits the three axes settings, which live in members between loading and saving. LoadSetting
// copies the map into the members and ShowValues passes them to the widgets. Each click on a check
// box updates its member at once, while the scale is read from its edit only in SaveSetting.
COpenGLView2DSetAxesDlg::COpenGLView2DSetAxesDlg(QWidget* parent) : QDialog(parent)
{
    ViewDisplayDialog::InitDialog(this, tr("坐标轴显示设置"));
    m_showAxesBox = new QCheckBox(tr("显示坐标轴"), this);
    m_showLettersBox = new QCheckBox(tr("显示X、Y、Z字母"), this);
    m_scaleEdit = ViewDisplayDialog::MakeFixedLineEdit(QSize(40, 20), this);
    const ViewDisplayDialog::OkCancel buttons = ViewDisplayDialog::MakeOkCancel(this);
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout;
    grid->addWidget(m_showAxesBox, 0, 0, 1, 5);
    grid->addWidget(m_showLettersBox, 1, 1, 1, 4);
    grid->addWidget(new QLabel(tr("缩放倍数："), this), 2, 1);
    grid->addWidget(m_scaleEdit, 2, 2);
    ViewDisplayDialog::LayOutGridBesideButtons(this, grid, buttons);

    // The clicked signal fires on user action and not on setChecked, so ShowValues can set the
    // boxes without running the handlers, which would flip the flags.
    connect(m_showAxesBox, &QCheckBox::clicked, this, &COpenGLView2DSetAxesDlg::CheckBoxShowAxesChanged);
    connect(m_showLettersBox, &QCheckBox::clicked, this, &COpenGLView2DSetAxesDlg::CheckBoxShowLettersChanged);
    ShowValues();
}

void COpenGLView2DSetAxesDlg::ShowValues()
{
    // Since SaveSetting reads this text back, a loaded 1.23456789 is saved as 1.23457 even if the
    // user leaves it alone.
    m_scaleEdit->setText(QString::number(m_scale, 'g', 6));
    m_showAxesBox->setChecked(m_showAxes);
    m_showLettersBox->setEnabled(m_showAxes);
    m_scaleEdit->setEnabled(m_showAxes);
    m_showLettersBox->setChecked(m_showLetters);
}

void COpenGLView2DSetAxesDlg::LoadSetting(const QVariantMap& settings)
{
    // A missing key keeps the member's present value, which on a first load is the default: both
    // flags on and scale 1.
    if (settings.contains(QStringLiteral("ShowAxes")))
        m_showAxes = settings.value(QStringLiteral("ShowAxes")).toBool();
    if (settings.contains(QStringLiteral("ShowLetters")))
        m_showLetters = settings.value(QStringLiteral("ShowLetters")).toBool();
    if (settings.contains(QStringLiteral("AxesScale")))
        m_scale = settings.value(QStringLiteral("AxesScale")).toDouble();
    ShowValues();
}

void COpenGLView2DSetAxesDlg::SaveSetting(QVariantMap& settings)
{
    bool ok = false;
    // Parsing follows the C locale, so "1.5" is read as 1.5 while "1,5" fails and gives 0.
    const double scale = m_scaleEdit->text().toDouble(&ok);
    m_scale = ok ? scale : 0.0;
    settings[QStringLiteral("ShowAxes")] = m_showAxes;
    settings[QStringLiteral("ShowLetters")] = m_showLetters;
    settings[QStringLiteral("AxesScale")] = m_scale;
}

void COpenGLView2DSetAxesDlg::CheckBoxShowAxesChanged()
{
    // Flips the flag instead of reading the box; this holds because ShowValues starts both equal
    // and each click toggles both.
    m_showAxes = !m_showAxes;
    m_showAxesBox->setChecked(m_showAxes);
    // Switching the axes off only disables the letters box; its flag is kept, is still saved, and
    // shows again when the axes return.
    m_showLettersBox->setEnabled(m_showAxes);
    m_scaleEdit->setEnabled(m_showAxes);
}

void COpenGLView2DSetAxesDlg::CheckBoxShowLettersChanged()
{
    m_showLetters = !m_showLetters;
    m_showLettersBox->setChecked(m_showLetters);
}
