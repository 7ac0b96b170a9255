// CModelDataController: the disk files and the current-frame and whole-run exports, each after
// its data-type dialog and its save dialog.
#include "CModelDataController.h"

#include "IPrompt.h"

using Dialog = IModelDataDialogs::Dialog;
using ExportKind = CModelData::ExportKind;
using Requirement = CModelData::Requirement;

namespace
{
// Most export handlers climb the same ladder: a guard on the model, a data-type chooser where the
// quantity can vary, a save dialog, and then one writer call on m_model. A refused guard, a
// cancelled chooser or an empty path ends the handler before the writer is reached. Handlers that
// differ only in filter, caption or writer share WriteDiskFileAs, RunLineForceExport or
// RunHistoryExport; the first and the last receive the writer as a pointer to a CModelData member.
// The chosen data type travels unchanged from the chooser to the writer.
constexpr const char* kTextFilter = "记事本 文档 (*.txt);;所有文件(*.*)";
constexpr const char* kBoltFilter = "txt 文档 (*.txt);;所有文件(*.*)";

// The save filter of a choice of the whole-run disk-data dialog: the six disk files (choice 2
// reads "以.Sphere文件格式"), then the text quantities.
const char* DiskHistoryFilter(int dataType)
{
    // Choice 2 is the one that differs from the current-frame export, where it writes a DiskC2
    // file; 0, 1 and 3 to 5 offer the same filters in both. For example, 4 gives *.DiskG2, while
    // 17 falls through to the text filter.
    switch (dataType)
    {
    case 0: return "Disk 文档 (*.Disk);;所有文件(*.*)";
    case 1: return "Disk2 文档 (*.Disk2);;所有文件(*.*)";
    case 2: return "Sphere 文档 (*.Sphere);;所有文件(*.*)";
    case 3: return "DiskG 文档 (*.DiskG);;所有文件(*.*)";
    case 4: return "DiskG2 文档 (*.DiskG2);;所有文件(*.*)";
    case 5: return "DiskF2 文档 (*.DiskF2);;所有文件(*.*)";
    default: return kTextFilter;
    }
}
} // namespace

// ---- disk files ----

void CModelDataController::WriteDiskFileAs(const char* filter, bool (CModelData::*write)(const std::string&))
{
    // The selection is tested before the save dialog, so no name is asked for when there is
    // nothing to write. ExportSelectedDiskCurrentData has already made this test when it comes
    // through here, but the disk-file methods must hold the rule when called directly too.
    if (!m_model.Require(Requirement::SelectedDisks))
        return;
    const std::string path = AskSaveFileName("导出圆盘数据", filter);
    if (!path.empty())
        (m_model.*write)(path);
}

void CModelDataController::WriteDiskFile()
{
    WriteDiskFileAs("Disk 文档 (*.Disk);;所有文件(*.*)", &CModelData::WriteDiskFile);
}
void CModelDataController::WriteDisk2File()
{
    WriteDiskFileAs("Disk2 文档 (*.Disk2);;所有文件(*.*)", &CModelData::WriteDisk2File);
}
void CModelDataController::WriteDiskC2File()
{
    WriteDiskFileAs("DiskC2 文档 (*.DiskC2);;所有文件(*.*)", &CModelData::WriteDiskC2File);
}
void CModelDataController::WriteDiskGFile()
{
    WriteDiskFileAs("DiskG 文档 (*.DiskG);;所有文件(*.*)", &CModelData::WriteDiskGFile);
}
void CModelDataController::WriteDiskG2File()
{
    WriteDiskFileAs("DiskG2 文档 (*.DiskG2);;所有文件(*.*)", &CModelData::WriteDiskG2File);
}
void CModelDataController::WriteDiskF2File()
{
    WriteDiskFileAs("DiskF2 文档 (*.DiskF2);;所有文件(*.*)", &CModelData::WriteDiskF2File);
}

// ---- the loaded frame ----

void CModelDataController::ExportSelectedBoltCurrentData()
{
    if (!m_model.Require(Requirement::SelectedBolts))
        return;
    // On acceptance the choice comes back in dataType; on a cancel the method leaves before the
    // value is used.
    int dataType = 0;
    if (!RunChooser(Dialog::ExportBoltData, dataType))
        return;
    const std::string path = AskSaveFileName("导出已选锚杆当前数据", kBoltFilter);
    if (!path.empty())
        m_model.ExportSelectedBoltCurrentData(dataType, path);
}

// Choices 0 to 5 are the disk files, each with its own save dialog; 6 to 41 the text quantities.
void CModelDataController::ExportSelectedDiskCurrentData()
{
    if (!m_model.Require(Requirement::SelectedDisks))
        return;
    int dataType = 0;
    if (!RunChooser(Dialog::ExportDiskData, dataType))
        return;
    // The disk-file methods run their own guard and save dialog, so these cases return at once.
    // Going on to the code below would ask for a second file name.
    switch (dataType)
    {
    case 0: WriteDiskFile(); return;
    case 1: WriteDisk2File(); return;
    case 2: WriteDiskC2File(); return;
    case 3: WriteDiskGFile(); return;
    case 4: WriteDiskG2File(); return;
    case 5: WriteDiskF2File(); return;
    default: break;
    }
    // Choices 0 to 5 have returned by now, so a value below 6 can only be negative here. The
    // model's text writer therefore receives 6 to 41 and nothing else.
    if (dataType < 6 || dataType > 41)
        return;
    const std::string path = AskSaveFileName("导出已选圆盘当前数据", kTextFilter);
    if (!path.empty())
        m_model.ExportSelectedDiskCurrentData(dataType, path);
}

void CModelDataController::ExportOtherCurrentData()
{
    if (!m_model.Require(Requirement::DiskData))
        return;
    int dataType = 0;
    if (!RunChooser(Dialog::ExportOtherData, dataType))
        return;
    const std::string path = AskSaveFileName("导出其他当前数据", kTextFilter);
    if (!path.empty())
        m_model.ExportOtherCurrentData(dataType, path);
}

// The kind decides the guard, the chooser, the caption and the writer. Cutting lines have a
// chooser of their own, while fixed and movable lines share one.
void CModelDataController::RunLineForceExport(ExportKind kind)
{
    if (!m_model.CheckLineForceGuards(kind))
        return;
    int dataType = 0;
    if (!RunChooser(kind == ExportKind::CuttingLines ? Dialog::ExportCuttingLineData : Dialog::ExportLineData,
                    dataType))
        return;
    const char* caption = kind == ExportKind::CuttingLines ? "导出切割线当前受力状态数据"
                          : kind == ExportKind::FixedLines ? "导出固定线当前受力状态数据"
                                                           : "导出可动线当前受力状态数据";
    const std::string path = AskSaveFileName(caption, kTextFilter);
    if (path.empty())
        return;
    // The default branch must agree with the last arm of the caption expression above: both treat
    // a kind that is neither cutting nor fixed lines as movable lines. A further kind would need a
    // branch in both places.
    switch (kind)
    {
    case ExportKind::CuttingLines: m_model.ExportCuttingLineCurrentForceData(dataType, path); break;
    case ExportKind::FixedLines: m_model.ExportFixedLineCurrentForceData(dataType, path); break;
    default: m_model.ExportMovableLineCurrentForceData(dataType, path); break;
    }
}

void CModelDataController::ExportCuttingLineCurrentForceData() { RunLineForceExport(ExportKind::CuttingLines); }
void CModelDataController::ExportFixedLineCurrentForceData() { RunLineForceExport(ExportKind::FixedLines); }
void CModelDataController::ExportMovableLineCurrentForceData() { RunLineForceExport(ExportKind::MovableLines); }

void CModelDataController::ExportCurrentModelFile()
{
    if (!m_model.Require(Requirement::DiskData))
        return;
    // The note comes after the guard and before the save dialog, so it can be read while there is
    // still a chance to cancel.
    m_model.ShowMessage(true, CModelData::kModelFileNote);
    const std::string path = AskSaveFileName("导出当前数据", "VXF2 文档 (*.VXF2);;所有文件(*.*)");
    if (!path.empty())
        m_model.ExportCurrentModelFile(path);
}

// ---- every frame ----

// The guards run before the dialog and again with the chosen data type (the whole-run bolt data
// file of "其他数据" is refused there, before the save dialog).
void CModelDataController::RunHistoryExport(ExportKind kind, Dialog dialog, const char* caption,
                                            bool (CModelData::*write)(int, const std::string&))
{
    // Nothing has been chosen yet, so the first check runs with data type 0.
    if (!m_model.CheckHistoryGuards(kind, 0))
        return;
    int dataType = 0;
    // The order inside the condition matters: the second check runs only after the chooser was
    // accepted, when dataType holds the real choice.
    if (!RunChooser(dialog, dataType) || !m_model.CheckHistoryGuards(kind, dataType))
        return;
    const std::string path = AskSaveFileName(caption, kind == ExportKind::Bolts ? kBoltFilter : kTextFilter);
    // The writer arrives as a member pointer taking the data type and the path, which lets the
    // five callers below share these steps.
    if (!path.empty())
        (m_model.*write)(dataType, path);
}

void CModelDataController::ExportSelectedBoltHistoryData()
{
    RunHistoryExport(ExportKind::Bolts, Dialog::ExportBoltData, "导出已选锚杆全程数据",
                     &CModelData::ExportSelectedBoltHistoryData);
}

void CModelDataController::ExportCuttingLineHistoryForceData()
{
    RunHistoryExport(ExportKind::CuttingLines, Dialog::ExportCuttingLineData, "导出切割线全程受力状态数据",
                     &CModelData::ExportCuttingLineHistoryForceData);
}

void CModelDataController::ExportFixedLineHistoryForceData()
{
    RunHistoryExport(ExportKind::FixedLines, Dialog::ExportLineData, "导出固定线全程受力状态数据",
                     &CModelData::ExportFixedLineHistoryForceData);
}

void CModelDataController::ExportMovableLineHistoryForceData()
{
    RunHistoryExport(ExportKind::MovableLines, Dialog::ExportLineData, "导出可动线全程受力状态数据",
                     &CModelData::ExportMovableLineHistoryForceData);
}

void CModelDataController::ExportOtherHistoryData()
{
    RunHistoryExport(ExportKind::OtherData, Dialog::ExportOtherData, "导出其他当前数据",
                     &CModelData::ExportOtherHistoryData);
}

void CModelDataController::ExportSelectedDiskHistoryData()
{
    // RunHistoryExport picks its filter from the kind, whereas here it depends on the chosen data
    // type, so the same sequence is written out.
    if (!m_model.CheckHistoryGuards(ExportKind::Disks, 0))
        return;
    int dataType = 0;
    if (!RunChooser(Dialog::ExportDiskHistoryData, dataType))
        return;
    // The range test stands first, so the guards and the model see only 0 to 41. Unlike in the
    // current-frame export, 0 to 5 are not diverted to the disk-file methods; one model writer
    // takes the whole range.
    if (dataType < 0 || dataType > 41 || !m_model.CheckHistoryGuards(ExportKind::Disks, dataType))
        return;
    const std::string path = AskSaveFileName("导出已选圆盘全程数据", DiskHistoryFilter(dataType));
    if (!path.empty())
        m_model.ExportSelectedDiskHistoryData(dataType, path);
}

void CModelDataController::ExportSelectedDiskHistoryTable()
{
    // The table has no data type to choose, so the guard leads straight to the save dialog.
    if (!m_model.CheckDiskTableGuards())
        return;
    const std::string path = AskSaveFileName("导出已选圆盘全程数据", kTextFilter);
    if (!path.empty())
        m_model.ExportSelectedDiskHistoryTable(path);
}

void CModelDataController::ExportXStrainHistory()
{
    // The two strain histories ask for OpenFileDiskData, not the DiskData requirement used by the
    // current-frame exports of other data and of the model file.
    if (!m_model.Require(Requirement::OpenFileDiskData))
        return;
    const std::string path = AskSaveFileName("导出X向应变全程数据", kTextFilter);
    if (!path.empty())
        m_model.ExportXStrainHistory(path);
}

void CModelDataController::ExportYStrainHistory()
{
    if (!m_model.Require(Requirement::OpenFileDiskData))
        return;
    const std::string path = AskSaveFileName("导出Y向应变全程数据", kTextFilter);
    if (!path.empty())
        m_model.ExportYStrainHistory(path);
}
