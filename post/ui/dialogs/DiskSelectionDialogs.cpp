// The disk selection dialogs: widgets, members and the two choice slots.
#include "DiskSelectionDialogs.h"

#include "IPrompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the small dialogs that ask for the parameters of a disk selection, or for the method of
// selecting. Each parameter dialog binds its public members to fields in its constructor and
// leaves showing, checking and reading back to the base class. The two choice dialogs bind
// nothing; a slot copies the combo box's index into a member at every change. No selection is
// carried out here: the members are the whole result.
CDiskDDAControllerBondNumberSelectDiskDlg::CDiskDDAControllerBondNumberSelectDiskDlg(QWidget* parent)
    : CParameterDialog(tr("按粘结单元数选择"), parent)
{
    LayoutSingleRow({MakeLabel(tr("颗粒粘结单元数：")), AddIntField(&m_bondNumber, "lineEditBondNumber")});
}

// CircleFieldGrid registers the three numbers first, so "确定" checks centre x, centre y, then
// radius. The check boxes need no check and are only read back.
CDiskDDAControllerCircleSelectDiskDlg::CDiskDDAControllerCircleSelectDiskDlg(QWidget* parent)
    : CParameterDialog(tr("按圆形范围选择"), parent)
{
    QGridLayout* fields = CircleFieldGrid(&m_centerX, &m_centerY, &m_radius);
    // The numbers at the end are the inner margin, the outer margin and the outer spacing.
    LayoutFieldsFlagsButtons(fields, Qt::AlignCenter,
                             {AddFlag(&m_invert, tr("反选"), "checkBoxInvert"),
                              AddFlag(&m_withinSelected, tr("在已选中选择"), "checkBoxWithinSelected")},
                             5, 5, 8);
}

// The bounds reach the members as typed: entering 5 ~ 2 for x leaves m_xFrom at 5 and m_xTo at 2.
CDiskDDAControllerCoordinateSpanSelectDiskDlg::CDiskDDAControllerCoordinateSpanSelectDiskDlg(QWidget* parent)
    : CParameterDialog(tr("按坐标范围选择"), parent)
{
    QGridLayout* fields = SpanFieldGrid(&m_xFrom, &m_xTo, &m_yFrom, &m_yTo, 50);
    LayoutFieldsFlagsButtons(fields, Qt::AlignCenter,
                             {AddFlag(&m_invert, tr("反选"), "checkBoxInvert"),
                              AddFlag(&m_withinSelected, tr("在已选中选择"), "checkBoxWithinSelected")},
                             5, 5, 8);
}

CDiskDDAControllerGroupRangeSelectDiskDlg::CDiskDDAControllerGroupRangeSelectDiskDlg(QWidget* parent)
    : CParameterDialog(tr("按组号范围选择"), parent)
{
    // A braced list is evaluated left to right, so the first group number is registered, and
    // therefore checked, before the second. The four widgets fill columns 0 to 3, with the buttons
    // under the first two.
    LayoutSingleRow({MakeLabel(tr("颗粒组号范围：")), AddIntField(&m_firstGroupNumber, "lineEditFirstGroupNumber"),
                     MakeLabel(tr("~")), AddIntField(&m_secondGroupNumber, "lineEditSecondGroupNumber")});
}

// With no numeric field bound, "确定" accepts at once. The combo box takes its index from
// m_operationIndex here, during construction; setting the member later does not move the combo
// box.
CDiskDDAControllerOtherSelectDiskDlg::CDiskDDAControllerOtherSelectDiskDlg(QWidget* parent)
    : CParameterDialog(tr("其他选择方式"), parent)
{
    // The position in this list is the value the caller gets: 0 circle, 1 radius, 2 group number,
    // 3 bond count. Reordering the items changes what an index means to the caller.
    m_comboBox =
        LayoutChoiceList(tr("操作类型："), {tr("按圆形范围选择"), tr("按半径范围"), tr("按组号"), tr("按粘结单元数")},
                         300, m_operationIndex);
    connect(m_comboBox, &QComboBox::currentIndexChanged, this,
            &CDiskDDAControllerOtherSelectDiskDlg::ComboBoxOperationTypeChanged);
}

// Writes the member as soon as the choice changes, not on "确定". After "取消" the member still holds
// the last item picked, so the caller must look at exec()'s result first.
void CDiskDDAControllerOtherSelectDiskDlg::ComboBoxOperationTypeChanged()
{
    m_operationIndex = m_comboBox->currentIndex();
}

// Uses seven grid columns: the label in 0 and 1, the lower radius in 2 and 3, the tilde in 4, the
// upper radius in 5 and 6. The two radii are not compared with each other.
CDiskDDAControllerRadiusSelectDiskDlg::CDiskDDAControllerRadiusSelectDiskDlg(QWidget* parent)
    : CParameterDialog(tr("按半径范围选择"), parent)
{
    auto* fields = new QGridLayout;
    fields->addWidget(MakeLabel(tr("半径范围：")), 0, 0, 1, 2, Qt::AlignLeft);
    fields->addWidget(AddDoubleField(&m_lowerRadius, "lineEditLowerRadius"), 0, 2, 1, 2, Qt::AlignCenter);
    fields->addWidget(MakeLabel(tr("~")), 0, 4, Qt::AlignCenter);
    fields->addWidget(AddDoubleField(&m_upperRadius, "lineEditUpperRadius"), 0, 5, 1, 2, Qt::AlignCenter);
    LayoutFieldsFlagsButtons(fields, Qt::AlignLeft,
                             {AddFlag(&m_invert, tr("反选"), "checkBoxInvert"),
                              AddFlag(&m_withinSelected, tr("在已选中选择"), "checkBoxWithinSelected")},
                             8, 8, 8);
}

const char* const CDiskDDAControllerSelectionLineDistanceSelectDiskDlg::kHelpTitle = "距离阈值";
// Tells the user that the limit is included: with a threshold of 1.0, a disk whose centre lies
// exactly 1.0 from the line is selected. The selection itself has to agree with this wording.
const char* const CDiskDDAControllerSelectionLineDistanceSelectDiskDlg::kHelpText =
    "当圆盘圆心到选择线的距离小于或等于距离阈值时圆盘被选中。";

// Arranges its own column instead of using a shared layout, with the help button in the same row
// as the field.
CDiskDDAControllerSelectionLineDistanceSelectDiskDlg::CDiskDDAControllerSelectionLineDistanceSelectDiskDlg(
    QWidget* parent)
    : CParameterDialog(tr("按距离选择圆盘"), parent)
{
    // A tool button, unlike a push button, cannot become the dialog's default, so Enter in the
    // field does not open the help.
    auto* help = new QToolButton(this);
    help->setObjectName(QStringLiteral("toolButtonHelp"));
    help->setText(QStringLiteral("?"));
    help->setFixedSize(20, 20);
    // On pressed, not clicked: the explanation opens as soon as the mouse button goes down.
    connect(help, &QToolButton::pressed, this,
            &CDiskDDAControllerSelectionLineDistanceSelectDiskDlg::DistanceThreshold_Help);

    auto* fieldRow = new QHBoxLayout;
    fieldRow->setContentsMargins(5, 5, 5, 5);
    fieldRow->setSpacing(10);
    fieldRow->addWidget(MakeLabel(tr("距离阈值：")));
    fieldRow->addWidget(AddDoubleField(&m_distanceThreshold, "lineEditDistanceThreshold"));
    fieldRow->addWidget(help);

    QHBoxLayout* buttons = ButtonRow(true);
    buttons->setContentsMargins(5, 5, 5, 5);
    buttons->setSpacing(10);

    // Installing this column on the dialog also gives the label in the field row its parent.
    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(5);
    column->addLayout(fieldRow);
    column->addLayout(buttons);
}

// Goes through Prompt(), so a prompt set by the caller receives the text as well. No field or
// member changes.
void CDiskDDAControllerSelectionLineDistanceSelectDiskDlg::DistanceThreshold_Help()
{
    Prompt().Information(kHelpTitle, kHelpText);
}

CDiskDDAControllerSelectionLineSelectDiskDlg::CDiskDDAControllerSelectionLineSelectDiskDlg(QWidget* parent)
    : CParameterDialog(tr("选择线选择圆盘"), parent)
{
    // Index 0 stands for distance to the selection line and 1 for the vector scan, by position in
    // this list.
    m_comboBox =
        LayoutChoiceList(tr("操作类型："), {tr("按到选择线距离选择"), tr("按向量扫描选择")}, 300, m_operationIndex);
    connect(m_comboBox, &QComboBox::currentIndexChanged, this,
            &CDiskDDAControllerSelectionLineSelectDiskDlg::ComboBoxOperationTypeChanged);
}

// Keeps the member equal to the combo box while the dialog is open, whether or not the user then
// accepts.
void CDiskDDAControllerSelectionLineSelectDiskDlg::ComboBoxOperationTypeChanged()
{
    m_operationIndex = m_comboBox->currentIndex();
}

// Both components start from the members' defaults, 0 and 1, once ShowValues has run. "确定" asks
// only that edited ones be finite numbers, so (0, 0) is accepted too.
CDiskDDAControllerSelectionLineVectorScanSelectDiskDlg::CDiskDDAControllerSelectionLineVectorScanSelectDiskDlg(
    QWidget* parent)
    : CParameterDialog(tr("按向量扫描选择"), parent)
{
    auto* fields = new QGridLayout;
    fields->setContentsMargins(5, 5, 5, 5);
    fields->setSpacing(10);
    fields->addWidget(MakeLabel(tr("扫描向量X分量：")), 0, 0, Qt::AlignRight);
    fields->addWidget(AddDoubleField(&m_scanX, "lineEditScanX"), 0, 1);
    fields->addWidget(MakeLabel(tr("扫描向量Y分量：")), 1, 0, Qt::AlignRight);
    fields->addWidget(AddDoubleField(&m_scanY, "lineEditScanY"), 1, 1);

    QHBoxLayout* buttons = ButtonRow(true);
    buttons->setContentsMargins(5, 5, 5, 5);
    buttons->setSpacing(10);

    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->setContentsMargins(5, 5, 5, 5);
    column->setSpacing(5);
    column->addLayout(fields);
    // Must follow addLayout: the alignment is set on an item already in the column, and has no
    // effect on a layout not found there.
    column->setAlignment(fields, Qt::AlignCenter);
    column->addLayout(buttons);
}
