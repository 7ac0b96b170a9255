// The disk selection dialogs of the post-processor: the parameters of the selections of disks
// by bond count, circle, coordinate span, group range and radius range, by distance to the
// selection lines and by vector scan, and the two choices of selection method.
//
// Every dialog follows CParameterDialog's conventions. The value members are public and start
// at the values below; "反选" (invert) takes the disks that do not meet the criterion, and
// "在已选中选择" (within selected) narrows the current selection instead of adding to it. The
// dialogs check no ranges or orders: that is the selections' work after the dialog closed.
#pragma once

#include "CParameterDialog.h"

class QComboBox;

// "按粘结单元数选择": one bond count.
class CDiskDDAControllerBondNumberSelectDiskDlg : public CParameterDialog
{
public:
    explicit CDiskDDAControllerBondNumberSelectDiskDlg(QWidget* parent = nullptr);
    using CParameterDialog::ReadValues;
    using CParameterDialog::ShowValues;

    int m_bondNumber = 0;
};

// "按圆形范围选择": centre, radius and the two options.
class CDiskDDAControllerCircleSelectDiskDlg : public CParameterDialog
{
public:
    explicit CDiskDDAControllerCircleSelectDiskDlg(QWidget* parent = nullptr);
    using CParameterDialog::ReadValues;
    using CParameterDialog::ShowValues;

    double m_centerX = 0;
    double m_centerY = 0;
    double m_radius = 1.0;
    bool m_invert = false;
    bool m_withinSelected = false;
};

// "按坐标范围选择": x and y bounds, in the order typed, and the two options.
class CDiskDDAControllerCoordinateSpanSelectDiskDlg : public CParameterDialog
{
public:
    explicit CDiskDDAControllerCoordinateSpanSelectDiskDlg(QWidget* parent = nullptr);
    using CParameterDialog::ReadValues;
    using CParameterDialog::ShowValues;

    double m_xFrom = 0;
    double m_xTo = 0;
    double m_yFrom = 0;
    double m_yTo = 0;
    bool m_invert = false;
    bool m_withinSelected = false;
};

// "按组号范围选择": two group numbers in either order.
class CDiskDDAControllerGroupRangeSelectDiskDlg : public CParameterDialog
{
public:
    explicit CDiskDDAControllerGroupRangeSelectDiskDlg(QWidget* parent = nullptr);
    using CParameterDialog::ReadValues;
    using CParameterDialog::ShowValues;

    int m_firstGroupNumber = 0;
    int m_secondGroupNumber = 0;
};

// "其他选择方式": circle, radius, group or bond count.
class CDiskDDAControllerOtherSelectDiskDlg : public CParameterDialog
{
    Q_OBJECT

public:
    explicit CDiskDDAControllerOtherSelectDiskDlg(QWidget* parent = nullptr);

    int m_operationIndex = 0;

public slots:
    void ComboBoxOperationTypeChanged();

private:
    QComboBox* m_comboBox = nullptr;
};

// "按半径范围选择": two radii in the order typed and the two options.
class CDiskDDAControllerRadiusSelectDiskDlg : public CParameterDialog
{
public:
    explicit CDiskDDAControllerRadiusSelectDiskDlg(QWidget* parent = nullptr);
    using CParameterDialog::ReadValues;
    using CParameterDialog::ShowValues;

    double m_lowerRadius = 0;
    double m_upperRadius = 0;
    bool m_invert = false;
    bool m_withinSelected = false;
};

// "按距离选择圆盘": the distance threshold, with a "?" button that explains it.
class CDiskDDAControllerSelectionLineDistanceSelectDiskDlg : public CParameterDialog
{
    Q_OBJECT

public:
    explicit CDiskDDAControllerSelectionLineDistanceSelectDiskDlg(QWidget* parent = nullptr);
    using CParameterDialog::ReadValues;
    using CParameterDialog::ShowValues;

    double m_distanceThreshold = 1.0;

    static const char* const kHelpTitle;
    static const char* const kHelpText;

public slots:
    // Shows the explanation of the threshold; the dialog stays open.
    void DistanceThreshold_Help();
};

// "选择线选择圆盘": by distance to the selection lines or by vector scan.
class CDiskDDAControllerSelectionLineSelectDiskDlg : public CParameterDialog
{
    Q_OBJECT

public:
    explicit CDiskDDAControllerSelectionLineSelectDiskDlg(QWidget* parent = nullptr);

    int m_operationIndex = 0;

public slots:
    void ComboBoxOperationTypeChanged();

private:
    QComboBox* m_comboBox = nullptr;
};

// "按向量扫描选择": the scan vector, (0, 1) at first.
class CDiskDDAControllerSelectionLineVectorScanSelectDiskDlg : public CParameterDialog
{
public:
    explicit CDiskDDAControllerSelectionLineVectorScanSelectDiskDlg(QWidget* parent = nullptr);
    using CParameterDialog::ReadValues;
    using CParameterDialog::ShowValues;

    double m_scanX = 0.0;
    double m_scanY = 1.0;
};
