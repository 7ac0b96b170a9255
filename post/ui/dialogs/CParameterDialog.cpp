// CParameterDialog: field bindings, the shared layouts and the checked "确定".
#include "CParameterDialog.h"

#include "CQtPrompt.h"
#include "IPrompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

// Ties line edits and check boxes to members of a derived dialog through two tables, and supplies
// the layouts that arrange them. A derived constructor fills the tables with the Add functions and
// installs one layout. ShowValues then copies members to widgets and remembers each numeric text,
// "确定" checks the texts, and ReadValues copies widgets back to members. The remembered text is the
// shared state: both the check and the read-back skip a field whose text still equals it. Before
// ShowValues has run, that text is empty and every numeric field counts as edited.
const char* const CParameterDialog::kInvalidNumberTitle = "提示";
const char* const CParameterDialog::kInvalidNumberText = "输入无效：请输入数值！";

// Creates the two buttons but places them in no layout. The derived constructor must do that,
// through ButtonRow or one of the layout functions that include the buttons.
CParameterDialog::CParameterDialog(const QString& title, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(title);
    // Replaces the whole flag set instead of adding to it, so hints set earlier are lost.
    setWindowFlags(Qt::WindowCloseButtonHint);

    m_pushButtonOK = new QPushButton(tr("确定"), this);
    m_pushButtonOK->setObjectName(QStringLiteral("pushButtonOK"));
    m_pushButtonOK->setFixedSize(50, 25);
    m_pushButtonCancel = new QPushButton(tr("取消"), this);
    m_pushButtonCancel->setObjectName(QStringLiteral("pushButtonCancel"));
    m_pushButtonCancel->setFixedSize(50, 25);
    // "确定" goes through the check rather than straight to accept, so bad input can keep the dialog
    // open. "取消" rejects without touching a bound member.
    connect(m_pushButtonOK, &QPushButton::clicked, this, &CParameterDialog::HandleOkClicked);
    connect(m_pushButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because the header only forward-declares CQtPrompt, and destroying the unique_ptr
// needs the complete type.
CParameterDialog::~CParameterDialog() = default;

void CParameterDialog::SetPrompt(IPrompt* prompt) { m_prompt = prompt; }

IPrompt& CParameterDialog::Prompt()
{
    if (m_prompt)
        return *m_prompt;
    // Built on first use and then kept, so a dialog that is given a prompt before it needs one
    // never creates its own.
    if (!m_ownPrompt)
        m_ownPrompt = std::make_unique<CQtPrompt>(this);
    return *m_ownPrompt;
}

// The table keeps the address, not the value, so a member changed after construction still shows
// at the next ShowValues. The order of these calls is the order in which "确定" checks the fields.
QLineEdit* CParameterDialog::AddDoubleField(double* member, const char* objectName, int width)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(objectName));
    edit->setFixedSize(width, 20);
    m_numericFields.push_back({edit, member, QString()});
    return edit;
}

QLineEdit* CParameterDialog::AddIntField(int* member, const char* objectName, int width)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(objectName));
    edit->setFixedSize(width, 20);
    // The pointer type picks the variant's alternative, which later decides between the int and
    // the double conversion.
    m_numericFields.push_back({edit, member, QString()});
    return edit;
}

QCheckBox* CParameterDialog::AddFlag(bool* member, const QString& text, const char* objectName)
{
    auto* box = new QCheckBox(text, this);
    box->setObjectName(QLatin1String(objectName));
    m_flags.push_back({box, member});
    return box;
}

// The loop takes each field by non-const reference because it stores the shown text for later
// comparison.
void CParameterDialog::ShowValues()
{
    for (NumericField& field : m_numericFields)
    {
        // Six significant digits can drop precision: 1234.5678 shows as "1234.57" and 1234567 as
        // "1.23457e+06". The stored text lets ReadValues tell this rounding from an edit.
        if (const auto* d = std::get_if<double*>(&field.member))
            field.shownText = QString::number(**d, 'g', 6);
        else
            field.shownText = QString::number(*std::get<int*>(field.member), 10);
        field.edit->setText(field.shownText);
    }
    for (const Flag& flag : m_flags)
        flag.box->setChecked(*flag.member);
}

// Fills only the output that matches the member's type and leaves the other alone. The caller may
// use it only when the result is true.
bool CParameterDialog::ParseField(const NumericField& field, double& asDouble, int& asInt)
{
    // QString's conversions always use the C locale: "1,5" does not parse, "1e3" does.
    bool ok = false;
    if (std::holds_alternative<double*>(field.member))
    {
        asDouble = field.edit->text().toDouble(&ok);
        return ok && std::isfinite(asDouble);
    }
    // Only whole numbers within int's range pass: "2.5", "1e3" and "3000000000" all fail here.
    asInt = field.edit->text().toInt(&ok, 10);
    return ok;
}

void CParameterDialog::ReadValues()
{
    for (const NumericField& field : m_numericFields)
    {
        // A member of 0.123456789 shown as "0.123457" stays 0.123456789 when the text is
        // untouched. Typing the same text again also counts as untouched.
        if (field.edit->text() == field.shownText && !field.shownText.isEmpty())
            continue; // left as shown: the member keeps its full precision
        double asDouble = 0;
        int asInt = 0;
        // After "确定" has accepted, every edited field parses. This guards a call made without that
        // check.
        if (!ParseField(field, asDouble, asInt))
            continue;
        if (auto* d = std::get_if<double*>(&field.member))
            **d = asDouble;
        else
            *std::get<int*>(field.member) = asInt;
    }
    for (const Flag& flag : m_flags)
        *flag.member = flag.box->isChecked();
}

// Checks the fields in the order they were added and stops at the first bad one, so the user gets
// one warning per click. No member is written here; that waits for ReadValues.
void CParameterDialog::HandleOkClicked()
{
    for (const NumericField& field : m_numericFields)
    {
        // The empty test matters when ShowValues has not run: a blank field would otherwise match
        // its blank stored text and pass. With it, the blank goes to ParseField, fails and brings
        // the warning.
        if (field.edit->text() == field.shownText && !field.shownText.isEmpty())
            continue;
        double asDouble = 0;
        int asInt = 0;
        if (!ParseField(field, asDouble, asInt))
        {
            Prompt().Warning(kInvalidNumberTitle, kInvalidNumberText);
            field.edit->setFocus();
            return;
        }
    }
    accept();
}

// The label has no parent yet. It gets one when the layout that holds it is installed on the
// dialog, so the caller must add it to a layout.
QLabel* CParameterDialog::MakeLabel(const QString& text, const char* objectName)
{
    auto* label = new QLabel(text);
    if (objectName)
        label->setObjectName(QLatin1String(objectName));
    return label;
}

// The returned row belongs to no one until the caller adds it to another layout. The stretch is
// the only one in the row, so it takes all the spare width and pushes the buttons right.
QHBoxLayout* CParameterDialog::ButtonRow(bool rightAligned)
{
    auto* row = new QHBoxLayout;
    if (rightAligned)
        row->addStretch(6);
    row->addWidget(m_pushButtonOK);
    row->addWidget(m_pushButtonCancel);
    return row;
}

void CParameterDialog::LayoutSingleRow(const std::vector<QWidget*>& row)
{
    // Passing the dialog installs the grid as its layout. A widget holds only one, so a
    // constructor calls just one of the installing functions.
    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setContentsMargins(18, 18, 18, 18);
    grid->setSpacing(15);
    for (int column = 0; column < static_cast<int>(row.size()); ++column)
        grid->addWidget(row[column], 0, column, Qt::AlignLeft);
    // The buttons share columns 0 and 1 with the first two widgets of the row, so those widgets'
    // widths also set where the buttons stand.
    grid->addWidget(m_pushButtonOK, 2, 0, Qt::AlignRight);
    grid->addWidget(m_pushButtonCancel, 2, 1, Qt::AlignRight);
}

// Takes over the given field layout, which must not yet belong to another. The inner margin
// applies alike to fields, check boxes and buttons.
void CParameterDialog::LayoutFieldsFlagsButtons(QLayout* fields, Qt::Alignment fieldAlignment,
                                                const std::vector<QCheckBox*>& flags, int innerMargin, int outerMargin,
                                                int outerSpacing)
{
    fields->setContentsMargins(innerMargin, innerMargin, innerMargin, innerMargin);
    fields->setSpacing(10);

    auto* outer = new QGridLayout(this);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->setContentsMargins(outerMargin, outerMargin, outerMargin, outerMargin);
    outer->setSpacing(outerSpacing);
    // The counter closes the gap when there are no flags: the buttons land in row 2 with check
    // boxes and in row 1 without.
    int row = 0;
    outer->addLayout(fields, row++, 0, fieldAlignment);
    if (!flags.empty())
    {
        auto* flagColumn = new QVBoxLayout;
        flagColumn->setContentsMargins(innerMargin, innerMargin, innerMargin, innerMargin);
        flagColumn->setSpacing(10);
        for (QCheckBox* flag : flags)
            flagColumn->addWidget(flag);
        outer->addLayout(flagColumn, row++, 0, Qt::AlignLeft);
    }
    QHBoxLayout* buttons = ButtonRow(true);
    buttons->setContentsMargins(innerMargin, innerMargin, innerMargin, innerMargin);
    buttons->setSpacing(10);
    outer->addLayout(buttons, row, 0, Qt::AlignRight);
}

QComboBox* CParameterDialog::LayoutChoiceList(const QString& label, const QStringList& items, int maxWidth,
                                              int currentIndex)
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(QStringLiteral("comboBox"));
    combo->setMaximumSize(maxWidth, 20);
    for (int i = 0; i < items.size(); ++i)
        combo->insertItem(i, items[i]);
    // Set before the combo box is returned, so a slot the caller connects afterwards does not fire
    // for the initial choice.
    combo->setCurrentIndex(currentIndex);

    auto* choiceRow = new QHBoxLayout;
    choiceRow->setContentsMargins(8, 15, 8, 15);
    choiceRow->setSpacing(8);
    choiceRow->addWidget(MakeLabel(label));
    choiceRow->addWidget(combo);

    QHBoxLayout* buttons = ButtonRow(false);
    buttons->setContentsMargins(35, 5, 10, 15);
    buttons->setSpacing(10);

    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addLayout(choiceRow);
    column->addLayout(buttons);
    return combo;
}

// Creates and binds the three fields but installs nothing; the caller passes the grid on to a
// layout function.
QGridLayout* CParameterDialog::CircleFieldGrid(double* centerX, double* centerY, double* radius)
{
    auto* grid = new QGridLayout;
    grid->addWidget(MakeLabel(tr("圆的参数")), 0, 0, 1, 3, Qt::AlignCenter);
    grid->addWidget(MakeLabel(tr("X")), 1, 1, Qt::AlignCenter);
    grid->addWidget(MakeLabel(tr("Y")), 1, 2, Qt::AlignCenter);
    grid->addWidget(MakeLabel(tr("圆心坐标：")), 2, 0, Qt::AlignLeft);
    grid->addWidget(AddDoubleField(centerX, "lineEditCenterX"), 2, 1, Qt::AlignCenter);
    grid->addWidget(AddDoubleField(centerY, "lineEditCenterY"), 2, 2, Qt::AlignCenter);
    grid->addWidget(MakeLabel(tr("圆的半径：")), 3, 0, Qt::AlignLeft);
    grid->addWidget(AddDoubleField(radius, "lineEditRadius"), 3, 1, Qt::AlignCenter);
    return grid;
}

// Binds the fields in the order x from, x to, y from, y to, and does not compare the two ends of a
// span.
QGridLayout* CParameterDialog::SpanFieldGrid(double* xFrom, double* xTo, double* yFrom, double* yTo, int editWidth)
{
    auto* grid = new QGridLayout;
    grid->addWidget(MakeLabel(tr("坐标范围")), 0, 0, 1, 4, Qt::AlignCenter);
    struct Row
    {
        const char* label;
        double* from;
        double* to;
        const char* fromName;
        const char* toName;
    };
    const Row rows[] = {{"X：", xFrom, xTo, "lineEditXFrom", "lineEditXTo"},
                        {"Y：", yFrom, yTo, "lineEditYFrom", "lineEditYTo"}};
    // Row 0 holds the heading, so the spans start at row 1.
    int r = 1;
    for (const Row& row : rows)
    {
        grid->addWidget(MakeLabel(tr(row.label)), r, 0, Qt::AlignLeft);
        grid->addWidget(AddDoubleField(row.from, row.fromName, editWidth), r, 1, Qt::AlignRight);
        QLabel* tilde = MakeLabel(tr("~"));
        tilde->setMaximumWidth(10);
        grid->addWidget(tilde, r, 2, Qt::AlignCenter);
        grid->addWidget(AddDoubleField(row.to, row.toName, editWidth), r, 3, Qt::AlignLeft);
        ++r;
    }
    return grid;
}
