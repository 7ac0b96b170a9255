// CModelData: text exports of the loaded frame (bolt quantities, disk quantities, other
// values, the bolt data file).
//
// The bolt elongations need the natural lengths of frame 0: the frame on screen is remembered,
// frame 0 loaded, and the frame on screen loaded again in every case. When frame 0 cannot be
// loaded the export ends with a message instead of writing values of another frame.
#include "CModelData.h"

#include "CurrentFrameExports.h"
#include "SelectionText.h"

#include <QIODevice>

bool CModelData::ExportSelectedBoltCurrentData(int dataType, const std::string& path)
{
    if (!Require(Requirement::SelectedBolts))
        return false;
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
    return CommitFile(path, [&](QIODevice& out) { return WriteBoltQuantity(out, Values(), dataType, naturalLengths); });
}

bool CModelData::ExportSelectedDiskCurrentData(int dataType, const std::string& path)
{
    if (!Require(Requirement::SelectedDisks))
        return false;
    return CommitFile(path, [&](QIODevice& out) { return WriteDiskQuantity(out, Values(), dataType); });
}

bool CModelData::ExportOtherCurrentData(int dataType, const std::string& path)
{
    if (!Require(Requirement::DiskData))
        return false;
    if (dataType == 6)
        return CommitFile(path, [&](QIODevice& out) { return WriteBoltDataFile(out, Values()); });
    return CommitFile(path, [&](QIODevice& out) { return WriteOtherValue(out, Values(), dataType); });
}
