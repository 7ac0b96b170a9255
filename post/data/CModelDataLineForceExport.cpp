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
    return CheckContactData(kind);
}

// The forces are sums over the contact records of the frames; a run that did not save the kind
// an export sums (a run of basic data only, as a settling run) would give zeros that look like
// measured values, so the export is refused before anything is asked or written. A file that
// saved the records but holds none in a frame sums to a true zero.
bool CModelData::CheckContactData(ExportKind kind)
{
    const char* missing = nullptr;
    if (kind == ExportKind::CuttingLines && !HasParticleParticleContactForceData())
        missing = "当前计算过程文件不含颗粒-颗粒接触力数据（计算时未输出“颗粒-颗粒接触力”），"
                  "无法导出切割线受力数据，未导出文件。";
    // Bonds across the line count too, where the file lists bonds.
    else if (kind == ExportKind::CuttingLines && HasParticleBondPositionData() && !m_Header.InitialBonds.empty() &&
             !HasParticleBondForceData())
        missing = "当前计算过程文件不含粘结力数据（计算时未输出“粘结力”），无法导出切割线受力数据，未导出文件。";
    else if (kind == ExportKind::FixedLines && !HasParticleFixedLineContactForceData())
        missing = "当前计算过程文件不含颗粒-固定线接触力数据（计算时未输出“颗粒-固定线接触力”），"
                  "无法导出固定线受力数据，未导出文件。";
    else if (kind == ExportKind::MovableLines && !HasParticleMovableLineContactForceData())
        missing = "当前计算过程文件不含颗粒-可动线接触力数据（计算时未输出“颗粒-可动线接触力”），"
                  "无法导出可动线受力数据，未导出文件。";
    if (missing != nullptr)
        ShowMessage(false, missing);
    return missing == nullptr;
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
