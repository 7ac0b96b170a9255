// The dialogs of the selections of bolts, fixed lines and movable lines (the selection mode,
// then a coordinate span, a circle or a group number) and of the new group number of the
// selected disks. They follow CParameterDialog's conventions; none checks ranges or orders.
#pragma once

#include "CParameterDialog.h"

class QComboBox;

// "按坐标范围选择" for other elements: x and y bounds in the order typed, no options.
class CModelDataCoordinateSpanSelectOtherElementDlg : public CParameterDialog
{
public:
    explicit CModelDataCoordinateSpanSelectOtherElementDlg(QWidget* parent = nullptr);
    using CParameterDialog::ReadValues;
    using CParameterDialog::ShowValues;

    double m_xFrom = 0;
    double m_xTo = 0;
    double m_yFrom = 0;
    double m_yTo = 0;
};

// "按圆形范围选择" for other elements: centre and radius, no options.
class CModelDataCircleSelectOtherElementDlg : public CParameterDialog
{
public:
    explicit CModelDataCircleSelectOtherElementDlg(QWidget* parent = nullptr);
    using CParameterDialog::ReadValues;
    using CParameterDialog::ShowValues;

    double m_centerX = 0;
    double m_centerY = 0;
    double m_radius = 1.0;
};

// "按组号选择": one group number of the elements.
class CModelDataGroupSelectLineSegmentDlg : public CParameterDialog
{
public:
    explicit CModelDataGroupSelectLineSegmentDlg(QWidget* parent = nullptr);
    using CParameterDialog::ReadValues;
    using CParameterDialog::ShowValues;

    int m_groupNumber = 0;
};

// "设置颗粒组号": the group number given to the selected disks.
class CModelDataSetDiskGroupDlg : public CParameterDialog
{
public:
    explicit CModelDataSetDiskGroupDlg(QWidget* parent = nullptr);
    using CParameterDialog::ReadValues;
    using CParameterDialog::ShowValues;

    int m_groupNumber = 0;
};

// "设置选择方式": all, clear, coordinate span, circle, group number, or swap.
class CModelDataSetSelectLineSegmentDlg : public CParameterDialog
{
    Q_OBJECT

public:
    explicit CModelDataSetSelectLineSegmentDlg(QWidget* parent = nullptr);

    int m_selectingModeIndex = 0;

public slots:
    void ComboBoxSelectingModeChanged();

private:
    QComboBox* m_comboBox = nullptr;
};
