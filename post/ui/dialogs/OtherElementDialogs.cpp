// The other-element and group dialogs: widgets, members and the selection-mode slot.
#include "OtherElementDialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

// Builds small input dialogs from the layout helpers of CParameterDialog. The span, circle and
// group dialogs hand the addresses of their own members to those helpers, so each field belongs to
// one member. The selection-mode dialog instead follows a combo box through a slot.
CModelDataCoordinateSpanSelectOtherElementDlg::CModelDataCoordinateSpanSelectOtherElementDlg(QWidget* parent)
    : CParameterDialog(tr("按坐标范围选择"), parent)
{
    LayoutFieldsFlagsButtons(SpanFieldGrid(&m_xFrom, &m_xTo, &m_yFrom, &m_yTo, 80), Qt::AlignCenter, {}, 5, 5, 8);
}

CModelDataCircleSelectOtherElementDlg::CModelDataCircleSelectOtherElementDlg(QWidget* parent)
    : CParameterDialog(tr("按圆形范围选择"), parent)
{
    LayoutFieldsFlagsButtons(CircleFieldGrid(&m_centerX, &m_centerY, &m_radius), Qt::AlignCenter, {}, 5, 5, 8);
}

CModelDataGroupSelectLineSegmentDlg::CModelDataGroupSelectLineSegmentDlg(QWidget* parent)
    : CParameterDialog(tr("按组号选择"), parent)
{
    LayoutSingleRow({MakeLabel(tr("组号：")), AddIntField(&m_groupNumber, "lineEditGroupNumber")});
}

CModelDataSetDiskGroupDlg::CModelDataSetDiskGroupDlg(QWidget* parent) : CParameterDialog(tr("设置颗粒组号"), parent)
{
    LayoutSingleRow({MakeLabel(tr("颗粒组号：")), AddIntField(&m_groupNumber, "lineEditGroupNumber")});
}

CModelDataSetSelectLineSegmentDlg::CModelDataSetSelectLineSegmentDlg(QWidget* parent)
    : CParameterDialog(tr("设置选择方式"), parent)
{
    // The order of the texts is the meaning of m_selectingModeIndex: 0 selects all, 1 clears, 2 to
    // 4 are span, circle and group number, 5 swaps.
    m_comboBox = LayoutChoiceList(
        tr("选择方式："),
        {tr("全选"), tr("清除已选结果"), tr("按坐标范围"), tr("按圆形范围"), tr("按组号"), tr("交换已选和未选")}, 200,
        m_selectingModeIndex);
    // Needs the combo box that LayoutChoiceList returned above.
    connect(m_comboBox, &QComboBox::currentIndexChanged, this,
            &CModelDataSetSelectLineSegmentDlg::ComboBoxSelectingModeChanged);
}

void CModelDataSetSelectLineSegmentDlg::ComboBoxSelectingModeChanged()
{
    m_selectingModeIndex = m_comboBox->currentIndex();
}
