// IModelDataDialogs: how the window's controller (CModelDataController) reaches the dialogs
// of CModelData's operations.
//
// The post-processor window implements it with its real dialogs; tests use a scripted one.
// The controller fills a record with the values the dialog opens with, runs it, and on
// acceptance reads the record back and calls the model's operation with it.
// Every Run function returns true when the user accepted ("确定") and false on "取消"; on
// false the record is unspecified and must not be used.
#pragma once

#include "CModelDataSubsetExport.h"
#include "SelectionParameters.h"

class IModelDataDialogs
{
public:
    enum class Dialog
    {
        // Choosers: an operation index following the combo box, 0 preselected.
        OtherDiskSelection,     // "其他选择方式"
        SelectionLineSelection, // "选择线选择圆盘"
        ElementSelectionMode,   // "设置选择方式"
        // Data-type dialogs "设置导出数据": the data-type index, 0 preselected.
        ExportBoltData,        // 0 to 7
        ExportDiskData,        // 0 to 41, the current frame
        ExportDiskHistoryData, // 0 to 41, every frame: choice 2 is ".Sphere" instead of ".DiskC2"
        ExportOtherData,       // 0 to 6
        ExportCuttingLineData, // 0 to 4
        ExportLineData,        // 0 to 7, fixed and movable lines
        // Value dialogs.
        DiskCoordinateSpan,      // "按坐标范围选择", with options
        DiskCircle,              // "按圆形范围选择", with options
        DiskRadiusRange,         // "按半径范围选择"
        DiskGroupRange,          // "按组号范围选择"
        DiskBondCount,           // "按粘结单元数选择"
        DiskGroup,               // "设置颗粒组号"
        SelectionLineDistance,   // "按距离选择圆盘"
        SelectionLineVectorScan, // "按向量扫描选择"
        ElementCoordinateSpan,   // "按坐标范围选择", no options
        ElementCircle,           // "按圆形范围选择", no options
        ElementGroup,            // "按组号选择"
        // "导出计算过程数据": frame range, interval, element choices, quantities, target.
        CalculationProcessExport,
    };

    virtual ~IModelDataDialogs() = default;

    virtual bool RunChooser(Dialog dialog, int& operationIndex) = 0;
    virtual bool RunSpan(Dialog dialog, SpanParameters& values) = 0;
    virtual bool RunCircle(Dialog dialog, CircleParameters& values) = 0;
    virtual bool RunRadiusRange(RadiusRangeParameters& values) = 0;
    virtual bool RunGroupRange(GroupRangeParameters& values) = 0;
    // DiskBondCount, DiskGroup and ElementGroup.
    virtual bool RunInteger(Dialog dialog, int& value) = 0;
    // SelectionLineDistance.
    virtual bool RunDouble(Dialog dialog, double& value) = 0;
    virtual bool RunScanVector(ScanVectorParameters& values) = 0;
    // CalculationProcessExport.
    virtual bool RunCalculationProcessExport(CalculationProcessExportDialogValues& values) = 0;
};
