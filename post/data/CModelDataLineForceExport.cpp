// CModelData: exports of the forces of the loaded frame on the cutting lines and on the
// selected fixed and movable lines.
#include "CModelData.h"

#include "DiskFileWriters.h"
#include "LineForces.h"

#include <QIODevice>

bool CModelData::CheckLineForceGuards(ExportKind kind)
{
    if (!Require(Requirement::SelectedDisks))
        return false;
    if (kind == ExportKind::CuttingLines && !Require(Requirement::CuttingLines))
        return false;
    if (kind == ExportKind::FixedLines && m_Selection.SelectedFixedLines.empty())
    {
        ShowMessage(false, "无选中固定线。");
        return false;
    }
    if (kind == ExportKind::MovableLines && m_Selection.SelectedMovableLines.empty())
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

bool CModelData::ExportCuttingLineCurrentForceData(int dataType, const std::string& path)
{
    if (!CheckLineForceGuards(ExportKind::CuttingLines))
        return false;
    return WriteForceValue(path, CuttingLineForceValue(Values(), ComputeCuttingLineForce(Values()), dataType));
}

bool CModelData::ExportFixedLineCurrentForceData(int dataType, const std::string& path)
{
    if (!CheckLineForceGuards(ExportKind::FixedLines))
        return false;
    return WriteForceValue(path, LineForceValue(ComputeFixedLineForce(Values()), dataType));
}

bool CModelData::ExportMovableLineCurrentForceData(int dataType, const std::string& path)
{
    if (!CheckLineForceGuards(ExportKind::MovableLines))
        return false;
    return WriteForceValue(path, LineForceValue(ComputeMovableLineForce(Values()), dataType));
}
