// CModelData: text exports of the loaded frame (bolt quantities, disk quantities, other
// values, the bolt data file).
//
// The bolt elongations need the natural lengths of frame 0: the frame on screen is remembered,
// frame 0 loaded, and the frame on screen loaded again in every case. When frame 0 cannot be
// loaded the export ends with a message instead of writing values of another frame.
#include "CModelData.h"

#include "CurrentFrameExports.h"
#include "IModelDataDialogs.h"
#include "SelectionText.h"

#include <QIODevice>

namespace
{
constexpr const char* kTextFilter = "记事本 文档 (*.txt);;所有文件(*.*)";
} // namespace

void CModelData::ExportSelectedBoltCurrentData()
{
    if (m_Selection.SelectedBolts.empty())
    {
        ShowMessage(false, "无选中锚杆。");
        return;
    }
    int dataType = 0;
    if (!m_pDialogs || !m_pDialogs->RunChooser(IModelDataDialogs::Dialog::ExportBoltData, dataType))
        return;
    const std::string path = AskSaveFileName("导出已选锚杆当前数据", "txt 文档 (*.txt);;所有文件(*.*)");
    if (!path.empty())
        ExportSelectedBoltCurrentData(dataType, path);
}

bool CModelData::ExportSelectedBoltCurrentData(int dataType, const std::string& path)
{
    if (m_Selection.SelectedBolts.empty())
    {
        ShowMessage(false, "无选中锚杆。");
        return false;
    }
    std::vector<double> naturalLengths;
    if (IsBoltElongationQuantity(dataType))
    {
        const qint64 shown = m_lCurrentFrame;
        const bool frameZero = LoadFrame(0);
        if (frameZero)
            for (int i : m_Selection.SelectedBolts)
                naturalLengths.push_back(i >= 0 && i < CountOf(m_Header.Bolts) ? BoltNaturalLength(m_Header.Bolts[i])
                                                                               : 0.0);
        const std::string frameZeroError = m_strFrameError;
        const bool back = LoadFrame(shown);
        if (!frameZero)
        {
            ShowMessage(true, "无法读取第0帧数据，无法计算锚杆原长，导出终止。\n" + frameZeroError);
            return false;
        }
        if (!back)
        {
            ShowMessage(true, "无法重新读取当前帧数据，导出终止。\n" + m_strFrameError);
            return false;
        }
    }
    return CommitFile(path, [&](QIODevice& out) { return WriteBoltQuantity(out, *this, dataType, naturalLengths); });
}

void CModelData::ExportSelectedDiskCurrentData()
{
    if (m_Selection.SelectedDisks.empty())
    {
        ShowMessage(false, "无选中圆盘。");
        return;
    }
    int dataType = 0;
    if (!m_pDialogs || !m_pDialogs->RunChooser(IModelDataDialogs::Dialog::ExportDiskData, dataType))
        return;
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
    if (dataType < 6 || dataType > 41)
        return;
    const std::string path = AskSaveFileName("导出已选圆盘当前数据", kTextFilter);
    if (!path.empty())
        ExportSelectedDiskCurrentData(dataType, path);
}

bool CModelData::ExportSelectedDiskCurrentData(int dataType, const std::string& path)
{
    if (m_Selection.SelectedDisks.empty())
    {
        ShowMessage(false, "无选中圆盘。");
        return false;
    }
    BuildDiskBondOffsets();
    BuildDiskMicroCrackOffsets();
    return CommitFile(path, [&](QIODevice& out) { return WriteDiskQuantity(out, *this, dataType); });
}

void CModelData::ExportOtherCurrentData()
{
    if (m_Header.DiskCount() < 1)
    {
        ShowMessage(true, "无数据。");
        return;
    }
    int dataType = 0;
    if (!m_pDialogs || !m_pDialogs->RunChooser(IModelDataDialogs::Dialog::ExportOtherData, dataType))
        return;
    const std::string path = AskSaveFileName("导出其他当前数据", kTextFilter);
    if (!path.empty())
        ExportOtherCurrentData(dataType, path);
}

bool CModelData::ExportOtherCurrentData(int dataType, const std::string& path)
{
    if (m_Header.DiskCount() < 1)
    {
        ShowMessage(true, "无数据。");
        return false;
    }
    if (dataType == 6)
        return CommitFile(path, [&](QIODevice& out) { return WriteBoltDataFile(out, *this); });
    return CommitFile(path, [&](QIODevice& out) { return WriteOtherValue(out, *this, dataType); });
}
