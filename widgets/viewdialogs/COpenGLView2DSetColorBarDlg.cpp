// COpenGLView2DSetColorBarDlg: the colour-bar range dialog in its two forms.
#include "COpenGLView2DSetColorBarDlg.h"

#include "ViewDisplayDialogParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{
// Lets the user choose a colour-bar mode, a quantity and a numerical range, typed in or taken from
// supplied values. A program-wide form, read by the parent-only constructor, decides whether the
// scientific row exists and which slot OK runs. While the automatic range is on, changing the
// quantity copies its minimum and maximum from the supplied list into the edits. In the solver's
// form Accept reads the widgets back into the members and checks the range.
constexpr int kRangeFloats = 12;

COpenGLView2DSetColorBarDlg::Form g_programForm = COpenGLView2DSetColorBarDlg::Form::Solver;
} // namespace

void COpenGLView2DSetColorBarDlg::UseForm(Form form) { g_programForm = form; }

COpenGLView2DSetColorBarDlg::Form COpenGLView2DSetColorBarDlg::ProgramForm() { return g_programForm; }

COpenGLView2DSetColorBarDlg::COpenGLView2DSetColorBarDlg(QWidget* parent)
    : COpenGLView2DSetColorBarDlg(g_programForm, parent)
{
}

COpenGLView2DSetColorBarDlg::COpenGLView2DSetColorBarDlg(Form form, QWidget* parent)
    : QDialog(parent), m_form(form), m_autoNumericalRangeValues(kRangeFloats, 0.0f)
{
    ViewDisplayDialog::InitDialog(this, tr("颜色条设置"));
    auto* modeCaption = new QLabel(tr("颜色条模式: "), this);
    auto* quantityCaption = new QLabel(tr("显示物理量: "), this);
    auto* rangeCaption = new QLabel(tr("数值范围: "), this);
    m_modeCombo = new QComboBox(this);
    m_modeCombo->addItems({tr("无颜色条"), QStringLiteral("Jet"), QStringLiteral("Hot"), QStringLiteral("Hsv"),
                           QStringLiteral("Gray"), tr("倒Jet"), tr("独立")});
    m_modeCombo->setCurrentIndex(m_colorBarMode);
    m_quantityCombo = new QComboBox(this);
    m_quantityCombo->addItems(
        {tr("无"), tr("速度"), tr("位移"), tr("速度X"), tr("速度Y"), tr("位移X"), tr("位移Y"), tr("组号")});
    m_quantityCombo->setCurrentIndex(m_showedPhysicalQuantity);
    m_minEdit = ViewDisplayDialog::MakeFixedLineEdit(QSize(50, 20), this);
    auto* tilde = new QLabel(QStringLiteral("~"), this);
    tilde->setMaximumWidth(10);
    m_maxEdit = ViewDisplayDialog::MakeFixedLineEdit(QSize(50, 20), this);
    QLabel* scientificCaption = nullptr;
    if (m_form == Form::Solver)
    {
        scientificCaption = new QLabel(tr("科学计数法："), this);
        m_scientificCombo = new QComboBox(this);
        m_scientificCombo->addItems({QStringLiteral("1E-4"), QStringLiteral("1E-3"), QStringLiteral("1E-2"),
                                     QStringLiteral("1E-1"), tr("无"), QStringLiteral("1E1"), QStringLiteral("1E2"),
                                     QStringLiteral("1E3"), QStringLiteral("1E4"), QStringLiteral("1E5"),
                                     QStringLiteral("1E6")});
        // Entry 4 is "无", between 1E-1 and 1E1.
        m_scientificCombo->setCurrentIndex(4);
    }
    m_autoRangeBox = new QCheckBox(tr("自动数值范围"), this);
    const ViewDisplayDialog::OkCancel buttons = ViewDisplayDialog::MakeOkCancel(this);
    m_okButton = buttons.ok;
    m_cancelButton = buttons.cancel;

    auto* grid = new QGridLayout;
    grid->setSpacing(15);
    grid->addWidget(modeCaption, 0, 0);
    grid->addWidget(m_modeCombo, 0, 1, 1, 4);
    grid->addWidget(quantityCaption, 1, 0);
    grid->addWidget(m_quantityCombo, 1, 1, 1, 4);
    grid->addWidget(rangeCaption, 2, 0);
    grid->addWidget(m_minEdit, 2, 1, 1, 2);
    grid->addWidget(tilde, 2, 3);
    grid->addWidget(m_maxEdit, 2, 4, 1, 2);
    int autoRangeRow = 3;
    // The combo exists only in the solver's form, where it takes row 3 and moves the
    // automatic-range box down to row 4.
    if (m_scientificCombo != nullptr)
    {
        grid->addWidget(scientificCaption, 3, 0);
        grid->addWidget(m_scientificCombo, 3, 1, 1, 4);
        autoRangeRow = 4;
    }
    grid->addWidget(m_autoRangeBox, autoRangeRow, 0, 1, 4);
    ViewDisplayDialog::LayOutGridAboveButtons(this, grid, buttons);

    if (m_form == Form::Solver)
        connect(m_okButton, &QPushButton::clicked, this, &COpenGLView2DSetColorBarDlg::Accept);
    else
        connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_autoRangeBox, &QCheckBox::clicked, this, &COpenGLView2DSetColorBarDlg::CheckBoxAutoNumericalRangeChanged);
    // Connected after setCurrentIndex above, so construction does not run the slot. Unlike
    // clicked, this signal also fires when code changes the index.
    connect(m_quantityCombo, &QComboBox::currentIndexChanged, this,
            &COpenGLView2DSetColorBarDlg::ComboBoxShowedPhysicalQuantityChanged);
}

void COpenGLView2DSetColorBarDlg::SetAutoNumericalRangeValues(const QList<float>& values)
{
    // Cuts a longer list and the next line pads a shorter one with zeros: 5 values gain 7 zeros,
    // and 20 keep their first 12. The fixed length is what lets the quantity slot index the list
    // without checking its size. The edits are not refreshed here.
    m_autoNumericalRangeValues = values.mid(0, kRangeFloats);
    m_autoNumericalRangeValues.resize(kRangeFloats, 0.0f);
}

void COpenGLView2DSetColorBarDlg::Accept()
{
    // toFloat gives 0 for text that is not a number, so two empty edits read as 0 and 0 and fail
    // the range check below. The members are stored before that check and keep the new values even
    // when the warning appears.
    m_valueMin = m_minEdit->text().toFloat();
    m_valueMax = m_maxEdit->text().toFloat();
    m_colorBarMode = m_modeCombo->currentIndex();
    m_showedPhysicalQuantity = m_quantityCombo->currentIndex();
    // An automatic range passes unchecked. A typed one must rise: 0 to 100 passes, while 5 to 5 or
    // 10 to 0 brings the warning.
    if (m_autoNumericalRange || m_valueMax - m_valueMin > 1e-10f)
    {
        accept();
        return;
    }
    m_prompt.Get().Warning(tr("提示").toStdString(), tr("输入无效：色条数值范围过小！").toStdString());
}

void COpenGLView2DSetColorBarDlg::CheckBoxAutoNumericalRangeChanged()
{
    m_autoNumericalRange = !m_autoNumericalRange;
    m_autoRangeBox->setChecked(m_autoNumericalRange);
    m_minEdit->setEnabled(!m_autoNumericalRange);
    m_maxEdit->setEnabled(!m_autoNumericalRange);
    // The flag must already be set, because the slot called here returns early without it.
    // Switching automatic off leaves the last filled-in numbers in the edits, ready for changing.
    if (m_autoNumericalRange)
        ComboBoxShowedPhysicalQuantityChanged();
}

void COpenGLView2DSetColorBarDlg::ComboBoxShowedPhysicalQuantityChanged()
{
    m_showedPhysicalQuantity = m_quantityCombo->currentIndex();
    if (!m_autoNumericalRange)
        return;
    // Quantity index → position of its minimum in the list (maximum follows).
    static constexpr int kFirstFloat[] = {-1, 4, 10, 0, 2, 6, 8, -1};
    const int q = m_showedPhysicalQuantity;
    // The index is -1 when the combo has no current entry. Entries 0 ("无") and 7 ("组号") have no
    // range in the table, so the edits keep their text.
    if (q < 0 || q >= 8 || kFirstFloat[q] < 0)
        return;
    // Quantity 1 ("速度") maps to 4, so the edits get values 4 and 5. Six significant digits are
    // written, and Accept later reads this rounded text, not the list.
    m_minEdit->setText(QString::number(m_autoNumericalRangeValues[kFirstFloat[q]], 'g', 6));
    m_maxEdit->setText(QString::number(m_autoNumericalRangeValues[kFirstFloat[q] + 1], 'g', 6));
}
