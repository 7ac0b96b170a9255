// CModelDataController: the post-processor window's dialog-running forms of CModelData's
// operations.
//
// Each operation checks what the model needs before asking anything (the model's Require and
// guards, which report their own notice), asks for the file name through the prompt or runs the
// operation's dialog through IModelDataDialogs with the values it opens with, and on an answer
// calls the model's operation of the same name with the path or the accepted values. A cancelled
// dialog changes nothing. The model's notices after the operation go through the model's own
// prompt. Neither the model, the prompt nor the dialogs are owned. GUI thread only.
#pragma once

#include "CModelData.h"
#include "IModelDataDialogs.h"

#include <string>

class IPrompt;

class CModelDataController
{
public:
    // Without a prompt every file dialog and question answers as cancelled; without dialogs
    // every dialog does.
    explicit CModelDataController(CModelData& model, IPrompt* prompt = nullptr, IModelDataDialogs* dialogs = nullptr)
        : m_model(model), m_prompt(prompt), m_dialogs(dialogs)
    {
    }
    void SetPrompt(IPrompt* prompt) { m_prompt = prompt; }
    void SetDialogs(IModelDataDialogs* dialogs) { m_dialogs = dialogs; }
    CModelData& Model() const { return m_model; }

    // "打开文件": the open dialog, then CModelData::OpenFile.
    void OpenCalculationProcessFile();
    // "导出文件": the "导出计算过程数据" dialog, then CModelData::ExportCalculationProcessSubset.
    void ExportCalculationProcessData();

    // Disk selections: "按坐标范围", "其他选择方式" (circle, radius range, group range, bond
    // count), and the advanced function that sets the selected disks' group.
    void SelectDisksByCoordinateSpan();
    void SelectDisksByOtherMode();
    void SelectDisksByGroupRange();
    void SelectDisksByBondCount();
    void SetSelectedDiskGroup();

    // Bolts, fixed lines and movable lines through the "设置选择方式" dialog.
    void SelectBoltsByDialog();
    void SelectFixedLinesByDialog();
    void SelectMovableLinesByDialog();

    // Selection lines, selection squares and cutting lines: imports ask for the file, deletes
    // ask "确定删除" first (No by default), the selection-line selection runs its chooser.
    void ImportSelectionLines();
    void ImportSelectionSquares();
    void ImportCuttingLines();
    void DeleteAllSelectionLines();
    void DeleteAllSelectionSquares();
    void DeleteAllCuttingLines();
    void SelectDisksBySelectionLines();

    // Disk files of the selected disks; each asks for the file name ("导出圆盘数据").
    void WriteDiskFile();
    void WriteDisk2File();
    void WriteDiskC2File();
    void WriteDiskGFile();
    void WriteDiskG2File();
    void WriteDiskF2File();

    // Current-frame exports: the data-type dialog, then the save dialog.
    void ExportSelectedBoltCurrentData();
    void ExportSelectedDiskCurrentData();
    void ExportOtherCurrentData();
    void ExportCuttingLineCurrentForceData();
    void ExportFixedLineCurrentForceData();
    void ExportMovableLineCurrentForceData();
    // Advanced function "当前数据按.VXF2文件导出": the note, then the save dialog.
    void ExportCurrentModelFile();

    // Whole-run exports: the data-type dialog (none for the table and the strains), then the
    // save dialog. The table says first which line-pressure columns it leaves empty.
    void ExportSelectedBoltHistoryData();
    void ExportCuttingLineHistoryForceData();
    void ExportFixedLineHistoryForceData();
    void ExportMovableLineHistoryForceData();
    void ExportOtherHistoryData();
    void ExportSelectedDiskHistoryData();
    void ExportSelectedDiskHistoryTable();
    void ExportXStrainHistory();
    void ExportYStrainHistory();

private:
    std::string AskOpenFileName(const char* caption, const char* filter);
    std::string AskSaveFileName(const char* caption, const char* filter);
    bool AskDelete(const char* question);
    bool RunChooser(IModelDataDialogs::Dialog dialog, int& index);
    void SelectElementsByDialog(ElementKind kind);
    void WriteDiskFileAs(const char* filter, bool (CModelData::*write)(const std::string&));
    void RunLineForceExport(CModelData::ExportKind kind);
    void RunHistoryExport(CModelData::ExportKind kind, IModelDataDialogs::Dialog dialog, const char* caption,
                          bool (CModelData::*write)(int, const std::string&));

    CModelData& m_model;
    IPrompt* m_prompt = nullptr;
    IModelDataDialogs* m_dialogs = nullptr;
};
