// CModelData: exports of the forces of the loaded frame on the cutting lines and on the
// selected fixed and movable lines.
#include "CModelData.h"

#include "DiskFileWriters.h"
#include "IModelDataDialogs.h"
#include "LineForces.h"

#include <QIODevice>

namespace
{
enum Kind
{
    CuttingLines = 0,
    FixedLines = 1,
    MovableLines = 2,
};
} // namespace

bool CModelData::CheckLineForceGuards(int kind)
{
    if (m_Selection.SelectedDisks.empty())
    {
        ShowMessage(false, "无选中圆盘。");
        return false;
    }
    if (kind == CuttingLines && CountOf(m_Selection.CuttingLines) <= 0)
    {
        ShowMessage(true, "无切割线。");
        return false;
    }
    if (kind == FixedLines && m_Selection.SelectedFixedLines.empty())
    {
        ShowMessage(false, "无选中固定线。");
        return false;
    }
    if (kind == MovableLines && m_Selection.SelectedMovableLines.empty())
    {
        ShowMessage(false, "无选中可动线。");
        return false;
    }
    return true;
}

bool CModelData::WriteForceValue(const std::string& path, double value)
{
    return CommitFile(path, [value](QIODevice& out) {
        const std::string text = FormatFixed(value, 15);
        return out.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
    });
}

void CModelData::RunLineForceExport(int kind)
{
    if (!CheckLineForceGuards(kind))
        return;
    int dataType = 0;
    const auto dialog = kind == CuttingLines ? IModelDataDialogs::Dialog::ExportCuttingLineData
                                             : IModelDataDialogs::Dialog::ExportLineData;
    if (!m_pDialogs || !m_pDialogs->RunChooser(dialog, dataType))
        return;
    const char* caption = kind == CuttingLines ? "导出切割线当前受力状态数据"
                          : kind == FixedLines ? "导出固定线当前受力状态数据"
                                               : "导出可动线当前受力状态数据";
    const std::string path = AskSaveFileName(caption, "记事本 文档 (*.txt);;所有文件(*.*)");
    if (path.empty())
        return;
    switch (kind)
    {
    case CuttingLines: ExportCuttingLineCurrentForceData(dataType, path); break;
    case FixedLines: ExportFixedLineCurrentForceData(dataType, path); break;
    default: ExportMovableLineCurrentForceData(dataType, path); break;
    }
}

void CModelData::ExportCuttingLineCurrentForceData() { RunLineForceExport(CuttingLines); }
void CModelData::ExportFixedLineCurrentForceData() { RunLineForceExport(FixedLines); }
void CModelData::ExportMovableLineCurrentForceData() { RunLineForceExport(MovableLines); }

bool CModelData::ExportCuttingLineCurrentForceData(int dataType, const std::string& path)
{
    if (!CheckLineForceGuards(CuttingLines))
        return false;
    BuildDiskBondOffsets();
    BuildDiskParticleContactOffsets();
    return WriteForceValue(path, CuttingLineForceValue(*this, ComputeCuttingLineForce(*this), dataType));
}

bool CModelData::ExportFixedLineCurrentForceData(int dataType, const std::string& path)
{
    if (!CheckLineForceGuards(FixedLines))
        return false;
    BuildDiskFixedLineContactOffsets();
    return WriteForceValue(path, LineForceValue(ComputeFixedLineForce(*this), dataType));
}

bool CModelData::ExportMovableLineCurrentForceData(int dataType, const std::string& path)
{
    if (!CheckLineForceGuards(MovableLines))
        return false;
    BuildDiskMovableLineContactOffsets();
    return WriteForceValue(path, LineForceValue(ComputeMovableLineForce(*this), dataType));
}
