// MGMeshGenerateDialog: range and cell size of a partition mesh.
#include "MGMeshGenerateDialog.h"

#include "DialogStyleSheet.h"
#include "NamedWidget.h"
#include "NumberFieldValidators.h"
#include "TreeDialogParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace TreeDialogParts;

namespace
{
// Mesh types above this index have no width.
constexpr int kLastTypeWithWidth = 2;

// Makes a line edit that the dialog later finds again by `objectName`, so a changed name must also
// change in the lookups. The validator restricts what the user types but does not filter setText,
// so `text` has to be a valid start value by itself.
QLineEdit* MakeField(QWidget* parent, const char* objectName, QValidator* validator, const char* text)
{
    auto* field = NewNamed<QLineEdit>(objectName, parent);
    field->setValidator(validator);
    field->setText(QString::fromLatin1(text));
    return field;
}
} // namespace

// Builds the range group, the type and size group and the buttons. No widget is kept in a member:
// UpdateWidthRow and CheckAndAccept fetch them with findChild, which also searches inside the
// group boxes. The object names given here are therefore part of the logic, not just labels for
// style sheets.
MGMeshGenerateDialog::MGMeshGenerateDialog(QWidget* parent)
    : TreeDialogBase(parent, "MGMeshGenerateDialog", kStandardDialogStyleSheet, BoxParent::None),
      m_errorStyleSheet(QString::fromLatin1(kErrorLineEditStyleSheet))
{
    setWindowTitle(tr("网格生成"));
    resize(617, 545);
    // One validator serves all four range fields, and the unsigned one serves both size fields.
    // setValidator does not take ownership, so sharing them is allowed.
    QValidator* signedNumber = MakeSignedNumberValidator(this);
    QValidator* unsignedNumber = MakeUnsignedNumberValidator(this);

    auto* column = new QVBoxLayout(this);
    auto* range = new QGroupBox(tr("生成范围"), this);
    range->setObjectName(QStringLiteral("groupBoxMeshRange"));
    auto* grid = new QGridLayout(range);
    grid->addWidget(MakeLabel(range, "label_30", QStringLiteral("X:")), 0, 0);
    grid->addWidget(MakeField(range, "LineEditXmin", signedNumber, "-10"), 0, 1);
    grid->addWidget(MakeLabel(range, "label_29", QStringLiteral("-")), 0, 2);
    grid->addWidget(MakeField(range, "LineEditXmax", signedNumber, "10"), 0, 3);
    grid->addWidget(MakeLabel(range, "label_32", QStringLiteral("Y:")), 1, 0);
    grid->addWidget(MakeField(range, "LineEditYmin", signedNumber, "-10"), 1, 1);
    grid->addWidget(MakeLabel(range, "label_18", QStringLiteral("-")), 1, 2);
    grid->addWidget(MakeField(range, "LineEditYmax", signedNumber, "10"), 1, 3);
    column->addWidget(range);

    auto* method = new QGroupBox(tr("生成方式"), this);
    method->setObjectName(QStringLiteral("groupBox"));
    auto* methodColumn = new QVBoxLayout(method);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(MakeLabel(method, "LabelGenType", tr("网格类型:")));
    auto* type = new QComboBox(method);
    type->setObjectName(QStringLiteral("ComboBoxGenType"));
    // The order matters: the index is compared with kLastTypeWithWidth. Indexes 0 to 2 use a
    // width, 3 and 4 do not, so an entry inserted in the middle would shift that boundary.
    type->addItems({tr("四边形"), tr("等腰直角三角形"), tr("等腰直角三角形2"), tr("等边三角形"), tr("正六边形")});
    type->setCurrentIndex(0);
    typeRow->addWidget(type, 1);
    methodColumn->addLayout(typeRow);
    auto* lengthRow = new QHBoxLayout;
    lengthRow->setSpacing(4);
    lengthRow->addWidget(MakeLabel(method, "LabelLength", tr("网格尺寸L：")));
    lengthRow->addWidget(MakeField(method, "LineEditMeshLength", unsignedNumber, "1"), 1);
    methodColumn->addLayout(lengthRow);
    auto* widthRow = new QHBoxLayout;
    widthRow->setSpacing(4);
    widthRow->addWidget(MakeLabel(method, "LabelWidth", tr("网格尺寸W：")));
    widthRow->addWidget(MakeField(method, "LineEditMeshWidth", unsignedNumber, "1"), 1);
    methodColumn->addLayout(widthRow);
    column->addWidget(method);
    column->addWidget(MakeLabel(this, "label_31", QStringLiteral("-")));
    column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    QPushButton* ok = MakeButton(this, "PushButtonOK", tr("确定"));
    QPushButton* cancel = MakeButton(this, "PushButtonCancel", tr("取消"));
    AddOkCancel(buttons, ok, cancel);
    column->addLayout(buttons);

    // Must run after the last MakeField call, because findChildren returns only line edits that
    // exist by now. It reaches all six fields, including those inside the group boxes.
    for (QLineEdit* field : findChildren<QLineEdit*>())
        TrackRequiredField(field, m_errorStyleSheet);
    // Connected after the start index is set, so UpdateWidthRow does not run during construction.
    // None is needed: index 0 has a width and the row starts out shown.
    connect(type, &QComboBox::currentIndexChanged, this, &MGMeshGenerateDialog::UpdateWidthRow);
    connect(ok, &QPushButton::clicked, this, &MGMeshGenerateDialog::CheckAndAccept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void MGMeshGenerateDialog::UpdateWidthRow(int meshType)
{
    // Index 2 gives 2 <= 2 and shows the row, index 3 hides it. Only visibility changes; the typed
    // width stays in the field and reappears when a type with a width is chosen again.
    const bool hasWidth = meshType <= kLastTypeWithWidth;
    findChild<QLineEdit*>(QStringLiteral("LineEditMeshWidth"))->setVisible(hasWidth);
    findChild<QLabel*>(QStringLiteral("LabelWidth"))->setVisible(hasWidth);
}

void MGMeshGenerateDialog::CheckAndAccept()
{
    // The result of findChild is used without a null test, so each name passed in must match one
    // set in the constructor.
    auto text = [this](const char* name) { return findChild<QLineEdit*>(QString::fromLatin1(name))->text(); };
    // Each check in order; the first that fails is reported alone.
    const struct
    {
        const char* field;
        const char* message;
    } required[] = {
        {"LineEditXmin", QT_TR_NOOP("生成范围X最小值为空")},
        {"LineEditXmax", QT_TR_NOOP("生成范围X最大值为空")},
        {"LineEditYmin", QT_TR_NOOP("生成范围Y最小值为空")},
        {"LineEditYmax", QT_TR_NOOP("生成范围Y最大值为空")},
    };
    for (const auto& check : required)
    {
        if (text(check.field).isEmpty())
        {
            // QT_TR_NOOP only marks the literals in the table for translation; the lookup happens
            // here, at run time.
            Refuse(tr(check.message));
            return;
        }
    }
    // Equal bounds are refused too: -10 and 10 pass, 10 and 10 do not. Writing it as a negated "<"
    // also refuses a NaN, for which every ordering comparison is false.
    if (!(text("LineEditXmin").toDouble() < text("LineEditXmax").toDouble()))
    {
        Refuse(tr("生成范围X最小值大于或等于X最大值"));
        return;
    }
    if (!(text("LineEditYmin").toDouble() < text("LineEditYmax").toDouble()))
    {
        Refuse(tr("生成范围Y最小值大于或等于Y最大值"));
        return;
    }
    if (text("LineEditMeshLength").isEmpty())
    {
        Refuse(tr("网格尺寸L为空"));
        return;
    }
    const int meshType = findChild<QComboBox*>(QStringLiteral("ComboBoxGenType"))->currentIndex();
    // The width counts only while its row is shown, so an empty hidden field cannot block OK: type
    // 4 passes without a width, type 1 does not.
    if (meshType <= kLastTypeWithWidth && text("LineEditMeshWidth").isEmpty())
    {
        Refuse(tr("网格尺寸W为空"));
        return;
    }
    accept();
}
