// CModelData: exports of the forces of the loaded frame on the cutting lines and on the
// selected fixed and movable lines, and what the exports of line forces need of the file.
#include "CModelData.h"

#include "DiskFileWriters.h"
#include "LineForces.h"

#include <QIODevice>

#include <string>

namespace
{
// The reasons of the notices of a file without the contact records an export sums.
constexpr const char* kNoParticleContacts =
    "当前计算过程文件不含颗粒-颗粒接触力数据（计算时未输出“颗粒-颗粒接触力”），";
constexpr const char* kNoBondForces = "当前计算过程文件不含粘结力数据（计算时未输出“粘结力”），";
constexpr const char* kNoFixedLineContacts =
    "当前计算过程文件不含颗粒-固定线接触力数据（计算时未输出“颗粒-固定线接触力”），";
constexpr const char* kNoMovableLineContacts =
    "当前计算过程文件不含颗粒-可动线接触力数据（计算时未输出“颗粒-可动线接触力”），";
} // namespace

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
    std::string missing;
    if (kind == ExportKind::CuttingLines && !HasParticleParticleContactForceData())
        missing = std::string(kNoParticleContacts) + "无法导出切割线受力数据，未导出文件。";
    // Bonds across the line count too, where the file lists bonds.
    else if (kind == ExportKind::CuttingLines && HasParticleBondPositionData() && !m_Header.InitialBonds.empty() &&
             !HasParticleBondForceData())
        missing = std::string(kNoBondForces) + "无法导出切割线受力数据，未导出文件。";
    else if (kind == ExportKind::FixedLines && !HasParticleFixedLineContactForceData())
        missing = std::string(kNoFixedLineContacts) + "无法导出固定线受力数据，未导出文件。";
    else if (kind == ExportKind::MovableLines && !HasParticleMovableLineContactForceData())
        missing = std::string(kNoMovableLineContacts) + "无法导出可动线受力数据，未导出文件。";
    if (!missing.empty())
        ShowMessage(false, missing);
    return missing.empty();
}

// The two line-pressure columns sum the frame's contact records with fixed and movable lines. A
// run that did not save them (a settling run saves basic data only) would give a zero for every
// disk, those on the floor too, which reads as "no force": such a column stays empty and the
// guard says so before the save dialog. A file that saved the records but holds none for a disk
// in a frame gives a true zero.
bool CModelData::CheckDiskTableGuards()
{
    if (!Require(Requirement::SelectedDisksWarn))
        return false;
    std::string notice;
    if (!HasParticleFixedLineContactForceData())
        notice += std::string(kNoFixedLineContacts) + "无法填写“颗粒-固定线正压力”一列，该列将留空。\n";
    if (!HasParticleMovableLineContactForceData())
        notice += std::string(kNoMovableLineContacts) + "无法填写“颗粒-可动线正压力”一列，该列将留空。\n";
    if (!notice.empty())
        ShowMessage(false, notice + "其余各列照常导出。");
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
